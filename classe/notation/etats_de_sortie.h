// Les états de sortie de brevano-classe, que la notation, les plateformes
// et main rendent.
#pragma once

constexpr int CLASSE_INCOMPLETE = 1;  // des tâches manquent encore
constexpr int CLASSE_USAGE = 2;
constexpr int CLASSE_IMPOSSIBLE = 3;  // dossiers illisibles, confinement impossible
