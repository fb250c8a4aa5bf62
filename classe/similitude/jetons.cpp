#include "classe/similitude/jetons.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string_view>

#include "classe/similitude/formes_communes.h"

namespace {

// Les mots qui ne disent rien de l'algorithme : types, portées,
// déclarations. Ils s'effacent, comme les accolades, les parenthèses, les
// virgules, les points-virgules et les deux-points.
const char* const MOTS_EFFACES[] = {
    "int",       "long",     "short",       "unsigned", "signed",    "char",      "float",
    "double",    "bool",     "boolean",     "void",     "auto",      "var",       "const",
    "constexpr", "static",   "final",       "public",   "private",   "protected", "class",
    "struct",    "enum",     "typedef",     "using",    "namespace", "extern",    "inline",
    "volatile",  "register", "template",    "typename", "virtual",   "override",  "def",
    "pass",      "global",   "nonlocal",    "size_t",   "string",    "String",    "vector",
    "Integer",   "byte",     "static_cast", "let"};

const char* const PONCTUATION_EFFACEE[] = {"(", ")", "{", "}", ";", ",", ":"};

// Les équivalences entre langues ; le reste garde son propre texte.
const std::map<std::string_view, std::string_view>& equivalences() {
  static const std::map<std::string_view, std::string_view> table = {
      {"and", "&&"},       {"or", "||"},       {"not", "!"},        {"is", "=="},    {"True", "#"},
      {"False", "#"},      {"true", "#"},      {"false", "#"},      {"None", "#"},   {"null", "#"},
      {"NULL", "#"},       {"nullptr", "#"},   {"++", "+="},        {"--", "-="},    {"//", "/"},
      {"except", "catch"}, {"raise", "throw"}, {"elif", "else if"}, {"extends", ":"}};
  return table;
}

// Les codes du vocabulaire, attribués à la première rencontre ; la même
// exécution donne toujours le même code au même jeton.
std::uint16_t code_de(std::string_view texte) {
  static std::map<std::string, std::uint16_t, std::less<>> codes;
  const auto it = codes.find(texte);
  if (it != codes.end()) return it->second;
  const auto code = static_cast<std::uint16_t>(codes.size() + 1);
  codes.emplace(std::string(texte), code);
  return code;
}

// Les noms que la forme commune lit (formes_communes.h), une fois lus :
// un nombre, un appel.
std::string_view sorte_commune(std::string_view texte) {
  if (texte == "1") return "#";
  if (texte == "range" || texte == "indice") return "appel";
  return texte;
}

// Une variable n'est pas son nom (un renommage ne change rien) mais la
// place de son nom parmi les dernières nommées : nouvelle, la même que la
// précédente, l'avant-dernière… Une expression garde ainsi qui elle relie :
// « a = a + b » n'est plus « a = b + c », et deux élèves honnêtes dont les
// expressions ont la même forme ne partagent plus un fragment pour autant.
class Recentes {
 public:
  std::string_view rang(std::string_view nom) {
    static const std::string_view RANGS[] = {"variable 0", "variable 1", "variable 2",
                                             "variable 3"};
    const auto it = std::find(noms_.begin(), noms_.end(), nom);
    const bool nouvelle = it == noms_.end();
    const auto r = static_cast<std::size_t>(it - noms_.begin());
    if (!nouvelle) noms_.erase(it);
    noms_.insert(noms_.begin(), nom);
    if (noms_.size() > 8) noms_.pop_back();
    if (nouvelle) return "identifiant";
    return r < 4 ? RANGS[r] : "variable loin";
  }
  // Une fonction commence : ses variables ne se rangent pas après celles de
  // la précédente, pour que des fonctions remises dans un autre ordre
  // gardent leurs jetons.
  void oublie() { noms_.clear(); }

 private:
  std::vector<std::string_view> noms_;  // la plus récente d'abord
};

// Où commence la définition d'une fonction (ou, en Python, ce qui suit la
// dernière) : def en Python, ailleurs un appel dont la parenthèse fermante
// est suivie d'une accolade (int f(int a) const {). Les parenthèses
// appariées en un seul passage, pour qu'un texte qui n'en ferme aucune ne
// coûte pas le carré de sa longueur.
std::vector<bool> definitions(const std::vector<Lexeme>& l, bool python) {
  std::vector<bool> debut(l.size(), false);
  std::vector<std::size_t> fermante(l.size(), l.size()), ouvertes;
  for (std::size_t i = 0; i < l.size(); ++i) {
    if (l[i].texte == "(") ouvertes.push_back(i);
    if (l[i].texte == ")" && !ouvertes.empty()) {
      fermante[ouvertes.back()] = i;
      ouvertes.pop_back();
    }
  }
  bool dans_un_bloc = false;
  for (std::size_t i = 0; i + 1 < l.size(); ++i) {
    if (python) {
      // def, ou la première instruction hors d'un bloc (qui n'en est pas la
      // suite : elif, else…).
      const bool suite = l[i].texte == "elif" || l[i].texte == "else" || l[i].texte == "except" ||
                         l[i].texte == "finally";
      debut[i] = l[i].texte == "def" || (l[i].au_bord && dans_un_bloc && !suite);
      if (l[i].en_tete) dans_un_bloc = !l[i].au_bord;
      continue;
    }
    if (l[i].texte != "appel" || l[i + 1].texte != "(") continue;
    std::size_t j = fermante[i + 1] + 1;
    while (j < l.size() &&
           (l[j].texte == "const" || l[j].texte == "noexcept" || l[j].texte == "override" ||
            l[j].texte == "throws" || l[j].texte == "identifiant"))
      ++j;
    debut[i] = j < l.size() && l[j].texte == "{";
  }
  return debut;
}

bool efface(std::string_view mot) {
  for (const char* m : MOTS_EFFACES)
    if (mot == m) return true;
  for (const char* p : PONCTUATION_EFFACEE)
    if (mot == p) return true;
  return false;
}

bool debut_d_identifiant(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}
bool suite_d_identifiant(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

// Les opérateurs, du plus long au plus court.
const char* const OPERATEURS[] = {">>>=", "<<=", ">>=", "...", "**=", "//=", "->", "::", "++", "--",
                                  "+=",   "-=",  "*=",  "/=",  "%=",  "&=",  "|=", "^=", "==", "!=",
                                  "<=",   ">=",  "&&",  "||",  "<<",  ">>",  "**", "//", ":="};

class Lecteur {
 public:
  Lecteur(const std::string& texte, Langue langue) : t_(texte), langue_(langue) {}

  std::vector<Lexeme> lit() {
    while (i_ < t_.size()) lit_un();
    return sortie_;
  }

 private:
  bool python() const { return langue_ == Langue::python; }
  char c(std::size_t decalage = 0) const {
    return i_ + decalage < t_.size() ? t_[i_ + decalage] : '\0';
  }
  bool suit(std::string_view mot) const { return t_.compare(i_, mot.size(), mot) == 0; }

  void avance(std::size_t n = 1) {
    for (std::size_t k = 0; k < n && i_ < t_.size(); ++k, ++i_)
      if (t_[i_] == '\n') {
        ++ligne_;
        debut_de_ligne_ = true;
      }
  }

  void jusqu_a_la_fin_de_ligne() {
    while (i_ < t_.size() && t_[i_] != '\n') {
      // Une directive du préprocesseur continue après « \ ».
      if (t_[i_] == '\\' && c(1) == '\n') avance();
      avance();
    }
  }

  void emet(std::string_view texte, std::uint32_t ligne, std::string_view nom = {}) {
    sortie_.push_back({texte, ligne, en_tete_, au_bord_, nom});
  }

  void lit_un() {
    const char x = c();
    if (x == '\n' || std::isspace(static_cast<unsigned char>(x))) return avance();
    const bool en_tete = debut_de_ligne_;
    en_tete_ = en_tete;
    au_bord_ = en_tete && (i_ == 0 || t_[i_ - 1] == '\n');
    debut_de_ligne_ = false;
    if ((python() && x == '#') || (!python() && suit("//"))) return jusqu_a_la_fin_de_ligne();
    if (!python() && suit("/*")) return commentaire_long();
    if (!python() && x == '#' && en_tete) return jusqu_a_la_fin_de_ligne();  // #include, #define
    if (x == '"' || x == '\'') return chaine();
    if (std::isdigit(static_cast<unsigned char>(x)) ||
        (x == '.' && std::isdigit(static_cast<unsigned char>(c(1)))))
      return nombre();
    if (debut_d_identifiant(x)) return identifiant(en_tete);
    operateur();
  }

  void commentaire_long() {
    avance(2);
    while (i_ < t_.size() && !suit("*/")) avance();
    avance(2);
  }

  void chaine() {
    const std::uint32_t ligne = ligne_;
    const char guillemet = c();
    const bool triple = python() && c(1) == guillemet && c(2) == guillemet;
    avance(triple ? 3 : 1);
    while (i_ < t_.size()) {
      if (c() == '\\') {
        avance(2);
      } else if (triple ? (c() == guillemet && c(1) == guillemet && c(2) == guillemet)
                        : c() == guillemet) {
        avance(triple ? 3 : 1);
        break;
      } else if (!triple && c() == '\n') {
        break;
      } else {
        avance();
      }
    }
    emet("\"", ligne);
  }

  void nombre() {
    const std::uint32_t ligne = ligne_;
    const std::size_t debut = i_;
    while (i_ < t_.size() &&
           (suite_d_identifiant(c()) || c() == '.' || c() == '\'' ||
            ((c() == '+' || c() == '-') && (t_[i_ - 1] == 'e' || t_[i_ - 1] == 'E'))))
      avance();
    // Le pas d'un compteur (i += 1) se reconnaît : « 1 » jusqu'à la forme
    // commune, un nombre comme un autre ensuite.
    const bool un = i_ == debut + 1 && t_[debut] == '1';
    emet(un ? "1" : "#", ligne);
  }

  // Un identifiant, suivi de ses membres (a.b, a->b, a::b) : un seul jeton.
  void identifiant(bool en_tete) {
    const std::uint32_t ligne = ligne_;
    const std::size_t debut = i_;
    while (suite_d_identifiant(c())) avance();
    const std::string_view mot(t_.data() + debut, i_ - debut);
    // Préfixes de chaînes de Python : f"…", r'…', b"…".
    if (python() && (c() == '"' || c() == '\'') && mot.size() <= 2 &&
        mot.find_first_not_of("fFrRbBuU") == std::string_view::npos)
      return chaine();
    if (en_tete && (mot == "import" || mot == "from" || mot == "package"))
      return python() ? jusqu_a_la_fin_de_ligne() : jusqu_au_point_virgule();
    if (equivalences().count(mot) || efface(mot) || est_mot_cle(mot)) return emet(mot, ligne);
    std::string_view dernier_membre;
    bool membre = true;
    while (membre) {
      membre = false;
      for (std::string_view lien : {".", "->", "::"}) {
        if (suit(lien) && debut_d_identifiant(c(lien.size()))) {
          avance(lien.size());
          const std::size_t debut_du_membre = i_;
          while (suite_d_identifiant(c())) avance();
          dernier_membre = std::string_view(t_.data() + debut_du_membre, i_ - debut_du_membre);
          membre = true;
        }
      }
    }
    // Un appel (ou une définition) de fonction n'est pas une variable : deux
    // sortes, qui se retrouvent d'une langue à l'autre. range(…) de Python
    // et t.get(i), t.at(i) gardent leur nom jusqu'à la forme commune.
    std::size_t j = i_;
    while (j < t_.size() && (t_[j] == ' ' || t_[j] == '\t')) ++j;
    const bool appel = j < t_.size() && t_[j] == '(';
    if (appel && python() && mot == "range" && i_ == debut + mot.size())
      return emet("range", ligne);
    if (appel && (dernier_membre == "get" || dernier_membre == "at"))
      return emet("indice", ligne, mot);
    if (appel) return emet("appel", ligne);
    emet("identifiant", ligne, std::string_view(t_.data() + debut, i_ - debut));
  }

  void jusqu_au_point_virgule() {
    while (i_ < t_.size() && c() != ';') avance();
    avance();
  }

  static bool est_mot_cle(std::string_view mot) {
    static const char* const MOTS[] = {
        "if",    "else",    "for", "while", "do",    "return", "break",  "continue", "switch",
        "case",  "default", "try", "catch", "throw", "new",    "delete", "in",       "lambda",
        "yield", "assert",  "del", "with",  "as",    "sizeof", "goto",   "finally",  "match"};
    for (const char* m : MOTS)
      if (mot == m) return true;
    return false;
  }

  void operateur() {
    const std::uint32_t ligne = ligne_;
    for (const char* op : OPERATEURS) {
      if (suit(op)) {
        avance(std::string_view(op).size());
        return emet(op, ligne);
      }
    }
    const std::string_view un(t_.data() + i_, 1);
    avance();
    emet(un, ligne);
  }

  const std::string& t_;
  Langue langue_;
  std::size_t i_ = 0;
  std::uint32_t ligne_ = 1;
  bool debut_de_ligne_ = true;
  bool en_tete_ = true;  // le lexème lu est le premier de sa ligne
  bool au_bord_ = true;  // et en première colonne
  std::vector<Lexeme> sortie_;
};

bool finit_par(const std::string& nom, std::string_view fin) {
  return nom.size() >= fin.size() && nom.compare(nom.size() - fin.size(), fin.size(), fin) == 0;
}

}  // namespace

Langue langue_du_fichier(const std::string& nom) {
  for (const char* e : {".cpp", ".cc", ".cxx", ".hpp", ".hh", ".hxx"})
    if (finit_par(nom, e)) return Langue::cpp;
  if (finit_par(nom, ".c") || finit_par(nom, ".h")) return Langue::c;
  if (finit_par(nom, ".java")) return Langue::java;
  if (finit_par(nom, ".py")) return Langue::python;
  return Langue::autre;
}

std::string nom_de_la_langue(Langue langue) {
  switch (langue) {
    case Langue::c: return "C";
    case Langue::cpp: return "C++";
    case Langue::java: return "Java";
    case Langue::python: return "Python";
    default: return "?";
  }
}

std::vector<Jeton> jetons(const std::string& texte, Langue langue) {
  std::vector<Jeton> sortie;
  const auto ajoute = [&sortie](std::string_view mot, std::uint32_t ligne) {
    if (!efface(mot)) sortie.push_back({code_de(mot), ligne});
  };
  const bool python = langue == Langue::python;
  const std::vector<Lexeme> formes = en_forme_commune(Lecteur(texte, langue).lit(), python);
  const std::vector<bool> definition = definitions(formes, python);
  Recentes recentes;
  for (std::size_t i = 0; i < formes.size(); ++i) {
    const Lexeme& l = formes[i];
    if (definition[i]) recentes.oublie();
    std::string_view mot = l.texte == "identifiant" ? recentes.rang(l.nom) : sorte_commune(l.texte);
    const auto e = equivalences().find(mot);
    if (e != equivalences().end()) mot = e->second;
    if (mot == "else if") {
      ajoute("else", l.ligne);
      mot = "if";
    }
    ajoute(mot, l.ligne);
  }
  return sortie;
}
