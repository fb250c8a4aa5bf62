#include "classe/similitude/formes_communes.h"

namespace {

using Lexemes = std::vector<Lexeme>;

bool ouvre(std::string_view t) { return t == "(" || t == "[" || t == "{"; }
bool ferme(std::string_view t) { return t == ")" || t == "]" || t == "}"; }
bool variable(std::string_view t) { return t == "identifiant"; }

// Au-delà de ces lexèmes, un en-tête (de boucle, de switch, de case) n'en
// est pas un : le texte passe tel quel. Un rendu hostile (des milliers de
// « for ( » jamais fermés) est ainsi lu en un temps qui suit sa longueur.
constexpr std::size_t EN_TETE_MAX = 256;

// Pour chaque parenthèse (crochet, accolade) ouvrante, l'indice de ce qui
// la ferme ; la fin pour les autres et celles qui ne se ferment pas. En un
// seul passage.
std::vector<std::size_t> fermantes(const Lexemes& l) {
  std::vector<std::size_t> f(l.size(), l.size()), ouvertes;
  for (std::size_t i = 0; i < l.size(); ++i) {
    if (ouvre(l[i].texte)) {
      ouvertes.push_back(i);
    } else if (ferme(l[i].texte) && !ouvertes.empty()) {
      f[ouvertes.back()] = i;
      ouvertes.pop_back();
    }
  }
  return f;
}

// Les séparateurs de premier niveau entre debut et fin ; au plus le premier
// si premier_seul.
std::vector<std::size_t> separateurs(const Lexemes& l, std::size_t debut, std::size_t fin,
                                     std::string_view separateur, bool premier_seul = false) {
  std::vector<std::size_t> trouves;
  int profondeur = 0;
  for (std::size_t i = debut; i < fin && i < l.size(); ++i) {
    if (ouvre(l[i].texte)) {
      ++profondeur;
    } else if (ferme(l[i].texte)) {
      --profondeur;
    } else if (profondeur == 0 && l[i].texte == separateur) {
      trouves.push_back(i);
      if (premier_seul) break;
    }
  }
  return trouves;
}

// i++, ++i, i--, --i, i += 1, i -= 1, de debut à fin exclu.
bool pas_unitaire(const Lexemes& l, std::size_t debut, std::size_t fin) {
  if (fin > l.size() || fin <= debut) return false;
  const auto t = [&](std::size_t k) { return l[debut + k].texte; };
  const auto un_a_un = [](std::string_view x) { return x == "++" || x == "--"; };
  if (fin - debut == 2)
    return (variable(t(0)) && un_a_un(t(1))) || (un_a_un(t(0)) && variable(t(1)));
  return fin - debut == 3 && variable(t(0)) && (t(1) == "+=" || t(1) == "-=") && t(2) == "1";
}

class Normaliseur {
 public:
  Normaliseur(const Lexemes& l, bool python) : l_(l), python_(python), fermantes_(fermantes(l)) {}

  Lexemes lis() {
    while (i_ < l_.size()) un();
    return std::move(sortie_);
  }

 private:
  struct Choix {
    std::size_t debut, fin;  // l'expression choisie
    int accolades;           // le niveau de ses case
    bool premier = true;
  };

  // Ce qui ferme l'ouvrante en debut, si l'en-tête qu'elle ouvre est court.
  std::size_t fermante(std::size_t debut) const {
    const std::size_t fin = debut < l_.size() ? fermantes_[debut] : l_.size();
    return fin - debut <= EN_TETE_MAX ? fin : l_.size();
  }

  std::string_view t(std::size_t k) const {
    return k < l_.size() ? l_[k].texte : std::string_view();
  }
  void ajoute(std::string_view texte) { sortie_.push_back({texte, l_[i_].ligne, false}); }
  // Un morceau (l'en-tête d'une boucle, l'expression d'un choix), mis lui
  // aussi en forme commune.
  void copie(std::size_t debut, std::size_t fin) {
    const Lexemes morceau(l_.begin() + static_cast<std::ptrdiff_t>(debut),
                          l_.begin() + static_cast<std::ptrdiff_t>(std::min(fin, l_.size())));
    for (const Lexeme& x : Normaliseur(morceau, python_).lis()) sortie_.push_back(x);
  }

  void un() {
    if (!fins_d_indice_.empty() && i_ == fins_d_indice_.back()) {
      fins_d_indice_.pop_back();
      ajoute("]");
      ++i_;
      return;
    }
    const std::string_view x = l_[i_].texte;
    if (x == "for" && (python_ ? boucle_python() : boucle_c())) return;
    if (x == "indice" && t(i_ + 1) == "(") return acces_indice();
    if (!python_ && x == "switch" && choix()) return;
    if (!python_ && dans_un_choix() && cas_du_choix()) return;
    if (increment_seul()) return;
    if (x == "{") ++accolades_;
    if (x == "}") {
      --accolades_;
      while (!choix_.empty() && accolades_ < choix_.back().accolades) choix_.pop_back();
    }
    sortie_.push_back(l_[i_++]);
  }

  // for (init; cond; pas) → init while cond ; for (T x : c) → for x in c.
  bool boucle_c() {
    if (t(i_ + 1) != "(") return false;
    const std::size_t fin = fermante(i_ + 1);
    if (fin >= l_.size()) return false;
    const std::vector<std::size_t> points = separateurs(l_, i_ + 2, fin, ";");
    if (points.size() == 2) {
      copie(i_ + 2, points[0]);
      ajoute("while");
      if (points[1] == points[0] + 1) ajoute("#");  // for (;;) : toujours
      copie(points[0] + 1, points[1]);
      if (!pas_unitaire(l_, points[1] + 1, fin)) copie(points[1] + 1, fin);
      i_ = fin + 1;
      return true;
    }
    const std::vector<std::size_t> deux_points = separateurs(l_, i_ + 2, fin, ":");
    if (points.empty() && deux_points.size() == 1) {
      const std::size_t d = deux_points[0];
      ajoute("for");
      // for (auto& x : c) : la variable seule, sans son type ni sa référence.
      if (variable(t(d - 1)))
        copie(d - 1, d);
      else
        copie(i_ + 2, d);
      ajoute("in");
      copie(d + 1, fin);
      i_ = fin + 1;
      return true;
    }
    return false;
  }

  // for i in range(a, b) : → i = a while i < b ; les autres for x in c
  // gardent leur forme, celle du for (T x : c) des autres langues.
  bool boucle_python() {
    if (!variable(t(i_ + 1)) || t(i_ + 2) != "in" || t(i_ + 3) != "range" || t(i_ + 4) != "(")
      return false;
    const std::size_t fin = fermante(i_ + 4);
    if (t(fin + 1) != ":") return false;
    const std::vector<std::size_t> virgules = separateurs(l_, i_ + 5, fin, ",");
    const std::size_t i = i_;
    const auto borne_debut = virgules.empty() ? i + 5 : virgules[0] + 1;
    const auto borne_fin = virgules.size() < 2 ? fin : virgules[1];
    copie(i + 1, i + 2);
    ajoute("=");
    if (virgules.empty())
      ajoute("#");
    else
      copie(i + 5, virgules[0]);
    ajoute("while");
    copie(i + 1, i + 2);
    ajoute("<");
    copie(borne_debut, borne_fin);
    i_ = fin + 2;
    return true;
  }

  // t.get(i), t.at(i) : l'indice t[i] des autres langues.
  void acces_indice() {
    sortie_.push_back({"identifiant", l_[i_].ligne, false, false, l_[i_].nom});
    ajoute("[");
    fins_d_indice_.push_back(fermante(i_ + 1));
    i_ += 2;
  }

  // switch (e) { : les case qui suivent, à ce niveau d'accolades, se lisent
  // comme des if e == v.
  bool choix() {
    if (t(i_ + 1) != "(") return false;
    const std::size_t fin = fermante(i_ + 1);
    if (t(fin + 1) != "{") return false;
    ++accolades_;
    choix_.push_back({i_ + 2, fin, accolades_});
    i_ = fin + 2;
    return true;
  }

  bool dans_un_choix() const { return !choix_.empty() && accolades_ == choix_.back().accolades; }

  bool cas_du_choix() {
    Choix& c = choix_.back();
    const std::string_view x = t(i_);
    if (x == "break" && t(i_ + 1) == ";") {
      i_ += 2;
      return true;
    }
    if (x == "default" && t(i_ + 1) == ":") {
      if (!c.premier) ajoute("else");
      i_ += 2;
      return true;
    }
    if (x != "case") return false;
    const std::vector<std::size_t> d =
        separateurs(l_, i_ + 1, std::min(l_.size(), i_ + 1 + EN_TETE_MAX), ":", true);
    if (d.empty()) return false;
    if (!c.premier) ajoute("else");
    ajoute("if");
    copie(c.debut, c.fin);
    ajoute("==");
    copie(i_ + 1, d[0]);
    c.premier = false;
    i_ = d[0] + 1;
    return true;
  }

  // i++; ++i; i += 1; seuls en instruction, et l'indice t[i++] : sans eux,
  // une boucle while qui compte est la boucle for du même compteur.
  bool increment_seul() {
    if (t(i_) == "[" && variable(t(i_ + 1)) && (t(i_ + 2) == "++" || t(i_ + 2) == "--") &&
        t(i_ + 3) == "]") {
      sortie_.push_back(l_[i_]);
      sortie_.push_back(l_[i_ + 1]);
      sortie_.push_back(l_[i_ + 3]);
      i_ += 4;
      return true;
    }
    if (python_) {
      const bool fin_de_ligne = i_ + 3 >= l_.size() || l_[i_ + 3].en_tete;
      if (!l_[i_].en_tete || !fin_de_ligne || !pas_unitaire(l_, i_, i_ + 3)) return false;
      i_ += 3;
      return true;
    }
    const std::string_view avant = i_ == 0 ? ";" : t(i_ - 1);
    if (avant != ";" && avant != "{" && avant != "}") return false;
    for (std::size_t n : {2, 3}) {
      if (t(i_ + n) == ";" && pas_unitaire(l_, i_, i_ + n)) {
        i_ += n + 1;
        return true;
      }
    }
    return false;
  }

  const Lexemes& l_;
  bool python_;
  std::vector<std::size_t> fermantes_;
  std::size_t i_ = 0;
  int accolades_ = 0;
  std::vector<Choix> choix_;
  std::vector<std::size_t> fins_d_indice_;
  Lexemes sortie_;  // les parenthèses qui se lisent « ] »
};

}  // namespace

std::vector<Lexeme> en_forme_commune(const std::vector<Lexeme>& lexemes, bool python) {
  return Normaliseur(lexemes, python).lis();
}
