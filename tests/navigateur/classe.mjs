// Note une petite classe avec brevano-classe, ouvre classe.html dans
// Chromium sans tête et vérifie ce qu'un enseignant verrait : une ligne par
// rendu, le tri par colonne (dans un sens, puis dans l'autre), aucune erreur
// JavaScript, aucune requête hors du fichier ; puis, par son lien, la page
// des similitudes, où la copie d'un élève est trouvée. Les captures d'écran
// sont laissées dans le répertoire de sortie.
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
// Un travail, et sa copie renommée, remise par un autre élève.
const travail = (score, t, s, total, v) => `import sys

def ${score}(${t}, ${s}):
    ${total} = 0
    for i in range(len(${t})):
        ${v} = ${t}[i] * 3 + 1
        if ${v} % 7 == 0 and ${v} > ${s}:
            ${total} = ${total} + ${v} // 2
        elif ${v} % 5 == 1:
            ${total} = ${total} - 1
        while ${total} > 1000:
            ${total} = ${total} - 999
    return ${total}

print(${score}([int(x) for x in sys.stdin.readline().split()], 10), flush=True)
`;
writeFileSync(join(rendus, 'gauss.py'), travail('score', 'tableau', 'seuil', 'total', 'valeur'));
writeFileSync(join(rendus, 'hilbert.py'), travail('points', 'xs', 'lim', 'acc', 'v'));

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
  assert.deepEqual(identifiants, ['ada', 'blaise', 'claude', 'dijkstra', 'euler', 'fermat', 'gauss', 'hilbert'],
    'une ligne par rendu');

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

  // Les similitudes : la copie trouvée, le code de départ (blaise, claude) non.
  await onglet.click('a[href="similitude.html"]');
  await onglet.waitForLoadState('load');
  const paires = await onglet.evaluate(() =>
    [...document.querySelectorAll('#paires tbody tr')].map((tr) => `${tr.cells[0].textContent} ${tr.cells[1].textContent}`));
  assert.deepEqual(paires, ['gauss hilbert'], 'la seule paire : la copie');
  // Toute autre paire : l'élève choisi, la part de chacun des autres rendus
  // comparés (fermat n'a rendu qu'un texte ; ada, un exécutable, l'est par
  // son jeu), la copie d'abord, reliée à son détail ; les autres sous le
  // seuil, vérifiées ou estimées.
  const avec = () => onglet.evaluate(() =>
    [...document.querySelectorAll('#avec tbody tr')].map((tr) => `${tr.cells[0].textContent} ${tr.cells[1].textContent}`));
  assert.deepEqual(await avec(), [], 'aucun élève choisi');
  await onglet.selectOption('#eleve', { label: 'gauss' });
  const parts = await avec();
  assert.equal(parts.length, 6, `une ligne par autre rendu : ${parts.join(' | ')}`);
  assert.equal(parts[0], 'hilbert 1,00', `la copie d'abord, vérifiée : ${parts}`);
  for (const autre of ['ada', 'blaise', 'claude', 'dijkstra', 'euler']) {
    assert.ok(parts.some((p) => new RegExp(`^${autre} (≈ )?0,[0-2]\\d$`).test(p)), `${autre} sous le seuil : ${parts}`);
  }
  await onglet.click('#avec a[href="#paire0"]');
  assert.ok(onglet.url().endsWith('#paire0'), 'le lien mène au détail de la paire');
  await onglet.selectOption('#eleve', { label: 'hilbert' });
  assert.equal((await avec())[0], 'gauss 1,00', 'la même paire vue de l\'autre élève');
  await onglet.evaluate(() => window.scrollTo(0, 0));
  assert.ok((await onglet.locator('#paire0 a.f').count()) > 10, 'les lignes communes surlignées');
  // Survoler un fragment l'avive des deux côtés (le script de la page).
  await onglet.hover('#paire0 .cote:first-child a.f');
  assert.ok((await onglet.locator('#paire0 .cote:last-child a.f.vif').count()) > 0, 'le pendant avivé');
  await onglet.mouse.move(0, 0);
  await onglet.setViewportSize({ width: 1280, height: 720 });
  await onglet.screenshot({ path: join(sortie, 'similitude.png') });
  assert.deepEqual(erreurs, [], 'aucune erreur JavaScript');
  assert.deepEqual(requetes, [], 'aucune requête réseau');
  console.log('classe.html : 8 lignes, tri, histogrammes, similitudes, ni erreur ni requête');
} finally {
  await contexte.close();
}
