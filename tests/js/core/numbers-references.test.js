// A Belgian enterprise number in its two writings, and references: the
// Belgian structured communication and numbers after a reference word.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { detect } from '../../../web/src/core/detect.js';
import { anonymize, buildMatcher } from '../../../web/src/core/matcher.js';
import { suggestVariants } from '../../../web/src/core/variants.js';

const entity = (cat, value) => ({ id: 1, cat, label: `${cat}_1`, value, variants: suggestVariants(cat, value), active: true });

test('an enterprise number of nine digits and the same number with its leading 0 are one number', () => {
  const text = 'Ondernemingsnummer 0456.789.133; in de oude vorm 456.789.133, ook 0456 789 133 en 456789133.';
  const expected = 'Ondernemingsnummer [KVK_1]; in de oude vorm [KVK_1], ook [KVK_1] en [KVK_1].';
  for (const value of ['456.789.133', '0456.789.133']) {
    assert.equal(anonymize(text, buildMatcher([entity('KVK', value)])), expected, value);
  }
  // Only a valid Belgian number gains the other writing; a Dutch KvK number has none.
  assert.deepEqual(suggestVariants('KVK', '456.789.134'), ['456.789.134']);
  assert.deepEqual(suggestVariants('KVK', '12345678'), ['12345678']);
  assert.equal(anonymize('KvK 12345678, niet 012345678', buildMatcher([entity('KVK', '12345678')])), 'KvK [KVK_1], niet 012345678');
});

const kenmerken = (text) => detect(text).filter((h) => h.cat === 'KENMERK').map((h) => {
  assert.equal(text.slice(h.start, h.end), h.value, `offsets of ${h.value}`);
  return h.value;
});

test('a structured communication whose check holds is a reference', () => {
  const cases = [
    ['Mededeling: +++123/4567/89002+++', ['123/4567/89002']],
    ['Vermeld *** 090/0000/12376 *** bij betaling.', ['090/0000/12376']],
    // 1234567890 modulo 97 is 2, not 12.
    ['Mededeling: +++123/4567/89012+++', []],
    ['Verhouding 123/4567/89002 zonder tekens.', []],
  ];
  for (const [text, expected] of cases) assert.deepEqual(kenmerken(text), expected, text);
  const text = 'Betaal met +++123/4567/89002+++ vóór 1 mei.';
  assert.equal(anonymize(text, buildMatcher([entity('KENMERK', '123/4567/89002')])), 'Betaal met +++[KENMERK_1]+++ vóór 1 mei.');
});

test('a reference after "kenmerk", "dossier", "polis" or "factuur", with or without "nr." or a colon', () => {
  const cases = [
    ['Kenmerk 2024-12345', ['2024-12345']],
    ['Kenmerk beschikking: 1234567', ['1234567']],
    ['kenmerk nr. 2024-12345', ['2024-12345']],
    ['het dossier 2024/1234 is compleet', ['2024/1234']],
    ['dossier nr. 2024/1234', ['2024/1234']],
    ['polis 12345678', ['12345678']],
    ['polis nr. 12345678', ['12345678']],
    ['factuur F2024-0012', ['F2024-0012']],
    ['Factuur: F2024-0012', ['F2024-0012']],
    ['factuur nummer 2024-0012', ['2024-0012']],
    ['uw kenmerk 2024-123', ['2024-123']],
    // Running text, a year, a date or an amount after the word is no reference.
    ['het dossier is compleet', []],
    ['het kenmerk van deze zaak', []],
    ['de kenmerken 12345', []],
    ['het dossier 2024', []],
    ['de polis 2023-2024 loopt af', []],
    ['Dossier: 2023/2024', []],
    ['de factuur van 12-03-2024', []],
    ['de factuur 1.250,00 is betaald', []],
    ['factuur 1250 euro', []],
    ['factuur 1250 EUR', []],
  ];
  for (const [text, expected] of cases) assert.deepEqual(kenmerken(text), expected, text);
});

test('a reference followed by its amount is still a reference; only a number that can be the amount itself is none', () => {
  const cases = [
    ['Factuurnummer: 2024-0012 € 1.250', ['2024-0012']],
    ['Factuur F2024-0012 € 1.250,00', ['F2024-0012']],
    ['factuur 2023/118 EUR 1.250,00', ['2023/118']],
    ['Polisnummer: BR-7781203 € 312,40 per maand', ['BR-7781203']],
    ['factuur 1.250 €', []],
    ['Klantnummer: 12500 euro', []],
  ];
  for (const [text, expected] of cases) assert.deepEqual(kenmerken(text), expected, text);
});

test('a number written as an amount with ",-" after a reference word is no reference', () => {
  const cases = [
    ['factuur 1250,- voldaan', []],
    ['Klantnummer: 2450,- per jaar', []],
    ['factuur 2024-0012, € 1.250,-', ['2024-0012']],
  ];
  for (const [text, expected] of cases) assert.deepEqual(kenmerken(text), expected, text);
});

test('a structured communication after the label that names it is a reference without its plus signs', () => {
  const cases = [
    ['Mededeling: 123/4567/89002', ['123/4567/89002']],
    ['Gestructureerde mededeling 090/0000/12376', ['090/0000/12376']],
    ['OGM: 123/4567/89002', ['123/4567/89002']],
    // Near misses: a check that fails, and the number after another word.
    ['Mededeling: 123/4567/89012', []],
    ['Verhouding 123/4567/89002 zonder tekens.', []],
    ['Vrije mededeling: huur maart', []],
  ];
  for (const [text, expected] of cases) assert.deepEqual(kenmerken(text), expected, text);
});
