// The floating selection bar and the popover of a marking.
import { op, veilig } from '../bind.js';
import { gewijzigd } from '../change.js';
import { entById, voegToe } from '../entities.js';
import { A, esc } from '../globals.js';
import { bijWissel } from '../router.js';
import { S } from '../session.js';
import { schoonSelectie } from '../text.js';
import { $, toast } from '../ui.js';
import { flashRij, renderMarkeren, verwijderEnt } from './view.js';

// The quick categories of the selection bar, on the keys 1 to 5.
export const HOOFD_CATS = ['PERSOON', 'BEDRIJF', 'ADRES', 'PLAATS', 'OVERIG'];

let selTekst = '';
let popId = null;
// The marking the popover was opened on: the focus goes back to it.
let popMark = null;

export function plaats(el, rect) {
  el.classList.add('open');
  const maxLinks = document.documentElement.clientWidth - el.offsetWidth - 8;
  const links = Math.max(8, Math.min(rect.left, maxLinks));
  el.style.left = `${links + window.scrollX}px`;
  el.style.top = `${rect.bottom + 8 + window.scrollY}px`;
}

function sluitPop() {
  $('ent-pop').classList.remove('open');
  popId = null;
  popMark = null;
}

export function verbergZwevend() {
  $('sel-balk').classList.remove('open');
  sluitPop();
}

function kop(tekst) {
  const kort = tekst.length > 60 ? `${tekst.slice(0, 57)}…` : tekst;
  return `“${kort}” vervangen als:`;
}

export function toonSelBalk(rect) {
  const cats = A().CATS;
  const snel = HOOFD_CATS.map((c, i) => `<button type="button" class="btn btn-ghost" data-cat="${c}" title="Sneltoets ${i + 1}"><span class="toets">${i + 1}</span> ${esc(cats[c].label)}</button>`).join('');
  const meer = Object.keys(cats).filter((c) => !HOOFD_CATS.includes(c))
    .map((c) => `<option value="${c}">${esc(cats[c].label)}</option>`).join('');
  const groepen = Object.keys(cats).filter((c) => !cats[c].num).map((c) => {
    const ents = S.ents.filter((e) => e.cat === c);
    if (!ents.length) return '';
    const opties = ents.map((e) => `<option value="${e.id}">${esc(`[${e.label}] ${e.value.slice(0, 40)}`)}</option>`).join('');
    return `<optgroup label="${esc(cats[c].label)}">${opties}</optgroup>`;
  }).join('');
  const koppel = groepen
    ? `<div class="scheiding"></div><div class="knoppen"><span class="dim">Of hetzelfde als: </span><select data-rol="koppel"><option value="">kies…</option>${groepen}</select></div>`
    : '';
  const balk = $('sel-balk');
  balk.innerHTML = `<div class="zwevend-kop">${esc(kop(selTekst))}</div>
    <div class="knoppen snel">${snel}<select data-rol="meer"><option value="">Meer…</option>${meer}</select></div>${koppel}`;
  plaats(balk, rect);
}

// The focus goes into the popover, so that its buttons are the next Tab stops.
export function toonEntPop(e, rect) {
  popId = e.id;
  const pop = $('ent-pop');
  pop.innerHTML = `<div class="zwevend-kop" id="ent-pop-kop">${esc(`[${e.label}] ${e.value}`)}</div>
    <div class="knoppen">
      <button type="button" class="btn btn-klein" data-actie="schakel">${e.active ? 'Niet vervangen' : 'Wel vervangen'}</button>
      <button type="button" class="btn btn-ghost btn-klein" data-actie="lijst">Toon in lijst</button>
      <button type="button" class="btn btn-ghost btn-klein btn-gevaar" data-actie="weg">Verwijderen</button>
    </div>`;
  plaats(pop, rect);
  pop.querySelector('button').focus();
}

function openPop(mark) {
  const e = entById(Number(mark.dataset.id));
  if (!e) return false;
  $('sel-balk').classList.remove('open');
  toonEntPop(e, mark.getBoundingClientRect());
  popMark = mark;
  return true;
}

// Tab and Shift+Tab go round the popover's buttons until it closes.
function houdInPop(ev) {
  const knoppen = [...$('ent-pop').querySelectorAll('button')];
  const eerste = knoppen[0];
  const laatste = knoppen[knoppen.length - 1];
  const naar = ev.shiftKey ? (document.activeElement === eerste && laatste) : (document.activeElement === laatste && eerste);
  if (!naar) return;
  ev.preventDefault();
  naar.focus();
}

// Where the focus goes when the marking's entity is deleted: the next marking
// of another entity, else the one before it, else the display choice just
// above the preview, so that the keyboard stays where it was working.
function naVerwijderen(mark) {
  const alle = [...$('preview').querySelectorAll('mark.ent')];
  const i = alle.indexOf(mark);
  const ander = (m) => m.dataset.id !== mark.dataset.id;
  return alle.slice(i + 1).find(ander) ?? alle.slice(0, i).reverse().find(ander) ?? $('seg-weergave').querySelector('.on');
}

function popActie(actie) {
  const e = entById(popId);
  const mark = popMark;
  if (!actie || !e) return;
  verbergZwevend();
  if (actie === 'schakel') {
    mark?.focus();
    e.active = !e.active;
    gewijzigd();
    renderMarkeren();
  } else if (actie === 'lijst') {
    flashRij(e.id);
    $('ent-lijst').querySelector(`.ent-rij[data-id="${e.id}"] .ent-aan`)?.focus({ preventScroll: true });
  } else if (actie === 'weg') {
    if (mark?.isConnected) naVerwijderen(mark)?.focus();
    verwijderEnt(e);
  }
}

function sluitEnWis() {
  verbergZwevend();
  getSelection().removeAllRanges();
}

export function markeer(cat) {
  const e = voegToe(cat, selTekst, false);
  sluitEnWis();
  if (!e) return;
  gewijzigd();
  renderMarkeren();
  flashRij(e.id);
  const varianten = e.variants.length > 1 ? ` (met ${e.variants.length - 1} varianten)` : '';
  toast(`Vervangen door [${e.label}]${varianten}.`);
}

export function koppel(id) {
  const e = entById(id);
  sluitEnWis();
  if (!e) return;
  e.variants = A().dedupe(e.cat, [...e.variants, selTekst]);
  gewijzigd();
  renderMarkeren();
  flashRij(e.id);
  toast(`"${selTekst}" wordt nu ook [${e.label}].`);
}

function naMuisOp(ev) {
  const preview = $('preview');
  const sel = getSelection();
  const tekst = schoonSelectie(sel.toString());
  const begin = sel.rangeCount ? sel.getRangeAt(0) : null;
  if (!sel.isCollapsed && begin && preview.contains(begin.startContainer) && tekst.length >= 2 && tekst.length <= 150) {
    selTekst = tekst;
    sluitPop();
    toonSelBalk(begin.getBoundingClientRect());
    return;
  }
  const mark = ev.target.closest?.('mark.ent');
  if (mark && sel.isCollapsed) openPop(mark);
}

const inVeld = (el) => el && ['INPUT', 'TEXTAREA', 'SELECT'].includes(el.tagName);

export function bindZwevend() {
  bijWissel(verbergZwevend);
  op($('preview'), 'mouseup', (ev) => setTimeout(() => veilig(() => naMuisOp(ev)), 0));
  // Enter on a focused marking opens its popover, as a click does.
  op($('preview'), 'keydown', (ev) => {
    const mark = ev.key === 'Enter' && ev.target.closest?.('mark.ent');
    if (mark && openPop(mark)) ev.preventDefault();
  });
  const balk = $('sel-balk');
  op(balk, 'mousedown', (ev) => {
    if (!ev.target.closest('select, option')) ev.preventDefault();
  });
  op(balk, 'click', (ev) => {
    const knop = ev.target.closest('button[data-cat]');
    if (knop) markeer(knop.dataset.cat);
  });
  op(balk, 'change', (ev) => {
    const rol = ev.target.dataset.rol;
    if (!ev.target.value) return;
    if (rol === 'meer') markeer(ev.target.value);
    else if (rol === 'koppel') koppel(Number(ev.target.value));
  });
  op($('ent-pop'), 'click', (ev) => popActie(ev.target.closest('[data-actie]')?.dataset.actie));
  op($('ent-pop'), 'keydown', (ev) => {
    if (ev.key === 'Tab') houdInPop(ev);
  });
  op(document, 'mousedown', (ev) => {
    if (!ev.target.closest?.('.zwevend, #preview')) verbergZwevend();
  });
  // The popover belongs to the marking it was opened on: the focus going on to
  // anything else (Tab after a click in the text beside it) closes it.
  op(document, 'focusin', (ev) => {
    if (popId !== null && !ev.target.closest?.('#ent-pop')) sluitPop();
  });
  op(document, 'keydown', (ev) => {
    if (ev.key === 'Escape') {
      const mark = popMark;
      verbergZwevend();
      if (mark?.isConnected) mark.focus();
      return;
    }
    const n = Number(ev.key);
    if (!balk.classList.contains('open') || !(n >= 1 && n <= 5) || ev.ctrlKey || ev.altKey || ev.metaKey) return;
    if (inVeld(document.activeElement)) return;
    ev.preventDefault();
    markeer(HOOFD_CATS[n - 1]);
  });
}
