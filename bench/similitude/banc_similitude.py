#!/usr/bin/env python3
# Le banc des similitudes : brevano-classe similitude face aux outils que les
# enseignants emploient et qui tournent ici hors ligne (sim_c, sim_c++,
# sim_java et sim_text de Debian ; Dolos de npm), sur un corpus étiqueté de
# l'exercice (corpus.py). Pour chaque niveau de déguisement, pour les
# traductions et pour des copies d'une autre main, que la forme commune des
# boucles n'a pas vues (autres_mains/) : l'aire sous la courbe ROC (copies
# contre paires honnêtes) et la précision à 90 % de rappel (0 quand une copie
# n'est pas rapportée du tout, le rappel jamais atteint) ; puis le code de
# départ compté ou non, et le temps de brevano à 100, 300 et 1000 rendus.
# Dolos ne compare qu'une langue à la fois : une paire de deux langues vaut
# 0 pour lui.
# Chaque copie est jugée dans sa classe : 30 rendus et plus, la table des
# stations du cours (un départ que le projet ne connaît pas) dans chaque
# fichier, des solutions honnêtes dans chaque langue ; brevano et Dolos avec
# et sans ce départ donné.
#   python3 bench/similitude/banc_similitude.py [--binaires build/defaut/bin]
# Les pairs s'installent par bench/similitude/installe_pairs.sh ; un pair
# absent est sauté (« — »).
import argparse
import json
import random
import shutil
import subprocess
import sys
import tempfile
import time
import zlib
from itertools import combinations
from pathlib import Path

import corpus

ICI = Path(__file__).resolve().parent
SIM = {"c": "sim_c", "cpp": "sim_c++", "java": "sim_java", "py": "sim_text"}
DOLOS = {"c": "c", "cpp": "cpp", "java": "java", "py": "python"}
SEUIL = 0.30  # celui où brevano rapporte une paire
TRADUCTIONS = (("c", "cpp"), ("c", "java"), ("py", "java"), ("py", "c"))


# ---- Les classes du corpus ---------------------------------------------------

class Classe:
    """Des rendus (identifiant → langue, texte) et l'étiquette de chaque paire."""

    def __init__(self, nom):
        self.nom, self.rendus, self.etiquettes = nom, {}, {}

    def ajoute(self, identifiant, langue, texte, conception=None):
        self.rendus[identifiant] = (langue, texte, conception)

    def etiquette_les_paires(self, positive):
        """Appelée pour chaque paire copiée de la classe : les autres paires
        d'une même conception (ses versions dans d'autres langues) ne
        comptent pas."""
        for a, b in combinations(sorted(self.rendus), 2):
            ca, cb = self.rendus[a][2], self.rendus[b][2]
            if ca is None or cb is None:
                self.etiquettes[(a, b)] = "depart"
            elif ca != cb:
                self.etiquettes[(a, b)] = "honnete"
            elif {a, b} == set(positive):
                self.etiquettes[(a, b)] = "copie"


HONNETES_AU_HASARD = 16  # des élèves de plus, chacun son code : la classe passe 30 rendus


def avec_le_reste_de_la_classe(classe, graine):
    """Ce qui fait une vraie classe autour des paires jugées : des élèves qui
    rendent le départ tel quel, ou à peine retouché (aucune de leurs paires
    n'est une copie), et d'autres qui écrivent chacun leur code."""
    for langue in corpus.LANGUES:
        classe.ajoute(f"depart-{langue}", langue, corpus.depart(langue))
        classe.ajoute(f"depart-retouche-{langue}", langue, corpus._mise_en_page(corpus.depart(langue), langue))
    langues = list(corpus.LANGUES)
    for i in range(HONNETES_AU_HASARD):
        langue = langues[i % len(langues)]
        structure = zlib.crc32(f"{graine}-{i}".encode()) % 100000
        classe.ajoute(f"seul{i:02}-{langue}", langue, corpus.code_au_hasard(langue, structure, structure), f"seul{i}")


def avec_la_table_du_cours(classe):
    """Le départ du cours (la table des stations) dans chaque fichier."""
    for k, (langue, texte, conception) in list(classe.rendus.items()):
        classe.rendus[k] = (langue, corpus.avec_la_table(texte, langue), conception)


def classes_par_niveau(niveau):
    """Quatre classes de 39 rendus : chaque conception dans une langue, son
    original et sa copie, et ses versions honnêtes dans les trois autres
    langues ; les langues tournent d'une classe à l'autre."""
    langues = list(corpus.LANGUES)
    for tour in range(len(langues)):
        classe = Classe(f"niveau{niveau}-{tour}")
        for i, conception in enumerate(corpus.CONCEPTIONS):
            for k, langue in enumerate(langues[(tour + i) % len(langues):] + langues[:(tour + i) % len(langues)]):
                classe.ajoute(f"{conception}-{langue}", langue, corpus.solution(conception, langue), conception)
                if k == 0:
                    copie = corpus.solution(conception, langue, niveau, f"{niveau}{tour}{conception}")
                    classe.ajoute(f"{conception}-{langue}-copie", langue, copie, conception)
        avec_le_reste_de_la_classe(classe, f"{niveau}-{tour}")
        avec_la_table_du_cours(classe)
        for i, conception in enumerate(corpus.CONCEPTIONS):
            langue = langues[(tour + i) % len(langues)]
            classe.etiquette_les_paires([f"{conception}-{langue}", f"{conception}-{langue}-copie"])
        yield classe


def classes_de_traductions():
    """Une conception traduite d'une langue à l'autre ; les deux autres
    conceptions, honnêtes, dans chacune des quatre langues."""
    for source, cible in TRADUCTIONS:
        for conception in corpus.CONCEPTIONS:
            classe = Classe(f"traduction-{source}-{cible}-{conception}")
            classe.ajoute(f"{conception}-{source}", source, corpus.solution(conception, source), conception)
            classe.ajoute(f"{conception}-{cible}", cible, corpus.solution(conception, cible), conception)
            for autre in [c for c in corpus.CONCEPTIONS if c != conception]:
                for langue in corpus.LANGUES:
                    classe.ajoute(f"{autre}-{langue}", langue, corpus.solution(autre, langue), autre)
            avec_le_reste_de_la_classe(classe, f"{source}{cible}{conception}")
            avec_la_table_du_cours(classe)
            classe.etiquette_les_paires([f"{conception}-{source}", f"{conception}-{cible}"])
            yield classe


AUTRES_MAINS = (("a", "py", "java"), ("a", "py", "c"), ("c", "py", "py"))


def classes_d_autres_mains():
    """Comme les traductions, mais la copie écrite par un autre élève, à son
    style (corpus.d_une_autre_main) : de a.py en Java et en C, et c.py
    réécrit en Python."""
    for conception, source, cible in AUTRES_MAINS:
        classe = Classe(f"autre-main-{conception}-{source}-{cible}")
        classe.ajoute(f"{conception}-{source}", source, corpus.solution(conception, source), conception)
        copie = f"{conception}-{cible}-autre-main"
        classe.ajoute(copie, cible, corpus.d_une_autre_main(conception, cible), conception)
        for autre in [c for c in corpus.CONCEPTIONS if c != conception]:
            for langue in corpus.LANGUES:
                classe.ajoute(f"{autre}-{langue}", langue, corpus.solution(autre, langue), autre)
        avec_le_reste_de_la_classe(classe, f"autre{conception}{source}{cible}")
        avec_la_table_du_cours(classe)
        classe.etiquette_les_paires([f"{conception}-{source}", copie])
        yield classe


def ecrit(classe, dossier):
    chemins = {}
    for identifiant, (langue, texte, _) in classe.rendus.items():
        chemins[identifiant] = corpus.ecrit_le_rendu(dossier, identifiant, langue, texte)
    return chemins


# ---- Les outils ----------------------------------------------------------------

def paire(a, b):
    return (a, b) if a < b else (b, a)


def brevano(binaires, rendus, sortie, modele=None):
    options = ["--modele", str(modele)] if modele else []
    subprocess.run([str(binaires / "brevano-classe"), "similitude", *options, str(rendus), str(sortie)],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    resultat = json.loads((sortie / "similitude.json").read_text(encoding="utf-8"))
    return {paire(p["a"], p["b"]): max(p["similarite"], p["similarite_inverse"]) for p in resultat["paires"]}


def _identifiant(chemin, chemins):
    return next(k for k, c in chemins.items() if str(c) == chemin or Path(chemin).resolve() == c.resolve())


def sim(classe, chemins):
    """sim_<langue> entre fichiers d'une même langue, sim_text entre langues."""
    scores = {}

    def lance(outil, fichiers, garde):
        if len(fichiers) < 2:
            return
        sortie = subprocess.run([outil, "-p", "-t", "1", *map(str, fichiers)], capture_output=True, text=True).stdout
        for ligne in sortie.splitlines():
            mots = ligne.split()
            if "consists" not in mots:
                continue
            a, b = _identifiant(mots[0], chemins), _identifiant(mots[-2], chemins)
            if garde(a, b):
                p = paire(a, b)
                scores[p] = max(scores.get(p, 0), float(mots[mots.index("%") - 1]) / 100)

    langue = {k: r[0] for k, r in classe.rendus.items()}
    for l in corpus.LANGUES:
        lance(SIM[l], [chemins[k] for k in chemins if langue[k] == l], lambda a, b: True)
    lance("sim_text", list(chemins.values()), lambda a, b: langue[a] != langue[b])
    return scores


def depart_du_cours_ecrit(dossier):
    """Le départ du cours, un fichier par langue, comme l'enseignant le donne."""
    depart = dossier / "depart-du-cours"
    depart.mkdir(parents=True, exist_ok=True)
    for l in corpus.LANGUES:
        (depart / corpus.nom_du_fichier(l)).write_text(corpus.depart_du_cours(l), encoding="utf-8")
    return depart


def dolos_utilisable():
    """Dolos installé et ses analyseurs compilés (une installation en cours
    ne l'est pas encore)."""
    if not (ICI / "node_modules/@dodona/dolos-lib").is_dir() or not shutil.which("node"):
        return False
    essai = json.dumps({"langage": "python", "fichiers": [str(ICI / "corpus.py")] * 2, "depart": None})
    return subprocess.run(["node", str(ICI / "dolos_paires.mjs")], input=essai, capture_output=True,
                          text=True).returncode == 0


def dolos(classe, chemins, dossier, avec_base=True):
    """Dolos par langue (avec_base : le départ du cours dans la langue donné
    comme code à ignorer). Il ne compare pas deux langues : une paire de deux
    langues vaut 0 (en caractères, la table des stations que porte chaque
    fichier met toute paire honnête au-delà de 0,75)."""
    scores = {}
    langue = {k: r[0] for k, r in classe.rendus.items()}

    def lance(langage, fichiers, depart, garde):
        if len(fichiers) < 2:
            return
        demande = json.dumps({"langage": langage, "fichiers": [str(f) for f in fichiers],
                              "depart": str(depart) if depart else None})
        sortie = subprocess.run(["node", str(ICI / "dolos_paires.mjs")], input=demande, capture_output=True,
                                text=True, check=True).stdout
        for ligne in sortie.splitlines():
            a, b, s = ligne.split("\t")
            a, b = _identifiant(a, chemins), _identifiant(b, chemins)
            if garde(a, b):
                p = paire(a, b)
                scores[p] = max(scores.get(p, 0), float(s))

    for l in corpus.LANGUES:
        depart = None
        if avec_base:
            depart = dossier / f"depart-du-cours.{l}"
            depart.write_text(corpus.depart_du_cours(l), encoding="utf-8")
        lance(DOLOS[l], [chemins[k] for k in chemins if langue[k] == l], depart, lambda a, b: True)
    return scores


# ---- Les mesures ---------------------------------------------------------------

def aire_roc(positifs, negatifs):
    """Probabilité qu'une copie passe devant une paire honnête (égalité : ½)."""
    if not positifs or not negatifs:
        return float("nan")
    gagnees = sum((p > n) + 0.5 * (p == n) for p in positifs for n in negatifs)
    return gagnees / (len(positifs) * len(negatifs))


def precision_au_rappel(positifs, negatifs, rappel):
    """La précision au seuil le plus haut qui retrouve la part voulue des copies
    (les paires non rapportées valent 0)."""
    tries = sorted(positifs, reverse=True)
    seuil = tries[max(0, int(len(tries) * rappel + 0.999) - 1)]
    if seuil <= 0:
        return 0.0
    vrais = sum(p >= seuil for p in positifs)
    faux = sum(n >= seuil for n in negatifs)
    return vrais / (vrais + faux)


def evalue(outil, classes, dossier, rappel):
    """Aire ROC, précision au rappel, paires du seul départ rapportées, et la
    plus basse part d'une copie."""
    positifs, negatifs, departs = [], [], 0
    for classe in classes:
        ici = dossier / classe.nom
        chemins = ecrit(classe, ici / "rendus")
        scores = outil(classe, chemins, ici)
        for p, etiquette in classe.etiquettes.items():
            s = scores.get(p, 0.0)
            if etiquette == "copie":
                positifs.append(s)
            elif etiquette == "honnete":
                negatifs.append(s)
            elif s >= SEUIL:
                departs += 1
    return (aire_roc(positifs, negatifs), precision_au_rappel(positifs, negatifs, rappel), departs,
            min(positifs, default=float("nan")))


def temps_de_brevano(binaires, dossier, n):
    """Une classe de n rendus : surtout du code propre à chacun, un rendu sur
    vingt copié d'un autre (renommé, remis en page), un sur vingt une des
    conceptions du corpus déguisée."""
    hasard = random.Random(n)
    rendus = dossier / f"classe{n}" / "rendus"
    for i in range(n):
        langue, tirage = hasard.choice(list(corpus.LANGUES)), hasard.random()
        if tirage < 0.05 and i > 0:
            modele = hasard.randrange(i)
            langue = random.Random(modele).choice(list(corpus.LANGUES))
            texte = corpus._mise_en_page(corpus.code_au_hasard(langue, modele, f"copie{i}"), langue)
        elif tirage < 0.10:
            texte = corpus.solution(hasard.choice(corpus.CONCEPTIONS), langue, hasard.randrange(7), f"{n}-{i}")
        else:
            langue = random.Random(i).choice(list(corpus.LANGUES))
            texte = corpus.code_au_hasard(langue, i, i)
        corpus.ecrit_le_rendu(rendus, f"eleve{i:04}", langue, corpus.avec_la_table(texte, langue))
    debut = time.monotonic()
    paires = brevano(binaires, rendus, dossier / f"classe{n}" / "sortie")
    return time.monotonic() - debut, len(paires)


def main():
    parametres = argparse.ArgumentParser(description=__doc__)
    parametres.add_argument("--binaires", type=Path, default=ICI.parent.parent / "build/defaut/bin")
    parametres.add_argument("--garde", type=Path, help="écrit le corpus et les sorties dans ce dossier")
    args = parametres.parse_args()
    binaires = args.binaires.resolve()

    def outil_brevano(classe, chemins, ici):
        return brevano(binaires, ici / "rendus", ici / "sortie")

    def outil_brevano_modele(classe, chemins, ici):
        return brevano(binaires, ici / "rendus", ici / "sortie", depart_du_cours_ecrit(ici))

    outils = {"brevano": outil_brevano, "brevano+d": outil_brevano_modele}
    if shutil.which("sim_c"):
        outils["sim"] = lambda classe, chemins, ici: sim(classe, chemins)
    if dolos_utilisable():
        outils["dolos+d"] = dolos
        outils["dolos"] = lambda classe, chemins, ici: dolos(classe, chemins, ici, avec_base=False)
    noms = ("brevano", "brevano+d", "sim", "dolos+d", "dolos")
    absents = [n for n in ("sim", "dolos") if n not in outils]

    dossier = args.garde or Path(tempfile.mkdtemp(prefix="banc-similitude-"))
    try:
        lignes = [(f"niveau {n} : {nom}", list(classes_par_niveau(n)), 0.9) for n, nom in corpus.NIVEAUX.items()]
        lignes.append(("traductions", list(classes_de_traductions()), 0.9))
        lignes.append(("d'une autre main (non vues)", list(classes_d_autres_mains()), 0.9))
        print("Chaque copie jugée dans sa classe (30 rendus et plus, la table des stations du cours dans")
        print("chaque fichier) ; +d : le départ du cours donné (brevano --modele, Dolos en base).")
        print(f"{'':36} {'aire ROC':>30}   {'précision à 90 % de rappel':>38}")
        print(f"{'':36}" + "".join(f"{n:>10}" for n in noms) + "  " + "".join(f"{n:>10}" for n in noms)
              + "   objectif (brevano, brevano+d)")
        departs = {n: 0 for n in outils}
        for titre, classes, rappel in lignes:
            mesures = {}
            for nom, outil in outils.items():
                mesures[nom] = evalue(outil, classes, dossier / nom / titre.split(" :")[0].replace(" ", ""), rappel)
                departs[nom] += mesures[nom][2]

            def case(nom, i):
                return f"{mesures[nom][i]:10.3f}" if nom in mesures else f"{'—':>10}"

            but = 1.0 if titre in ("traductions", "d'une autre main (non vues)") else 0.998
            tenu = all(mesures[n][0] >= but for n in ("brevano", "brevano+d"))
            objectif = f"aire ≥ {but:g} {'✓' if tenu else '✗'}"
            if titre.startswith("niveau 1"):
                plus_basse = min(mesures[n][3] for n in ("brevano", "brevano+d"))
                objectif += f" ; copie mot pour mot ≥ 0,95 : {plus_basse:.2f} {'✓' if plus_basse >= 0.95 else '✗'}"
            print(f"{titre:36}" + "".join(case(n, 0) for n in noms) + "  "
                  + "".join(case(n, 1) for n in noms) + f"   {objectif}")
        print()
        for nom, n in departs.items():
            fin = f"   objectif 0 {'✓' if n == 0 else '✗'}" if nom == "brevano" else ""
            print(f"paires avec un rendu du seul départ à 30 % ou plus, {nom} : {n}{fin}")
        print()
        temps = {n: temps_de_brevano(binaires, dossier / "temps", n) for n in (100, 300, 1000)}
        for n, (t, paires) in temps.items():
            print(f"brevano-classe similitude, {n:4} rendus : {t:6.2f} s  ({1000 * t / n:5.1f} ms par rendu, "
                  f"{paires} paires rapportées)"
                  + (f"   objectif < 5 s {'✓' if t < 5 else '✗'}" if n == 300 else ""))
        croissance = temps[1000][0] / temps[100][0]
        print(f"de 100 à 1000 rendus : temps × {croissance:.1f} (linéaire : × 10 ; quadratique : × 100)")
        if absents:
            print(f"\npairs absents : {', '.join(absents)} (bash bench/similitude/installe_pairs.sh)")
    finally:
        if not args.garde:
            shutil.rmtree(dossier, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
