// Le bilan d'un passage, dans les mots de brevano-duel (le test du site les
// compare, ligne pour ligne, à ceux du passage natif) : le diagnostic d'une
// réponse illisible ou d'un coup interdit, d'après le guet du juge
// enregistreur et son journal ; le score ; le résumé des parties ; la fin
// du juge et celle du candidat ; les premières réponses fausses d'un
// questionnaire.
const COUP_INTERDIT = 'déplacement non autorisé (hors voisinage) ';

const accorde = (n, singulier, pluriel, aucun) => (n === 0 ? aucun : `${n} ${n === 1 ? singulier : pluriel}`);
const decimal = (valeur, chiffres) => valeur.toFixed(chiffres).replace('.', ',');

// Les lignes du guet, par genre : « question », « interdit », « ronde »…
export function litLeGuet(texte) {
  const guet = {};
  for (const ligne of texte.split('\n')) {
    const [genre, ...champs] = ligne.split('\t');
    if (genre && !(genre in guet)) guet[genre] = champs;
  }
  return guet;
}

// Ce que brevano-duel retient du journal du juge.
function suit(journal) {
  const suivi = { score: null, jouees: 0, prevues: 0, perdues: 0, derniere: '', epuisee: false };
  for (const ligne of journal.split('\n').filter((l) => l !== '')) {
    suivi.derniere = ligne;
    const partie = /^Partie (\d+)\/(\d+)$/.exec(ligne);
    if (ligne.startsWith('SCORE TOTAL ')) suivi.score = ligne;
    else if (partie) { suivi.jouees = Number(partie[1]); suivi.prevues = Number(partie[2]); }
    else if (ligne.startsWith('partie ') && ligne.includes(' perdue au bout de ')) suivi.perdues++;
    else if (ligne.includes('l\'entrée s\'est terminée')) suivi.epuisee = true;
  }
  return suivi;
}

function illisible([question, posee, recue], mode) {
  const attendu = mode === 2 ? 'deux nombres entiers (la distance, puis la station suivante)' : 'un nombre entier (0 ou 1)';
  return `réponse illisible, question ${question} (« ${posee} ») : reçu « ${recue} », attendu ${attendu} ; `
    + 'le juge ne lit plus rien après un mot qui n\'est pas un nombre ; écrivez vos traces sur la sortie '
    + 'd\'erreur (stderr), jamais sur la sortie standard';
}

// Dans un jeu : la station d'un gendarme attendue, et le texte reçu à la
// place (borné et rendu visible par le juge).
function stationIllisible([partie, ronde, gendarme, suite], noPartie) {
  return `réponse illisible, partie ${noPartie ?? partie}, ronde ${ronde}, gendarme ${gendarme} : reçu « ${suite} », `
    + `attendu la station du gendarme ${gendarme}, un nombre entier ; le juge ne lit plus rien après un mot qui `
    + 'n\'est pas un nombre ; écrivez vos traces sur la sortie d\'erreur (stderr), jamais sur la sortie standard';
}

function coupInterdit(guet, suivi, noPartie) {
  const [gendarme, recu, attendu, voisines] = guet.interdit;
  let ou = `partie ${noPartie ?? suivi.jouees}`;
  const ronde = guet.ronde ? Number(guet.ronde[1]) : 0;
  if (ronde > 0) ou += `, ronde ${ronde}`;
  return `coup interdit, ${ou}, gendarme ${gendarme} : reçu ${recu}, attendu ${attendu} ou une de ses voisines : `
    + `${voisines} ; un gendarme reste sur place ou va sur une station voisine à chaque ronde ; vérifiez le `
    + 'calcul de son prochain pas';
}

function resumeDesParties(suivi) {
  const gagnees = suivi.jouees - suivi.perdues;
  let texte = `${accorde(suivi.jouees, 'partie jouée', 'parties jouées', 'aucune partie jouée')} sur ${suivi.prevues} : `
    + `${accorde(gagnees, 'gagnée', 'gagnées', 'aucune gagnée')}, ${accorde(suivi.perdues, 'perdue', 'perdues', 'aucune perdue')}`;
  if (gagnees > 0 && suivi.score) {
    texte += `, prise en ${decimal(101 - Number(suivi.score.slice(12)) / (10 * gagnees), 1)} rondes en moyenne`;
  }
  return texte;
}

// Comment un programme a fini, dit comme brevano-duel le dit.
const finEnClair = ({ statut, signal }) => (signal === 'SIGPIPE' ? 'tué par le signal 13 (SIGPIPE)'
  : `terminé avec le statut ${statut}`);

// Ce qu'a fait le programme de l'élève, et s'il est en faute (eleve : sa
// fin, ou null s'il a été arrêté, le juge fini, faute de finir à son tour).
function conduite(juge, eleve, suivi) {
  const jugeFini = juge.statut === 0 && suivi.score !== null;
  if (!eleve) {
    return jugeFini ? { texte: 'le juge a fini ; votre programme a continué à lire après la fin de l\'entrée : '
      + 'testez le retour de scanf (== EOF), de cin ou de input() et arrêtez-vous là ; le score compte en entier' }
      : { texte: 'le candidat ne s\'est pas terminé après la fin du juge : il a été arrêté' };
  }
  const fin = finEnClair(eleve);
  if (eleve.statut !== 0) return { texte: `le candidat s'est terminé en erreur : ${fin}`, faute: true };
  if (juge.signal === 'SIGPIPE') {
    return { texte: `le candidat a cessé de lire les questions du juge, qui a été tué par SIGPIPE (candidat ${fin})`,
      faute: true };
  }
  if (suivi.epuisee) return { texte: `le candidat s'est arrêté avant la fin de l'échange (${fin})`, faute: true };
  return { texte: `candidat ${fin}` };
}

// juge : ce que dit le worker du juge (statut, signal, journal, guet lu,
// résumé des réponses fausses) ; eleve : la fin du programme, ou null s'il
// a été arrêté ; duree en secondes ; arret : l'exécution interrompue par le
// bouton Arrêter (où l'échange en était), comme par Ctrl-C sous brevano-duel.
export function bilan(juge, eleve, duree, arret = null) {
  const { mode, noPartie, journal, guet, statut, illisible: arreteIllisible } = juge;
  const suivi = suit(journal);
  const lignes = [];
  if (arret) {
    lignes.push('interrompu par le bouton Arrêter : les deux programmes ont été arrêtés');
    if (arret.ouEnEtait) lignes.push(`l'échange en était à ${arret.ouEnEtait}`);
    lignes.push(suivi.score ?? 'pas de score : le juge n\'a pas fini l\'exercice', 'juge arrêté', 'candidat arrêté',
      `durée ${decimal(duree, 2)} s`);
    return lignes.join('\n');
  }
  const interdit = statut === 1 && guet.interdit && suivi.derniere.startsWith(COUP_INTERDIT);
  if (arreteIllisible && guet.question) lignes.push(illisible(guet.question, mode));
  else if (guet.illisible) lignes.push(stationIllisible(guet.illisible, noPartie));
  else if (interdit) lignes.push(coupInterdit(guet, suivi, noPartie));
  lignes.push(suivi.score ?? 'pas de score : le juge n\'a pas fini l\'exercice');
  if (mode > 3 && suivi.score && suivi.prevues > 0) lignes.push(resumeDesParties(suivi));
  lignes.push(arreteIllisible ? 'juge arrêté' : `juge ${finEnClair(juge)}`);
  const c = arreteIllisible ? { texte: 'candidat arrêté : sa réponse n\'était pas un nombre', faute: true }
    : interdit ? { texte: `candidat ${eleve ? finEnClair(eleve) : 'arrêté'}, après son coup interdit` }
      : conduite(juge, eleve, suivi);
  lignes.push(c.texte);
  // Un questionnaire fini, pas parfait : ses premières réponses fausses ; la
  // revue, plus bas, les montre toutes.
  const termine = !c.faute && !interdit && statut === 0;
  if (termine && mode <= 3 && juge.resume) lignes.push(...juge.resume.split('\n').filter((l) => l !== ''));
  lignes.push(`durée ${decimal(duree, 2)} s`);
  return lignes.join('\n');
}
