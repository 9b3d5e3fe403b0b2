// A render puts the tabs, rows and paragraphs that changed in anew, and with them
// the element that had the focus; the keyboard would fall back to the page
// and lose its place among thousands of rows. These find that element again.

// Before a render: when the focus is inside `houder`, `zoeker` makes a finder
// for its element; after the render, the returned action gives the focus to
// what the finder finds, when the old element is gone.
export function houdFocus(houder, zoeker) {
  const el = document.activeElement;
  const vind = el && el !== houder && houder.contains(el) ? zoeker(el) : null;
  return () => {
    if (vind && !el.isConnected) vind()?.focus({ preventScroll: true });
  };
}

// A control of the entity list: the same control of the same group header,
// or of the same row; when that row's entity is deleted, of the row after it,
// else of the row before it, else the add field of the emptied list.
export function controleInLijst(el) {
  const rij = el.closest('.ent-rij, .ent-groep');
  if (!rij || !el.classList.length) return null;
  const controle = [...el.classList].map((c) => `.${CSS.escape(c)}`).join('');
  if (!rij.classList.contains('ent-rij')) return () => document.querySelector(`#ent-lijst .ent-groep[data-cat="${rij.dataset.cat}"] ${controle}`);
  const rijen = [...document.querySelectorAll('#ent-lijst .ent-rij')];
  const i = rijen.indexOf(rij);
  const ids = [rij, rijen[i + 1], rijen[i - 1]].filter(Boolean).map((r) => r.dataset.id);
  return () => ids.map((id) => document.querySelector(`#ent-lijst .ent-rij[data-id="${id}"] ${controle}`)).find(Boolean)
    ?? document.getElementById('nieuw-waarde');
}

// A document tab: the tab of the same document.
export function tabVanDoc(el) {
  const id = el.dataset.id;
  return () => document.querySelector(`#doc-tabs button[data-id="${CSS.escape(id)}"]`);
}

// A marking of the preview: the same entity's marking at the same position
// among that entity's markings.
const markingenVan = (id) => document.querySelectorAll(`#preview mark.ent[data-id="${id}"]`);

export function markingInVoorbeeld(el) {
  const mark = el.closest('mark.ent');
  if (!mark) return null;
  const id = mark.dataset.id;
  const n = Array.prototype.indexOf.call(markingenVan(id), mark);
  return () => markingenVan(id)[n];
}
