// What detection and replacement give, as a digest per document, to show
// that a change for speed changes none of it. Every text of the core's tests
// and of bench/recall, and the page benchmark's dossiers: detection, the
// text anonymized with the entities the page would make, and the page's own
// way (scan, the text for the AI with its counts, the leak check). Run it on
// two checkouts and compare the output:
//   node bench/same-output.mjs [--full] > before.txt
// `--full` prints every result whole instead of its digest; a word given
// keeps only the documents whose name holds it.
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync } from 'node:fs';
import { AnonCore } from '../web/src/core/exports.js';
import { brieven, klantenCsv, persoon, bsn, iban } from './page-data.mjs';

globalThis.AnonCore = AnonCore;
globalThis.document = { getElementById: () => ({ textContent: '', classList: { add() {}, remove() {}, toggle() {} } }) };
const { detect, anonymize, buildMatcher } = AnonCore;
const { entitiesFor } = await import('../tests/js/core/page-entities.js');
const { proseLiterals } = await import('../tests/js/core/prose-literals.js');
const { scan } = await import('../web/src/app/entities.js');
const { aiTekst } = await import('../web/src/app/ai/tekst.js');
const { controle } = await import('../web/src/app/ai/controle.js');
const { K } = await import('../web/src/app/kantoorlijst.js');
const { vergeetMatchers } = await import('../web/src/app/matchers.js');
const sessie = await import('../web/src/app/session.js');

const full = process.argv.includes('--full');
const alleen = process.argv.slice(2).find((a) => !a.startsWith('--')) ?? '';

// A pasted thread of mails with their header lines and a quoted reply.
function mailDraad(bytes) {
  const delen = [];
  for (let i = 0, lengte = 0; lengte < bytes; i += 1) {
    const [a, b, c] = [persoon(3 * i), persoon(3 * i + 1), persoon(3 * i + 2)];
    const adres = (p) => `${p.toLowerCase().replace(/ /g, '.')}@voorbeeld${i % 40}.nl`;
    const deel = [
      `Van: ${a} <${adres(a)}>`, `Verzonden: maandag ${1 + (i % 28)} maart 2024 10:${String(i % 60).padStart(2, '0')}`,
      `Aan: ${b} <${adres(b)}>; Secretariaat <info@kantoor${i % 9}.nl>`, `CC: ${c} <${adres(c)}>`, 'Onderwerp: RE: Aangifte 2023', '',
      `Beste ${a.split(' ')[0]},`, '', `De stukken over dossier ${4000 + i} zijn binnen; BSN ${bsn(i)} en rekening ${iban(i)} kloppen.`,
      `Kun je ${b} vragen de machtiging te tekenen?`, '', 'Met vriendelijke groet,', a, '',
      `> Op ${1 + (i % 28)} maart 2024 schreef ${b} <${adres(b)}>:`, '> Hierbij de gevraagde gegevens.', '',
    ].join('\n');
    delen.push(deel);
    lengte += deel.length + 1;
  }
  return delen.join('\n');
}

const tabel = (rijen) => klantenCsv(rijen).trimEnd().split('\r\n').map((r) => r.split(';'));

function documents() {
  const docs = [];
  for (const dir of ['../tests/js/core/', '../tests/js/core-ii/'].map((d) => new URL(d, import.meta.url))) {
    for (const file of readdirSync(dir).filter((f) => f.endsWith('.test.js')).sort()) {
      proseLiterals(readFileSync(new URL(file, dir), 'utf8')).forEach((text, i) => docs.push({ name: `${file} ${i}`, text }));
    }
  }
  const recall = new URL('./recall/', import.meta.url);
  for (const file of readdirSync(recall).filter((f) => f.endsWith('.txt')).sort()) {
    docs.push({ name: file, text: readFileSync(new URL(file, recall), 'utf8').replace(/\[\[[A-Z]+\|([^\]]*)\]\]/g, '$1'), pagina: true });
  }
  docs.push(
    { name: 'klanten.csv as text', text: klantenCsv(3000), pagina: true },
    { name: 'klanten.csv as a sheet', rows: tabel(3000), pagina: true },
    { name: '20000 rows', text: tabel(20000).map((r) => r.join('\t')).join('\n'), eenVoorElk: true },
    { name: 'letters 1 MB', text: brieven(1024 * 1024), pagina: true },
    { name: 'mail thread 1 MB', text: mailDraad(1024 * 1024), pagina: true },
  );
  return docs;
}

// One entity per category and value: the test's way of making them searches
// the list for every hit, too slow for a hundred thousand.
function eenVoorElk(hits) {
  const ents = new Map();
  for (const { cat, value } of hits) {
    if (!ents.has(cat + value)) ents.set(cat + value, { id: ents.size + 1, cat, label: `${cat}_${ents.size + 1}`, value, variants: AnonCore.suggestVariants(cat, value), active: true });
  }
  return [...ents.values()];
}

function zoals(waarde) {
  const json = JSON.stringify(waarde, (k, v) => (v instanceof Set ? [...v] : v));
  return full ? json : createHash('sha256').update(json).digest('hex').slice(0, 16);
}

// The page's own way: the document scanned into a fresh session, its text for the AI and the leak check.
function alsPagina({ text, rows }) {
  sessie.vervangSessie(sessie.leeg());
  vergeetMatchers();
  K.altijd = [];
  K.nooit = [];
  const blocks = rows ? [{ t: 'table', rows }] : text.split(/\n{2,}/).map((p) => ({ t: 'p', text: p, line: false }));
  const { S } = sessie;
  S.docs.push({ id: 'd1', name: 'stuk.txt', blocks, warn: [], info: '' });
  scan(S.docs);
  const ai = aiTekst('d1');
  const { uniekRest, los, kandAlle, bijna } = controle(ai.tekst, ai);
  return { ents: S.ents, ai, controle: { uniekRest, los, kandAlle, bijna } };
}

for (const doc of documents().filter((d) => d.name.includes(alleen))) {
  const uit = [];
  if (doc.text !== undefined) {
    const hits = detect(doc.text);
    const counts = {};
    const geweigerd = new Set();
    const tekst = anonymize(doc.text, buildMatcher((doc.eenVoorElk ? eenVoorElk : entitiesFor)(hits)), counts, { geweigerd });
    uit.push(zoals(hits), zoals({ tekst, counts, geweigerd }));
  }
  // The page's way for the office documents and the dossiers: its scan detects a long text in parts.
  if (doc.pagina) uit.push(zoals(alsPagina(doc)));
  console.log(`${doc.name}\t${uit.join(' ')}`);
}
