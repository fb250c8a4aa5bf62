// La lecture de l'échange de brevano-duel (lecture/, compilée en WebAssembly
// par navigateur/lecture_navigateur.cpp), telle que la page la nourrit : les
// lignes du juge, de son guet et de l'erreur standard du programme, les
// octets et les attentes de ses tubes, les fins et l'arrêt. Tout ce qu'elle
// dit (avertissements, bilan) est dans ses mots ; la page n'en écrit aucun.
import LectureBrevano from './lecture-navigateur.mjs';

// Ce que la lecture attend de la page après un événement (la Suite de
// lecture/suite.h, en bits).
export const TOUT_ARRETER = 1, ATTENTES = 2, TEMPS_CALCUL = 4, POSITION = 8, OCTETS = 16;

const module = await LectureBrevano();
const f = (nom, rendu, args) => module.cwrap(`lecture_${nom}`, rendu, args);
const C = {
  commence: f('commence', null, ['number', 'string']),
  ligneDuJuge: f('ligne_du_juge', 'number', ['string']),
  ligneDuProgramme: f('ligne_du_programme', null, ['string']),
  ligneDuGuet: f('ligne_du_guet', 'number', ['number', 'string']),
  octets: f('octets', 'number', ['number', 'number', 'number', 'number']),
  attentes: f('attentes', 'number', ['number', 'number', 'number', 'number', 'number']),
  attendLaPosition: f('attend_la_position', 'number', []),
  positionConnue: f('position_connue', 'number', ['number']),
  tempsCalcul: f('temps_calcul', null, ['number', 'number']),
  jugeFini: f('juge_fini', 'number', ['number']),
  programmeFini: f('programme_fini', null, ['number']),
  programmeArrete: f('programme_arrete', null, ['number', 'number']),
  interruption: f('interruption', null, ['number']),
  compte: f('compte', null, ['number', 'number', 'number', 'number', 'number']),
  annonces: f('annonces', 'string', []),
  premieresErreursADire: f('premieres_erreurs_a_dire', 'number', []),
  bilan: f('bilan', 'string', ['string']),
};
const lignes = (texte) => texte.split('\n').filter((l) => l !== '');

// Les numéros de Linux des signaux que la page connaît.
export const SIGPIPE = 13;

// Une lecture par passage (la précédente est oubliée) ; t : secondes depuis
// le lancement.
export class Lecture {
  constructor(mode, noPartie) { C.commence(mode, noPartie ?? ''); }
  ligneDuJuge(ligne) { C.ligneDuJuge(ligne); }
  ligneDuProgramme(ligne) { C.ligneDuProgramme(ligne); }
  ligneDuGuet(t, ligne) { return C.ligneDuGuet(t, ligne); }
  octets(t, lus, ecrits, enTransit) { return C.octets(t, lus, ecrits, enTransit); }
  attentes(t, { jugeLit, jugeEcrit, programmeLit, programmeEcrit }) {
    return C.attentes(t, +jugeLit, +jugeEcrit, +programmeLit, +programmeEcrit);
  }
  attendLaPosition() { return C.attendLaPosition() === 1; }
  positionConnue(t) { return C.positionConnue(t); }
  tempsCalcul(t, secondes) { C.tempsCalcul(t, secondes); }
  jugeFini(t) { return C.jugeFini(t); }
  programmeFini(t) { C.programmeFini(t); }
  // pourquoi : 'sortie_fermee' ou 'apres_le_juge'.
  programmeArrete(t, pourquoi) { C.programmeArrete(t, pourquoi === 'sortie_fermee' ? 0 : 1); }
  interruption(t) { C.interruption(t); }
  // juge, programme : { statut, signal } (signal : numéro de Linux, 0 sinon).
  compte(juge, programme, duree) { C.compte(juge.statut, juge.signal, programme.statut, programme.signal, duree); }
  annonces() { return lignes(C.annonces()); }
  // Après compte() : le bilan dira-t-il les premières réponses fausses ?
  premieresErreursADire() { return C.premieresErreursADire() === 1; }
  bilan(premieresErreurs = '') { return lignes(C.bilan(premieresErreurs)); }
}
