// SIGINT, SIGTERM et SIGHUP reçus par brevano-duel : notés, et signalés par
// un tube que la surveillance guette avec les autres (aucun travail dans le
// gestionnaire).
#pragma once

// Installe les gestionnaires ; renvoie le bout du tube à guetter.
int installe_interruptions();

// Le signal reçu, 0 si aucun.
int signal_recu();
