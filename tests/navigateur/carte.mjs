// Ouvre dans Chromium sans tête les trace.html d'une partie courte et d'une
// partie de 100 rondes jouées par le vrai juge, et vérifie ce qu'un
// utilisateur verrait : aucune erreur JavaScript (hors tuiles, faute
// d'internet), trois tracés aux trois couleurs avec un point par ronde, et
// le tableau des rondes avec les bons noms. Une capture d'écran de chaque
// carte est laissée dans le répertoire de sortie.
//   node carte.mjs <brevano> <répertoire de sortie>
//   node carte.mjs --capture <trace.html> <image.png>   (une capture, sans vérification)
import { spawnSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import assert from 'node:assert/strict';
import { chromium } from 'playwright-core';

const [brevano, sortie, image] = process.argv.slice(2);
const ici = dirname(fileURLToPath(import.meta.url));
const BASE_PUBLIQUE = 'https://cdn.jsdelivr.net/npm/jsmaps@0.0.15/';
const BASE_LOCALE = pathToFileURL(join(ici, 'node_modules', 'jsmaps')).href + '/';
const COULEURS = ['rgba(255,0,0,1)', 'rgba(0,102,255,1)', 'rgba(0,255,0,1)'];
const TUILES = /tile\.openstreetmap\.org|mqcdn\.com|mapquest\.com/;

function juge(args, entree, dossier) {
  const r = spawnSync(brevano, args, { input: entree, cwd: dossier, encoding: 'utf8' });
  assert.equal(r.status, 0, r.stderr);
  return r;
}

// Les noms des stations, d'après l'export DOT du juge : « 12 [label="12:Telegraphe"] ».
function noms(dossier) {
  const nom = [];
  for (const [, i, n] of juge(['0'], '', dossier).stdout.matchAll(/^(\d+) \[label="\d+:(.*)"\]$/gm)) {
    nom[Number(i)] = n;
  }
  return nom;
}

const scenarios = [
  {
    nom: 'courte',
    args: ['4', '1'],
    entree: '294 0\n1 0\n',
    rondes: [['Duroc', 'Ségur', 'Boulogne-Jean-Jaurès'], ['Duroc', 'Duroc', 'Boulogne-Jean-Jaurès']],
  },
  { nom: 'cent-rondes', args: ['5', '3'], entree: '17 8\n'.repeat(100) },
];

const dossier = mkdtempSync(join(tmpdir(), 'brevano-navigateur-'));
const argsChromium = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

if (brevano === '--capture') {
  const copie = join(dossier, 'carte.html');
  writeFileSync(copie, readFileSync(sortie, 'utf8').replaceAll(BASE_PUBLIQUE, BASE_LOCALE));
  const contexte = await chromium.launchPersistentContext(join(dossier, 'profil'), {
    executablePath: '/usr/bin/chromium', headless: true, args: argsChromium,
    viewport: { width: 900, height: 700 },
  });
  const onglet = await contexte.newPage();
  await onglet.goto(pathToFileURL(copie).href, { waitUntil: 'load' });
  await onglet.waitForTimeout(1500);
  await onglet.screenshot({ path: image });
  await contexte.close();
  process.exit(0);
}

mkdirSync(sortie, { recursive: true });
const nom = noms(dossier);
const contexte = await chromium.launchPersistentContext(join(dossier, 'profil'), {
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: argsChromium,
  viewport: { width: 1000, height: 800 },
});
let echecs = 0;
try {
  for (const s of scenarios) {
    const r = juge(s.args, s.entree, dossier);
    if (!s.rondes) {
      // Le voleur de chaque ronde est celui que le juge a annoncé ; la
      // dernière ronde (-2) ne l'annonce pas.
      const annonces = r.stdout.trim().split('\n').slice(1, -1).map(Number);
      s.rondes = annonces.map((v) => [nom[v], "Mairie d'Issy", 'Boulogne Pont de Saint-Cloud']);
      s.rondesConnues = s.rondes.length;
      s.nbRondes = 100;
    }
    s.nbRondes ??= s.rondes.length;
    const page = readFileSync(join(dossier, 'trace.html'), 'utf8');
    assert.ok(page.includes(BASE_PUBLIQUE), 'la page publiée charge jsMaps depuis son adresse publique');
    const copie = join(dossier, `carte-${s.nom}.html`);
    writeFileSync(copie, page.replaceAll(BASE_PUBLIQUE, BASE_LOCALE));

    const onglet = await contexte.newPage();
    const erreurs = [];
    onglet.on('pageerror', (e) => erreurs.push(`exception : ${e.message}`));
    onglet.on('console', (m) => {
      if (m.type() !== 'error') return;
      const adresse = m.location()?.url ?? '';
      if (TUILES.test(adresse) || (m.text().startsWith('Failed to load resource') && !adresse.startsWith('file:')))
        return;
      erreurs.push(`console : ${m.text()} (${adresse})`);
    });
    await onglet.goto(pathToFileURL(copie).href, { waitUntil: 'load' });
    // Les tracés sont créés vides, puis dessinés : on attend qu'ils le soient.
    const dessine = await onglet
      .waitForFunction(() => {
        const traces = [...document.querySelectorAll('svg path')];
        return traces.length >= 3 && traces.every((p) => /M/.test(p.getAttribute('d') ?? ''));
      }, null, { timeout: 20000 })
      .then(() => true, () => false);
    if (!dessine) erreurs.push('les tracés ne sont jamais dessinés');
    await onglet.waitForTimeout(300);

    const traces = await onglet.evaluate(() =>
      [...document.querySelectorAll('svg path')].map((p) => ({
        couleur: (p.getAttribute('stroke') ?? '').replaceAll(' ', ''),
        points: (p.getAttribute('d') ?? '').match(/[ML]/g)?.length ?? 0,
      })));
    const tableau = await onglet.evaluate(() =>
      [...document.querySelectorAll('table tr')].map((tr) => [...tr.cells].map((c) => c.textContent)));
    await onglet.screenshot({ path: join(sortie, `carte-${s.nom}.png`) });
    await onglet.close();

    try {
      assert.deepEqual(erreurs, [], 'aucune erreur JavaScript');
      assert.deepEqual(traces.map((t) => t.couleur).sort(), [...COULEURS].sort(), 'trois tracés, trois couleurs');
      for (const t of traces) assert.equal(t.points, s.nbRondes, `points du tracé ${t.couleur} : ${JSON.stringify(traces)}`);
      assert.deepEqual(tableau[0], ['voleur', 'gendarme', 'gendarme']);
      assert.equal(tableau.length, s.nbRondes + 1, 'une ligne par ronde');
      assert.deepEqual(tableau.slice(1, 1 + s.rondes.length), s.rondes, 'noms des stations');
      console.log(`ok ${s.nom} : ${s.nbRondes} rondes, tracés ${traces.map((t) => t.couleur).join(' ')}`);
    } catch (e) {
      ++echecs;
      console.error(`ÉCHEC ${s.nom} : ${e.message}`);
    }
  }
} finally {
  await contexte.close();
}
process.exit(echecs ? 1 : 0);
