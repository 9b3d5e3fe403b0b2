// The kind of file an attachment is read as, by the extension of its name;
// a name without one is read as its media type says.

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

const extension = (naam) => naam.slice(naam.lastIndexOf('.') + 1).toLowerCase();

// The extension to read the attachment by, and the file name that carries it.
export function bijlageSoort(bijlage) {
  const byType = !HAS_EXTENSION.test(bijlage.naam) && TYPE_EXT[(bijlage.type || '').toLowerCase()];
  if (byType) return { ext: byType, bestandsnaam: `${bijlage.naam}.${byType}` };
  return { ext: extension(bijlage.naam), bestandsnaam: bijlage.naam };
}
