// Text that a switched-off entity covers goes out as written: no other
// entity's form replaces words inside it, and it is not counted.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { anonymize, buildMatcher, replaceWith } from '../../../web/src/core/matcher.js';
import { suggestVariants } from '../../../web/src/core/variants.js';

const ent = (id, cat, value, active = true) => ({
  id, cat, label: `${cat}_${id}`, value, variants: suggestVariants(cat, value), active,
});

test('a switched-off name holds its text; its parts are replaced where they stand alone', () => {
  const pieter = ent(1, 'PERSOON', 'Pieter');
  const berg = ent(3, 'PERSOON', 'Van der Berg');
  const geheel = ent(5, 'PERSOON', 'Pieter van der Berg', false);
  const text = 'Aan: Pieter van der Berg\nBeste Pieter,\nMet vriendelijke groet,\nPieter van der Berg\nVan der Berg belt morgen.';
  const counts = {};
  assert.equal(anonymize(text, buildMatcher([pieter, berg, geheel]), counts), [
    'Aan: Pieter van der Berg', 'Beste [PERSOON_1],', 'Met vriendelijke groet,', 'Pieter van der Berg', '[PERSOON_3] belt morgen.',
  ].join('\n'));
  assert.deepEqual(counts, { 1: 1, 3: 1 });
  // Switched on again, it is replaced whole.
  assert.equal(anonymize('Pieter van der Berg', buildMatcher([pieter, berg, { ...geheel, active: true }])), '[PERSOON_5]');
});

test('an entity switched off is never handed to the replacement, and a list of only such entities replaces nothing', () => {
  const uit = ent(1, 'PERSOON', 'Karel Dekker', false);
  const matcher = buildMatcher([uit, ent(2, 'BEDRIJF', 'Dekker Bouw')]);
  const gezien = [];
  assert.equal(replaceWith('Karel Dekker en Dekker Bouw', matcher, (e, m) => gezien.push(m) && 'x'), 'Karel Dekker en x');
  assert.deepEqual(gezien, ['Dekker Bouw']);
  assert.equal(buildMatcher([uit]), null);
});

test('a term held as written gives way where an active entity writes the same form', () => {
  // As the page holds a "nooit vervangen" term: after the entities, never switched on.
  const term = (value) => ({ id: 'nooit', cat: 'OVERIG', label: '', value, variants: [value], active: false });
  const utrecht = ent(1, 'PLAATS', 'Utrecht');
  const matcher = buildMatcher([utrecht, term('Belastingdienst Utrecht'), term('Utrecht')]);
  assert.equal(anonymize('Belastingdienst Utrecht in Utrecht', matcher), 'Belastingdienst Utrecht in [PLAATS_1]');
});
