import { windows1252 } from '../../lezers/charset.js';

// Plain text (text files, pasted text, mail bodies) as paragraphs split at blank lines.
export function tekstBlokken(tekst) {
  return tekst
    .replace(/\r\n?/g, '\n')
    .split(/\n\s*\n/)
    .map((piece) => piece.trimEnd())
    .filter((piece) => piece.trim() !== '')
    .map((text) => ({ t: 'p', text }));
}

const UTF8 = new TextDecoder('utf-8', { fatal: true });
// A byte-order mark names the encoding; the decoder drops the mark itself.
// UTF-32LE's mark begins with UTF-16LE's, so it is tried first.
const UTF32_BOMS = [[[0xff, 0xfe, 0x00, 0x00], true], [[0x00, 0x00, 0xfe, 0xff], false]];
const BOMS = [[[0xef, 0xbb, 0xbf], 'utf-8'], [[0xff, 0xfe], 'utf-16le'], [[0xfe, 0xff], 'utf-16be']];
const startsWith = (bytes, mark) => mark.every((b, i) => bytes[i] === b);
const vervolg = (b) => b >= 0x80 && b <= 0xbf;
// Enough of a file to see which bytes are zero.
const SAMPLE = 65536;
const SLICE = 8192;

// Whether the bytes hold at least one well-formed multi-byte UTF-8 sequence.
function heeftUtf8Reeks(bytes) {
  for (let i = 0; i < bytes.length; i++) {
    const b = bytes[i];
    if (b < 0xc2 || b > 0xf4) continue;
    const n = b < 0xe0 ? 1 : b < 0xf0 ? 2 : 3;
    const tweede = bytes[i + 1];
    const laag = b === 0xe0 ? 0xa0 : b === 0xf0 ? 0x90 : 0x80;
    const hoog = b === 0xed ? 0x9f : b === 0xf4 ? 0x8f : 0xbf;
    if (!(tweede >= laag && tweede <= hoog)) continue;
    let goed = true;
    for (let k = 2; k <= n; k++) goed &&= vervolg(bytes[i + k]);
    if (goed) return true;
  }
  return false;
}

// UTF-16 without a mark: text in the Latin script has a zero byte in every
// other place, the high byte of each character, and hardly any in the places
// between. A NUL in a UTF-8 file, or a run of them, falls on both.
function utf16ZonderBom(bytes) {
  const pairs = Math.min(bytes.length, SAMPLE) >> 1;
  if (pairs === 0) return null;
  let even = 0;
  let odd = 0;
  for (let i = 0; i < pairs; i++) {
    if (bytes[2 * i] === 0) even++;
    if (bytes[2 * i + 1] === 0) odd++;
  }
  if (odd >= pairs / 2 && even <= odd / 8) return 'utf-16le';
  if (even >= pairs / 2 && odd <= even / 8) return 'utf-16be';
  return null;
}

// UTF-32 after its mark, which the platform's decoders do not read: a unit
// that is no character, or bytes short of a unit at the end, give U+FFFD.
function utf32(bytes, littleEndian) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const points = [];
  for (let at = 4; at + 4 <= bytes.length; at += 4) {
    const p = view.getUint32(at, littleEndian);
    points.push(p > 0x10ffff || (p >= 0xd800 && p <= 0xdfff) ? 0xfffd : p);
  }
  if (bytes.length % 4) points.push(0xfffd);
  let text = '';
  for (let i = 0; i < points.length; i += SLICE) text += String.fromCodePoint(...points.slice(i, i + SLICE));
  return text;
}

// Text and CSV files: a byte-order mark decides, then the zero bytes of UTF-16;
// otherwise UTF-8. Dutch Windows programs (Excel's CSV export, older Notepad)
// still write Windows-1252, so a file with bad UTF-8 and not one good
// multi-byte sequence is read as that code page; one with both is UTF-8 with a
// replacement character for each bad byte, so one stray byte does not garble
// every é.
export function decodeerTekst(buf) {
  const bytes = buf instanceof Uint8Array ? buf : new Uint8Array(buf);
  for (const [bom, littleEndian] of UTF32_BOMS) if (startsWith(bytes, bom)) return utf32(bytes, littleEndian);
  for (const [bom, label] of BOMS) if (startsWith(bytes, bom)) return new TextDecoder(label).decode(bytes);
  const utf16 = utf16ZonderBom(bytes);
  if (utf16) return new TextDecoder(utf16).decode(bytes);
  try {
    return UTF8.decode(bytes);
  } catch {
    return heeftUtf8Reeks(bytes) ? new TextDecoder('utf-8').decode(bytes) : windows1252(bytes);
  }
}
