// A fast way to run the matcher's one alternation over long texts.
//
// At a text position only the alternatives whose form can start with the
// characters standing there can match. Trying just those, in the
// alternation's own order, finds the same first-matching alternative as the
// whole expression, so the matches are identical. Each form is filed in a
// tree under its first KEY_LENGTH characters, normalised as its pattern
// allows (white space runs as one blank for text forms; letters and digits
// only, in upper case, for number forms); at a position the text is
// normalised the same way while it is followed down the tree, and the forms
// filed on that way are the candidates. The start condition, the same for
// every form, is tested once here instead of in every alternative.
//
// Only a surname alone that the expression's guard leaves is replaced here
// where detection finds it there (see surname-guard.js).
import { BEFORE, boundaryAfter } from './boundaries.js';
import { inOtherName, ownWordsEnd } from './form-context.js';
import { formSources, holdsAt, postcodeStands } from './forms.js';
import { normNum } from './normalise.js';
import { refusedPair } from './surname-guard.js';

const KEY_LENGTH = 12;

const SPACE = /\s/;
const ALNUM = /[A-Za-z0-9]/;

const isSpace = (c) => (c.length === 1 && c.charCodeAt(0) < 128 ? c === ' ' || (c >= '\t' && c <= '\r') : SPACE.test(c));

// One character of a number form: a digit as it is, a letter in either case.
const isNumberChar = (c, ch) => c === ch || (c !== undefined && c.toUpperCase() === ch && /[a-z]/.test(c));
const isSep = (c, slash) => c === '.' || c === '-' || (slash && c === '/') || (c !== undefined && c !== '\t' && isSpace(c));

// The form's own separator as its pattern finds it: any blank but a tab for a blank.
function sepAt(text, i, sep) {
  if (i + sep.length > text.length) return false;
  for (let k = 0; k < sep.length; k++) {
    const c = text[i + k];
    if (isSpace(sep[k]) ? !isSpace(c) || c === '\t' : c !== sep[k]) return false;
  }
  return true;
}

const codePointAt = (text, i) => String.fromCodePoint(text.codePointAt(i));

// The normalised characters a form's match can begin with, in full: a form
// with its opening parenthesis begins with it or without it.
export function leadsOf(num, form, open) {
  if (!num) return ['T' + form.split(/\s+/).join(' ')];
  const lead = 'N' + (/^\s*\+/.test(form) ? '+' : '') + normNum(form);
  return open ? [lead, 'N(' + lead.slice(1)] : [lead];
}

// A node of the tree: the forms filed there and the nodes below it. Most
// nodes have one child (past the characters it shares, a form's own), held
// without a map: a map for each cost most of a large list's build.
const newNode = () => ({ members: null, key: null, only: null, next: null });

const childOf = (node, key) => (node.key === key ? node.only : node.next?.get(key));

function addChild(node, key) {
  const child = newNode();
  if (node.key === null && !node.next) {
    node.key = key;
    node.only = child;
    return child;
  }
  if (!node.next) {
    node.next = new Map([[node.key, node.only]]);
    node.key = null;
    node.only = null;
  }
  node.next.set(key, child);
  return child;
}

// An alternative's pattern sources, made once on first use.
// A number form's conditions are one of a few fixed sources (no value in
// them): compiled once for all forms, not once for each of thousands.
const NUMBER_CONDITIONS = new Map();
function numberCondition(source) {
  if (!NUMBER_CONDITIONS.has(source)) NUMBER_CONDITIONS.set(source, new RegExp(source, 'uy'));
  return NUMBER_CONDITIONS.get(source);
}

export const sourcesOf = (alt) => (alt.sources ??= formSources(alt.cat, alt.form, alt.context));

// One step down the tree; the forms filed there join the candidates.
function step(node, key, found) {
  const child = childOf(node, key);
  if (child?.members) found.push(child.members);
  return child;
}

function walkText(root, text, p, found) {
  let node = root;
  let i = p;
  for (let depth = 0; node && depth < KEY_LENGTH && i < text.length; depth++) {
    const c = codePointAt(text, i);
    if (isSpace(c)) {
      while (i < text.length && isSpace(text[i])) i++;
      node = step(node, ' ', found);
    } else {
      i += c.length;
      node = step(node, c, found);
    }
  }
}

// Separators are skipped generously (any run of other characters up to the
// longest separator a form has): more candidates, never fewer.
function walkNumber(root, text, p, maxSep, found) {
  let node = root;
  let i = p;
  let depth = 0;
  if (text[i] === '+' || text[i] === '(') {
    node = step(node, text[i], found);
    i++;
    depth++;
  }
  for (; node && depth < KEY_LENGTH && i < text.length; depth++) {
    if (!ALNUM.test(text[i])) {
      if (depth === 0) return;
      const runEnd = i + maxSep;
      while (i < text.length && i < runEnd && !ALNUM.test(text[i])) i++;
      if (i >= text.length || !ALNUM.test(text[i])) return;
    }
    node = step(node, text[i].toUpperCase(), found);
    i++;
  }
}

const classOf = (chars) => '[' + [...chars].map((c) => (c === ' ' ? String.raw`\s` : '\\u{' + c.codePointAt(0).toString(16) + '}')).join('') + ']';

// alternatives: in the alternation's order, each { cat, form, sources,
// leads, maxSep, words (text forms) or parts, plus, open, slash and context
// (number forms), guard, around, place }: sources, the form's pattern (core)
// and that with its end condition (body), see sourcesOf; guard, for a
// surname alone, the test of the conditions around it; around, for a text
// form, its conditions as part of a longer name and the person's own words
// it takes along (see form-context.js); context, for a number, the sources
// of the conditions around it; place, whether it is a place's form, which a
// short postcode stands before.
export function leadIndex(alternatives) {
  const roots = { T: newNode(), N: newNode() };
  const firsts = new Set();
  const textFirsts = new Set();
  let maxSep = 1;
  alternatives.forEach((alt, i) => {
    for (const lead of alt.leads) {
      const kind = lead[0];
      const chars = Array.from(lead.slice(1));
      let node = roots[kind];
      for (const c of chars.slice(0, KEY_LENGTH)) {
        node = childOf(node, c) ?? addChild(node, c);
      }
      (node.members ??= []).push(i);
      firsts.add(chars[0]);
      if (kind === 'T') textFirsts.add(chars[0]);
      else if (/[A-Z]/.test(chars[0])) firsts.add(chars[0].toLowerCase());
    }
    maxSep = Math.max(maxSep, alt.maxSep);
  });

  // Each alternative is tried on its own, in the alternation's order, which
  // finds the alternative the whole expression would. A form's body can match
  // only one way unless it ends in a blank run, so its end condition can be
  // tested apart. Text and number forms are then compared as plain
  // characters, since compiling an expression for each of thousands of forms
  // cost more than the search; the rest is compiled without the Unicode flag,
  // a fraction of the cost of its property classes.
  function bodyTester(alt) {
    if (alt.words && alt.words.at(-1)) {
      // A text form is its words with blank runs between them: compared as
      // text, it needs no expression at all.
      const { words } = alt;
      return (text, p) => {
        let i = p;
        for (let k = 0; k < words.length; k++) {
          if (k > 0) {
            const blanks = i;
            while (i < text.length && isSpace(text[i])) i++;
            if (i === blanks) return null;
          }
          if (!text.startsWith(words[k], i)) return null;
          i += words[k].length;
        }
        return boundaryAfter(text, i) ? i : null;
      };
    }
    if (alt.parts) {
      // A number form is as plain: its characters with, between them, one
      // blank, dot or hyphen (or slash, in a phone number), or nothing, or
      // the form's own separator. A short number, the one kind with
      // conditions around it, has only its own separators.
      const {
        parts, plus, open, slash, context,
      } = alt;
      const before = numberCondition(context.before);
      const after = numberCondition(context.after);
      return (text, p, pass) => {
        let i = p;
        if (open && text[i] === '(') i++;
        const start = i;
        if (plus && text[i++] !== '+') return null;
        for (let k = 0; k < parts.length; k++) {
          const { ch, sep } = parts[k];
          if (k > 0 && context.short) {
            if (!sepAt(text, i, sep)) return null;
            i += sep.length;
          } else if (k > 0 && !isNumberChar(text[i], ch)) {
            if (isSep(text[i], slash) && isNumberChar(text[i + 1], ch)) i += 1;
            else if (sep && sepAt(text, i, sep) && isNumberChar(text[i + sep.length], ch)) i += sep.length;
            else return null;
          }
          if (!isNumberChar(text[i], ch)) return null;
          i += 1;
        }
        if (!boundaryAfter(text, i) || !holdsAt(before, text, start) || !holdsAt(after, text, i)) return null;
        return !context.postcode || postcodeStands(text, start, i, (j) => placeAt(text, j, pass), pass.kolommen) ? i : null;
      };
    }
    const { core, body } = sourcesOf(alt);
    if (!core.endsWith(String.raw`\s+`)) {
      const re = new RegExp(core, 'y');
      return (text, p) => {
        re.lastIndex = p;
        const m = re.exec(text);
        return m && boundaryAfter(text, p + m[0].length) ? p + m[0].length : null;
      };
    }
    const re = new RegExp(body, 'uy');
    return (text, p) => {
      re.lastIndex = p;
      const m = re.exec(text);
      return m ? p + m[0].length : null;
    };
  }

  function tester(i) {
    const alt = alternatives[i];
    if (alt.test) return alt.test;
    const body = bodyTester(alt);
    const { around, guard } = alt;
    if (!around && !guard) return (alt.test = (text, p, refused, pass) => body(text, p, pass));
    alt.test = (text, p, refused, pass) => {
      const end = body(text, p, pass);
      if (end === null) return null;
      if (guard?.holdsBack(text, p, end, pass)) {
        refused?.add(refusedPair(text, p, end));
        return null;
      }
      if (!around) return end;
      return inOtherName(around, text, p, end) ? null : ownWordsEnd(around, text, end);
    };
    return alt.test;
  }

  // Jumps to the next position where some form can start.
  const starter = new RegExp('(?=' + classOf(firsts) + ')' + BEFORE, 'gu');

  // The alternatives that can start at p, in the alternation's order.
  function candidatesAt(text, p) {
    const c = codePointAt(text, p);
    const found = [];
    if (textFirsts.has(isSpace(c) ? ' ' : c)) walkText(roots.T, text, p, found);
    if (ALNUM.test(c) || c === '+' || c === '(') walkNumber(roots.N, text, p, maxSep, found);
    if (found.length < 2) return found[0] ?? [];
    return found.flat().sort((a, b) => a - b);
  }

  function matchAt(text, p, refused, pass) {
    for (const i of candidatesAt(text, p)) {
      const end = tester(i)(text, p, refused, pass);
      if (end !== null) return end;
    }
    return null;
  }

  // Whether a place's form begins at p.
  function placeAt(text, p, pass) {
    return p < text.length && candidatesAt(text, p).some((i) => alternatives[i].place && tester(i)(text, p, null, pass) !== null);
  }

  // `search`: the set that collects the surname pairs the guards refuse, and
  // the headings of the table whose row the text is. `pass` holds those
  // headings and what the guards learn about the text during one replacement.
  function replace(text, fn, search = {}) {
    const { refused, kolommen } = search;
    const pass = { kolommen };
    let out = '';
    let last = 0;
    starter.lastIndex = 0;
    for (let s; (s = starter.exec(text));) {
      const end = matchAt(text, s.index, refused, pass);
      if (end === null) {
        // A zero-width start: step over the character.
        starter.lastIndex = s.index + (text.codePointAt(s.index) > 0xffff ? 2 : 1);
        continue;
      }
      out += text.slice(last, s.index) + fn(text.slice(s.index, end), s.index);
      last = starter.lastIndex = end;
    }
    return last ? out + text.slice(last) : text;
  }

  return { replace };
}
