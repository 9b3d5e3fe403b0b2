// The marking view by keyboard only: a marking's popover keeps the focus
// until it closes and gives it back, and a document tab or a check box of the
// entity list keeps it when it is drawn again, also among thousands of rows,
// and a deleted row hands it on to the row after it.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { paginaOmgeving } from './support/omgeving.js';
import { openPage } from './support/page-server.js';
import { kiesBestanden, sessie } from './support/user.js';

const omgeving = paginaOmgeving();

const BRIEF = 'Kopie voor Jan de Vries, IBAN NL91ABNA0417164300.\n\nMevrouw Els Bakker belt terug.';

// Text files by name, read in together; the first becomes the current document.
async function markeren(bestanden) {
  const { page, problems } = await openPage(omgeving.browser, omgeving.origin);
  const lijst = Object.entries(bestanden).map(([name, tekst]) => ({ name, mimeType: 'text/plain', buffer: Buffer.from(tekst) }));
  await kiesBestanden(page, () => page.click('#upload-box'), lijst);
  await page.waitForFunction((n) => document.getElementById('nav-docs').textContent === n, String(lijst.length));
  await page.goto(`${omgeving.origin}/#markeren`);
  await page.waitForSelector('#view-markeren.active');
  return { page, problems };
}

// What has the focus: a marking by its entity, a popover button by its text,
// a list control by its row's entity and its class, another control by its id
// or its text.
const focus = (page) => page.evaluate(() => {
  const el = document.activeElement;
  if (el.matches('mark.ent')) return `mark ${el.dataset.id}${el.classList.contains('uit') ? ' uit' : ''}`;
  if (el.closest('#ent-pop')) return `pop ${el.textContent}`;
  const rij = el.closest('.ent-rij');
  if (rij) return `${el.className} ${rij.dataset.id}`;
  if (el === document.body) return 'body';
  return el.id ? `#${el.id}` : el.textContent;
});
const pop = (page) => page.evaluate(() => {
  const el = document.getElementById('ent-pop');
  return el.classList.contains('open') ? el.querySelector('.zwevend-kop').textContent : 'dicht';
});
const actief = async (page, id) => (await sessie(page)).ents.find((e) => e.id === id).active;

test('a marking\'s popover holds the focus until it closes and gives it back to the marking', async () => {
  const { page, problems } = await markeren({ 'brief.txt': BRIEF });
  const ents = (await sessie(page)).ents;
  const jan = ents.find((e) => e.value === 'Jan de Vries');
  const iban = ents.find((e) => e.value === 'NL91ABNA0417164300');
  // From the display choice just above the preview into its first marking.
  await page.focus('#seg-weergave [data-mode="ph"]');
  await page.keyboard.press('Tab');
  assert.equal(await focus(page), `mark ${jan.id}`);
  await page.keyboard.press('Enter');
  assert.equal(await pop(page), `[${jan.label}] Jan de Vries`);
  // A screen reader says which entity the focused button acts on.
  const dialoog = page.getByRole('dialog', { name: `[${jan.label}] Jan de Vries` });
  assert.equal(await dialoog.getByRole('button', { name: 'Niet vervangen' }).and(page.locator(':focus')).count(), 1);
  const rondje = [];
  for (const toets of ['Tab', 'Tab', 'Tab', 'Shift+Tab', 'Shift+Tab']) {
    rondje.push(await focus(page));
    await page.keyboard.press(toets);
  }
  rondje.push(await focus(page));
  assert.deepEqual(rondje, ['pop Niet vervangen', 'pop Toon in lijst', 'pop Verwijderen', 'pop Niet vervangen', 'pop Verwijderen', 'pop Toon in lijst']);
  await page.screenshot({ path: 'test-results/markeren-popover-toetsen.png' });
  await page.keyboard.press('Escape');
  assert.deepEqual([await pop(page), await focus(page)], ['dicht', `mark ${jan.id}`]);

  // Opened on the next marking, it shows that one; its buttons act and hand the focus back.
  await page.keyboard.press('Tab');
  await page.keyboard.press('Enter');
  assert.equal(await pop(page), `[${iban.label}] NL91ABNA0417164300`);
  await page.keyboard.press('Enter');
  assert.deepEqual([await actief(page, iban.id), await pop(page), await focus(page)], [false, 'dicht', `mark ${iban.id} uit`]);
  await page.keyboard.press('Enter');
  assert.equal(await focus(page), 'pop Wel vervangen');
  await page.keyboard.press('Space');
  assert.deepEqual([await actief(page, iban.id), await pop(page), await focus(page)], [true, 'dicht', `mark ${iban.id}`]);
  // Deleting an entity hands the focus on to the next marking.
  await page.keyboard.press('Shift+Tab');
  for (const toets of ['Enter', 'Tab', 'Tab', 'Enter']) await page.keyboard.press(toets);
  assert.ok(!(await sessie(page)).ents.some((e) => e.id === jan.id));
  assert.deepEqual([await pop(page), await focus(page)], ['dicht', `mark ${iban.id}`]);

  // "Toon in lijst" leads into the list, where Space switches the entity and the check box keeps the focus.
  await page.keyboard.press('Enter');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Enter');
  assert.deepEqual([await pop(page), await focus(page)], ['dicht', `ent-aan ${iban.id}`]);
  await page.keyboard.press('Space');
  assert.deepEqual([await actief(page, iban.id), await focus(page)], [false, `ent-aan ${iban.id}`]);
  await page.keyboard.press('Space');
  assert.deepEqual([await actief(page, iban.id), await focus(page)], [true, `ent-aan ${iban.id}`]);
  assert.deepEqual(problems, []);
});

test('the popover closes when the focus goes on without it, so it never stays on an entity the list has switched', async () => {
  const { page, problems } = await markeren({ 'brief.txt': BRIEF });
  const ents = (await sessie(page)).ents;
  const iban = ents.find((e) => e.value === 'NL91ABNA0417164300');
  const els = ents.find((e) => e.value === 'Els Bakker');
  // Opened by the mouse, then a click on the plain text beside it: the popover stays, the focus leaves it.
  await page.click(`#preview mark[data-id="${iban.id}"]`);
  await page.waitForSelector('#ent-pop.open');
  await page.locator('#preview p').nth(1).click({ position: { x: 4, y: 4 } });
  assert.equal(await pop(page), `[${iban.label}] NL91ABNA0417164300`);
  await page.keyboard.press('Tab');
  assert.deepEqual([await focus(page), await pop(page)], [`mark ${els.id}`, 'dicht']);
  // On into the list, where Space switches the entity off: no popover is left that still offers "Niet vervangen".
  await page.click(`#preview mark[data-id="${iban.id}"]`);
  await page.waitForSelector('#ent-pop.open');
  await page.locator('#preview p').nth(1).click({ position: { x: 4, y: 4 } });
  for (let n = 0; n < 40 && await focus(page) !== `ent-aan ${iban.id}`; n++) await page.keyboard.press('Tab');
  await page.keyboard.press('Space');
  assert.deepEqual([await actief(page, iban.id), await pop(page)], [false, 'dicht']);
  assert.deepEqual(problems, []);
});

test('deleting the document\'s last marking leaves the focus just above the preview, not at the top of the page', async () => {
  const { page, problems } = await markeren({ 'kort.txt': 'Kopie voor Jan de Vries.' });
  await page.focus('#seg-weergave [data-mode="ph"]');
  for (const toets of ['Tab', 'Enter', 'Tab', 'Tab', 'Enter']) await page.keyboard.press(toets);
  assert.deepEqual([(await sessie(page)).ents.length, await pop(page), await focus(page)], [0, 'dicht', 'Origineel']);
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  assert.equal(await focus(page), '#btn-herscan');
  assert.deepEqual(problems, []);
});

test('a document tab chosen by keyboard keeps the focus', async () => {
  const { page, problems } = await markeren({ 'verslag.txt': 'Overleg met de heer Jan de Vries over de aangifte.', 'brief.txt': BRIEF });
  await page.focus('#seg-weergave [data-mode="ph"]');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  assert.equal(await focus(page), 'brief.txt');
  await page.keyboard.press('Enter');
  assert.deepEqual([await page.textContent('#preview-titel'), await focus(page)], ['brief.txt', 'brief.txt']);
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Enter');
  assert.deepEqual([await page.textContent('#preview-titel'), await focus(page)], ['verslag.txt', 'verslag.txt']);
  assert.deepEqual(problems, []);
});

test('deleting rows of the list by keyboard keeps the focus on the rows that follow, then on the add field', async () => {
  const { page, problems } = await markeren({ 'brief.txt': BRIEF });
  const rijen = (await sessie(page)).ents;
  const [jan, iban, els] = ['Jan de Vries', 'NL91ABNA0417164300', 'Els Bakker'].map((v) => rijen.find((e) => e.value === v));
  await page.locator(`.ent-rij[data-id="${jan.id}"] .ent-weg`).focus();
  const gezien = [];
  for (let n = 0; n < 3; n++) {
    await page.keyboard.press('Enter');
    gezien.push(await focus(page));
  }
  // The persons' group goes with its last row; the next group's row takes the focus.
  assert.deepEqual(gezien, [`knop-icoon ent-weg ${els.id}`, `knop-icoon ent-weg ${iban.id}`, '#nieuw-waarde']);
  assert.deepEqual((await sessie(page)).ents, []);
  assert.deepEqual(problems, []);
});

test('among 3000 entities a check box keeps its focus and the list its place', async () => {
  const regels = Array.from({ length: 3000 }, (_, i) => `Klant ${i}: klant${i}@voorbeeld${i % 50}.nl`);
  const { page, problems } = await markeren({ 'klanten.txt': regels.join('\n') });
  const rijen = page.locator('.ent-rij');
  assert.equal(await rijen.count(), 3000);
  const rij = rijen.nth(1800);
  const id = Number(await rij.getAttribute('data-id'));
  await rij.locator('input.ent-aan').focus();
  // Where the focused check box stands in the scrolled list.
  const plek = () => page.locator('#ent-lijst').evaluate((el) => [el.scrollTop > 10000, document.activeElement.getBoundingClientRect().top - el.getBoundingClientRect().top]);
  const voor = await plek();
  assert.ok(voor[0], 'the list is scrolled');
  await page.keyboard.press('Space');
  assert.deepEqual([await actief(page, id), await focus(page)], [false, `ent-aan ${id}`]);
  await page.keyboard.press('Tab');
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Space');
  assert.deepEqual([await actief(page, id), await focus(page)], [true, `ent-aan ${id}`]);
  assert.deepEqual(await plek(), voor);
  assert.deepEqual(problems, []);
});
