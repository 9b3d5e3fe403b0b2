// Every text of the core's tests and every office document of bench/recall
// goes the whole way: detect, entities as the page makes them, anonymize,
// the AI's answer (the text itself, and with its placeholders rewritten as
// assistants do), restore. The restored text puts each value back once: no
// name word twice in a row, no word of another entity taken into a
// placeholder, and every amount exactly as written.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { detect } from '../../../web/src/core/detect.js';
import { anonymize, buildMatcher, replaceWith } from '../../../web/src/core/matcher.js';
import { restore, segmentsToText } from '../../../web/src/core/restore.js';
import { TUSSENVOEGSELS } from '../../../web/src/core/vocabulary.js';
import { entitiesFor } from '../core/page-entities.js';
import { proseLiterals } from '../core/prose-literals.js';

const TESTS = ['../../js/core/', '../../js/core-ii/'].map((d) => new URL(d, import.meta.url));
const RECALL = new URL('../../../bench/recall/', import.meta.url);

// A text that holds a placeholder of its own is an AI answer, not a document.
const texts = (source) => proseLiterals(source).filter((t) => !/\[[A-Z]+_\d+/.test(t));

function documents() {
  const docs = [];
  for (const dir of TESTS) {
    for (const file of readdirSync(dir).filter((f) => f.endsWith('.test.js')).sort()) {
      for (const text of texts(readFileSync(new URL(file, dir), 'utf8'))) docs.push({ name: file, text });
    }
  }
  for (const file of readdirSync(RECALL).filter((f) => f.endsWith('.txt')).sort()) {
    docs.push({ name: file, text: readFileSync(new URL(file, RECALL), 'utf8').replace(/\[\[[A-Z]+\|([^\]]*)\]\]/g, '$1') });
  }
  return docs;
}

// Capitalised words of three letters or more, particles aside: the words that name someone.
const NAME_CATS = new Set(['PERSOON', 'BEDRIJF', 'PLAATS']);
const nameWords = (value) => value.split(/\s+/).filter((w) => /^\p{Lu}\p{L}{2}/u.test(w) && !TUSSENVOEGSELS.has(w.toLowerCase()))
  .map((w) => w.toLowerCase());
const AMOUNT = /(?:[€$£]|EUR|euro)[ \u00A0]?\d[\d.]*(?:,(?:\d{1,2}|-))?|\d[\d.]*,(?:\d{2}|-)(?!\d)/g;
const count = (text, part) => text.split(part).length - 1;

// The assistant's rewrites of a placeholder: markdown escapes in lower case,
// bold without brackets, a hyphen and blanks inside the brackets.
const REWRITES = [
  (p, n) => `\\[${p.toLowerCase()}\\_${n}\\]`,
  (p, n) => `**${p} ${n}**`,
  (p, n) => `[ ${p}-${n} ]`,
];

function problems(name, text) {
  const entities = entitiesFor(detect(text));
  const matcher = buildMatcher(entities);
  const spans = [];
  const anonymized = anonymize(text, matcher);
  // Each match comes back as its value; one over cells of a row keeps its tabs.
  const expected = replaceWith(text, matcher, (ent, m) => {
    spans.push({ ent, m });
    return ent.value + m.replace(/[^\t]+/g, '');
  });
  const found = [];
  const { segments } = restore(anonymized, entities);
  const restored = segmentsToText(segments);
  if (restored !== expected) found.push(`${name}: restored ${JSON.stringify(restored)}, not ${JSON.stringify(expected)}`);
  // A value's own word right beside it, with or without the comma of a list.
  let at = 0;
  for (const s of segments) {
    const end = at + s.text.length;
    if (s.ent && NAME_CATS.has(s.ent.cat)) {
      const own = new Set(nameWords(s.text));
      const before = /(\S+)[ \u00A0]+$/u.exec(restored.slice(Math.max(0, at - 80), at))?.[1];
      const after = /^,?[ \u00A0]+(\S+)/u.exec(restored.slice(end, end + 80))?.[1];
      for (const w of [before, after]) {
        if (w && own.has(w.toLowerCase()) && !text.includes(`${w} ${w}`)) found.push(`${name}: "${w}" twice around ${JSON.stringify(s.text)}`);
      }
    }
    at = end;
  }
  // A span replaced for one entity holding a name word of another.
  const others = new Map();
  for (const e of entities) for (const w of nameWords(e.value)) if (!others.has(w)) others.set(w, e);
  for (const { ent, m } of spans) {
    const own = new Set(nameWords(ent.value));
    for (const w of nameWords(m)) {
      if (!own.has(w) && others.has(w) && others.get(w) !== ent) found.push(`${name}: ${JSON.stringify(m)} of ${ent.value} holds "${w}"`);
    }
  }
  for (const [amount] of text.matchAll(AMOUNT)) {
    if (count(restored, amount) !== count(text, amount)) found.push(`${name}: amount ${amount} not as written`);
  }
  for (const rewrite of REWRITES) {
    const answer = anonymized.replace(/\[([A-Z]+)_(\d+)\]/g, (m, p, n) => rewrite(p, n));
    const back = segmentsToText(restore(answer, entities).segments).replaceAll('**', '');
    if (back !== restored.replaceAll('**', '')) found.push(`${name}: the rewritten answer ${rewrite('P', 1)} restores otherwise`);
  }
  return found;
}

test('every test text and office document round-trips with each value back once and every amount as written', () => {
  const docs = documents();
  assert.ok(docs.length > 1000, `only ${docs.length} texts`);
  const found = docs.flatMap(({ name, text }) => problems(name, text));
  assert.deepEqual(found, []);
});
