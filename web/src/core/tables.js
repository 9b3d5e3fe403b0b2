// Tables whose header row names what a column holds: a client list from a
// sheet, a pasted tab-separated list, a Markdown table. The cell under a
// known column label reads as that label reads a value after a colon; split
// name columns give one person per row. Rows are tab-separated lines or lines
// between bars, as the document model's text and its Markdown write them.
import {
  ADRES_VELDNAMEN, BEDRIJF_VELDNAMEN, PLAATS_VELDNAMEN, STOPWOORDEN, VELDKOPPEN, VELDNAMEN,
} from './vocabulary.js';
import { titel, words } from './words.js';
import { leesAlle, persoonVerzoek, verzoek } from './label-values.js';

// A header row is short; a longer line is read as a row but heads no table.
const MAX_KOPREGEL = 2000;

const exact = (list) => new RegExp('^(?:' + list.join('|') + ')$', 'i');

// The parts of a name that some lists give columns of their own.
const VOORNAAM = exact(['voornaam', 'voornamen', 'roepnaam', 'voorletters']);
const TUSSENVOEGSEL = exact(['tussenvoegsels?']);
const ACHTERNAAM = exact(['achternaam', 'geslachtsnaam']);
// Columns of persons: the labels after which a person's name stands, and
// the usual names of a client list's person column.
const PERSOON_LABEL = exact(VELDNAMEN);
const PERSOON_KOLOM = exact(['relatie', 'debiteur', 'client']);
// Columns of other data, by the label that names them after a colon.
const KOLOMMEN = [
  [exact(['geboortedatum']), 'GEBDATUM'],
  [exact(['bsn', 'burgerservicenummer']), 'BSN'],
  [exact(['klantnummer', 'relatienummer']), 'KENMERK'],
  [exact(['kvk', 'kvk-nummer', 'kvk nummer', 'kvknummer']), 'KVK'],
  [exact(['telefoon', 'telefoonnummer', 'mobiel']), 'TELEFOON'],
  [exact(['e-mail', 'email', 'e-mailadres']), 'EMAIL'],
  [exact(PLAATS_VELDNAMEN), 'PLAATS'],
  [exact(['postcode']), 'POSTCODE'],
  [exact(['adres']), 'ADRES'],
];
const BEDRIJF_LABEL = exact(BEDRIJF_VELDNAMEN);
const ANDER_LABEL = exact([...PLAATS_VELDNAMEN, ...ADRES_VELDNAMEN]);

// A cell that names a field rather than holding a value.
function isLabel(cel) {
  const t = titel(cel);
  return PERSOON_LABEL.test(cel) || PERSOON_KOLOM.test(cel) || VELDKOPPEN.has(t) || STOPWOORDEN.has(t)
    || BEDRIJF_LABEL.test(cel) || ANDER_LABEL.test(cel) || KOLOMMEN.some(([re]) => re.test(cel)) || /:$/.test(cel);
}

// What a header cell says its column holds, or null.
function kolomSoort(cel) {
  if (VOORNAAM.test(cel)) return 'voornaam';
  if (TUSSENVOEGSEL.test(cel)) return 'tussenvoegsel';
  if (ACHTERNAAM.test(cel)) return 'achternaam';
  if (PERSOON_LABEL.test(cel) || PERSOON_KOLOM.test(cel)) return 'PERSOON';
  if (BEDRIJF_LABEL.test(cel)) return 'BEDRIJF';
  return KOLOMMEN.find(([re]) => re.test(cel))?.[1] ?? null;
}

// A value rather than a column's name: a name of two or more capitalised
// words ("Jan Jansen"), a number, an address.
const NAAMWOORD = /^(?:\p{Lu}[\p{L}'’.\-]*|van|de|der|den|het|ten|ter|'t)$/u;
const KOPVORM = /^\p{L}[\p{L}\p{N}'’.\-\/()#&: ]*$/u;
function isKopCel(cel) {
  if (!cel || isLabel(cel)) return true;
  const w = words(cel);
  return KOPVORM.test(cel) && (w.length === 1 || !w.every((x) => NAAMWOORD.test(x)));
}

const SCHEIDING = /^[ \t]*\|?[ \t]*:?-{2,}[-:| \t]*$/;

// The cells of the line [start, end), each as the offsets of its trimmed
// text, with the row's kind: tab-separated, between bars, or no row.
function rij(text, start, end) {
  let from = start;
  while (from < end && (text[from] === ' ' || text[from] === '\t')) from++;
  const bar = text[from] === '|';
  if (!bar) {
    let tab = start;
    while (tab < end && text[tab] !== '\t') tab++;
    return tab < end ? { bar, cellen: cellenTussen(text, start, end, (at) => text.indexOf('\t', at)) } : null;
  }
  // Between bars: a bar with a backslash before it stands in its cell.
  let until = end;
  while (until > from + 1 && /\s/.test(text[until - 1])) until--;
  if (until > from + 1 && text[until - 1] === '|' && text[until - 2] !== '\\') until--;
  const volgendeBar = (at) => {
    let b = text.indexOf('|', at);
    while (b > 0 && text[b - 1] === '\\') b = text.indexOf('|', b + 1);
    return b;
  };
  return { bar, cellen: cellenTussen(text, from + 1, until, volgendeBar) };
}

function cellenTussen(text, start, end, volgende) {
  const cellen = [];
  for (let at = start; ;) {
    let sep = volgende(at);
    if (sep < 0 || sep > end) sep = end;
    cellen.push(cel(text, at, sep));
    if (sep >= end) return cellen;
    at = sep + 1;
  }
}

const isWit = (c) => c === ' ' || c === '\t' || c === '\u00A0' || c === '\r';
function cel(text, start, end) {
  while (start < end && isWit(text[start])) start++;
  while (end > start && isWit(text[end - 1])) end--;
  return { start, end, value: text.slice(start, end) };
}

// The line holding offset `at` as [start, end), without its line end.
function regelBij(text, at) {
  const start = text.lastIndexOf('\n', at - 1) + 1;
  let end = text.indexOf('\n', at);
  if (end < 0) end = text.length;
  return [start, end > start && text[end - 1] === '\r' ? end - 1 : end];
}

// The start of the line after the one that holds `at`, or -1 at the last.
function volgendeRegel(text, at) {
  const end = text.indexOf('\n', at);
  return end < 0 ? -1 : end + 1;
}

// Label and value pairs side by side ("Naam\tJansen\tVoornaam\tJan"): a
// label in every other cell from the first, each with its value after it.
function zijnParen(cellen) {
  const v = cellen.map((c) => c.value);
  if (v.length % 2 !== 0) return false;
  return v.every((c, i) => (i % 2 === 0 ? isLabel(c) : !isLabel(c) || PERSOON_LABEL.test(c)));
}

// Whether the cells may be labels each followed by its value: no label in a
// value's place.
const kanParenZijn = (cellen) => cellen.length % 2 === 0 && cellen.every((c, i) => i % 2 === 0 || !isLabel(c.value));

// A row below cells that may be labels and their values that holds values
// in as many cells, the first one no column's name ("Naam\tOmzet" over
// "Jan Jansen\t12"): the cells above are the table's header. Under a label
// and its value stands another label, or a word that may be one.
const isRijVanWaarden = (eerste, cellen) => eerste.cellen.length === cellen.length && !isKopCel(eerste.cellen[0].value);

// Whether `kop` heads a table whose first row of values is `eerste`: its
// cells name fields, one of them one that the column reading knows, and the
// row below holds values in as many cells, not another label and its value.
// The text of an HTML table drops a row's empty last cells: a shorter row
// counts below a row that cannot be labels and their values.
function isKop(kop, eerste) {
  const { cellen } = kop;
  if (cellen.length < 2 || !eerste || eerste.bar !== kop.bar || eerste.cellen.length > cellen.length) return false;
  if (eerste.cellen.length < cellen.length && kanParenZijn(cellen)) return false;
  if (!cellen.every((c) => isKopCel(c.value)) || (zijnParen(cellen) && !isRijVanWaarden(eerste, cellen))) return false;
  const onder = eerste.cellen[0].value;
  return !onder || !isLabel(onder);
}

// A row that heads a table of its own ends the table above it: a row of
// field names (not only stop words, as a row "Totaal\tJa" holds), or a
// Markdown row over a separator row.
function koptEigenTabel(cellen, overScheiding) {
  if (cellen.bar && overScheiding) return true;
  const v = cellen.cellen.map((c) => c.value);
  return v.every(isLabel) && !v.every((c) => STOPWOORDEN.has(titel(c)));
}

// The tables of the text: each with its header row's line start, the end of
// its first row of values, its end, and its rows.
function* tabellen(text) {
  const regelOp = (at) => (at < 0 || at > text.length ? null : regelBij(text, at));
  const isScheiding = ([start, end]) => SCHEIDING.test(text.slice(start, end));
  for (let at = 0; at >= 0; at = volgendeRegel(text, at)) {
    const [start, end] = regelBij(text, at);
    const kop = end - start > MAX_KOPREGEL ? null : rij(text, start, end);
    if (!kop || !kop.cellen.some((c) => kolomSoort(c.value))) continue;
    // A Markdown table's separator row stands between its header and its rows.
    let onder = regelOp(volgendeRegel(text, at));
    if (kop.bar && onder && isScheiding(onder)) onder = regelOp(volgendeRegel(text, onder[0]));
    if (!onder || !isKop(kop, rij(text, ...onder))) continue;
    const rijen = [];
    let laatste = onder;
    for (let r = onder; r; r = regelOp(volgendeRegel(text, r[0]))) {
      const cellen = rij(text, ...r);
      if (!cellen || cellen.bar !== kop.bar) break;
      const scheiding = kop.bar && isScheiding(r);
      if (!scheiding && r !== onder) {
        const volgende = regelOp(volgendeRegel(text, r[0]));
        if (koptEigenTabel(cellen, volgende && isScheiding(volgende))) break;
      }
      if (!scheiding) rijen.push(cellen);
      laatste = r;
    }
    yield { start, lijf: onder[1], eind: laatste[1], kop, rijen };
    at = laatste[0];
  }
}

// Where each table's header row starts, where its first row of values ends
// and where the table ends: a part of a long text that starts inside a table
// is read with those two rows before it.
export function tabelKoppen(text) {
  return [...tabellen(text)].map(({ start, lijf, eind }) => ({ start, lijf, eind }));
}

// Whether the row around offset `at` is a table's header row: a label at
// its start is then no label before its value.
export function isTabelKop(text, at) {
  const voor = text.slice(Math.max(0, at - MAX_KOPREGEL), at);
  const start = at - voor.length + voor.lastIndexOf('\n') + 1;
  const na = text.slice(at, start + MAX_KOPREGEL + 1);
  const eind = na.indexOf('\n');
  if ((start === at - voor.length && start > 0) || eind < 0) return false;
  const end = at + eind - (text[at + eind - 1] === '\r' ? 1 : 0);
  const kop = rij(text, start, end);
  const onder = regelBij(text, at + eind + 1);
  return Boolean(kop) && !kop.bar && isKop(kop, rij(text, ...onder));
}

const isLeeg = (v) => !v || /^[-–—]+$/.test(v);
const NAAMDELEN = ['voornaam', 'tussenvoegsel', 'achternaam'];

// The split name parts of a row read as one name, over the name cells when
// their columns stand side by side. Columns apart ("Voornaam | Plaats |
// Achternaam") give the surname's cells alone: one placeholder there would
// come back as the whole name beside the first name left in its own cell.
function gesplitsteNaam(kolommen, cellen) {
  const namen = kolommen.filter((k) => NAAMDELEN.includes(k.soort));
  const naast = namen.at(-1).i - namen[0].i === namen.length - 1;
  const achternaam = namen.find((k) => k.soort === 'achternaam');
  const bijAchternaam = (k) => k.soort === 'achternaam' || (k.soort === 'tussenvoegsel' && k.i + 1 === achternaam?.i);
  const delen = NAAMDELEN
    .map((soort) => namen.find((k) => k.soort === soort))
    .filter((k) => k && !isLeeg(cellen[k.i]?.value) && (naast || bijAchternaam(k)));
  if (!delen.length) return null;
  const naam = delen.map((k) => cellen[k.i].value).join(' ');
  const kolom = delen.map((k) => k.i);
  const eerste = Math.min(...kolom);
  const laatste = Math.max(...kolom);
  const at = cellen[eerste].start;
  return verzoek('PERSOON', 'Naam', naam, at, (hits) => (hits.length === 1 && hits[0].value === naam
    ? [{ start: 0, end: cellen[laatste].end - at, cat: 'PERSOON', value: naam }] : []));
}

// A firm's column holds one firm's name per cell, with or without its legal
// form ("Kapsalon Yıldız"); a cell that reads as a field name, a sentence
// or an address holds none.
const FIRMA_CEL = /^[\p{Lu}\p{N}][\p{L}\p{N}&'’.,\- ]{0,79}$/u;
const MAX_FIRMA_WOORDEN = 8;
function isFirma(value) {
  if (!FIRMA_CEL.test(value) || !/\p{L}/u.test(value) || isLabel(value)) return false;
  const w = words(value);
  return w.length <= MAX_FIRMA_WOORDEN && !w.every((x) => STOPWOORDEN.has(x));
}

function bedrijfVerzoek(label, value, at) {
  return verzoek('BEDRIJF', label, value, at, (hits) => (hits.length || !isFirma(value)
    ? hits : [{ start: 0, end: value.length, cat: 'BEDRIJF', value }]));
}

// A cell of a person's column holds a name, not a phrase that opens with a
// capitalised word ("Huur kantoor" under "Naam"): what follows the last name
// in the cell starts no lower-case word.
const ZIN_NA_NAAM = /^[ \u00A0]*\p{Ll}/u;
function persoonInCel(label, value, at) {
  const v = persoonVerzoek(label, value, at);
  const eigen = v.klaar ?? ((hits) => hits);
  const rest = value.slice(v.at - at);
  return verzoek(v.cat, v.label, v.value, v.at, (hits) => {
    const namen = eigen(hits);
    const eind = Math.max(0, ...namen.map((h) => h.end));
    return ZIN_NA_NAAM.test(rest.slice(eind)) ? [] : namen;
  });
}

// What each known column's cells are read as, row by row.
function celVerzoeken(kop, rijen) {
  const kolommen = kop.cellen.map((c, i) => ({ i, label: c.value, soort: kolomSoort(c.value) })).filter((k) => k.soort);
  // "Naam" beside a first-name column holds the surname.
  if (kolommen.some((k) => k.soort === 'voornaam') && !kolommen.some((k) => k.soort === 'achternaam')) {
    const naam = kolommen.find((k) => k.soort === 'PERSOON' && /^naam$/i.test(k.label));
    if (naam) naam.soort = 'achternaam';
  }
  const gesplitst = kolommen.some((k) => NAAMDELEN.includes(k.soort));
  const verzoeken = [];
  for (const { cellen } of rijen) {
    if (cellen.length > kop.cellen.length) continue;
    for (const { i, label, soort } of kolommen) {
      if (i >= cellen.length || isLeeg(cellen[i].value) || NAAMDELEN.includes(soort)) continue;
      const { start, value } = cellen[i];
      // "Relatie" and "Debiteur" name no role: their persons read as after "Naam".
      if (soort === 'PERSOON') verzoeken.push(persoonInCel(PERSOON_LABEL.test(label) ? label : 'Naam', value, start));
      else if (soort === 'BEDRIJF') verzoeken.push(bedrijfVerzoek(label, value, start));
      else verzoeken.push(verzoek(soort, label, value, start));
    }
    const naam = gesplitst && gesplitsteNaam(kolommen, cellen);
    if (naam) verzoeken.push(naam);
  }
  return verzoeken;
}

// The hits of every known column. `lees(cat, text)` gives the hits that a
// category's detectors find in a text.
export function tabelKolommen(text, lees) {
  const verzoeken = [];
  for (const { kop, rijen } of tabellen(text)) {
    for (const v of celVerzoeken(kop, rijen)) verzoeken.push(v);
  }
  return leesAlle(verzoeken, lees);
}
