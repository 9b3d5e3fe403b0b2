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
