// Where a person's name begins and ends: not at a question's verb, a deed's
// words after a name in capitals, a place after a particle, a longer label
// or the firm after it; a call name in parentheses and initials before a
// surname in capitals are part of it; names joined by "&" before an office
// word are one firm, and two names joined above an address are two persons.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { detect } from '../../../web/src/core/detect.js';
import { anonymize, buildMatcher } from '../../../web/src/core/matcher.js';
import { restore, segmentsToText } from '../../../web/src/core/restore.js';
import { suggestVariants } from '../../../web/src/core/variants.js';

// Person and firm hits as value, value/role or BEDRIJF:value, checked
// against their offsets.
function namen(text) {
  return detect(text).filter((h) => h.cat === 'PERSOON' || h.cat === 'BEDRIJF').map((h) => {
    assert.equal(text.slice(h.start, h.end), h.value, `offsets of ${h.value}`);
    if (h.cat === 'BEDRIJF') return `BEDRIJF:${h.value}`;
    return h.rol ? `${h.value}/${h.rol}` : h.value;
  });
}

function check(cases) {
  for (const [text, expected] of cases) assert.deepEqual(namen(text), expected, JSON.stringify(text));
}

// As the page does: an entity per distinct hit, labelled by role or category.
function pseudonymise(text) {
  const counters = {};
  const entities = [];
  for (const h of detect(text)) {
    if (entities.some((e) => e.cat === h.cat && e.value === h.value)) continue;
    const prefix = h.rol ?? h.cat;
    counters[prefix] = (counters[prefix] ?? 0) + 1;
    entities.push({
      id: entities.length + 1, cat: h.cat, label: `${prefix}_${counters[prefix]}`, value: h.value, variants: suggestVariants(h.cat, h.value), active: true,
    });
  }
  const uit = anonymize(text, buildMatcher(entities));
  return { uit, terug: segmentsToText(restore(uit, entities).segments) };
}

test('a question\'s opening verb is never part of the name after it', () => {
  check([
    ['Kan Sophie van der Linden de schenking ontvangen?', ['Sophie van der Linden']],
    ['Mag Jan de Vries de woning verkopen?', ['Jan de Vries']],
    ['Heeft Maria de Vries-Jansen een testament?', ['Maria de Vries-Jansen']],
    ['Wil Sophie de Vries schenken?', ['Sophie de Vries']],
    ['Is Jan de Vries al gebeld?', ['Jan de Vries']],
    ['Krijgt Kees van Dam de auto?', ['Kees van Dam']],
    ['Betaalt Anna de Wit de rente?', ['Anna de Wit']],
    ['Kan Van der Linden morgen tekenen?', ['Van der Linden']],
    // "Wil" is also a first name: before a particle it is one.
    ['Wil van der Meer tekent morgen.', ['Wil van der Meer']],
    ['Beste Wil,', ['Wil']],
  ]);
  assert.equal(pseudonymise('Sophie van der Linden erft.\nKan Sophie van der Linden de schenking ontvangen?').uit,
    '[PERSOON_1] erft.\nKan [PERSOON_1] de schenking ontvangen?');
});

test('a name in capitals ends before a word that is no name word', () => {
  check([
    ['DHR. JAN JANSEN WONENDE TE GENT', ['JAN JANSEN']],
    ['DE HEER JAN JANSEN GEBOREN TE GENT', ['JAN JANSEN']],
    ['MEVROUW ANNA PEETERS, ONGEHUWD, WONENDE TE BRUGGE', ['ANNA PEETERS']],
    ['DHR. JAN JANSEN TE GENT', ['JAN JANSEN']],
    // After a first name or initials TE is the surname's particle.
    ['DE HEER JAN TE VELDE', ['JAN TE VELDE']],
    ['DHR. J. TE VELDE', ['J. TE VELDE']],
    ['DE HEER JAN VAN DER BERG', ['JAN VAN DER BERG']],
    ['DHR. P. TER HORST', ['P. TER HORST']],
  ]);
  const akte = 'DHR. JAN JANSEN WONENDE TE GENT\nDe vennootschap is gevestigd te Gent. Jan Jansen tekent.';
  const { uit, terug } = pseudonymise(akte);
  assert.equal(uit, 'DHR. [PERSOON_1] WONENDE TE [PLAATS_1]\nDe vennootschap is gevestigd te [PLAATS_1]. [PERSOON_1] tekent.');
  // The seat comes back as the place, the name as the person's value.
  assert.equal(terug.split('\n')[1], 'De vennootschap is gevestigd te Gent. JAN JANSEN tekent.');
});

test('a particle and a place after a name are no part of it', () => {
  check([
    ['de heer Jan Jansen te Gent', ['Jan Jansen']],
    ['Koper: Kees Bakker in Utrecht', ['Kees Bakker']],
    ['de heer Jansen op Curaçao', ['Jansen']],
    // After a first name or initials the particle opens the surname.
    ['de heer Jan te Velde', ['Jan te Velde']],
    ['Mr. A.B. te Velde', ['A.B. te Velde']],
    ["mevrouw Anna in 't Veld", ["Anna in 't Veld"]],
    ['mevrouw Anna op den Kamp', ['Anna op den Kamp']],
  ]);
  for (const h of detect('Koper: Kees Bakker in Utrecht, de heer Jan Jansen te Gent')) {
    if (h.cat === 'PERSOON') assert.ok(suggestVariants('PERSOON', h.value).every((f) => !/^(?:te|in|op) /i.test(f)), h.value);
  }
});

test('a label is a label only as a whole, and a place after a title is the seat, not a name', () => {
  check([
    ['Taal van de naam: Nederlands', []],
    ['Type van de naam: Maatschappelijke naam', []],
    ['Naam: Jan Jansen', ['Jan Jansen']],
    ['Naam van de klant: Jan Jansen', ['Jan Jansen/CLIENT']],
    ['De naam van de erflater: Jan Jansen', ['Jan Jansen/ERFLATER']],
    ['Gegevens van de aanvrager: Piet Jansen', ['Piet Jansen/CLIENT']],
    ['Rekening op naam: Piet Jansen', ['Piet Jansen']],
    ['Voor- en achternaam: Jan Jansen', ['Jan Jansen']],
    ['Naam en voornaam: JANSSENS Jan', ['JANSSENS Jan']],
    ['De notaris in Leeuwarden (Wiersma)', ['Wiersma']],
    ['notaris te Gent', []],
    ['notaris Wiersma', ['Wiersma']],
    ["notaris Jan in 't Veld", ["Jan in 't Veld"]],
    ["mevrouw in 't Veld", ["in 't Veld"]],
  ]);
  assert.equal(pseudonymise('Taal van de naam: Nederlands\nDe akte is in het Nederlands.').uit, 'Taal van de naam: Nederlands\nDe akte is in het Nederlands.');
});

test('a call name in parentheses belongs to the name, and initials before capitals after a person label make a person', () => {
  check([
    ['Cliënt: Johannes (Hans) Peeters', ['Johannes (Hans) Peeters/CLIENT']],
    ['Mevrouw Johanna (Joke) Smits', ['Johanna (Joke) Smits']],
    ['de heer P.J. (Piet) Visser', ['P.J. (Piet) Visser']],
    ['Beste Johannes (Hans),', []],
    ['Naam: S. YILDIZ', ['S. YILDIZ']],
    ['Cliënt: J.P. DE BOER', ['J.P. DE BOER/CLIENT']],
    ['Erflater: A. VAN DEN BROECK, wonende te Gent', ['A. VAN DEN BROECK/ERFLATER']],
    ['Cliënt: J.P. DE BOER WONENDE TE GENT', ['J.P. DE BOER/CLIENT']],
    // Capitals without initials may be a firm; initials that spell a legal form are none.
    ['Klant: ABN AMRO', []],
    ['Klant: B.V. HOLDING', ['BEDRIJF:B.V. HOLDING']],
  ]);
  assert.ok(suggestVariants('PERSOON', 'Johannes (Hans) Peeters').includes('Hans Peeters'));
  const { uit, terug } = pseudonymise('Cliënt: Johannes (Hans) Peeters\nHans Peeters belt morgen.');
  assert.equal(uit, 'Cliënt: [CLIENT_1]\n[CLIENT_1] belt morgen.');
  assert.equal(terug, 'Cliënt: Johannes (Hans) Peeters\nJohannes (Hans) Peeters belt morgen.');
});

test('a particle before a full name starts that name, and a name does not swallow the firm after it', () => {
  check([
    ['Betaalverzoek Tikkie van Kevin de Wit', ['Kevin de Wit']],
    ['de heer M. de Ruiter van Ruiter Administratie', ['M. de Ruiter']],
    ['de heer de Ruiter van Ruiter Administratie', ['de Ruiter']],
    // A surname before "van" keeps its name; a first name before a firm word opens it.
    ['Jan de Vries van de Rabobank belde.', ['Jan de Vries']],
    ['Sophie van der Linden de Vries', ['Sophie van der Linden']],
    ['het huis van Jan de Vries', ['Jan de Vries']],
    ['Jan van Dijk Advies', ['Jan van Dijk']],
  ]);
});

test('names joined by "&" before an office word are one firm, not persons', () => {
  check([
    ['Naam: Claeys & Desmet Accountancy', ['BEDRIJF:Claeys & Desmet Accountancy']],
    ['Het kantoor van Hendriks & Bos Accountants belde.', ['BEDRIJF:Hendriks & Bos Accountants']],
    ['Bij Van Dijk & De Vries Advocaten', ['BEDRIJF:Van Dijk & De Vries Advocaten']],
    ['Dekker & Partners', ['BEDRIJF:Dekker & Partners']],
    ['mr. J. Dekker & Partners', ['BEDRIJF:J. Dekker & Partners']],
    // Without an office word two persons stay two; a firm with its legal form stays whole.
    ['Erfgenamen: Jan Jansen & Piet Bakker', ['Jan Jansen/ERFGENAAM', 'Piet Bakker/ERFGENAAM']],
    ['Bakker Bouw & Onderhoud B.V.', ['BEDRIJF:Bakker Bouw & Onderhoud B.V.']],
    ['C&D Accountancy', []],
    ['Claeys & Desmet', []],
  ]);
  const { uit } = pseudonymise('Naam: Lotte Hendriks\nZij werkt bij Hendriks & Bos Accountants.');
  assert.equal(uit, 'Naam: [PERSOON_1]\nZij werkt bij [BEDRIJF_1].');
});

test('two names joined by "&" or "en" above an address are two persons', () => {
  check([
    ['DE WAELE Pieter & VERHAEGHE An\nKerkstraat 12\n9000 Gent', ['DE WAELE Pieter', 'VERHAEGHE An']],
    ['Pieter de Waele en An Verhaeghe\nKerkstraat 12\n1234 AB Amsterdam', ['Pieter de Waele', 'An Verhaeghe']],
    ['Dhr. J. Jansen en Mevr. A. Bakker\nKerkstraat 12\n1234 AB Amsterdam', ['J. Jansen', 'A. Bakker']],
    // One surname for both, or a firm, stays one.
    ['Jan en Marie Jansen\nKerkstraat 12\n1234 AB Amsterdam', ['Jan en Marie Jansen']],
    ['Hendriks & Bos Accountants\nKerkstraat 12\n1234 AB Amsterdam', ['BEDRIJF:Hendriks & Bos Accountants']],
    ['Jansen & De Vries B.V.\nKerkstraat 12\n1234 AB Amsterdam', ['BEDRIJF:Jansen & De Vries B.V.']],
  ]);
  const brief = 'DE WAELE Pieter & VERHAEGHE An\nKerkstraat 12\n9000 Gent\n\nDe koper (DE WAELE Pieter) en VERHAEGHE An tekenen.';
  assert.equal(pseudonymise(brief).uit,
    '[PERSOON_1] & [PERSOON_2]\n[ADRES_1]\n[POSTCODE_1] [PLAATS_1]\n\nDe koper ([PERSOON_1]) en [PERSOON_2] tekenen.');
});

test('after a label, an honorific or a closing formula a first name that is also a verb stays in the name', () => {
  check([
    ['Naam: Wil Anna Jansen', ['Wil Anna Jansen']],
    ['Erfgenamen: Jan Jansen en Wil Anna de Vries', ['Jan Jansen/ERFGENAAM', 'Wil Anna de Vries/ERFGENAAM']],
    ['Mevrouw Wil Anna de Vries', ['Wil Anna de Vries']],
    ['Met vriendelijke groet,\n\nWil Anna Jansen', ['Wil Anna Jansen']],
  ]);
  assert.equal(pseudonymise('Erflater: Wil Anna Jansen\nWil Anna Jansen overleed.').uit, 'Erflater: [ERFLATER_1]\n[ERFLATER_1] overleed.');
});

test('the name a particle opens is read whole before the text after it', () => {
  check([
    ['Bericht van Marieke van Dijk van de Rabobank.', ['Marieke van Dijk']],
    ['Een Tikkie van Kevin de Wit van de Hockeyclub', ['Kevin de Wit']],
    // After that name the scan goes on.
    ['Tikkie van Kevin de Wit en Anna van den Berg', ['Kevin de Wit', 'Anna van den Berg']],
  ]);
});

test('a name with particles never ends in the capitalised particle of the firm after it', () => {
  check([
    ['mevrouw A. van Dijk van Van Dijk Advies', ['A. van Dijk']],
    ['Jan de Vries van De Vries Makelaars', ['Jan de Vries']],
  ]);
});

test('initials after the "&" of a firm of partners belong to the firm', () => {
  check([
    ['Naam: M. Claeys & L. Desmet Accountancy', ['BEDRIJF:M. Claeys & L. Desmet Accountancy']],
    ['Bij Jansen & P.J. de Vries Advocaten', ['BEDRIJF:Jansen & P.J. de Vries Advocaten']],
  ]);
  const { uit, terug } = pseudonymise('Naam: M. Claeys & L. Desmet Accountancy\nC&D Accountancy belt.');
  assert.equal(uit, 'Naam: [BEDRIJF_1]\nC&D Accountancy belt.');
  assert.equal(terug, 'Naam: M. Claeys & L. Desmet Accountancy\nC&D Accountancy belt.');
});

test('services joined by "&" before an office word are no firm', () => {
  check([
    ['Onze diensten: Jaarrekening & Advies, Salarisadministratie & Advies.', []],
    ['Boekhouding & Administratie', []],
    ['Fiscaal & Juridisch Advies', []],
    ['Pensioen & Advies', []],
    // Names of partners, or the partners themselves after the "&", still are.
    ['Ernst & Young Accountants', ['BEDRIJF:Ernst & Young Accountants']],
    ['Van Dijk & Advocaten', ['BEDRIJF:Van Dijk & Advocaten']],
  ]);
});

test('a name in capitals ends before an abbreviation or office word after it', () => {
  check([
    ['Naam: S. YILDIZ BSN: 123456782', ['S. YILDIZ']],
    ['DHR. J. DE BOER BSN 123456782', ['J. DE BOER']],
    ['Klant: J.J. BAKKER ACCOUNTANTS', ['J.J. BAKKER/CLIENT']],
    // After initials or a particle such a word is the surname.
    ['DHR. J. VAN DER AA', ['J. VAN DER AA']],
    ['DHR. P. TEL', ['P. TEL']],
  ]);
  assert.equal(pseudonymise('Klant: J.J. BAKKER ACCOUNTANTS\nAccountants rekenen per uur.').uit,
    'Klant: [CLIENT_1] ACCOUNTANTS\nAccountants rekenen per uur.');
});

test('a person\'s label that ends a label for another value of the person gives no person', () => {
  check([
    ['Woonplaats van de klant: Utrecht', []],
    ['Geboorteplaats van de erflater: Gent', []],
    ['Handelsnaam van de klant: Bakker Bouw', []],
    ['Type van klant: Particulier', []],
    // A label for the name still gives it.
    ['Voornaam van de klant: Jan', ['Jan/CLIENT']],
    ['Naam van de partner: Eva Smit', ['Eva Smit/PARTNER']],
  ]);
  assert.doesNotMatch(pseudonymise('Woonplaats van de klant: Utrecht\nDe woning staat in Utrecht.').uit, /CLIENT|PERSOON/);
});

test('the usual verbs of a client\'s question stay out of the name after them', () => {
  check([
    ['Weet Karin de Jong al van de schenking?', ['Karin de Jong']],
    ['Valt Jan de Vries onder de regeling?', ['Jan de Vries']],
    ['Geldt Anna van Dijk als partner?', ['Anna van Dijk']],
    ['Telt Kees van Dam mee voor de toeslag?', ['Kees van Dam']],
    ['Staat Lisa de Wit ingeschreven?', ['Lisa de Wit']],
    ['Vraagt Piet de Boer uitstel aan?', ['Piet de Boer']],
  ]);
});

test('a call name in parentheses belongs to a name with its surname in capitals', () => {
  check([
    ['Cliënt: Johannes (Hans) PEETERS', ['Johannes (Hans) PEETERS/CLIENT']],
    ['Naam: PEETERS Johannes (Hans)', ['PEETERS Johannes (Hans)']],
    ['De heer JANSSENS Marc (Mark) woont te Gent.', ['JANSSENS Marc (Mark)']],
    // Text in parentheses after the name is no call name.
    ['Naam: PEETERS Johannes (zie bijlage)', ['PEETERS Johannes']],
  ]);
});

test('a name ends before "van" and the firm named after its surname, with or without a particle of its own', () => {
  check([
    ['de heer M. Ruiter van Ruiter Administratie belde.', ['M. Ruiter']],
    ['Jan Bakker van Bakker Holding belde.', ['Jan Bakker']],
    ['Gesprek met mevrouw A. Jansen van Jansen Accountants.', ['A. Jansen']],
    ['Naam: Els Peeters van Peeters Advies', ['Els Peeters']],
    // Near misses: a first name alone before "van" is the person's own
    // particle, and a surname with "van" before no firm word stays whole.
    ['Jan van Dijk Advies', ['Jan van Dijk']],
    ['de heer M. de Ruiter van Ruiter Administratie', ['M. de Ruiter']],
    ['Karel Schimmelpenninck van der Oye belde.', ['Karel Schimmelpenninck van der Oye']],
    ['Naam: A. van Dijk Administratie', ['A. van Dijk']],
    // A surname alone before "van" ends there only where the text announces it.
    ['de heer Bakker van Bakker Holding belde.', ['Bakker']],
    ['Bakker van Bakker Holding belde.', ['Bakker van Bakker']],
    ['Jan Willem van Dijk Advies belde.', ['Jan Willem van Dijk']],
  ]);
});

test('a firm with its legal form after "van" and its owner\'s surname leaves the owner a person', () => {
  check([
    ['de heer P. Bakker van Bakker Holding B.V. belde.', ['P. Bakker', 'BEDRIJF:Bakker Holding B.V.']],
    ['Mevrouw A. Jansen van Jansen Bouw B.V.', ['A. Jansen', 'BEDRIJF:Jansen Bouw B.V.']],
    ['Jan Bakker van Bakker Bouw BV belde.', ['Jan Bakker', 'BEDRIJF:Bakker Bouw BV']],
    // Near misses: "van" inside a firm's own name, and another surname after it.
    ['Bakkerij van Dam B.V.', ['BEDRIJF:Bakkerij van Dam B.V.']],
    ['Huis van Bakker Holding B.V.', ['BEDRIJF:Huis van Bakker Holding B.V.']],
    ['Piet Smit van Smit & Zn. B.V.', ['Piet Smit', 'BEDRIJF:Smit & Zn. B.V.']],
    ['P. Bakker van Bakker Bouw B.V.', ['P. Bakker', 'BEDRIJF:Bakker Bouw B.V.']],
    ['Ö. Yıldız van Yıldız Bouw B.V.', ['Ö. Yıldız', 'BEDRIJF:Yıldız Bouw B.V.']],
    ['de heer M. de Ruiter van Ruiter Administratie B.V.', ['M. de Ruiter', 'BEDRIJF:Ruiter Administratie B.V.']],
    // An owner that the text gives as no person stays in the firm.
    ['A.B. Smit van Smit Transport N.V.', ['BEDRIJF:A.B. Smit van Smit Transport N.V.']],
  ]);
});

test('a question\'s opening verb is never part of the firm after it', () => {
  check([
    ['Kan Jansen Bouw B.V. de factuur betalen?', ['BEDRIJF:Jansen Bouw B.V.']],
    ['Betaalt Jansen Bouw B.V. het loon?', ['BEDRIJF:Jansen Bouw B.V.']],
    ['Is De Vries Beheer B.V. de eigenaar?', ['BEDRIJF:De Vries Beheer B.V.']],
    ['Moet Özdemir Bouw & Onderhoud B.V. btw betalen?', ['BEDRIJF:Özdemir Bouw & Onderhoud B.V.']],
    ['Wordt Claeys & Desmet Accountancy ontbonden?', ['BEDRIJF:Claeys & Desmet Accountancy']],
    // Without a name after it the word stays, as in the sentence.
    ['De klant is Jansen Bouw B.V. uit Delft.', ['BEDRIJF:Jansen Bouw B.V.']],
    ['Vennootschap Kan B.V. is opgericht.', ['BEDRIJF:Kan B.V.']],
  ]);
  assert.equal(pseudonymise('Jansen Bouw B.V. betaalt.\nKrijgt Jansen Bouw B.V. de subsidie?').uit,
    '[BEDRIJF_1] betaalt.\nKrijgt [BEDRIJF_1] de subsidie?');
});

test('a deed\'s nationality after a name is no part of it', () => {
  check([
    ['MEVROUW ELS CLAES VAN BELGISCHE NATIONALITEIT, WONENDE TE GENT', ['ELS CLAES']],
    ['DHR. JAN VAN DEN BERG VAN NEDERLANDSE NATIONALITEIT', ['JAN VAN DEN BERG']],
    ['Mevrouw Els Claes van Belgische nationaliteit, wonende te Gent.', ['Els Claes']],
    ['De heer PEETERS Jan, van Belgische nationaliteit.', ['PEETERS Jan']],
    // Without the nationality the particle opens the surname, as before.
    ['Mevrouw Els van Belle belt.', ['Els van Belle']],
    ['MEVROUW ELS VAN BELLE, WONENDE TE GENT', ['ELS VAN BELLE']],
  ]);
  const { uit, terug } = pseudonymise('Mevrouw ELS CLAES VAN BELGISCHE NATIONALITEIT\nZij is van Belgische nationaliteit.');
  assert.equal(uit, 'Mevrouw [PERSOON_1] VAN BELGISCHE NATIONALITEIT\nZij is van Belgische nationaliteit.');
  assert.equal(terug, 'Mevrouw ELS CLAES VAN BELGISCHE NATIONALITEIT\nZij is van Belgische nationaliteit.');
});

test('the name after a firm\'s name label is no person', () => {
  check([
    ['Maatschappelijke naam: Bakkerij Peeters', []],
    ['Commerciële naam: Bakkerij Peeters', []],
    ['Afgekorte naam: Bakkerij', []],
    ['Commerciële naam: Bakkerij Peeters BV', ['BEDRIJF:Bakkerij Peeters BV']],
    // A person's name label with a word before it still is one.
    ['Volledige naam: Jan Jansen', ['Jan Jansen']],
    ['Naam: Jan Jansen', ['Jan Jansen']],
  ]);
  // The firm's name gave the zaakvoerder's surname as a form of a person "Bakkerij Peeters".
  const akte = 'Commerciële naam: Bakkerij Peeters\nDe zaakvoerder, de heer Peeters, tekent.';
  assert.deepEqual(pseudonymise(akte), { uit: 'Commerciële naam: Bakkerij [PERSOON_1]\nDe zaakvoerder, de heer [PERSOON_1], tekent.', terug: akte });
});

test('a name in capitals ends before a deed\'s words of kinship and profession', () => {
  check([
    ['DE HEER JAN PEETERS ZOON VAN KAREL PEETERS', ['JAN PEETERS']],
    ['MEVROUW ELS CLAES DOCHTER VAN JAN CLAES', ['ELS CLAES']],
    ['DE HEER JAN PEETERS VAN BEROEP BEDIENDE', ['JAN PEETERS']],
    // A particle before a surname still opens it.
    ['DE HEER JAN VAN BEERS', ['JAN VAN BEERS']],
  ]);
});
