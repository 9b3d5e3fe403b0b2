// A client list of 3000 rows, made as a sheet and dropped on the page: the
// names of its "Naam" column reach the AI replaced, and the check before
// copying says how many more names it found than it shows.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { test } from 'node:test';
import { paginaOmgeving } from './support/omgeving.js';
import { openPage } from './support/page-server.js';
import { naarView } from './support/user.js';
import { klantnamen } from '../js/core/klantnamen.js';

const XLSX = createRequire(import.meta.url)('xlsx');

const PLAATSEN = ['Zwolle', 'Deventer', 'Utrecht', 'Haarlem', 'Leiden', 'Gent'];
// Who sent each client: names that only a note holds, 40 of them.
const VERWIJZERS = ['Gerrit', 'Hilde', 'Ingrid', 'Jurre', 'Kees'].flatMap((v) => ['Hofstede', 'Ravensberg', 'Tielemans',
  'Oosterhout', 'Zijlstra', 'Nauta', 'Feenstra', 'Rozendaal'].map((a) => `${v} ${a}`));

const KLANTEN = klantnamen(3000);

function blad(rows) {
  const wb = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(wb, XLSX.utils.aoa_to_sheet(rows), 'Klanten');
  return XLSX.write(wb, { type: 'buffer', bookType: 'xlsx' }).toString('base64');
}

function klantenlijst() {
  return blad([['Klantnr', 'Naam', 'Woonplaats', 'Opmerking'], ...KLANTEN.map((naam, i) => [
    `K${10000 + i}`, naam, PLAATSEN[i % PLAATSEN.length], i % 50 === 0 ? `Verwezen door ${VERWIJZERS[(i / 50) % 40]}` : '',
  ])]);
}

// Drops the sheet on the page and waits until it is read.
async function laatVallen(page, data) {
  await page.evaluate((base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const dt = new DataTransfer();
    dt.items.add(new File([bytes], 'klanten.xlsx', { type: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet' }));
    document.getElementById('upload-box').dispatchEvent(new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true }));
  }, data);
  await page.waitForFunction(() => document.getElementById('nav-docs').textContent === '1'
    && !document.getElementById('laden').classList.contains('show'), null, { timeout: 300_000 });
}

const omgeving = paginaOmgeving();

test('a sheet of 3000 clients dropped on the page reaches the AI with its names replaced', { timeout: 600_000 }, async () => {
  const { page, problems } = await openPage(omgeving.browser, omgeving.origin);
  await laatVallen(page, klantenlijst());

  await naarView(page, 'ai');
  await page.waitForFunction(() => document.getElementById('ai-waarschuwing').textContent.trim() !== '', null, { timeout: 300_000 });
  const tekst = await page.locator('#ai-uitvoer').innerText();
  // A sheet keeps 3000 rows: the header and the first 2999 clients.
  const inDeLijst = KLANTEN.slice(0, 2999);
  const leesbaar = inDeLijst.filter((naam) => tekst.includes(naam));
  assert.ok(leesbaar.length <= inDeLijst.length / 100, `${leesbaar.length} names readable, such as ${leesbaar.slice(0, 5).join(', ')}`);

  // The notes' names stay and are offered: 15 chips, and the rest counted.
  const melding = page.locator('#ai-waarschuwing .notice', { hasText: 'Lijkt op een naam, controleer:' });
  assert.equal(await melding.locator('[data-kand]').count(), 15);
  const regel = await melding.innerText();
  const [, meer] = regel.match(/ en (\d+) meer/) ?? [];
  assert.ok(Number(meer) >= VERWIJZERS.length - 15, regel);
  assert.deepEqual(problems, []);
});

test('a sheet with split name columns reaches the AI with each person once, in the first of its cells', async () => {
  const { page, problems } = await openPage(omgeving.browser, omgeving.origin);
  await laatVallen(page, blad([['Voornaam', 'Tussenvoegsel', 'Achternaam', 'Woonplaats'], ['Jan', 'van', 'Dijk', 'Gent'], ['Piet', '', 'Bakker', 'Zwolle']]));
  await naarView(page, 'ai');
  await page.waitForFunction(() => document.getElementById('ai-uitvoer').innerText.includes('PERSOON'));
  const rijen = (await page.locator('#ai-uitvoer').innerText()).split('\n').slice(2);
  assert.equal(rijen.length, 2, rijen.join('\n'));
  for (const rij of rijen) assert.match(rij, /^\| \[PERSOON_\d+\] \| +\| +\| \[PLAATS_\d+\] \|$/);
  // "Zoals AI het ziet" shows the rows as they are copied.
  await naarView(page, 'markeren');
  await page.click('#seg-weergave [data-mode="ph"]');
  await page.waitForSelector('#preview mark.toon-ph');
  const cellen = await page.evaluate(() => [...document.querySelectorAll('#preview tr')].slice(1)
    .map((tr) => `| ${[...tr.cells].map((td) => td.textContent).join(' | ')} |`));
  assert.deepEqual(cellen.map((rij) => rij.replace(/ +/g, ' ')), rijen.map((rij) => rij.replace(/ +/g, ' ')));
  assert.deepEqual(problems, []);
});
