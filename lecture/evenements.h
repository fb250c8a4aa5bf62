// Ce que le lanceur dit de l'échange à sa lecture : l'instant, les octets
// passés, qui attend sur quel tube, comment un programme a fini, quelle
// limite il a atteinte. Le lanceur les tire de ce qu'il a sous la main :
// /proc et waitpid sous Linux (brevano-duel), les bouts de ses tubes dans
// la page ; la lecture n'en sait pas davantage.
#pragma once

// Un instant de l'échange, en secondes depuis son lancement : la lecture
// n'a pas d'horloge, on le lui donne à chaque événement.
using Instant = double;

// Ce que le juge a lu et écrit de l'échange lui-même (ni sa transcription
// ni le guet) : sous Linux rchar et wchar de /proc moins ce qui n'est pas
// l'échange ; dans la page, les compteurs des deux tubes du juge.
struct Octets {
  long long lus = 0;
  long long ecrits = 0;
};

// Qui attend, à un instant : dans read() sur son entrée, dans write() sur
// un tube plein. Le programme, c'est tout son arbre : l'une de ses tâches
// suffit. Inconnu : faux.
struct Attentes {
  bool juge_lit = false;
  bool juge_ecrit = false;
  bool programme_lit = false;
  bool programme_ecrit = false;
};

// Les limites que le lanceur tient, atteintes : il a tout arrêté. blocage :
// celui que la lecture a constaté et fait arrêter (Cadre::arret_au_blocage).
enum class Depassement { aucun, delai, blocage, temps_calcul, memoire, processus, sortie };

// Le programme arrêté par le lanceur sur une Suite de la lecture.
enum class ArretDuProgramme {
  sortie_fermee,  // il vivait encore, sa sortie fermée (Suite::sortie_fermee_a)
  apres_le_juge,  // il traînait après la fin du juge (Suite::arret_du_programme_a)
};
