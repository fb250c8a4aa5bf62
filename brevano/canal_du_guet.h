// Le guet : le tube à part (--guet FD) sur lequel le juge enregistreur dit
// à brevano-duel ce que le journal ne dit pas. Une ligne par nouvelle, des
// champs séparés par des tabulations, le genre d'abord ; la grammaire est
// dans docs/architecture.md. Défini ici une fois, écrit par le juge
// enregistreur, lu par la lecture de l'échange (lecture/), celle de
// brevano-duel et celle de la page : personne ne découpe ces lignes à la
// main. La bibliothèque standard seule.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace guet {

// « question » : la première réponse d'un questionnaire que le juge n'a pas
// pu lire (l'échange est fini) ; « attente » : une réponse de mode 2
// arrêtée après son premier nombre (recue : ce nombre).
struct Question {
  long numero = 0;    // à partir de 1
  std::string posee;  // « 0 1 »
  std::string recue;  // la ligne du programme qui la porte, tête bornée
};
struct Attente : Question {};

// « ronde » : où le jeu s'est arrêté, dit en finissant ; « position » : où
// il en est, dit à chaque SIGUSR1. Partie et ronde à partir de 1.
struct Ronde {
  long partie = 0, ronde = 0;
};
struct Position : Ronde {};

// « interdit » : un coup interdit, stations numérotées et nommées.
struct Interdit {
  int gendarme = 0;      // 1 ou 2
  std::string recu;      // « 224 (Porte de Vincennes) »
  std::string attendu;   // « 105 (Nation) »
  std::string voisines;  // en clair, séparées par des virgules
};

// « fin » : l'entrée du juge est finie ; où en était l'échange.
struct Fin {
  std::string ou;  // « question 3 (« 0 2 ») », « partie 2, ronde 5 »
};

// « longue » : une ligne du programme a atteint la borne sans fin de ligne
// (LIGNE_MAX_DU_CANDIDAT) ; l'échange est fini.
struct Longue {
  long octets = 0;
  std::string ou;
};

// « illisible » : dans un jeu, la station d'un gendarme attendue, et ce qui
// suivait dans l'entrée du juge, qui n'est pas un nombre entier.
struct Illisible {
  long partie = 0, ronde = 0;
  int gendarme = 0;
  std::string suite;  // tête bornée
};

using Ligne = std::variant<Question, Attente, Ronde, Position, Interdit, Fin, Longue, Illisible>;

namespace detail {

inline constexpr const char* GENRES[] = {"question", "attente", "ronde",  "position",
                                         "interdit", "fin",     "longue", "illisible"};

// Un texte du programme dans un champ : ni tabulation ni fin de ligne.
inline std::string champ(std::string_view texte) {
  std::string c(texte);
  for (char& o : c)
    if (o == '\t' || o == '\n') o = ' ';
  return c;
}

inline std::string ligne(std::size_t genre, std::initializer_list<std::string> champs) {
  std::string l = GENRES[genre];
  for (const std::string& c : champs) l += '\t' + champ(c);
  return l + '\n';
}

inline std::vector<std::string_view> decoupe(std::string_view l) {
  std::vector<std::string_view> champs;
  for (std::size_t debut = 0;;) {
    const std::size_t fin = l.find('\t', debut);
    champs.push_back(
        l.substr(debut, fin == std::string_view::npos ? std::string_view::npos : fin - debut));
    if (fin == std::string_view::npos) return champs;
    debut = fin + 1;
  }
}

// Un entier décimal positif, tout le champ ; nullopt sinon.
inline std::optional<long> entier(std::string_view c) {
  if (c.empty() || c.size() > 18) return std::nullopt;
  long v = 0;
  for (char o : c) {
    if (o < '0' || o > '9') return std::nullopt;
    v = v * 10 + (o - '0');
  }
  return v;
}

}  // namespace detail

// La ligne du guet, fin de ligne comprise ; tabulations et fins de ligne
// des textes devenues des espaces.
inline std::string ecrit(const Ligne& l) {
  using detail::ligne;
  const auto n = [](long v) { return std::to_string(v); };
  const std::size_t g = l.index();
  return std::visit(
      [&](const auto& x) -> std::string {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_base_of_v<Question, T>)
          return ligne(g, {n(x.numero), x.posee, x.recue});
        if constexpr (std::is_base_of_v<Ronde, T>) return ligne(g, {n(x.partie), n(x.ronde)});
        if constexpr (std::is_same_v<Interdit, T>)
          return ligne(g, {n(x.gendarme), x.recu, x.attendu, x.voisines});
        if constexpr (std::is_same_v<Fin, T>) return ligne(g, {x.ou});
        if constexpr (std::is_same_v<Longue, T>) return ligne(g, {n(x.octets), x.ou});
        if constexpr (std::is_same_v<Illisible, T>)
          return ligne(g, {n(x.partie), n(x.ronde), n(x.gendarme), x.suite});
      },
      l);
}

// « position<TAB>partie<TAB>ronde\n » dans texte (64 octets au moins), sans
// allocation : pour un gestionnaire de signal. Rend sa longueur.
inline std::size_t ecrit_position(char* texte, long partie, long ronde) {
  std::size_t n = 0;
  for (const char* g = "position"; *g;) texte[n++] = *g++;
  for (const long v : {partie, ronde}) {
    texte[n++] = '\t';
    char chiffres[24];
    std::size_t k = 0;
    long reste = v < 0 ? 0 : v;
    do chiffres[k++] = static_cast<char>('0' + reste % 10);
    while ((reste /= 10) > 0);
    while (k > 0) texte[n++] = chiffres[--k];
  }
  texte[n++] = '\n';
  return n;
}

// Une ligne du guet, sans sa fin de ligne ; nullopt pour toute ligne qui
// ne suit pas la grammaire (genre inconnu, champ manquant ou de trop,
// nombre attendu absent, ronde ou gendarme hors de ses bornes).
inline std::optional<Ligne> lit(std::string_view texte) {
  const auto c = detail::decoupe(texte);
  std::size_t g = 0;
  while (g < std::size(detail::GENRES) && c[0] != detail::GENRES[g]) ++g;
  const auto e = [&](std::size_t i) { return detail::entier(c[i]); };
  const auto s = [&](std::size_t i) { return std::string(c[i]); };
  switch (g) {
    case 0:
    case 1: {
      if (c.size() != 4 || !e(1)) return std::nullopt;
      Question q{*e(1), s(2), s(3)};
      if (g == 0) return q;
      return Attente{q};
    }
    case 2:
    case 3: {
      if (c.size() != 3 || !e(1) || !e(2) || *e(2) < 1) return std::nullopt;
      const Ronde r{*e(1), *e(2)};
      if (g == 2) return r;
      return Position{r};
    }
    case 4:
      if (c.size() != 5 || (c[1] != "1" && c[1] != "2")) return std::nullopt;
      return Interdit{c[1][0] - '0', s(2), s(3), s(4)};
    case 5:
      if (c.size() != 2) return std::nullopt;
      return Fin{s(1)};
    case 6:
      if (c.size() != 3 || !e(1)) return std::nullopt;
      return Longue{*e(1), s(2)};
    case 7:
      if (c.size() != 5 || !e(1) || !e(2) || (c[3] != "1" && c[3] != "2")) return std::nullopt;
      return Illisible{*e(1), *e(2), c[3][0] - '0', s(4)};
    default: return std::nullopt;
  }
}

}  // namespace guet
