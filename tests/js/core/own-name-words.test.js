// A person's written form beside more of that person's own name words is
// replaced together with them, once: the AI reads one placeholder and the
// restored text holds the value once, never a name word twice.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { anonymize, buildMatcher } from '../../../web/src/core/matcher.js';
import { restore, segmentsToText } from '../../../web/src/core/restore.js';
import { personen } from './page-entities.js';

function heenEnTerug(text, list) {
  const uit = anonymize(text, buildMatcher(list));
  return { uit, terug: segmentsToText(restore(uit, list).segments) };
}

test('a form beside the person\'s own name words, in any case and either order, becomes one placeholder', () => {
  const cases = [
    ['DE SMET Els', 'Mevrouw DE SMET Els woont hier. De Smet Els tekent.', 'Mevrouw [PERSOON_1] woont hier. [PERSOON_1] tekent.'],
    ['DE SMET Els', 'DE SMET ELS en De Smet, Els', '[PERSOON_1] en [PERSOON_1]'],
    ['VERMEERSCH Roger Jozef', 'Erflater: VERMEERSCH Roger Jozef. VERMEERSCH Roger is getuige.', 'Erflater: [PERSOON_1]. [PERSOON_1] is getuige.'],
    ['VERMEERSCH Roger Jozef', 'Roger VERMEERSCH en Vermeersch Jozef Roger', '[PERSOON_1] en [PERSOON_1]'],
    ['Pieter van Dam', 'Pieter van Dam belde; de heer Pieter VAN DAM en Pieter Van Dam ook.', '[PERSOON_1] belde; de heer [PERSOON_1] en [PERSOON_1] ook.'],
    ['Pieter van Dam', 'VAN DAM Pieter', '[PERSOON_1]'],
    ['Bram de Graaf', 'de Graaf, Bram: hoi\nDe Graaf Bram: dag', '[PERSOON_1]: hoi\n[PERSOON_1]: dag'],
  ];
  for (const [value, text, expected] of cases) {
    const list = personen(value);
    const { uit, terug } = heenEnTerug(text, list);
    assert.equal(uit, expected, text);
    assert.equal(terug, expected.replaceAll('[PERSOON_1]', value), text);
  }
});

test('other words beside a form stay readable, and a form alone still restores as the whole value', () => {
  const cases = [
    // "Jansen" alone comes back as the whole value, as it always did.
    [['Jan Jansen'], 'Jansen belde.', '[PERSOON_1] belde.', 'Jan Jansen belde.'],
    // Another first name, a lower-case word, a line break: no own name word beside it.
    [['Bram de Graaf'], 'de Graaf, Sanne en de Graaf Bouw', '[PERSOON_1], Sanne en [PERSOON_1] Bouw', 'Bram de Graaf, Sanne en Bram de Graaf Bouw'],
    [['Roos Bakker'], 'Bakker roos; Bakker\nRoos', '[PERSOON_1] roos; [PERSOON_1]\nRoos', 'Roos Bakker roos; Roos Bakker\nRoos'],
    [['Pieter van Dam'], 'Dam, Pieter', 'Dam, Pieter', 'Dam, Pieter'],
    [['Jan Jansen'], 'JANSEN Jan-Willem', '[PERSOON_1] Jan-Willem', 'Jan Jansen Jan-Willem'],
    // Beside G. Bakker, Sanne Bakker is never restored as "Sanne G. Bakker".
    [['G. Bakker'], 'Sanne Bakker belde G. Bakker.', 'Sanne Bakker belde [PERSOON_1].', 'Sanne Bakker belde G. Bakker.'],
  ];
  for (const [values, text, expected, back] of cases) {
    const { uit, terug } = heenEnTerug(text, personen(...values));
    assert.deepEqual([uit, terug], [expected, back], text);
  }
});

test('a shared surname stays its own person beside either first name', () => {
  const list = personen('Jan Jansen', 'Piet Jansen');
  const { uit, terug } = heenEnTerug('Jansen, Jan en Jansen Piet', list);
  assert.equal(uit, '[PERSOON_3], Jan en [PERSOON_3] Piet');
  assert.equal(terug, 'Jansen, Jan en Jansen Piet');
});
