#include "classe/construction/construction.h"

#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "classe/depot/disposition.h"

using json = nlohmann::json;

namespace {

// Ce qu'il faut lancer dans le bac à sable pour construire, et ce que la
// construction produit ; un refus explique pourquoi on ne peut pas.
struct Recette {
  std::vector<std::string> etape;  // vide : rien à construire
  std::string interprete, programme, refus;
  std::string lanceur;  // script à écrire dans le dossier (Java)
};

std::vector<std::string> avec(std::vector<std::string> debut, const std::vector<std::string>& fin) {
  debut.insert(debut.end(), fin.begin(), fin.end());
  return debut;
}

// Un nom de fichier de l'élève qui commence par « - » serait lu comme une
// option par le compilateur ou l'interprète : « ./-rf.py » ne l'est pas.
std::string pas_une_option(const std::string& fichier) {
  return fichier.rfind('-', 0) == 0 ? "./" + fichier : fichier;
}

std::vector<std::string> pas_des_options(std::vector<std::string> fichiers) {
  for (auto& f : fichiers) f = pas_une_option(f);
  return fichiers;
}

// La classe qui porte main, avec son paquetage : « Candidat », « tp.Main ».
std::string classe_principale(const fs::path& dossier, const std::vector<std::string>& fichiers) {
  static const std::regex main_(R"(static\s+(final\s+)?void\s+main\s*\()");
  static const std::regex paquetage(R"((^|\n)\s*package\s+([A-Za-z0-9_.]+)\s*;)");
  for (const auto& f : fichiers) {
    const std::string texte = lit_fichier(dossier / f);
    if (!std::regex_search(texte, main_)) continue;
    std::smatch m;
    const std::string nom = fs::path(f).stem().string();
    return std::regex_search(texte, m, paquetage) ? m[2].str() + "." + nom : nom;
  }
  return "";
}

Recette recette(const Rendu& r, const fs::path& dossier) {
  Recette x;
  switch (r.genre) {
    case Genre::cpp:
      x.etape = avec({"g++", "-std=c++20", "-O2", "-o", "candidat"},
                     pas_des_options(sources(r, {".cpp", ".cc"})));
      x.programme = "candidat";
      break;
    case Genre::c:
      x.etape = avec(avec({"gcc", "-O2", "-o", "candidat"}, pas_des_options(sources(r, {".c"}))),
                     {"-lm"});
      x.programme = "candidat";
      break;
    case Genre::python: {
      x.programme = pas_une_option(entree_python(r));
      x.interprete = "python3";
      // -I : les modules d'un rendu (un py_compile.py…) ne remplacent pas
      // ceux de Python pendant la construction.
      x.etape = {"python3", "-I", "-m", "py_compile", x.programme};
      break;
    }
    case Genre::java: {
      const auto java = sources(r, {".java"});
      const std::string principale = classe_principale(dossier, java);
      static const std::regex nom_sur(R"([A-Za-z_$][A-Za-z0-9_$.]*)");
      if (principale.empty())
        x.refus = "aucune classe Java n'a de méthode main";
      else if (!std::regex_match(principale, nom_sur))
        x.refus = "nom de classe illisible";
      // -proc:none : aucun processeur d'annotations du rendu ne tourne. Les
      // réservations de la JVM bornées : javac tient sous RLIMIT_AS quand la
      // machine n'offre pas de groupe de contrôle.
      x.etape = avec({"javac", "-J-Xmx256m", "-J-XX:CompressedClassSpaceSize=64m",
                      "-J-XX:ReservedCodeCacheSize=32m", "-J-XX:MaxMetaspaceSize=128m",
                      "-J-XX:+UseSerialGC", "-proc:none", "-encoding", "UTF-8", "-d", "."},
                     pas_des_options(java));
      x.interprete = "sh";
      x.programme = "brevano-lance.sh";
      // Sans groupe de contrôle, la mémoire est bornée par RLIMIT_AS, où la
      // JVM ne démarre qu'avec des réservations bornées (mesuré à 384 Mio) :
      // un quart pour le tas, une seule arène de malloc.
      x.lanceur =
          "#!/bin/sh\n# Écrit par brevano-classe : lance la classe qui porte main.\n"
          "classes=$(dirname \"$0\")\nv=$(ulimit -v)\n"
          "if [ \"$v\" != unlimited ]; then\n  export MALLOC_ARENA_MAX=1\n"
          "  exec java -Xmx$((v / 4096))m -XX:CompressedClassSpaceSize=16m "
          "-XX:ReservedCodeCacheSize=16m -XX:MaxMetaspaceSize=32m -XX:+UseSerialGC "
          "-XX:TieredStopAtLevel=1 -XX:CICompilerCount=1 -cp \"$classes\" " +
          principale +
          "\nfi\n"
          "exec java -XX:+UseSerialGC -cp \"$classes\" " +
          principale + "\n";
      break;
    }
    case Genre::executable: x.programme = "candidat"; break;
    case Genre::commande: {
      std::istringstream f(lit_fichier(dossier / "commande"));
      std::string ligne;
      std::getline(f, ligne);
      if (ligne.find_first_not_of(" \t\r") == std::string::npos)
        x.refus = "le fichier « commande » est vide";
      x.interprete = "sh";
      x.programme = "commande";
      break;
    }
    case Genre::inconnu: x.refus = r.refus; break;
  }
  return x;
}

std::string en_ligne(const std::vector<std::string>& commande) {
  std::string texte = "$";
  for (const auto& a : commande) texte += " " + a;
  return texte + "\n";
}

json en_json(const Construction& c) {
  return {{"reussie", c.reussie},
          {"genre", c.genre},
          {"verdict", c.verdict},
          {"interprete", c.interprete},
          {"programme", c.programme}};
}

Construction fais_la_construction(const Rendu& r, const fs::path& preparation,
                                  const LimitesConstruction& limites) {
  Construction c;
  c.genre = nom_du_genre(r.genre);
  const fs::path programme = preparation / "programme";
  std::error_code e;
  fs::create_directory(programme, e);
  // Les sources sont lues à leur place, sans suivre de lien (lit_fichier) ;
  // un rendu d'un seul fichier est lu dans son dossier.
  const bool dossier = fs::is_directory(fs::symlink_status(r.chemin, e));
  const Recette x = recette(r, dossier ? r.chemin : r.chemin.parent_path());
  c.interprete = x.interprete;
  c.programme = x.programme;
  std::string journal;
  std::string probleme = x.refus;
  if (probleme.empty()) {
    if (!x.etape.empty()) journal += en_ligne(x.etape);
    const IssueConfinee issue =
        construit_confine(x.etape, r.chemin, dossier ? "" : en_utf8(r.entree), programme, limites);
    journal += issue.sortie;
    c.interrompue = issue.interrompue;
    if (issue.trop_gros)
      probleme = "rendu trop gros";
    else if (!issue.reussie)
      probleme = (x.etape.empty() ? "copie" : x.etape[0]) + " : " + issue.probleme;
  }
  if (probleme.empty() && !x.lanceur.empty() &&
      !ecrit_atomiquement(programme / x.programme, x.lanceur))
    probleme = "impossible d'écrire le lanceur";
  c.reussie = probleme.empty();
  c.verdict = c.reussie ? "construit (" + c.genre + ")"
              : r.genre == Genre::inconnu || probleme == "rendu trop gros"
                  ? probleme
                  : "échec de la construction : " + probleme;
  journal += c.verdict + "\n";
  ecrit_atomiquement(preparation / "journal.txt", journal);
  return c;
}

}  // namespace

std::optional<Construction> lit_construction(const fs::path& resultats,
                                             const std::string& identifiant) {
  const json j =
      json::parse(lit_fichier(dossier_construction(resultats, identifiant) / "construction.json"),
                  nullptr, false);
  if (!j.is_object()) return std::nullopt;
  try {
    Construction c;
    c.reussie = j.value("reussie", false);
    c.genre = j.value("genre", "");
    c.verdict = j.value("verdict", "");
    c.interprete = j.value("interprete", "");
    c.programme = j.value("programme", "");
    return c;
  } catch (const json::exception&) {
    return std::nullopt;  // abîmé : la construction sera refaite
  }
}

Construction construit(const Rendu& rendu, const fs::path& resultats,
                       const LimitesConstruction& limites) {
  if (auto deja = lit_construction(resultats, rendu.identifiant)) return *deja;
  const fs::path destination = dossier_construction(resultats, rendu.identifiant);
  const fs::path preparation = dossier_en_cours(destination);
  std::error_code e;
  fs::remove_all(preparation, e);
  fs::create_directories(preparation, e);
  const Construction c = fais_la_construction(rendu, preparation, limites);
  if (c.interrompue) {
    fs::remove_all(preparation, e);
    return c;
  }
  ecrit_atomiquement(preparation / "construction.json",
                     en_json(c).dump(2, ' ', false, json::error_handler_t::replace) + "\n");
  installe(preparation, destination);
  return lit_construction(resultats, rendu.identifiant).value_or(c);
}

std::vector<std::string> commande_du_programme(const Construction& c, const fs::path& resultats,
                                               const std::string& identifiant) {
  const std::string chemin =
      fs::absolute(dossier_construction(resultats, identifiant) / "programme" / c.programme)
          .lexically_normal()
          .string();
  if (c.interprete.empty()) return {chemin};
  return {c.interprete, chemin};
}
