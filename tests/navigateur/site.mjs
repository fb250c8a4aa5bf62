// Le site de l'élève dans Chromium sans tête, servi de deux façons : par
// outils/serveur-site.py, qui envoie les en-têtes de l'isolement entre
// origines, et par un serveur statique qui ne les envoie pas (la page passe
// alors par son service worker). Chaque programme Python y joue comme sous
// brevano-duel sur Linux, et le journal du juge, la transcription et le
// score sont comparés octet pour octet au passage natif : le candidat de
// départ (modes 1, 3 et 4) et une table de programmes fautifs, fin des deux
// programmes et premières réponses fausses comprises. Un échange bloqué est
// dit sur le moment dans les mots de brevano-duel ; un programme bloqué ou
// qui boucle est arrêté par le bouton ; aucune requête ne part ailleurs que
// vers le site. Les deux serveurs sont arrêtés par leur numéro de processus.
//   node site.mjs <brevano-duel> <site> <serveur-site.py> <candidat.py> <répertoire de sortie>
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import assert from 'node:assert/strict';
import { chromium } from 'playwright-core';

const [duel, site, serveurSite, candidat, sortie] = process.argv.slice(2).map((chemin) => resolve(chemin));
if (!existsSync(join(site, 'index.html'))) {
  console.log(`pas de site dans ${site} : cmake --preset navigateur && cmake --build --preset navigateur`);
  process.exit(77);
}
const dossier = mkdtempSync(join(tmpdir(), 'brevano-site-'));
const depart = readFileSync(candidat, 'utf8');

// Les programmes fautifs que les élèves rendent le plus, chacun tiré du
// candidat de départ.
const remplace = (avant, apres) => {
  assert.ok(depart.includes(avant), avant);
  return depart.replace(avant, apres);
};
const FAUTIFS = [
  { nom: 'trace sur la sortie standard', mode: '1',
    code: remplace('    mode, nombre = map(int, entree.readline().split())\n',
      '    mode, nombre = map(int, entree.readline().split())\n    print("début", mode, nombre, flush=True)\n') },
  { nom: 'distances fausses', mode: '2',
    code: remplace('print(dist[a][b], b if', 'print(dist[a][b] + (a % 7 == 0), b if') },
  { nom: 'coup interdit', mode: '4',
    code: remplace('g = [vers(v, dist, g[0], voleur), vers(v, dist, g[1], voleur)]',
      'g = [vers(v, dist, g[0], voleur), 300 - g[1]]') },
  // Le programme plante à la 41e question : le juge, qui voit la fin de son
  // entrée, meurt de SIGPIPE à la question suivante, à coup sûr.
  { nom: 'exception au milieu', mode: '3',
    code: remplace('print(int(term[int(entree.readline())]), flush=True)',
      'print(int(term[int(entree.readline())]), flush=True)\n            N // (N - 301 + (_ < 40))') },
];

// Les programmes qui bloquent l'échange : ils lisent une ligne de trop.
const BLOQUES = [
  { nom: 'une ligne de trop, mode 1', mode: '1',
    code: remplace('            a, b = map(int, entree.readline().split())\n',
      '            a, b = map(int, entree.readline().split())\n            if _ == 5: entree.readline()\n') },
  { nom: 'une ligne de trop, mode 4', mode: '4',
    code: remplace('                voleur = int(entree.readline())\n',
      '                voleur = int(entree.readline())\n                if voleur >= 0 and g[0] == 105: entree.readline()\n') },
];

function natif(mode, code, options = []) {
  const ici = mkdtempSync(join(dossier, 'natif-'));
  writeFileSync(join(ici, 'programme.py'), code);
  const r = spawnSync(duel, ['--journal', 'journal.txt', '--transcription', 't.txt', ...options, mode, '--', 'python3', 'programme.py'],
    { cwd: ici, encoding: 'utf8' });
  assert.ok(existsSync(join(ici, 't.txt')), `brevano-duel ${mode} : ${r.stderr}`);
  const bilan = r.stderr.split('\n').filter((l) => l.startsWith('brevano-duel : ')).map((l) => l.slice(15)).join('\n');
  return { journal: readFileSync(join(ici, 'journal.txt'), 'utf8'), transcription: readFileSync(join(ici, 't.txt'), 'utf8'), bilan };
}

// L'avertissement de blocage que brevano-duel écrit pendant l'échange, sans
// sa dernière ligne (qui dit comment borner l'attente, ici par le bouton).
// Sous sanitiseurs, le juge natif écrit aussi de lui-même (ASan sonde la
// mémoire par des write()) : brevano-duel, qui compte les octets écrits par
// le juge pour dire où le blocage a pris l'échange, s'y trompe ; cette place
// n'est alors pas comparée, le reste l'est.
const instrumente = process.env.BREVANO_NATIF_INSTRUMENTE === '1';
const PLACE = / \(la (question \d+ sur \d+ \(« [^»]* »\)|partie \d+ sur \d+, ronde \d+)\)/;
const avertissement = (lignes) => lignes.split('\n').filter((l) => !l.startsWith('(on continue'))
  .map((l) => (instrumente ? l.replace(PLACE, '') : l));
function blocageNatif(mode, code) {
  const { bilan } = natif(mode, code, ['--delai', '4']);
  const lignes = bilan.split('\n');
  const debut = lignes.findIndex((l) => l.startsWith('échange bloqué'));
  assert.ok(debut >= 0, `pas de blocage natif : ${bilan}`);
  return avertissement(lignes.slice(debut, lignes.findIndex((l) => l.startsWith('(on continue')) + 1).join('\n'));
}

// Un serveur lancé pour le test : son adresse, lue sur sa sortie.
const serveurs = [];
function demarre(args, motif) {
  const processus = spawn('python3', ['-u', ...args], { stdio: ['ignore', 'pipe', 'ignore'] });
  serveurs.push(processus);
  return new Promise((resolu, rejete) => {
    let lu = '';
    processus.stdout.on('data', (morceau) => {
      lu += morceau;
      const port = motif.exec(lu);
      if (port) resolu(`http://127.0.0.1:${port[1]}/`);
    });
    processus.on('exit', (statut) => rejete(new Error(`serveur arrêté (${statut}) : ${lu}`)));
  });
}
const arreteLesServeurs = () => {
  for (const s of serveurs.splice(0)) {
    try { process.kill(s.pid); } catch { /* déjà fini */ }
  }
};
process.on('exit', arreteLesServeurs);

async function ouvre(adresse, nom) {
  const contexte = await chromium.launchPersistentContext(join(dossier, `profil-${nom}`), {
    executablePath: '/usr/bin/chromium', headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    viewport: { width: 1280, height: 720 },
  });
  const ailleurs = [], erreurs = [];
  await contexte.route('**/*', (route) => {
    const url = route.request().url();
    if (url.startsWith(adresse) || url.startsWith('blob:') || url.startsWith('data:')) return route.continue();
    ailleurs.push(url);
    return route.abort();
  });
  const onglet = await contexte.newPage();
  onglet.on('pageerror', (e) => erreurs.push(`exception : ${e.message}`));
  // Sans les en-têtes, la page se recharge une fois (service worker) : les
  // attentes qui suivent passent par une page sans bouton encore.
  await onglet.goto(adresse);
  await onglet.waitForFunction(() => document.getElementById('lancer')?.disabled === false, null, { timeout: 120000 });
  assert.equal(await onglet.evaluate(() => self.crossOriginIsolated), true, `${nom} : page non isolée`);
  return { contexte, onglet, ailleurs, erreurs };
}

async function passe(onglet, mode, code) {
  await onglet.waitForFunction(() => document.getElementById('lancer')?.disabled === false, null, { timeout: 120000 });
  await onglet.fill('#code', code);
  await onglet.selectOption('#mode', mode);
  await onglet.click('#lancer');
  await onglet.waitForFunction(() => (document.getElementById('bilan')?.textContent ?? '') !== '', null, { timeout: 600000 });
  return onglet.evaluate(async () => ({
    journal: document.getElementById('journal').textContent,
    transcription: await (await fetch(document.getElementById('transcription').href)).text(),
    bilan: document.getElementById('bilan').textContent,
  }));
}

// Du bilan, les lignes que la page dit dans les mots de brevano-duel : le
// diagnostic, le score, le résumé des parties.
// Des lignes de la fin des deux programmes aussi, et des premières réponses
// fausses d'un questionnaire.
const lignesCommunes = (bilan) => bilan.split('\n').filter((l) => /^(réponse illisible, |coup interdit, |SCORE TOTAL |pas de score|aucune partie|\d+ partie|juge |candidat |le candidat |\d+ réponses? fausses? | {2}question )/.test(l));

function compare(nom, page, attendu) {
  assert.equal(page.journal, attendu.journal, `${nom} : journal du juge`);
  assert.equal(page.transcription, attendu.transcription, `${nom} : transcription`);
  assert.deepEqual(lignesCommunes(page.bilan), lignesCommunes(attendu.bilan), `${nom} : bilan`);
  console.log(`${nom} : identique au passage natif (${lignesCommunes(page.bilan).join(' | ').slice(0, 160)})`);
}

try {
  mkdirSync(sortie, { recursive: true });
  const avecEntetes = await demarre([serveurSite, '--port', '0', site], /127\.0\.0\.1:(\d+)/);
  const sansEntetes = await demarre(['-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', site], /port (\d+)/);

  const { contexte, onglet, ailleurs, erreurs } = await ouvre(avecEntetes, 'entetes');
  for (const mode of ['1', '4']) compare(`départ, mode ${mode}`, await passe(onglet, mode, depart), natif(mode, depart));
  for (const f of FAUTIFS) compare(f.nom, await passe(onglet, f.mode, f.code), natif(f.mode, f.code));

  // Un échange bloqué est dit sur le moment, dans les mots de brevano-duel ;
  // le bouton arrête les deux programmes.
  for (const b of BLOQUES) {
    await onglet.fill('#code', b.code);
    await onglet.selectOption('#mode', b.mode);
    await onglet.click('#lancer');
    await onglet.waitForFunction(() => !document.getElementById('blocage').hidden, null, { timeout: 120000 });
    const dansLaPage = avertissement(await onglet.textContent('#blocage'));
    assert.deepEqual(dansLaPage, blocageNatif(b.mode, b.code), `${b.nom} : avertissement`);
    await onglet.click('#arreter');
    console.log(`${b.nom} : blocage dit comme par brevano-duel (${dansLaPage[0].slice(0, 100)}…)`);
    await onglet.waitForFunction(() => document.getElementById('lancer')?.disabled === false, null, { timeout: 120000 });
  }

  // Un programme qui ne finit pas : le bouton arrête les deux workers.
  await onglet.fill('#code', 'while True:\n    pass\n');
  await onglet.selectOption('#mode', '1');
  await onglet.click('#lancer');
  await onglet.waitForTimeout(1000);
  await onglet.click('#arreter');
  assert.equal(await onglet.textContent('#etat'), 'Arrêté.');
  await onglet.waitForFunction(() => document.getElementById('lancer')?.disabled === false, null, { timeout: 120000 });
  compare('après l’arrêt, mode 3', await passe(onglet, '3', depart), natif('3', depart));
  await onglet.screenshot({ path: join(sortie, 'site.png') });
  assert.deepEqual(ailleurs, [], 'requêtes hors du site');
  assert.deepEqual(erreurs, [], 'erreurs de la page');
  await contexte.close();

  // Un espace web qui n'envoie pas les en-têtes : le service worker les ajoute.
  const statique = await ouvre(sansEntetes, 'statique');
  compare('serveur statique, mode 3', await passe(statique.onglet, '3', depart), natif('3', depart));
  assert.deepEqual(statique.ailleurs, [], 'requêtes hors du site (serveur statique)');
  await statique.contexte.close();
} finally {
  arreteLesServeurs();
}
