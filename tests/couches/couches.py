#!/usr/bin/env python3
"""Les couches du dépôt, vérifiées sur les includes.

Lit la table « Les couches » de docs/architecture.md (chaque dossier, et
chaque étape de classe/, avec ce qu'il peut inclure), puis chaque
#include "…" des sources : un include qui ne part pas de la racine du
dépôt, ou qui va d'une couche à une autre que la table ne permet pas, est
dit avec son fichier et sa ligne, et le test échoue. La table est l'entrée
du test : la documentation et le code ne peuvent diverger.
"""
import os
import re
import sys

EXCLUS = {"build", ".git", "node_modules", "docs"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
LIGNE_DE_TABLE = re.compile(r"^\|\s*`([^`]+)`\s*\|(.*)\|\s*$")


def lit_table(architecture):
    """{couche: ce qu'elle peut inclure (couches, ou en-têtes nommés seuls)} ; « tout » : toutes."""
    permis = {}
    dans_la_section = False
    with open(architecture, encoding="utf-8") as f:
        for ligne in f:
            if ligne.startswith("## "):
                dans_la_section = ligne.strip() == "## Les couches"
                continue
            m = LIGNE_DE_TABLE.match(ligne) if dans_la_section else None
            if m:
                cibles = re.findall(r"`([^`]+)`", m.group(2))
                permis[m.group(1)] = {"*"} if "tout" in m.group(2) and not cibles else set(cibles)
    return permis


def couche(chemin):
    """classe/depot/rendu.h → classe/depot ; classe/main.cpp → classe ; duel/x.h → duel."""
    parties = chemin.split("/")
    if parties[0] == "classe" and len(parties) > 2:
        return "classe/" + parties[1]
    return parties[0]


def sources(racine):
    for base, dossiers, fichiers in os.walk(racine):
        dossiers[:] = sorted(d for d in dossiers if d not in EXCLUS and not d.startswith("."))
        for nom in sorted(fichiers):
            if nom.endswith((".cpp", ".h")):
                yield os.path.relpath(os.path.join(base, nom), racine)


def permis_de(origine, cible, inclus, permis):
    """Une couche inclut les siennes, celles que la table nomme, ou un en-tête nommé seul."""
    autorises = permis[origine]
    return cible == origine or "*" in autorises or cible in autorises or inclus in autorises


def fautes(racine, permis):
    for fichier in sources(racine):
        origine = couche(fichier)
        with open(os.path.join(racine, fichier), encoding="utf-8") as f:
            for numero, ligne in enumerate(f, 1):
                m = INCLUDE.match(ligne)
                if not m:
                    continue
                inclus = m.group(1)
                ou = f"{fichier}:{numero}"
                voisin = os.path.normpath(os.path.join(os.path.dirname(fichier), inclus))
                if "/" not in inclus and os.path.exists(os.path.join(racine, voisin)):
                    yield f"{ou} : « {inclus} » s'écrit depuis la racine : « {voisin} »"
                    continue
                if not os.path.exists(os.path.join(racine, inclus)):
                    continue  # en-tête produit à la construction
                cible = couche(inclus)
                if origine not in permis:
                    yield f"{ou} : la couche « {origine} » manque à la table de docs/architecture.md"
                elif not permis_de(origine, cible, inclus, permis):
                    yield f"{ou} : « {origine} » n'a pas le droit d'inclure « {inclus} » (couche « {cible} »)"


def main():
    racine = sys.argv[1] if len(sys.argv) > 1 else "."
    permis = lit_table(os.path.join(racine, "docs", "architecture.md"))
    if not permis:
        print("docs/architecture.md : pas de table « Les couches »", file=sys.stderr)
        return 1
    liste = list(fautes(racine, permis))
    for faute in liste:
        print(faute, file=sys.stderr)
    return 1 if liste else 0


if __name__ == "__main__":
    sys.exit(main())
