// Names in a mail's header lines ("Van: Jan Jansen <jan.jansen@ziggo.nl>",
// "Aan:", "CC:", "From:", "Namens", "Verzonden door") and names directly
// before their own address in angle brackets, as pasted threads and quoted
// replies hold them. A public body, a firm, a group ("alle medewerkers") or
// a no-reply sender is nobody's name.
import { NAAM } from './building-blocks.js';
import {
  HOOFD_TV, INSTELLING_BEGIN, STOPWOORDEN, TUSSENVOEGSELS,
} from './vocabulary.js';
import {
  GEEN_AANSPREEKNAAM, KANTOORWOORD, RECHTSVORM, ZELFSTANDIG_NAAMWOORD, hoofdletterVarianten, isOverheid, titel, words,
} from './words.js';
import { leesAlle, persoonVerzoek } from './label-values.js';

const labels = (list) => list.map(hoofdletterVarianten).join('|');
// The header lines that name a person ("namens" and "verzonden door" also
// without a colon), and those that only show that the lines around them
// are a mail's header.
const PERSOON_KOPPEN = ['van', 'aan', 'cc', 'bcc', 'from', 'to'];
const NAMENS_KOPPEN = ['namens', 'verzonden door'];
const ANDERE_KOPPEN = ['verzonden', 'sent', 'datum', 'date', 'onderwerp', 'subject', 'beantwoorden aan', 'reply-to'];
// A quoted reply's lines may start with ">".
const REGELBEGIN = String.raw`^[ \t>]*`;
const RE_PERSOON_KOP = new RegExp(
  REGELBEGIN + '(?:' + labels(PERSOON_KOPPEN) + String.raw`)[ \t]*:[ \t]*|` + REGELBEGIN + '(?:'
    + labels(NAMENS_KOPPEN) + String.raw`)(?:[ \t]*:)?[ \t]+`,
  'gmu',
);
const RE_MAIL_KOP = new RegExp(REGELBEGIN + '(?:' + labels([...PERSOON_KOPPEN, ...NAMENS_KOPPEN, ...ANDERE_KOPPEN]) + String.raw`)[ \t]*:`, 'u');

// Items of an address list: split at semicolons, at a comma after an
// address, and at "namens" ("Secretariaat namens Jan Bakker").
const RE_ITEM = /[^;]+?(?=;|,(?<=[>\]],)|\snamens\s|$)/gu;
const ITEM_SCHEIDING = /^(?:[;,]|\snamens\s)/u;
// The address of an item, in angle brackets, or as Outlook writes it.
const IN_HAKEN = String.raw`<([^<>\s@]+)@[^<>\s]+>`;
const RE_ADRES = new RegExp(IN_HAKEN + String.raw`|\[mailto:([^\]\s@]+)@[^\]\s]+\]`, 'u');
const GEEN_AFZENDER = /^(?:no-?reply|do-?not-?reply|donotreply|mailer-daemon|postmaster|notifications?|nieuwsbrief|newsletter)/i;
// The mailbox of a function, alone or before its firm ("Helpdesk Exact").
const FUNCTIEBUS = /^(?:Info|Support|Helpdesk|Servicedesk|Service|Klantenservice|Klantcontact|Contact|Secretariaat|Sales|Verkoop|Inkoop|Personeelszaken|Debiteuren|Crediteuren|Facturen|Backoffice)$/;
const MAX_ERVOOR = 100;
// The name that ends where the address begins, or the quoted name there.
const NAAM_AAN_EIND = new RegExp(String.raw`(?<![\p{L}\p{N}])(?:` + NAAM + String.raw`)$`, 'u');
const GEQUOTE_EIND = /(["'])([^"'\n]+)\1$/u;
const RE_ADRES_OVERAL = new RegExp(IN_HAKEN, 'gu');

// Whether a mail's display name may name a person: not a public body, a
// group or a mailbox of a service, nor a sender that takes no reply.
export function mailNaamPersoon(naam, adres = '') {
  // A surname may open with its particles ("van Dijk, Anna", "de Vries"), in
  // capitals only before a comma and the first names ("Van Hove, Marc"):
  // "De Zonnebloem" may be a firm.
  const alle = words(naam);
  const partikel = (x) => TUSSENVOEGSELS.has(x) || (naam.includes(',') && HOOFD_TV.has(x));
  const naPartikels = alle.findIndex((x) => !partikel(x));
  const w = naPartikels > 0 && /^\p{Lu}/u.test(alle[naPartikels]) ? alle.slice(naPartikels) : alle;
  if (!w.length || naam.includes('@') || GEEN_AFZENDER.test(adres.split('@')[0]) || isOverheid(naam)) return false;
  const eerste = titel(w[0].charAt(0).toUpperCase() + w[0].slice(1));
  if (STOPWOORDEN.has(eerste) || GEEN_AANSPREEKNAAM.test(eerste) || FUNCTIEBUS.test(eerste) || INSTELLING_BEGIN.has(eerste)) return false;
  return w.length > 1 || !ZELFSTANDIG_NAAMWOORD.test(w[0]);
}

// The person that `naam`, standing at `start`, names, read as after a label.
function naamVerzoek(verzoeken, naam, start, adres) {
  const bare = naam.replace(/^[\s"']+/, '');
  const value = bare.replace(/[\s"']+$/, '');
  // A firm's name is found by its legal form, if at all.
  if (!value || RECHTSVORM.test(value) || KANTOORWOORD.test(value) || !mailNaamPersoon(value, adres)) return;
  verzoeken.push(persoonVerzoek('Naam', value, start + naam.length - bare.length));
}

// Whether the line at `start` stands among a mail's header lines: its value
// holds an address, or the line above or below is a header line too.
function inMailkop(text, start, end) {
  if (text.slice(start, end).includes('@')) return true;
  const boven = text.lastIndexOf('\n', start - 2) + 1;
  if (start > 0 && RE_MAIL_KOP.test(text.slice(boven, start - 1))) return true;
  if (end >= text.length) return false;
  const onderEind = text.indexOf('\n', end + 1);
  return RE_MAIL_KOP.test(text.slice(end + 1, onderEind < 0 ? text.length : onderEind));
}

// `lees(cat, text)` gives the hits that a category's detectors find in a text.
export function mailNamen(text, lees) {
  const verzoeken = [];
  // The header lines read, in text order: a name before an address there is read already.
  const gelezen = [];
  for (const m of text.matchAll(RE_PERSOON_KOP)) {
    const begin = m.index + m[0].length;
    let end = text.indexOf('\n', begin);
    if (end < 0) end = text.length;
    if (!inMailkop(text, m.index, end)) continue;
    gelezen.push([begin, end]);
    const waarde = text.slice(begin, end).replace(/\r$/, '');
    for (const item of waarde.matchAll(RE_ITEM)) {
      const deel = item[0].replace(ITEM_SCHEIDING, '');
      const start = begin + item.index + item[0].length - deel.length;
      const adres = RE_ADRES.exec(deel);
      if (adres) naamVerzoek(verzoeken, deel.slice(0, adres.index), start, adres[1] ?? adres[2]);
      else if (!deel.includes('@')) naamVerzoek(verzoeken, deel, start, '');
    }
  }
  let kop = 0;
  for (const m of text.matchAll(RE_ADRES_OVERAL)) {
    while (kop < gelezen.length && gelezen[kop][1] < m.index) kop++;
    if (kop < gelezen.length && gelezen[kop][0] <= m.index) continue;
    const venster = text.slice(Math.max(0, m.index - MAX_ERVOOR), m.index);
    const vanaf = m.index - venster.length + venster.lastIndexOf('\n') + 1;
    const ervoor = text.slice(vanaf, m.index).trimEnd();
    const naam = GEQUOTE_EIND.exec(ervoor)?.[2] ?? NAAM_AAN_EIND.exec(ervoor)?.[0];
    if (naam) naamVerzoek(verzoeken, naam, vanaf + ervoor.lastIndexOf(naam), m[1]);
  }
  return leesAlle(verzoeken, lees);
}
