// La table des programmes fautifs, passés sous brevano-duel sur Linux et
// dans la page : chaque ligne du bilan est comparée (les avertissements de
// blocage et de boucle compris), dans l'ordre où l'élève les lit. Les mots
// ne diffèrent qu'où brevano-duel nomme une option ou un signal, que la
// page remplace par son bouton (RENVOIS). Un programme arrêté l'est par
// SIGINT sous Linux (Ctrl-C), par le bouton Arrêter dans la page, au même
// moment de l'échange : quand le déclencheur de la ligne est écrit. Python
// y tourne comme chez l'élève : sans PYTHONUNBUFFERED.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import assert from 'node:assert/strict';

// L'environnement d'un élève : sa sortie standard n'est pas vidée à chaque
// ligne par Python.
export const ENVIRONNEMENT_NATIF = Object.fromEntries(
  Object.entries(process.env).filter(([nom]) => nom !== 'PYTHONUNBUFFERED'));

// Un jeu d'une partie, où deux gendarmes restent sur place : fautes(ronde)
// insère la faute au début de la ronde.
const jeu = (faute, { lecture = 'sys.stdin.readline()', vide = ', flush=True' } = {}) => `import os, sys, time
${lecture}
ronde = 0
while True:
    ronde += 1
${faute.replace(/^/gm, '    ')}
    print(105, 220${vide})
    if int(${lecture}) < 0:
        break
`;

// Un questionnaire du mode 3 répondu 0 partout.
const questionnaire = (faute) => `import sys
mode, nombre = map(int, sys.stdin.readline().split())
for q in range(1, nombre + 1):
    ligne = sys.stdin.readline()
${faute.replace(/^/gm, '    ')}
    print(0, flush=True)
`;

// declencheur : ce qui, écrit par brevano-duel (ou le programme, sur son
// erreur standard), fait arrêter ; dans la page, le même texte dans
// l'avertissement ou l'erreur standard.
export const FAUTES = [
  { nom: 'sortie non vidée, readline', mode: '4', partie: '1', code: jeu('pass', { vide: '' }),
    declencheur: '(on continue d\'attendre' },
  { nom: 'sortie non vidée, input()', mode: '4', partie: '1', code: jeu('pass', { vide: '', lecture: 'input()' }) },
  { nom: 'trace sur la sortie standard', mode: '4', partie: '1',
    code: jeu('if ronde == 3: print("gendarmes :", 105, 220)') },
  { nom: 'une ligne lue de trop', mode: '3', code: questionnaire('if q == 5: sys.stdin.readline()'),
    declencheur: '(on continue d\'attendre' },
  { nom: 'un nombre au lieu de deux', mode: '4', partie: '1',
    code: jeu('if ronde == 2:\n    print(105, flush=True)\n    sys.stdin.readline()'),
    declencheur: '(on continue d\'attendre' },
  { nom: 'exception à la ronde 3', mode: '4', partie: '1', code: jeu('if ronde == 3: 1 / (ronde - 3)'),
    trace: ['  File "PROGRAMME", line 6, in <module>', 'ZeroDivisionError: division by zero'] },
  { nom: 'boucle sans réponse', mode: '4', partie: '1', code: jeu('while ronde == 2: pass'),
    declencheur: 'une boucle qui ne finit pas ?' },
  { nom: 'arrêt au milieu', mode: '4', partie: '1',
    code: jeu('if ronde == 3:\n    print("pause", file=sys.stderr)\n    time.sleep(1000)'), declencheur: 'pause' },
  { nom: 'sortie standard fermée', mode: '4', partie: '1', code: jeu('if ronde == 3: sys.stdout.close()'),
    trace: ['  File "PROGRAMME", line 7, in <module>', 'ValueError: I/O operation on closed file.'] },
  // Le descripteur lui-même fermé : le juge voit la fin de son entrée, le
  // programme une erreur à l'écriture suivante, et la sortie qui ne se vide
  // plus à la fin (statut 120).
  { nom: 'descripteur de sortie fermé', mode: '4', partie: '1', code: jeu('if ronde == 3: os.close(1)') },
  { nom: 'plantage au milieu du questionnaire', mode: '3', code: questionnaire('if q == 40: int(ligne) / 0'),
    trace: ['  File "PROGRAMME", line 5, in <module>', 'ZeroDivisionError: division by zero'] },
];

// Ce que brevano-duel nomme et que la page remplace par son bouton.
const RENVOIS = [
  ['--delai borne l\'attente', 'le bouton Arrêter l\'interrompt'],
  ['interrompu par le signal 2 (SIGINT)', 'interrompu par le bouton Arrêter'],
];
const dansLesMotsDeLaPage = (ligne) => RENVOIS.reduce((l, [natif, page]) => l.replace(natif, page), ligne);

// Les lignes du bilan que la page dit aussi : pas la durée ni les mesures
// du processus, pas l'état de sortie ni la carte écrite dans un fichier.
const MESURES = /^(durée |état de sortie |carte de la première partie )/;
const lignesDuBilan = (lignes) => lignes.filter((l) => l !== '' && !MESURES.test(l));

// La trace de Python : le cadre du programme et l'exception, le chemin du
// fichier remplacé par PROGRAMME.
const cadresDeLaTrace = (texte, chemin) => texte.split('\n').map((l) => l.replace(chemin, 'PROGRAMME'))
  .filter((l) => /^ {2}File |^\w+Error/.test(l));

export function natif(duel, dossier, faute) {
  const ici = mkdtempSync(join(dossier, 'faute-'));
  writeFileSync(join(ici, 'programme.py'), faute.code);
  const args = ['--journal', 'journal.txt', '--transcription', 't.txt', faute.mode,
    ...(faute.partie ? [faute.partie] : []), '--', 'python3', 'programme.py'];
  const processus = spawn(duel, args, { cwd: ici, env: ENVIRONNEMENT_NATIF, stdio: ['ignore', 'ignore', 'pipe'] });
  let erreur = '';
  processus.stderr.setEncoding('utf8');
  processus.stderr.on('data', (morceau) => {
    erreur += morceau;
    if (faute.declencheur && erreur.includes(faute.declencheur) && !processus.interrompu) {
      processus.interrompu = true;
      processus.kill('SIGINT');
    }
  });
  return new Promise((resolu) => processus.on('close', () => {
    const lignes = erreur.split('\n');
    resolu({
      bilan: lignesDuBilan(lignes.filter((l) => l.startsWith('brevano-duel : ')).map((l) => dansLesMotsDeLaPage(l.slice(15)))),
      trace: cadresDeLaTrace(lignes.filter((l) => l.startsWith('[candidat] ')).map((l) => l.slice(11)).join('\n'),
        join(ici, 'programme.py')),
      journal: readFileSync(join(ici, 'journal.txt'), 'utf8'),
      transcription: faute.declencheur ? null : readFileSync(join(ici, 't.txt'), 'utf8'),
    });
  }));
}

// Dans la page déjà prête : le programme lancé, arrêté au déclencheur,
// puis son bilan tel que l'élève le lit (l'avertissement, puis le bilan).
export async function dansLaPage(onglet, faute) {
  await onglet.fill('#code', faute.code);
  await onglet.selectOption('#mode', faute.mode);
  await onglet.fill('#partie', faute.partie ?? '');
  await onglet.click('#lancer');
  if (faute.declencheur) {
    await onglet.waitForFunction((texte) => ['blocage', 'erreur'].some((id) => document.getElementById(id)
      .textContent.includes(texte)), faute.declencheur, { timeout: 120000 });
    await onglet.click('#arreter');
  }
  await onglet.waitForFunction(() => document.getElementById('bilan').textContent !== '', null, { timeout: 120000 });
  const texte = async (id) => onglet.textContent(`#${id}`);
  const avertissement = await onglet.evaluate(() => !document.getElementById('blocage').hidden);
  let transcription = null;
  if (!faute.declencheur) {
    const [telechargement] = await Promise.all([onglet.waitForEvent('download'), onglet.click('#transcription')]);
    transcription = readFileSync(await telechargement.path(), 'utf8');
  }
  return {
    bilan: lignesDuBilan([...(avertissement ? (await texte('blocage')).split('\n') : []), ...(await texte('bilan')).split('\n')]),
    trace: cadresDeLaTrace(await texte('erreur'), '/home/pyodide/candidat.py'),
    journal: await texte('journal'),
    transcription,
  };
}

// Sous sanitiseurs, le juge natif écrit aussi de lui-même (ASan sonde la
// mémoire par des write()) : brevano-duel, qui compte les octets écrits par
// le juge pour dire où l'échange en était, s'y trompe ; cette place n'est
// alors pas comparée, le reste l'est.
const INSTRUMENTE = process.env.BREVANO_NATIF_INSTRUMENTE === '1';
const PLACE = /la (question \d+ sur \d+ \(« [^»]* »\)|partie \d+ sur \d+, ronde \d+)/g;
const comparable = (bilan) => (INSTRUMENTE ? bilan.map((l) => l.replace(PLACE, 'la …')) : bilan);

export function compareLaFaute(faute, page, attendu) {
  assert.deepEqual(comparable(page.bilan), comparable(attendu.bilan), `${faute.nom} : bilan`);
  assert.equal(page.journal, attendu.journal, `${faute.nom} : journal du juge`);
  if (attendu.transcription !== null) assert.equal(page.transcription, attendu.transcription, `${faute.nom} : transcription`);
  if (faute.trace) {
    assert.deepEqual(attendu.trace, faute.trace, `${faute.nom} : trace native`);
    assert.deepEqual(page.trace, faute.trace, `${faute.nom} : trace dans la page`);
  }
}
