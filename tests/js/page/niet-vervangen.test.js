// Text that a switched-off entity or an office-list "nooit vervangen" term
// covers goes to the AI as written, and "Zoals AI het ziet" shows exactly
// what is copied.
import assert from 'node:assert/strict';
import { beforeEach, test } from 'node:test';
import { freshSession } from './helpers.js';
import { aiTekst } from '../../../web/src/app/ai/tekst.js';
import { voegToe } from '../../../web/src/app/entities.js';
import { K } from '../../../web/src/app/kantoorlijst.js';
import { blocksHtml } from '../../../web/src/app/marking/marks.js';
import { vergeetMatchers } from '../../../web/src/app/matchers.js';
import { S } from '../../../web/src/app/session.js';

const para = (text) => ({ t: 'p', text, line: false });

beforeEach(() => {
  freshSession();
  vergeetMatchers();
  K.altijd = [];
  K.nooit = [];
});

// The preview's text in the mode "Zoals AI het ziet", one line per block.
const zoalsAiHetZiet = (blocks) => {
  S.mode = 'ph';
  return blocksHtml(blocks).replace(/<\/p>/g, '\n\n').replace(/<[^>]+>/g, '').trim()
    .replace(/&quot;/g, '"').replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&amp;/g, '&');
};

test('a switched-off name and a "nooit vervangen" term go out as written, as the preview shows them', () => {
  voegToe('PERSOON', 'Pieter', false);
  voegToe('PERSOON', 'Van der Berg', false);
  voegToe('PERSOON', 'Pieter van der Berg', false).active = false;
  voegToe('PLAATS', 'Utrecht', false);
  K.nooit = ['Belastingdienst Utrecht'];
  const blocks = [
    para('Aan: Pieter van der Berg'),
    para('Beste Pieter, de Belastingdienst Utrecht schreef over uw huis in Utrecht.'),
    para('Met vriendelijke groet,\nPieter van der Berg\nVan der Berg belt morgen.'),
  ];
  S.docs.push({ id: 'd1', name: 'Brief', blocks, warn: [], info: '' });
  const { tekst, counts } = aiTekst('d1');
  assert.equal(tekst, [
    'Aan: Pieter van der Berg',
    'Beste [PERSOON_1], de Belastingdienst Utrecht schreef over uw huis in [PLAATS_1].',
    'Met vriendelijke groet,\nPieter van der Berg\n[PERSOON_2] belt morgen.',
  ].join('\n\n'));
  assert.equal(Object.values(counts).reduce((a, b) => a + b), 3);
  assert.equal(zoalsAiHetZiet(blocks), tekst);
});
