# Le corpus étiqueté du banc des similitudes : des solutions honnêtes et
# indépendantes de l'exercice (trois conceptions, chacune écrite en C, C++,
# Java et Python, toutes bâties sur le candidat de départ du projet), et de
# chacune des copies aux six niveaux de déguisement de Faidhi et Robinson,
# cumulés :
#   1 commentaires et mise en page changés ;
#   2 identificateurs renommés ;
#   3 déclarations déplacées ;
#   4 fonctions réordonnées ;
#   5 instructions réordonnées, expressions réécrites ;
#   6 structures de contrôle changées.
# Une solution s'écrit dans solutions/<conception>.<extension> avec :
#   ⟪depart⟫          le début du candidat de départ (table du réseau, lecture) ;
#   %% decl|fonction|fin  un bloc de premier niveau (déplaçable ou non) ;
#   $nom              un identificateur que la copie renomme ;
#   ⟦n:original‖déguisé⟧  le texte que la copie de niveau n ou plus réécrit.
import hashlib
import re
from pathlib import Path

ICI = Path(__file__).resolve().parent
EXEMPLES = ICI.parent.parent / "exemples"

LANGUES = {
    "c": ("candidat.c", "static void lis_reseau", "}"),
    "cpp": ("candidat.cpp", "const Table graph = lis_reseau();", None),
    "java": ("Candidat.java", "static void lisReseau", "  }"),
    "py": ("candidat.py", "def voisins", "    return v"),
}
CONCEPTIONS = ("a", "b", "c")
NIVEAUX = {
    1: "commentaires, mise en page",
    2: "identificateurs renommés",
    3: "déclarations déplacées",
    4: "fonctions réordonnées",
    5: "instructions, expressions",
    6: "structures de contrôle",
}
MOTS = ("tab", "val", "res", "tmp", "idx", "cur", "nxt", "acc", "buf", "aux", "elt", "pos", "cnt", "lim", "ptr")


def nom_du_fichier(langue):
    return LANGUES[langue][0]


def depart(langue):
    """Le candidat de départ du projet, tel que les élèves le reçoivent."""
    return (EXEMPLES / nom_du_fichier(langue)).read_text(encoding="utf-8")


def debut_du_depart(langue):
    """Le début du candidat de départ : jusqu'à la fin de la lecture du réseau."""
    _, debut_de_la_lecture, fin_de_la_lecture = LANGUES[langue]
    lignes = depart(langue).split("\n")
    i = next(k for k, l in enumerate(lignes) if debut_de_la_lecture in l)
    if fin_de_la_lecture is not None:
        i = next(k for k in range(i, len(lignes)) if lignes[k] == fin_de_la_lecture)
    return "\n".join(lignes[: i + 1])


def _variantes(texte, niveau):
    # Les plus intérieures d'abord : elles ne contiennent ni ⟦ ni ⟧.
    motif = re.compile(r"⟦(\d):([^⟦⟧]*?)‖([^⟦⟧]*?)⟧", re.S)
    while True:
        nouveau = motif.sub(lambda m: m.group(3) if niveau >= int(m.group(1)) else m.group(2), texte)
        if nouveau == texte:
            return texte
        texte = nouveau


def _blocs(texte, niveau):
    morceaux = re.split(r"^%% (\w+)\n", texte, flags=re.M)
    tete, blocs = morceaux[0], list(zip(morceaux[1::2], morceaux[2::2]))
    decl = [b for g, b in blocs if g == "decl"]
    fonctions = [b for g, b in blocs if g == "fonction"]
    fin = [b for g, b in blocs if g == "fin"]
    if niveau >= 4:
        fonctions.reverse()
    if niveau >= 3:
        # Les déclarations passent après la première fonction.
        ordre = fonctions[:1] + decl + fonctions[1:]
    else:
        ordre = decl + fonctions
    return tete + "".join(ordre + fin)


def _renomme(texte, niveau, graine):
    if niveau < 2:
        return re.sub(r"\$(\w+)", r"\1", texte)
    noms = {}

    def nouveau(m):
        if m.group(1) not in noms:
            h = int(hashlib.sha256((graine + m.group(1)).encode()).hexdigest(), 16)
            noms[m.group(1)] = f"{MOTS[h % len(MOTS)]}{len(noms)}"
        return noms[m.group(1)]

    return re.sub(r"\$(\w+)", nouveau, texte)


def _mise_en_page(texte, langue):
    """Niveau 1 : les commentaires retirés puis d'autres ajoutés, l'indentation
    changée, les lignes vides enlevées."""
    if langue == "py":
        texte = re.sub(r"^\s*#(?!!).*\n", "", texte, flags=re.M)
        texte = re.sub(r"\s+# .*$", "", texte, flags=re.M)
        remarque = "# ok"
    else:
        texte = re.sub(r"/\*.*?\*/\n?", "", texte, flags=re.S)
        texte = re.sub(r"^\s*//.*\n", "", texte, flags=re.M)
        texte = re.sub(r"\s+//.*$", "", texte, flags=re.M)
        remarque = "// ok"
    sortie = []
    for k, ligne in enumerate(l for l in texte.split("\n") if l.strip()):
        retrait = len(ligne) - len(ligne.lstrip(" "))
        retrait = retrait // 2 if langue == "py" else retrait * 2
        ligne = " " * retrait + ligne.lstrip(" ")
        if k % 7 == 6 and not ligne.lstrip().startswith(("+", '"', "else", "elif", "except", "case", "default", "}")):
            sortie.append(" " * retrait + remarque)
        sortie.append(ligne)
    return "\n".join(sortie) + "\n"


def solution(conception, langue, niveau=0, graine=""):
    """Le texte de la solution, copiée au niveau donné (0 : l'original)."""
    modele = (ICI / "solutions" / f"{conception}.{langue}").read_text(encoding="utf-8")
    texte = _variantes(modele, niveau)
    texte = _blocs(texte, niveau)
    texte = _renomme(texte, niveau, graine)
    texte = texte.replace("⟪depart⟫\n", debut_du_depart(langue) + "\n")
    if niveau >= 1:
        texte = _mise_en_page(texte, langue)
    return texte


def d_une_autre_main(conception, langue):
    """Une conception réécrite par un autre élève (autres_mains/) : des
    traductions de a.py à son style, c.py recopié puis réécrit avec des while
    et un dictionnaire ; écrites après la forme commune des boucles, sans
    qu'elle ait été retouchée pour elles."""
    texte = (ICI / "autres_mains" / f"{conception}.{langue}").read_text(encoding="utf-8")
    return texte.replace("⟪depart⟫\n", debut_du_depart(langue) + "\n")


# ---- Le code de départ d'un cours ---------------------------------------------
# Celui qu'un enseignant distribue : le début du candidat du projet et, en
# tête, la table des 300 stations (une par ligne), que chaque élève garde
# dans son fichier. Il n'est pas parmi les modèles du projet.

_SYLLABES = ("ba", "bel", "cha", "don", "é", "fon", "gar", "la", "mar", "mont", "nor", "pa", "por", "ré",
             "sa", "ter", "val", "vil", "sè", "ro")


def _station(n):
    mots = []
    for k in range(2 + n % 2):
        n, r = divmod(n * 7 + 3 + k, len(_SYLLABES))
        mots.append(_SYLLABES[r] + _SYLLABES[(r + k + 5) % len(_SYLLABES)])
    return " ".join(mots).capitalize() + f" {n % 97}"


def table_des_stations(langue):
    noms = "\n".join(f'    "{_station(i)}",' for i in range(300))
    if langue == "py":
        return f"STATIONS = [\n{noms}\n]\n"
    if langue == "java":
        return f"  static final String[] STATIONS = {{\n{noms}\n  }};\n"
    return f"static const char *STATIONS[] = {{\n{noms}\n}};\n"


def avec_la_table(texte, langue):
    """Le rendu tel que l'élève le rend : la table du cours en tête (dans la
    classe, en Java)."""
    table = table_des_stations(langue)
    if langue == "java":
        lignes = texte.split("\n")
        i = next(k for k, l in enumerate(lignes) if "class " in l and l.rstrip().endswith("{"))
        return "\n".join(lignes[: i + 1] + [table] + lignes[i + 1:])
    return table + texte


def depart_du_cours(langue):
    return avec_la_table(depart(langue), langue)


def ecrit_le_rendu(dossier, identifiant, langue, texte):
    rendu = Path(dossier) / identifiant
    rendu.mkdir(parents=True)
    (rendu / nom_du_fichier(langue)).write_text(texte, encoding="utf-8")
    return rendu / nom_du_fichier(langue)


# ---- Des classes nombreuses, pour le temps ----------------------------------
# Le code propre de chaque élève, tiré au hasard d'une petite grammaire (des
# fonctions, des boucles, des conditions, des expressions) : assez varié pour
# que deux élèves honnêtes ne partagent que des tournures courantes.

class _Ecrivain:
    def __init__(self, langue, structure, noms):
        self.langue, self.hasard, self.noms = langue, structure, noms
        self.lignes = []

    def nom(self):
        return f"{self.noms.choice(MOTS)}{self.noms.randrange(100)}"

    def expression(self, variables, profondeur=0):
        h = self.hasard
        if profondeur > 2 or h.random() < 0.3:
            return h.choice(variables) if h.random() < 0.7 else str(h.randrange(1, 400))
        forme = h.randrange(3)
        a, b = self.expression(variables, profondeur + 1), self.expression(variables, profondeur + 1)
        if forme == 0:
            return f"({a} {h.choice('+-*%')} {b})"
        if forme == 1:
            return f"{h.choice(variables)}"
        return f"min({a}, {b})" if self.langue == "py" else f"({a} < {b} ? {a} : {b})"

    def ecrit(self, retrait, texte):
        self.lignes.append("    " * retrait + texte if self.langue == "py" else "  " * retrait + texte)

    def bloc(self, retrait, variables, profondeur):
        py = self.langue == "py"
        fin = "" if py else ";"
        for _ in range(self.hasard.randrange(2, 6)):
            genre = self.hasard.randrange(5) if profondeur < 2 else 0
            if genre <= 1:
                cible = self.hasard.choice(variables)
                self.ecrit(retrait, f"{cible} = {self.expression(variables)}{fin}")
            elif genre == 2:
                i = self.nom()
                borne = self.expression(variables)
                self.ecrit(retrait, f"for {i} in range({borne}):" if py else
                           f"for (int {i} = 0; {i} < {borne}; {i}++) {{")
                self.bloc(retrait + 1, variables + [i], profondeur + 1)
                if not py:
                    self.ecrit(retrait, "}")
            else:
                mot = "if" if genre == 3 else "while"
                condition = f"{self.expression(variables)} {self.hasard.choice(['<', '>', '==', '!='])} {self.expression(variables)}"
                self.ecrit(retrait, f"{mot} {condition}:" if py else f"{mot} ({condition}) {{")
                self.bloc(retrait + 1, variables, profondeur + 1)
                if not py:
                    self.ecrit(retrait, "}")

    def fonction(self, retrait):
        nom, parametres = self.nom(), [self.nom() for _ in range(self.hasard.randrange(1, 4))]
        if self.langue == "py":
            self.ecrit(retrait, f"def {nom}({', '.join(parametres)}):")
        else:
            prefixe = "static int" if self.langue != "cpp" else "int"
            self.ecrit(retrait, f"{prefixe} {nom}({', '.join('int ' + p for p in parametres)}) {{")
        locales = [self.nom() for _ in range(self.hasard.randrange(1, 3))]
        for v in locales:
            self.ecrit(retrait + 1, f"{v} = {self.hasard.randrange(9)}" if self.langue == "py" else f"int {v} = 0;")
        self.bloc(retrait + 1, parametres + locales, 0)
        self.ecrit(retrait + 1, f"return {self.expression(parametres + locales)}" + ("" if self.langue == "py" else ";"))
        if self.langue != "py":
            self.ecrit(retrait, "}")


def code_au_hasard(langue, structure, noms):
    """Le départ, puis quelques fonctions propres tirées au hasard."""
    import random
    ecrivain = _Ecrivain(langue, random.Random(structure), random.Random(noms))
    retrait = 1 if langue == "java" else 0
    for _ in range(ecrivain.hasard.randrange(4, 8)):
        ecrivain.fonction(retrait)
    propre = "\n".join(ecrivain.lignes) + "\n"
    if langue == "java":
        propre += "}\n"
    if langue == "cpp":
        propre += "}  // namespace\n"
    return debut_du_depart(langue) + "\n" + propre
