/*
 * Turns the way the judge and the candidate ended into lines of text, a verdict key and an exit
 * status. fait_bilan first settles on at most one diagnostic, then draws the candidate's conduct
 * from it or, failing that, from limits, signals and statuses. A conduct with an empty verdict
 * leaves the decision to the judge's own result, and an interruption by signal overrides both.
 * Lines are appended in display order and the place kept for wrong answers is remembered, so
 * ajoute_les_premieres_erreurs has to come after fait_bilan, on the same Bilan.
 */
#include "lecture/bilan.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "lecture/fin_de_programme.h"
#include "terminal/accords.h"

namespace {

// Un questionnaire tout juste (le mode 1 : une question par paire de stations).
constexpr const char* SCORE_PARFAIT = "SCORE TOTAL 90601";

bool reussi(const FinDeProgramme& f) { return f.signal == 0 && f.statut == 0; }

// Two decimals below 10 seconds, one from there on: 1.25 gives « 1,25 s », 12.34 gives « 12,3 s ».
std::string secondes(double s) { return decimal(s, s < 10 ? 2 : 1) + " s"; }

std::string mio(double octets) { return decimal(octets / MIO, 1) + " Mio"; }

// Moyenne des rondes de prise, tirée du score : une partie gagnée en r
// rondes rapporte 10 × (101 − r) points.
std::string resume_des_parties(const Suivi& s) {
  const int gagnees = s.parties_jouees - s.parties_perdues;
  std::string texte =
      accorde(s.parties_jouees, "partie jouée", "parties jouées", "aucune partie jouée") + " sur " +
      std::to_string(s.parties_prevues) + " : " +
      accorde(gagnees, "gagnée", "gagnées", "aucune gagnée") + ", " +
      accorde(s.parties_perdues, "perdue", "perdues", "aucune perdue");
  // Without a win the division below would be by zero, so the average is left out. The 12 skips «
  // SCORE TOTAL ». Two games won in 5 and 7 rounds score 960 + 940 = 1900; 1900 / 20 = 95, and 101
  // - 95 = 6 rounds on average.
  if (gagnees > 0 && s.ligne_score) {
    const double score = std::atof(s.ligne_score->c_str() + 12);
    texte += ", prise en " + decimal(101.0 - score / (10.0 * gagnees), 1) + " rondes en moyenne";
  }
  return texte;
}

// What is said of the candidate, and the charge against it. statut counts only when verdict is
// filled in; with an empty verdict, fait_bilan takes both from the judge.
struct Conduite {
  std::string texte;
  std::string verdict;  // vide : le candidat n'est pas en faute
  int statut = 0;
};

// Pourquoi les deux programmes s'attendaient.
std::string cause_du_blocage(const Fins& f) {
  return f.bloque_en_ecriture
             ? "le juge et le candidat écrivaient chacun dans un tube plein que l'autre ne lisait "
               "plus : il envoie plus de nombres que la question n'en demande"
             : "le juge et le candidat s'attendaient l'un l'autre : sa réponse est restée dans son "
               "tampon de sortie, ou il lit plus de nombres que la question n'en contient";
}

// Precondition: the limit named by f.depassement is set in l, since its optional is dereferenced
// without a test. blocage and aucun read no limit.
Conduite depassement(const Fins& f, const Limites& l) {
  switch (f.depassement) {
    case Depassement::delai:
      // A deadline reached while both programs were waiting on each other is reported as a «
      // blocage », not as slowness. The exit status is the same, SORTIE_TEMPS; the verdict and the
      // text differ.
      if (f.bloque)
        return {"blocage : au délai (" + secondes(*l.delai) + "), " + cause_du_blocage(f),
                "blocage", SORTIE_TEMPS};
      return {
          "délai dépassé (" + secondes(*l.delai) +
              " d'horloge) : le candidat n'avait pas fini ; les deux programmes ont été arrêtés" +
              (f.calcul_sans_reponse.empty()
                   ? ""
                   : " ; il calculait sans répondre (" + f.calcul_sans_reponse +
                         ") : une boucle qui ne finit pas ?"),
          "delai", SORTIE_TEMPS};
    case Depassement::blocage:
      return {"blocage" + (f.ou_en_etait.empty() ? "" : " (" + f.ou_en_etait + ")") +
                  ", arrêtés dès le blocage constaté : " + cause_du_blocage(f),
              "blocage", SORTIE_TEMPS};
    case Depassement::temps_calcul:
      return {"le candidat a dépassé la limite de temps de calcul (" + secondes(*l.temps_calcul) +
                  " de processeur)",
              "temps_calcul", SORTIE_TEMPS};
    case Depassement::memoire:
      return {"le candidat a dépassé la limite de mémoire (" + std::to_string(*l.memoire) + " Mio)",
              "memoire", SORTIE_MEMOIRE};
    case Depassement::processus:
      return {"le candidat a dépassé la limite de processus (" + std::to_string(*l.processus) +
                  " tâches à la fois)",
              "processus", SORTIE_PROCESSUS_OU_SORTIE};
    case Depassement::sortie:
      // Both branches give the same verdict and status: files that can't be counted end the run
      // just as an exceeded total does, and only the explanation changes.
      if (!f.fichiers_incomptables.empty())
        return {"les fichiers du candidat n'ont pas pu être comptés (" + f.fichiers_incomptables +
                    ") : la limite de sortie (" + std::to_string(*l.sortie) +
                    " Mio) ne pouvait plus être tenue, il a été arrêté",
                "sortie", SORTIE_PROCESSUS_OU_SORTIE};
      return {"le candidat a dépassé la limite de sortie (" + std::to_string(*l.sortie) +
                  " Mio) : ses sorties et ses fichiers comptent",
              "sortie", SORTIE_PROCESSUS_OU_SORTIE};
    case Depassement::aucun: break;
  }
  return {};
}

// « partie 1, ronde 5 » du juge qui ne joue que la partie demandée : le
// numéro que l'élève a tapé.
std::string partie_tapee(const std::string& ou, const std::optional<std::string>& no_partie) {
  // The comma belongs to the prefix so that « partie 12, » doesn't match. With no_partie « 42 », «
  // partie 1, ronde 5 » becomes « partie 42, ronde 5 »; a text that starts otherwise comes back
  // unchanged.
  const std::string premiere = "partie 1,";
  if (!no_partie || ou.rfind(premiere, 0) != 0) return ou;
  return "partie " + *no_partie + "," + ou.substr(premiere.size());
}

// Ce qu'a fait le candidat, et s'il est en faute.
Conduite conduite_du_candidat(const Fins& f, const Limites& l,
                              const std::optional<std::string>& no_partie) {
  // The tests below run from the strongest cause to the weakest and the first match wins. An
  // exceeded limit comes first because stopping the programs leaves signals that would otherwise
  // read as a crash.
  if (f.depassement != Depassement::aucun) return depassement(f, l);
  // Tested before the candidate's signal and status, because it was stopped on purpose here and
  // its end would pass for a crash. The empty verdict lets the judge's result stand.
  if (!f.sortie_fermee.empty()) {
    return {"votre programme a fermé sa sortie à la " + partie_tapee(f.sortie_fermee, no_partie) +
                " sans fermer son entrée : il a été arrêté, et le juge a fini sans lui ; son score "
                "compte ce qui avait été répondu",
            "", 0};
  }
  // Le juge a donné son score : ce que le programme fait ensuite (lire la
  // fin de l'entrée sans la tester, écrire à un juge parti) n'y change rien.
  const bool juge_fini = reussi(f.juge) && f.suivi.ligne_score;
  // Has to precede the signal test: a candidate killed by SIGPIPE after the judge gave its score
  // would otherwise be charged with echec_candidat and status 4, although its score is complete.
  if (juge_fini && (f.candidat_arrete_apres_juge || f.candidat.tue_par(SIGPIPE))) {
    return {
        "le juge a fini ; votre programme a continué à lire après la fin de l'entrée : testez "
        "le retour de scanf (== EOF), de cin ou de input() et arrêtez-vous là ; le score "
        "compte en entier",
        "", 0};
  }
  if (f.candidat_arrete_apres_juge) {
    return {"le candidat ne s'est pas terminé après la fin du juge : il a été arrêté", "", 0};
  }
  if (f.candidat.signal != 0)
    return {"le candidat a planté : " + en_clair(f.candidat), "echec_candidat", SORTIE_CANDIDAT};
  if (f.candidat.statut != 0) {
    return {"le candidat s'est terminé en erreur : " + en_clair(f.candidat), "echec_candidat",
            SORTIE_CANDIDAT};
  }
  // Reached only when the candidat ended with status 0 and no signal. A judge killed by SIGPIPE
  // then means that nobody was reading its questions any more, which is charged to the candidate
  // and not to the judge.
  if (f.juge.tue_par(SIGPIPE)) {
    return {
        "le candidat a cessé de lire les questions du juge, qui a été tué par SIGPIPE (candidat " +
            en_clair(f.candidat) + ")",
        "echec_candidat", SORTIE_CANDIDAT};
  }
  // Ending with status 0 is still a fault if the judge's input ran dry: answers were still
  // expected.
  if (f.suivi.entree_epuisee) {
    return {"le candidat s'est arrêté avant la fin de l'échange (" + en_clair(f.candidat) + ")",
            "echec_candidat", SORTIE_CANDIDAT};
  }
  return {"candidat " + en_clair(f.candidat), "", 0};
}

// L'état 1 du juge : un coup interdit, ou une entrée qu'il n'a pas pu lire.
std::string verdict_du_juge(const Fins& f) {
  // Anything but a normal exit with 0 or 1 is abnormal. Status 1 covers two cases that only the
  // text of the judge's last line tells apart, so the phrases searched for here must stay in step
  // with the judge's messages.
  if (f.juge.signal != 0 || f.juge.statut > 1) return "juge_anormal";
  if (f.juge.statut == 0) return "termine";
  const std::string& l = f.suivi.derniere_ligne;
  const bool illisible = l.find("n'est pas un nombre entier") != std::string::npos ||
                         l.find("dépasse les limites") != std::string::npos;
  return illisible ? "entree_illisible" : "coup_interdit";
}

std::string ressources(const Ressources& r) {
  std::string texte = "durée " + secondes(r.duree);
  // A negative time means it wasn't measured, while 0 is a real value and is shown. Memory is
  // different: 0 is left out.
  if (r.temps_calcul >= 0) texte += " ; candidat : " + secondes(r.temps_calcul) + " de calcul";
  if (r.memoire_max > 0)
    texte += ", " + mio(static_cast<double>(r.memoire_max)) + " de mémoire au plus";
  return texte;
}

// Les protections en place, et les limites tenues par un moyen plus faible.
std::vector<std::string> protections(const Protections& p, const Limites& l) {
  // The first group of tests picks at most one confinement line, with p.isole as the fallback when
  // neither named tier applies. The tests after it are independent: each adds its line when a
  // limit was asked for but is held by a weaker means, or when there is no PID space.
  std::vector<std::string> lignes;
  if (p.palier == "bubblewrap") {
    lignes.push_back(
        "confinement : bubblewrap (espaces de noms, réseau coupé, fichiers de "
        "l'utilisateur invisibles), filtre seccomp");
  } else if (p.palier == "landlock") {
    lignes.push_back("confinement par Landlock (ABI " + std::to_string(p.abi_landlock) +
                     "), sans espaces de noms : identité du bac à sable, système en lecture "
                     "seule, écriture dans le seul dossier privé, filtre seccomp (réseau coupé)");
  } else if (p.isole) {
    lignes.push_back(
        "confinement réduit, sans espaces de noms ni Landlock : identité du bac à "
        "sable, filtre seccomp (réseau coupé), limites, dossier privé ; le système "
        "de fichiers reste visible selon ses droits");
  }
  if (l.memoire && p.memoire == "RLIMIT_AS") {
    lignes.push_back(
        "limite de mémoire appliquée par RLIMIT_AS, faute de groupe de contrôle : "
        "elle borne l'espace d'adressage, que Java et Node.js réservent bien "
        "au-delà de ce qu'ils utilisent");
  }
  if (l.processus && p.processus.empty()) {
    lignes.push_back(
        "limite de processus surveillée par sondage de /proc, faute de groupe de "
        "contrôle : une rafale de fork peut la dépasser un instant");
  }
  if (l.temps_calcul && p.temps_calcul != "cgroup v1" && p.temps_calcul != "cgroup v2") {
    lignes.push_back(
        "temps de calcul compté par /proc et RLIMIT_CPU, faute de groupe de "
        "contrôle");
  }
  if (!p.espace_pid) {
    lignes.push_back(
        "pas d'espace de PID : l'arbre du candidat est arrêté par son groupe de "
        "processus" +
        std::string(p.memoire.rfind("cgroup", 0) == 0 ? " et son groupe de contrôle" : ""));
  }
  return lignes;
}

}  // namespace

std::string decimal(double valeur, int chiffres) {
  char texte[64];
  std::snprintf(texte, sizeof texte, "%.*f", chiffres, valeur);
  std::string t = texte;
  // With 0 digits there is no point to replace, hence the test. decimal(6.04, 1) gives « 6,0 ».
  if (const auto point = t.find('.'); point != std::string::npos) t[point] = ',';
  return t;
}

namespace {

// Le début de la ligne d'un diagnostic, d'après son genre.
std::string titre_du_diagnostic(const std::string& genre) {
  // Any genre not listed gets the forbidden move title, so a new genre needs its own line here.
  if (genre == "entree_illisible") return "réponse illisible, ";
  if (genre == "plantage") return "plantage, ";
  if (genre == "reponse_incomplete") return "réponse incomplète, ";
  if (genre == "ligne_sans_fin") return "ligne sans fin, ";
  return "coup interdit, ";
}

// Un coup interdit est la faute, quoi que fasse le candidat ensuite
// (sortir en erreur, mourir de SIGPIPE…) ; seul un dépassement de limite
// passe avant.
std::optional<Diagnostic> coup_interdit(const Fins& f,
                                        const std::optional<std::string>& no_partie) {
  // Only a judge that exited by itself with status 1 has refused a move. After an interruption or
  // an exceeded limit its end is the result of being stopped and proves nothing about the answers.
  if (f.signal != 0 || f.depassement != Depassement::aucun) return std::nullopt;
  if (f.juge.signal != 0 || f.juge.statut != 1) return std::nullopt;
  return diagnostic_du_coup_interdit(f.suivi, no_partie);
}

}  // namespace

// The order of the steps matters: the diagnostic is chosen first, since the title line, the
// conduct and the verdict all depend on it. p may be null, and the protection lines are then
// skipped.
Bilan fait_bilan(const Fins& f, const Cadre& cadre, const Limites& limites, const Protections* p) {
  const int mode = cadre.mode;
  const std::optional<std::string>& no_partie = cadre.no_partie;
  const bool partie_de_jeu = mode < 0 || mode > 3;
  Bilan b;
  b.diagnostic = coup_interdit(f, no_partie);
  auto ligne = [&](const std::string& texte) { b.lignes.push_back(texte); };
  if (f.signal != 0) {
    const std::string par =
        cadre.mots.interrompu_par.empty()
            ? "le signal " + std::to_string(f.signal) + " (SIG" + nom_du_signal(f.signal) + ")"
            : cadre.mots.interrompu_par;
    ligne("interrompu par " + par + " : les deux programmes ont été arrêtés");
    if (!f.ou_en_etait.empty()) ligne("l'échange en était à " + f.ou_en_etait);
  }
  // These two assignments replace whatever coup_interdit found, and the endless line, coming last,
  // wins over the unreadable answer. The later diagnostics, by contrast, are tried only while none
  // has been set.
  if (f.illisible && f.signal == 0) b.diagnostic = diagnostic_de_l_illisible(*f.illisible, mode);
  if (f.ligne_sans_fin && f.signal == 0)
    b.diagnostic = diagnostic_de_la_ligne_sans_fin(*f.ligne_sans_fin);
  // L'échange arrêté par le guet, sur sa première nouvelle.
  const bool illisible = f.illisible && b.diagnostic && b.diagnostic->genre == "entree_illisible";
  const bool sans_fin = b.diagnostic && b.diagnostic->genre == "ligne_sans_fin";
  // Dans un jeu, le juge a fini de lui-même ; le guet cite ce qu'il a reçu.
  if (!b.diagnostic && f.station_illisible && f.signal == 0 && f.depassement == Depassement::aucun)
    b.diagnostic = diagnostic_de_la_station_illisible(*f.station_illisible, no_partie);
  // Same genre as illisible, but here the judge ended by itself instead of being stopped. The flag
  // keeps this case out of the « après son coup interdit » wording and sends it to
  // conduite_du_candidat.
  const bool station_illisible =
      !illisible && b.diagnostic && b.diagnostic->genre == "entree_illisible";
  const bool bloque =
      f.depassement == Depassement::blocage || (f.depassement == Depassement::delai && f.bloque);
  // A truncated answer explains a blockage without replacing it: the diagnostic says where, while
  // the verdict and status still come from depassement, through conduite_du_candidat.
  const bool coupee = !b.diagnostic && bloque && f.reponse_coupee;
  if (coupee) b.diagnostic = diagnostic_de_la_reponse_coupee(*f.reponse_coupee);
  bool plante = false;
  if (!b.diagnostic && f.signal == 0 && f.depassement == Depassement::aucun &&
      f.candidat.signal != 0) {
    // Le juge sait à quelle réponse son entrée s'est tarie ; sinon, ce que
    // /proc disait quand le premier des deux a fini.
    b.diagnostic = diagnostic_du_plantage(
        f.candidat.signal, f.fin_de_l_entree.empty() ? f.ou_a_la_premiere_fin
                                                     : partie_tapee(f.fin_de_l_entree, no_partie));
    // The call may give no diagnostic; plante then stays false, and the crash is still reported by
    // conduite_du_candidat.
    plante = b.diagnostic.has_value();
  }
  // Le diagnostic d'abord : ce qui suit n'en est que la conséquence.
  if (b.diagnostic) {
    ligne(titre_du_diagnostic(b.diagnostic->genre) + b.diagnostic->phrase());
    // Python écrit ensuite une trace qui a l'air d'être la cause : elle n'en
    // est que la conséquence.
    if (f.tuyau_casse && !plante)
      ligne(
          "le BrokenPipeError affiché par votre programme n'est qu'une conséquence : le juge "
          "s'était arrêté avant de lire sa réponse suivante");
  }
  ligne(f.suivi.ligne_score ? *f.suivi.ligne_score
                            : "pas de score : le juge n'a pas fini l'exercice");
  if (partie_de_jeu && f.suivi.ligne_score && f.suivi.parties_prevues > 0)
    ligne(resume_des_parties(f.suivi));

  // Unreadable answers and endless lines carry their own verdict with status 4. A forbidden move
  // has an empty one, so the judge's status 1 is kept even if the candidate then exits in error.
  // Crashes, truncated answers and unreadable stations go to the general examination.
  const Conduite conduite =
      illisible ? Conduite{"candidat arrêté : sa réponse n'était pas un nombre", "entree_illisible",
                           SORTIE_CANDIDAT}
      : sans_fin
          ? Conduite{"candidat arrêté : " + b.diagnostic->recu, "ligne_sans_fin", SORTIE_CANDIDAT}
      : b.diagnostic && !plante && !coupee && !station_illisible
          ? Conduite{"candidat " + en_clair(f.candidat) + ", après son coup interdit", "", 0}
          : conduite_du_candidat(f, limites, no_partie);
  const bool arrete_par_nous =
      f.signal != 0 || f.depassement != Depassement::aucun || illisible || sans_fin;
  // Singled out so that the judge's death isn't taken for a second failure, the crash having
  // already been announced by the diagnostic.
  if (plante && f.juge.tue_par(SIGPIPE)) {
    ligne("juge tué par SIGPIPE : une conséquence, il écrivait à un programme qui avait planté");
  } else {
    // À une ligne sans fin, le juge sort de lui-même pendant qu'on l'arrête :
    // arrêté, quel que soit le premier des deux.
    const bool juge_arrete = arrete_par_nous && (f.juge.tue_par(SIGKILL) || sans_fin);
    ligne("juge " + (juge_arrete ? std::string("arrêté") : en_clair(f.juge)));
  }
  // When interrupted, the conduct computed above is set aside: its wording would blame the
  // candidate for an end imposed from outside.
  if (f.signal != 0) {
    ligne("candidat " +
          (f.candidat.tue_par(SIGKILL) ? std::string("arrêté") : en_clair(f.candidat)));
  } else {
    ligne(conduite.texte);
  }
  ligne(ressources(f.ressources));
  if (p)
    for (const auto& l : protections(*p, limites)) ligne(l);

  // An interruption takes precedence over any fault, with the shell's usual code: SIGINT, signal
  // 2, gives 130.
  if (f.signal != 0) {
    b.verdict = "interrompu";
    b.statut = 128 + f.signal;
  } else if (!conduite.verdict.empty()) {
    b.verdict = conduite.verdict;
    b.statut = conduite.statut;
  } else {
    b.verdict = verdict_du_juge(f);
    // Apart from juge_anormal, the judge's status is 0 or 1 here and is passed on as it is.
    b.statut = b.verdict == "juge_anormal" ? SORTIE_JUGE : f.juge.statut;
  }
  b.premieres_erreurs_a_dire = cadre.questionnaire() && b.verdict == "termine" &&
                               f.suivi.ligne_score && *f.suivi.ligne_score != SCORE_PARFAIT;
  // Taken before the « état de sortie » line is added: with 6 lines so far, the errors will go in
  // at index 6, ahead of that line, or at the end if it isn't written.
  b.place_des_erreurs = b.lignes.size();
  if (cadre.mots.etat_de_sortie) ligne("état de sortie " + std::to_string(b.statut));
  // Le juge écrit la carte dans le dossier courant : on la nomme comme la
  // revue, pour qu'elle ne passe pas inaperçue.
  if (f.suivi.trace_ecrite) b.apres.push_back("carte de la première partie dans « trace.html »");
  return b;
}

void ajoute_les_premieres_erreurs(Bilan& b, const std::vector<std::string>& erreurs,
                                  bool revue_montree) {
  // With no errors nothing is added, not even the advice about --revue.
  if (erreurs.empty()) return;
  std::vector<std::string> lignes = erreurs;
  if (!revue_montree)
    lignes.push_back("pour les voir toutes, avec la bonne réponse : --revue revue.html");
  const auto place = b.lignes.begin() + static_cast<std::ptrdiff_t>(b.place_des_erreurs);
  b.lignes.insert(place, lignes.begin(), lignes.end());
  // Moving the place past the inserted lines keeps it just before « état de sortie »: from 6, with
  // 3 errors and the advice, it becomes 10, and a second call would add its lines after these.
  b.place_des_erreurs += lignes.size();
}

// The entries of apres are left out; the caller has to show them separately.
std::string Bilan::texte(const std::string& prefixe) const {
  std::string t;
  for (const std::string& l : lignes) t += prefixe + l + '\n';
  return t;
}
