// Le banc du site de l'élève, servi par outils/serveur-site.py :
// - le temps jusqu'à Lancer actif (Python chargé dans son worker), à la
//   première visite (profil neuf) et au rechargement (service worker et
//   caches en place), cinq fois chacun, médianes ;
// - le candidat de départ en mode 1 (90 601 échanges) dans Chromium, contre
//   brevano-duel 1 -- python3 sur la même machine, mesurés côte à côte
//   (cinq fois chacun, médianes).
// Avec un site de référence (une version antérieure construite à part), les
// temps jusqu'à Lancer des deux sites sont pris tour à tour, sur la même
// machine au même moment : leur rapport tient même sur une machine chargée.
//   node bench/banc_site.mjs [build/defaut/bin/brevano-duel] [build/navigateur/site] [site de référence]
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const racine = resolve(new URL('..', import.meta.url).pathname);
const { chromium } = createRequire(join(racine, 'tests/navigateur/'))('playwright-core');
const [duel, site] = [process.argv[2] ?? 'build/defaut/bin/brevano-duel', process.argv[3] ?? 'build/navigateur/site']
  .map((chemin) => resolve(chemin));
const reference = process.argv[4] ? resolve(process.argv[4]) : null;
const candidat = join(racine, 'exemples/candidat.py');
const mediane = (t) => [...t].sort((a, b) => a - b)[Math.floor(t.length / 2)];
const FOIS = 5;
const secondes = (ms) => `${(ms / 1000).toFixed(2)} s`;

const natifs = [];
for (let i = 0; i < FOIS; i++) {
  const debut = performance.now();
  spawnSync(duel, ['1', '--', 'python3', candidat], { stdio: 'ignore' });
  natifs.push(performance.now() - debut);
}

const ouvre = () => chromium.launchPersistentContext(mkdtempSync(join(tmpdir(), 'banc-site-')), {
  executablePath: '/usr/bin/chromium', headless: true,
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  viewport: { width: 1280, height: 720 },
});
const lancerActif = (onglet) => onglet.waitForFunction(() => document.getElementById('lancer')?.disabled === false,
  null, { timeout: 120000 });

const serveurs = [];
const sers = (dossier) => {
  const serveur = spawn('python3', ['-u', join(racine, 'outils/serveur-site.py'), '--port', '0', dossier],
    { stdio: ['ignore', 'pipe', 'ignore'] });
  serveurs.push(serveur);
  return new Promise((resolu) => serveur.stdout.on('data', (m) => {
    const port = /127\.0\.0\.1:(\d+)/.exec(String(m));
    if (port) resolu(`http://127.0.0.1:${port[1]}/`);
  }));
};

// Première visite puis rechargement, dans un profil neuf.
async function jusquALancer(adresse, premieres, rechargements) {
  const contexte = await ouvre();
  const onglet = await contexte.newPage();
  let debut = performance.now();
  await onglet.goto(adresse);
  await lancerActif(onglet);
  premieres.push(performance.now() - debut);
  debut = performance.now();
  await onglet.reload();
  await lancerActif(onglet);
  rechargements.push(performance.now() - debut);
  await contexte.close();
}

try {
  const adresse = await sers(site);
  const adresseDeReference = reference && await sers(reference);
  const premieres = [], rechargements = [], premieresRef = [], rechargementsRef = [];
  for (let i = 0; i < FOIS; i++) {
    await jusquALancer(adresse, premieres, rechargements);
    if (reference) await jusquALancer(adresseDeReference, premieresRef, rechargementsRef);
  }
  const contexte = await ouvre();
  const onglet = await contexte.newPage();
  await onglet.goto(adresse);
  const pages = [];
  for (let i = 0; i < FOIS; i++) {
    await lancerActif(onglet);
    await onglet.selectOption('#mode', '1');
    const debut = performance.now();
    await onglet.click('#lancer');
    await onglet.waitForFunction(() => document.getElementById('bilan').textContent !== '', null, { timeout: 600000 });
    pages.push(performance.now() - debut);
  }
  await contexte.close();
  const rapport = mediane(pages) / mediane(natifs);
  console.log(`Lancer actif, première visite  : ${secondes(mediane(premieres))}   (${premieres.map(secondes).join(', ')})`);
  console.log(`Lancer actif, rechargement     : ${secondes(mediane(rechargements))}   (${rechargements.map(secondes).join(', ')})`);
  if (reference) {
    console.log(`  référence, première visite   : ${secondes(mediane(premieresRef))}   rapport ${(mediane(premieres) / mediane(premieresRef)).toFixed(2)}`);
    console.log(`  référence, rechargement      : ${secondes(mediane(rechargementsRef))}   rapport ${(mediane(rechargements) / mediane(rechargementsRef)).toFixed(2)}`);
  }
  console.log(`mode 1, brevano-duel -- python3 : ${secondes(mediane(natifs))}`);
  console.log(`mode 1, dans Chromium          : ${secondes(mediane(pages))}   rapport ${rapport.toFixed(2)}   objectif ≤ 3 ${rapport <= 3 ? '✓' : '✗'}`);
} finally {
  for (const serveur of serveurs) process.kill(serveur.pid);
}
