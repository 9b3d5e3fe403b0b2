import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import '../../../web/src/lezers/lezers.js';
import { leesBestand } from '../../../web/src/app/readers/bestand.js';

const XLSX = createRequire(import.meta.url)('xlsx');
const SHEETS = new URL('../../../../shared/fixtures/sheets/', import.meta.url);
const LIMIT = 31457280;
before(() => { globalThis.XLSX = XLSX; });

const file = (name, ...parts) => new File(parts, name);
const unreadable = (name, size) => ({ name, size, arrayBuffer: () => assert.fail('bytes read') });

function xlsxBytes(rows) {
  const wb = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(wb, XLSX.utils.aoa_to_sheet(rows), 'Blad1');
  return new Uint8Array(XLSX.write(wb, { type: 'array', bookType: 'xlsx' }));
}

test('the size limit comes first: the limit itself is read, one byte more is refused unread', async () => {
  assert.deepEqual(await leesBestand(file('groot.txt', new Uint8Array(LIMIT).fill(0x20))), { blocks: [], warn: [], info: "0 alinea's" });
  for (const name of ['groot.txt', 'groot.exe']) {
    await assert.rejects(leesBestand(unreadable(name, LIMIT + 1)), { message: 'Bestand is groter dan 30 MB.' });
  }
});

test('extensions without a reader fail with a Dutch text', async () => {
  const cases = [
    ['README', 'Bestandstype .readme wordt niet ondersteund.'],
    ['brief.', 'Bestandstype . wordt niet ondersteund.'],
    ['archief.tar.GZ', 'Bestandstype .gz wordt niet ondersteund.'],
    ['Oud.DOC', 'Oude Word-bestanden (.doc) worden niet ondersteund. Sla het op als .docx.'],
  ];
  for (const [name, message] of cases) await assert.rejects(leesBestand(unreadable(name, 10)), { message }, name);
});

test('text files as UTF-8 with the byte-order mark dropped, or else as Windows-1252', async () => {
  const cases = [
    [[0xef, 0xbb, 0xbf, ...Buffer.from('José\r\n\r\nPiet €')], ['José', 'Piet €']],
    [[...Buffer.from('Jos', 'latin1'), 0xe9, ...Buffer.from('\r\n\r\nPiet '), 0x80], ['José', 'Piet €']],
  ];
  for (const [bytes, texts] of cases) {
    for (const name of ['NOTITIE.TXT', 'notitie.md']) {
      assert.deepEqual(await leesBestand(file(name, new Uint8Array(bytes))), {
        blocks: texts.map((text) => ({ t: 'p', text })),
        warn: [],
        info: "2 alinea's",
      }, name);
    }
  }
});

test('spreadsheets from bytes, CSV as UTF-8 or Windows-1252 text', async () => {
  const cases = [
    ['klanten.csv', ['\ufeffnaam,plaats\r\nJosé,Zaandam\r\n']],
    ['excel-export.csv', [Buffer.from('naam,plaats\r\nJos\xe9,Zaandam\r\n', 'latin1')]],
    ['Klanten.XLSX', [xlsxBytes([['naam', 'plaats'], ['José', 'Zaandam']])]],
  ];
  for (const [name, parts] of cases) {
    assert.deepEqual(await leesBestand(file(name, ...parts)), {
      blocks: [{ t: 'table', rows: [['naam', 'plaats'], ['José', 'Zaandam']] }],
      warn: [],
      info: '1 blad(en)',
    }, name);
  }
});

const utf16be = (text) => Buffer.from(text, 'utf16le').swap16();
function utf32(text, littleEndian) {
  const points = [0xfeff, ...[...text].map((c) => c.codePointAt(0))];
  const out = Buffer.alloc(4 * points.length);
  points.forEach((p, i) => (littleEndian ? out.writeUInt32LE(p, 4 * i) : out.writeUInt32BE(p, 4 * i)));
  return out;
}

// UTF-16 without a mark shows itself by a zero byte in every other place; a
// NUL in a UTF-8 file does not make it UTF-16.
test('text and CSV files in UTF-16 without a byte-order mark, or in UTF-32 with one', async () => {
  const text = 'José\r\n\r\nPiet € 😀';
  const texts = [
    ['UTF-16LE without a mark', Buffer.from(text, 'utf16le')],
    ['UTF-16BE without a mark', utf16be(text)],
    ['UTF-16LE with its mark', Buffer.from(`\ufeff${text}`, 'utf16le')],
    ['UTF-32LE with its mark', utf32(text, true)],
    ['UTF-32BE with its mark', utf32(text, false)],
  ];
  for (const [what, bytes] of texts) {
    assert.deepEqual((await leesBestand(file('notitie.txt', bytes))).blocks, [{ t: 'p', text: 'José' }, { t: 'p', text: 'Piet € 😀' }], what);
  }
  const csv = 'naam;plaats\r\nJosé;Zaandam\r\n';
  const sheets = [
    ['UTF-16LE without a mark', Buffer.from(csv, 'utf16le'), [['naam', 'plaats'], ['José', 'Zaandam']]],
    ['UTF-16BE without a mark', utf16be(csv), [['naam', 'plaats'], ['José', 'Zaandam']]],
    ['UTF-32LE with its mark', utf32(csv, true), [['naam', 'plaats'], ['José', 'Zaandam']]],
    ['UTF-8 with NULs in a field', Buffer.from('naam;code\r\nJosé;a\0\0\0b\r\n'), [['naam', 'code'], ['José', 'a\0\0\0b']]],
    ['UTF-8 with a field of NULs', Buffer.from(`naam;code\r\nJosé;${'\0'.repeat(40)}\r\n`), [['naam', 'code'], ['José', '\0'.repeat(40)]]],
  ];
  for (const [what, bytes, rows] of sheets) {
    assert.deepEqual((await leesBestand(file('export.csv', bytes))).blocks, [{ t: 'table', rows }], what);
  }
});

test('zero-byte files read as empty', async () => {
  const cases = [['leeg.txt', "0 alinea's"], ['leeg.csv', '1 blad(en)'], ['leeg.xlsx', '1 blad(en)']];
  for (const [name, info] of cases) assert.deepEqual(await leesBestand(file(name)), { blocks: [], warn: [], info }, name);
});

test('spreadsheets the library refuses fail with a Dutch text', { timeout: 10000 }, async () => {
  const cases = [
    ['pass_protected.xlsx', readFileSync(new URL('pass_protected.xlsx', SHEETS)), /^Deze werkmap is beveiligd met een wachtwoord\./],
    ['afgebroken.xlsx', xlsxBytes([['a']]).slice(0, 600), /^Deze spreadsheet kon niet gelezen worden\./],
  ];
  for (const [name, bytes, message] of cases) await assert.rejects(leesBestand(file(name, bytes)), { message }, name);
});
