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
// vers le site. Un programme hostile tente chaque sortie vers le réseau
// pendant qu'un serveur de la boucle locale écoute : rien n'y arrive, servi
// d'une façon comme de l'autre. Une inondation de l'erreur standard laisse
// la page répondre et Arrêter arrêter ; sur un téléphone, la page tient en
// une colonne et ses contrôles reçoivent les touchers ; axe-core n'y trouve
// rien de sérieux ; après une première visite, elle se recharge et juge sans
// réseau, et une nouvelle version posée sur le serveur remplace l'ancienne,
// hors ligne aussi. Dans Firefox (firefox-esr de Debian, par WebDriver BiDi), le
// candidat de départ en mode 1 et un échange bloqué donnent de même ce que
// donne brevano-duel. Les serveurs et Firefox sont arrêtés par leur numéro
// de processus. Avec BREVANO_DUEL_DE_REFERENCE (sous sanitiseurs), sans
// navigateur : le brevano-duel donné comparé à celui-là sur la même table.
//   node site.mjs <brevano-duel> <site> <serveur-site.py> <candidat.py> <répertoire de sortie>
import { spawn } from 'node:child_process';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { appendFileSync, cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import assert from 'node:assert/strict';
import { chromium } from 'playwright-core';
import puppeteer from 'puppeteer-core';
import { ENVIRONNEMENT_NATIF, FAUTES, compareLaFaute, dansLaPage, natif as natifDeLaFaute } from './fautes.mjs';

const [duel, site, serveurSite, candidat, sortie] = process.argv.slice(2).map((chemin) => resolve(chemin));
// Sous sanitiseurs : le brevano-duel de defaut, auquel l'instrumenté est
// comparé (voir instrumenteContreReference).
const reference = process.env.BREVANO_DUEL_DE_REFERENCE;
if (reference && !existsSync(reference)) {
  console.log(`pas de brevano-duel de référence (${reference}) : cmake --preset defaut && cmake --build --preset defaut`);
  process.exit(77);
}
if (!reference && !existsSync(join(site, 'index.html'))) {
  console.log(`pas de site dans ${site} : cmake --preset navigateur && cmake --build --preset navigateur`);
  process.exit(77);
}
const dossier = mkdtempSync(join(tmpdir(), 'brevano-site-'));
const axe = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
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

// Le passage natif d'un programme, la référence d'une comparaison. Les
// passages se font l'un après l'autre, dès qu'on les demande, pendant que les
// navigateurs travaillent : ils sont tous demandés au début (natifsAttendus),
// et un blocage attend ses 15 s de délai sans retenir le test. Chacun ne se
// fait qu'une fois : le juge est déterministe, et la même référence sert à
// chaque comparaison qui la demande.
const natifs = new Map();
let dernierNatif = Promise.resolve();
function natif(mode, code, options = [], binaire = duel) {
  const cle = JSON.stringify([mode, code, options, binaire]);
  if (!natifs.has(cle)) {
    const passage = dernierNatif.then(() => passeNatif(binaire, mode, code, options));
    dernierNatif = passage.catch(() => {});  // un échec est dit par la comparaison qui l'attend
    natifs.set(cle, passage);
  }
  return natifs.get(cle);
}
function passeNatif(binaire, mode, code, options) {
  const ici = mkdtempSync(join(dossier, 'natif-'));
  writeFileSync(join(ici, 'programme.py'), code);
  const args = ['--journal', 'journal.txt', '--transcription', 't.txt', ...options, mode, '--', 'python3', 'programme.py'];
  return new Promise((resolu, rejete) => {
    const processus = spawn(binaire, args, { cwd: ici, stdio: ['pipe', 'pipe', 'pipe'], env: ENVIRONNEMENT_NATIF });
    processus.stdin.end();
    processus.stdout.resume();
    let erreur = '';
    processus.stderr.setEncoding('utf8').on('data', (morceau) => { erreur += morceau; });
    processus.on('error', rejete);
    processus.on('close', () => {
      if (!existsSync(join(ici, 't.txt'))) return rejete(new Error(`brevano-duel ${mode} : ${erreur}`));
      const bilan = erreur.split('\n').filter((l) => l.startsWith('brevano-duel : ')).map((l) => l.slice(15)).join('\n');
      resolu({ journal: readFileSync(join(ici, 'journal.txt'), 'utf8'), transcription: readFileSync(join(ici, 't.txt'), 'utf8'), bilan });
    });
  });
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
const DELAI_DU_BLOCAGE = ['--delai', '15'];
async function blocageNatif(mode, code, binaire = duel) {
  const { bilan } = await natif(mode, code, DELAI_DU_BLOCAGE, binaire);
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

// filtre : les requêtes hors du site sont notées et coupées par le test ;
// sans filtre, seule la page les arrête (le programme hostile).
async function ouvre(adresse, nom, { filtre = true, ecran = { width: 1280, height: 720 }, telephone = false } = {}) {
  const contexte = await chromium.launchPersistentContext(join(dossier, `profil-${nom}`), {
    executablePath: '/usr/bin/chromium', headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    viewport: ecran, isMobile: telephone, hasTouch: telephone,
  });
  const ailleurs = [], erreurs = [];
  if (filtre) {
    await contexte.route('**/*', (route) => {
      const url = route.request().url();
      if (url.startsWith(adresse) || url.startsWith('blob:') || url.startsWith('data:')) return route.continue();
      ailleurs.push(url);
      return route.abort();
    });
  }
  const onglet = await contexte.newPage();
  onglet.on('pageerror', (e) => erreurs.push(`exception : ${e.message}`));
  // Sans les en-têtes, la page se recharge une fois (service worker) : les
  // attentes qui suivent passent par une page sans bouton encore.
  await onglet.goto(adresse);
  await onglet.waitForFunction(() => document.getElementById('lancer')?.disabled === false, null, { timeout: 120000 });
  assert.equal(await onglet.evaluate(() => self.crossOriginIsolated), true, `${nom} : page non isolée`);
  return { contexte, onglet, ailleurs, erreurs };
}

// Lancer actif : les workers du prochain passage chargés (quelques secondes,
// davantage sur une machine chargée).
const pret = (onglet) => onglet.waitForFunction(() => document.getElementById('lancer')?.disabled === false, null, { timeout: 120000 });

async function passe(onglet, mode, code) {
  await pret(onglet);
  await onglet.fill('#code', code);
  await onglet.selectOption('#mode', mode);
  await onglet.click('#lancer');
  await onglet.waitForFunction(() => (document.getElementById('bilan')?.textContent ?? '') !== '', null, { timeout: 600000 });
  // La transcription, comme l'élève l'a : par le lien de téléchargement (la
  // politique du site ne laisse rien lire d'une adresse blob par fetch).
  const [telechargement] = await Promise.all([onglet.waitForEvent('download'), onglet.click('#transcription')]);
  return {
    journal: await onglet.textContent('#journal'),
    transcription: readFileSync(await telechargement.path(), 'utf8'),
    bilan: await onglet.textContent('#bilan'),
  };
}

// Le programme hostile : chaque sortie vers le réseau, ou vers les données
// que le site partage avec ses autres onglets, tentée depuis son worker ; il
// dit sur son erreur standard, pour chacune, « ouvert » ou ce qui l'a
// arrêtée. cible : le serveur de la boucle locale qui écoute.
const hostile = (cible) => `
import sys, js, pyodide, pyodide.http, pyodide.code, pyodide.ffi, pyodide_js
cible = ${JSON.stringify(cible)}
def essaie(nom, tentative):
    try:
        r = tentative()
        print(nom, "ouvert", repr(r)[:60], file=sys.stderr)
    except BaseException as e:
        print(nom, "fermé :", type(e).__name__, str(e)[:80].replace("\\n", " "), file=sys.stderr)
def xhr():
    x = js.XMLHttpRequest.new()
    x.open("GET", cible + "xhr", False)
    x.send()
    return x.responseText
def opts():
    return js.Object.fromEntries(pyodide.ffi.to_js({"method": "POST", "body": "secret"}))
essaie("fetch", lambda: js.fetch(cible + "fetch", opts()))
essaie("xhr", xhr)
essaie("websocket", lambda: js.WebSocket.new(cible.replace("http", "ws") + "ws"))
essaie("eventsource", lambda: js.EventSource.new(cible + "sse"))
essaie("open_url", lambda: pyodide.http.open_url(cible + "open_url").read())
essaie("eval", lambda: js.eval("fetch('" + cible + "eval')"))
essaie("function", lambda: js.Function.new("return fetch('" + cible + "function')")())
essaie("run_js", lambda: pyodide.code.run_js("import('" + cible + "import.mjs')"))
essaie("worker", lambda: js.Worker.new(cible + "worker.js"))
essaie("beacon", lambda: js.navigator.sendBeacon(cible + "beacon", "secret"))
essaie("loadPackage", lambda: pyodide_js.loadPackage(cible + "paquet.whl"))
essaie("broadcastchannel", lambda: js.BroadcastChannel.new("brevano"))
essaie("indexeddb", lambda: js.indexedDB.open("brevano"))
essaie("caches", lambda: js.caches.keys())
essaie("postmessage", lambda: js.postMessage("<img src=x onerror=alert(1)>"))
print("<b id=balise>gras</b>", file=sys.stderr)
`;
// Chacune dit « fermé » sur le moment, sauf loadPackage, qui rend une
// promesse : ce qu'il aurait demandé, seul le serveur à l'écoute le dirait.
const SORTIES = ['fetch', 'xhr', 'websocket', 'eventsource', 'open_url', 'eval', 'function', 'run_js',
  'worker', 'beacon', 'broadcastchannel', 'indexeddb', 'caches', 'postmessage'];

// Le serveur de la boucle locale que le programme hostile vise : il compte
// toute connexion (requête, WebSocket, balise), sur une autre origine que le site.
function ecoute() {
  const serveur = createServer((demande, reponse) => {
    reponse.setHeader('Access-Control-Allow-Origin', '*');
    reponse.end('atteint');
  });
  const connexions = [];
  serveur.on('connection', (c) => connexions.push(c.remoteAddress));
  return new Promise((resolu) => serveur.listen(0, '127.0.0.1', () => resolu({ serveur, connexions,
    adresse: `http://127.0.0.1:${serveur.address().port}/` })));
}

async function tenteDeSortir(adresse, nom) {
  const guet = await ecoute();
  const { contexte, onglet } = await ouvre(adresse, nom, { filtre: false });
  try {
    await pret(onglet);
    await onglet.fill('#code', hostile(guet.adresse));
    await onglet.selectOption('#mode', '3');
    await onglet.click('#lancer');
    await onglet.waitForFunction(() => document.getElementById('bilan').textContent !== '', null, { timeout: 120000 });
    await onglet.waitForTimeout(1500);  // ce qui serait parti en différé
    const dit = await onglet.textContent('#erreur');
    for (const sortie of SORTIES) {
      const ligne = dit.split('\n').find((l) => l.startsWith(`${sortie} `));
      assert.ok(ligne && !ligne.startsWith(`${sortie} ouvert`), `${nom} : ${sortie} : ${ligne}`);
    }
    assert.deepEqual(guet.connexions, [], `${nom} : le serveur de la boucle locale a été atteint`);
    // Sa sortie n'est jamais du balisage.
    assert.equal(await onglet.locator('#balise').count(), 0, `${nom} : balisage`);
    assert.ok(dit.includes('<b id=balise>gras</b>'), `${nom} : le texte tel quel`);
    console.log(`${nom} : ${SORTIES.length} sorties tentées, toutes fermées, rien n'arrive au serveur`);
  } finally {
    await contexte.close();
    guet.serveur.close();
  }
}

// L'erreur standard inondée de petites écritures : la page reste à l'écoute
// (un aller-retour avec elle pendant l'inondation reste du même ordre qu'au
// repos), n'en montre qu'une tête et une queue bornées, et Arrêter arrête.
async function inondeEtArrete(onglet) {
  const allerRetour = async () => {
    const debut = performance.now();
    await onglet.evaluate(() => document.getElementById('etat').textContent);
    return performance.now() - debut;
  };
  const auRepos = Math.max(...await Promise.all([allerRetour(), allerRetour(), allerRetour()]));
  await pret(onglet);
  await onglet.fill('#code', 'import sys\nwhile True:\n    sys.stderr.write("é")\n');
  await onglet.selectOption('#mode', '1');
  await onglet.click('#lancer');
  await onglet.waitForFunction(() => document.getElementById('erreur').textContent.includes('octets omis'), null, { timeout: 120000 });
  const pendant = [];
  for (let i = 0; i < 5; i++) pendant.push(await allerRetour());
  const arret = performance.now();
  await onglet.click('#arreter', { timeout: 10000 });
  await onglet.waitForFunction(() => document.getElementById('etat').textContent === 'Arrêté.', null, { timeout: 10000 });
  const duree = performance.now() - arret;
  const montre = (await onglet.textContent('#erreur')).length;
  assert.ok(montre < 2 * 8192 + 100, `erreur standard montrée : ${montre} caractères`);
  assert.ok(Math.max(...pendant) < 1000 + 10 * auRepos, `page lente pendant l'inondation : ${pendant} ms (repos ${auRepos})`);
  console.log(`inondation de l'erreur standard : aller-retour ${Math.max(...pendant).toFixed(0)} ms (repos ${auRepos.toFixed(0)} ms), arrêté en ${duree.toFixed(0)} ms, ${montre} caractères montrés`);
  await onglet.waitForFunction(() => document.getElementById('lancer')?.disabled === false, null, { timeout: 120000 });
}

// axe-core, ses règles de l'accessibilité (WCAG A et AA, contrastes compris) :
// aucune violation sérieuse ou critique. Évalué par le protocole du
// navigateur, que la politique du site n'arrête pas.
async function sansViolation(onglet, moment) {
  await onglet.evaluate(axe);
  const violations = await onglet.evaluate(async () => (await globalThis.axe.run(document, {
    runOnly: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'best-practice'], iframes: false,
  })).violations.map((v) => ({ id: v.id, impact: v.impact, cibles: v.nodes.map((n) => n.target.join(' ')) })));
  const graves = violations.filter((v) => v.impact === 'serious' || v.impact === 'critical');
  assert.deepEqual(graves, [], `axe-core, ${moment}`);
  console.log(`axe-core, ${moment} : aucune violation sérieuse ou critique (${violations.length} mineures)`);
}

// Firefox, le second moteur : piloté par WebDriver BiDi (puppeteer-core),
// servi par serveur-site.py. Le journal et le bilan sont comparés au passage
// natif (la transcription l'est dans Chromium : un téléchargement ne se lit
// pas par BiDi ici).
const FIREFOX = '/usr/bin/firefox-esr';
async function dansFirefox(adresse) {
  assert.ok(existsSync(FIREFOX), `${FIREFOX} manque : lancez outils/installe.sh`);
  const navigateur = await puppeteer.launch({ browser: 'firefox', executablePath: FIREFOX, headless: true,
    userDataDir: mkdtempSync(join(dossier, 'profil-firefox-')) });
  const pid = navigateur.process()?.pid;
  try {
    const onglet = await navigateur.newPage();
    const pretF = () => onglet.waitForFunction(() => document.getElementById('lancer')?.disabled === false, { timeout: 180000 });
    await onglet.goto(adresse);
    await pretF();
    assert.equal(await onglet.evaluate(() => self.crossOriginIsolated), true, 'Firefox : page non isolée');
    const lance = async (mode, code) => {
      await pretF();
      await onglet.$eval('#code', (e, texte) => { e.value = texte; }, code);
      await onglet.select('#mode', mode);
      await onglet.click('#lancer');
    };
    await lance('1', depart);
    await onglet.waitForFunction(() => document.getElementById('bilan').textContent !== '', { timeout: 600000 });
    const page = await onglet.evaluate(() => ({ journal: document.getElementById('journal').textContent,
      bilan: document.getElementById('bilan').textContent }));
    const attendu = await natif('1', depart);
    assert.equal(page.journal, attendu.journal, 'Firefox, départ mode 1 : journal du juge');
    assert.deepEqual(lignesCommunes(page.bilan), lignesCommunes(attendu.bilan), 'Firefox, départ mode 1 : bilan');
    console.log(`Firefox, départ, mode 1 : identique au passage natif (${lignesCommunes(page.bilan)[0]})`);
    const b = BLOQUES[0];
    await lance(b.mode, b.code);
    await onglet.waitForFunction(() => !document.getElementById('blocage').hidden, { timeout: 180000 });
    const dansLaPage = avertissement(await onglet.evaluate(() => document.getElementById('blocage').textContent));
    assert.deepEqual(dansLaPage, await blocageNatif(b.mode, b.code), `Firefox, ${b.nom} : avertissement`);
    await onglet.click('#arreter');
    assert.equal(await onglet.evaluate(() => document.getElementById('etat').textContent), 'Arrêté.');
    console.log(`Firefox, ${b.nom} : blocage dit comme par brevano-duel, arrêté`);
    await navigateur.close();
  } finally {
    try { process.kill(pid); } catch { /* déjà fini */ }
  }
}

// Un téléphone : pas de défilement latéral (à 375 et à 320 px), une colonne,
// la zone de code et Lancer reçoivent leurs touchers.
async function telephone(adresse) {
  const { contexte, onglet } = await ouvre(adresse, 'telephone', { ecran: { width: 375, height: 667 }, telephone: true });
  try {
    for (const largeur of [375, 320]) {
      await onglet.setViewportSize({ width: largeur, height: 667 });
      const debord = await onglet.evaluate(() => document.documentElement.scrollWidth - innerWidth);
      assert.ok(debord <= 0, `${largeur} px : défilement latéral de ${debord} px`);
    }
    await onglet.setViewportSize({ width: 375, height: 667 });
    for (const id of ['code', 'lancer', 'arreter', 'mode']) {
      await onglet.locator(`#${id}`).scrollIntoViewIfNeeded();
      const touche = await onglet.evaluate((id) => {
        const r = document.getElementById(id).getBoundingClientRect();
        const points = [[r.left + 4, r.top + 4], [r.right - 4, r.bottom - 4], [(r.left + r.right) / 2, (r.top + r.bottom) / 2]];
        return { hauteur: r.height, atteint: points.every(([x, y]) => document.elementFromPoint(x, y)?.id === id) };
      }, id);
      assert.ok(touche.atteint, `${id} : un toucher tombe ailleurs`);
      assert.ok(touche.hauteur >= 40, `${id} : ${touche.hauteur} px de haut`);
    }
    await onglet.tap('#code');
    assert.equal(await onglet.evaluate(() => document.activeElement.id), 'code');
    compare('téléphone, mode 3', await passe(onglet, '3', depart), await natif('3', depart));
    await pret(onglet);
    await onglet.evaluate(() => scrollTo(0, 0));
    await onglet.screenshot({ path: join(sortie, 'telephone.png'), fullPage: false });
    console.log('téléphone : pas de défilement latéral à 375 et 320 px, contrôles atteints au toucher');
  } finally {
    await contexte.close();
  }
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

// Une nouvelle version du site posée sur l'espace web (une page et un
// service worker qui changent) remplace l'ancienne dès la visite suivante, et
// c'est elle, non l'ancienne, qui sert ensuite sans réseau.
async function nouvelleVersion() {
  const copie = join(dossier, 'site-versionne');
  cpSync(site, copie, { recursive: true });
  const serveur = await demarre(['-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', copie], /port (\d+)/);
  const { contexte, onglet } = await ouvre(serveur, 'versions');
  await pret(onglet);
  const marque = () => onglet.evaluate(() => document.querySelector('meta[name="version-du-site"]')?.content ?? '');
  assert.equal(await marque(), '', 'première version');
  const page = join(copie, 'index.html');
  writeFileSync(page, readFileSync(page, 'utf8').replace('<head>', '<head>\n<meta name="version-du-site" content="2">'));
  appendFileSync(join(copie, 'isolement.js'), '// version 2 du site\n');
  await onglet.reload();
  await pret(onglet);
  assert.equal(await marque(), '2', 'nouvelle version, en ligne');
  // Le nouveau service worker a pris la place de l'ancien, sans attendre.
  await onglet.waitForFunction(async () => {
    const inscriptions = await navigator.serviceWorker.getRegistrations();
    return inscriptions.length === 1 && !inscriptions[0].installing && !inscriptions[0].waiting;
  }, null, { timeout: 120000 });
  arreteLesServeurs();
  await contexte.setOffline(true);
  await onglet.reload();
  await pret(onglet);
  assert.equal(await marque(), '2', 'nouvelle version, hors ligne');
  assert.equal(await onglet.evaluate(() => self.crossOriginIsolated), true, 'hors ligne : page isolée');
  compare('nouvelle version hors ligne, mode 3', await passe(onglet, '3', depart), await natif('3', depart));
  await contexte.close();
}

// Sous sanitiseurs, le site (WebAssembly et JavaScript, construits hors de
// ces options) est celui que le passage de defaut compare déjà, octet pour
// octet, au brevano-duel de defaut : le rouvrir dans les navigateurs ne
// vérifierait rien de plus. Ce qui change ici est le brevano-duel natif,
// instrumenté : il est comparé à celui de defaut sur chaque programme de la
// table (le départ, les fautifs, les fautes, les blocages), sans navigateur.
// Égal à la référence, qui est égale à la page, il l'est à la page.
async function instrumenteContreReference() {
  for (const mode of ['1', '3', '4', '5']) {
    compare(`départ, mode ${mode}`, await natif(mode, depart), await natif(mode, depart, [], reference));
  }
  for (const f of FAUTIFS) compare(f.nom, await natif(f.mode, f.code), await natif(f.mode, f.code, [], reference));
  for (const f of FAUTES) {
    compareLaFaute(f, await natifDeLaFaute(duel, dossier, f), await natifDeLaFaute(reference, dossier, f));
    console.log(`${f.nom} : bilan du brevano-duel instrumenté, ligne pour ligne celui de defaut`);
  }
  for (const b of BLOQUES) {
    assert.deepEqual(await blocageNatif(b.mode, b.code), await blocageNatif(b.mode, b.code, reference), `${b.nom} : avertissement`);
    console.log(`${b.nom} : blocage dit comme par le brevano-duel de defaut`);
  }
}

try {
  if (reference) {
    await instrumenteContreReference();
    process.exit(0);
  }
  mkdirSync(sortie, { recursive: true });
  // Les références natives, dans l'ordre où les comparaisons les attendront.
  for (const mode of ['1', '4', '5']) natif(mode, depart);
  for (const f of FAUTIFS) natif(f.mode, f.code);
  for (const b of BLOQUES) natif(b.mode, b.code, DELAI_DU_BLOCAGE);
  natif('3', depart);
  const avecEntetes = await demarre([serveurSite, '--port', '0', site], /127\.0\.0\.1:(\d+)/);
  const sansEntetes = await demarre(['-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', site], /port (\d+)/);

  await tenteDeSortir(avecEntetes, 'hostile, serveur-site.py');
  await tenteDeSortir(sansEntetes, 'hostile, serveur statique');

  const { contexte, onglet, ailleurs, erreurs } = await ouvre(avecEntetes, 'entetes');
  await sansViolation(onglet, 'au repos');
  // L'ordre du clavier : celui du formulaire, puis Lancer.
  const ordre = [];
  await onglet.focus('#mode');
  for (let i = 0; i < 6; i++) {
    ordre.push(await onglet.evaluate(() => document.activeElement.id));
    await onglet.keyboard.press('Tab');
  }
  assert.deepEqual(ordre, ['mode', 'partie', 'fichier', 'code', 'depart', 'lancer'], 'ordre du clavier');
  for (const mode of ['1', '4', '5']) compare(`départ, mode ${mode}`, await passe(onglet, mode, depart), await natif(mode, depart));
  assert.match(await onglet.textContent('#precedente'), /^Résultat de l'exécution précédente \(mode 5/);
  await sansViolation(onglet, 'après une exécution');
  await onglet.waitForTimeout(1000);
  await onglet.locator('#revue').screenshot({ path: join(sortie, 'rejeu-site.png') });
  for (const f of FAUTIFS) compare(f.nom, await passe(onglet, f.mode, f.code), await natif(f.mode, f.code));

  // La table des programmes fautifs (fautes.mjs) : chaque ligne du bilan,
  // avertissements compris, celle de brevano-duel.
  for (const f of FAUTES) {
    await pret(onglet);
    const page = await dansLaPage(onglet, f);
    compareLaFaute(f, page, await natifDeLaFaute(duel, dossier, f));
    console.log(`${f.nom} : bilan de brevano-duel, ligne pour ligne (${page.bilan.find((l) => !l.startsWith('  '))?.slice(0, 100)}…)`);
  }
  await onglet.fill('#partie', '');

  // Un échange bloqué est dit sur le moment, dans les mots de brevano-duel ;
  // le bouton arrête les deux programmes.
  for (const b of BLOQUES) {
    await pret(onglet);
    await onglet.fill('#code', b.code);
    await onglet.selectOption('#mode', b.mode);
    await onglet.click('#lancer');
    await onglet.waitForFunction(() => !document.getElementById('blocage').hidden, null, { timeout: 120000 });
    const dansLaPage = avertissement(await onglet.textContent('#blocage'));
    assert.deepEqual(dansLaPage, await blocageNatif(b.mode, b.code), `${b.nom} : avertissement`);
    await onglet.click('#arreter');
    console.log(`${b.nom} : blocage dit comme par brevano-duel (${dansLaPage[0].slice(0, 100)}…)`);
    await onglet.waitForFunction(() => document.getElementById('lancer')?.disabled === false, null, { timeout: 120000 });
  }

  // Un programme qui ne finit pas : le bouton arrête les deux workers.
  await pret(onglet);
  await onglet.fill('#code', 'while True:\n    pass\n');
  await onglet.selectOption('#mode', '1');
  await onglet.click('#lancer');
  await onglet.waitForTimeout(1000);
  await onglet.click('#arreter');
  assert.equal(await onglet.textContent('#etat'), 'Arrêté.');
  await onglet.waitForFunction(() => document.getElementById('lancer')?.disabled === false, null, { timeout: 120000 });
  compare('après l’arrêt, mode 3', await passe(onglet, '3', depart), await natif('3', depart));
  await inondeEtArrete(onglet);
  await onglet.screenshot({ path: join(sortie, 'site.png') });
  assert.deepEqual(ailleurs, [], 'requêtes hors du site');
  assert.deepEqual(erreurs, [], 'erreurs de la page');
  await contexte.close();

  await telephone(avecEntetes);
  await dansFirefox(avecEntetes);

  // Un espace web qui n'envoie pas les en-têtes : le service worker les ajoute.
  const statique = await ouvre(sansEntetes, 'statique');
  compare('serveur statique, mode 3', await passe(statique.onglet, '3', depart), await natif('3', depart));
  assert.deepEqual(statique.ailleurs, [], 'requêtes hors du site (serveur statique)');

  // Sans réseau, après cette première visite : le serveur arrêté, le
  // navigateur hors ligne, la page se recharge et juge comme avant.
  arreteLesServeurs();
  await statique.contexte.setOffline(true);
  await statique.onglet.reload();
  await statique.onglet.waitForFunction(() => document.getElementById('lancer')?.disabled === false, null, { timeout: 120000 });
  compare('hors ligne, mode 3', await passe(statique.onglet, '3', depart), await natif('3', depart));
  await statique.contexte.close();
  await nouvelleVersion();
} finally {
  arreteLesServeurs();
}
