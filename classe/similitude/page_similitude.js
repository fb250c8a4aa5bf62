// similitude.html : survoler un fragment commun l'avive des deux côtés ; y
// cliquer mène à son pendant (le lien même, sans script). Choisir un élève
// sous « Toutes les paires » montre la part de chaque autre, que
// brevano-classe a écrite dans la page (#parts) : le script la range et
// l'affiche, sans rien calculer.
'use strict';
document.addEventListener('mouseover', (evenement) => {
  const fragment = evenement.target.closest('a.f');
  for (const vif of document.querySelectorAll('a.f.vif')) vif.classList.remove('vif');
  if (!fragment) return;
  const section = fragment.closest('section');
  for (const pareil of section.querySelectorAll(`a.f[data-f="${fragment.dataset.f}"]`)) pareil.classList.add('vif');
});

const choix = document.getElementById('eleve');
if (choix) {
  const donnees = JSON.parse(document.getElementById('parts').textContent);
  const noms = [...choix.options].slice(1).map((option) => option.textContent);
  const n = noms.length;
  const verifiees = new Set(donnees.verifiees);
  const detaillees = new Map(donnees.detaillees.map(([a, b, rang]) => [`${a},${b}`, rang]));
  // La place de la paire a < b dans le triangle des parts.
  const place = (a, b) => a * n - (a * (a + 1)) / 2 + (b - a - 1);
  const montre = () => {
    const table = document.getElementById('avec');
    const corps = table.querySelector('tbody');
    corps.replaceChildren();
    table.hidden = choix.value === '';
    if (table.hidden) return;
    const eleve = Number(choix.value);
    const lignes = [];
    for (let autre = 0; autre < n; autre++) {
      if (autre === eleve) continue;
      const [a, b] = eleve < autre ? [eleve, autre] : [autre, eleve];
      const k = place(a, b);
      lignes.push({ autre, part: donnees.parts[k], exacte: verifiees.has(k), rang: detaillees.get(`${a},${b}`) });
    }
    lignes.sort((x, y) => y.part - x.part || x.autre - y.autre);
    for (const ligne of lignes) {
      const tr = corps.insertRow();
      const nom = tr.insertCell();
      if (ligne.rang === undefined) {
        nom.textContent = noms[ligne.autre];
      } else {
        const lien = document.createElement('a');
        lien.href = `#paire${ligne.rang}`;
        lien.textContent = noms[ligne.autre];
        nom.append(lien);
      }
      const part = tr.insertCell();
      part.className = 'n';
      part.textContent = (ligne.exacte ? '' : '≈ ') + (ligne.part / 100).toFixed(2).replace('.', ',');
    }
  };
  choix.addEventListener('change', montre);
  montre();
}
