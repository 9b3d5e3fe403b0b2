// A client's short postcode is replaced before its place, after its label,
// after a house number or alone in a postcode column; four digits before an
// ordinary word are a quantity.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { blocksToMarkdown } from '../../../web/src/core/markdown.js';
import { anonymize, buildMatcher } from '../../../web/src/core/matcher.js';

const ent = (id, cat, value) => ({ id, cat, label: `${cat}_${id}`, value, variants: [value], active: true });
const entities = [
  ent(1, 'POSTCODE', '1000'), ent(2, 'PLAATS', 'Brussel'), ent(3, 'POSTCODE', '2000'), ent(4, 'POSTCODE', '3000'),
  ent(5, 'POSTCODE', '8500'),
];

test('a short postcode stands before its place, after its label or a house number, not before a word', () => {
  const matcher = buildMatcher(entities);
  const cases = [
    ['1000 Brussel, B-1000 Brussel, 1000 BRUSSEL', '[POSTCODE_1] [PLAATS_2], B-[POSTCODE_1] [PLAATS_2], [POSTCODE_1] [PLAATS_2]'],
    ['Postcode: 1000; wonende te 1000 Brussel; Woonplaats: 1000', 'Postcode: [POSTCODE_1]; wonende te [POSTCODE_1] [PLAATS_2]; Woonplaats: [POSTCODE_1]'],
    ['Kerkstraat 12 1000 Brussel; B-2000', 'Kerkstraat 12 [POSTCODE_1] [PLAATS_2]; B-[POSTCODE_3]'],
    ['1000\tVisitekaartjes 85x55\t€ 45,00', '1000\tVisitekaartjes 85x55\t€ 45,00'],
    ['2000 Enveloppen, 3000 Liter', '2000 Enveloppen, 3000 Liter'],
    ['8500   Netto te betalen', '8500   Netto te betalen'],
    ['1000 Brusselse wafels', '1000 Brusselse wafels'],
  ];
  for (const [text, expected] of cases) assert.equal(anonymize(text, matcher), expected, text);
});

test('alone in a table cell, four digits are a postcode only in a postcode column', () => {
  const matcher = buildMatcher(entities);
  const rows = [
    ['Aantal', 'Omschrijving', 'Bedrag', 'Postcode'],
    ['1000', 'Visitekaartjes 85x55', '€ 45,00', '1000'],
    ['2000', 'Enveloppen', '€ 60,00', 'B-2000'],
  ];
  const md = blocksToMarkdown([{ t: 'table', rows }], (s, kolommen) => anonymize(s, matcher, undefined, { kolommen }));
  assert.equal(md, [
    '| Aantal | Omschrijving | Bedrag | Postcode |', '| --- | --- | --- | --- |',
    '| 1000 | Visitekaartjes 85x55 | € 45,00 | [POSTCODE_1] |', '| 2000 | Enveloppen | € 60,00 | B-[POSTCODE_3] |',
  ].join('\n'));
});
