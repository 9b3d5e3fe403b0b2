// leesMail: header lines, known hits and attachments of a parsed mail.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import '../../../web/src/lezers/lezers.js';
import '../../../web/src/core/anon-core.js';
import { leesBestand } from '../../../web/src/app/readers/bestand.js';
import { leesMail } from '../../../web/src/app/readers/mail.js';
import { makeMsg } from './make-msg.js';
import { docx, paragraph, zip } from '../../fixtures/readers/make-docx.js';

const line = (text) => ({ t: 'p', text, line: true });
const p = (text) => ({ t: 'p', text });
const h3 = (text) => ({ t: 'h', level: 3, text });
const bytes = (text) => new Uint8Array(Buffer.from(text));
const mail = (fields) => ({ van: [], aan: [], cc: [], onderwerp: '', datum: '', tekst: '', bijlagen: [], ...fields });
const file = (naam, data, extra) => ({ naam, type: 'text/plain', data: typeof data === 'string' ? bytes(data) : data, inline: false, ...extra });

test('header lines and known hits of the addresses', async () => {
  const result = await leesMail(mail({
    van: [{ naam: '"Jansen, Piet"', adres: 'piet@jansen.nl' }],
    aan: [{ naam: 'Bakker, Accountants B.V.', adres: '' }, { naam: 'Stichting Hulp, Zorg', adres: 'info@hulp.nl' }, { naam: '', adres: 'los@x.nl' }],
    cc: [{ naam: 'kees@x.nl', adres: 'kees@x.nl' }, { naam: '', adres: '' }],
    datum: 'Wed, 29 Jan 2014 11:10:06 +0100',
    onderwerp: 'Aangifte 2023',
    tekst: 'Beste Piet,\n\nZie bijlage.\nGroet',
  }), 'eml', 0, leesBestand);
  assert.deepEqual(result, {
    blocks: [
      line('Van: Piet Jansen <piet@jansen.nl>'),
      line('Aan: Bakker, Accountants B.V., Zorg Stichting Hulp <info@hulp.nl>, <los@x.nl>'),
      line('Cc: kees@x.nl <kees@x.nl>, '),
      line('Datum: Wed, 29 Jan 2014 11:10:06 +0100'),
      line('Onderwerp: Aangifte 2023'),
      p('Beste Piet,'), p('Zie bijlage.\nGroet'),
    ],
    warn: [],
    info: 'e-mail',
    bekend: [
      { cat: 'PERSOON', value: 'Piet Jansen' }, { cat: 'EMAIL', value: 'piet@jansen.nl' },
      { cat: 'BEDRIJF', value: 'Bakker, Accountants B.V.' },
      { cat: 'BEDRIJF', value: 'Zorg Stichting Hulp' }, { cat: 'EMAIL', value: 'info@hulp.nl' },
      { cat: 'EMAIL', value: 'los@x.nl' }, { cat: 'EMAIL', value: 'kees@x.nl' },
    ],
  });
  assert.deepEqual((await leesMail(mail({}), 'eml', 0, leesBestand)).blocks, []);
});

// The header line must hold nothing that no known hit covers: the name with its
// note is known as it is shown, the name alone for where it is written without.
test('directory names: particles after the surname move in front, a note at the end follows the name', async () => {
  const result = await leesMail(mail({
    van: [{ naam: 'Spelde van, CMMA (Kees)', adres: 'kees@x.nl' }],
    aan: [{ naam: 'Berg van den, Anna', adres: '' }, { naam: 'Jan de Vries (Belastingdienst)', adres: '' }, { naam: '(Kees)', adres: '' }],
  }), 'msg', 0);
  assert.deepEqual(result.blocks.map((b) => b.text), [
    'Van: CMMA van Spelde (Kees) <kees@x.nl>',
    'Aan: Anna van den Berg, Jan de Vries (Belastingdienst), (Kees)',
  ]);
  assert.deepEqual(result.bekend, [
    { cat: 'PERSOON', value: 'CMMA van Spelde' }, { cat: 'PERSOON', value: 'CMMA van Spelde (Kees)' }, { cat: 'EMAIL', value: 'kees@x.nl' },
    { cat: 'PERSOON', value: 'Anna van den Berg' },
    { cat: 'PERSOON', value: 'Jan de Vries' }, { cat: 'PERSOON', value: 'Jan de Vries (Belastingdienst)' },
    { cat: 'PERSOON', value: '(Kees)' },
  ]);
});

// Quadratic work on these takes minutes: the timeout catches it.
test('long display names are read without running away', { timeout: 30000 }, async () => {
  const n = 4e5;
  const names = [`Spelde${' van'.repeat(n / 4)}1, Kees`, `Jan${' '.repeat(n)}Piet`, `Jan ${'(x'.repeat(n / 2)})`];
  const result = await leesMail(mail({ van: names.map((naam) => ({ naam, adres: '' })) }), 'msg', 0);
  assert.equal(result.bekend.length, 4);
});

test('attachments: read, skipped, refused, each after its heading', async () => {
  const result = await leesMail(mail({
    bijlagen: [
      file('notitie.txt', 'Eerste regel\n\nTweede'),
      file('logo.png', new Uint8Array(29999), { inline: true }),
      file('bijlage', 'x', { type: 'application/octet-stream' }),
      file('oud.doc', 'x'),
      file('kopie.eml', 'Subject: binnen\r\nFrom: Anna <anna@x.nl>\r\n\r\nDoorgestuurd'),
      file('BREED.TXT', new Uint8Array(30000).fill(0x41), { inline: true }),
    ],
  }), 'eml', 0, leesBestand);
  assert.deepEqual(result.blocks, [
    h3('Bijlage: notitie.txt'), p('Eerste regel'), p('Tweede'),
    h3('Bijlage: bijlage'), h3('Bijlage: oud.doc'),
    h3('Bijlage: kopie.eml'), line('Van: Anna <anna@x.nl>'), line('Onderwerp: binnen'), p('Doorgestuurd'),
    h3('Bijlage: BREED.TXT'), p('A'.repeat(30000)),
  ]);
  assert.deepEqual(result.warn, [
    'Bijlage "bijlage" niet gelezen (bestandstype niet ondersteund).',
    'Bijlage "oud.doc" niet gelezen (bestandstype niet ondersteund).',
  ]);
  assert.equal(result.info, 'e-mail + 3 bijlage(n)');
  assert.deepEqual(result.bekend, [{ cat: 'PERSOON', value: 'Anna' }, { cat: 'EMAIL', value: 'anna@x.nl' }]);
  const tooBig = await leesMail(mail({ bijlagen: [file('groot.txt', new Uint8Array(31457281))] }), 'eml', 0, leesBestand);
  assert.deepEqual(tooBig.warn, ['Bijlage "groot.txt" kon niet gelezen worden: Bestand is groter dan 30 MB.']);
});

// Exchange gives real attachments a Content-ID next to their disposition.
test('an attachment with a Content-ID is read; only small inline images are passed over', async () => {
  const part = (headers, size, fill = 'x') => [...headers, 'Content-Transfer-Encoding: base64', '',
    Buffer.alloc(size, fill).toString('base64'), '--grens'].join('\r\n');
  const eml = ['From: Jan de Vries <jan@devries.nl>', 'Content-Type: multipart/mixed; boundary="grens"', '', '--grens',
    'Content-Type: text/plain', '', 'Zie de stukken.', '--grens',
    part(['Content-Type: application/pdf; name="aangifte.pdf"', 'Content-Disposition: attachment; filename="aangifte.pdf"', 'Content-ID: <a@x>'], 4000),
    part(['Content-Type: text/csv; name="klanten.csv"', 'Content-Disposition: attachment; filename="klanten.csv"', 'Content-ID: <b@x>'], 3000, 'Jan de Vries;NL91ABNA0417164300\r\n'),
    part(['Content-Type: image/jpeg; name="scan.jpg"', 'Content-Disposition: attachment; filename="scan.jpg"', 'Content-ID: <c@x>'], 5000),
    part(['Content-Type: image/png; name="logo.png"', 'Content-Disposition: inline; filename="logo.png"', 'Content-ID: <d@x>'], 5000),
    part(['Content-Type: image/gif; name="lijn.gif"', 'Content-ID: <e@x>'], 5000),
    part(['Content-Type: image/png', 'Content-ID: <f@x>'], 5000),
    part(['Content-Type: image/png', 'Content-ID: <g@x>'], 40000),
    part(['Content-Type: application/pdf; name="brief.pdf"', 'Content-Disposition: inline; filename="brief.pdf"'], 4000),
    part(['Content-Type: application/x-onbekend'], 100),
    part(['Content-Type: image/gif'], 100),
  ].join('\r\n').replace(/--grens$/, '--grens--\r\n');
  const read = [];
  const leesBijlage = async (f) => {
    read.push([f.name, f.type, f.size]);
    return { blocks: [p(`inhoud van ${f.name}`)], warn: [] };
  };
  const result = await leesMail(bytes(eml).buffer, 'eml', 0, leesBijlage);
  assert.deepEqual(read, [
    ['aangifte.pdf', 'application/pdf', 4000], ['klanten.csv', 'text/csv', 3000], ['scan.jpg', 'image/jpeg', 5000],
    ['bijlage.png', 'image/png', 40000], ['brief.pdf', 'application/pdf', 4000],
  ]);
  assert.deepEqual(result.blocks.slice(2).map((b) => b.text), [
    'Bijlage: aangifte.pdf', 'inhoud van aangifte.pdf', 'Bijlage: klanten.csv', 'inhoud van klanten.csv',
    'Bijlage: scan.jpg', 'inhoud van scan.jpg', 'Bijlage: bijlage', 'inhoud van bijlage.png',
    'Bijlage: brief.pdf', 'inhoud van brief.pdf', 'Bijlage: bijlage',
  ]);
  assert.deepEqual(result.warn, ['Bijlage "bijlage" niet gelezen (bestandstype niet ondersteund).']);
  assert.equal(result.info, 'e-mail + 5 bijlage(n)');
});

// A name that its bytes plainly belie gives way to the kind that the media
// type or the bytes name; bytes that may be the named kind keep it.
test('an attachment whose bytes are plainly not what its name says is read as what they are', async () => {
  const forwarded = 'Subject: Aangifte\r\nFrom: Jan de Vries <jan@devries.nl>\r\n\r\nIn de bijlage de stukken.';
  const png = new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13]);
  const docxType = 'application/vnd.openxmlformats-officedocument.wordprocessingml.document';
  const cases = [
    ['doorgestuurd.docx', 'message/rfc822', forwarded, 'doorgestuurd.docx.eml'],
    ['Doorgestuurd.MSG', 'message/rfc822', forwarded, 'Doorgestuurd.MSG.eml'],
    ['scan.pdf', 'application/octet-stream', png, 'scan.pdf.png'],
    ['brief.docx', '', '%PDF-1.7\n%âãÏÓ', 'brief.docx.pdf'],
    ['kapot.docx', docxType, 'geen zip', 'kapot.docx'],
    ['kapot.docx', 'application/octet-stream', 'geen zip', 'kapot.docx'],
    ['zip.docx', 'message/rfc822', 'PK\x03\x04 kapot', 'zip.docx'],
    ['factuur.pdf', 'application/pdf', 'geen pdf', 'factuur.pdf'],
    ['factuur.pdf', 'message/rfc822', `${'\n'.repeat(500)}%PDF-1.4`, 'factuur.pdf'],
    ['notitie.txt', 'message/rfc822', 'Gewone tekst', 'notitie.txt'],
    ['aangifte.pdf', 'application/pdf', docx(paragraph('Jan de Vries')), 'aangifte.pdf.docx'],
    ['overzicht.pdf', 'application/octet-stream', zip([{ name: 'xl/workbook.xml', data: '<workbook/>' }]), 'overzicht.pdf.xlsx'],
    ['archief.pdf', 'application/pdf', zip([{ name: 'brief.docx', data: docx(paragraph('Jan de Vries')) }]), 'archief.pdf'],
  ];
  for (const [naam, type, data, read] of cases) {
    const asked = [];
    const leesBijlage = async (f) => {
      asked.push(f.name);
      return { blocks: [], warn: [] };
    };
    await leesMail(mail({ bijlagen: [file(naam, data, { type })] }), 'eml', 0, leesBijlage);
    assert.deepEqual(asked, [read], `${naam} (${type})`);
  }
  const result = await leesMail(mail({
    bijlagen: [file('doorgestuurd.docx', forwarded, { type: 'message/rfc822' }), file('kapot.docx', 'geen zip', { type: docxType })],
  }), 'eml', 0, leesBestand);
  assert.deepEqual(result.blocks, [
    h3('Bijlage: doorgestuurd.docx'), line('Van: Jan de Vries <jan@devries.nl>'), line('Onderwerp: Aangifte'),
    p('In de bijlage de stukken.'), h3('Bijlage: kapot.docx'),
  ]);
  assert.match(result.warn.join('\n'), /^Bijlage "kapot\.docx" kon niet gelezen worden: .*beschadigd/);
});

test('a long body and a long attachment are read whole', async () => {
  const paragraphs = 'x\n\n'.repeat(200000);
  const result = await leesMail(mail({ tekst: paragraphs, bijlagen: [file('lang.txt', paragraphs)] }), 'eml', 0, leesBestand);
  assert.equal(result.blocks.length, 400001);
  assert.equal(result.info, 'e-mail + 1 bijlage(n)');
});

test('attachments without a usable name are read as their media type says', async () => {
  const result = await leesMail(mail({
    bijlagen: [
      file('bijlage', 'Notitie over Karel Dekker'),
      file('Re: vraag nr. 12', 'Subject: binnen\r\n\r\nDoorgestuurd', { type: 'Message/RFC822' }),
      file('bijlage', 'x', { type: 'text/html' }),
    ],
  }), 'eml', 0, leesBestand);
  assert.deepEqual(result.blocks, [
    h3('Bijlage: bijlage'), p('Notitie over Karel Dekker'),
    h3('Bijlage: Re: vraag nr. 12'), line('Onderwerp: binnen'), p('Doorgestuurd'), h3('Bijlage: bijlage'),
  ]);
  assert.deepEqual(result.warn, ['Bijlage "bijlage" niet gelezen (bestandstype niet ondersteund).']);
});

test('mails attached in mails: files are read down to level 2, messages at any level', async () => {
  let eml = 'Subject: kern\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nContent-Disposition: attachment; filename=a.txt\r\n\r\nbestand\r\n--b--\r\n';
  for (let level = 3; level >= 1; level--) {
    eml = `Subject: niveau ${level}\r\nContent-Type: multipart/mixed; boundary=b${level}\r\n\r\n--b${level}\r\n`
      + `Content-Type: application/octet-stream; name=n${level}.eml\r\n\r\n${eml}\r\n--b${level}--\r\n`;
  }
  const result = await leesBestand(new File([eml], 'top.eml'));
  assert.deepEqual(result.blocks.map((b) => b.text), [
    'Onderwerp: niveau 1', 'Bijlage: n1.eml', 'Onderwerp: niveau 2', 'Bijlage: n2.eml', 'Onderwerp: niveau 3',
    'Bijlage: n3.eml', 'Onderwerp: kern', 'Bijlage: a.txt',
  ]);
  assert.deepEqual(result.warn, ['n1.eml: n2.eml: n3.eml: Bijlage "a.txt" niet gelezen (bestandstype niet ondersteund).']);
});

test('Outlook messages: embedded ones, RTF warnings, damaged files', async () => {
  const msg = makeMsg({
    props: { '0037': 'Buiten', '0C1A': 'De Vries, Jan', '5D01': 'jan@vries.nl' },
    attachments: [
      { props: { 3001: 'Binnen' }, message: { props: { '0037': 'Binnen', '10090102': new Uint8Array([1]) } } },
      { props: { 3707: 'kapot.msg' }, data: bytes('geen msg') },
    ],
  });
  const result = await leesBestand(new File([msg], 'bericht.msg'));
  assert.deepEqual(result.blocks, [
    line('Van: Jan De Vries <jan@vries.nl>'), line('Onderwerp: Buiten'),
    h3('Bijlage: Binnen.msg'), line('Onderwerp: Binnen'), h3('Bijlage: kapot.msg'),
  ]);
  assert.deepEqual(result.warn, [
    'Binnen.msg: Deze mail bevat alleen RTF-opmaak die niet gelezen kon worden. Sla hem op als .eml of kopieer de tekst.',
    'Bijlage "kapot.msg" kon niet gelezen worden: geen geldig Outlook-bestand (.msg).',
  ]);
  assert.equal(result.info, 'e-mail + 1 bijlage(n)');
  const rtf = await leesMail(mail({ tekst: 'uit rtf', rtfGebruikt: true }), 'msg', 0, leesBestand);
  assert.deepEqual(rtf.warn, ['De mailtekst is gelezen uit de RTF-opmaak; controleer of alles meekwam.']);
  await assert.rejects(leesBestand(new File(['geen msg'], 'x.msg')), { message: 'geen geldig Outlook-bestand (.msg).' });
});

test('a public body, a group or a no-reply sender in the header lines is no person', async () => {
  const result = await leesMail(mail({
    van: [{ naam: 'Belastingdienst', adres: 'noreply@belastingdienst.nl' }],
    aan: [{ naam: 'alle medewerkers', adres: 'allen@kantoor.nl' }, { naam: 'Jan Jansen', adres: 'jan.jansen@ziggo.nl' }],
    cc: [{ naam: 'Nieuwsbrief Kantoor', adres: 'no-reply@kantoor.nl' }],
  }), 'eml', 0);
  assert.deepEqual(result.bekend, [
    { cat: 'EMAIL', value: 'noreply@belastingdienst.nl' }, { cat: 'EMAIL', value: 'allen@kantoor.nl' },
    { cat: 'PERSOON', value: 'Jan Jansen' }, { cat: 'EMAIL', value: 'jan.jansen@ziggo.nl' }, { cat: 'EMAIL', value: 'no-reply@kantoor.nl' },
  ]);
});
