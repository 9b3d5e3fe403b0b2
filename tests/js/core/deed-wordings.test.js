// Identity documents, places and dates of birth as notarial deeds write them,
// beside the near misses that must stay without a find.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { detect } from '../../../web/src/core/detect.js';

function check(cases, cats) {
  for (const [text, expected] of cases) {
    const hits = detect(text).filter((h) => cats.includes(h.cat)).map((h) => {
      assert.equal(text.slice(h.start, h.end), h.value, `offsets of ${h.value}`);
      return `${h.cat} ${h.value}`;
    });
    assert.deepEqual(hits, expected, text);
  }
}

test('after an identity document and "met nummer", "nummer" or "nr." the number is the document', () => {
  check([
    ['identiteitskaart met nummer 592-1234567-89', ['IDNR 592-1234567-89']],
    ['houder van een identiteitskaart met nr. 592-1234567-89,', ['IDNR 592-1234567-89']],
    ['paspoort met nummer NXC3R1P07', ['IDNR NXC3R1P07']],
    ['rijbewijs nummer 5204789123', ['IDNR 5204789123']],
    ['Paspoort: NXC3R1P07', ['IDNR NXC3R1P07']],
    ['een paspoort met foto', []],
    ['identiteitskaart met nummer onbekend', []],
    ['paspoort met nummer', []],
  ], ['IDNR']);
});

test('a place of birth keeps its country in parentheses, and a date of birth is read in words or after "°"', () => {
  const C = ['PLAATS', 'GEBDATUM'];
  check([
    ['geboren te Gdańsk (Polen) op 2 februari 1983', ['PLAATS Gdańsk', 'GEBDATUM 2 februari 1983']],
    ['geboren te Gent op 2 februari 1983', ['PLAATS Gent', 'GEBDATUM 2 februari 1983']],
    ['geboren op tweeëntwintig maart negentienhonderd zevenenzestig',
      ['GEBDATUM tweeëntwintig maart negentienhonderd zevenenzestig']],
    ['geboren te Gent op zeventien mei tweeduizend en vijf', ['PLAATS Gent', 'GEBDATUM zeventien mei tweeduizend en vijf']],
    ['GEBOREN OP EENENDERTIG DECEMBER NEGENTIENHONDERD VIJFTIG', ['GEBDATUM EENENDERTIG DECEMBER NEGENTIENHONDERD VIJFTIG']],
    ['geboren op drie maart duizend negenhonderd achtenveertig', ['GEBDATUM drie maart duizend negenhonderd achtenveertig']],
    ['geboren op tweeëntwintig maart 1967', ['GEBDATUM tweeëntwintig maart 1967']],
    ['°12/03/1967', ['GEBDATUM 12/03/1967']],
    ['Jan Peeters (° 12/03/1967)', ['GEBDATUM 12/03/1967']],
    // A date in words without a label, a day and month without a year, or a
    // degree sign before a number is no date of birth.
    ['Op tweeëntwintig maart negentienhonderd zevenenzestig verscheen voor mij', []],
    ['geboren op twaalf maart', []],
    ['Het was 20° op 12 maart.', []],
  ], C);
});

test('a degree sign after a number or letter is a temperature, angle or "N°", not "born"', () => {
  check([
    ['Temperatuur 20° 12-03-2024', []],
    ['hoek 90 ° 12/03/2024', []],
    ['Facture N° 12/03/2024', []],
    ['Jan Peeters, ° 12/03/1967', ['GEBDATUM 12/03/1967']],
    ['PEETERS Jan °12/03/1967', ['GEBDATUM 12/03/1967']],
  ], ['GEBDATUM']);
});

test('a date of birth after its place and country between commas is still a date of birth', () => {
  check([
    ['geboren te Paramaribo, Suriname, op 3 maart 1980', ['PLAATS Paramaribo', 'GEBDATUM 3 maart 1980']],
    ['geboren te Paramaribo, op 3 maart 1980', ['PLAATS Paramaribo', 'GEBDATUM 3 maart 1980']],
    ['geboren te Gent, 12-03-1967', ['PLAATS Gent', 'GEBDATUM 12-03-1967']],
    // Near miss: a date later in the sentence is no date of birth.
    ['geboren te Gent, verhuisd naar Zwolle op 3 maart 1980', ['PLAATS Gent']],
  ], ['PLAATS', 'GEBDATUM']);
});
