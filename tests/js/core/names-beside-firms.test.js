// A person's written form never replaces part of a name that the text writes
// as another's: a firm's branch or another person written as a list writes
// a person (surname in capitals, then a name), a firm that carries the
// person's surname, a firm's name on the line after the person's first name.
// The restored text then holds no word of another name.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { detect } from '../../../web/src/core/detect.js';
import { anonymize, buildMatcher } from '../../../web/src/core/matcher.js';
import { restore, segmentsToText } from '../../../web/src/core/restore.js';
import { entitiesFor } from './page-entities.js';

function heenEnTerug(text) {
  const entities = entitiesFor(detect(text));
  const ai = anonymize(text, buildMatcher(entities));
  return { ai, terug: segmentsToText(restore(ai, entities).segments) };
}

// Text, for the AI what must stay readable and what must be gone, and the
// text restored (the text itself unless given: a shorter form restores as
// the whole value).
function check(cases) {
  for (const [text, leesbaar, weg, terugVerwacht = text] of cases) {
    const { ai, terug } = heenEnTerug(text);
    for (const deel of leesbaar) assert.ok(ai.includes(deel), `${JSON.stringify(deel)} readable in ${JSON.stringify(ai)}`);
    for (const deel of weg) assert.ok(!ai.includes(deel), `${JSON.stringify(deel)} gone from ${JSON.stringify(ai)}`);
    assert.equal(terug, terugVerwacht);
  }
}

test('after a surname written in capitals, a capitalised word that is none of the person\'s names names another', () => {
  check([
    ['Naam: IKEA Delft\nWe kochten bij IKEA Gent.', ['IKEA Gent'], ['Delft']],
    ['Naam: JANSSENS Marc\nJANSSENS Wannes en JANSSENS Marc tekenen.', ['JANSSENS Wannes'], ['Marc']],
    // Near misses: the person's own names, in either order, and a surname
    // written in plain case before a place.
    ['Naam: DE SMET Els\nDE SMET Els tekent; Els DE SMET ook.', [], ['SMET', 'Els'], 'Naam: DE SMET Els\nDE SMET Els tekent; DE SMET Els ook.'],
    ['Naam: JANSSENS Marc\nJANSSENS tekent en JANSSENS Marc ook.', [], ['JANSSENS'], 'Naam: JANSSENS Marc\nJANSSENS Marc tekent en JANSSENS Marc ook.'],
    ['Naam: DE SMET Els\nDe Smet Antwerpen belde.', ['Antwerpen'], ['Smet'], 'Naam: DE SMET Els\nDE SMET Els Antwerpen belde.'],
  ]);
});

test('a surname that opens with its particle, before an office word, is a firm\'s name that no person\'s form replaces part of', () => {
  check([
    ['Beste Pieter,\nPieter van der Berg\nVan der Berg Advies', [], ['Berg']],
    ["Joost van 't Hek\nFiscalist | Van 't Hek Belastingadvies", [], ['Hek']],
    ['Lotte de Vries belde over Van den Broek Administratie en de heer Van den Broek.', [], ['Broek']],
    // Near misses: a person with a first name or initials before an office
    // word, and the firm's own legal form.
    ['Beste Pieter,\nPieter van der Berg Advies belt u.', ['Advies'], ['Pieter', 'Berg']],
    ['de heer M. de Ruiter van Ruiter Administratie', ['Ruiter Administratie'], ['M. de Ruiter']],
    ['Van der Berg Advies B.V. en Pieter van der Berg', [], ['Berg']],
  ]);
  const firmen = (text) => detect(text).filter((h) => h.cat === 'BEDRIJF').map((h) => h.value);
  assert.deepEqual(firmen('Van der Berg Advies is gevestigd in Zwolle.'), ['Van der Berg Advies']);
  assert.deepEqual(firmen('Jan van der Berg belt morgen.'), []);
});

test('a surname alone before a firm\'s name that a legal form closes is left to the firm', () => {
  const personen = [{ id: 1, cat: 'PERSOON', label: 'PERSOON_1', value: 'Karel Dekker', variants: ['Karel Dekker', 'Dekker', 'K. Dekker'], active: true }];
  const cases = [
    ['Dekker Bouw B.V. en Dekker Beheer', 'Dekker Bouw B.V. en Dekker Beheer'],
    ['Dekker Installatie Techniek BV', 'Dekker Installatie Techniek BV'],
    // Near misses: no legal form or office word after the firm's words.
    ['Dekker Bouw belde; Dekker tekent.', '[PERSOON_1] Bouw belde; [PERSOON_1] tekent.'],
  ];
  for (const [text, expected] of cases) assert.equal(anonymize(text, buildMatcher(personen)), expected, text);
});

test('a person\'s name wraps onto the next line, but not into a firm\'s name there', () => {
  check([
    ['Aan: Karel Dekker <karel@dekker.nl>\n\nGroet,\nKarel\nDekker Bouw B.V.', [], ['Dekker']],
    // A firm that detection does not find stays as written, for the check to offer.
    ['Aan: Jan Jansen <jan@jansen.nl>\n\nJan\nJansen Advies belt.', ['Jansen Advies'], []],
    // Near misses: a name wrapped in a paragraph or before its address.
    ['Aan: Jan Jansen <jan@jansen.nl>\n\nHierbij tekent Jan\nJansen het stuk.', [], ['Jansen'], 'Aan: Jan Jansen <jan@jansen.nl>\n\nHierbij tekent Jan Jansen het stuk.'],
    ['Aan: Jan Jansen <jan@jansen.nl>\n\nJan\nJansen, Kerkstraat 1', [], ['Jansen'], 'Aan: Jan Jansen <jan@jansen.nl>\n\nJan Jansen, Kerkstraat 1'],
  ]);
});
