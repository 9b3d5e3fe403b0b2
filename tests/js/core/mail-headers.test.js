// A name in a mail's header lines, and a name directly before its own
// address in angle brackets, is the person; a group, a public body, a firm
// or a no-reply sender is not.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { detect } from '../../../web/src/core/detect.js';
import { mailNaamPersoon } from '../../../web/src/core/mail-headers.js';

const personen = (text) => detect(text).filter((h) => h.cat === 'PERSOON').map((h) => {
  assert.equal(text.slice(h.start, h.end), h.value);
  return h.value;
});

const DRAAD = `Beste Karel,

Zie hieronder.

Van: Jan Jansen <jan.jansen@ziggo.nl>
Verzonden: maandag 4 maart 2024 10:15
Aan: Karel Dekker <k.dekker@dekkerbouw.nl>; Lotte Brands
CC: Sanne Mulder <s.mulder@brands.nl>, 'Bakker, Piet' <piet@bakker.nl>
Bcc: Femke Smit
Onderwerp: RE: stukken

> From: Ellen Dekker <ellen1975@hotmail.com>
> Sent: Friday, 1 March 2024 17:02
> To: Jan Jansen
> Cc: Ruud Vos
`;

test('a name in a header line of a pasted thread or quoted reply is the person', () => {
  assert.deepEqual(personen(DRAAD), [
    'Karel', 'Jan Jansen', 'Karel Dekker', 'Lotte Brands', 'Sanne Mulder', 'Bakker, Piet', 'Femke Smit', 'Ellen Dekker', 'Jan Jansen',
    'Ruud Vos',
  ]);
  assert.deepEqual(personen('Van: Administratie namens Jan Bakker <jan@bakker.nl>\nVerzonden door: Anna Meijer\nDatum: 4 maart'),
    ['Jan Bakker', 'Anna Meijer']);
  assert.deepEqual(personen('Van: Jan Jansen [mailto:jan@jansen.nl]\nVerzonden: dinsdag'), ['Jan Jansen']);
  assert.deepEqual(personen('Van: Dhr. J. Jansen <j@x.nl>\nAan: Mevrouw Els Smit'), ['J. Jansen', 'Els Smit']);
});

test('a name directly before its own address is the person, wherever it stands', () => {
  assert.deepEqual(personen('Op 3 maart 2024 om 10:15 schreef Karel Dekker <k.dekker@dekkerbouw.nl>:'), ['Karel Dekker']);
  assert.deepEqual(personen('Stuur het naar "Jansen, Jan" <jan@x.nl> of naar Ellen <ellen1975@hotmail.com>.'), ['Jansen, Jan', 'Ellen']);
});

test('near misses: groups, public bodies, firms, no-reply senders and labels outside a mail give no person', () => {
  const cases = [
    'Aan: alle medewerkers\nVan: Belastingdienst <noreply@belastingdienst.nl>',
    'Van: Team Support <support@x.nl>\nAan: Directie <directie@x.nl>',
    'Van: Coolblue <noreply@coolblue.nl>\nOnderwerp: uw bestelling',
    'Van: Gemeente Utrecht <info@utrecht.nl>',
    'Van: Brands & Oosterhuis Accountants <info@brandsoosterhuis.nl>',
    // "Van:" and "Aan:" without an address and without other header lines.
    'Van: Amsterdam\nNaar: Utrecht',
    'Reistijd\nVan: Zwolle\nTot: Deventer',
  ];
  for (const text of cases) assert.deepEqual(personen(text), [], text);
  // A firm is found by its legal form; the person after it is still one.
  const firma = 'Van: Dekker Bouw B.V. <info@dekkerbouw.nl>\nAan: Jan';
  assert.deepEqual(detect(firma).map((h) => h.cat), ['BEDRIJF', 'EMAIL', 'PERSOON']);
  assert.deepEqual(personen(firma), ['Jan']);
});

test('a display name names a person unless it is a public body, a group, a service or a no-reply sender', () => {
  const cases = [
    ['Jan Jansen', 'jan@x.nl', true],
    ['jan jansen', 'jan@x.nl', true],
    ['Ellen', '', true],
    ['Belastingdienst', 'noreply@belastingdienst.nl', false],
    ['Jan Jansen', 'no-reply@x.nl', false],
    ['alle medewerkers', 'allen@x.nl', false],
    ['Team Finance', '', false],
    ['Administratie', '', false],
    ['', 'a@b.nl', false],
    // A surname may open with its particles; "De" before no comma may open a firm.
    ['de Vries', 'devries@x.nl', true],
    ['van der Berg, Pieter', '', true],
    ['de administratie', 'administratie@x.nl', false],
    ['de klant', '', false],
    ['van', '', false],
    ['De Zonnebloem', 'info@dezonnebloem.be', false],
    // The mailbox of a function.
    ['Servicedesk', 'servicedesk@x.nl', false],
  ];
  for (const [naam, adres, persoon] of cases) assert.equal(mailNaamPersoon(naam, adres), persoon, naam);
});

test('a surname that opens with its particle, as address books write it, names the person', () => {
  assert.deepEqual(personen('From: Jan Smit <jan@smit.nl>\nCc: "van Dijk, Anna" <anna@vandijk.nl>; de Vries, J. <j@devries.nl>'),
    ['Jan Smit', 'van Dijk, Anna', 'de Vries, J.']);
});

test('a mailbox of a function (Info, Support, Klantenservice, Secretariaat) is no person, alone or before its firm', () => {
  const draad = 'Van: Klantenservice <klantenservice@bol.com>\nAan: Info <info@dekkerbouw.nl>; Support; Sales\n'
    + 'CC: Secretariaat namens Jan Bakker <secretariaat@notaris.nl>; Helpdesk Exact <helpdesk@exact.nl>\nOnderwerp: bestelling';
  assert.deepEqual(personen(draad), ['Jan Bakker']);
  // A person's name that holds such a word stays a person.
  assert.deepEqual(personen('Van: Anna Info <anna@x.nl>\nAan: Piet Sales <piet@x.nl>'), ['Anna Info', 'Piet Sales']);
});

test('a surname with its particle in capitals before a comma and the first name, as Belgian address books write it, names the person', () => {
  assert.deepEqual(personen('Van: Karel <k@x.nl>\nCc: Van Hove, Marc <marc@vanhove.be>; "De Smet, Els" <els@desmet.be>'),
    ['Karel', 'Van Hove, Marc', 'De Smet, Els']);
});
