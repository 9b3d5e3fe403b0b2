// The marking view by keyboard only: a check box of the entity list keeps the
// focus when the list is drawn again, also among thousands of rows.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { paginaOmgeving } from './support/omgeving.js';
import { openPage } from './support/page-server.js';
import { kiesBestanden, sessie } from './support/user.js';

const omgeving = paginaOmgeving();

async function markeren(naam, tekst) {
  const { page, problems } = await openPage(omgeving.browser, omgeving.origin);
  await kiesBestanden(page, () => page.click('#upload-box'), [{ name: naam, mimeType: 'text/plain', buffer: Buffer.from(tekst) }]);
  await page.waitForFunction(() => document.getElementById('nav-docs').textContent === '1');
  await page.goto(`${omgeving.origin}/#markeren`);
  await page.waitForSelector('#view-markeren.active');
  return { page, problems };
}

// What has the focus: a list control by its row's entity and its class.
const focus = (page) => page.evaluate(() => {
  const el = document.activeElement;
  const rij = el.closest('.ent-rij');
  return rij ? `${el.className} ${rij.dataset.id}` : el.tagName;
});
const actief = async (page, id) => (await sessie(page)).ents.find((e) => e.id === id).active;

test('among 3000 entities a check box keeps its focus and the list its place', async () => {
  const regels = Array.from({ length: 3000 }, (_, i) => `Klant ${i}: klant${i}@voorbeeld${i % 50}.nl`);
  const { page, problems } = await markeren('klanten.txt', regels.join('\n'));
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
