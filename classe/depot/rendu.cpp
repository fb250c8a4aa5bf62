#include "classe/depot/rendu.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>

#include "classe/depot/depot.h"
#include "confinement/fichiers.h"
#include "terminal/accords.h"
#include "terminal/echappement.h"

namespace {

const std::vector<std::string> CPP = {".cpp", ".cc"}, C = {".c"}, PYTHON = {".py"},
                               JAVA = {".java"};

bool nom_lisible(const std::string& nom) {
  return !nom.empty() && std::none_of(nom.begin(), nom.end(),
                                      [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

}  // namespace

std::string en_utf8(const std::string& nom) {
  std::string sur;
  for (std::size_t i = 0; i < nom.size();) {
    const auto c = static_cast<unsigned char>(nom[i]);
    const std::size_t longueur = c < 0x80           ? 1
                                 : (c >> 5) == 0x6  ? 2
                                 : (c >> 4) == 0xe  ? 3
                                 : (c >> 3) == 0x1e ? 4
                                                    : 0;
    bool valide = longueur > 0 && i + longueur <= nom.size();
    for (std::size_t k = 1; valide && k < longueur; ++k)
      valide = (static_cast<unsigned char>(nom[i + k]) & 0xc0) == 0x80;
    if (valide) {
      sur.append(nom, i, longueur);
      i += longueur;
    } else {
      char texte[4];
      std::snprintf(texte, sizeof texte, "%%%02X", c);
      sur += texte;
      ++i;
    }
  }
  return sur;
}

namespace {

// Les fichiers de brevano-classe à la racine des résultats : aucun élève ne
// prend leur nom.
bool nom_reserve(const std::string& identifiant) {
  for (const char* nom : {"notes.csv", "notes.xlsx", "classe.html", "configuration.json",
                          "taches.txt", "slurm", "journaux", "depot", "depot-archive"})
    if (identifiant == nom) return true;
  return identifiant.rfind(".", 0) == 0;
}

bool parmi(const fs::path& p, const std::vector<std::string>& extensions) {
  return std::find(extensions.begin(), extensions.end(), p.extension().string()) !=
         extensions.end();
}

// Ce que les systèmes, les éditeurs et les outils laissent dans un dossier
// d'élève, qui n'est pas son programme : ni compté, ni compilé. Rend la
// sorte de l'entrée, telle que le guide de l'enseignant l'écrit (« ._* »,
// « __MACOSX/ »), ou rien si elle est du programme.
std::string sorte_hors_programme(const fs::path& p) {
  const std::string nom = p.filename().string();
  for (const char* extension : {".class", ".o", ".pyc", ".swp"})
    if (p.extension() == extension) return std::string("*") + extension;
  if (nom == "a.out") return nom;
  if (nom.rfind("._", 0) == 0) return "._*";
  if (!nom.empty() && nom.back() == '~') return "*~";
  if (nom.size() > 1 && nom.front() == '#' && nom.back() == '#') return "#…#";
  for (const char* fichier : {".DS_Store", "Thumbs.db", "desktop.ini"})
    if (nom == fichier) return nom;
  for (const char* dossier : {"__MACOSX", ".git", ".vscode", ".idea", "__pycache__"})
    if (nom == dossier) return nom + "/";
  return "";
}

bool hors_programme(const fs::path& p) { return !sorte_hors_programme(p).empty(); }

// Un rendu hostile ne fait pas descendre sans fin : chaque niveau ouvert
// garde un descripteur et son chemin entier (la mémoire croîtrait comme le
// carré de la profondeur : 1,9 Go à 6000 niveaux), et chaque entrée lue
// coûte. Aucun programme d'élève n'en approche.
constexpr int PROFONDEUR_MAX = 16;
constexpr std::size_t ENTREES_MAX = 20000;

// Chaque entrée d'un dossier d'élève, sous-dossiers compris (16 niveaux,
// 20 000 entrées au plus), sans suivre de lien, donnée à visite ; rend ce
// qui est resté au-delà de ces bornes, en une phrase par borne.
template <typename Visite>
std::vector<std::string> parcours_borne(const fs::path& dossier, Visite visite) {
  std::vector<std::string> au_dela;
  std::error_code e;
  std::size_t entrees = 0;
  bool trop_profond = false;
  for (auto it = fs::recursive_directory_iterator(dossier, e);
       !e && it != fs::recursive_directory_iterator(); it.increment(e)) {
    if (++entrees > ENTREES_MAX) {
      au_dela.push_back("… (plus de " + std::to_string(ENTREES_MAX) + " entrées)");
      break;
    }
    if (it.depth() + 1 >= PROFONDEUR_MAX && it->is_directory(e) && !it->is_symlink(e)) {
      if (!trop_profond)
        au_dela.push_back(
            controles_visibles(en_utf8(fs::relative(it->path(), dossier, e).string())) +
            "/ (trop profond)");
      trop_profond = true;
      it.disable_recursion_pending();
      continue;
    }
    visite(it);
  }
  return au_dela;
}

// Tous les fichiers ordinaires d'un dossier, sous-dossiers compris, dans
// les bornes du parcours, sans suivre de lien, en chemins relatifs triés.
std::vector<std::string> fichiers(const fs::path& dossier) {
  std::vector<std::string> liste;
  parcours_borne(dossier, [&](fs::recursive_directory_iterator& it) {
    std::error_code e;
    if (hors_programme(it->path())) {
      if (it->is_directory(e)) it.disable_recursion_pending();
      return;
    }
    if (it->is_regular_file(e) && !it->is_symlink(e))
      liste.push_back(fs::relative(it->path(), dossier, e).string());
  });
  std::sort(liste.begin(), liste.end());
  return liste;
}

// Ce qui a été écarté d'un rendu, à toute profondeur, compté par sorte :
// chaque fichier sous un dossier écarté (__MACOSX/tp-metro/._prog.py) est
// de la sorte de ce dossier. Une ligne par sorte, les premiers fichiers
// nommés : « 2 fichiers ._* (._a.py, tp/._b.py) ».
std::vector<std::string> ecartes(const fs::path& dossier) {
  constexpr std::size_t NOMMES = 3;
  std::map<std::string, std::vector<std::string>> par_sorte;
  std::vector<std::string>
      sortes_ouvertes;  // la sorte du dossier écarté où l'on est, par profondeur
  const auto au_dela = parcours_borne(dossier, [&](fs::recursive_directory_iterator& it) {
    std::error_code e;
    sortes_ouvertes.resize(static_cast<std::size_t>(it.depth()));
    std::string sorte = sortes_ouvertes.empty() ? "" : sortes_ouvertes.back();
    if (sorte.empty()) sorte = sorte_hors_programme(it->path());
    if (it->is_directory(e) && !it->is_symlink(e)) {
      sortes_ouvertes.push_back(sorte);
      return;
    }
    if (!sorte.empty()) par_sorte[sorte].push_back(fs::relative(it->path(), dossier, e).string());
  });
  std::vector<std::string> lignes(au_dela);
  for (auto& [sorte, noms] : par_sorte) {
    std::sort(noms.begin(), noms.end());
    std::string liste;
    for (std::size_t i = 0; i < noms.size() && i < NOMMES; ++i)
      liste += (i ? ", " : "") + controles_visibles(en_utf8(noms[i]));
    if (noms.size() > NOMMES) liste += ", …";
    lignes.push_back(accorde(static_cast<long long>(noms.size()), "fichier", "fichiers", "") + " " +
                     sorte + " (" + liste + ")");
  }
  return lignes;
}

// Un dossier qui ne contient, hors de ce qui n'est pas du programme, qu'un
// seul dossier (« tp-metro/ », quelle que soit la profondeur) : c'est lui
// que l'élève a rendu.
fs::path dossier_du_rendu(fs::path dossier) {
  std::error_code e;
  for (int profondeur = 0; profondeur < 16; ++profondeur) {
    std::vector<fs::path> contenu;
    for (const auto& x : fs::directory_iterator(dossier, e))
      if (!hors_programme(x.path())) contenu.push_back(x.path());
    if (contenu.size() != 1 || !fs::is_directory(fs::symlink_status(contenu[0], e))) break;
    dossier = contenu[0];
  }
  return dossier;
}

// Les fichiers Python qui portent ce motif.
std::vector<std::string> portant(const fs::path& dossier, const std::vector<std::string>& py,
                                 const std::vector<std::string>& motifs) {
  std::vector<std::string> choisis;
  for (const auto& f : py) {
    const std::string texte = lit_fichier(dossier / f);
    if (std::any_of(motifs.begin(), motifs.end(),
                    [&](const std::string& m) { return texte.find(m) != std::string::npos; }))
      choisis.push_back(f);
  }
  return choisis;
}

Genre genre_d_un_fichier(const fs::path& p) {
  if (parmi(p, CPP)) return Genre::cpp;
  if (parmi(p, C)) return Genre::c;
  if (parmi(p, PYTHON)) return Genre::python;
  if (parmi(p, JAVA)) return Genre::java;
  return Genre::inconnu;
}

Rendu reconnait_dossier(Rendu r) {
  // Ce qui est écarté se dit depuis la racine de l'entrée : le __MACOSX/
  // d'un dossier remonté est à côté de lui, pas dedans.
  r.ignores = ecartes(r.chemin);
  r.chemin = dossier_du_rendu(r.chemin);
  const fs::path& d = r.chemin;
  std::error_code e;
  // « commande » et « candidat » ne comptent que s'ils sont des fichiers
  // ordinaires du rendu : un lien vers un fichier de l'enseignant n'est
  // ni suivi ni lancé.
  if (fs::is_regular_file(fs::symlink_status(d / "commande", e))) {
    r.genre = Genre::commande;
    return r;
  }
  if (const auto candidat = fs::symlink_status(d / "candidat", e); fs::is_regular_file(candidat)) {
    if ((candidat.permissions() & fs::perms::owner_exec) != fs::perms::none) {
      r.genre = Genre::executable;
    } else {
      r.refus = "rendu non reconnu : « candidat » n'est pas exécutable (chmod +x candidat)";
    }
    return r;
  }
  const auto tous = fichiers(d);
  if (tous.empty()) {
    r.refus = "rendu non reconnu : dossier vide";
    return r;
  }
  // Le langage le plus « construit » l'emporte : un projet C++ peut porter
  // un script Python d'essai, pas l'inverse.
  for (Genre g : {Genre::cpp, Genre::c, Genre::java, Genre::python}) {
    if (std::any_of(tous.begin(), tous.end(),
                    [&](const std::string& f) { return genre_d_un_fichier(f) == g; })) {
      r.genre = g;
      break;
    }
  }
  if (r.genre == Genre::python && entree_python(r).empty())
    r.refus =
        "rendu non reconnu : plusieurs fichiers .py et pas de main.py ; appelez main.py "
        "celui qui se lance, ou terminez-le par if __name__ == \"__main__\":";
  if (!r.refus.empty()) r.genre = Genre::inconnu;
  if (r.genre == Genre::inconnu && r.refus.empty())
    r.refus =
        "rendu non reconnu : ni sources C, C++, Python ou Java, ni « candidat », ni "
        "« commande »";
  return r;
}

// FNV-1a sur 64 bits : stable d'une machine et d'une version à l'autre.
struct Fnv {
  std::uint64_t h = 1469598103934665603ULL;
  void ajoute(const char* octets, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      h ^= static_cast<unsigned char>(octets[i]);
      h *= 1099511628211ULL;
    }
  }
  void ajoute(const std::string& s) { ajoute(s.c_str(), s.size() + 1); }
  // Sans suivre de lien ni attendre un tube : un fichier ordinaire, ou rien.
  void ajoute_fichier(const fs::path& p) {
    const int fd = open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat s;
    if (fd < 0) return;
    char bloc[65536];
    if (fstat(fd, &s) == 0 && S_ISREG(s.st_mode))
      for (ssize_t n; (n = read(fd, bloc, sizeof bloc)) > 0;)
        ajoute(bloc, static_cast<std::size_t>(n));
    close(fd);
  }
};

}  // namespace

Rendu reconnait(const fs::path& chemin) {
  Rendu r;
  r.chemin = chemin;
  r.entree = chemin.filename().string();
  std::error_code e;
  const auto statut = fs::symlink_status(chemin, e);
  if (fs::is_directory(statut)) {
    r.identifiant = r.entree;
    return reconnait_dossier(r);
  }
  r.identifiant = chemin.stem().string();
  if (fs::is_regular_file(statut)) r.genre = genre_d_un_fichier(chemin);
  if (r.genre == Genre::inconnu)
    r.refus = "rendu non reconnu : « " + r.entree +
              " » n'est ni un dossier ni une source C, "
              "C++, Python ou Java";
  return r;
}

std::vector<Rendu> liste_des_rendus(const fs::path& rendus, const fs::path& resultats) {
  std::error_code e;
  const fs::path a_ignorer = fs::weakly_canonical(resultats, e);
  std::vector<Rendu> liste;
  for (const auto& entree : fs::directory_iterator(rendus, e)) {
    const std::string nom = entree.path().filename().string();
    if (nom[0] == '.' || fs::weakly_canonical(entree.path(), e) == a_ignorer) continue;
    Rendu r = reconnait(entree.path());
    r.identifiant = controles_visibles(en_utf8(r.identifiant));
    if (nom_reserve(r.identifiant)) r.identifiant = "eleve-" + r.identifiant;
    if (!nom_lisible(nom)) {
      r.identifiant = "rendu-" + empreinte(entree.path()).substr(0, 8);
      r.genre = Genre::inconnu;
      r.refus = "rendu non reconnu : son nom contient des caractères de contrôle";
    }
    liste.push_back(r);
  }
  std::sort(liste.begin(), liste.end(),
            [](const Rendu& a, const Rendu& b) { return a.entree < b.entree; });
  // Deux entrées pour un même identifiant (alice.py et alice/) : la seconde
  // garde son nom complet, pour que rien ne s'écrase.
  std::map<std::string, int> vus;
  for (Rendu& r : liste)
    if (vus[r.identifiant]++ > 0) r.identifiant = r.entree;
  std::sort(liste.begin(), liste.end(),
            [](const Rendu& a, const Rendu& b) { return a.identifiant < b.identifiant; });
  // Un dépôt ramené de Moodle : le nom de chacun, et ce qui a été refusé
  // en le ramenant.
  const auto connus = participants(rendus);
  for (Rendu& r : liste) {
    const auto p = connus.find(r.identifiant);
    if (p == connus.end()) continue;
    r.nom = p->second.nom;
    if (!p->second.refus.empty()) {
      r.genre = Genre::inconnu;
      r.refus = p->second.refus;
    }
  }
  return liste;
}

std::vector<std::string> sources(const Rendu& rendu, const std::vector<std::string>& extensions) {
  std::error_code e;
  if (!fs::is_directory(rendu.chemin, e)) return {en_utf8(rendu.entree)};
  std::vector<std::string> choisis;
  for (const auto& f : fichiers(rendu.chemin))
    if (parmi(f, extensions)) choisis.push_back(f);
  return choisis;
}

std::string entree_python(const Rendu& rendu) {
  const auto py = sources(rendu, PYTHON);
  if (py.size() == 1) return py[0];
  if (std::find(py.begin(), py.end(), "main.py") != py.end()) return "main.py";
  for (const auto& motifs :
       {std::vector<std::string>{"__name__ == \"__main__\"", "__name__ == '__main__'",
                                 "__name__==\"__main__\"", "__name__=='__main__'"},
        std::vector<std::string>{"input(", "sys.stdin"}}) {
    const auto choisis = portant(rendu.chemin, py, motifs);
    if (choisis.size() == 1) return choisis[0];
    if (choisis.size() > 1) return "";
  }
  return "";
}

std::string empreinte(const fs::path& chemin) {
  Fnv fnv;
  std::error_code e;
  if (fs::is_directory(fs::symlink_status(chemin, e))) {
    for (const auto& f : fichiers(chemin)) {
      fnv.ajoute(f);
      fnv.ajoute(access((chemin / f).c_str(), X_OK) == 0 ? "x" : "-");
      fnv.ajoute_fichier(chemin / f);
    }
  } else {
    fnv.ajoute_fichier(chemin);
  }
  char texte[17];
  std::snprintf(texte, sizeof texte, "%016llx", static_cast<unsigned long long>(fnv.h));
  return texte;
}

std::string nom_du_genre(Genre genre) {
  switch (genre) {
    case Genre::cpp: return "C++";
    case Genre::c: return "C";
    case Genre::python: return "Python";
    case Genre::java: return "Java";
    case Genre::executable: return "exécutable";
    case Genre::commande: return "commande";
    case Genre::inconnu: break;
  }
  return "inconnu";
}
