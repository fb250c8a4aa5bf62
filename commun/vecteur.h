// Affichage d'un vecteur d'entiers sous la forme « [ 3 17 ] ».
#pragma once

#include <ostream>
#include <vector>

std::ostream& operator<<(std::ostream& flux, const std::vector<int>& valeurs);
