// A form shorter than its value never replaces part of a longer name that the
// text itself writes (a place, a firm, another person), and "Ook vervangen"
// never offers such a part: restored, it would put a word of another name in.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { losseDelen } from '../../../web/src/core/checks.js';
import { detect } from '../../../web/src/core/detect.js';
import { anonymize, buildMatcher } from '../../../web/src/core/matcher.js';
import { restore, segmentsToText } from '../../../web/src/core/restore.js';
import { suggestVariants } from '../../../web/src/core/variants.js';
import { entitiesFor } from './page-entities.js';

let nextId = 1;
function ent(cat, value, extra = []) {
  const id = nextId++;
  return { id, cat, label: `${cat}_${id}`, value, variants: [...suggestVariants(cat, value), ...extra], active: true };
}

const sintNiklaas = ent('PLAATS', 'Sint-Niklaas', ['Sint']);
const ikea = ent('BEDRIJF', 'IKEA Delft', ['IKEA']);
const desmet = ent('PERSOON', 'Desmet Accountancy');
const lotte = ent('PERSOON', 'Lotte Hendriks');
const ozdemir = ent('PERSOON', 'A. Özdemir');
const kees = ent('PERSOON', 'Kees Jansen');
const piet = ent('PERSOON', 'Piet Ek');
const all = [sintNiklaas, ikea, desmet, lotte, ozdemir, kees, piet];
const ph = (e) => `[${e.label}]`;

test('a form is left whole inside a longer name the text writes, and replaced beside it', () => {
  const matcher = buildMatcher(all);
  const cases = [
    // An initial glued to "&" or inside longer initials; "C&D" alone too.
    ['C&D Accountancy en C&D; later D Accountancy.', `C&D Accountancy en C&D; later ${ph(desmet)}.`],
    ['J.P. Ek tekende, P. Ek ook.', `J.P. Ek tekende, ${ph(piet)} ook.`],
    // A part joined by a hyphen to another capitalised word.
    ['Sint-Truiden, Sint-Niklaas en Sint.', `Sint-Truiden, ${ph(sintNiklaas)} en ${ph(sintNiklaas)}.`],
    ['mevrouw Kuipers-Jansen en Jansen-van Dam; Jansen zelf.', `mevrouw Kuipers-Jansen en Jansen-van Dam; ${ph(kees)} zelf.`],
    // Names joined by "&" into a firm.
    ['van Hendriks & Bos Accountants; Hendriks belde.', `van Hendriks & Bos Accountants; ${ph(lotte)} belde.`],
    ['Bos & Hendriks, Özdemir Bouw & Onderhoud B.V.', 'Bos & Hendriks, Özdemir Bouw & Onderhoud B.V.'],
    ['Özdemir belde Hendriks & mevrouw Jansen.', `${ph(ozdemir)} belde ${ph(lotte)} & mevrouw ${ph(kees)}.`],
    // A part of a firm before another capitalised word is another firm.
    ['bij IKEA Gent, bij IKEA. IKEA Delft.', `bij IKEA Gent, bij ${ph(ikea)}. ${ph(ikea)}.`],
  ];
  for (const [text, expected] of cases) assert.equal(anonymize(text, matcher), expected, text);
});

test('"Ook vervangen" offers no part that stands only inside another place\'s or firm\'s name', () => {
  const delen = (text, ...entities) => losseDelen(text, entities).map((l) => l.deel);
  const bedrijf = { ...ikea, variants: ['IKEA Delft'] };
  const cases = [
    [['Sint-Truiden ligt ver.', sintNiklaas], []],
    [['Sint-Truiden, en Sint belde.', sintNiklaas], ['Sint']],
    [['bij van Hendriks & Bos Accountants en Hendriks Accountants', lotte], []],
    [['bij van Hendriks & Bos Accountants; Hendriks belde.', lotte], ['Hendriks']],
    [['We kochten bij IKEA Gent.', bedrijf], []],
    [['We kochten bij IKEA.', bedrijf], ['IKEA']],
    [['Özdemir Bouw & Onderhoud B.V.', ozdemir], []],
  ];
  for (const [[text, ...entities], expected] of cases) assert.deepEqual(delen(text, ...entities), expected, text);
});

test('a double surname whose second name opens with its particle goes out and comes back whole', () => {
  const cases = [
    ['Naam: Els Jansen-de Vries\nJansen-de Vries belt; zij heet Vries.', 'Naam: [PERSOON_1]\n[PERSOON_1] belt; zij heet Vries.'],
    ['Naam: Els Jansen-de Vries\nNaam partner: Jan de Vries\nMevrouw Jansen-de Vries en de heer De Vries.',
      'Naam: [PERSOON_1]\nNaam partner: [PARTNER_1]\nMevrouw [PERSOON_1] en de heer [PARTNER_1].'],
  ];
  for (const [text, expected] of cases) {
    const entities = entitiesFor(detect(text));
    const out = anonymize(text, buildMatcher(entities));
    assert.equal(out, expected);
    assert.doesNotMatch(segmentsToText(restore(out, entities).segments), /Jansen-de (?:Els|Jan)/);
  }
});

test('a part of a place is left whole inside another place the text joins with "aan den", "op" or "bij"', () => {
  const alphen = ent('PLAATS', 'Alphen aan den Rijn', ['Rijn']);
  const bergen = ent('PLAATS', 'Bergen op Zoom', ['Bergen']);
  const matcher = buildMatcher([alphen, bergen]);
  const cases = [
    ['Katwijk aan den Rijn en de Rijn; Alphen aan den Rijn.', `Katwijk aan den Rijn en de ${ph(alphen)}; ${ph(alphen)}.`],
    // Its own place in full, and the part alone, stay replaced.
    ['Bergen en Bergen op Zoom.', `${ph(bergen)} en ${ph(bergen)}.`],
    ['Rijn, Bergen.', `${ph(alphen)}, ${ph(bergen)}.`],
  ];
  for (const [text, expected] of cases) assert.equal(anonymize(text, matcher), expected, text);
  const delen = (text, entity) => losseDelen(text, [{ ...entity, variants: [entity.value] }]).map((l) => l.deel);
  assert.deepEqual(delen('[PLAATS_1] en Katwijk aan den Rijn.', alphen), []);
  assert.deepEqual(delen('[PLAATS_1], Katwijk aan den Rijn en de Rijn.', alphen), ['Rijn']);
});
