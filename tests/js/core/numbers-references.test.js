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
