// Entities made of hits as the page adds them: a value that an entity of its
// kind (text or number) already holds is that entity, and a number in other
// separators becomes one of its forms; labels count per prefix, the role
// when there is one; a surname two persons share becomes a person of its own.
import { CATS } from '../../../web/src/core/categories.js';
import { alsGelezen, normNum, normText } from '../../../web/src/core/normalise.js';
import { dedupe, gedeeldeVarianten, suggestVariants } from '../../../web/src/core/variants.js';

export function entitiesFor(hits) {
  const ents = [];
  const counters = {};
  const num = (cat) => Boolean(CATS[cat].num);
  const vorm = (cat, v) => (num(cat) ? normNum(v) : alsGelezen(v).toLowerCase());
  const zoek = (cat, v) => ents.find((e) => num(e.cat) === num(cat) && e.variants.some((x) => vorm(cat, x) === vorm(cat, v)));
  const voegToe = (cat, value, rol) => {
    const waarde = normText(value);
    const bestaand = waarde && zoek(cat, waarde);
    if (!waarde || bestaand) {
      if (bestaand && num(cat)) bestaand.variants = dedupe(bestaand.cat, [...bestaand.variants, waarde]);
      return;
    }
    const prefix = rol ?? cat;
    counters[prefix] = (counters[prefix] ?? 0) + 1;
    const ent = { id: ents.length + 1, cat, label: `${prefix}_${counters[prefix]}`, value: waarde, variants: suggestVariants(cat, waarde), active: true };
    ents.push(ent);
    for (const gedeeld of gedeeldeVarianten(ents.filter((e) => e.cat === 'PERSOON'), ent)) if (!zoek(cat, gedeeld)) voegToe(cat, gedeeld);
  };
  for (const hit of hits) voegToe(hit.cat, hit.value, hit.rol);
  return ents;
}

export const personen = (...values) => entitiesFor(values.map((value) => ({ cat: 'PERSOON', value })));
