#!/usr/bin/env python3
"""Les guides essayés : ce qu'ils disent est ce qui se passe.

Chaque commande d'un bloc ```sh d'un guide est lancée, dans l'ordre du
guide, dans un dossier jetable préparé comme celui de son lecteur (l'élève :
ses programmes et les candidats de départ ; l'enseignant : une classe
d'exemple, le zip de Moodle, la feuille d'évaluation), avec les programmes
construits devant le PATH. Son résultat est vérifié là où le guide en donne
un (ATTENDUS : un score, un fichier écrit, un état de sortie, une ligne dite) ;
sans cela, elle doit finir par l'état 0. Un bloc précédé de
« <!-- non testé : raison --> » n'est pas lancé : la raison est dite.

Chaque message cité dans la première colonne d'une table d'erreurs (« ce que
vous voyez ») est provoqué par un programme fautif (FAUTES) et doit
apparaître tel quel dans ce que les programmes écrivent ; « … » y tient lieu
de n'importe quel texte d'une ligne.

    guides.py <guide> <dossier des programmes> <racine du dépôt> <candidat d'exemple>

<guide> : etudiant, enseignant ou demarrage (le démarrage rapide du README).
Un guide qui dérive des programmes fait échouer le test, une entrée
d'ATTENDUS ou de FAUTES que le guide ne contient plus aussi.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile
from dataclasses import dataclass, field
from pathlib import Path

MARQUE_NON_TESTE = re.compile(r"<!--\s*non testé\s*:(.*?)-->")
DUREE_MAX = 600  # une commande qui ne finit pas : le test échoue au lieu de pendre


@dataclass
class Attendu:
    etat: int = 0
    score: int | None = None           # le dernier « SCORE TOTAL n »
    fichiers: list[str] = field(default_factory=list)   # écrits, relatifs au dossier
    dit: list[str] = field(default_factory=list)        # dans la sortie ou l'erreur


# Ce que les guides annoncent, commande par commande (le texte de la
# commande, sans son commentaire).
ATTENDUS = {
    "etudiant": {
        "brevano-duel 1 -- ./mon_programme": Attendu(score=90601),
        "brevano-duel 2 -- python3 mon_programme.py": Attendu(score=90601),
        # la partie 7 seule, le détail de chaque ronde
        "brevano-duel 4 7 -- java -cp . Gendarmes": Attendu(dit=["Partie 1/1", "voleur à "]),
        "brevano-duel --revue revue.html 2 -- ./mon_programme":
            Attendu(score=90601, fichiers=["revue.html"], dit=["revue dans « revue.html »"]),
        # « répond juste aux trois questionnaires »
        "gcc -O2 -o candidat candidat.c && brevano-duel 1 -- ./candidat": Attendu(score=90601),
        "g++ -O2 -o candidat candidat.cpp && brevano-duel 1 -- ./candidat": Attendu(score=90601),
        "brevano-duel 1 -- python3 candidat.py": Attendu(score=90601),
        "javac Candidat.java && brevano-duel 1 -- java Candidat": Attendu(score=90601),
        # la carte écrite, et dite par le bilan
        "brevano-duel 4 -- ./candidat": Attendu(fichiers=["trace.html"],
                                                dit=["carte de la première partie dans « trace.html »"]),
    },
    "enseignant": {
        "brevano-duel --isole --memoire 256 --temps-calcul 60 --delai 120 --processus 64 "
        "--sortie-max 16 --rapport rapport.json 3 -- ./candidat":
            Attendu(score=90601, fichiers=["rapport.json"]),
        "brevano-classe note rendus/ resultats/":
            Attendu(fichiers=["resultats/notes.csv", "resultats/classe.html", "resultats/alice/results.json",
                              "resultats/alice/construction/journal.txt", "resultats/alice/mode4/trace.html",
                              "resultats/configuration.json", "resultats/taches.txt"]),
        "brevano-classe note cours-devoir-42.zip resultats/":
            Attendu(fichiers=["resultats/depot-archive", "resultats/depot/123457", "resultats/notes.csv"],
                    dit=["123458 : ignoré (pas du programme) : 1 fichier __MACOSX/ "
                         "(__MACOSX/tp-metro/._candidat.c)"]),
        "brevano-classe bilan --bareme 1=1,2=1,3=1,4=3,5=3 --sur 20 rendus/ resultats/":
            Attendu(dit=["barème : "]),
        "brevano-classe moodle --retours retours.zip feuille.csv resultats/ feuille-remplie.csv":
            Attendu(fichiers=["retours.zip", "feuille-remplie.csv"]),
        "build/portable/bin/brevano-classe gradescope --modes 1,2,4 --bareme 1=1,2=1,4=2 --plein 4=900000 "
        "--visibilite 4=after_published autograder.zip": Attendu(fichiers=["autograder.zip"]),
        # prépare : taches.txt, affiche le nombre N
        "brevano-classe taches --modes 1,2,4 rendus/ resultats/": Attendu(fichiers=["resultats/taches.txt"],
                                                                          dit=["9"]),
        # « déjà faite : sautée » : la classe a été notée plus haut
        "brevano-classe tache resultats/ 7": Attendu(),
        # l'état 1 tant qu'il manque des tâches
        "brevano-classe bilan rendus/ resultats/": Attendu(etat=None),
    },
    "demarrage": {
        # « 1000 parties […] le bilan et le score s'affichent, le journal du
        # juge reste dans journal-brevano.txt et la carte […] dans trace.html »
        "bash outils/principal.sh": Attendu(score=901180, fichiers=["journal-brevano.txt", "trace.html"],
                                            dit=["carte de la première partie dans « trace.html »"]),
    },
}

# Les programmes fautifs de la table « ce que vous voyez » de l'élève : le
# début du premier message cité de chaque ligne, puis le programme (Python)
# et la commande qui le lance. Tous lisent la ligne d'ouverture du juge.
# Un blocage se voit après 2 s sans un octet : le délai de 10 s lui laisse
# le temps de se voir, même quand Python démarre lentement sur une machine
# chargée.
ENTETE = "import os, signal, sys, time\nouverture = sys.stdin.readline()\n"
FAUTES = {
    "brevano-duel : échange bloqué : le juge attend la réponse": (
        # lit deux nombres par question en mode 3
        "while True:\n    sys.stdin.readline(); sys.stdin.readline()\n    print(0, flush=True)\n",
        "brevano-duel --delai 10 3 -- python3 faute.py"),
    "brevano-duel : réponse incomplète": (
        "sys.stdin.readline()\nprint(0, flush=True)\nsys.stdin.readline()\n",
        "brevano-duel --delai 10 2 -- python3 faute.py"),
    "brevano-duel : échange bloqué (…) : le juge et votre programme écrivent": (
        "for ligne in sys.stdin:\n    sys.stdout.write('0 ' * 50000 + '\\n'); sys.stdout.flush()\n",
        "brevano-duel --delai 10 1 -- python3 faute.py"),
    "brevano-duel : votre programme a fermé sa sortie": (
        "sys.stdin.readline()\nprint(0, flush=True)\nos.close(1)\nsys.stdin.read()\ntime.sleep(60)\n",
        "brevano-duel --delai 60 1 -- python3 faute.py"),
    "brevano-duel : votre programme calcule depuis 5 s": (
        # calcule sans répondre, 4 s de processeur et 8 s d'horloge au moins,
        # quelle que soit la charge de la machine
        "sys.stdin.readline()\ndebut = time.time()\n"
        "while time.process_time() < 4 or time.time() - debut < 8:\n    pass\n",
        "brevano-duel --delai 120 3 -- python3 faute.py"),
    "brevano-duel : coup interdit, partie 3, ronde 2": (
        "print(0, 0, flush=True)\nsys.stdin.readline()\nprint(300, 0, flush=True)\nsys.stdin.read()\n",
        "brevano-duel 4 3 -- python3 faute.py"),
    "brevano-duel : coup interdit, partie 17, ronde 2": (
        "print(0, 0, flush=True)\nsys.stdin.readline()\nprint(301, 0, flush=True)\nsys.stdin.read()\n",
        "brevano-duel 4 17 -- python3 faute.py"),
    "partie 1, ronde 2 : la station du gendarme 1 était attendue": (
        "print(0, 0, flush=True)\nsys.stdin.readline()\nprint('debug', 0, 0, flush=True)\nsys.stdin.read()\n",
        "brevano-duel 4 1 -- python3 faute.py"),
    "brevano-duel : le candidat s'est arrêté avant la fin": (
        # s'en va sans placer ses gendarmes : le juge attendait de les lire
        "", "brevano-duel 4 1 -- python3 faute.py"),
    "brevano-duel : le candidat a cessé de lire": (
        "os.close(0)\ntime.sleep(2)\n",
        "brevano-duel 1 -- python3 faute.py"),
    "brevano-duel : plantage, question 5": (
        "for _ in range(4):\n    sys.stdin.readline(); print(0, flush=True)\n"
        "sys.stdin.readline()\nos.kill(os.getpid(), signal.SIGSEGV)\n",
        "brevano-duel 1 -- python3 faute.py"),
    "brevano-duel : le juge a fini ; votre programme a continué à lire": (
        "for _ in range(301):\n    sys.stdin.readline(); print(0, flush=True)\n"
        "while True:\n    sys.stdin.readline()\n",
        "brevano-duel 3 -- python3 faute.py"),
    "brevano-duel : impossible de lancer « candidat-c »": (
        "", "cp mon_programme candidat-c && brevano-duel 1 -- candidat-c"),
    "brevano-duel : impossible de lancer « candidat.py »": (
        "", "brevano-duel 2 -- candidat.py"),
    "brevano-duel : 966 réponses fausses": (
        # le programme de l'élève, dont les réponses aux questions 2 à 967 sont
        # retournées
        "eleve = __import__('subprocess').Popen(['./mon_programme'], stdin=-1, stdout=-1, text=True)\n"
        "eleve.stdin.write(ouverture); eleve.stdin.flush()\n"
        "for n, question in enumerate(sys.stdin, 1):\n"
        "    eleve.stdin.write(question); eleve.stdin.flush()\n"
        "    reponse = eleve.stdout.readline()\n"
        "    print(1 - int(reponse) if 2 <= n <= 967 else int(reponse), flush=True)\n",
        "brevano-duel 1 -- python3 faute.py"),
    "brevano-duel : réponse illisible": (
        "sys.stdin.readline()\nprint('debug: question 0 0', flush=True)\nsys.stdin.read()\n",
        "brevano-duel 1 -- python3 faute.py"),
}


def echoue(message):
    print(f"guides : {message}", file=sys.stderr)
    sys.exit(1)


@dataclass
class Bloc:
    ligne: int
    commandes: list[str]
    non_teste: str | None  # la raison, pour un bloc marqué


def blocs_sh(texte):
    """Les blocs ```sh du texte, leurs commandes (lignes continuées par « \\ »
    réunies, commentaires retirés) et leur marque."""
    lignes = texte.split("\n")
    blocs = []
    i = 0
    while i < len(lignes):
        if lignes[i].strip() != "```sh":
            i += 1
            continue
        precedente = next((lignes[k].strip() for k in range(i - 1, -1, -1) if lignes[k].strip()), "")
        marque = MARQUE_NON_TESTE.fullmatch(precedente)
        if marque and not marque.group(1).strip():
            echoue(f"ligne {i + 1} : « non testé » sans raison")
        debut, i = i + 1, i + 1
        while lignes[i].strip() != "```":
            i += 1
        commandes, en_cours = [], ""
        for ligne in lignes[debut:i]:
            en_cours += ligne.strip()
            if en_cours.endswith("\\"):
                en_cours = en_cours[:-1].rstrip() + " "
                continue
            commande = re.sub(r"\s+#.*$", "", en_cours).strip()
            if commande and not commande.startswith("#"):
                commandes.append(commande)
            en_cours = ""
        blocs.append(Bloc(debut, commandes, marque.group(1).strip() if marque else None))
        i += 1
    return blocs


def sans_parties_facultatives(commande):
    """Un synopsis (« similitude [--modele DIR]… rendus/ sortie/ ») se lance
    dans sa forme la plus courte."""
    return re.sub(r"\s*\[[^\]]*\]…?", "", commande)


def lance(commande, dossier, environnement):
    r = subprocess.run(["sh", "-c", sans_parties_facultatives(commande)], cwd=dossier, env=environnement,
                       stdin=subprocess.DEVNULL, capture_output=True, text=True, errors="replace",
                       timeout=DUREE_MAX)
    return r.returncode, r.stdout + r.stderr


def verifie(commande, etat, texte, attendu, dossier, debut):
    """debut : l'heure du lancement ; un fichier attendu doit avoir été
    écrit depuis, non laissé par une commande d'avant."""
    fautes = []
    if attendu.etat is not None and etat != attendu.etat:
        fautes.append(f"état {etat}, attendu {attendu.etat}")
    if attendu.score is not None:
        scores = re.findall(r"SCORE TOTAL (\d+)", texte)
        if not scores or int(scores[-1]) != attendu.score:
            fautes.append(f"score {scores[-1] if scores else 'absent'}, attendu {attendu.score}")
    fautes += [f"{f} n'a pas été écrit" for f in attendu.fichiers
               if not (dossier / f).exists() or (dossier / f).stat().st_mtime < debut]
    fautes += [f"« {d} » n'a pas été dit" for d in attendu.dit if d not in texte]
    if fautes:
        echoue(f"« {commande} » : " + " ; ".join(fautes) + "\n--- ce qui a été écrit :\n" + texte[-4000:])


def motif_du_message(cite):
    """Le message cité, « … » tenant lieu de n'importe quel texte d'une ligne."""
    return re.compile(".*?".join(re.escape(morceau) for morceau in cite.split("…")))


def tables_d_erreurs(texte):
    """Les messages cités dans la première colonne de chaque table « ce que
    vous voyez », ligne par ligne."""
    lignes = []
    dans_la_table = False
    for ligne in texte.split("\n"):
        if ligne.startswith("| ce que vous voyez"):
            dans_la_table = True
            continue
        if not ligne.startswith("|"):
            dans_la_table = False
        elif dans_la_table and not ligne.startswith("|---"):
            premiere_colonne = ligne.split(" | ")[0]
            lignes.append(re.findall(r"`([^`]+)`", premiere_colonne))
    return lignes


def essaie_les_messages(texte, dossier, environnement):
    lignes = tables_d_erreurs(texte)
    vues = set()
    for cites in lignes:
        cle = next((c for c in FAUTES if cites and motif_du_message(c).match(cites[0])), None)
        if cle is None:
            echoue(f"aucun programme fautif ne provoque « {cites[0] if cites else '?'} » : ajoutez-le à FAUTES")
        vues.add(cle)
        programme, commande = FAUTES[cle]
        (dossier / "faute.py").write_text(ENTETE + programme)
        _, ecrit = lance(commande, dossier, environnement)
        for cite in cites:
            if not motif_du_message(cite).search(ecrit):
                echoue(f"message cité « {cite} » : les programmes écrivent autre chose :\n{ecrit[-4000:]}")
        print(f"guides : message vérifié : {cites[0][:70]}…")
    for cle in FAUTES.keys() - vues:
        echoue(f"« {cle} » n'est plus dans la table des erreurs du guide")


# Comment chaque candidat de départ joue une série, d'après son fichier.
SERIE_DE_DEPART = {
    ".c": "gcc -O2 -o depart-c {f} && brevano-duel {mode} -- ./depart-c",
    ".cpp": "g++ -O2 -o depart-cpp {f} && brevano-duel {mode} -- ./depart-cpp",
    ".py": "brevano-duel {mode} -- python3 {f}",
    ".java": "javac {f} && brevano-duel {mode} -- java {classe}",
}


def essaie_les_scores_de_depart(texte, dossier, environnement):
    """La table des scores des candidats de départ : chaque candidat nommé
    joue la série de chaque colonne (« mode 4 … »)."""
    lignes = [l for l in texte.split("\n") if l.startswith("|")]
    entete = next((i for i, l in enumerate(lignes) if l.startswith("| candidat | mode ")), None)
    if entete is None:
        echoue("la table des scores des candidats de départ n'est plus dans le guide")
    modes = [int(re.search(r"\d", c).group()) for c in lignes[entete].strip("|").split("|")[1:]]
    for ligne in lignes[entete + 2:]:
        colonnes = ligne.strip("|").split("|")
        if not colonnes[0].strip().startswith("`"):
            break
        for fichier in re.findall(r"`([^`]+)`", colonnes[0]):
            for mode, cellule in zip(modes, colonnes[1:]):
                score = int(re.match(r"\s*(\d+)", cellule).group(1))
                commande = SERIE_DE_DEPART[Path(fichier).suffix].format(f=fichier, mode=mode,
                                                                         classe=Path(fichier).stem)
                etat, ecrit = lance(commande, dossier, environnement)
                verifie(commande, etat, ecrit, Attendu(score=score), dossier, 0)
                print(f"guides : {fichier}, mode {mode} : {score}")


def decor_de_l_eleve(dossier, racine, candidat):
    """Le dossier d'un élève : ses programmes sous les noms du guide, et les
    candidats de départ."""
    for source in (racine / "exemples").iterdir():
        if source.suffix in (".c", ".cpp", ".py", ".java"):
            shutil.copy(source, dossier)
    shutil.copy(candidat, dossier / "mon_programme")
    shutil.copy(racine / "exemples" / "candidat.py", dossier / "mon_programme.py")
    java = (racine / "exemples" / "Candidat.java").read_text()
    (dossier / "gendarmes").mkdir()
    (dossier / "gendarmes" / "Gendarmes.java").write_text(re.sub(r"\bCandidat\b", "Gendarmes", java))
    subprocess.run(["javac", "-d", str(dossier), str(dossier / "gendarmes" / "Gendarmes.java")], check=True)


def zip_de_moodle(zip_, racine):
    """« Télécharger tous les travaux remis » : un dossier par participant,
    l'un avec un zip fait sous macOS."""
    exemples = racine / "exemples"
    projet = Path(tempfile.mkdtemp())
    with zipfile.ZipFile(projet / "tp-metro.zip", "w") as z:
        z.writestr("tp-metro/candidat.c", (exemples / "candidat.c").read_text())
        z.writestr("__MACOSX/tp-metro/._candidat.c", b"\x00\x05\x16\x07")
    with zipfile.ZipFile(zip_, "w") as z:
        z.writestr("Amélie Lefèvre_123457_assignsubmission_file/candidat.py", (exemples / "candidat.py").read_text())
        z.write(projet / "tp-metro.zip", "Bruno Martin_123458_assignsubmission_file/tp-metro.zip")
    shutil.rmtree(projet)


def decor_de_l_enseignant(dossier, racine, candidat, programmes):
    """Le dossier d'un enseignant : le programme d'un élève, une classe
    d'exemple (trois rendus du code de départ), le zip de Moodle et
    sa feuille d'évaluation, les programmes d'une construction portable.
    Java, lent à démarrer dans chaque exécution, est essayé par l'élève."""
    exemples = racine / "exemples"
    shutil.copy(candidat, dossier / "candidat")
    rendus = dossier / "rendus"
    rendus.mkdir()
    shutil.copy(exemples / "candidat.cpp", rendus / "alice.cpp")
    shutil.copy(exemples / "candidat.c", rendus / "bob.c")
    shutil.copy(exemples / "candidat.py", rendus / "carole.py")
    zip_de_moodle(dossier / "cours-devoir-42.zip", racine)
    (dossier / "feuille.csv").write_text(
        '"Identifiant","Nom complet","Note","Note maximale","Commentaires de feedback"\n'
        '"Participant 123457","Amélie Lefèvre",,20,\n"Participant 123458","Bruno Martin",,20,\n')
    (dossier / "build" / "portable").mkdir(parents=True)
    (dossier / "build" / "portable" / "bin").symlink_to(programmes)


def decor_du_demarrage(dossier, racine, programmes):
    """Le dépôt tel que principal.sh le voit une fois tout installé et
    construit : installe.sh et cmake n'ont plus rien à faire, les programmes
    sont ceux qu'on essaie."""
    (dossier / "outils").mkdir()
    shutil.copy(racine / "outils" / "principal.sh", dossier / "outils")
    (dossier / "outils" / "installe.sh").write_text("true\n")
    (dossier / "build" / "defaut").mkdir(parents=True)
    (dossier / "build" / "defaut" / "bin").symlink_to(programmes)
    faux = dossier / "faux"
    faux.mkdir()
    (faux / "cmake").write_text("#!/bin/sh\ntrue\n")
    (faux / "cmake").chmod(0o755)
    return faux


def essaie_les_blocs(texte, attendus, dossier, environnement):
    blocs = blocs_sh(texte)
    vues = set()
    for bloc in blocs:
        if bloc.non_teste:
            print(f"guides : bloc de la ligne {bloc.ligne} non testé : {bloc.non_teste}")
            continue
        for commande in bloc.commandes:
            attendu = attendus.get(commande, Attendu())
            vues.add(commande)
            debut = time.time() - 1  # les dates des fichiers à la seconde près, sur certains systèmes
            etat, ecrit = lance(commande, dossier, environnement)
            verifie(commande, etat, ecrit, attendu, dossier, debut)
            print(f"guides : essayé : {commande}")
    for commande in attendus.keys() - vues:
        echoue(f"« {commande} » n'est plus dans le guide (ou son bloc est marqué non testé)")


def main():
    guide, programmes, racine, candidat = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3]), Path(sys.argv[4])
    dossier = Path(tempfile.mkdtemp(prefix=f"brevano-guide-{guide}-"))
    environnement = dict(os.environ, PATH=f"{programmes}:{os.environ['PATH']}", LANG="C.UTF-8")
    try:
        if guide == "etudiant":
            texte = (racine / "docs" / "etudiant.md").read_text()
            decor_de_l_eleve(dossier, racine, candidat)
        elif guide == "enseignant":
            texte = (racine / "docs" / "enseignant.md").read_text()
            decor_de_l_enseignant(dossier, racine, candidat, programmes)
        else:
            readme = (racine / "README.md").read_text()
            texte = readme[:readme.index("\n## ")]  # le démarrage rapide : avant la première section
            faux = decor_du_demarrage(dossier, racine, programmes)
            environnement["PATH"] = f"{faux}:{environnement['PATH']}"
        essaie_les_blocs(texte, ATTENDUS[guide], dossier, environnement)
        if guide == "etudiant":
            essaie_les_messages(texte, dossier, environnement)
            essaie_les_scores_de_depart(texte, dossier, environnement)
    finally:
        shutil.rmtree(dossier, ignore_errors=True)


if __name__ == "__main__":
    main()
