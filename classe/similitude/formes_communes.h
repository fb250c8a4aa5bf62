// Les structures de contrôle ramenées à une forme commune, tant que la
// ponctuation est là pour les délimiter : une même boucle ou un même choix
// s'écrit de la même façon quelle que soit la langue ou la tournure.
//   for (init; cond; pas) et for i in range(a, b)  →  init while cond
//     (i = a while i < b), le pas unitaire omis ;
//   for (T x : c) et for x in c                    →  for x in c ;
//   for (;;), while (1), while True                →  while # ;
//   i++; ++i; i += 1; i -= 1 seuls (une instruction) disparaissent, et le
//     i++ d'un indice t[i++] ; ainsi k = 0; while (k < n) { …; k++; } est la
//     boucle for du même k ;
//   switch (e) { case v: … break; default: … }     →  if e == v … else if …
//     else …, la chaîne de if qui fait la même chose.
// Le reste passe tel quel.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

struct Lexeme {
  // Le mot, l'opérateur ou la ponctuation tels qu'écrits ; pour un
  // identifiant sa sorte (« identifiant », « appel », « range ») ; pour un
  // nombre « 1 » ou « # ».
  std::string_view texte;
  std::uint32_t ligne;
  bool en_tete;               // le premier de sa ligne : en Python, le début d'une instruction
  bool au_bord = false;       // et en première colonne : en Python, hors de toute fonction
  std::string_view nom = {};  // d'une variable (d'une table lue par t.get(i)), tel qu'écrit
};

std::vector<Lexeme> en_forme_commune(const std::vector<Lexeme>& lexemes, bool python);
