// Person names, found where the text announces them (field labels,
// honorifics, names in capitals, enumerations) and by their own shape
// (initials, particles, under a closing formula, after a greeting); and the
// clean-up of company names found by their legal form.
import {
  AANHEF, ACHTER, GEEN_NATIONALITEIT, HOOFDLETTER_VOORAF, MAX_VOORNAMEN, NAAM, NA_FIRMA, ONDERTEKENING, SP, TV, TV_ELDERS, TV_GELIJMD, VELD_LABEL, VELD_SCHEIDING, VL,
  VOORLETTER_VOORAF,
  WOORD, naKoppelteken,
} from './building-blocks.js';
import {
  ADRES_VELDNAMEN, BEDRIJF_VELDNAMEN, GEEN_VOORLETTERS, HOOFD_TV, INSTELLING_BEGIN, INSTELLING_EIND, PLAATS_VELDNAMEN, STOPWOORDEN, STRAAT_BEGIN, TUSSENVOEGSELS,
  VELDKOPPEN, VELDNAMEN,
} from './vocabulary.js';
import { isTabelKop } from './tables.js';
import {
  FIRMAWOORD, GEEN_AANSPREEKNAAM, INITIALEN, IN_HOOFDLETTERS, KANTOORWOORD, RECHTSVORM, WERKWOORD_MEERVOUD, ZELFSTANDIG_NAAMWOORD,
  hoofdletterVarianten, isStraat, laatsteWoord, naamOk, rolVan, stopwoordVooraan, titel, words,
} from './words.js';
import { VOORNAMEN } from './voornamen.js';

const MAX_VERVOLG = 6;
const VERVOLG_WINDOW = 200;
const VERVOLG_BEGIN = new Set([' ', '\t', ',', '&']);
const MIN_HOOFDLETTER_WOORD = 3;
const MAX_KOPRIJ = 400;

// A word in capitals is never "EN" or the next honorific, so that two
// persons joined by EN stay two ("DHR R.A. MULDER EN MW S. MULDER").
const HOOFD_WOORD = String.raw`(?!(?:EN|DHR|MW|MEVR|MEVROUW|HEER)(?![\p{L}.]))\p{Lu}[\p{Lu}'\-]+`;
// A surname in capitals beside its first names, in either order, as Belgian
// deeds and payslips write it ("DE SMET Els", "Marc VAN HOVE"), particles in
// capitals included. A legal form, title or abbreviation after a name is no
// part of it ("Jan Jansen BV", "J. Smit RA", "de heer Bakker AOW"), nor is
// the first part of a compound ("mevrouw Jansen WOZ-waarde").
const NA_NAAM = String.raw`(?:BV|NV|VOF|CV|BVBA|VZW|CVBA|COMMV|SA|SRL|RA|AA|MSC|MBA|CPA|DGA|CEO|CFO|BSN|IBAN|KVK|BTW|RRN|TEL|FAX|GEB|`
  + String.raw`AOW|ANW|WOZ|OVB|EUR|UWV|ANBI|AWBZ|WIA|WAO|WMO|DUO)(?![\p{L}])`;
const HOOFD_NAAMWOORD = '(?!' + NA_NAAM + ')' + HOOFD_WOORD + String.raw`(?!-\p{Ll})`;
const HOOFD_ACHTERNAAM = '(?:' + HOOFD_NAAMWOORD + SP + '){0,3}' + HOOFD_NAAMWOORD;
// A call name in parentheses after the first names ("Johannes (Hans) PEETERS").
const ROEPNAAM = String.raw`\(` + WOORD + String.raw`\)`;
const VOORNAMEN_NA = '(?:' + SP + WOORD + '){1,' + MAX_VOORNAMEN + '}(?:' + SP + ROEPNAAM + String.raw`)?(?![\p{L}:])`;
const GEMENGD = '(?:' + HOOFD_ACHTERNAAM + VOORNAMEN_NA + '|(?:' + WOORD + SP + '){1,' + MAX_VOORNAMEN + '}(?:' + ROEPNAAM + SP + ')?'
  + HOOFD_ACHTERNAAM + String.raw`(?![\p{L}:]))`;

// A name in capitals, its first names and particles included, as an
// honorific or initials announce it ("DE HEER JAN VAN DAM", "J.P. DE BOER").
const HOOFD_NAAM = '(?:' + HOOFD_WOORD + SP + '){0,' + MAX_VOORNAMEN + "}(?:(?:VAN|DE|DER|DEN|TER|TEN|HET|'T|VON|van|de|der|den|ter|ten)"
  + SP + '){0,3}' + HOOFD_WOORD + String.raw`(?![\p{L}.])`;
const VOORLETTERS_HOOFD = String.raw`(?:\p{Lu}\.` + SP + '?){1,5}' + HOOFD_NAAM;

// V8 tries a pattern that opens with a look-behind at every position of
// the text. A pattern that opens with "no letter before" is kept without
// that opening, which finds each start as fast as a plain pattern finds its
// first word, and `treffers` tests the opening there: the matches are those
// of the whole pattern, in the same order.
const GEEN_LETTER = String.raw`(?<![\p{L}])`;
const RE_GEEN_LETTER = new RegExp(GEEN_LETTER, 'uy');
const naGeenLetter = (source, flags) => new RegExp(source.slice(GEEN_LETTER.length), flags);

function* treffers(re, text) {
  const zoek = new RegExp(re);
  for (let m; (m = zoek.exec(text));) {
    RE_GEEN_LETTER.lastIndex = m.index;
    if (RE_GEEN_LETTER.test(text)) yield m;
    else zoek.lastIndex = m.index + (text.codePointAt(m.index) > 0xffff ? 2 : 1);
  }
}

// The d flag gives the offsets of the name groups. A label that ends its
// line opens a list of names (groups 2 and 3 stay empty). After a person's
// label capitals with initials are a name (group 3); without, they may be a
// firm ("Klant: ABN AMRO").
const RE_VELD = naGeenLetter(VELD_LABEL + '(?:' + VELD_SCHEIDING + '(?:(' + GEMENGD + '|' + NAAM + ')|(' + VOORLETTERS_HOOFD
  + String.raw`))|[ \t\u00A0]*:[ \t\u00A0]*\r?\n)`, 'dgu');
const RE_AANHEF = naGeenLetter(AANHEF + '(' + GEMENGD + '|' + NAAM + ')', 'dgu');
const RE_VERVOLG = new RegExp('^(?:[ \\t]*,[ \\t]*|[ \\t]+en[ \\t]+|[ \\t]*&[ \\t]*)(?:' + AANHEF + ')?(?:(' + GEMENGD + '|' + NAAM
  + ')|(' + VOORLETTERS_HOOFD + '))', 'du');
const RE_NAAM_VOORAAN = new RegExp(NAAM, 'uy');
// A name in capitals after an honorific, with the first names after it
// that Belgian documents write in plain case ("DE HEER PEETERS Marc").
const RE_AANHEF_HOOFD = naGeenLetter(
  String.raw`(?<![\p{L}])(?:DE` + SP + String.raw`HEER|HEER|MEVROUW|DHR\.?|MEVR\.?|MW\.?|MR\.|DRS\.|IR\.|ING\.|DR\.|T\.A\.V\.?|FAM(?:ILIE)?\.?|[Dd]e heer|[Dd]hr\.?|[Mm]evr\.?|[Mm]evrouw|[Mm]w\.?|[Tt]\.a\.v\.?)[ \t]+`
    + String.raw`((?:\p{Lu}\.` + SP + '?){0,5}' + HOOFD_NAAM + ')(' + VOORNAMEN_NA + ')?',
  'dgu',
);
// A call name in parentheses may follow the initials ("P.J. (Piet) Visser").
const RE_VOORLETTERS = new RegExp(
  VOORLETTER_VOORAF + String.raw`(?<![\p{L}\p{N}.])(` + VL + ')((?:' + ROEPNAAM + SP + ')?(?:' + TV + SP
    + '){0,3}' + ACHTER + ')',
  'dgu',
);
const TV_NAAM = "(?:van|de|der|den|ten|ter|'t|" + TV_ELDERS + ')';
const RE_TUSSENVOEGSEL = new RegExp(
  HOOFDLETTER_VOORAF + String.raw`(?<![\p{L}\p{N}])` + naKoppelteken(String.raw`\p{L}\p{N}`) + '((?:' + WOORD + SP
    + '){1,2}(?:' + GEEN_NATIONALITEIT + TV_NAAM + SP + '|' + TV_GELIJMD + '){1,3}'
    + WOORD + '(?:-' + WOORD + String.raw`)?)(?![\p{L}:])`,
  'dgu',
);
// Particles and a surname after a name with particles: the name's last
// word, when a first name, opens a name of its own ("Tikkie van Kevin de Wit").
const RE_EIGEN_ACHTERNAAM = new RegExp('(?:' + SP + TV_NAAM + '){1,3}' + SP + WOORD + '(?:-' + WOORD + String.raw`)?(?![\p{L}:])`, 'uy');
// The word after a name, and the particle before it.
const RE_WOORD_NA = new RegExp(SP + '(' + WOORD + String.raw`)(?![\p{L}\p{N}])`, 'uy');
const PARTIKEL_ERVOOR = new RegExp(String.raw`(?<![\p{L}])` + TV_NAAM + SP + '$', 'u');
const RE_FIRMA_NA = new RegExp(NA_FIRMA, 'uy');
// What must follow a name (the end of its line, the comma after a greeting)
// is tested after the match, not in the pattern: a pattern that fails after
// a name retries every split of a long hyphenated run, in quadratic time.
const RE_ONDERTEKENING = new RegExp(ONDERTEKENING + '(' + NAAM + ')', 'dgu');
// The firm's line may stand between the closing formula and the name.
const RE_ONDERTEKENING_FIRMA = new RegExp(
  ONDERTEKENING + String.raw`(\S[^\n]{0,79})\n(?:[ \t]*\n){0,3}[ \t]*(` + NAAM + ')',
  'dgu',
);
// One name, or two joined by "en" ("Beste Marieke en Robin,").
const RE_GROET = new RegExp(
  String.raw`(?<![\p{L}])(?:Beste|Hallo|Hoi|Dag|Lieve|Geachte)[ \t]+(` + NAAM + String.raw`)(?:[ \t]+en[ \t]+(` + NAAM + '))?',
  'dgu',
);
const NA_ONDERTEKENING = /[ \t]*(?:\n|$)/y;
const NA_GROET = /[ \t]*[,!\n]/y;
const NA_LIJST_ITEM = /[ \t]*(?:\r?\n|$)/y;
// Initials alone after their own label ("Voorletters: K.J.").
const RE_VOORLETTERS_VELD = new RegExp(
  String.raw`(?<![\p{L}])` + hoofdletterVarianten('voorletters') + VELD_SCHEIDING + '(' + VL + String.raw`)(?![\p{L}])`,
  'dgu',
);
// The items of a list under a label that ends its line ("Kinderen:"): each
// a line with one name, with or without its list sign (a document's list
// items come without).
const RE_LIJST_ITEM = new RegExp(String.raw`[ \t]*(?:(?:[-•*–]|\d{1,2}[.)])[ \t]+)?(` + NAAM + ')', 'dyu');
// Only a label in the plural opens such a list: after "Werknemer:" the
// lines are headings ("Vakantiegeld"), not names.
const LIJST_LABEL = /(?:en|s)$/i;
// In a header row the next cell holds another label ("Huurder  Verhuurder").
const ALLEEN_LABEL = new RegExp('^(?:' + VELDNAMEN.join('|') + ')$', 'i');
// The cells of a table row: split at tabs or at runs of two or more blanks.
const CELGRENS = /\t|[ \u00A0]{2,}/;
const LABELVORM = /^\p{L}[\p{L}'’.\- ]*$/u;
const isVeldLabel = (cel) => ALLEEN_LABEL.test(cel) || VELDKOPPEN.has(titel(cel)) || STOPWOORDEN.has(titel(cel));
const kanWaardeZijn = (cel) => !isVeldLabel(cel) || (ALLEEN_LABEL.test(cel) && !VELDKOPPEN.has(titel(cel)));
// A title before a notary's or lawyer's name: "te" after it starts the seat.
const ZETEL_TITEL = /(?:notaris|meester|mr\.)[ \t]+$/i;
const ZETEL_TE = /^te\s|^in\s(?=\p{Lu})|(?<=\S\s+\S+)\s+te\s/u;
// The name in parentheses after a title and its seat ("De notaris in
// Leeuwarden (Wiersma)").
const RE_NAAM_NA_ZETEL = new RegExp(String.raw`[ \t]*\((` + NAAM + String.raw`)\)`, 'duy');
// A name's label after "van" ends a longer label that asks about the name,
// not for it ("Taal van de naam:", "Type van naam:"); after another word it
// still asks for it ("Rekening op naam:"). A person's label after "van" and
// the label of another value asks for that value ("Woonplaats van de klant:",
// "Handelsnaam van de klant:"); after a name's label, for the name
// ("Voornaam van de klant:"). Only the text just before the label is looked at.
const NAAM_LABEL = /naam$/i;
const LANGER_LABEL = /(?:(?<![\p{L}])(\p{L}+)[ \u00A0]+)?(?<![\p{L}])van(?:[ \u00A0]+(?:de|het|der|den|een))?[ \u00A0]+$/iu;
const MAX_LABEL = 40;
// After the word that makes it a firm's label it asks for the firm
// ("Commerciële naam:", "Maatschappelijke naam:").
const FIRMA_VOOR_NAAM = new RegExp(String.raw`(?<![\p{L}])(?:` + BEDRIJF_VELDNAMEN.filter((n) => n.endsWith(' naam'))
  .map((n) => n.slice(0, -' naam'.length)).join('|') + String.raw`)[ \u00A0]+$`, 'iu');
const PLAATS_OF_ADRES_LABEL = new Set([...PLAATS_VELDNAMEN, ...ADRES_VELDNAMEN]);
const isAnderLabel = (w) => PLAATS_OF_ADRES_LABEL.has(w.toLowerCase()) || (VELDKOPPEN.has(titel(w)) && !ALLEEN_LABEL.test(w));
const STRAAT_ZONDER_NAAM = /\p{L}(?:straat|straatweg|plein|gracht|steeg|singel|plantsoen|dreef|allee)$/iu;
const RE_INSTELLING_SLOT = /(?:dienst|ing|heid|schap|teit|tie|limieten|zaken)$/;
// In capitals these particles stand inside a name, never at its edges,
// unless an honorific before it names a person.
const HOOFD_PARTIKELS = new Set(['De', 'Van', 'Het']);
// After "T.a.v." capitals may well be a heading ("T.A.V. DE VOORZITTER").
const TER_ATTENTIE = /^[Tt]\.[Aa]\.[Vv]/;
const KLINKER = /[AEIOUYÀ-ÆÈ-ÏÒ-ÖØ-ÜÝ]/u;
// The verbs that open a question or a clause before its subject ("Kan
// Sophie van der Linden ...?", "Heeft Maria de Vries ...?"). "Wil" is also a
// first name, so a verb counts only before another capitalised word.
const VRAAGWERKWOORDEN = new Set([
  'Kan', 'Kunnen', 'Kon', 'Konden', 'Mag', 'Mogen', 'Moet', 'Moeten', 'Moest', 'Wil', 'Willen', 'Wilde', 'Heeft', 'Hebben',
  'Had', 'Hadden', 'Is', 'Zijn', 'Was', 'Waren', 'Zal', 'Zullen', 'Zou', 'Zouden', 'Wordt', 'Worden', 'Werd', 'Werden',
  'Krijgt', 'Krijgen', 'Kreeg', 'Betaalt', 'Betalen', 'Betaalde', 'Hoeft', 'Hoeven', 'Gaat', 'Gaan', 'Komt', 'Komen', 'Blijft',
  'Ontvangt', 'Ontvangen', 'Erft', 'Schenkt', 'Verkoopt', 'Koopt', 'Woont', 'Werkt', 'Tekent', 'Huurt', 'Verhuurt', 'Heet',
  'Weet', 'Weten', 'Valt', 'Vallen', 'Geldt', 'Gelden', 'Telt', 'Tellen', 'Staat', 'Staan', 'Vraagt', 'Doet', 'Neemt', 'Houdt',
  'Leent', 'Verdient', 'Trouwt', 'Scheidt', 'Verhuist', 'Emigreert', 'Overlijdt',
]);
const RE_HOOFDLETTER = /^\p{Lu}/u;
// The words of a deed that follow a name in capitals and are no part of it
// ("JAN JANSEN WONENDE TE GENT"), as written by `titel`.
const GEEN_NAAMWOORD = new Set([
  'Wonende', 'Wonend', 'Woonachtig', 'Geboren', 'Gevestigd', 'Overleden', 'Gehuwd', 'Ongehuwd', 'Gescheiden', 'Samenwonend',
  'Samenwonende', 'Weduwe', 'Weduwnaar', 'Echtgenote', 'Echtgenoot', 'Handelend', 'Handelende', 'Verschenen', 'Verklaart',
  'Verklaren', 'Vertegenwoordigd', 'Ingeschreven', 'Eigenaar', 'Eigenares', 'Zoon', 'Dochter', 'Beroep',
]);
// The particles that also open a place ("te Gent", "in Utrecht", "op Curaçao").
const PLAATS_PARTIKELS = new Set(['te', 'in', 'op']);
const RE_NA_NAAM = new RegExp('^' + NA_NAAM + '$', 'u');

const groupStart = (m, group) => m.indices[group][0];

// Whether `re` (sticky) matches at `at`; `volgt` right after match `m`.
function naVolgt(re, text, at) {
  re.lastIndex = at;
  return re.test(text);
}
const volgt = (re, text, m) => naVolgt(re, text, m.index + m[0].length);

// A person's name as it stands at `start`, with the role its label gives.
function naamHit(hits, start, value, rol) {
  const hit = { start, end: start + value.length, cat: 'PERSOON', value };
  if (rol) hit.rol = rol;
  hits.push(hit);
}

// `aangekondigd`: the text announces the name (label, honorific, enumeration,
// closing formula, greeting), so it may end like a street.
function persoonHit(hits, start, value, { rol, aangekondigd = false } = {}) {
  const trimmed = stopwoordVooraan(value);
  const name = zonderPlaats(zonderStraatWoord(trimmed));
  if (naamOk(name, aangekondigd)) naamHit(hits, start + value.length - trimmed.length, name, rol);
}

// A name found by its shape without the verb of a question before it;
// where the text announces a name, the word is a first name ("Naam: Wil
// Anna Jansen"). `woorden`: how many words the name must hold with the
// verb; the partner's name before a firm's "&" goes on after it.
function zonderVraagwerkwoord(name, woorden = 3) {
  const w = name.split(' ');
  return w.length >= woorden && VRAAGWERKWOORDEN.has(w[0]) && RE_HOOFDLETTER.test(w[1]) ? w.slice(1).join(' ') : name;
}

// A name never runs on into a street name ("de heer Ter Laan Kerkstraat"):
// a last word compounded with a street suffix is cut off. The suffix alone
// after a particle is a surname ("van der Steeg").
function zonderStraatWoord(name) {
  const w = name.split(' ');
  const cut = w.length > 1 && STRAAT_ZONDER_NAAM.test(w[w.length - 1]) && !TUSSENVOEGSELS.has(w[w.length - 2].toLowerCase());
  return cut ? w.slice(0, -1).join(' ') : name;
}

// A name without the particle and place after it ("Jan Jansen te Gent").
function zonderPlaats(name) {
  const w = name.split(' ');
  const at = plaatsNaNaam(w);
  return at < 0 ? name : w.slice(0, at).join(' ');
}

// After a notary's or lawyer's title, "te" and what follows is the seat
// ("notaris Jan Baert te Nazareth"), not a particle; after initials or a
// single name it is one ("mr. A.B. te Velde"). `ervoor` is the text from the
// match's start to the name.
function zonderZetel(ervoor, name) {
  const te = ZETEL_TITEL.test(ervoor) ? name.search(ZETEL_TE) : -1;
  return te < 0 ? name : name.slice(0, te);
}

// Whether the label at `at` is the last word of a longer label.
function inLangerLabel(text, at, label) {
  // Such a label ends in a blank right before this one.
  if (text[at - 1] !== ' ' && text[at - 1] !== '\u00A0') return false;
  const ervoor = text.slice(Math.max(0, at - MAX_LABEL), at);
  if (NAAM_LABEL.test(label) && FIRMA_VOOR_NAAM.test(ervoor)) return true;
  const m = LANGER_LABEL.exec(ervoor);
  return m !== null && (NAAM_LABEL.test(label) || (m[1] !== undefined && isAnderLabel(m[1])));
}

function vervolgNamen(hits, text, pos, rol) {
  for (let n = 0; n < MAX_VERVOLG; n++) {
    // A next name follows a comma, "en" or "&"; mostly the line ends.
    if (!VERVOLG_BEGIN.has(text[pos])) return;
    const m = RE_VERVOLG.exec(text.slice(pos, pos + VERVOLG_WINDOW));
    if (!m) return;
    if (m[2]) hoofdNaNaVoorletters(hits, pos + groupStart(m, 2), m[2], rol);
    else aangekondigdeNaam(hits, pos + groupStart(m, 1), m[1], rol, m[0].slice(0, groupStart(m, 1)));
    pos += m[0].length;
  }
}

// A table's header row ("Naam\tRol\tRekening\tE-mail"), whatever its labels:
// three or more cells that each read as a label (words without digits or
// signs, one word unless a known label), and not pairs of a known label and
// its value ("Naam\tJansen\tVoornaam\tJan"; a person's role is as often a
// value as a heading: "Naam\tJansen\tRol\tErfgenaam"). A header row is short:
// a longer line is none, which keeps a long line of tabs linear. A label with
// a colon heads no column.
function isKopRij(text, at) {
  const voor = text.slice(Math.max(0, at - MAX_KOPRIJ), at);
  const na = text.slice(at, at + MAX_KOPRIJ);
  const begin = voor.lastIndexOf('\n');
  const eind = na.indexOf('\n');
  if ((begin < 0 && at > MAX_KOPRIJ) || (eind < 0 && text.length - at > MAX_KOPRIJ)) return false;
  const rij = voor.slice(begin + 1) + (eind < 0 ? na : na.slice(0, eind));
  const cellen = rij.trim().split(CELGRENS).map((c) => c.trim());
  if (cellen.length < 3) return false;
  if (!cellen.every((c) => LABELVORM.test(c) && (isVeldLabel(c) || !/\s/.test(c)))) return false;
  const paren = cellen.length % 2 === 0 && cellen.every((c, i) => i % 2 === 0 || kanWaardeZijn(c));
  return !paren;
}

// In a row of cells, labels and their values alternate from the row's start:
// a label in a value's place is a value ("Jan Jansen\tErfgenaam\tKrijgt de
// woning", "Naam\tJansen\tRol\tErfgenaam\tAandeel\t50%"), and the cell
// after it none of its. Only a row that starts near it is looked at.
function inWaardeCel(text, at) {
  const voor = text.slice(Math.max(0, at - MAX_KOPRIJ), at);
  const begin = voor.lastIndexOf('\n');
  if (begin < 0 && at > MAX_KOPRIJ) return false;
  const cellen = voor.slice(begin + 1).trimStart().split(CELGRENS);
  return cellen.length % 2 === 0;
}

// `partikelVooraan`: a particle may open the name, since first names in
// plain case stand beside it ("DE SMET Els") or an honorific names a person
// before it ("DHR. DE VRIES"); otherwise it would open a heading.
function capitalsNameOk(name, partikelVooraan = false) {
  const all = words(name);
  const named = all.map((w, i) => [w, i]).filter(([w]) => !INITIALEN.test(w));
  if (named.length === 0) return false;
  const bad = ([w, i]) => {
    const t = titel(w);
    const inside = (i > 0 || partikelVooraan) && i < all.length - 1;
    const stop = STOPWOORDEN.has(t) && !(HOOFD_PARTIKELS.has(t) && inside);
    return stop || INSTELLING_BEGIN.has(t) || INSTELLING_EIND.has(t) || ZELFSTANDIG_NAAMWOORD.test(t);
  };
  if (named.some(bad)) return false;
  return named.length > 1 || named[0][0].length >= MIN_HOOFDLETTER_WOORD;
}

// A plain-case word beside a surname in capitals that is no first name.
function geenVoornaam(w) {
  return STOPWOORDEN.has(w) || INSTELLING_BEGIN.has(w) || INSTELLING_EIND.has(w) || VELDKOPPEN.has(w)
    || ZELFSTANDIG_NAAMWOORD.test(w) || isStraat(w) || KANTOORWOORD.test(w) || RECHTSVORM.test(w);
}

// Of a name with its surname in capitals, in either order ("DE SMET Els",
// "Els DE SMET"), the part that is a name: first names after the surname end
// before a word that is none ("PEETERS Kerkstraat"); '' when no part is. A
// surname in capitals needs a vowel ("KPN Zakelijk" is a firm) and is no
// public body ("UWV Amsterdam").
function gemengdeNaam(name) {
  const w = name.split(/[ \u00A0]/);
  const hoofd = (x) => IN_HOOFDLETTERS.test(x) || INITIALEN.test(x);
  const kop = w.findIndex((x) => !hoofd(x));
  let achternaam;
  let end = w.length;
  if (kop > 0) {
    achternaam = w.slice(0, kop);
    for (end = kop; end < w.length && !geenVoornaam(w[end]);) end++;
    if (end === kop) return '';
  } else {
    const n = w.findIndex(hoofd);
    if (w.slice(0, n).some(geenVoornaam)) return '';
    achternaam = w.slice(n);
  }
  const value = name.slice(0, w.slice(0, end).join(' ').length);
  const klinker = KLINKER.test(achternaam.filter((x) => !INITIALEN.test(x)).join(''));
  return klinker && capitalsNameOk(achternaam.join(' '), true) && naamOk(value, true) ? value : '';
}

// Where a name ends before a particle and a place: "te", "in" or "op" and
// a word that is no particle, after a surname ("Jan Jansen te Gent", "JAN
// JANSEN TE GENT"); after initials or a first name the particle opens the
// surname ("Jan te Velde", "J. TE VELDE", "Anna in 't Veld"). -1 where none.
function plaatsNaNaam(w) {
  return w.findIndex((x, i) => i > 0 && i < w.length - 1 && PLAATS_PARTIKELS.has(x.toLowerCase())
    && RE_HOOFDLETTER.test(w[i + 1]) && !TUSSENVOEGSELS.has(w[i + 1].toLowerCase())
    && !INITIALEN.test(w[i - 1]) && !VOORNAMEN.has(titel(w[i - 1])));
}

// A deed's "VAN BELGISCHE NATIONALITEIT" after a name: the particle opens no surname.
const nationaliteit = (w, i) => i > 0 && w[i].toLowerCase() === 'van' && /^nationaliteit/i.test(w[i + 2] ?? '');

// An abbreviation or office word after a name word ("S. YILDIZ BSN", "J.J.
// BAKKER ACCOUNTANTS"); after initials or a particle it is the surname ("P.
// TEL", "VAN DER AA").
function naNaamWoord(w, i) {
  const naamWoord = i > 0 && !INITIALEN.test(w[i - 1]) && !TUSSENVOEGSELS.has(w[i - 1].toLowerCase());
  return naamWoord && (RE_NA_NAAM.test(w[i]) || KANTOORWOORD.test(titel(w[i])));
}

// A run in capitals may go on past the name ("JAN JANSEN WONENDE TE
// AMSTERDAM VERKLAART HET VOLGENDE"): up to a word that is no name word, the
// longest run of its first words that reads as a name, so that every given
// name is kept and the text after it is not. Cut short, one word is no name
// ("DE HEER JAN VAN").
function capitalsNameVooraan(run, partikelVooraan) {
  const alle = run.split(/[ \u00A0]/);
  const plaats = plaatsNaNaam(alle);
  const eind = alle.findIndex((x, i) => GEEN_NAAMWOORD.has(titel(x)) || i === plaats || naNaamWoord(alle, i) || nationaliteit(alle, i));
  const w = eind < 0 ? alle : alle.slice(0, eind);
  for (let n = w.length; n > 0 && (n > 1 || w.length === 1); n--) {
    const name = run.slice(0, w.slice(0, n).join(' ').length);
    if (capitalsNameOk(name, partikelVooraan)) return name;
  }
  return '';
}

function hoofdletterNamen(text) {
  const hits = [];
  for (const m of treffers(RE_AANHEF_HOOFD, text)) {
    const gemengd = m[2] ? gemengdeNaam(m[1] + m[2]) : '';
    const value = gemengd || capitalsNameVooraan(m[1], !TER_ATTENTIE.test(m[0]));
    if (value) naamHit(hits, groupStart(m, 1), value);
  }
  return hits;
}

// A name that a label, honorific or enumeration announces: with its surname
// in capitals as written, else trimmed and checked as any name; where the
// capitals are no surname ("Jan Jansen LLM", "Jan Jansen OF"), the name
// before them. `ervoor` is the text from the match's start to the name.
function aangekondigdeNaam(hits, start, name, rol, ervoor = '') {
  const hoofd = words(name).some((w) => IN_HOOFDLETTERS.test(w));
  const value = hoofd ? gemengdeNaam(name) : '';
  if (value) {
    naamHit(hits, start, value, rol);
    return;
  }
  const gewoon = hoofd ? gewoneNaamVooraan(name) : name;
  if (gewoon) persoonHit(hits, start, zonderZetel(ervoor, gewoon), { rol, aangekondigd: true });
}

// Initials that spell an abbreviation ("B.V.", "N.B.").
const isAfkorting = (initialen) => GEEN_VOORLETTERS.has(initialen.replace(/[^\p{Lu}]/gu, ''));

// A name in capitals after its initials, up to the words after it; none
// where the initials spell an abbreviation ("B.V. HOLDING").
function hoofdNaNaVoorletters(hits, start, run, rol) {
  if (isAfkorting(/^(?:\p{Lu}\.[ \u00A0]?)+/u.exec(run)[0])) return;
  const value = capitalsNameVooraan(run, true);
  if (value) naamHit(hits, start, value, rol);
}

// The name in plain case that `name` begins with, if any.
function gewoneNaamVooraan(name) {
  RE_NAAM_VOORAAN.lastIndex = 0;
  return RE_NAAM_VOORAAN.exec(name)?.[0];
}

export function personenMetLabel(text) {
  const hits = hoofdletterNamen(text);
  for (const m of treffers(RE_VELD, text)) {
    if (inLangerLabel(text, m.index, m[1])) continue;
    const rol = rolVan(m[1]);
    const name = m[2] ?? m[3];
    if (!name) {
      if (LIJST_LABEL.test(m[1])) lijstNamen(hits, text, m.index + m[0].length, rol);
      continue;
    }
    if (ALLEEN_LABEL.test(name) || (!m[0].includes(':') && (isKopRij(text, m.index) || inWaardeCel(text, m.index) || isTabelKop(text, m.index)))) continue;
    if (m[3]) hoofdNaNaVoorletters(hits, groupStart(m, 3), m[3], rol);
    else aangekondigdeNaam(hits, groupStart(m, 2), m[2], rol);
    vervolgNamen(hits, text, m.index + m[0].length, rol);
  }
  for (const m of text.matchAll(RE_VOORLETTERS_VELD)) {
    persoonHit(hits, groupStart(m, 1), m[1].trimEnd(), { aangekondigd: true });
  }
  for (const m of treffers(RE_AANHEF, text)) {
    const start = groupStart(m, 1);
    const ervoor = text.slice(m.index, start);
    aangekondigdeNaam(hits, start, m[1], undefined, ervoor);
    if (zonderZetel(ervoor, m[1]) === '') {
      RE_NAAM_NA_ZETEL.lastIndex = m.index + m[0].length;
      const naam = RE_NAAM_NA_ZETEL.exec(text);
      if (naam) persoonHit(hits, naam.indices[1][0], naam[1], { aangekondigd: true });
    }
    vervolgNamen(hits, text, m.index + m[0].length);
  }
  return eindVoorFirma(text, hits, true);
}

// One name per list item, for as long as the lines are items.
function lijstNamen(hits, text, pos, rol) {
  RE_LIJST_ITEM.lastIndex = pos;
  for (let m; (m = RE_LIJST_ITEM.exec(text)) && volgt(NA_LIJST_ITEM, text, m);) {
    persoonHit(hits, groupStart(m, 1), m[1], { rol, aangekondigd: true });
    RE_LIJST_ITEM.lastIndex = NA_LIJST_ITEM.lastIndex;
  }
}

function voorletterNaamOk(m) {
  return !isAfkorting(m[1]) && !STOPWOORDEN.has(laatsteWoord(m[2]));
}

// The name that the last word of a name with particles opens, when that
// word is a first name followed by particles and a surname of its own.
function eigenNaamErna(text, name, end) {
  const laatste = laatsteWoord(name);
  if (!VOORNAMEN.has(laatste)) return null;
  RE_EIGEN_ACHTERNAAM.lastIndex = end;
  const rest = RE_EIGEN_ACHTERNAAM.exec(text);
  return rest && { name: laatste + rest[0], start: end - laatste.length };
}

// Whether a name with particles is the surname of a name before it followed
// by a firm: "de Ruiter van Ruiter Administratie" is de Ruiter of Ruiter
// Administratie. A first name opens a name of its own ("van Jan de Vries
// Advies").
function firmaStaartVan(text, start, name, end) {
  RE_WOORD_NA.lastIndex = end;
  const erna = RE_WOORD_NA.exec(text);
  if (!erna || !KANTOORWOORD.test(erna[1]) || VOORNAMEN.has(name.split(' ')[0])) return false;
  return PARTIKEL_ERVOOR.test(text.slice(Math.max(0, start - 8), start));
}

// "van" and a surname at a name's end, and a firm's word after it: the
// firm named after that surname ("M. Ruiter van Ruiter Administratie").
// The person's own surname after "van" opens the firm before any word of
// it ("Jan Bakker van Bakker Bouw B.V.").
const RE_VAN_STAART = new RegExp(SP + 'van' + SP + '(' + WOORD + ')$', 'u');
const RE_FIRMAWOORD_NA = new RegExp(SP + '(?:' + FIRMAWOORD + String.raw`)(?![\p{L}\p{N}])`, 'uy');
const RE_WOORD_ERNA = new RegExp(SP + String.raw`[\p{Lu}\p{N}&]`, 'uy');

// A name does not run on into the firm after it: it ends before "van" when
// a surname stands there. Before it a first name alone keeps "van" as its
// own particle ("Jan van Dijk Advies"). A surname alone ends there where
// the text announces it (`aangekondigd`); found by its shape only, it gives
// way to a name with initials or a first name that ends at it ("de heer M.
// Ruiter van Ruiter Administratie"), and else stays as it was.
function eindVoorFirma(text, hits, aangekondigd) {
  const alleen = [];
  for (const h of hits) {
    const staart = h.cat === 'PERSOON' && RE_VAN_STAART.exec(h.value);
    if (!staart) continue;
    const ervoor = h.value.slice(0, staart.index);
    const w = words(ervoor);
    const firma = naVolgt(RE_FIRMAWOORD_NA, text, h.end) || (staart[1] === w.at(-1) && naVolgt(RE_WOORD_ERNA, text, h.end));
    if (!firma || !/\p{Ll}$/u.test(ervoor) || VOORNAMEN.has(w.at(-1))) continue;
    if (w.length === 1 && !aangekondigd) {
      alleen.push({ h, eind: h.start + ervoor.length });
      continue;
    }
    h.value = ervoor;
    h.end = h.start + ervoor.length;
  }
  const langer = (h, eind) => hits.some((x) => x.cat === 'PERSOON' && x.start < h.start && x.end === eind);
  const wijkt = new Set(alleen.filter(({ h, eind }) => langer(h, eind) || aangekondigdTot(text, h, eind)).map(({ h }) => h));
  return wijkt.size ? hits.filter((h) => !wijkt.has(h)) : hits;
}

// Whether the text announces a name that ends at `eind`, inside hit
// `h`: read around it only, as this is rare.
const VENSTER = 80;
function aangekondigdTot(text, h, eind) {
  const from = Math.max(0, h.start - VENSTER);
  return personenMetLabel(text.slice(from, h.end + VENSTER)).some((a) => from + a.start <= h.start && from + a.end === eind);
}

// A surname that opens with its particle capitalised, with no first name,
// before the rest of a firm's name is that firm's ("Van der Berg Advies",
// "Van 't Hek Vastgoed Beheer"): where the firm's name ends, else -1.
function firmaNaAchternaam(text, name, end) {
  if (!HOOFD_TV.has(name.slice(0, name.indexOf(' ')))) return -1;
  return naVolgt(RE_FIRMA_NA, text, end) ? RE_FIRMA_NA.lastIndex : -1;
}

// A capitalised particle last opens the firm after the name ("A. van Dijk
// van Van Dijk Advies").
function tussenvoegselNaamOk(name) {
  const w = name.split(' ');
  const first = w[0];
  const last = w[w.length - 1];
  if (INSTELLING_BEGIN.has(first) || INSTELLING_EIND.has(last) || STRAAT_BEGIN.has(first) || HOOFD_TV.has(last)) return false;
  if (ZELFSTANDIG_NAAMWOORD.test(first) || WERKWOORD_MEERVOUD.test(first)) return false;
  return !RE_INSTELLING_SLOT.test(last) && /^\p{Lu}/u.test(name);
}

export function personenZonderLabel(text) {
  const hits = [];
  for (const m of text.matchAll(RE_VOORLETTERS)) {
    if (voorletterNaamOk(m)) persoonHit(hits, m.index, m[0]);
  }
  RE_TUSSENVOEGSEL.lastIndex = 0;
  for (let m; (m = RE_TUSSENVOEGSEL.exec(text));) {
    const end = m.index + m[1].length;
    const eigen = eigenNaamErna(text, m[1], end);
    if (eigen) {
      if (tussenvoegselNaamOk(eigen.name)) persoonHit(hits, eigen.start, eigen.name);
      // On after that name, not from inside it ("van Marieke van Dijk van de Rabobank").
      RE_TUSSENVOEGSEL.lastIndex = eigen.start + eigen.name.length;
      continue;
    }
    const name = zonderVraagwerkwoord(stopwoordVooraan(m[1]));
    if (!tussenvoegselNaamOk(name)) continue;
    const firma = firmaNaAchternaam(text, name, end);
    if (firma > end) hits.push({ start: end - name.length, end: firma, cat: 'BEDRIJF', value: text.slice(end - name.length, firma) });
    else if (!firmaStaartVan(text, end - name.length, name, end)) persoonHit(hits, end - name.length, name);
  }
  for (const m of text.matchAll(RE_ONDERTEKENING)) {
    if (!volgt(NA_ONDERTEKENING, text, m)) continue;
    const start = groupStart(m, 1);
    if (KANTOORWOORD.test(m[1])) hits.push({ start, end: start + m[1].length, cat: 'BEDRIJF', value: m[1] });
    else persoonHit(hits, start, m[1], { aangekondigd: true });
  }
  for (const m of text.matchAll(RE_ONDERTEKENING_FIRMA)) {
    if (!volgt(NA_ONDERTEKENING, text, m)) continue;
    const firma = m[1].trim();
    if (RECHTSVORM.test(firma) || KANTOORWOORD.test(firma)) persoonHit(hits, groupStart(m, 2), m[2], { aangekondigd: true });
  }
  for (const m of text.matchAll(RE_GROET)) {
    if (!volgt(NA_GROET, text, m)) continue;
    for (const group of [1, 2]) {
      if (m[group] && !GEEN_AANSPREEKNAAM.test(m[group])) persoonHit(hits, groupStart(m, group), m[group], { aangekondigd: true });
    }
  }
  return eindVoorFirma(text, hits, false);
}

// A firm named after its partners: names joined by "&" before an office
// word ("Claeys & Desmet Accountancy", "Hendriks & Bos Accountants") is one
// firm, not persons. Read from each "&", only the words around it: first
// those after it, which must hold the office word. Either side may have
// initials ("M. Claeys & L. Desmet Accountancy").
const PARTNERNAAM = '(?:' + VL + ')?(?:(?:' + WOORD + '|' + TV_NAAM + ')' + SP + '){0,3}' + WOORD;
const RE_FIRMA_NA_EN = new RegExp(SP + '?(' + PARTNERNAAM + String.raw`)(?![\p{L}\p{N}])`, 'uy');
// The names before it, read backwards from the "&".
const RE_FIRMA_VOOR_EN = new RegExp(String.raw`(?<=(?<![\p{L}\p{N}'’.\-])(` + PARTNERNAAM + ')(' + SP + '?))&', 'uy');
// Services are no partners ("Jaarrekening & Advies", "Fiscaal & Juridisch
// Advies"): every word around the "&" reads as a name, and an office word
// right after it names persons ("Dekker & Partners").
const KANTOOR_PERSONEN = /^(?:Partners|Adviseurs|Advocaten|Notarissen|Accountants)$/;
const geenPartner = (w) => ZELFSTANDIG_NAAMWOORD.test(w) || INSTELLING_BEGIN.has(w) || INSTELLING_EIND.has(w);

export function firmasVanNamen(text) {
  const hits = [];
  for (let en = text.indexOf('&'); en >= 0; en = text.indexOf('&', en + 1)) {
    RE_FIRMA_NA_EN.lastIndex = en + 1;
    const na = RE_FIRMA_NA_EN.exec(text);
    const erna = na ? na[1].split(/[ \u00A0]/) : [];
    const kantoor = erna.findIndex((w) => KANTOORWOORD.test(w));
    if (kantoor < 0 || (kantoor === 0 && !KANTOOR_PERSONEN.test(erna[0]))) continue;
    RE_FIRMA_VOOR_EN.lastIndex = en;
    const voor = RE_FIRMA_VOOR_EN.exec(text);
    const namen = voor ? zonderVraagwerkwoord(stripStopwoorden(voor[1]), 2) : '';
    if (!/^\p{Lu}/u.test(namen) || [...words(namen), ...erna.slice(0, kantoor)].some(geenPartner)) continue;
    const start = en - voor[2].length - namen.length;
    const end = na.index + na[0].length - na[1].length + erna.slice(0, kantoor + 1).join(' ').length;
    hits.push({ start, end, cat: 'BEDRIJF', value: text.slice(start, end) });
  }
  return hits;
}

// A firm found by its legal form starts at its owner's surname after "van",
// not at the owner before it ("P. Bakker van Bakker Holding B.V."), where
// the text gives that owner as a person; else the firm keeps the owner in.
const RE_EIGENAAR_VOORAF = new RegExp(String.raw`^(?<eigenaar>(?:\p{Lu}\.` + SP + '?)*(?:' + WOORD + SP + ')?(?:' + TV_NAAM + SP + '){0,2}(?<achternaam>'
  + WOORD + '))' + SP + 'van' + SP + String.raw`\k<achternaam>(?=` + SP + ')', 'u');
export function zonderEigenaar(value, text, start) {
  const m = RE_EIGENAAR_VOORAF.exec(value);
  if (!m) return value;
  const eind = start + m.groups.eigenaar.length;
  const from = Math.max(0, start - VENSTER);
  const venster = text.slice(from, start + value.length);
  const isEigenaar = (h) => h.cat === 'PERSOON' && from + h.start <= start && from + h.end === eind;
  if (!personenMetLabel(venster).some(isEigenaar) && !personenZonderLabel(venster).some(isEigenaar)) return value;
  return value.slice(m[0].length - m.groups.achternaam.length);
}

// Leading stop words, numbers, lower-case words and the verb of a question
// ("2023 van Bakker Bouw B.V.", "Kan Bakker Bouw B.V." become "Bakker Bouw
// B.V.").
export function stripStopwoorden(value) {
  let w = words(String(value ?? ''));
  for (;;) {
    const before = w.length;
    w = words(zonderVraagwerkwoord(stopwoordVooraan(w.join(' '))));
    let i = 0;
    while (w.length - i > 1 && /^\p{Ll}/u.test(w[i])) i++;
    w = w.slice(i);
    if (w.length === before) return w.join(' ');
  }
}
