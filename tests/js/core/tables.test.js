// A table whose header row names a column with a known label gives the cell
// under it in every row as that label gives it after a colon; a header row
// of labels and column names gives no person itself.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { detect } from '../../../web/src/core/detect.js';
import { anonymize, buildMatcher } from '../../../web/src/core/matcher.js';
import { restore, segmentsToText } from '../../../web/src/core/restore.js';
import { suggestVariants } from '../../../web/src/core/variants.js';
import { blocksText, blocksToMarkdown } from '../../../web/src/core/markdown.js';
import { htmlNaarTekst } from '../../../web/src/lezers/html-tekst.js';
import { tekstBlokken } from '../../../web/src/app/readers/tekst.js';
import { klantnamen } from './klantnamen.js';

const show = (h) => `${h.cat} ${h.value}${h.rol ? '/' + h.rol : ''}`;
// The hits inside [from, to) of the text, as category and value.
const within = (text, from, to) => detect(text).filter((h) => h.start >= from && h.end <= to).map(show);
const all = (text) => detect(text).map(show);

// One label, one value: under the label as a column header in a
// tab-separated list, a Markdown table and an HTML table, and after the
// label and a colon.
const CELLEN = [
  ['Naam', 'Anna Meijer'],
  ['Klant', 'Anna Meijer'],
  ['Cliënt', 'Youssef Bouzid'],
  ['Werknemer', 'Sophie Kerkhof'],
  ['Geboortedatum', '12-03-1958'],
  ['BSN', '123456789'],
  ['Klantnummer', 'K10023'],
  ['Relatienummer', '120045'],
  ['KvK', '34117792'],
  ['Telefoon', '0478 12 34 56'],
  ['E-mail', 'a.celik@gmail.com'],
  ['Woonplaats', 'Alphen aan den Rijn'],
  ['Woonplaats', '9000 Gent'],
  ['Postcode', '3811 CV'],
  ['Adres', 'Meir 24, 2000 Antwerpen'],
];

test('a known column gives each cell as its label gives it after a colon, in a tab-separated list, a Markdown or an HTML table', () => {
  for (const [label, value] of CELLEN) {
    const naLabel = within(`${label}: ${value}`, label.length + 2, Infinity);
    assert.notDeepEqual(naLabel, [], `${label}: ${value}`);
    const tsv = `Nr\t${label}\tOpmerking\n1\t${value}\tgeen`;
    assert.deepEqual(within(tsv, tsv.indexOf(value), tsv.lastIndexOf('\t')), naLabel, tsv);
    const md = blocksToMarkdown([{ t: 'table', rows: [['Nr', label, 'Opmerking'], ['1', value, 'geen']] }]);
    assert.deepEqual(within(md, md.lastIndexOf(value), md.lastIndexOf(' | ')), naLabel, md);
    const html = htmlNaarTekst(`<p>Overzicht</p><table><tr><th>Nr</th><th>${label}</th><th>Opmerking</th></tr><tr><td>1</td><td>${value}</td><td>geen</td></tr></table>`);
    assert.deepEqual(within(html, html.lastIndexOf(value), html.lastIndexOf('\t')), naLabel, html);
  }
  // A cell holds one value: a surname before its first names is one person,
  // an honorific before a name is none.
  assert.deepEqual(all('Klant\tPlaats\nDhr. J. Jansen\tGent\nMevr. A. Meijer\tGent').filter((h) => h.startsWith('PERSOON')),
    ['PERSOON J. Jansen/CLIENT', 'PERSOON A. Meijer/CLIENT']);
  assert.deepEqual(all('Naam\tPlaats\nJansen, Jan\tGent\nDekker, K.\tGent'), ['PERSOON Jansen, Jan', 'PLAATS Gent', 'PERSOON Dekker, K.', 'PLAATS Gent']);
  // "Relatie" and "Debiteur" head a client list's column of persons.
  for (const label of ['Relatie', 'Debiteur']) assert.deepEqual(all(`${label}\tPlaats\nAnna Meijer\tZwolle`), ['PERSOON Anna Meijer', 'PLAATS Zwolle']);
});


test('every row of a client list is read, however long the list', () => {
  const namen = klantnamen(3000);
  const rows = [['Nr', 'Naam', 'Woonplaats', 'Geboortedatum'],
    ...namen.map((n, i) => [String(i), n, 'Zwolle', `${1 + (i % 28)}-03-1958`])];
  const hits = detect(blocksText([{ t: 'table', rows }]));
  assert.deepEqual(hits.filter((h) => h.cat === 'PERSOON').map((h) => h.value), namen);
  assert.equal(hits.filter((h) => h.cat === 'GEBDATUM').length, 3000);
});

test('split name columns give one person per row', () => {
  const persons = (text) => detect(text).filter((h) => h.cat === 'PERSOON').map((h) => h.value);
  assert.deepEqual(persons('Voornaam\tTussenvoegsel\tAchternaam\tPlaats\nJan\tvan\tDijk\tGent\nPiet\t\tBakker\tLeuven\nEls\t-\t\tZwolle'),
    ['Jan van Dijk', 'Piet Bakker', 'Els']);
  assert.deepEqual(persons('Achternaam\tTussenvoegsel\tVoornaam\nDijk\tvan\tJan'), ['Jan van Dijk']);
  assert.deepEqual(persons('Voorletters\tAchternaam\tGeboortedatum\nK.J.\tMulder\t01-02-1970'), ['K.J. Mulder']);
  // "Naam" beside a first-name column is the surname.
  assert.deepEqual(persons('Naam\tVoornaam\tPlaats\nJansen\tJan\tGent'), ['Jan Jansen']);
  // The person spans the name cells side by side, tabs read as blanks.
  const text = 'Nr\tVoornaam\tTussenvoegsel\tAchternaam\n1\tJan\tvan\tDijk';
  const [hit] = detect(text);
  assert.equal(text.slice(hit.start, hit.end), 'Jan\tvan\tDijk');
});

test('a column of firms gives each firm, with or without its legal form', () => {
  assert.deepEqual(all('Relatienr\tBedrijfsnaam\tContactpersoon\nR-0104\tKapsalon Yıldız\tElif Yıldız\nR-0105\tJansen Beheer B.V.\tErik Jansen'),
    ['BEDRIJF Kapsalon Yıldız', 'PERSOON Elif Yıldız', 'BEDRIJF Jansen Beheer B.V.', 'PERSOON Erik Jansen']);
});

test('near misses: other columns, a header without a known label, empty and dash cells, label and value rows', () => {
  const cases = [
    // A column of notes gives nothing from its cells; the name column does.
    ['Naam\tOmschrijving\tOpmerking\nAnna Meijer\tGesprek met Karel Mulder\tBelt Femke Smit terug', ['PERSOON Anna Meijer']],
    ['Omschrijving\tBedrag\nKarel Mulder\t12,00', []],
    ['Datum\tBedrag\tOpmerking\n12-03-2024\t12,00\tKarel Mulder', []],
    // A cell under "Naam" that goes on as a phrase names no person.
    ['Naam\tBedrag\nHuur kantoor\t1.200,00\nAnna Meijer\t50,00\nJansen en zoon\t10,00', ['PERSOON Anna Meijer']],
    ['Naam\tWoonplaats\n\tUtrecht\n-\t–\nAnna Meijer\t', ['PLAATS Utrecht', 'PERSOON Anna Meijer']],
    // A header row is followed by its rows: label and value rows are no table.
    ['Naam\tJansen\nVoornaam\tJan', ['PERSOON Jansen', 'PERSOON Jan']],
    ['Naam\tJan Jansen\nGeboortedatum\t12-03-1958', ['PERSOON Jan Jansen', 'GEBDATUM 12-03-1958']],
    ['Naam\tJansen\tVoornaam\tJan\nNaam\tBakker\tVoornaam\tPiet', ['PERSOON Jansen', 'PERSOON Jan', 'PERSOON Bakker', 'PERSOON Piet']],
    // A row of another length, or a cell glued to the next, is not read.
    ['Naam\tWoonplaats\nAnna Meijer\tUtrecht\nPiet Bos\tZwolle\tExtra', ['PERSOON Anna Meijer', 'PLAATS Utrecht']],
  ];
  for (const [text, expected] of cases) assert.deepEqual(all(text), expected, JSON.stringify(text));
});

test('a header row of column names gives no person; label and value pairs still do', () => {
  const cases = [
    ['Naam\tJanuari\tFebruari\tMaart\nJansen\t160\t152\t168', ['Jansen']],
    ['Naam\tOmzet\tKosten\tWinst\nJansen\t12\t14\t15', ['Jansen']],
    ['Naam\tGent\tBrugge\tKortrijk\nJansen\t1\t2\t3', ['Jansen']],
    ['Naam\tBruto\tNetto\nJansen\t3000\t2400', ['Jansen']],
    ['Naam\tMaandag\tDinsdag\tWoensdag\nJansen\t8\t8\t8', ['Jansen']],
    ['Werknemer\tJanuari\tFebruari\nAnna Meijer\t160\t152', ['Anna Meijer']],
    ['Werknemer\tBruto\tNetto\nAnna Meijer\t3000\t2400', ['Anna Meijer']],
    ['Naam\tJansen\tVoornaam\tJan', ['Jansen', 'Jan']],
    ['Naam\tRol\tRekening\tE-mail', []],
  ];
  for (const [text, expected] of cases) {
    assert.deepEqual(detect(text).filter((h) => h.cat === 'PERSOON').map((h) => h.value), expected, JSON.stringify(text));
  }
  const uit = anonymize('Naam\tJanuari\tFebruari\nJansen\t160\t152\nIn Januari nam hij verlof.', buildMatcher(entitiesFor('Naam\tJanuari\tFebruari\nJansen\t160\t152')));
  assert.match(uit, /In Januari nam hij verlof/);
});

function entitiesFor(text) {
  const seen = new Map();
  for (const h of detect(text)) {
    const key = `${h.cat} ${h.value}`;
    if (seen.has(key)) continue;
    const label = `${h.rol ?? h.cat}_${seen.size + 1}`;
    seen.set(key, { id: seen.size + 1, cat: h.cat, label, value: h.value, variants: suggestVariants(h.cat, h.value), active: true });
  }
  return [...seen.values()];
}

test('a client list round-trips: every cell of a known column is replaced and restored as written', () => {
  const rows = [['Klantnr', 'Naam', 'Woonplaats', 'Geboortedatum', 'Opmerking'],
    ['1001', 'Anna Meijer', 'Zwolle', '12-03-1958', 'geen'], ['1002', 'Dekker, K.', 'Alphen aan den Rijn', '01-01-1990', '-'],
    ['1003', 'Youssef Bouzid', 'Gent', '30-12-1991', 'Belt terug']];
  const entities = entitiesFor(blocksText([{ t: 'table', rows }]));
  const matcher = buildMatcher(entities);
  const md = blocksToMarkdown([{ t: 'table', rows }], (s) => anonymize(s, matcher));
  for (const cell of ['Anna Meijer', 'Dekker', 'Zwolle', 'Alphen', '12-03-1958', 'Youssef', 'Gent']) assert.ok(!md.includes(cell), cell);
  assert.equal(segmentsToText(restore(md, entities).segments), blocksToMarkdown([{ t: 'table', rows }]));
});

test('a row without its empty last cells, as the text of an HTML table gives it, is read under its header', () => {
  const html = htmlNaarTekst('<table><thead><tr><th>Nr</th><th>Naam</th><th>Woonplaats</th><th>Opmerking</th></tr></thead>'
    + '<tbody><tr><td>1</td><td>Anna Meijer</td><td>Zwolle</td><td></td></tr><tr><td>2</td><td>Piet Bos</td><td></td><td></td></tr>'
    + '<tr><td>3</td><td>Karel Mulder</td><td>Gent</td><td>belt terug</td></tr></tbody></table>');
  assert.deepEqual(all(html), ['PERSOON Anna Meijer', 'PLAATS Zwolle', 'PERSOON Piet Bos', 'PERSOON Karel Mulder', 'PLAATS Gent']);
  assert.deepEqual(all('Voornaam\tAchternaam\tOpmerking\nJan\tDijk\nPiet\tBos\tbelt terug'), ['PERSOON Jan Dijk', 'PERSOON Piet Bos']);
  // A row that may be labels and their values stays so above a shorter row.
  assert.deepEqual(all('Naam\tJansen\tBeroep\tBakker\nGeboren\t12-03-1958'), ['PERSOON Jansen', 'GEBDATUM 12-03-1958']);
});

test('a table ends at a row that heads a table of its own', () => {
  const klanten = [['Naam', 'Woonplaats'], ['Anna Meijer', 'Zwolle']];
  const kosten = [['Omschrijving', 'Bedrag'], ['Huur', '100,00'], ['Karel Mulder', '12,00']];
  const verwacht = ['PERSOON Anna Meijer', 'PLAATS Zwolle'];
  // A sheet's second block below an empty row (the sheet drops that row), a
  // mail's two HTML tables, two Markdown tables after each other.
  assert.deepEqual(all(blocksText([{ t: 'table', rows: [...klanten, ...kosten] }])), verwacht);
  const html = [klanten, kosten].map((rows) => `<table>${rows.map((r) => `<tr><td>${r.join('</td><td>')}</td></tr>`).join('')}</table>`).join('');
  assert.deepEqual(all(blocksText(tekstBlokken(htmlNaarTekst(html)))), verwacht);
  assert.deepEqual(all(blocksToMarkdown([{ t: 'table', rows: klanten }, { t: 'table', rows: [['Post', 'Bedrag'], ...kosten.slice(1)] }])), verwacht);
  // The header written again further down heads the rows below it.
  assert.deepEqual(all('Naam\tWoonplaats\nAnna Meijer\tZwolle\nNaam\tWoonplaats\nPiet Bos\tDeventer'),
    [...verwacht, 'PERSOON Piet Bos', 'PLAATS Deventer']);
  // A row of stop words is a row of values.
  assert.deepEqual(all('Naam\tAanwezig\tAkkoord\nAnna Meijer\tNee\tJa\nTotaal\tJa\tNee\nPiet Bos\tJa\tJa'), ['PERSOON Anna Meijer', 'PERSOON Piet Bos']);
});

test('two whole names joined by a comma, in a cell or a mail header line, are two persons as after a label', () => {
  const persons = (text) => all(text).filter((h) => h.startsWith('PERSOON'));
  assert.deepEqual(persons('Naam: Jan Jansen, Piet Bakker'), ['PERSOON Jan Jansen', 'PERSOON Piet Bakker']);
  assert.deepEqual(persons('Naam\tPlaats\nJan Jansen, Piet Bakker\tGent'), ['PERSOON Jan Jansen', 'PERSOON Piet Bakker']);
  assert.deepEqual(persons('Van: Karel <k@x.nl>\nAan: Jan Jansen, Piet Bakker\nOnderwerp: stukken'),
    ['PERSOON Karel', 'PERSOON Jan Jansen', 'PERSOON Piet Bakker']);
  // A surname before its first names or initials stays one person.
  assert.deepEqual(persons('Naam\tPlaats\nJansen, Jan Piet\tGent\nEl Amrani, Youssef\tGent\nvan der Berg, J.P.\tGent\nVan Dam, Jan\tGent'),
    ['PERSOON Jansen, Jan Piet', 'PERSOON El Amrani, Youssef', 'PERSOON van der Berg, J.P.', 'PERSOON Van Dam, Jan']);
});

test('two name columns side by side head a table, though each also names a field of a label and value row', () => {
  const persons = (text) => all(text).filter((h) => h.startsWith('PERSOON'));
  const cases = [
    ['Voornaam\tAchternaam\nAnna\tMeijer\nJan\tvan der Berg', ['PERSOON Anna Meijer', 'PERSOON Jan van der Berg']],
    ['Achternaam\tVoornaam\nMeijer\tAnna', ['PERSOON Anna Meijer']],
    ['Naam\tVoornaam\nMeijer\tAnna', ['PERSOON Anna Meijer']],
    ['Voorletters\tAchternaam\nK.J.\tMulder', ['PERSOON K.J. Mulder']],
    ['| Voornaam | Achternaam |\n|---|---|\n| Anna | Meijer |', ['PERSOON Anna Meijer']],
    // Label and value pairs stay so, a role after its label too.
    ['Naam\tJansen\tVoornaam\tJan', ['PERSOON Jansen', 'PERSOON Jan']],
    ['Naam\tJansen\tRol\tErfgenaam', ['PERSOON Jansen']],
  ];
  for (const [text, expected] of cases) assert.deepEqual(persons(text), expected, JSON.stringify(text));
});

test('a header of a known label and a column name the detector does not know heads a list of names', () => {
  const cases = [
    ['Naam\tKlantnr\nAnna Meijer\tK-1\nPiet Smit\tK-2', ['PERSOON Anna Meijer', 'PERSOON Piet Smit']],
    ['Werknemer\tAfdeling\nAnna Meijer\tVerkoop', ['PERSOON Anna Meijer']],
    // A number's or a date's field by its ending, above surnames alone.
    ['Naam\tKlantnr\nJansen\tK-1\nBakker\tK-2', ['PERSOON Jansen', 'PERSOON Bakker']],
    ['Naam\tGeb. datum\nJansen\t12-03-1958', ['PERSOON Jansen']],
    ['Naam\tGeb. datum\tKlant\tDebiteurnr\nAnna Meijer\t12-03-1958\tPiet Smit\tD-7', ['PERSOON Anna Meijer', 'PERSOON Piet Smit/CLIENT']],
    // Near misses: labels and their values, a label below a label.
    ['Werknemer\tJansen\nAfdeling\tVerkoop', ['PERSOON Jansen']],
    ['Naam\tJansen\tBeroep\tBakker\nGeboren\t12-03-1958', ['PERSOON Jansen']],
  ];
  for (const [text, expected] of cases) assert.deepEqual(all(text).filter((h) => h.startsWith('PERSOON')), expected, JSON.stringify(text));
});

test('a header of two cells over rows of names and figures gives no person; a label and its value still do', () => {
  const cases = [
    ['Naam\tOmzet\nJan Jansen\t12\nPiet Bakker\t14', ['PERSOON Jan Jansen', 'PERSOON Piet Bakker']],
    ['Werknemer\tSalaris\nAnna Meijer\t3000', ['PERSOON Anna Meijer']],
    ['Naam\tJanuari\nA. Meijer\t160', ['PERSOON A. Meijer']],
    // Under a label and its value stands another label and its value, or nothing of a table.
    ['Naam\tJansen\nVoornaam\tJan', ['PERSOON Jansen', 'PERSOON Jan']],
    ['Naam\tJansen\nGeboren op\t12-03-1958', ['PERSOON Jansen', 'GEBDATUM 12-03-1958']],
    ['Naam\tJansen\nLeeftijd\t45', ['PERSOON Jansen']],
    ['Naam\tJansen\n\nJan Jansen\t12', ['PERSOON Jansen']],
  ];
  for (const [text, expected] of cases) assert.deepEqual(all(text), expected, JSON.stringify(text));
});
