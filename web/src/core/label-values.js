// Values read as a label reads them after a colon: a table's cells under
// their column's header, a mail's display names. The values of one category
// are read together, each on a line of its own after its label, so that
// thousands of cells cost one pass of the detectors that read them.
import { AANHEF } from './building-blocks.js';
import { HOOFD_TV } from './vocabulary.js';
import { words } from './words.js';

// One value to read, standing at offset `at` of the text: its category, the
// label it is read after and, where its hits are not simply what it gives,
// `klaar`, which turns its hits into what it gives. Offsets of both are
// counted from `at`.
export const verzoek = (cat, label, value, at, klaar = null) => ({
  cat, label, value, at, klaar,
});

// A list writes a person as surname, comma, first names or initials
// ("Dekker, K.", "Dijk, Jan van", "Jansen, Jan"): one person, as written.
// Any other name reads as after its label, without an honorific before it
// ("Dhr. J. Jansen"), which is no name of its own.
const ACHTERNAAM_EERST = /^([^,]+),[ \u00A0]*(?:(?:\p{Lu}\.[ \u00A0]?)+|\p{Lu}[\p{Ll}'’\-]+(?:[ \u00A0]\p{Lu}[\p{Ll}'’\-]+)*)(?:[ \u00A0]+(?:van|de|der|den|ten|ter|'t))*$/u;
const AANHEF_VOORAAN = new RegExp('^' + AANHEF, 'u');
// Two whole names in a row ("Jan Jansen, Piet Bakker") are two persons.
const naamWoorden = (s) => words(s).filter((w) => /^\p{Lu}/u.test(w) && !HOOFD_TV.has(w)).length;
export function persoonVerzoek(label, value, at) {
  const aanhef = AANHEF_VOORAAN.exec(value)?.[0].length;
  if (aanhef) return persoonVerzoek(label, value.slice(aanhef), at + aanhef);
  const achternaam = ACHTERNAAM_EERST.exec(value)?.[1];
  const tweeNamen = achternaam && naamWoorden(achternaam) > 1 && naamWoorden(value.slice(achternaam.length + 1)) > 1;
  if (!achternaam || tweeNamen) return verzoek('PERSOON', label, value, at);
  return verzoek('PERSOON', label, achternaam, at, (hits) => (hits.length === 1 && hits[0].value === achternaam
    ? [{ ...hits[0], end: value.length, value }] : []));
}

// The index of the last start at or before `pos`, or -1.
function laatsteVoor(starts, pos) {
  let lo = 0;
  let hi = starts.length;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (starts[mid] <= pos) lo = mid + 1;
    else hi = mid;
  }
  return lo - 1;
}

// `lees(cat, text)` gives the hits that a category's reading finds in a text.
export function leesAlle(verzoeken, lees) {
  const perCat = new Map();
  for (const v of verzoeken) {
    if (!perCat.has(v.cat)) perCat.set(v.cat, []);
    perCat.get(v.cat).push(v);
  }
  const hits = [];
  for (const [cat, lijst] of perCat) {
    const delen = [];
    const starts = [];
    let lengte = 0;
    for (const v of lijst) {
      lengte += v.label.length + 2;
      starts.push(lengte);
      lengte += v.value.length + 2;
      delen.push(v.label, ': ', v.value, '\n\n');
    }
    const text = delen.join('');
    const gelezen = new Array(lijst.length);
    for (const h of lees(cat, text)) {
      const i = laatsteVoor(starts, h.start);
      if (i < 0 || h.end > starts[i] + lijst[i].value.length) continue;
      h.start -= starts[i];
      h.end -= starts[i];
      (gelezen[i] ??= []).push(h);
    }
    lijst.forEach((v, i) => {
      for (const h of v.klaar ? v.klaar(gelezen[i] ?? []) : gelezen[i] ?? []) {
        h.start += v.at;
        h.end += v.at;
        hits.push(h);
      }
    });
  }
  return hits;
}
