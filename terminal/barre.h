// La ligne d'avancement que les programmes de brevano dessinent en place
// sur un terminal : barre, pourcentage, temps écoulé et restant, détail.
#pragma once

#include <string>

// La ligne elle-même, pour une largeur de terminal donnée. part : de 0 à 1,
// négative si inconnue.
std::string ligne_d_avancement(double part, double ecoule_s, const std::string& detail,
                               int largeur);

// Colonnes du terminal de l'erreur standard (80 si inconnu).
int largeur_du_terminal();

// « 1:05 » : minutes et secondes.
std::string minutes_secondes(double s);
