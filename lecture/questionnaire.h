// Dans un questionnaire, tout ce qu'écrit le juge est connu d'avance : du
// nombre d'octets qu'il a écrits, on déduit où il en est.
#pragma once

#include <optional>
#include <string>

struct Question {
  long long numero;  // à partir de 1
  long long total;
  std::string texte;  // la ligne de la question, sans fin de ligne
};

// La dernière question entièrement écrite par le juge du mode 1, 2 ou 3 ;
// nullopt pour un autre mode ou avant la première question.
std::optional<Question> question_posee(int mode, long long octets_ecrits);
