// Names, firms, streets and places whose capital lies outside A to Z
// ("Özkan", "Łódź", "Çanakkale", "Élancourt") are found as their plain
// counterparts are.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { DETECTORS, detect, eachMatch } from '../../../web/src/core/detect.js';

const hitsOf = (text) => detect(text).map((h) => {
  assert.equal(text.slice(h.start, h.end), h.value, `offsets of ${h.value}`);
  return `${h.cat} ${h.value}`;
});

test('a firm, place or street with a capital outside A to Z is found like one with a plain capital', () => {
  const cases = [
    ['Özkan Bouw V.O.F.', ['BEDRIJF Özkan Bouw V.O.F.']],
    ['Ozkan Bouw V.O.F.', ['BEDRIJF Ozkan Bouw V.O.F.']],
    ['Stichting Ülker Zorg', ['BEDRIJF Stichting Ülker Zorg']],
    // A capitalised particle before such a capital opens the surname, as before "Vries".
    ['Levering door De Özkan Bouw B.V.', ['BEDRIJF De Özkan Bouw B.V.']],
    ['Naam: De Özkan', ['PERSOON De Özkan']],
    ['Naam: De Vries', ['PERSOON De Vries']],
    ['Geboorteplaats: Łódź', ['PLAATS Łódź']],
    ['Geboorteplaats: Lodz', ['PLAATS Lodz']],
    ['wonende te Çanakkale', ['PLAATS Çanakkale']],
    ['wonende te Canakkale', ['PLAATS Canakkale']],
    ['Woonplaats: Élancourt', ['PLAATS Élancourt']],
    ['Woonplaats: Elancourt', ['PLAATS Elancourt']],
    ['Adres: Ölmezstraat 12, 1011 AB Amsterdam', ['ADRES Ölmezstraat 12', 'POSTCODE 1011 AB', 'PLAATS Amsterdam']],
    ['Adres: Olmezstraat 12, 1011 AB Amsterdam', ['ADRES Olmezstraat 12', 'POSTCODE 1011 AB', 'PLAATS Amsterdam']],
    ['Şahinlaan 3\n1011 AB Ürgüp', ['ADRES Şahinlaan 3', 'POSTCODE 1011 AB', 'PLAATS Ürgüp']],
    // A word that only holds such a letter is no capitalised word.
    ['de financiële Bouw B.V.', ['BEDRIJF Bouw B.V.']],
    ['wonende te één adres', []],
    ['woont aan de ölmezstraat 12', []],
  ];
  for (const [text, expected] of cases) assert.deepEqual(hitsOf(text), expected, text);
});

// Entries searched with a skip rule must find what their pattern's own
// global search finds, also where a capital lies outside A to Z.
test('the skip rules pass over no capital outside A to Z', () => {
  const texts = [
    'Ölmez Özkan Bouw B.V.', 'ÖÖ. Bouw B.V.', 'aÖzkan Bouw B.V.', 'van Ölmezstraat 12', 'Prins Ödilastraat 3',
    'Özkanstraat-Ölmezstraat 5', 'Ş.A. Özkan B.V.', '°Ölmezlaan 4', 'éÉlancourtweg 7', 'Ö\u{1D49C} Ölmezweg 2',
  ];
  for (const entry of DETECTORS.filter((e) => e.skip)) {
    for (const text of texts) {
      const viaSkip = [];
      eachMatch(entry, text, (m) => viaSkip.push([m.index, m[0]]));
      assert.deepEqual(viaSkip, [...text.matchAll(entry.re)].map((m) => [m.index, m[0]]), text);
    }
  }
});
