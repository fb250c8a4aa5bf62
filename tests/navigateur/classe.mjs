// Note une petite classe avec brevano-classe, ouvre classe.html dans
// Chromium sans tête et vérifie ce qu'un enseignant verrait : une ligne par
// rendu, le tri par colonne (dans un sens, puis dans l'autre), aucune erreur
// JavaScript, aucune requête hors du fichier. La capture d'écran est
// laissée dans le répertoire de sortie.
//   node classe.mjs <brevano-classe> <candidat compilé> <exemples> <répertoire de sortie>
import { spawnSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import assert from 'node:assert/strict';
import { chromium } from 'playwright-core';

const [classe, candidat, exemples, sortie] = process.argv.slice(2);
const dossier = mkdtempSync(join(tmpdir(), 'brevano-classe-navigateur-'));
const rendus = join(dossier, 'rendus');
mkdirSync(join(rendus, 'ada'), { recursive: true });
copyFileSync(candidat, join(rendus, 'ada', 'candidat'));
spawnSync('chmod', ['+x', join(rendus, 'ada', 'candidat')]);
copyFileSync(join(exemples, 'candidat.c'), join(rendus, 'blaise.c'));
copyFileSync(join(exemples, 'candidat.py'), join(rendus, 'claude.py'));
writeFileSync(join(rendus, 'dijkstra.cpp'), 'int main() { return }\n');
writeFileSync(join(rendus, 'euler.py'), 'import sys\nsys.stdin.readline()\nprint("?", flush=True)\nsys.stdin.read()\n');
writeFileSync(join(rendus, 'fermat.txt'), 'la marge est trop étroite\n');

const r = spawnSync(classe, ['note', '--modes', '3,4', rendus, join(dossier, 'resultats')],
  { encoding: 'utf8' });
assert.equal(r.status, 0, r.stderr);

mkdirSync(sortie, { recursive: true });
const contexte = await chromium.launchPersistentContext(join(dossier, 'profil'), {
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  viewport: { width: 1000, height: 720 },
});
try {
  const onglet = await contexte.newPage();
  const erreurs = [];
  const requetes = [];
  onglet.on('pageerror', (e) => erreurs.push(`exception : ${e.message}`));
  onglet.on('console', (m) => { if (m.type() === 'error') erreurs.push(`console : ${m.text()}`); });
  onglet.on('request', (q) => { if (!q.url().startsWith('file:')) requetes.push(q.url()); });
  await onglet.goto(pathToFileURL(join(dossier, 'resultats', 'classe.html')).href, { waitUntil: 'load' });

  const colonne = (n) => onglet.evaluate((n) =>
    [...document.querySelectorAll('#classe tbody tr')].map((tr) => tr.cells[n].textContent), n);
  const identifiants = await colonne(0);
  assert.deepEqual(identifiants, ['ada', 'blaise', 'claude', 'dijkstra', 'euler', 'fermat'], 'une ligne par rendu');

  const enTetes = await onglet.evaluate(() => [...document.querySelectorAll('#classe th')].map((th) => th.textContent));
  // Les notes, jamais une somme de scores bruts de modes différents.
  assert.ok(!enTetes.includes('total'), `pas de colonne total : ${enTetes}`);
  const total = enTetes.findIndex((t) => t.startsWith('note'));
  assert.ok(total > 0, `colonne note : ${enTetes}`);
  await onglet.click(`#classe th:nth-child(${total + 1})`);
  const croissants = (await colonne(total)).map(Number);
  assert.deepEqual(croissants, [...croissants].sort((a, b) => a - b), 'tri croissant des notes');
  await onglet.click(`#classe th:nth-child(${total + 1})`);
  const decroissants = (await colonne(total)).map(Number);
  assert.deepEqual(decroissants, [...decroissants].sort((a, b) => b - a), 'puis décroissant');
  await onglet.click('#classe th:nth-child(1)');
  assert.deepEqual(await colonne(0), identifiants, 'tri par identifiant');

  assert.equal(await onglet.locator('.histogrammes svg').count(), 2, 'un histogramme par mode');
  assert.ok((await onglet.locator('#verdicts li').count()) >= 3, 'les verdicts comptés');
  await onglet.screenshot({ path: join(sortie, 'classe.png'), fullPage: true });
  assert.deepEqual(erreurs, [], 'aucune erreur JavaScript');
  assert.deepEqual(requetes, [], 'aucune requête réseau');
  console.log('classe.html : 6 lignes, tri, histogrammes, ni erreur ni requête');
} finally {
  await contexte.close();
}
