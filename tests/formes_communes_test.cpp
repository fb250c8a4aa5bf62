// La forme commune des structures de contrôle, lue au travers des jetons
// que la similitude compare : deux tournures d'une même boucle ou d'un même
// choix, dans une langue ou d'une langue à l'autre, donnent les mêmes
// jetons ; deux programmes qui ne font pas la même chose, non.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classe/similitude/jetons.h"

namespace {

struct Texte {
  Langue langue;
  std::string source;
};

struct Cas {
  const char* nom;
  Texte a, b;
  bool pareils;
};

std::string repete(const std::string& motif, int fois) {
  std::string t;
  for (int k = 0; k < fois; ++k) t += motif;
  return t;
}

std::vector<std::uint16_t> codes(const Texte& t) {
  std::vector<std::uint16_t> c;
  for (const Jeton& j : jetons(t.source, t.langue)) c.push_back(j.code);
  return c;
}

constexpr Langue C = Langue::c, CPP = Langue::cpp, JAVA = Langue::java, PY = Langue::python;

const Cas CAS[] = {
    // Une traduction, ou la même boucle autrement écrite.
    {"for qui compte / range",
     {C, "for (int i = 0; i < n; i++) s += t[i];"},
     {PY, "for i in range(n):\n    s += t[i]\n"},
     true},
    {"range(a, b) / for de a à b",
     {PY, "for i in range(a, b):\n    f(i)\n"},
     {JAVA, "for (i = a; i < b; i += 1) { f(i); }"},
     true},
    {"while qui compte / for",
     {C, "int k = 0;\nwhile (k < n) {\n  s += t[k];\n  k++;\n}"},
     {JAVA, "for (int k = 0; k < n; ++k) {\n  s += t[k];\n}"},
     true},
    {"while Python qui compte / for",
     {PY, "k = 0\nwhile k < n:\n    s += t[k]\n    k += 1\n"},
     {CPP, "for (int k = 0; k < n; k++) s += t[k];"},
     true},
    {"indice t[k++] / t[k] puis k += 1",
     {C, "x = pile[k++];"},
     {PY, "x = pile[k]\nk += 1\n"},
     true},
    {"for (T x : c) / for x in c",
     {JAVA, "for (int x : v.get(s)) f(x);"},
     {PY, "for x in v[s]:\n    f(x)\n"},
     true},
    {"for (auto& x : c) / for x in c",
     {CPP, "for (const auto& y : v.at(x)) g(y);"},
     {PY, "for y in v[x]:\n    g(y)\n"},
     true},
    {"for (;;) / while True",
     {C, "for (;;) {\n  if (w < 0) break;\n  w = f(w);\n}"},
     {PY, "while True:\n    if w < 0:\n        break\n    w = f(w)\n"},
     true},
    {"while (1) / for (;;)", {C, "while (1) { w = f(w); }"}, {JAVA, "for (;;) w = f(w);"}, true},
    {"switch / chaîne de if",
     {C, "switch (m) {\n  case 1: f(a); break;\n  case 2: g(b); break;\n  default: h(c);\n}"},
     {PY, "if m == 1:\n    f(a)\nelif m == 2:\n    g(b)\nelse:\n    h(c)\n"},
     true},
    {"switch / else if",
     {JAVA, "switch (m) { case 1: x = 2; break; default: x = 3; }"},
     {CPP, "if (m == 1) x = 2; else x = 3;"},
     true},
    // Ce qui n'est pas la même boucle ne le devient pas.
    {"pas de 2 / pas de 1",
     {C, "for (int i = 0; i < n; i += 2) s += t[i];"},
     {PY, "for i in range(n):\n    s += t[i]\n"},
     false},
    {"borne < / borne <=",
     {C, "for (int i = 0; i < n; i++) f(i);"},
     {C, "for (int i = 0; i <= n; i++) f(i);"},
     false},
    {"while sans compteur / for qui compte",
     {C, "while (k < n) { s += t[k]; }"},
     {C, "for (k = 0; k < n; k++) { s += t[k]; }"},
     false},
    {"switch à deux cas / trois branches",
     {C, "switch (m) { case 1: f(a); break; default: h(c); }"},
     {C, "if (m == 1) f(a); else if (m == 2) g(b); else h(c);"},
     false},
    // Les variables rangées par leur usage, pas par leur nom.
    {"variables renommées", {C, "t = a + b; a = t;"}, {JAVA, "x = y + z; y = x;"}, true},
    {"a = a + b / a = b + c", {C, "a = a + b;"}, {C, "a = b + c;"}, false},
    // Des variables nommées comme ce que la forme commune lit : des variables.
    {"variables range, indice / variables",
     {C, "int range = 3; indice = range + get;"},
     {C, "int r = 3; i = r + g;"},
     true},
    {"indice() appelé / t.get(i)", {JAVA, "x = indice(i);"}, {JAVA, "x = t.get(i);"}, false},
    {"range hors d'un for / indice", {PY, "r = range(n)\n"}, {PY, "r = t[n]\n"}, false},
};

TEST(FormesCommunes, MemeBoucleMemesJetonsBouclesDifferentesNon) {
  for (const Cas& c : CAS) {
    SCOPED_TRACE(c.nom);
    if (c.pareils)
      EXPECT_EQ(codes(c.a), codes(c.b));
    else
      EXPECT_NE(codes(c.a), codes(c.b));
  }
}

// Un texte qui s'arrête au milieu d'une structure (un rendu tronqué, écrit
// pour casser le lecteur) se lit sans sortir de ses bornes.
TEST(FormesCommunes, StructuresTronqueesSansDanger) {
  for (const Texte& t : std::vector<Texte>{{C, "for ("},
                                           {C, "for (i = 0;"},
                                           {C, "for (x :"},
                                           {C, "switch (m) { case"},
                                           {C, "switch (m"},
                                           {C, "switch (m) { case 1: x = t.get(i"},
                                           {JAVA, "y = v.get("},
                                           {C, "[ i ++"},
                                           {C, "i ++"},
                                           {PY, "for i in range("},
                                           {PY, "for i in range(n)"},
                                           {PY, "i += 1"},
                                           {C, "}}}} case 1: default: break;"},
                                           // Lu en un temps qui suit sa longueur
                                           // (il en mettait le carré).
                                           {C, repete("for (", 30000)},
                                           {C, repete("switch (x) { case ", 15000)},
                                           {PY, repete("for i in range(", 30000)}}) {
    SCOPED_TRACE(t.source.substr(0, 40));
    EXPECT_NO_FATAL_FAILURE(codes(t));
  }
}

}  // namespace
