// Search patterns of written forms: how one form of an entity is found in
// text, and the key that ties a match back to its entity. Invisible
// characters never count: the matcher reads text without them, so a form is
// searched without them and its key leaves them out.
import { AFTER } from './boundaries.js';
import { isNumCat } from './categories.js';
import {
  alsGelezen, capFirst, escRe, normNum, zichtbaar,
} from './normalise.js';
import { alleenstaand, veldLabels } from './building-blocks.js';
import { ANDER_GETAL, MAANDEN_KORT, PLAATS_VELDNAMEN } from './vocabulary.js';
import { MUNTWOORD, hoofdletterVarianten } from './words.js';

// What may stand between two characters of a number: a blank, dot or
// hyphen, and in a phone number also the slash after a Belgian zone
// ("0475/12.34.56"); never a tab, which separates the cells of a row.
export const takesSlash = (cat) => cat === 'TELEFOON';
const separatorClass = (cat) => String.raw`(?:(?!\t)` + (takesSlash(cat) ? String.raw`[\s.\-\/]` : String.raw`[\s.\-]`) + ')';

export function searchForms(ent) {
  const forms = [];
  const num = isNumCat(ent.cat);
  for (const v of ent.variants ?? []) {
    const vorm = zichtbaar(v);
    if (num) forms.push(vorm);
    else forms.push(vorm, vorm.toUpperCase(), capFirst(vorm));
  }
  return forms;
}

// The pattern of a form with the conditions of a number around it (`core`),
// and that with its end condition (`body`).
export function formSources(cat, form, context) {
  const core = (context ? context.before : '') + formPattern(cat, form);
  return { core, body: core + AFTER + (context ? context.after : '') };
}

export function formPattern(cat, form) {
  if (!isNumCat(cat)) return form.split(/\s+/).map(escRe).join(String.raw`\s+`);
  const plus = /^\s*\+/.test(form) ? String.raw`\+` : '';
  const short = isShortNumber(form);
  const any = separatorClass(cat) + '?';
  return plus + numberParts(form).map(({ ch, sep }, i) => {
    const c = /[A-Z]/.test(ch) ? '[' + ch + ch.toLowerCase() + ']' : ch;
    if (i === 0) return c;
    if (short) return asWritten(sep) + c;
    // The form's own separators ("+31 (0)20", "2023/0456") are found as written too.
    return (sep ? '(?:' + any + '|' + asWritten(sep) + ')' : any) + c;
  }).join('');
}

const asWritten = (sep) => escRe(sep).replace(/\s/g, String.raw`[^\S\t]`);

// A number of a few digits (a Belgian postcode, a short reference) is made
// of the same digits as amounts, years and times. It is found only as
// written, since separators put between its digits make another number of
// it ("1.000", "10-00"), and only where it stands as a number of its own.
const SHORT = /^\d{1,6}$/;
export const isShortNumber = (form) => SHORT.test(normNum(form));

// Around a short number: no digit joined to it by a dot, comma, colon,
// slash, hyphen or blank ("1.000,00", "12:50", "02 1250 33 44"), no currency
// before it ("€ 1000"), and no currency, "%" or ",-" after it ("1000
// euro"). A currency word is a word of its own: "debiteur 1250" is no amount.
// Nor does it follow a word that names another number, or a year.
const OTHER_NUMBER = String.raw`(?<![\p{L}])(?:` + ANDER_GETAL.map(hoofdletterVarianten).join('|') + String.raw`)\.?|(?<![\p{L}])`
  + MAANDEN_KORT + String.raw`|(?:[Jj]aar|JAAR):?`;
const joinedBefore = (blank) => String.raw`(?<!\p{N}[.,:\/\-` + blank + String.raw`]|[€$£][ \u00A0]?|(?:(?<![\p{L}])`
  + MUNTWOORD + '|' + OTHER_NUMBER + String.raw`)[ \u00A0]?)`;
const NO_AMOUNT_AFTER = String.raw`(?![.,:\/\- \u00A0]\p{N}|,-|[ \u00A0]?(?:[€%]|` + MUNTWOORD + String.raw`(?!\p{L})))`;

// A Belgian postcode stands before its place ("1000 Brussel", also after a
// house number: "Meir 24 2000 Antwerpen"), after its label ("Postcode:
// 2000"), after "B-", or alone in a cell of a postcode column; unlike a year
// or a quantity ("2000 Enveloppen", "8500   Netto te betalen"). Its place is
// a place of the list, found by the matcher. Its label is its own, a place's
// ("Woonplaats: 8500 Kortrijk") or the "te" of a deed ("wonende te 8500
// Kortrijk"), as detection reads them.
// One blank run on either side of the colon: side by side, two runs would
// cost quadratic time behind a long run of blanks.
const POSTCODE_LABEL = '(?:(?:' + alleenstaand('[Pp]ostcode|POSTCODE') + '|' + veldLabels(PLAATS_VELDNAMEN)
  + String.raw`)[ \t\u00A0]*(?::[ \t\u00A0]*)?|` + alleenstaand('te') + String.raw`[ \t]+)`;
const PREFIX = String.raw`(?<![\p{L}\p{N}])B-`;
const BLANKS_AFTER = String.raw`[ \t\u00A0]+`;

// As a pattern source after the postcode's pattern `core`; `places` is the
// alternation of the places' patterns.
export function postcodeStandsSource(core, places) {
  const ways = ['(?<=' + POSTCODE_LABEL + '(?:B-)?' + core + ')', '(?<=' + PREFIX + core + ')'];
  if (places) ways.unshift('(?=' + BLANKS_AFTER + '(?:' + places + '))');
  return '(?:' + ways.join('|') + ')';
}

const LABEL_BEFORE = new RegExp('(?<=' + POSTCODE_LABEL + '(?:B-)?)', 'uy');
const PREFIX_BEFORE = new RegExp('(?<=' + PREFIX + ')', 'uy');
const BLANKS = new RegExp(BLANKS_AFTER, 'y');
const POSTCODE_KOLOM = /(?<![\p{L}])(?:[Pp]ostcode|POSTCODE)(?![\p{L}])/u;

// Whether a zero-width condition (a sticky expression) holds at p.
export function holdsAt(re, text, p) {
  re.lastIndex = p;
  return re.test(text);
}

// Whether the postcode from start to end stands as one; `placeAt(i)` tells
// whether a place of the list begins at i; `kolommen` are the headings of
// the table whose row the text is, its cells joined by tabs.
export function postcodeStands(text, start, end, placeAt, kolommen) {
  if (holdsAt(LABEL_BEFORE, text, start) || holdsAt(PREFIX_BEFORE, text, start)) return true;
  BLANKS.lastIndex = end;
  if (BLANKS.test(text) && placeAt(BLANKS.lastIndex)) return true;
  const heading = kolommen && columnAlone(text, start, end, kolommen);
  return heading !== undefined && POSTCODE_KOLOM.test(heading);
}

// The heading of the column whose cell holds nothing but the postcode from
// start to end (blanks aside, and "B-" before it), else undefined.
function columnAlone(text, start, end, kolommen) {
  const blank = (c) => c === ' ' || c === '\u00A0';
  let from = start;
  if (text.startsWith('B-', from - 2)) from -= 2;
  while (from > 0 && blank(text[from - 1])) from--;
  let to = end;
  while (to < text.length && blank(text[to])) to++;
  if ((from > 0 && text[from - 1] !== '\t') || (to < text.length && text[to] !== '\t')) return undefined;
  let column = 0;
  for (let tab = text.indexOf('\t'); tab >= 0 && tab < from; tab = text.indexOf('\t', tab + 1)) column++;
  return kolommen[column];
}

// A number and a blank before a postcode are its house number when a word
// stands before them ("Meir 24 2000 Antwerpen", "bus 3 2000"), not a group
// of a phone number ("010 414 2000 Fax").
const HOUSE_NUMBER_BEFORE = String.raw`(?:(?<!\p{N}[ \u00A0])|(?<=\p{L}[ \u00A0]\p{N}+[ \u00A0]))`;

// An amount is no number of anyone's: after a currency, or before cents, ",-"
// or a currency word ("€ 1.234.567,00", "123.456.789 EUR").
const NO_CURRENCY_BEFORE = String.raw`(?<![€$£][ \u00A0]?|(?<![\p{L}])` + MUNTWOORD + String.raw`[ \u00A0]?)`;
const NO_AMOUNT_TAIL = String.raw`(?!,(?:\p{N}{1,2}(?!\p{N})|-)|[ \u00A0]?(?:[€%]|` + MUNTWOORD + String.raw`(?!\p{L})))`;

// The conditions before and after a number form, as pattern sources, with
// whether it is short (found only as written) and a postcode (which must
// also stand as one); null for a text form.
export function numberContext(cat, form) {
  if (!isNumCat(cat)) return null;
  if (!isShortNumber(form)) return { before: NO_CURRENCY_BEFORE, after: NO_AMOUNT_TAIL, short: false, postcode: false };
  if (cat !== 'POSTCODE') return { before: joinedBefore(String.raw` \u00A0`), after: NO_AMOUNT_AFTER, short: true, postcode: false };
  return { before: joinedBefore('') + HOUSE_NUMBER_BEFORE, after: NO_AMOUNT_AFTER, short: true, postcode: true };
}

// The letters and digits of a number form (upper case), each with the run of
// other characters before it when that run is more than one blank, dot or
// hyphen, or in a short number when there is any.
export function numberParts(form) {
  const parts = [];
  const short = isShortNumber(form);
  const re = /([^A-Za-z0-9]*)([A-Za-z0-9])/g;
  for (let m; (m = re.exec(form));) {
    const sep = parts.length && (short ? m[1] : !/^[\s.\-]?$/.test(m[1])) ? m[1] : '';
    parts.push({ ch: m[2].toUpperCase(), sep });
  }
  return parts;
}

// The separators a number form's pattern finds as written, by position:
// '' for a form without separators of its own.
export const ownSeparators = (form) => {
  const parts = numberParts(form);
  return parts.some(({ sep }) => sep) ? parts.map(({ sep }) => sep).join('\u0000') : '';
};

export function formKey(cat, form) {
  return isNumCat(cat) ? 'N:' + normNum(form) : textKey(form);
}

export function textKey(form) {
  return 'T:' + alsGelezen(form);
}

// A number form written with its opening parenthesis ("(020) 675 44 10")
// takes that parenthesis along where the text has it, so that the replaced
// span and the value agree.
export const opensWithParen = (cat, form) => isNumCat(cat) && /^\s*\([A-Za-z0-9]/.test(form);

