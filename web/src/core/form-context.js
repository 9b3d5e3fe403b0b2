// What stands around a written form: whether the text writes it as part of
// another name, and the person's own name words beside it.
//
// A form shorter than the value ("Hendriks" of Lotte Hendriks, "Sint" of
// Sint-Niklaas, "D Accountancy" of Desmet Accountancy) is a false hit inside
// a longer name that the text itself writes: "Sint-Truiden", "C&D
// Accountancy", "Hendriks & Bos Accountants", "IKEA Gent". Replacing it there
// would restore a word of another name. A person's form beside more of that
// person's own name words ("De Smet Els", "de Graaf, Bram") takes those
// words along, so the AI reads one placeholder and the value comes back once.
//
// Each condition is a pattern source, so that the one expression and the
// fast search test the very same thing.
import { NA_FIRMA, SP } from './building-blocks.js';
import { holdsAt } from './forms.js';
import { alsGelezen, capFirst, escRe } from './normalise.js';
import { KORTE_ACHTERNAAM, gewoneNaam, naamDelen } from './variants.js';
import { TUSSENVOEGSELS } from './vocabulary.js';
import { INITIALEN } from './words.js';

const WORD = String.raw`\p{Lu}[\p{L}'’\-]*`;
const PARTICLES = String.raw`(?:van|de|der|den|het|ter|ten|te|'t)`;

// Glued to "&" ("C&D"): for every form but the value itself.
const GLUED_BEFORE = '(?<!&)';
const GLUED_AFTER = '(?!&)';
// An initial right after a capital and a dot or hyphen stands inside a
// longer capitalised word: "P. Jansen" in "J.P. Jansen".
const INITIAL_INSIDE = String.raw`(?<!\p{Lu}[.\-])`;
// A part joined by a hyphen to a capitalised word ("Sint-Truiden",
// "Kuipers-Jansen", "Jansen-van Dam"), or within names joined by "&"
// ("Hendriks & Bos Accountants", "Özdemir Bouw & Onderhoud", "C&D Accountancy").
const HYPHEN_BEFORE = String.raw`(?<!\p{Lu}[\p{L}'’]*-)`;
const HYPHEN_AFTER = String.raw`(?!-(?:` + PARTICLES + SP + String.raw`)*\p{Lu})`;
const AMPERSAND_BEFORE = String.raw`(?<!\p{Lu}[\p{L}'’.]*` + SP + '?&' + SP + '?(?:' + WORD + SP + '){0,2})';
const AMPERSAND_AFTER = '(?!(?:' + SP + WORD + '){0,2}' + SP + String.raw`?&` + SP + String.raw`?\p{Lu}\p{Ll})`;
// A part of a place or firm after the words that join another place's name
// ("Katwijk aan den Rijn", "Wijk bij Duurstede").
const PLACE_JOIN_BEFORE = String.raw`(?<!\p{Lu}[\p{L}'’\-]*` + SP + '(?:aan|op|bij|in|onder|over)(?:' + SP + "(?:den|de|der|het|'t))?" + SP + ')';

const isInitialForm = (form) => /^(?:(?:\p{Lu}\.)+|\p{Lu})\s/u.test(form);

// A word as the text may write it: as in the value, in capitals, or with
// only its first letter capitalised. Never in lower case: "roos" is no name.
function asWritten(w) {
  const forms = new Set([w, w.toUpperCase(), capFirst(w.toLowerCase())]);
  return [...forms].map(escRe).join('|');
}

// A person's name words that may stand beside a form of it: no particles,
// no initials.
function nameWords(value) {
  return gewoneNaam(value).split(' ')
    .filter((w) => w.length > 1 && /^\p{Lu}/u.test(w) && !INITIALEN.test(w) && !TUSSENVOEGSELS.has(w.toLowerCase()));
}

// For entity `ent`, how each of its forms relates to the value, as the
// conditions around it in the text: formContext(ent)(f) gives { before,
// after } pattern sources (possibly empty), the words of a person's form
// that may wrap onto the next line (see wrapSource) and the person's own
// name words the form leaves out (see suffixSource). Forms that relate alike
// share one record.
export function formContext(ent) {
  const value = alsGelezen(ent.value);
  const words = value.toLowerCase().split(' ');
  const inValue = new Set(words);
  let pieces = null;
  // After a part of a firm or place another capitalised word makes another
  // name: "IKEA Gent" beside IKEA Delft. After a person's surname it may be
  // a place ("De Smet Antwerpen"); the surname guard weighs that. Made once,
  // on the first part that needs it.
  let other = null;
  const otherWord = () => (other ??= '(?!' + SP + '(?!(?:' + value.split(' ').flatMap((w) => [w, ...w.split('-')]).filter(Boolean)
    .map(asWritten).join('|') + String.raw`)(?![\p{L}\p{N}]))\p{Lu})`);
  let own = null;
  const records = new Map();
  // A form in capitals or capitalised relates as the form itself does.
  return (f) => {
    const initial = isInitialForm(f);
    const lower = f.toLowerCase();
    const key = (initial ? 'i' : 'n') + lower;
    let record = records.get(key);
    if (!record) {
      const inForm = lower.split(/\s+/);
      const whole = inForm.length === words.length && inForm.every((w) => inValue.has(w));
      pieces ??= new Set(words.flatMap((w) => [w, ...w.split('-')]));
      const part = !whole && inForm.every((w) => pieces.has(w));
      let before = whole ? '' : GLUED_BEFORE;
      let after = whole ? '' : GLUED_AFTER;
      if (initial) before += INITIAL_INSIDE;
      if (part) {
        before += HYPHEN_BEFORE + AMPERSAND_BEFORE + (ent.cat === 'PERSOON' ? '' : PLACE_JOIN_BEFORE);
        after += HYPHEN_AFTER + AMPERSAND_AFTER + (ent.cat === 'PERSOON' ? '' : otherWord());
      }
      own ??= ent.cat === 'PERSOON' ? nameWords(value) : [];
      record = {
        before,
        after,
        rest: own.filter((w) => !inForm.includes(w.toLowerCase())),
        wrapped: ent.cat === 'PERSOON' && inForm.length > 1 ? f.split(/\s+/) : null,
        wrap: null,
        suffix: null,
        compiled: null,
      };
      records.set(key, record);
    }
    return record;
  };
}

// A person's name may wrap onto the next line ("Jan\nJansen" in a PDF
// paragraph), but not where that line goes on as a firm's name
// ("Karel\nDekker Bouw B.V."): the words on it are the firm's. The source of
// that condition after the form, which holds only where the match runs over
// a line break; '' for a form of one word or no person's. Made on first use.
export const wrapSource = (context) => (context.wrap ??= context.wrapped ? notIntoFirm(context.wrapped) : '');

function notIntoFirm(words) {
  const tails = words.slice(1).map((_, k) => words.slice(k + 1).map((w) => '(?:' + asWritten(w) + ')').join(String.raw`[ \t\u00A0]+`));
  return String.raw`(?!(?<=\n[ \t\u00A0]*(?:` + tails.join('|') + '))' + NA_FIRMA + ')';
}

// The source of the person's own name words that the form leaves out, taken
// along right after it (blanks, the comma of a list "de Graaf, Bram", or the
// tabs between the cells of split name columns "Bakker\tPiet"), as many as
// there are; '' when it leaves none out. Made on first use.
export const suffixSource = (context) => (context.suffix ??= ownWordsAfter(context.rest));

const CELLS = SP + String.raw`*\t[\t \u00A0]*`;

function ownWordsAfter(rest) {
  if (!rest.length) return '';
  // A word of its own: "Jan" of "Jan-Willem" is no own first name.
  const word = '(?:' + rest.map(asWritten).join('|') + String.raw`)(?![\p{L}\p{N}]|-\p{L})`;
  const between = SP + '+|' + CELLS;
  return '(?:(?:,' + SP + '*|' + between + ')' + word + '(?:(?:' + between + ')' + word + '){0,' + (rest.length - 1) + '})?';
}

// The conditions of a form context compiled, kept with the context: made
// when a match first needs them, gone with the matcher.
function compiled(context) {
  context.compiled ??= {
    before: context.before && new RegExp(context.before, 'uy'),
    after: context.after && new RegExp(context.after, 'uy'),
    wrap: undefined,
    suffix: null,
  };
  return context.compiled;
}

// The wrapped-name condition holds the firm pattern whole: compiled only for
// a match that runs over a line break, as few do, or a client list of
// thousands of persons spent seconds on it.
function wrapCondition(context) {
  const c = compiled(context);
  if (c.wrap === undefined) c.wrap = wrapSource(context) && new RegExp(context.wrap, 'uy');
  return c.wrap;
}

// Whether the text writes the match from start to end as part of another name.
export function inOtherName(context, text, start, end) {
  const { before, after } = compiled(context);
  if ((before && !holdsAt(before, text, start)) || (after && !holdsAt(after, text, end))) return true;
  if (!spansLineBreak(text, start, end)) return false;
  const wrap = wrapCondition(context);
  return Boolean(wrap) && !holdsAt(wrap, text, end);
}

function spansLineBreak(text, start, end) {
  for (let i = start; i < end; i++) if (text.charCodeAt(i) === 10) return true;
  return false;
}

// Where the person's own words beside the match end.
export function ownWordsEnd(context, text, end) {
  if (!context.rest.length) return end;
  const c = compiled(context);
  c.suffix ??= new RegExp(suffixSource(context), 'uy');
  c.suffix.lastIndex = end;
  return end + c.suffix.exec(text)[0].length;
}

// A person's first names with its surname in another case than the value
// writes it ("Pieter VAN DAM", "Roger VERMEERSCH" of VERMEERSCH Roger
// Jozef), as search forms beside its variants; and the name as a list sorted
// by surname writes it in its columns ("Dijk\tvan\tJan"), where the surname
// alone is no form that takes the first names along: after its particle, or
// too short to stand alone ("Bos\tPiet").
export function personFormsBeside(ent) {
  if (ent.cat !== 'PERSOON') return [];
  const { voor, achter } = naamDelen(gewoneNaam(alsGelezen(ent.value)));
  if (!voor.length || voor.every((w) => TUSSENVOEGSELS.has(w.toLowerCase()))) return [];
  const firsts = [voor.join(' ')];
  if (voor.length > 1 && /^\p{Lu}\p{Ll}/u.test(voor[0])) firsts.push(voor[0]);
  const surname = achter.join(' ');
  const surnames = new Set([surname, capFirst(surname), surname.toUpperCase()]);
  const forms = firsts.flatMap((first) => [...surnames].map((s) => first + ' ' + s));
  const kern = achter.findIndex((w) => !TUSSENVOEGSELS.has(w) || w !== w.toLowerCase());
  if (kern > 0 || (kern === 0 && achter.length === 1 && achter[0].length <= KORTE_ACHTERNAAM)) {
    forms.push([...achter.slice(kern), ...achter.slice(0, kern), ...voor].join(' '));
  }
  return forms;
}
