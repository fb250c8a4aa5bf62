// La comparaison des rendus par le vrai brevano-classe : une copie
// renommée et réordonnée trouvée, des traductions trouvées (en C, et en
// Java à un autre style), des travaux honnêtes non ; le code de départ seul ne donne rien ; une
// archive n'est comparée qu'à la classe ; la page échappe ce que les élèves écrivent.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/outils/processus.h"
#include "tests/outils/textes.h"

namespace fs = std::filesystem;

namespace {

// Un travail d'élève sans rien du code de départ.
const char* const ORIGINAL_PY = R"(import sys

def score(tableau, seuil):
    total = 0
    meilleur = -1
    for i in range(len(tableau)):
        valeur = tableau[i] * 3 + 1
        if valeur % 7 == 0 and valeur > seuil:
            total = total + valeur // 2
        elif valeur % 5 == 1:
            total = total - 1
        else:
            meilleur = max(meilleur, valeur)
        while total > 1000:
            total = total - 999
    return total + meilleur

def melange(tableau, graine):
    for i in range(len(tableau)):
        graine = (graine * 1103515245 + 12345) % 2147483648
        j = graine % (i + 1)
        tableau[i], tableau[j] = tableau[j], tableau[i]
    return graine

def compte(tableau, cible):
    vus = 0
    for x in tableau:
        if x == cible or x == cible + 1:
            vus = vus + 1
    return vus

valeurs = [int(x) for x in sys.stdin.read().split()]
graine = melange(valeurs, 42)
print(score(valeurs, graine % 100), compte(valeurs, 3))
)";

// La même, renommée, sans commentaires, fonctions dans un autre ordre.
const char* const COPIE_PY = R"(import sys

def cnt(t, c):
    n = 0
    for e in t:
        if e == c or e == c + 1:
            n = n + 1
    return n

def shuffle(t, s):
    for k in range(len(t)):
        s = (s * 1103515245 + 12345) % 2147483648
        r = s % (k + 1)
        t[k], t[r] = t[r], t[k]
    return s

def points(t, lim):
    acc = 0
    best = -1
    for k in range(len(t)):
        v = t[k] * 3 + 1
        if v % 7 == 0 and v > lim:
            acc = acc + v // 2
        elif v % 5 == 1:
            acc = acc - 1
        else:
            best = max(best, v)
        while acc > 1000:
            acc = acc - 999
    return acc + best

data = [int(x) for x in sys.stdin.read().split()]
s = shuffle(data, 42)
print(points(data, s % 100), cnt(data, 3))
)";

// La même, traduite en C.
const char* const TRADUCTION_C = R"(#include <stdio.h>

static int max(int a, int b) { return a > b ? a : b; }

int score(int *tableau, int n, int seuil) {
    int total = 0;
    int meilleur = -1;
    for (int i = 0; i < n; i++) {
        int valeur = tableau[i] * 3 + 1;
        if (valeur % 7 == 0 && valeur > seuil) {
            total = total + valeur / 2;
        } else if (valeur % 5 == 1) {
            total = total - 1;
        } else {
            meilleur = max(meilleur, valeur);
        }
        while (total > 1000) {
            total = total - 999;
        }
    }
    return total + meilleur;
}

long melange(int *tableau, int n, long graine) {
    for (int i = 0; i < n; i++) {
        graine = (graine * 1103515245 + 12345) % 2147483648;
        int j = graine % (i + 1);
        int t = tableau[i]; tableau[i] = tableau[j]; tableau[j] = t;
    }
    return graine;
}

int compte(int *tableau, int n, int cible) {
    int vus = 0;
    for (int i = 0; i < n; i++) {
        if (tableau[i] == cible || tableau[i] == cible + 1) {
            vus = vus + 1;
        }
    }
    return vus;
}

int main(void) {
    int valeurs[1000], n = 0;
    while (n < 1000 && scanf("%d", &valeurs[n]) == 1) n++;
    long graine = melange(valeurs, n, 42);
    printf("%d %d\n", score(valeurs, n, graine % 100), compte(valeurs, n, 3));
    return 0;
}
)";

// La même, traduite en Java à un autre style : des while qui comptent, un
// for (int x : t), la lecture par Scanner.
const char* const TRADUCTION_JAVA = R"(import java.util.*;

public class Jeu {
  static int score(int[] tableau, int seuil) {
    int total = 0;
    int meilleur = -1;
    int i = 0;
    while (i < tableau.length) {
      int valeur = tableau[i] * 3 + 1;
      if (valeur % 7 == 0 && valeur > seuil) total = total + valeur / 2;
      else if (valeur % 5 == 1) total = total - 1;
      else meilleur = Math.max(meilleur, valeur);
      while (total > 1000) total = total - 999;
      i++;
    }
    return total + meilleur;
  }

  static long melange(int[] tableau, long graine) {
    for (int i = 0; i < tableau.length; ++i) {
      graine = (graine * 1103515245L + 12345) % 2147483648L;
      int j = (int) (graine % (i + 1));
      int t = tableau[i];
      tableau[i] = tableau[j];
      tableau[j] = t;
    }
    return graine;
  }

  static int compte(int[] tableau, int cible) {
    int vus = 0;
    for (int x : tableau) {
      if (x == cible || x == cible + 1) vus = vus + 1;
    }
    return vus;
  }

  public static void main(String[] args) {
    Scanner entree = new Scanner(System.in);
    List<Integer> lus = new ArrayList<>();
    while (entree.hasNextInt()) lus.add(entree.nextInt());
    int[] valeurs = lus.stream().mapToInt(Integer::intValue).toArray();
    long graine = melange(valeurs, 42);
    System.out.println(score(valeurs, (int) (graine % 100)) + " " + compte(valeurs, 3));
  }
}
)";

// Un travail honnête en Java, fait des mêmes boucles et des mêmes calculs
// de manuel (parcours, sommes, modulo) que l'original, sans en être copié.
const char* const HONNETE_JAVA = R"(import java.util.*;

public class Main {
  static int[] cumuls(int[] t) {
    int[] c = new int[t.length + 1];
    for (int i = 0; i < t.length; i++) c[i + 1] = c[i] + t[i];
    return c;
  }

  static int plusLongueHausse(int[] t) {
    int meilleure = 0, courante = 0;
    for (int i = 1; i < t.length; i++) {
      if (t[i] > t[i - 1]) courante = courante + 1;
      else courante = 0;
      meilleure = Math.max(meilleure, courante);
    }
    return meilleure;
  }

  static int multiples(int[] t, int k) {
    int n = 0;
    for (int x : t) {
      if (x % k == 0) n = n + 1;
    }
    return n;
  }

  public static void main(String[] args) throws java.io.IOException {
    java.io.BufferedReader r = new java.io.BufferedReader(new java.io.InputStreamReader(System.in));
    String[] mots = r.readLine().trim().split(" ");
    int[] t = new int[mots.length];
    for (int i = 0; i < mots.length; i++) t[i] = Integer.parseInt(mots[i]);
    int[] c = cumuls(t);
    System.out.println(c[t.length] + " " + plusLongueHausse(t) + " " + multiples(t, 7));
  }
}
)";

// Un autre travail, écrit seul.
const char* const HONNETE_PY = R"(import sys
from functools import reduce

def parite(xs):
    return sum(1 for x in xs if x & 1), sum(1 for x in xs if not x & 1)

def produit(xs, modulo):
    return reduce(lambda a, b: (a * b) % modulo, xs, 1)

def fenetres(xs, largeur):
    resultat = []
    courante = sum(xs[:largeur])
    resultat.append(courante)
    for k in range(largeur, len(xs)):
        courante += xs[k] - xs[k - largeur]
        resultat.append(courante)
    return resultat

nombres = list(map(int, sys.stdin.read().split()))
impairs, pairs = parite(nombres)
print(impairs, pairs, produit(nombres, 1000003), max(fenetres(nombres, 3), default=0))
)";

class Similitude : public ::testing::Test {
 protected:
  Resultat compare(const std::vector<std::string>& options = {}) {
    std::vector<std::string> c = {BREVANO_CLASSE_CHEMIN, "similitude"};
    c.insert(c.end(), options.begin(), options.end());
    c.insert(c.end(), {"rendus", "sortie"});
    return execute(c, "", dossier_.chemin());
  }
  std::string csv() const { return lit_fichier(dossier_ / "sortie" / "similitude.csv"); }
  DossierTemporaire dossier_;
};

}  // namespace

TEST_F(Similitude, CopieEtTraductionTrouveesTravailHonneteNon) {
  ecrit(dossier_ / "rendus" / "ana" / "main.py", ORIGINAL_PY);
  ecrit(dossier_ / "rendus" / "ben" / "main.py", COPIE_PY);
  ecrit(dossier_ / "rendus" / "dora" / "jeu.c", TRADUCTION_C);
  ecrit(dossier_ / "rendus" / "carl" / "main.py", HONNETE_PY);
  // Le code de départ seul, tel quel ou presque : rien à signaler.
  fs::copy_file(EXEMPLES_DOSSIER "/candidat.py", dossier_ / "rendus" / "emma.py");
  ecrit(dossier_ / "rendus" / "fred.py",
        lit_fichier(EXEMPLES_DOSSIER "/candidat.py") + "\n# fini\n");
  const Resultat r = compare();
  ASSERT_EQ(r.statut, 0) << r.erreur;
  const std::string lignes = csv();
  EXPECT_TRUE(contient(lignes, "ana,ben,")) << lignes;
  EXPECT_TRUE(contient(lignes, "ana,dora,")) << lignes;
  EXPECT_TRUE(contient(lignes, ",C/Python,")) << lignes;
  for (const char* personne : {"carl", "emma", "fred"})
    EXPECT_FALSE(contient(lignes, personne)) << lignes;
  EXPECT_TRUE(contient(lit_fichier(dossier_ / "sortie" / "similitude.json"), "\"fragments\""))
      << r.erreur;
}

// De Python en Java, les boucles réécrites (while qui compte, for (int x :
// t)) : la traduction est rapportée ; le travail honnête en Java, fait des
// mêmes boucles de manuel, non, ni face à l'original ni face à la
// traduction.
TEST_F(Similitude, UneTraductionDePythonEnJavaTrouveeLeTravailHonneteNon) {
  ecrit(dossier_ / "rendus" / "ana" / "main.py", ORIGINAL_PY);
  ecrit(dossier_ / "rendus" / "gil" / "Jeu.java", TRADUCTION_JAVA);
  ecrit(dossier_ / "rendus" / "hugo" / "Main.java", HONNETE_JAVA);
  ecrit(dossier_ / "rendus" / "carl" / "main.py", HONNETE_PY);
  const Resultat r = compare();
  ASSERT_EQ(r.statut, 0) << r.erreur;
  const std::string lignes = csv();
  EXPECT_TRUE(contient(lignes, "ana,gil,")) << lignes;
  EXPECT_TRUE(contient(lignes, ",Java/Python,")) << lignes;
  for (const char* personne : {"carl", "hugo"}) EXPECT_FALSE(contient(lignes, personne)) << lignes;
}

// Une classe d'une autre année : comparée à celle-ci, jamais à elle-même.
TEST_F(Similitude, UneArchiveNEstcompareeQuALaClasse) {
  ecrit(dossier_ / "rendus" / "ana" / "main.py", ORIGINAL_PY);
  ecrit(dossier_ / "rendus" / "carl" / "main.py", HONNETE_PY);
  ecrit(dossier_ / "2025" / "zoe" / "main.py", COPIE_PY);
  ecrit(dossier_ / "2025" / "yan" / "main.py", COPIE_PY);
  const Resultat r = compare({"--archive", "2025"});
  ASSERT_EQ(r.statut, 0) << r.erreur;
  const std::string lignes = csv();
  EXPECT_TRUE(contient(lignes, "ana,2025/yan (archive),")) << lignes;
  EXPECT_TRUE(contient(lignes, "ana,2025/zoe (archive),")) << lignes;
  EXPECT_FALSE(contient(lignes, "yan (archive),2025/zoe")) << lignes;
  // Donné comme modèle, le même travail n'est plus une copie.
  const Resultat avec_modele = compare({"--modele", "2025/zoe"});
  ASSERT_EQ(avec_modele.statut, 0) << avec_modele.erreur;
  EXPECT_FALSE(contient(csv(), "ana,")) << csv();
}

// Un nom de fichier et un code qui voudraient piloter la page.
TEST_F(Similitude, LaPageEchappeCeQueLesElevesEcrivent) {
  const std::string piege =
      std::string(ORIGINAL_PY) + "print(\"</script><script>alert(1)</script>\")\n";
  ecrit(dossier_ / "rendus" / "ana" / "<b>main.py", piege);
  ecrit(dossier_ / "rendus" / "ben\xe2\x80\xae" / "main.py", COPIE_PY);
  const Resultat r = compare();
  ASSERT_EQ(r.statut, 0) << r.erreur;
  const std::string page = lit_fichier(dossier_ / "sortie" / "similitude.html");
  EXPECT_TRUE(contient(page, "&lt;b&gt;main.py")) << page.substr(0, 2000);
  EXPECT_FALSE(contient(page, "<script>alert")) << "du code d'élève interprété";
  EXPECT_EQ(page.find("<script>"), page.rfind("<script>")) << "le seul script : celui de la page";
  EXPECT_FALSE(contient(page + csv(), "\xe2\x80\xae"))
      << "un contrôle bidirectionnel passé tel quel";
}

// Le jeu : les coups de chaque partie, relus dans les rapports de la
// notation. Cinq élèves jouent comme le code de départ (commun), deux autres
// seuls d'une même façon, leur code n'ayant rien de commun.
TEST_F(Similitude, UnJeuPartageParDeuxSeulsRessortLeJeuCommunNon) {
  // Les empreintes des parties, telles que brevano-duel les écrit.
  const Resultat duel = execute(
      {BREVANO_DUEL_CHEMIN, "--revue", "r.html", "--rapport", "r.json", "4", "--", CANDIDAT_CHEMIN},
      "", dossier_.chemin());
  ASSERT_EQ(duel.statut, 0) << duel.erreur;
  const std::string rapport = lit_fichier(dossier_ / "r.json");
  const auto debut = rapport.find("\"parties\": [");
  ASSERT_NE(debut, std::string::npos) << rapport.substr(0, 500);
  const std::string parties = rapport.substr(debut, rapport.find(']', debut) - debut);
  EXPECT_EQ(std::count(parties.begin(), parties.end(), ','), 999) << "une empreinte par partie";

  auto joue = [&](const std::string& qui, const std::string& jeu) {
    std::string liste;
    for (int n = 0; n < 20; ++n)
      liste += std::string(liste.empty() ? "" : ", ") + "\"" + jeu + std::to_string(n) + "\"";
    ecrit(dossier_ / "sortie" / qui / "mode4" / "rapport.json", "{\"parties\": [" + liste + "]}\n");
  };
  const char* const communs[] = {"ana", "ben", "carl", "dora", "emma"};
  for (const char* qui : communs) {
    ecrit(dossier_ / "rendus" / qui / "main.py", lit_fichier(EXEMPLES_DOSSIER "/candidat.py"));
    joue(qui, "depart");
  }
  ecrit(dossier_ / "rendus" / "fred" / "main.py", ORIGINAL_PY);
  ecrit(dossier_ / "rendus" / "gus" / "main.py", HONNETE_PY);
  joue("fred", "rare");
  joue("gus", "rare");
  const Resultat r = compare();
  ASSERT_EQ(r.statut, 0) << r.erreur;
  const std::string lignes = csv();
  EXPECT_TRUE(contient(lignes,
                       "fred,gus,0.00,0.00,0,Python,\"mode 4 : 20 parties sur 20 jouées coup pour "
                       "coup pareil, jeu de 2 élèves\""))
      << lignes;
  for (const char* qui : communs) EXPECT_FALSE(contient(lignes, qui)) << lignes;
}

namespace {

// Le code de départ d'un cours, que le projet ne connaît pas : une table
// des stations (300 lignes) et la lecture de la première ligne, que chaque
// élève garde en tête de son fichier.
std::string depart_du_cours() {
  std::string t = "import sys\n\nSTATIONS = [\n";
  for (int i = 0; i < 300; ++i) t += "    \"Station " + std::to_string(i * 7919 % 1000) + "\",\n";
  return t +
         "]\n\ndef lis_premiere_ligne():\n    mode, nombre = sys.stdin.readline().split()\n"
         "    return int(mode), int(nombre)\n\n";
}

// Un travail propre à chacun, tiré d'une graine : aucun n'en recopie un autre.
std::string travail_seul(int graine) {
  std::string t;
  for (int f = 0; f < 4; ++f) {
    const std::string g = std::to_string(graine * 10 + f);
    t += "def f" + g + "(a, b):\n";
    for (int k = 0; k <= (graine + f) % 4; ++k)
      t += "    a = a * " + std::to_string(k + 2) + " - b\n";
    if ((graine + f) % 2 == 0)
      t += "    while a > b:\n        a -= " + std::to_string(graine + 3) + "\n";
    else
      t += "    for i in range(b):\n        if i % 3 == 1:\n            a += i\n";
    t += "    return [a, b, " + g + "]\n\n";
  }
  return t;
}

}  // namespace

// Le départ d'un cours dans chaque rendu, sans qu'on le nomme : il est
// trouvé (porté par la moitié de la classe), retiré des deux côtés, montré
// dans la page ; la copie vaut autant qu'avec le départ donné, deux élèves
// qui ne rendent que le départ ne font pas une paire.
TEST_F(Similitude, LeDepartDUnCoursTrouveSansEtreNomme) {
  const std::string depart = depart_du_cours();
  ecrit(dossier_ / "rendus" / "ana" / "main.py", depart + ORIGINAL_PY);
  ecrit(dossier_ / "rendus" / "ben" / "main.py", depart + COPIE_PY);
  ecrit(dossier_ / "rendus" / "carl" / "main.py", depart + HONNETE_PY);
  for (int n = 0; n < 9; ++n)
    ecrit(dossier_ / "rendus" / ("seul" + std::to_string(n)) / "main.py", depart + travail_seul(n));
  ecrit(dossier_ / "rendus" / "emma.py", depart);
  ecrit(dossier_ / "rendus" / "fred.py", depart + "\n# fini\n");
  ecrit(dossier_ / "depart" / "main.py", depart);
  for (const bool donne : {false, true}) {
    const Resultat r = donne ? compare({"--modele", "depart"}) : compare();
    ASSERT_EQ(r.statut, 0) << r.erreur;
    const std::string lignes = csv();
    EXPECT_TRUE(contient(lignes, "ana,ben,1.00,"))
        << (donne ? "départ donné\n" : "départ trouvé\n") << lignes;
    EXPECT_EQ(std::count(lignes.begin(), lignes.end(), '\n'), 2) << "la seule paire copiée\n"
                                                                 << lignes;
    const std::string page = lit_fichier(dossier_ / "sortie" / "similitude.html");
    EXPECT_TRUE(contient(page, donne ? ", depart</summary>" : "trouvé dans la classe"))
        << page.substr(0, 3000);
    EXPECT_TRUE(contient(page, "lignes de code de départ</summary>"))
        << "le départ replié dans chaque paire";
  }
}

// --modele et --archive gardés dans configuration.json avec le barème :
// repris par la commande suivante ; un rapport remplacé par un plus pauvre
// le dit.
TEST_F(Similitude, LesReglagesSontGardesUnRapportPlusPauvreEstDit) {
  ecrit(dossier_ / "rendus" / "ana" / "main.py", ORIGINAL_PY);
  ecrit(dossier_ / "rendus" / "carl" / "main.py", HONNETE_PY);
  ecrit(dossier_ / "2025" / "zoe" / "main.py", COPIE_PY);
  const auto lance = [&](const std::vector<std::string>& options) {
    std::vector<std::string> c = {BREVANO_CLASSE_CHEMIN};
    c.insert(c.end(), options.begin(), options.end());
    c.insert(c.end(), {"rendus", "sortie"});
    return execute(c, "", dossier_.chemin());
  };
  // Préparer la notation écrit la configuration, sans rien lancer.
  ASSERT_EQ(lance({"taches", "--modes", "1", "--archive", "2025"}).statut, 0);
  EXPECT_TRUE(contient(lit_fichier(dossier_ / "sortie" / "configuration.json"), "2025\""))
      << "archive gardée";
  Resultat r = lance({"similitude"});
  ASSERT_EQ(r.statut, 0) << r.erreur;
  EXPECT_TRUE(contient(csv(), "ana,2025/zoe (archive),"))
      << "l'archive reprise sans être redonnée\n"
      << csv();
  // D'autres réglages : le changement est dit, et le rapport plus pauvre.
  r = lance({"similitude", "--modele", "2025/zoe"});
  ASSERT_EQ(r.statut, 0) << r.erreur;
  EXPECT_TRUE(contient(r.erreur, "code de départ donné : aucun → ")) << r.erreur;
  EXPECT_TRUE(contient(r.erreur, "aucune paire au lieu de 1 dans le rapport précédent"))
      << r.erreur;
  EXPECT_TRUE(contient(lit_fichier(dossier_ / "sortie" / "configuration.json"), "zoe\""))
      << "modèle gardé";
}

// Deux rendus hostiles : un dossier imbriqué 6000 fois (la mémoire croissait
// comme le carré de la profondeur : 1,9 Go, trois minutes sur une machine
// chargée) et une source qui n'est pas de l'UTF-8. Sous une limite de
// mémoire de 256 Mio, la comparaison aboutit ; chaque octet est échappé
// dans la page (U+FFFD, comme dans le JSON).
// Trois rendus de 800 Ko en lignes de même forme (« v3 = w17 * 4 »), dans
// les bornes de taille, deux identiques, le troisième mélangé : chaque
// suite de jetons s'y répète par dizaines de milliers, et les essayer toutes
// deux à deux prenait 4,8 Go et trois minutes. Sous une limite de 512 Mio,
// la copie est trouvée.
TEST_F(Similitude, DesLignesDeMemeFormeParMilliersRestentBornees) {
  std::vector<std::string> lignes;
  std::uint32_t graine = 1;
  const auto tire = [&graine](std::uint32_t n) {
    graine = graine * 1103515245 + 12345;
    return (graine >> 8) % n;
  };
  // Sous les sanitiseurs (sans optimisation), l'appariement va trente fois
  // moins vite : 20 000 lignes de même forme y dépassent encore de loin la
  // borne d'essais d'une paire, que ce test garde.
  const int nombre = SOUS_SANITISEURS ? 20000 : 60000;
  for (int i = 0; i < nombre; ++i)
    lignes.push_back("v" + std::to_string(tire(50)) + " = w" + std::to_string(tire(50)) + " " +
                     "+-*"[tire(3)] + " " + std::to_string(tire(10)) + "\n");
  const auto depose = [&](const std::string& qui) {
    for (int n = 0; n < 4; ++n) {
      std::string texte;
      for (int i = n * nombre / 4; i < (n + 1) * nombre / 4; ++i) texte += lignes[i];
      ecrit(dossier_ / "rendus" / qui / ("m" + std::to_string(n) + ".py"), texte);
    }
  };
  depose("ana");
  depose("ben");
  for (std::size_t i = lignes.size() - 1; i > 0; --i) std::swap(lignes[i], lignes[tire(i + 1)]);
  depose("eve");
  std::vector<std::string> ligne = {BREVANO_CLASSE_CHEMIN, "similitude", "rendus", "sortie"};
  if (!SOUS_SANITISEURS) ligne.insert(ligne.begin(), {"/usr/bin/prlimit", "--as=536870912"});
  const Resultat r = execute(ligne, "", dossier_.chemin());
  ASSERT_EQ(r.statut, 0) << r.erreur;
  EXPECT_TRUE(contient(csv(), "ana,ben,1.00,1.00,")) << csv();
}

TEST_F(Similitude, DossierProfondEtOctetsInvalidesSansDanger) {
  fs::path profond = dossier_ / "rendus" / "ana";
  fs::create_directories(profond);
  // Créé pas à pas par chemins relatifs : le chemin entier dépasse PATH_MAX.
  {
    const fs::path avant = fs::current_path();
    fs::current_path(profond);
    for (int n = 0; n < 6000; ++n) {
      fs::create_directory("d");
      fs::current_path("d");
    }
    std::ofstream("main.py") << COPIE_PY;
    fs::current_path(avant);
  }
  ecrit(dossier_ / "rendus" / "ana" / "main.py",
        std::string(ORIGINAL_PY) + "print('\xff\xfe\xc3')\n");
  ecrit(dossier_ / "rendus" / "ben" / "main.py", std::string(COPIE_PY) + "print('\xff\xfe\xc3')\n");
  // 256 Mio d'adresses : la mémoire d'un parcours quadratique n'y tiendrait
  // pas. Sous AddressSanitizer, dont l'ombre réserve des téraoctets
  // d'adresses, la borne ne peut être posée : le reste est vérifié.
  std::vector<std::string> ligne = {BREVANO_CLASSE_CHEMIN, "similitude", "rendus", "sortie"};
  if (!SOUS_SANITISEURS) ligne.insert(ligne.begin(), {"/usr/bin/prlimit", "--as=268435456"});
  const Resultat r = execute(ligne, "", dossier_.chemin());
  ASSERT_EQ(r.statut, 0) << r.erreur;
  EXPECT_TRUE(contient(csv(), "ana,ben,")) << csv();
  const std::string page = lit_fichier(dossier_ / "sortie" / "similitude.html");
  EXPECT_TRUE(contient(page, "\xef\xbf\xbd")) << "octets fautifs remplacés par U+FFFD";
  for (const char octet : {'\xff', '\xfe'}) EXPECT_EQ(page.find(octet), std::string::npos);
  // Le dossier profond s'efface niveau par niveau (remove_all y manquerait
  // de descripteurs).
  const fs::path avant = fs::current_path();
  fs::current_path(profond);
  for (int n = 0; n < 5999; ++n) fs::current_path("d");
  fs::remove_all("d");
  for (int n = 0; n < 5999; ++n) {
    fs::current_path("..");
    fs::remove("d");
  }
  fs::current_path(avant);
}
