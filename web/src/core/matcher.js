// The matcher: one ordered alternation of the search patterns of every
// written form of every entity, longest form first, and the replacement of
// its matches. A switched-off entity's forms are searched too: the text they
// cover stays as written, and no other entity's form replaces words inside it.
import { BEFORE } from './boundaries.js';
import { isNumCat } from './categories.js';
import { normNum, normText, zichtbareTekst } from './normalise.js';
import {
  formKey, formPattern, numberContext, numberParts, opensWithParen, postcodeStandsSource, searchForms, takesSlash, textKey,
} from './forms.js';
import {
  formContext, personFormsBeside, suffixSource, wrapSource,
} from './form-context.js';
import { leadIndex, leadsOf, sourcesOf } from './lead-index.js';
import { placeholder } from './placeholders.js';
import { ownNamesIfSurname, surnameGuard, voornamenInLijst } from './surname-guard.js';

// Per matcher, built with it: the alternatives grouped by how they can start.
const indexes = new WeakMap();

// `own`: the person's first names when `f` is its surname alone;
// `voornamen`: the first names that may stand before another person's
// surname, built for the list on the first surname form; `around`: for a
// text form, its conditions as part of a longer name (see form-context.js).
function alternative(ent, f, own, voornamen, around) {
  const num = isNumCat(ent.cat);
  const open = opensWithParen(ent.cat, f);
  const guard = own && surnameGuard(own, voornamen(), ent.value);
  // A number's conditions around it belong to its own pattern.
  const context = numberContext(ent.cat, f);
  const parts = num ? numberParts(f) : null;
  return {
    cat: ent.cat,
    form: f,
    // The pattern sources, made on first use (see sourcesOf): the fast
    // search compares plain text forms as text.
    sources: null,
    guard,
    around,
    context,
    place: ent.cat === 'PLAATS',
    length: f.length,
    leads: leadsOf(num, f, open),
    words: num ? null : f.split(/\s+/),
    parts,
    plus: num && /^\s*\+/.test(f),
    open,
    slash: takesSlash(ent.cat),
    maxSep: num ? Math.max(1, ...parts.map(({ sep }) => sep.length)) : 0,
  };
}

// The one expression's pattern of an alternative, less what depends on the
// other entities: a short postcode also needs the places of the list.
function pattern(alt, places = '') {
  const { around, guard, open } = alt;
  const head = BEFORE + (around ? around.before : '') + (guard ? guard.before : '') + (open ? String.raw`\(?` : '');
  const stands = alt.context?.postcode ? postcodeStandsSource(formPattern('POSTCODE', alt.form), places) : '';
  const tail = (around ? around.after + wrapSource(around) : '') + (guard ? guard.after : '') + (around ? suffixSource(around) : '');
  return head + sourcesOf(alt).body + stands + tail;
}

export function buildMatcher(entities) {
  const lookup = new Map();
  const items = [];
  let namen = null;
  const voornamen = () => (namen ??= voornamenInLijst(entities));
  let active = false;
  const add = (ent, f, own, context) => {
    items.push(alternative(ent, f, own, voornamen, context?.(f) ?? null));
    active ||= Boolean(ent.active);
  };
  const list = (entities ?? []).filter(Boolean);
  const contexts = [];
  // The keys of number forms that more than one form has.
  const shared = new Set();
  for (const ent of list) {
    const num = isNumCat(ent.cat);
    const ownNames = ownNamesIfSurname(ent);
    // Made on its first form that is searched: many entities share all theirs.
    let context = null;
    const contextFor = num ? () => null : () => (context ??= formContext(ent));
    contexts.push(contextFor);
    for (const f of searchForms(ent)) {
      if (!normText(f) || (num && !normNum(f))) continue;
      const key = formKey(ent.cat, f);
      // The first entity keeps a key; a number form written with other
      // separators is still searched, for that entity ("038 - 421 56 90").
      if (!lookup.has(key)) lookup.set(key, ent);
      else if (!num) continue;
      else shared.add(key);
      add(ent, f, ownNames(f), contextFor());
    }
  }
  // A person's first names before its surname in another case ("Pieter VAN
  // DAM"): searched whole, but only where no entity writes them otherwise.
  list.forEach((ent, i) => {
    for (const f of personFormsBeside(ent)) {
      const key = formKey(ent.cat, f);
      if (lookup.has(key)) continue;
      lookup.set(key, ent);
      add(ent, f, null, contexts[i]());
    }
  });
  // Switched-off entities only hold their text.
  if (!active) return null;
  items.sort((a, b) => b.length - a.length);
  // Text forms are one per key already; number forms of one key written with
  // other separators may give the same pattern. Comparing the long patterns
  // of surnames, or of every number, would cost a quarter of the build.
  const seen = new Set();
  const alternatives = items.filter((alt) => {
    if (!alt.parts || !shared.has(formKey(alt.cat, alt.form))) return true;
    const key = pattern(alt);
    return !seen.has(key) && seen.add(key);
  });
  // The one expression is built on first use: its thousands of property
  // classes cost far more to compile than the replacement itself needs.
  let re = null;
  const matcher = {
    get re() {
      if (!re) {
        const places = alternatives.filter((alt) => alt.place).map((alt) => pattern(alt)).join('|');
        re = new RegExp('(?:' + alternatives.map((alt) => pattern(alt, places)).join('|') + ')', 'gu');
      }
      return re;
    },
    lookup,
  };
  indexes.set(matcher, leadIndex(alternatives));
  return matcher;
}

// A match that took the person's own words along ("De Smet Els") is found
// by the form it begins with.
export function entityFor(matcher, match) {
  const ent = matcher.lookup.get(textKey(match)) ?? matcher.lookup.get('N:' + normNum(match));
  if (ent) return ent;
  for (let cut = match.search(/,?\s+\S*$/); cut > 0; cut = match.slice(0, cut).search(/,?\s+\S*$/)) {
    const shorter = matcher.lookup.get(textKey(match.slice(0, cut)));
    if (shorter) return shorter;
  }
  return undefined;
}

// `opties`, when given: `geweigerd` collects the surname pairs that were left
// as they stand (see surname-guard.js), for the leak check to offer;
// `kolommen` are the headings of the table whose row `text` is, its cells
// joined by tabs.
export function replaceWith(text, matcher, fn, counts, opties) {
  if (!matcher || !text) return text;
  const replace = (m, at) => {
    const ent = entityFor(matcher, m);
    // A switched-off entity's text goes as written.
    if (!ent || !ent.active) return m;
    if (counts) counts[ent.id] = (counts[ent.id] ?? 0) + 1;
    return String(fn(ent, m, at));
  };
  const search = { refused: opties?.geweigerd, kolommen: opties?.kolommen };
  const zicht = zichtbareTekst(text);
  if (!zicht) return indexes.get(matcher).replace(text, replace, search);
  // Invisible characters ("Kui&shy;pers") never break a form: the text is
  // searched without them, and each match replaces its span of the text as
  // it stands, the invisible characters inside it included.
  const { tekst, pos } = zicht;
  let out = '';
  let last = 0;
  indexes.get(matcher).replace(tekst, (m, at) => {
    const start = pos[at];
    const end = pos[at + m.length - 1] + 1;
    out += text.slice(last, start) + replace(text.slice(start, end), start);
    last = end;
    return m;
  }, search);
  return out + text.slice(last);
}

// A match over cells of a row ("Piet\t\tBakker" under split name columns)
// is replaced in its first cell: the tabs it spans stay, so the row keeps
// its cells and the restore gives the value once.
const cellBreaks = (m) => (m.includes('\t') ? m.replace(/[^\t]+/g, '') : '');

export function anonymize(text, matcher, counts, opties) {
  return replaceWith(text, matcher, (ent, m) => placeholder(ent, opties) + cellBreaks(m), counts, opties);
}
