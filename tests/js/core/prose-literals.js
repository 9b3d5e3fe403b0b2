// The string literals of a test file that read as text: a word and a blank.
// The round-trip test and the bench that shows a change for speed changes
// nothing take the same texts.
import { parse } from 'espree';

export function proseLiterals(source) {
  const found = [];
  const walk = (node) => {
    if (!node || typeof node.type !== 'string') return;
    if (node.type === 'Literal' && typeof node.value === 'string') found.push(node.value);
    if (node.type === 'TemplateLiteral' && !node.expressions.length) found.push(node.quasis[0].value.cooked);
    for (const value of Object.values(node)) {
      if (Array.isArray(value)) value.forEach(walk);
      else if (value && typeof value === 'object') walk(value);
    }
  };
  walk(parse(source, { ecmaVersion: 'latest', sourceType: 'module' }));
  return found.filter((t) => t && /\p{L}{2}/u.test(t) && /\s/.test(t));
}
