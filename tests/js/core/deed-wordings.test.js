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
