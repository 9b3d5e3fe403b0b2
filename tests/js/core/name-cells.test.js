// A person whose name stands in the split name columns of a row (Voornaam,
// Tussenvoegsel, Achternaam side by side) is replaced once over the cells it
// spans: the AI reads one placeholder in the first of them and nothing of
// the name, the row keeps its cells, and the restore gives the name once. A
// pasted tab-separated list and the page's Markdown table alike.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { detect } from '../../../web/src/core/detect.js';
import { blocksText, blocksToMarkdown } from '../../../web/src/core/markdown.js';
import { anonymize, buildMatcher } from '../../../web/src/core/matcher.js';
import { restore, segmentsToText } from '../../../web/src/core/restore.js';
import { entitiesFor } from './page-entities.js';

// Header, row, the row for the AI, the row restored.
const CASES = [
  ['Voornaam\tTussenvoegsel\tAchternaam\tWoonplaats', 'Piet\t\tBakker\tGent', '[PERSOON_1]\t\t\t[PLAATS_1]', 'Piet Bakker\t\t\tGent'],
  ['Voornaam\tTussenvoegsel\tAchternaam\tWoonplaats', 'Jan\tvan\tDijk\tBrugge', '[PERSOON_1]\t\t\t[PLAATS_1]', 'Jan van Dijk\t\t\tBrugge'],
  ['Nr\tVoorletters\tAchternaam\tGeboortedatum', '1\tK.J.\tMulder\t01-02-1970', '1\t[PERSOON_1]\t\t[GEBDATUM_1]', '1\tK.J. Mulder\t\t01-02-1970'],
  // Surname first, as a list sorted by name has it.
  ['Achternaam\tVoornaam\tWoonplaats', 'Bakker\tPiet\tGent', '[PERSOON_1]\t\t[PLAATS_1]', 'Piet Bakker\t\tGent'],
  ['Naam\tVoornaam\tPlaats', 'Jansen\tJan\tGent', '[PERSOON_1]\t\t[PLAATS_1]', 'Jan Jansen\t\tGent'],
  ['Achternaam\tTussenvoegsel\tVoornaam\tPlaats', 'Dijk\tvan\tJan\tGent', '[PERSOON_1]\t\t\t[PLAATS_1]', 'Jan van Dijk\t\t\tGent'],
  ['Achternaam\tVoornaam\tPlaats', 'Bos\tPiet\tGent', '[PERSOON_1]\t\t[PLAATS_1]', 'Piet Bos\t\tGent'],
  // Two name columns alone.
  ['Voornaam\tAchternaam', 'Anna\tMeijer', '[PERSOON_1]\t', 'Anna Meijer\t'],
  ['Achternaam\tVoornaam', 'Meijer\tAnna', '[PERSOON_1]\t', 'Anna Meijer\t'],
  // Name columns apart: the surname's cells alone, never the first name twice.
  ['Voornaam\tWoonplaats\tAchternaam', 'Piet\tGent\tBakker', 'Piet\t[PLAATS_1]\t[PERSOON_1]', 'Piet\tGent\tBakker'],
  ['Voornaam\tPlaats\tTussenvoegsel\tAchternaam', 'Jan\tGent\tvan\tDijk', 'Jan\t[PLAATS_1]\t[PERSOON_1]\t', 'Jan\tGent\tvan Dijk\t'],
  // Near misses: a name in one cell, label and value pairs side by side.
  ['Naam\tWoonplaats', 'Anna Meijer\tZwolle', '[PERSOON_1]\t[PLAATS_1]', 'Anna Meijer\tZwolle'],
  ['Naam\tJansen\tVoornaam\tJan', 'Geboren\t12-03-1958\tPlaats\tGent', 'Naam\t[PERSOON_1]\tVoornaam\t[PERSOON_2]', null],
];

const roundTrip = (text, entities, ai) => segmentsToText(restore(ai, entities).segments);

test('a name over split name columns is one placeholder in a pasted list, the row keeping its cells', () => {
  for (const [head, row, ai, back] of CASES) {
    const text = `${head}\n${row}`;
    const entities = entitiesFor(detect(text));
    const uit = anonymize(text, buildMatcher(entities));
    const [kop, rij] = uit.split('\n');
    if (back === null) {
      assert.equal(kop, ai, text);
      continue;
    }
    assert.equal(rij, ai, text);
    assert.equal(roundTrip(text, entities, uit), `${head}\n${back}`, text);
  }
});

test('the page\'s Markdown table replaces a row as the pasted list does', () => {
  for (const [head, row, ai, back] of CASES.filter((c) => c[3] !== null)) {
    const rows = [head.split('\t'), row.split('\t')];
    const entities = entitiesFor(detect(blocksText([{ t: 'table', rows }])));
    const matcher = buildMatcher(entities);
    const md = blocksToMarkdown([{ t: 'table', rows }], (s, kolommen) => anonymize(s, matcher, undefined, { kolommen }));
    const cells = (line) => `| ${line.split('\t').join(' | ')} |`;
    assert.equal(md.split('\n')[2], cells(ai), md);
    assert.equal(roundTrip('', entities, md).split('\n')[2], cells(back), md);
  }
});

test('a number never runs over the cells of a row, as detection never reads one there', () => {
  const cases = [
    ['Factuurnummer: 2024-0012\nJaar\tNummer\tBedrag\n2024\t0012\t100,00', 'Factuurnummer: [KENMERK_1]\nJaar\tNummer\tBedrag\n2024\t0012\t100,00'],
    ['Telefoon: 06 12345678\nNet\tNummer\n06\t12345678', 'Telefoon: [TELEFOON_1]\nNet\tNummer\n06\t12345678'],
    // Near misses: within a cell its blanks, dots and hyphens still join it.
    ['Factuurnummer: 2024-0012\nFactuur\tBedrag\n2024 0012\t100,00\n2024.0012\t5,00', 'Factuurnummer: [KENMERK_1]\nFactuur\tBedrag\n[KENMERK_1]\t100,00\n[KENMERK_1]\t5,00'],
  ];
  for (const [text, expected] of cases) assert.equal(anonymize(text, buildMatcher(entitiesFor(detect(text)))), expected, text);
});

test('a name a column writes surname first is found in reading order elsewhere, and its initials alone replace nothing', () => {
  const text = 'Naam\tPlaats\nDekker, K.\tGent\nJansen, J.P.\tZwolle\n\nOverleg met Dekker over Jansen; J.P. regelt het.';
  const entities = entitiesFor(detect(text));
  const ai = anonymize(text, buildMatcher(entities));
  assert.equal(ai.split('\n\n')[1], 'Overleg met [PERSOON_1] over [PERSOON_2]; J.P. regelt het.', ai);
  assert.equal(roundTrip('', entities, ai), text.replace('met Dekker over Jansen', 'met Dekker, K. over Jansen, J.P.'));
});
