// No number form of any length is replaced inside an amount: after a
// currency, or before cents, ",-" or a currency word, the digits are money,
// and the amount comes back exactly as written.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { anonymize, buildMatcher } from '../../../web/src/core/matcher.js';
import { restore, segmentsToText } from '../../../web/src/core/restore.js';

const ent = (id, cat, value) => ({ id, cat, label: `${cat}_1`, value, variants: [value], active: true });
const dossier = ent(1, 'KENMERK', '1234567');
const kbo = ent(2, 'KVK', '0123.456.749');
const bsn = ent(3, 'BSN', '111222333');
const entities = [dossier, kbo, bsn];

test('a number of any length inside an amount stays as written', () => {
  const matcher = buildMatcher(entities);
  const amounts = [
    'Totaal: € 1.234.567,00', '€1234567', 'EUR 1.234.567', 'euro 1234567', '1.234.567,- netto', '1234567,5 liter',
    '1 234 567 EUR', '1.234.567 euro', 'Kapitaal: € 123.456.749,00', '123.456.749,00', 'USD $ 111.222.333',
  ];
  for (const text of amounts) {
    const uit = anonymize(text, matcher);
    assert.equal(uit, text);
    assert.equal(segmentsToText(restore(uit, entities).segments), text);
  }
  const cases = [
    ['Dossiernummer: 1234567, ondernemingsnummer 0123.456.749.', 'Dossiernummer: [KENMERK_1], ondernemingsnummer [KVK_1].'],
    ['Dossier 1234567 EU-breed, 1234567 Eurosparen', 'Dossier [KENMERK_1] EU-breed, [KENMERK_1] Eurosparen'],
    ['BSN 111222333, 111222333,000 en 111222333, € 5', 'BSN [BSN_1], [BSN_1],000 en [BSN_1], € 5'],
  ];
  for (const [text, expected] of cases) assert.equal(anonymize(text, matcher), expected, text);
});
