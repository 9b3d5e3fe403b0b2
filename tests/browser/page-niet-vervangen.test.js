// A name switched off by hand and an office-list "nooit vervangen" term go to
// the AI as written: what "Zoals AI het ziet" shows is exactly what is copied,
// downloaded and sent with the follow-up question.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { afterEach, beforeEach, test } from 'node:test';
import { paginaOmgeving } from './support/omgeving.js';
import { openPage, toastText } from './support/page-server.js';
import { klembord, naarView, plak, sessie } from './support/user.js';

const BRIEF = [
  'Van der Berg Advies\nKerkstraat 12\n3511 AB Utrecht',
  'Aan: Pieter van der Berg',
  'Beste Pieter,',
  'De Belastingdienst Utrecht vroeg naar de woning in Utrecht. Bel mij gerust.',
  'Met vriendelijke groet,',
  'Pieter van der Berg',
].join('\n\n');

const omgeving = paginaOmgeving();
let context;
let page;
let problems;

beforeEach(async () => {
  ({ page, problems, context } = await openPage(omgeving.browser, omgeving.origin, { klembord: true }));
  await plak(page, 'Brief', BRIEF);
});
afterEach(async () => {
  assert.deepEqual(problems, []);
  await context.close();
});

// The marking preview's text in the mode "Zoals AI het ziet", a blank line between paragraphs.
async function zoalsAiHetZiet() {
  await naarView(page, 'markeren');
  await page.click('#seg-weergave [data-mode="ph"]');
  await page.waitForSelector('#preview mark.toon-ph');
  return page.evaluate(() => [...document.querySelectorAll('#preview p')].map((p) => p.textContent).join('\n\n'));
}

async function gekopieerd() {
  await naarView(page, 'ai');
  await page.click('#btn-kopieer-ai-boven');
  await page.waitForSelector('#btn-kopieer-ai-boven.ok');
  return klembord(page);
}

async function gedownload() {
  const download = page.waitForEvent('download');
  await page.click('#btn-download-ai');
  return readFileSync(await (await download).path(), 'utf8');
}

test('a name switched off in the marking view is copied and downloaded as "Zoals AI het ziet" shows it', async () => {
  const s = await sessie(page);
  const geheel = s.ents.find((e) => e.value === 'Pieter van der Berg');
  assert.ok(s.ents.some((e) => e.value === 'Pieter') && s.ents.some((e) => e.value === 'Van der Berg Advies'), JSON.stringify(s.ents));
  await naarView(page, 'markeren');
  await page.locator(`#preview mark.ent[data-id="${geheel.id}"]`).first().click();
  await page.click('#ent-pop [data-actie="schakel"]');
  await page.waitForSelector(`#preview mark.ent.uit[data-id="${geheel.id}"]`);

  const voorbeeld = await zoalsAiHetZiet();
  assert.match(voorbeeld, /^Aan: Pieter van der Berg$/m);
  assert.match(voorbeeld, /^Pieter van der Berg$/m);
  assert.match(voorbeeld, /^Beste \[PERSOON_\d+\],$/m);
  // The letterhead is the firm's name, which no form of the person's replaces part of.
  assert.match(voorbeeld, /^\[BEDRIJF_\d+\]$/m);
  const kopie = await gekopieerd();
  assert.equal(kopie, voorbeeld);
  assert.match(await page.locator('#ai-stats').innerText(), /1 bewust niet vervangen/);
  assert.equal(await gedownload(), kopie);
});

test('an office-list "nooit vervangen" term goes out as written in the preview, the copy and the follow-up question', async () => {
  await naarView(page, 'sleutel');
  await page.fill('#kl-tekst', '[nooit vervangen]\nBelastingdienst Utrecht\n');
  await page.click('#btn-kl-bewaar');
  await toastText(page);

  const voorbeeld = await zoalsAiHetZiet();
  assert.match(voorbeeld, /^De Belastingdienst Utrecht vroeg naar de woning in \[PLAATS_\d+\]\. Bel mij gerust\.$/m);
  assert.equal(await gekopieerd(), voorbeeld);

  await naarView(page, 'terug');
  await page.fill('#vervolg-invoer', 'Wat schreef de Belastingdienst Utrecht over de woning in Utrecht?');
  await page.waitForFunction(() => document.getElementById('vervolg-uitvoer').innerText.includes('[PLAATS_'));
  const vraag = await page.locator('#vervolg-uitvoer').innerText();
  assert.match(vraag, /^Wat schreef de Belastingdienst Utrecht over de woning in \[PLAATS_\d+\]\?$/);
  await page.click('#btn-vervolg');
  await page.waitForSelector('#btn-vervolg.ok');
  assert.equal(await klembord(page), vraag);
});

test('a firm switched off in the list goes out as written in a follow-up question that opens with a verb', async () => {
  await plak(page, 'Loon', 'Werkgever: Jansen Bouw B.V.\n\nJansen Bouw B.V. betaalt het loon.');
  const firma = (await sessie(page)).ents.find((e) => e.value === 'Jansen Bouw B.V.');
  await naarView(page, 'markeren');
  await page.locator(`.ent-rij[data-id="${firma.id}"] input.ent-aan`).focus();
  await page.keyboard.press('Space');
  await page.waitForSelector(`.ent-rij.uit[data-id="${firma.id}"]`);

  await naarView(page, 'terug');
  await page.fill('#vervolg-invoer', 'Betaalt Jansen Bouw B.V. het loon van Pieter van der Berg?');
  await page.waitForFunction(() => document.getElementById('vervolg-uitvoer').innerText.includes('[PERSOON_'));
  const vraag = await page.locator('#vervolg-uitvoer').innerText();
  assert.match(vraag, /^Betaalt Jansen Bouw B\.V\. het loon van \[PERSOON_\d+\]\?$/);
  await page.click('#btn-vervolg');
  await page.waitForSelector('#btn-vervolg.ok');
  assert.equal(await klembord(page), vraag);
});
