// brevano-revue dans Chromium sans tête, sur une vraie série du mode 4 jouée
// par le candidat d'exemple : aucune requête réseau (toutes interceptées et
// comptées), aucune erreur, 1000 parties listées dont autant de perdues que
// le juge en a comptées, et à plusieurs (partie, ronde) ouvertes par
// l'adresse, les stations des trois marques égales à celles de la
// transcription. Mesure aussi le poids de la page et le temps du premier
// dessin, et laisse une capture dans le répertoire de sortie.
//   node revue.mjs <brevano-duel> <brevano-revue> <candidat> <répertoire de sortie>
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import assert from 'node:assert/strict';
import { chromium } from 'playwright-core';

const [duel, revue, candidat, sortie] = process.argv.slice(2);
const dossier = mkdtempSync(join(tmpdir(), 'brevano-revue-'));
const lance = (commande, args) => {
  const r = spawnSync(commande, args, { cwd: dossier, encoding: 'utf8' });
  assert.equal(r.status, 0, `${commande} : ${r.stderr}`);
  return r;
};
lance(duel, ['--transcription', 't.txt', '--journal', 'journal.txt', '4', '--', candidat]);
lance(revue, ['t.txt', 'page.html']);

// La transcription, relue à part : les gendarmes et la réponse du juge, ronde par ronde.
const lignes = readFileSync(join(dossier, 't.txt'), 'utf8').split('\n');
const juge = lignes.filter(l => l.startsWith('> ')).map(l => Number(l.slice(2).split(' ')[0])).slice(1);
const gendarmes = lignes.filter(l => l.startsWith('< ')).flatMap(l => l.slice(2).trim().split(/\s+/).map(Number));
const parties = [];
let partie = [];
for (let i = 0, j = 0; j < juge.length; j++, i += 2) {
  partie.push({ g1: gendarmes[i], g2: gendarmes[i + 1], voleur: juge[j] });
  if (juge[j] < 0) { parties.push(partie); partie = []; }
}
const perduesAuJournal = (readFileSync(join(dossier, 'journal.txt'), 'utf8').match(/ perdue au bout de /g) ?? []).length;

mkdirSync(sortie, { recursive: true });
const contexte = await chromium.launchPersistentContext(join(dossier, 'profil'), {
  executablePath: '/usr/bin/chromium', headless: true,
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  viewport: { width: 1280, height: 800 },
});
try {
  const requetes = [], erreurs = [];
  await contexte.route('**/*', (route) => {
    const url = route.request().url();
    if (!url.startsWith('file:')) { requetes.push(url); return route.abort(); }
    return route.continue();
  });
  const onglet = await contexte.newPage();
  onglet.on('pageerror', (e) => erreurs.push(`exception : ${e.message}`));
  onglet.on('console', (m) => { if (m.type() === 'error') erreurs.push(`console : ${m.text()}`); });
  const adresse = pathToFileURL(join(dossier, 'page.html')).href;
  const debut = Date.now();
  await onglet.goto(adresse, { waitUntil: 'load' });
  await onglet.waitForSelector('#voleur[data-station]:not([data-station=""])');
  const premierDessin = Date.now() - debut;

  assert.equal(await onglet.locator('#parties li').count(), 1000, '1000 parties listées');
  assert.equal(await onglet.locator('#parties li[data-issue=perdue]').count(), perduesAuJournal,
    'autant de perdues que le juge en a comptées');

  const stations = () => onglet.evaluate(() =>
    ['voleur', 'gendarme1', 'gendarme2'].map(id => document.getElementById(id).dataset.station));
  const perdue = parties.findIndex(p => p.at(-1).voleur === -2);
  const points = [[1, 1], [2, 3], [perdue + 1, 5], [1000, 1]];
  for (const [k, r] of points) {
    await onglet.goto(`${adresse}#partie=${k}&ronde=${r}`);
    await onglet.waitForTimeout(50);
    const ronde = parties[k - 1][r - 1];
    const attendues = [ronde.voleur >= 0 ? String(ronde.voleur) : null, String(ronde.g1), String(ronde.g2)];
    const vues = await stations();
    if (attendues[0] === null) attendues[0] = vues[0];  // pris : le voleur est sous un gendarme
    assert.deepEqual(vues, attendues, `partie ${k}, ronde ${r}`);
  }
  // Pas à pas au clavier : la ronde avance et l'adresse suit.
  await onglet.goto(`${adresse}#partie=${perdue + 1}&ronde=1`);
  await onglet.keyboard.press('ArrowRight');
  await onglet.keyboard.press('ArrowRight');
  assert.match(onglet.url(), new RegExp(`#partie=${perdue + 1}&ronde=3$`));
  await onglet.keyboard.press('ArrowDown');
  assert.match(onglet.url(), new RegExp(`#partie=${perdue + 2}&ronde=1$`));
  await onglet.check('#perdues');
  assert.equal(await onglet.locator('#parties li:not([hidden])').count(), perduesAuJournal);
  await onglet.goto(`${adresse}#partie=${perdue + 1}&ronde=12`);
  await onglet.waitForTimeout(100);
  await onglet.screenshot({ path: join(sortie, 'revue.png') });

  // Un coup interdit : deux gendarmes sur la même station à la ronde 1,
  // puis le second saute de 1 en 224 à la ronde 2.
  writeFileSync(join(dossier, 'saut.py'), 'import sys\ninput()\nprint(1, 1, flush=True)\ninput()\n' +
    'print(1, 224, flush=True)\nsys.stdin.read()\n');
  spawnSync(duel, ['4', '1', '--revue', 'saut.html', '--', 'python3', 'saut.py'], { cwd: dossier });
  await onglet.setViewportSize({ width: 1280, height: 720 });
  const saut = pathToFileURL(join(dossier, 'saut.html')).href;
  await onglet.goto(`${saut}#partie=1&ronde=1`);
  await onglet.waitForTimeout(50);
  const places = await onglet.evaluate(() => ['gendarme1', 'gendarme2'].map(id => {
    const m = document.getElementById(id);
    return { station: m.dataset.station, x: m.getAttribute('cx'), visible: m.getAttribute('visibility') };
  }));
  assert.equal(places[0].station, places[1].station, 'les deux gendarmes sur la station 1');
  assert.notEqual(places[0].x, places[1].x, 'à deux places distinctes');
  assert.deepEqual(places.map(p => p.visible), ['visible', 'visible']);
  await onglet.goto(`${saut}#partie=1&ronde=2`);
  await onglet.waitForTimeout(50);
  assert.equal(await onglet.locator('#coup-interdit line.interdit[data-gendarme="2"]').count(), 1, 'le saut tracé');
  assert.match(await onglet.locator('#coup-interdit text').textContent(), /gendarme 2 : coup interdit vers 224/);
  assert.match(await onglet.locator('#parties li').first().textContent(), /coup interdit à la ronde 2/);
  // Sans adresse, la page s'ouvre sur le coup interdit.
  await onglet.goto('about:blank');
  await onglet.goto(saut);
  await onglet.waitForTimeout(50);
  assert.match(onglet.url(), /#partie=1&ronde=2$/, 'ouverte sur la ronde du coup interdit');
  await onglet.goto(`${saut}#partie=1&ronde=2`);
  await onglet.waitForTimeout(50);
  const coupe = await onglet.evaluate(() => {
    const r = document.getElementById('carte').getBoundingClientRect();
    return { bas: r.bottom, droite: r.right, hauteur: innerHeight, largeur: innerWidth,
      defile: document.documentElement.scrollWidth > innerWidth };
  });
  assert.ok(coupe.bas <= coupe.hauteur && coupe.droite <= coupe.largeur && !coupe.defile,
    `la carte tient dans 1280×720 : ${JSON.stringify(coupe)}`);
  await onglet.screenshot({ path: join(sortie, 'coup-interdit.png') });

  assert.deepEqual(erreurs, [], 'aucune erreur JavaScript');
  assert.deepEqual(requetes, [], 'aucune requête réseau');
  const poids = statSync(join(dossier, 'page.html')).size;
  console.log(`revue : 1000 parties, ${perduesAuJournal} perdues ; page de ${(poids / 1e6).toFixed(2)} Mo, ` +
    `premier dessin en ${premierDessin} ms`);
} finally {
  await contexte.close();
}
