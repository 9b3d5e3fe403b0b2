// A legal form that opens a firm's name after a party or company label or
// after "aan", and a legal form written with dots, beside the forms and
// words that name no firm.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { detect } from '../../../web/src/core/detect.js';
import { anonymize, buildMatcher } from '../../../web/src/core/matcher.js';
import { suggestVariants } from '../../../web/src/core/variants.js';

const hitsOf = (text) => detect(text).filter((h) => h.cat === 'BEDRIJF' || h.cat === 'PERSOON').map((h) => {
  assert.equal(text.slice(h.start, h.end), h.value, `offsets of ${h.value}`);
  return `${h.cat} ${h.value}`;
});

test('after a party or company label, or after "aan", a legal form opens the firm', () => {
  const cases = [
    ['Koper: BVBA Maes Bouw', ['BEDRIJF BVBA Maes Bouw']],
    ['Verhuurder: NV Immo Claes', ['BEDRIJF NV Immo Claes']],
    ['Klant: VZW De Kleine Stap', ['BEDRIJF VZW De Kleine Stap']],
    ['Factuur aan NV Decoster Bouw, Gent.', ['BEDRIJF NV Decoster Bouw']],
    ['Koper: CVBA Maes Bouw', ['BEDRIJF CVBA Maes Bouw']],
    ['Klant: CV Maes Bouw', ['BEDRIJF CV Maes Bouw']],
    ['Koper: de BVBA Maes Bouw', ['BEDRIJF BVBA Maes Bouw']],
    ['Levering door Maes Bouw CVBA.', ['BEDRIJF Maes Bouw CVBA']],
    // A form with a year, a sentence word or nothing after it names no firm;
    // after a person's label or "aan" a "CV" is a curriculum vitae.
    ['De winst van de NV 2023 steeg.', []],
    ['Betaald aan NV 2023.', []],
    ['NV', []],
    ['Klant: NV', []],
    ['Verkoper: NV Die daar zit', []],
    ['Klant: VZW De', []],
    ['Naam: Jan Jansen CV', ['PERSOON Jan Jansen']],
    ['Stuur je CV aan CV Maes.', []],
  ];
  for (const [text, expected] of cases) assert.deepEqual(hitsOf(text), expected, text);
});

test('a legal form written with dots is a legal form, not a name', () => {
  const cases = [
    ['Huurder: Comm.V. Maes & Zonen', ['BEDRIJF Comm.V. Maes & Zonen']],
    ['Huurder: Comm. V. Maes & Zonen', ['BEDRIJF Comm. V. Maes & Zonen']],
    ['Huurder: B.V.B.A. Maes Bouw', ['BEDRIJF B.V.B.A. Maes Bouw']],
    ['Klant: V.Z.W. De Kleine Stap', ['BEDRIJF V.Z.W. De Kleine Stap']],
    ['Koper: N.V. Immo Claes', ['BEDRIJF N.V. Immo Claes']],
    ['Levering door Maes Bouw B.V.B.A. en Kinderopvang De Pinguin V.Z.W.', ['BEDRIJF Maes Bouw B.V.B.A.', 'BEDRIJF Kinderopvang De Pinguin V.Z.W.']],
    ['Levering door Maes Bouw B.V. en Jansen', ['BEDRIJF Maes Bouw B.V.']],
    ['De Comm. afdeling belt terug.', []],
    ['De Comm. Vergadering besliste.', []],
    ['Naam: J.P. de Vries', ['PERSOON J.P. de Vries']],
  ];
  for (const [text, expected] of cases) assert.deepEqual(hitsOf(text), expected, text);
  const text = 'Huurder: Comm.V. Maes & Zonen\nDe Comm. afdeling van Maes & Zonen belt terug.';
  const ents = detect(text).map((h, i) => ({
    id: i + 1, cat: h.cat, label: `${h.cat}_${i + 1}`, value: h.value, variants: suggestVariants(h.cat, h.value), active: true,
  }));
  assert.equal(anonymize(text, buildMatcher(ents)), 'Huurder: [BEDRIJF_1]\nDe Comm. afdeling van [BEDRIJF_1] belt terug.');
});

test('in running text a legal form with dots may end a sentence, and the article after it opens the next', () => {
  const cases = [
    ['De aandelen gaan naar de B.V. De Belastingdienst heeft geen bezwaar.', []],
    ['Hij verkocht alles aan N.V. De Directie besloot anders.', []],
    ['overgedragen aan de B.V.B.A. Het contract volgt.', []],
    ['overgedragen aan de B.V. Jansen Beheer', ['BEDRIJF B.V. Jansen Beheer']],
    ['verkocht aan VZW De Kleine Stap', ['BEDRIJF VZW De Kleine Stap']],
    ['Klant: V.Z.W. De Kleine Stap', ['BEDRIJF V.Z.W. De Kleine Stap']],
  ];
  for (const [text, expected] of cases) assert.deepEqual(hitsOf(text), expected, text);
});

test('"BV Nederland" is a way of speaking, not a firm whose name would replace every "Nederland"', () => {
  const cases = [
    ['Hij gaf het geld aan BV Nederland terug.', []],
    ['De BV Nederland draait op volle toeren.', []],
    ['Dat kost de NV België miljoenen.', []],
    ['verstrekt aan NV Nederlandse Spoorwegen', ['BEDRIJF NV Nederlandse Spoorwegen']],
    ['Verhuurder: NV Nederland Vastgoed', ['BEDRIJF NV Nederland Vastgoed']],
  ];
  for (const [text, expected] of cases) assert.deepEqual(hitsOf(text), expected, text);
});

test('a legal form right after "en" or "&" opens the next firm and ends none', () => {
  const cases = [
    ['verkocht aan NV Immo Claes en BVBA Maes Bouw', ['BEDRIJF NV Immo Claes']],
    ['gesloten tussen Jansen en NV Decoster', []],
    ['Levering door Maes & Zonen BVBA', ['BEDRIJF Maes & Zonen BVBA']],
    ['Levering door Jansen en de Vries B.V.', ['BEDRIJF Jansen en de Vries B.V.']],
  ];
  for (const [text, expected] of cases) assert.deepEqual(hitsOf(text), expected, text);
});
