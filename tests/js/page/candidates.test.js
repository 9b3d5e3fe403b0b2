// The leak check's name candidates: the first 15 as chips, with how many more
// it found, and one button that replaces them all.
import assert from 'node:assert/strict';
import { beforeEach, test } from 'node:test';
import { freshSession } from './helpers.js';
import { controle } from '../../../web/src/app/ai/controle.js';
import { alleAlsPersoon } from '../../../web/src/app/ai/herstellen.js';
import { meldingenHtml } from '../../../web/src/app/ai/meldingen.js';
import { vergeetMatchers } from '../../../web/src/app/matchers.js';
import { S } from '../../../web/src/app/session.js';

const VOORNAMEN = ['Anna', 'Bram', 'Chantal', 'Daan', 'Eva', 'Femke', 'Gert', 'Hanna', 'Ilse', 'Joost'];
const namen = Array.from({ length: 20 }, (_, i) => `${VOORNAMEN[i % 10]} ${['Meijer', 'Bakker'][Math.floor(i / 10)]}`);
const tekst = namen.map((n) => `Gesprek met ${n} gehad.`).join('\n');

beforeEach(() => {
  freshSession();
  vergeetMatchers();
});

test('the check shows 15 candidates and says how many more it found', () => {
  const c = controle(tekst);
  assert.deepEqual(c.kand, namen.slice(0, 15));
  assert.deepEqual(c.kandAlle, namen);
  assert.equal(c.aantalKand, 15);
  const html = meldingenHtml(c);
  assert.equal(html.match(/data-kand=/g).length, 15);
  assert.match(html, /Lijkt op een naam, controleer: .*Joost Meijer \+<\/button><button[^>]*>.*<\/button> en 5 meer/s);
  assert.match(html, /data-fix="kand">Alle vervangen</);
  // Fifteen or fewer: no count of more.
  assert.doesNotMatch(meldingenHtml(controle(namen.slice(0, 15).join(', '))), / meer/);
});

test('"Alle vervangen" makes every candidate a person, also those not shown', () => {
  alleAlsPersoon(controle(tekst).kandAlle);
  assert.deepEqual(S.ents.map((e) => e.value).filter((v) => v.includes(' ')), namen);
  vergeetMatchers();
  assert.deepEqual(controle(tekst).kandAlle, []);
});
