// The kind of file an attachment is read as, by the extension of its name;
// a name without one is read as its media type says. Where the bytes plainly
// are not of the kind the name says (a forwarded mail named .docx), the media
// type or the bytes name the kind instead, when it is one that is read.
import { L } from '../globals.js';

// Media types of the kinds that are read, by the extension that reads them.
const TYPE_EXT = {
  'message/rfc822': 'eml',
  'application/vnd.ms-outlook': 'msg',
  'text/plain': 'txt',
  'text/markdown': 'md',
  'text/csv': 'csv',
  'application/pdf': 'pdf',
  'application/vnd.openxmlformats-officedocument.wordprocessingml.document': 'docx',
  'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet': 'xlsx',
  'application/vnd.ms-excel.sheet.macroenabled.12': 'xlsm',
  'application/vnd.ms-excel': 'xls',
  'application/vnd.oasis.opendocument.spreadsheet': 'ods',
  'image/jpeg': 'jpg',
  'image/png': 'png',
  'image/gif': 'gif',
  'image/bmp': 'bmp',
  'image/webp': 'webp',
  'image/tiff': 'tif',
};
const HAS_EXTENSION = /\.[a-z0-9]{1,5}$/i;

const ZIP = [0x50, 0x4b, 0x03, 0x04];
const OLE = [0xd0, 0xcf, 0x11, 0xe0, 0xa1, 0xb1, 0x1a, 0xe1];
const PDF = '%PDF-';
// PDF readers look for the header this far into the file.
const PDF_HEADER_WITHIN = 1024;
const begins = (magic) => (data) => magic.every((b, i) => data[i] === b);
const isZip = begins(ZIP);
function holdsPdfHeader(data) {
  return String.fromCharCode(...data.subarray(0, PDF_HEADER_WITHIN)).includes(PDF);
}

// Kinds whose bytes always begin alike: bytes that do not are plainly of another kind.
const SHAPE = { docx: isZip, xlsx: isZip, xlsm: isZip, ods: isZip, msg: begins(OLE), pdf: holdsPdfHeader };
// Kinds that name themselves in their first bytes.
const SIGNATURES = [
  ['pdf', holdsPdfHeader],
  ['png', begins([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])],
  ['jpg', begins([0xff, 0xd8, 0xff])],
  ['gif', begins([0x47, 0x49, 0x46, 0x38])],
  ['tif', begins([0x49, 0x49, 0x2a, 0x00])],
  ['tif', begins([0x4d, 0x4d, 0x00, 0x2a])],
];

// Word and Excel files are ZIP containers that name their kind by the part they hold.
const OFFICE_PARTS = [['docx', 'word/document.xml'], ['xlsx', 'xl/workbook.xml']];

const extension = (naam) => naam.slice(naam.lastIndexOf('.') + 1).toLowerCase();
const plainlyNot = (ext, data) => Object.hasOwn(SHAPE, ext) && !SHAPE[ext](data);

// The names in the ZIP's directory only: nothing is unpacked.
async function officeKind(data) {
  if (!isZip(data)) return undefined;
  const names = new Set();
  try {
    await L().zipBestanden(data, (naam) => {
      names.add(naam);
      return false;
    });
  } catch {
    return undefined;
  }
  return OFFICE_PARTS.find(([, part]) => names.has(part))?.[0];
}

// The kind the media type names, or else the bytes, in place of one the bytes belie.
async function trueKind(type, data) {
  if (Object.hasOwn(TYPE_EXT, type) && !plainlyNot(TYPE_EXT[type], data)) return TYPE_EXT[type];
  return SIGNATURES.find(([, test]) => test(data))?.[0] ?? officeKind(data);
}

// The extension to read the attachment by, and the file name that carries it.
export async function bijlageSoort(bijlage) {
  const type = (bijlage.type || '').toLowerCase();
  const byType = !HAS_EXTENSION.test(bijlage.naam) && Object.hasOwn(TYPE_EXT, type) && TYPE_EXT[type];
  const ext = byType || extension(bijlage.naam);
  const kind = bijlage.data && plainlyNot(ext, bijlage.data) ? (await trueKind(type, bijlage.data)) ?? ext : ext;
  return { ext: kind, bestandsnaam: kind === extension(bijlage.naam) ? bijlage.naam : `${bijlage.naam}.${kind}` };
}
