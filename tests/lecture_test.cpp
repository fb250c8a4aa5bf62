// La lecture de l'échange, sans processus ni attente : un lanceur scripté
// lui donne les événements et l'instant, comme brevano-duel et la page le
// font, et chaque verdict est comparé mot pour mot à ce que brevano-duel dit.
#include "lecture/lecture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

namespace {

// Un lanceur dont on règle tout : l'horloge (un tic de 100 ms à la fois),
// les octets du juge, qui attend, le temps de calcul, la réponse du juge à
// une demande de position. Il applique les suites comme le lanceur de Linux.
class Lanceur {
 public:
  explicit Lanceur(Cadre cadre) : lecture(std::move(cadre)) {}

  LectureDeLEchange lecture;
  Instant t = 0;
  Octets octets{0, 0};
  long long en_transit = -1;
  Attentes attentes;
  double calcul = 0;              // le temps de calcul du programme, maintenant
  double calcul_par_seconde = 0;  // ce qu'il gagne par seconde d'horloge
  std::string position;           // la ligne du guet qui répond à une demande ; vide : aucune
  std::vector<std::string> dit;   // les annonces, dans l'ordre
  bool tout_arrete = false;
  int attentes_demandees = 0, calculs_demandes = 0;
  std::optional<Instant> sortie_fermee_a, arret_du_programme_a;

  void applique(const Suite& s) {
    if (s.octets) applique(lecture.octets(t, octets, en_transit));
    if (s.attentes) {
      ++attentes_demandees;
      applique(lecture.attentes(t, attentes));
    }
    if (s.position) {
      EXPECT_TRUE(lecture.attend_la_position());
      if (!position.empty()) applique(lecture.ligne_du_guet(t, position));
      EXPECT_EQ(lecture.attend_la_position(), position.empty());
      applique(lecture.position_connue(t));
    }
    if (s.temps_calcul) {
      ++calculs_demandes;
      lecture.temps_calcul(t, calcul);
    }
    if (s.sortie_fermee_a) sortie_fermee_a = s.sortie_fermee_a;
    if (s.arret_du_programme_a) arret_du_programme_a = s.arret_du_programme_a;
    tout_arrete = tout_arrete || s.tout_arreter;
    for (auto& a : lecture.annonces()) dit.push_back(a);
  }
  // Des tics de 100 ms, l'échange immobile s'il n'est pas dit autrement.
  void attend(double secondes) {
    for (int n = static_cast<int>(secondes * 10 + 0.5); n > 0; --n) {
      t += 0.1;
      calcul += 0.1 * calcul_par_seconde;
      applique(lecture.octets(t, octets, en_transit));
    }
  }
  void juge(const std::string& ligne) { lecture.ligne_du_juge(ligne); }
  void guet(const std::string& ligne) { applique(lecture.ligne_du_guet(t, ligne)); }
  // Les fins, le juge d'abord, puis le compte.
  void finit(FinDeProgramme juge, FinDeProgramme programme, double duree = 1.5) {
    applique(lecture.juge_fini(t));
    lecture.programme_fini(t);
    lecture.compte(juge, programme, {duree, -1, -1});
  }
  // Le bilan sans protections, sous ces limites.
  Bilan bilan_sous(const Limites& l) const {
    return fait_bilan(lecture.fins(), lecture.cadre(), l, nullptr);
  }
  std::vector<std::string> bilan(const Limites& l = {}) const { return bilan_sous(l).lignes; }
};

Cadre cadre(int mode, Mots mots = {}) {
  Cadre c;
  c.mode = mode;
  c.mots = std::move(mots);
  return c;
}

// Les octets que le juge a écrits une fois la question n (à partir de 1)
// des modes 1 et 2 posée, pour des questions « 0 b » (b < 10).
long long apres_la_question(int n) { return 8 + 4LL * n; }

const FinDeProgramme FINI{0, 0}, TUE{0, SIGKILL};

const std::vector<std::string> CONSEIL_DU_TAMPON = {
    "Première cause possible : la réponse est restée dans le tampon de sortie. Videz-le après "
    "chaque ligne :",
    "  C : fflush(stdout);   C++ : std::cout << std::endl; (ou << std::flush)",
    "  Python : print(..., flush=True)   Java : System.out.flush();",
    "Seconde cause possible : votre programme lit plus de nombres que la question n'en contient, "
    "et attend le reste."};

std::vector<std::string> avertissement(const std::string& premiere, const std::string& attendu,
                                       const std::string& borne) {
  std::vector<std::string> l{premiere, "Le juge attend " + attendu + "."};
  l.insert(l.end(), CONSEIL_DU_TAMPON.begin(), CONSEIL_DU_TAMPON.end());
  l.push_back("(on continue d'attendre : un programme lent n'est pas bloqué ; " + borne + ")");
  return l;
}

}  // namespace

// Le juge et le programme attendent chacun de lire : dit une fois, après 2 s
// sans un octet, où en était l'échange, dans les mots du lanceur.
TEST(LectureBlocage, EnLectureDitOuEtQuoi) {
  const std::string borne_native = "--delai borne l'attente";
  struct Cas {
    const char* nom;
    int mode;
    std::vector<std::string> journal;
    std::string position;  // la réponse du juge à la demande
    Mots mots;
    std::string premiere;
    std::string attendu;
  };
  const Cas cas[] = {
      {"question en cours",
       1,
       {},
       "",
       {},
       "échange bloqué : le juge attend la réponse (la question 3 sur 90601 (« 0 2 »)) et votre "
       "programme attend lui aussi de lire ; plus rien ne passe depuis 2 s.",
       "un nombre par question : 1 si les deux stations sont voisines, 0 sinon"},
      {"ronde demandée au juge",
       4,
       {"Partie 1/1000"},
       "position\t1\t7",
       {},
       "échange bloqué : le juge attend le coup des gendarmes (la partie 1 sur 1000, ronde 7) et "
       "votre programme attend lui aussi de lire ; plus rien ne passe depuis 2 s.",
       "deux nombres à chaque ronde : les stations des deux gendarmes"},
      {"ronde du journal, le juge muet",
       5,
       {"Partie 1/1", "voleur à 12", "voleur à 13"},
       "",
       {},
       "échange bloqué : le juge attend le coup des gendarmes (la partie 1 sur 1, ronde 3) et "
       "votre programme attend lui aussi de lire ; plus rien ne passe depuis 2 s.",
       "deux nombres à chaque ronde : les stations des deux gendarmes"},
      {"dans la page",
       1,
       {},
       "",
       Mots::de_la_page(),
       "échange bloqué : le juge attend la réponse (la question 3 sur 90601 (« 0 2 »)) et votre "
       "programme attend lui aussi de lire ; plus rien ne passe depuis 2 s.",
       "un nombre par question : 1 si les deux stations sont voisines, 0 sinon"},
  };
  for (const Cas& c : cas) {
    Lanceur l(cadre(c.mode, c.mots));
    for (const auto& j : c.journal) l.juge(j);
    l.octets = {30, apres_la_question(3)};
    l.position = c.position;
    l.attentes = {true, false, true, false};
    l.attend(2.0);  // le premier relevé ouvre l'immobilité : 1,9 s seulement
    EXPECT_TRUE(l.dit.empty()) << c.nom;
    l.attend(0.1);
    EXPECT_EQ(l.dit, avertissement(c.premiere, c.attendu, c.mots.borne_de_l_attente)) << c.nom;
    l.attend(5);
    EXPECT_EQ(l.dit.size(), 7u) << c.nom << " : dit une fois";
    EXPECT_FALSE(l.tout_arrete) << c.nom;
  }
  EXPECT_EQ(Mots().borne_de_l_attente, borne_native);
}

// Ce qui n'est pas un blocage : des octets qui passent, une réponse encore
// dans le tube, un seul des deux qui attend, des octets inconnus.
TEST(LectureBlocage, RienSansLesDeuxQuiAttendent) {
  struct Cas {
    const char* nom;
    Attentes attentes;
    long long en_transit;
    bool octets_connus;
  };
  const Cas cas[] = {
      {"le programme calcule", {true, false, false, false}, -1, true},
      {"la question pas encore lue", {true, false, true, false}, 4, true},
      {"le juge écrit, le programme lit", {false, true, true, false}, -1, true},
      {"sans /proc", {true, false, true, false}, -1, false},
  };
  for (const Cas& c : cas) {
    Lanceur l(cadre(1));
    l.attentes = c.attentes;
    l.en_transit = c.en_transit;
    if (!c.octets_connus) {
      for (int i = 0; i < 50; ++i) l.applique(l.lecture.octets(l.t += 0.1, std::nullopt));
    } else {
      l.attend(5);
    }
    EXPECT_TRUE(l.dit.empty()) << c.nom;
  }
  // Un octet toutes les 1,5 s : jamais 2 s d'immobilité, /proc jamais lu.
  Lanceur l(cadre(1));
  l.attentes = {true, false, true, false};
  for (int i = 0; i < 10; ++i) {
    ++l.octets.lus;
    l.attend(1.5);
  }
  EXPECT_TRUE(l.dit.empty());
  EXPECT_EQ(l.attentes_demandees, 0);
}

// Chacun écrit dans un tube plein : l'avertissement le dit, et le délai le
// retient au bilan.
TEST(LectureBlocage, EnEcritureEtAuDelai) {
  Lanceur l(cadre(2));
  l.octets = {70000, apres_la_question(5)};
  l.attentes = {false, true, false, true};
  l.attend(2.1);
  ASSERT_EQ(l.dit.size(), 1u);
  EXPECT_EQ(l.dit[0],
            "échange bloqué (la question 5 sur 90601 (« 0 4 »)) : le juge et votre programme "
            "écrivent chacun dans un tube plein que l'autre ne lit plus : votre programme envoie "
            "plus de nombres que le juge n'en lit. Le juge attend deux nombres par question : la "
            "distance, puis une station suivante.");
  l.lecture.depassement(l.t, Depassement::delai);
  l.finit(TUE, TUE, 3.0);
  Limites limites;
  limites.delai = 3;
  const auto b = l.bilan_sous(limites);
  EXPECT_EQ(b.lignes, (std::vector<std::string>{
                          "pas de score : le juge n'a pas fini l'exercice", "juge arrêté",
                          "blocage : au délai (3,00 s), le juge et le candidat écrivaient chacun "
                          "dans un tube plein que l'autre ne lisait plus : il envoie plus de "
                          "nombres que la question n'en demande",
                          "durée 3,00 s", "état de sortie 5"}));
  EXPECT_EQ(b.verdict, "blocage");
}

// --arret-au-blocage : pas d'avertissement, tout s'arrête, le bilan dit où.
// Une réponse de mode 2 coupée après son premier nombre est nommée comme telle.
TEST(LectureBlocage, ArretAuBlocageEtReponseCoupee) {
  Cadre c = cadre(1);
  c.arret_au_blocage = true;
  Lanceur l(c);
  l.octets = {30, apres_la_question(3)};
  l.attentes = {true, false, true, false};
  l.attend(2.1);
  EXPECT_TRUE(l.tout_arrete);
  EXPECT_TRUE(l.dit.empty());
  l.finit(TUE, TUE);
  EXPECT_EQ(l.bilan()[2],
            "blocage (la question 3 sur 90601 (« 0 2 »)), arrêtés dès le blocage constaté : le "
            "juge et le candidat s'attendaient l'un l'autre : sa réponse est restée dans son "
            "tampon de sortie, ou il lit plus de nombres que la question n'en contient");

  struct Cas {
    bool lu_depuis;  // le juge a lu après la réponse coupée
    std::string dit;
  };
  const Cas coupees[] = {
      {false,
       "question 4 (« 0 3 ») : reçu « 7 » puis plus rien, attendu deux nombres, la distance puis "
       "la station suivante ; écrivez les deux nombres de chaque réponse sur une même ligne, "
       "puis videz la sortie"},
      {true,
       "échange bloqué : le juge attend la réponse (la question 4 sur 90601 (« 0 3 »)) et votre "
       "programme attend lui aussi de lire ; plus rien ne passe depuis 2 s."},
  };
  for (const Cas& k : coupees) {
    Lanceur m(cadre(2));
    m.octets = {40, apres_la_question(4)};
    m.attend(0.5);
    m.guet("attente\t4\t0 3\t7");
    if (k.lu_depuis) m.octets.lus += 2;
    m.attentes = {true, false, true, false};
    m.attend(2.5);
    ASSERT_FALSE(m.dit.empty()) << k.dit;
    EXPECT_EQ(m.dit[0], k.dit);
  }
}

// Plus un octet depuis 5 s, 2 s de calcul dans ce temps : dit une fois. Un
// programme qui dort, ou bloqué, ne calcule pas.
TEST(LectureCalculSansReponse, DitUneFoisSeulementSIlCalcule) {
  struct Cas {
    const char* nom;
    int mode;
    std::vector<std::string> journal;
    double calcul_par_seconde;
    Attentes attentes;
    std::vector<std::string> dit;
  };
  const Cas cas[] = {
      {"une boucle",
       1,
       {},
       1.0,
       {true, false, false, false},
       {"votre programme calcule depuis 5 s sans répondre (la question 3 sur 90601 (« 0 2 »)) : "
        "une boucle qui ne finit pas ?"}},
      {"dans un jeu",
       4,
       {"Partie 1/1000"},
       0.5,
       {true, false, false, false},
       {"votre programme calcule depuis 5 s sans répondre (la partie 1 sur 1000) : une boucle qui "
        "ne finit pas ?"}},
      {"il dort", 1, {}, 0.1, {true, false, false, false}, {}},
  };
  for (const Cas& c : cas) {
    Lanceur l(cadre(c.mode));
    for (const auto& j : c.journal) l.juge(j);
    l.octets = {30, apres_la_question(3)};
    l.attentes = c.attentes;
    l.calcul_par_seconde = c.calcul_par_seconde;
    l.attend(20);
    EXPECT_EQ(l.dit, c.dit) << c.nom;
    EXPECT_EQ(l.lecture.fins().calcul_sans_reponse.empty(), c.dit.empty()) << c.nom;
  }
  // Bloqué, il ne calcule pas : seul le blocage est dit.
  Lanceur l(cadre(1));
  l.octets = {30, apres_la_question(3)};
  l.attentes = {true, false, true, false};
  l.calcul_par_seconde = 1;
  l.attend(20);
  EXPECT_EQ(l.dit.size(), 7u);
  // Au délai, le bilan le rappelle.
  Lanceur d(cadre(1));
  d.octets = {30, apres_la_question(3)};
  d.calcul_par_seconde = 1;
  d.attend(6);
  d.lecture.depassement(d.t, Depassement::delai);
  d.finit(TUE, TUE, 6);
  Limites limites;
  limites.delai = 6;
  EXPECT_EQ(
      d.bilan(limites)[2],
      "délai dépassé (6,00 s d'horloge) : le candidat n'avait pas fini ; les deux programmes "
      "ont été arrêtés ; il calculait sans répondre (la question 3 sur 90601 (« 0 2 »)) : une "
      "boucle qui ne finit pas ?");
}

// Ce que le guet dit d'une réponse qu'on ne peut pas lire, d'une ligne sans
// fin, d'un coup interdit, d'une station illisible : la première ligne du
// bilan, ce qui l'arrête, le verdict.
TEST(LectureGuet, CeQuiNeSeLitPasEtLesCoupsInterdits) {
  struct Cas {
    const char* nom;
    int mode;
    std::vector<std::string> journal;
    std::vector<std::string> guet;
    FinDeProgramme juge, programme;
    bool arrete;  // le guet arrête l'échange
    std::vector<std::string> bilan;
    std::string verdict;
  };
  const Cas cas[] = {
      {"réponse illisible",
       1,
       {},
       {"question\t1\t0 0\tdebug: \x1b[31mquestion"},
       TUE,
       TUE,
       true,
       {"réponse illisible, question 1 (« 0 0 ») : reçu « debug: \\x1b[31mquestion », attendu un "
        "nombre entier (0 ou 1) ; le juge ne lit plus rien après un mot qui n'est pas un nombre ; "
        "écrivez vos traces sur la sortie d'erreur (stderr), jamais sur la sortie standard",
        "pas de score : le juge n'a pas fini l'exercice", "juge arrêté",
        "candidat arrêté : sa réponse n'était pas un nombre", "durée 1,50 s", "état de sortie 4"},
       "entree_illisible"},
      {"ligne sans fin",
       2,
       {},
       {"longue\t1048576\tquestion 3 (« 0 2 »)"},
       {1, 0},
       TUE,
       true,
       {"ligne sans fin, question 3 (« 0 2 ») : reçu une ligne de 1048576 octets sans fin de "
        "ligne, attendu une réponse par ligne, finie par une fin de ligne ; le juge n'en lit pas "
        "plus : finissez chaque réponse par une fin de ligne (print, endl, println), et écrivez "
        "vos traces sur la sortie d'erreur (stderr)",
        "pas de score : le juge n'a pas fini l'exercice", "juge arrêté",
        "candidat arrêté : une ligne de 1048576 octets sans fin de ligne", "durée 1,50 s",
        "état de sortie 4"},
       "ligne_sans_fin"},
      {"station illisible",
       4,
       {"Partie 3/1000", "voleur à 3:Mirabeau", "voleur à 300:Javel-André-Citroen",
        "partie 3, ronde 3 : la station du gendarme 2 était attendue, mais ce qui suit n'est pas "
        "un nombre entier"},
       {"illisible\t3\t3\t2\t.0 0"},
       {1, 0},
       FINI,
       false,
       {"réponse illisible, partie 3, ronde 3, gendarme 2 : reçu « .0 0 », attendu la station du "
        "gendarme 2, un nombre entier ; le juge ne lit plus rien après un mot qui n'est pas un "
        "nombre ; écrivez vos traces sur la sortie d'erreur (stderr), jamais sur la sortie "
        "standard",
        "pas de score : le juge n'a pas fini l'exercice", "juge terminé avec le statut 1",
        "candidat terminé avec le statut 0", "durée 1,50 s", "état de sortie 1"},
       "entree_illisible"},
      {"coup interdit",
       4,
       {"Partie 3/1000", "voleur à 3:Mirabeau",
        "déplacement non autorisé (hors voisinage) [ 12 40 ] vers [ 300 40 ]"},
       {"interdit\t1\t300 (Javel-André-Citroen)\t12 (Bercy)\t13 (Cour Saint-Émilion), 11 (Gare "
        "de Lyon)",
        "ronde\t3\t2"},
       {1, 0},
       {0, SIGPIPE},
       false,
       {"coup interdit, partie 3, ronde 2, gendarme 1 : reçu 300 (Javel-André-Citroen), attendu "
        "12 (Bercy) ou une de ses voisines : 13 (Cour Saint-Émilion), 11 (Gare de Lyon) ; un "
        "gendarme reste sur place ou va sur une station voisine à chaque ronde ; vérifiez le "
        "calcul de son prochain pas",
        "pas de score : le juge n'a pas fini l'exercice", "juge terminé avec le statut 1",
        "candidat tué par le signal 13 (SIGPIPE), après son coup interdit", "durée 1,50 s",
        "état de sortie 1"},
       "coup_interdit"},
  };
  for (const Cas& c : cas) {
    Lanceur l(cadre(c.mode));
    for (const auto& j : c.journal) l.juge(j);
    for (const auto& g : c.guet) l.guet(g);
    EXPECT_EQ(l.tout_arrete, c.arrete) << c.nom;
    EXPECT_EQ(l.lecture.arrete(), c.arrete) << c.nom;
    l.finit(c.juge, c.programme);
    const Bilan b = l.lecture.bilan();
    EXPECT_EQ(b.lignes, c.bilan) << c.nom << '\n' << b.texte();
    EXPECT_EQ(b.verdict, c.verdict) << c.nom;
    ASSERT_TRUE(b.diagnostic) << c.nom;
  }
}

// Une ligne du guet hors de la grammaire ne change rien ; la première
// réponse illisible seule compte.
TEST(LectureGuet, UneLigneEtrangereEstIgnoree) {
  Lanceur l(cadre(1));
  for (const char* ligne : {"", "question", "question\tx\t0 0\ta", "inconnu\t1", "ronde\t1\t0",
                            "question\t2\t0 1\tz\tde trop"})
    l.guet(ligne);
  EXPECT_FALSE(l.tout_arrete);
  l.guet("question\t2\t0 1\tpremière");
  l.guet("question\t3\t0 2\tseconde");
  ASSERT_TRUE(l.lecture.fins().illisible);
  EXPECT_EQ(l.lecture.fins().illisible->recue, "première");
}

// Ctrl-C, ou le bouton Arrêter : où en était l'échange, pas de score, le
// journal gardé ; les mots de la page là seulement où brevano-duel nomme
// son signal et son état de sortie.
TEST(LectureArret, AuMilieuDitOuEnEtaitLEchange) {
  struct Cas {
    Mots mots;
    std::vector<std::string> bilan;
  };
  const Cas cas[] = {
      {{},
       {"interrompu par le signal 2 (SIGINT) : les deux programmes ont été arrêtés",
        "l'échange en était à la partie 1 sur 1000, ronde 3",
        "pas de score : le juge n'a pas fini l'exercice", "juge arrêté", "candidat arrêté",
        "durée 1,50 s", "état de sortie 130"}},
      {Mots::de_la_page(),
       {"interrompu par le bouton Arrêter : les deux programmes ont été arrêtés",
        "l'échange en était à la partie 1 sur 1000, ronde 3",
        "pas de score : le juge n'a pas fini l'exercice", "juge arrêté", "candidat arrêté",
        "durée 1,50 s"}},
  };
  for (const Cas& c : cas) {
    Lanceur l(cadre(4, c.mots));
    for (const char* j : {"Partie 1/1000", "voleur à 3", "voleur à 4"}) l.juge(j);
    l.octets = {10, 20};
    l.attend(0.5);
    l.lecture.interruption(l.t, SIGINT);
    EXPECT_TRUE(l.lecture.arrete());
    l.attentes = {true, false, true, false};
    l.attend(5);  // plus rien n'est guetté
    EXPECT_TRUE(l.dit.empty());
    l.finit(TUE, TUE);
    const Bilan b = l.lecture.bilan();
    EXPECT_EQ(b.lignes, c.bilan);
    EXPECT_EQ(b.verdict, "interrompu");
    EXPECT_EQ(b.statut, 130);
  }
}

// Le programme ferme sa sortie et vit encore : le juge a lu la fin de son
// entrée ; si le programme vit toujours 0,3 s plus tard, le lanceur
// l'arrête et le juge finit sans lui. S'il est fini avant, c'est un
// plantage, dit là où l'entrée du juge s'est tarie.
TEST(LectureFins, SortieFermeeOuPlantageAuMilieu) {
  Lanceur l(cadre(1));
  l.octets = {10, apres_la_question(2)};
  l.attend(0.3);
  l.guet("fin\tquestion 2 (« 0 1 »)");
  ASSERT_TRUE(l.sortie_fermee_a);
  EXPECT_DOUBLE_EQ(*l.sortie_fermee_a, l.t + 0.3);
  l.attend(0.3);
  l.lecture.programme_arrete(l.t, ArretDuProgramme::sortie_fermee);
  l.juge("SCORE TOTAL 1");
  l.lecture.programme_fini(l.t);
  l.applique(l.lecture.juge_fini(l.t));
  l.lecture.compte(FINI, TUE, {1.5, -1, -1});
  EXPECT_EQ(l.bilan(), (std::vector<std::string>{
                           "SCORE TOTAL 1", "juge terminé avec le statut 0",
                           "votre programme a fermé sa sortie à la question 2 (« 0 1 ») sans "
                           "fermer son entrée : il a été arrêté, et le juge a fini sans lui ; son "
                           "score compte ce qui avait été répondu",
                           "durée 1,50 s", "état de sortie 0"}));

  struct Cas {
    FinDeProgramme programme;
    std::string premiere;
    std::string conduite;
  };
  const Cas plantages[] = {
      {{0, SIGSEGV},
       "plantage, question 5 (« 0 4 ») : reçu aucune réponse : le programme a planté, accès "
       "mémoire invalide (SIGSEGV), attendu une réponse ; une case hors d'un tableau, un "
       "pointeur nul ou libéré, une pile débordée par une récursion ; compilez avec -g "
       "-fsanitize=address et relancez, ou lancez-le sous gdb (run, puis bt) ou valgrind : ils "
       "montrent la ligne fautive",
       "le candidat a planté : tué par le signal 11 (SIGSEGV)"},
      {{1, 0},
       "pas de score : le juge n'a pas fini l'exercice",
       "le candidat s'est terminé en erreur : terminé avec le statut 1"},
  };
  for (const Cas& c : plantages) {
    Lanceur m(cadre(1));
    m.octets = {16, apres_la_question(5)};
    m.attend(0.3);
    m.lecture.programme_fini(m.t);  // fini le premier
    m.guet("fin\tquestion 5 (« 0 4 »)");
    EXPECT_FALSE(m.sortie_fermee_a);
    m.applique(m.lecture.juge_fini(m.t));
    EXPECT_FALSE(m.arret_du_programme_a);
    m.lecture.compte({0, SIGPIPE}, c.programme, {1.5, -1, -1});
    const auto b = m.lecture.bilan();
    EXPECT_EQ(b.lignes.front(), c.premiere);
    EXPECT_NE(std::find(b.lignes.begin(), b.lignes.end(), c.conduite), b.lignes.end()) << b.texte();
    EXPECT_EQ(b.verdict, "echec_candidat");
    EXPECT_EQ(b.statut, 4);
  }
}

// La fin ordinaire : le score, le programme qui traîne après le juge, et les
// premières réponses fausses d'un questionnaire à leur place.
TEST(LectureFins, LaFinOrdinaire) {
  struct Cas {
    const char* nom;
    int mode;
    std::vector<std::string> journal;
    bool traine;  // le programme vit encore après la fin du juge
    Mots mots;
    std::vector<std::string> bilan;
    bool erreurs_a_dire;
  };
  const Cas cas[] = {
      {"parfait",
       1,
       {"SCORE TOTAL 90601"},
       false,
       {},
       {"SCORE TOTAL 90601", "juge terminé avec le statut 0", "candidat terminé avec le statut 0",
        "durée 1,50 s", "état de sortie 0"},
       false},
      {"des réponses fausses",
       1,
       {"SCORE TOTAL 90000"},
       false,
       {},
       {"SCORE TOTAL 90000", "juge terminé avec le statut 0", "candidat terminé avec le statut 0",
        "durée 1,50 s", "question 2 (« 0 1 ») : répondu 0, attendu 1",
        "pour les voir toutes, avec la bonne réponse : --revue revue.html", "état de sortie 0"},
       true},
      {"des réponses fausses dans la page",
       1,
       {"SCORE TOTAL 90000"},
       false,
       Mots::de_la_page(),
       {"SCORE TOTAL 90000", "juge terminé avec le statut 0", "candidat terminé avec le statut 0",
        "durée 1,50 s", "question 2 (« 0 1 ») : répondu 0, attendu 1"},
       true},
      {"il lit après la fin",
       4,
       {"Partie 1/1", "SCORE TOTAL 950"},
       true,
       {},
       {"SCORE TOTAL 950",
        "1 partie jouée sur 1 : 1 gagnée, aucune perdue, prise en 6,0 rondes en moyenne",
        "juge terminé avec le statut 0",
        "le juge a fini ; votre programme a continué à lire après la fin de l'entrée : testez le "
        "retour de scanf (== EOF), de cin ou de input() et arrêtez-vous là ; le score compte en "
        "entier",
        "durée 1,50 s", "état de sortie 0"},
       false},
  };
  for (const Cas& c : cas) {
    Lanceur l(cadre(c.mode, c.mots));
    l.attend(0.5);
    for (const auto& j : c.journal) l.juge(j);
    l.applique(l.lecture.juge_fini(l.t));
    ASSERT_TRUE(l.arret_du_programme_a) << c.nom;
    EXPECT_DOUBLE_EQ(*l.arret_du_programme_a, l.t + 0.5);
    if (c.traine) l.lecture.programme_arrete(l.t + 0.5, ArretDuProgramme::apres_le_juge);
    l.lecture.programme_fini(l.t);
    l.lecture.compte(FINI, c.traine ? TUE : FINI, {1.5, -1, -1});
    Bilan b = l.lecture.bilan();
    EXPECT_EQ(b.premieres_erreurs_a_dire, c.erreurs_a_dire) << c.nom;
    if (b.premieres_erreurs_a_dire)
      ajoute_les_premieres_erreurs(b, {"question 2 (« 0 1 ») : répondu 0, attendu 1"},
                                   !c.mots.etat_de_sortie);
    EXPECT_EQ(b.lignes, c.bilan) << c.nom << '\n' << b.texte();
    EXPECT_EQ(b.verdict, "termine") << c.nom;
    EXPECT_TRUE(b.apres.empty()) << c.nom;
  }
  // La carte de la première partie se dit après le bilan, hors de lui.
  Lanceur l(cadre(4));
  for (const char* j :
       {"Partie 1/1", "trace de la première partie écrite sur trace.html", "SCORE TOTAL 950"})
    l.juge(j);
  l.finit(FINI, FINI);
  EXPECT_EQ(l.lecture.bilan().apres,
            std::vector<std::string>{"carte de la première partie dans « trace.html »"});
}

// La fin d'un programme dite comme brevano-duel la dit, noms de signaux compris.
TEST(LectureFins, LesFinsEnClair) {
  EXPECT_EQ(en_clair({0, 0}), "terminé avec le statut 0");
  EXPECT_EQ(en_clair({3, 0}), "terminé avec le statut 3");
  EXPECT_EQ(en_clair({0, SIGSEGV}), "tué par le signal 11 (SIGSEGV)");
  EXPECT_EQ(en_clair({0, 29}), "tué par le signal 29 (SIGPOLL)");
  EXPECT_EQ(en_clair({0, 40}), "tué par le signal 40");
  EXPECT_EQ(nom_du_signal(-1), "");
}
