// Streets, postcodes and places as Belgian and notarial texts write them,
// each beside the near misses that must keep their current result.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { detect } from '../../../web/src/core/detect.js';
import { anonymize, buildMatcher } from '../../../web/src/core/matcher.js';
import { suggestVariants } from '../../../web/src/core/variants.js';

const ADRES = ['ADRES', 'POSTCODE', 'PLAATS'];

// Every hit of the categories asked for, as "CAT value", checked against its
// offsets, in text order.
function hitsOf(text, cats) {
  return detect(text).filter((h) => cats.includes(h.cat)).map((h) => {
    assert.equal(text.slice(h.start, h.end), h.value, `offsets of ${h.value} in ${JSON.stringify(text)}`);
    return `${h.cat} ${h.value}`;
  });
}

function check(cases, cats = ADRES) {
  for (const [text, hits] of cases) assert.deepEqual(hitsOf(text, cats), hits, JSON.stringify(text));
}

// As the page does: one entity per category and value.
function pseudonymise(text) {
  const entities = [];
  for (const h of detect(text)) {
    if (entities.some((e) => e.cat === h.cat && e.value === h.value)) continue;
    const n = entities.filter((e) => e.cat === h.cat).length + 1;
    entities.push({ id: entities.length + 1, cat: h.cat, label: `${h.cat}_${n}`, value: h.value, variants: suggestVariants(h.cat, h.value), active: true });
  }
  return anonymize(text, buildMatcher(entities));
}

test('the article before a street is no part of the address, so one street and number is one entity', () => {
  check([
    ['voor de woning aan de Kerkstraat 12 te Utrecht', ['ADRES Kerkstraat 12', 'PLAATS Utrecht']],
    ['Aan de Kerkstraat 12 staat een woning.', ['ADRES Kerkstraat 12']],
    ['op de hoek van de Dorpsweg 3 te Zwolle', ['ADRES Dorpsweg 3', 'PLAATS Zwolle']],
    ["wonende aan 't Hofplein 4", ['ADRES Hofplein 4']],
    // After a name word the particle belongs to the street's name.
    ['Willem de Zwijgerlaan 5', ['ADRES de Zwijgerlaan 5']],
    ['Jan van Galenstraat 5', ['ADRES van Galenstraat 5']],
    ['Prins de Lignestraat 3', ['ADRES Prins de Lignestraat 3']],
    ['woont aan de van Goghstraat 12', ['ADRES van Goghstraat 12']],
  ]);
  const brief = 'Kerkstraat 12\n1234 AB Utrecht\n\nDe hypotheek voor de woning aan de Kerkstraat 12 te Utrecht is afgelost.';
  assert.equal(pseudonymise(brief),
    '[ADRES_1]\n[POSTCODE_1] [PLAATS_1]\n\nDe hypotheek voor de woning aan de [ADRES_1] te [PLAATS_1] is afgelost.');
});

test('Belgian and notarial address layouts are taken as their plain forms are', () => {
  check([
    // A box with a dot is one box.
    ['Stationsstraat 12 bus 1.2, 3000 Leuven', ['ADRES Stationsstraat 12 bus 1.2', 'POSTCODE 3000', 'PLAATS Leuven']],
    ['Kerkstraat 12 bus 3. 2000 mensen kwamen.', ['ADRES Kerkstraat 12 bus 3']],
    // A postcode after the house number without a comma, as with one.
    ['Adres: Meir 24 2000 Antwerpen', ['ADRES Meir 24', 'POSTCODE 2000', 'PLAATS Antwerpen']],
    ['Adres: Meir 24, 2000 Antwerpen', ['ADRES Meir 24', 'POSTCODE 2000', 'PLAATS Antwerpen']],
    ['Stationsstraat 12 3000 Leuven', ['ADRES Stationsstraat 12', 'POSTCODE 3000', 'PLAATS Leuven']],
    ['Meir 24 2000 Antwerpen', []],
    ['Kerkstraat 12 1234 AB Amsterdam', ['ADRES Kerkstraat 12', 'POSTCODE 1234 AB', 'PLAATS Amsterdam']],
    // "te" in capitals before a Belgian postcode, as "te" is taken.
    ['WONENDE TE 3000 LEUVEN', ['POSTCODE 3000', 'PLAATS LEUVEN']],
    ['WONENDE TE 3000 LEUVEN, KERKSTRAAT 12', ['POSTCODE 3000', 'PLAATS LEUVEN', 'ADRES KERKSTRAAT 12']],
    ['TOTAAL TE BETALEN 1500 EUR', []],
    ['TE 1500 EUR', []],
    // An address block in capitals, box included.
    ['KERKSTRAAT 12 BUS 4\n9000 GENT', ['ADRES KERKSTRAAT 12 BUS 4', 'POSTCODE 9000', 'PLAATS GENT']],
    ['Kerkstraat 12 bus 4\n9000 Gent', ['ADRES Kerkstraat 12 bus 4', 'POSTCODE 9000', 'PLAATS Gent']],
    // An address label before the block, on its street line or on the line above.
    ['Adres van de zetel: Kerkstraat 12\n9000 Gent', ['ADRES Kerkstraat 12', 'POSTCODE 9000', 'PLAATS Gent']],
    ['Adres van de zetel: Meir 24\n2000 Antwerpen', ['ADRES Meir 24', 'POSTCODE 2000', 'PLAATS Antwerpen']],
    ['Adres van de zetel:\nMeir 24\n2000 Antwerpen', ['ADRES Meir 24', 'POSTCODE 2000', 'PLAATS Antwerpen']],
    ['Opmerking: Meir 24\n2000 Antwerpen', []],
    ['Meir 24\n2000 Antwerpen', []],
    // Postcode and place before the street, with a Dutch postcode too.
    ['te 1314 CK Almere, Grote Markt 88 F', ['POSTCODE 1314 CK', 'PLAATS Almere', 'ADRES Grote Markt 88 F']],
    ['te 9000 Gent, Coupure Links 118', ['POSTCODE 9000', 'PLAATS Gent', 'ADRES Coupure Links 118']],
    ['In 2023 Almere, Grote Markt 88', []],
  ]);
});

test('four digits and a currency after a house number are an amount, not a postcode and place', () => {
  check([
    ['Kerkstraat 12 1250 Euro per maand', ['ADRES Kerkstraat 12']],
    ['Kerkstraat 12, 1250 EUR', ['ADRES Kerkstraat 12']],
    ['Stationsstraat 12 3000 Leuven', ['ADRES Stationsstraat 12', 'POSTCODE 3000', 'PLAATS Leuven']],
  ]);
});

test('in capitals too the article before a street is no part of it, unless a name word stands before it', () => {
  check([
    ['HET GOED GELEGEN AAN DE KERKSTRAAT 12', ['ADRES KERKSTRAAT 12']],
    ['GELEGEN OP HET STATIONSPLEIN 4', ['ADRES STATIONSPLEIN 4']],
    ['WILLEM DE ZWIJGERLAAN 5', ['ADRES DE ZWIJGERLAAN 5']],
  ]);
  const akte = 'KERKSTRAAT 12\n9000 GENT\n\nHET GOED GELEGEN AAN DE KERKSTRAAT 12 TE GENT';
  assert.equal(pseudonymise(akte), '[ADRES_1]\n[POSTCODE_1] [PLAATS_1]\n\nHET GOED GELEGEN AAN DE [ADRES_1] TE [PLAATS_1]');
});

test('a box after a slash keeps its dot as after "bus"', () => {
  check([
    ['Stationsstraat 12/1.2, 3000 Leuven', ['ADRES Stationsstraat 12/1.2', 'POSTCODE 3000', 'PLAATS Leuven']],
    ['Stationsstraat 12/3, 3000 Leuven', ['ADRES Stationsstraat 12/3', 'POSTCODE 3000', 'PLAATS Leuven']],
    // A full stop after the number ends the sentence.
    ['Zij woont op Stationsstraat 12/3. Daarna verhuisde zij.', ['ADRES Stationsstraat 12/3']],
  ]);
});

test('a street that opens a sentence with its article is the same address as the street written without it', () => {
  check([
    ['Adres: Kerkstraat 12\n3511 AB Utrecht\n\nDe Kerkstraat 12 is in 2020 gekocht.',
      ['ADRES Kerkstraat 12', 'POSTCODE 3511 AB', 'PLAATS Utrecht', 'ADRES Kerkstraat 12']],
    ['De Kerkstraat 12 is in 2020 gekocht. Het pand aan de Kerkstraat 12 is verhuurd.', ['ADRES Kerkstraat 12', 'ADRES Kerkstraat 12']],
    ["Adres: Hofplein 4\n\n't Hofplein 4 wordt verkocht.", ['ADRES Hofplein 4', 'ADRES Hofplein 4']],
    // Where the text never writes the street without it, "De" may be its name's own.
    ['Adres: De Ruyterstraat 5\nDe Ruyterstraat 5 is verkocht.', ['ADRES De Ruyterstraat 5', 'ADRES De Ruyterstraat 5']],
    ['De Kerkstraat 12 is verkocht.', ['ADRES De Kerkstraat 12']],
  ]);
  assert.equal(pseudonymise('Adres: Kerkstraat 12\n\nDe Kerkstraat 12 is verkocht.'), 'Adres: [ADRES_1]\n\nDe [ADRES_1] is verkocht.');
});
