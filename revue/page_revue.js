'use strict';
const D = JSON.parse(document.getElementById('donnees').textContent);
const NS = 'http://www.w3.org/2000/svg';
const carte = document.getElementById('carte');
const el = (nom, attrs, parent) => {
  const e = document.createElementNS(NS, nom);
  for (const [k, v] of Object.entries(attrs)) e.setAttribute(k, v);
  if (parent) parent.appendChild(e);
  return e;
};

// Projection : longitude et latitude en coordonnées de la carte.
const lat = D.stations.map(s => s[1]), lon = D.stations.map(s => s[2]);
const minLon = Math.min(...lon), maxLon = Math.max(...lon), minLat = Math.min(...lat), maxLat = Math.max(...lat);
const kx = Math.cos((minLat + maxLat) / 2 * Math.PI / 180);
const echelle = 960 / Math.max((maxLon - minLon) * kx, maxLat - minLat);
const X = s => 20 + (lon[s] - minLon) * kx * echelle, Y = s => 20 + (maxLat - lat[s]) * echelle;
carte.setAttribute('viewBox', `0 0 ${Math.ceil(40 + (maxLon - minLon) * kx * echelle)} ${Math.ceil(40 + (maxLat - minLat) * echelle)}`);
const fond = el('g', {}, carte), chemins = el('g', {}, carte);
const voisins = D.stations.map(() => []);
for (const [a, b] of D.aretes) {
  el('line', { x1: X(a), y1: Y(a), x2: X(b), y2: Y(b), 'data-a': a, 'data-b': b }, fond);
  voisins[a].push(b); voisins[b].push(a);
}
D.stations.forEach((s, i) => {
  const c = el('circle', { cx: X(i), cy: Y(i), r: 3, class: 'station', 'data-station': i }, fond);
  el('title', {}, c).textContent = `${i} : ${s[0]}`;
});

function largeur(depart) {
  const d = D.stations.map(() => -1), file = [depart];
  d[depart] = 0;
  for (let i = 0; i < file.length; i++) for (const v of voisins[file[i]]) if (d[v] < 0) { d[v] = d[file[i]] + 1; file.push(v); }
  return d;
}
const nom = s => (s >= 0 && s < D.stations.length) ? `${s} (${D.stations[s][0]})` : String(s);

if (D.jeu) jeu(); else questionnaire();

function jeu() {
  const COULEURS = ['#FF0000', '#0066FF', '#00FF00'], IDS = ['voleur', 'gendarme1', 'gendarme2'];
  const traces = COULEURS.map(c => el('polyline', { stroke: c, points: '' }, chemins));
  const marques = IDS.map((id, i) => el('circle', { id, r: i ? 6 : 8, fill: COULEURS[i], stroke: '#000', 'stroke-width': 1, 'data-station': '' }, carte));
  // La légende, des mêmes couleurs : qui est qui ; chaque pion dit sa
  // station au survol (title) et au clavier (il prend le focus).
  const QUI = ['voleur', 'gendarme 1', 'gendarme 2'];
  const titres = marques.map(m => { m.setAttribute('tabindex', '0'); return el('title', {}, m); });
  QUI.forEach((qui, i) => {
    const entree = document.getElementById('legende').appendChild(document.createElement('span'));
    const pion = entree.appendChild(document.createElement('span'));
    pion.textContent = '\u25CF';
    pion.style.color = COULEURS[i];
    pion.setAttribute('aria-hidden', 'true');
    entree.append(` ${qui}  `);
  });
  const liste = document.getElementById('parties');
  D.parties.forEach((p, i) => {
    const li = document.createElement('li');
    li.dataset.partie = i + 1;
    li.dataset.issue = p.prise ? p.prise : (p.interdite ? 'interdite' : 'perdue');
    li.textContent = `partie ${D.premiere + i} : ` + (p.prise ? `prise à la ronde ${p.prise}` :
      p.interdite ? `coup interdit à la ronde ${p.r.length / 3}` : (p.finie ? 'perdue' : 'inachevée'));
    li.addEventListener('click', () => montre(i + 1, 1));
    liste.appendChild(li);
  });
  let partie = 1, ronde = 1, minuterie = null;
  const rondes = k => D.parties[k - 1].r.length / 3;
  function montre(k, r) {
    if (!D.parties.length) return;
    partie = Math.min(Math.max(1, k), D.parties.length);
    ronde = Math.min(Math.max(1, r), rondes(partie));
    const r3 = D.parties[partie - 1].r;
    // Le voleur de chaque ronde ; avant qu'on le connaisse, il n'est nulle part.
    // Un coup interdit n'est pas suivi : ses gendarmes restent où ils étaient,
    // et le saut est dessiné à part.
    const p = D.parties[partie - 1];
    const interdite = p.interdite && ronde === rondes(partie);
    const stations = [[], [], []];
    for (let i = 0; i < (interdite ? ronde - 1 : ronde); i++) {
      stations[1].push(r3[3 * i]); stations[2].push(r3[3 * i + 1]);
      if (r3[3 * i + 2] >= 0) stations[0].push(r3[3 * i + 2]);
    }
    montre_le_coup_interdit(interdite ? [r3[3 * ronde - 3], r3[3 * ronde - 2]] : null, stations);
    stations.forEach((s, i) => {
      traces[i].setAttribute('points', s.map(v => `${X(v)},${Y(v)}`).join(' '));
      const ici = s.length ? s[s.length - 1] : -1;
      marques[i].setAttribute('data-station', ici >= 0 ? ici : '');
      titres[i].textContent = `${QUI[i]} : ${nom(ici)}`;
      marques[i].setAttribute('visibility', ici >= 0 ? 'visible' : 'hidden');
      // Deux marques sur une même station sont décalées, pour que chacune se voie.
      const deja = stations.slice(0, i).filter(t => t.length && t[t.length - 1] === ici).length;
      if (ici >= 0) { marques[i].setAttribute('cx', X(ici) + 7 * deja); marques[i].setAttribute('cy', Y(ici)); }
    });
    document.getElementById('position').textContent =
      (D.parties.length > 1 ? `partie ${partie} sur ${D.parties.length}` : `partie ${D.premiere}`) +
      `, ronde ${ronde} sur ${rondes(partie)}` +
      (p.prise && ronde === p.prise ? ' : voleur pris' : '') +
      (interdite ? ' : coup interdit' : '') +
      ` — voleur ${nom(stations[0].at(-1) ?? -1)}, gendarmes ${nom(stations[1].at(-1))} et ${nom(stations[2].at(-1))}`;
    for (const li of liste.children) li.classList.toggle('courante', Number(li.dataset.partie) === partie);
    history.replaceState(null, '', `#partie=${partie}&ronde=${ronde}`);
  }
  // Le saut de chaque gendarme fautif, en tirets rouges de sa station à
  // celle demandée, et son étiquette ; une station qui n'existe pas est
  // écrite à côté du gendarme.
  const sauts = el('g', { id: 'coup-interdit' }, carte);
  function montre_le_coup_interdit(demandees, stations) {
    sauts.replaceChildren();
    if (!demandees) return;
    demandees.forEach((vers, g) => {
      const depuis = stations[g + 1].at(-1);
      const existe = vers >= 0 && vers < D.stations.length;
      const permis = existe && (depuis === undefined || depuis === vers || voisins[depuis].includes(vers));
      if (permis) return;
      const ancre = depuis === undefined ? vers : depuis;
      if (existe && depuis !== undefined)
        el('line', { class: 'interdit', 'data-gendarme': g + 1, x1: X(depuis), y1: Y(depuis), x2: X(vers), y2: Y(vers) }, sauts);
      const ici = existe ? vers : ancre;
      if (ici === undefined || ici < 0 || ici >= D.stations.length) return;
      el('text', { class: 'interdit', 'data-gendarme': g + 1, x: X(ici) + 10, y: Y(ici) - 8 - 16 * g }, sauts).textContent =
        `gendarme ${g + 1} : coup interdit vers ${vers}` + (existe ? '' : ' (pas une station)');
    });
  }
  function visibles() { return [...liste.children].filter(li => !li.hidden).map(li => Number(li.dataset.partie)); }
  function voisine(sens) {
    const v = visibles(), i = v.indexOf(partie);
    if (!v.length) return;
    montre(i < 0 ? v[0] : v[Math.min(Math.max(0, i + sens), v.length - 1)], 1);
  }
  function joue() {
    if (minuterie) { clearInterval(minuterie); minuterie = null; return; }
    minuterie = setInterval(() => {
      if (ronde >= rondes(partie)) { clearInterval(minuterie); minuterie = null; return; }
      montre(partie, ronde + 1);
    }, 300);
  }
  document.addEventListener('keydown', e => {
    const actions = { ArrowLeft: () => montre(partie, ronde - 1), ArrowRight: () => montre(partie, ronde + 1),
      ArrowUp: () => voisine(-1), ArrowDown: () => voisine(1), ' ': joue };
    if (actions[e.key]) { e.preventDefault(); actions[e.key](); }
  });
  document.getElementById('perdues').addEventListener('change', e => {
    for (const li of liste.children) li.hidden = e.target.checked && li.dataset.issue !== 'perdue';
  });
  document.getElementById('tri').addEventListener('change', e => {
    const cle = li => e.target.value === 'prise' ? (Number(li.dataset.issue) || 1000) : 0;
    [...liste.children].sort((a, b) => cle(a) - cle(b) || a.dataset.partie - b.dataset.partie).forEach(li => liste.appendChild(li));
  });
  // Histogramme des rondes de prise, par dizaines, et des parties perdues.
  const h = document.getElementById('histogramme'), compte = new Array(11).fill(0);
  for (const p of D.parties) if (!p.interdite) compte[p.prise ? Math.floor((p.prise - 1) / 10) : 10]++;
  const haut = Math.max(1, ...compte);
  compte.forEach((n, i) => {
    const hb = n * 80 / haut;
    el('title', {}, el('rect', { x: 5 + i * 26, y: 90 - hb, width: 22, height: hb }, h)).textContent =
      i < 10 ? `${n} prises aux rondes ${10 * i + 1} à ${10 * i + 10}` : `${n} perdues`;
    el('text', { x: 5 + i * 26, y: 102 }, h).textContent = i < 10 ? String(10 * i + 1) : 'perd.';
  });
  // Sans adresse, la page s'ouvre sur le coup interdit, s'il y en a un.
  const fautive = D.parties.findIndex(p => p.interdite) + 1;
  function depuisLAdresse() {
    const m = /partie=(\d+)(?:&ronde=(\d+))?/.exec(location.hash);
    if (m) montre(Number(m[1]), m[2] ? Number(m[2]) : 1);
    else if (fautive) montre(fautive, rondes(fautive));
    else montre(1, 1);
  }
  window.addEventListener('hashchange', depuisLAdresse);
  depuisLAdresse();
}

function questionnaire() {
  const corps = document.querySelector('#erreurs tbody');
  D.erreurs.forEach(e => {
    const tr = document.createElement('tr');
    const question = D.mode === 3 ? nom(e.a) : `${nom(e.a)} → ${nom(e.b)}`;
    const recu = D.mode === 2 ? `${e.x} ${e.y}` : String(e.x);
    const attendu = D.mode === 2 ? `${e.d}, puis ${e.h.join(' ou ')}` : String(e.attendu);
    for (const t of [e.q, question, recu, attendu]) tr.appendChild(document.createElement('td')).textContent = t;
    if (D.mode === 2) tr.addEventListener('click', () => dessine(e, tr));
    corps.appendChild(tr);
  });
  // Les plus courts chemins de a à b : les liaisons u–v avec da[u] + 1 + db[v] = da[b].
  function dessine(e, tr) {
    for (const t of corps.children) t.classList.toggle('choisie', t === tr);
    const da = largeur(e.a), db = largeur(e.b);
    for (const l of fond.querySelectorAll('line')) {
      const a = Number(l.dataset.a), b = Number(l.dataset.b);
      l.classList.toggle('chemin', da[a] + 1 + db[b] === da[e.b] || da[b] + 1 + db[a] === da[e.b]);
    }
    for (const c of fond.querySelectorAll('circle')) c.classList.toggle('bout', [e.a, e.b].includes(Number(c.dataset.station)));
  }
}
