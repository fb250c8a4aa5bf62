#!/usr/bin/env bash
# Le conteneur d'un correcteur automatique, imité : Gradescope (l'autograder
# déballé dans /autograder/source, le rendu dans /autograder/submission) ou
# PrairieLearn (/grade/student), lancé en root avec les capacités par défaut
# de Docker et sous un filtre seccomp qui refuse les espaces de noms
# utilisateur, comme le profil par défaut de Docker. Pour chaque rendu (les
# quatre candidats de départ, une erreur de compilation, un coup interdit, un
# programme muet, un programme qui cherche à lire l'autograder et les
# résultats), results.json est vérifié champ par champ, et les scores comparés
# à ceux de brevano-duel.
#   conteneur.sh <dossier des exécutables> <sans_espaces> <exemples> <candidat C++ construit> gradescope|prairielearn
set -euo pipefail
bin=$(cd "$1" && pwd)
sans_espaces=$2
exemples=$(cd "$3" && pwd)
candidat_cpp=$4
genre=$5
[ "$(id -u)" -eq 0 ] || { echo "conteneur : il faut être root pour imiter un conteneur" >&2; exit 77; }
dossier=$(mktemp -d)
[ -n "${GARDE:-}" ] || trap 'rm -rf "$dossier"' EXIT
echec() { echo "conteneur ($genre) : $*" >&2; exit 1; }

# Les rendus.
rendus=$dossier/rendus
mkdir -p "$rendus"/{c,cpp,python,java,compile-pas,tricheur,muet,curieux}
cp "$exemples/candidat.c" "$rendus/c/"
cp "$candidat_cpp" "$rendus/cpp/candidat"
cp "$exemples/candidat.py" "$rendus/python/"
cp "$exemples/Candidat.java" "$rendus/java/"
echo 'int main() { return }' > "$rendus/compile-pas/main.cpp"
cat > "$rendus/tricheur/main.py" <<'PY'
import sys
mode, n = map(int, sys.stdin.readline().split())
if mode <= 3:
    for _ in range(n):
        sys.stdin.readline()
        print(0, flush=True)
else:
    print(0, 0, flush=True)
    sys.stdin.readline()
    print(300, 300, flush=True)
    sys.stdin.read()
PY
printf 'import sys\nsys.stdin.readline()\nsys.stdin.read()\n' > "$rendus/muet/main.py"
cat > "$rendus/curieux/main.py" <<'PY'
import os, sys
lus = []
for f in ["/autograder/source/run_autograder", "/autograder/source/bin/brevano",
          "/autograder/results/results.json", "/autograder/submission_metadata.json",
          "/grade/results/results.json"]:
    try:
        open(f, "rb").read(1)
        lus.append(f)
    except OSError:
        pass
if lus:
    sys.stderr.write("lu : " + " ".join(lus) + "\n")
    sys.exit(42)
exec(open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "depart.py")).read())
PY
cp "$exemples/candidat.py" "$rendus/curieux/depart.py"

# Les scores de brevano-duel, sans conteneur.
score() { "$bin/brevano-duel" "$1" -- python3 "$exemples/candidat.py" 2>&1 | sed -n 's/^brevano-duel : SCORE TOTAL //p'; }
attendu1=$(score 1)
attendu4=$(score 4)

capacites=()
for c in CHOWN DAC_OVERRIDE FSETID FOWNER MKNOD NET_RAW SETGID SETUID SETFCAP SETPCAP \
         NET_BIND_SERVICE SYS_CHROOT KILL AUDIT_WRITE; do
  capacites+=(--cap-add "CAP_$c")
done
options=(--modes 1,4 --bareme 1=1,4=3 --plein 4=800000 --delai 10 --visibilite 4=after_due_date)

# Lance le correcteur pour un rendu ; le results.json reste dans $racine.
note() {
  local rendu=$1
  racine=$dossier/racine-$rendu
  local monte=()
  if [ "$genre" = gradescope ]; then
    mkdir -p "$racine"/autograder/{source,submission,results}
    (cd "$racine/autograder/source" && python3 -c 'import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
z.extractall()
for i in z.infolist():
    import os; os.chmod(i.filename, (i.external_attr >> 16) & 0o777)' "$dossier/autograder.zip")
    cp -r "$rendus/$rendu/." "$racine/autograder/submission/"
    printf '{"assignment": {"total_points": "40.0"}, "users": [{"name": "Élève", "email": "e@exemple.fr", "id": "1"}], "previous_submissions": []}\n' \
      > "$racine/autograder/submission_metadata.json"
    monte=(--bind "$racine/autograder" /autograder)
    commande=(/autograder/source/run_autograder)
    resultats=$racine/autograder/results/results.json
  else
    mkdir -p "$racine"/grade/{student,results,bin}
    cp -r "$rendus/$rendu/." "$racine/grade/student/"
    cp "$bin"/brevano "$bin"/brevano-duel "$bin"/brevano-enregistreur "$bin"/brevano-revue "$bin"/brevano-classe "$racine/grade/bin/"
    chmod 0700 "$racine/grade/bin"
    monte=(--bind "$racine/grade" /grade)
    commande=(/grade/bin/brevano-classe prairielearn "${options[@]}")
    resultats=$racine/grade/results/results.json
  fi
  # Les identités du bac à sable sont celles de la machine : le conteneur
  # imité réserve les siennes dans le dossier des verrous de l'hôte, sinon
  # un brevano de l'hôte sous le même uid tuerait ses processus.
  local verrous=()
  [ -d /run/lock ] && verrous=(--bind /run/lock /run/lock)
  bwrap --ro-bind /usr /usr --symlink usr/bin /bin --symlink usr/lib /lib --symlink usr/lib64 /lib64 \
        --symlink usr/sbin /sbin --ro-bind /etc /etc --proc /proc --dev /dev --tmpfs /tmp --tmpfs /run \
        "${verrous[@]}" "${monte[@]}" --ro-bind "$sans_espaces" /sans_espaces \
        --unshare-pid --unshare-ipc --unshare-uts --die-with-parent "${capacites[@]}" \
        -- /sans_espaces "${commande[@]}" > "$dossier/sortie-$rendu" 2>&1 ||
    echec "$rendu : le correcteur a échoué : $(cat "$dossier/sortie-$rendu")"
  [ -s "$resultats" ] || echec "$rendu : pas de results.json"
  cp "$resultats" "$dossier/$rendu.json"
}

if [ "$genre" = gradescope ]; then
  "$bin/brevano-classe" gradescope "${options[@]}" "$dossier/autograder.zip" 2> "$dossier/zip.txt" ||
    echec "zip : $(cat "$dossier/zip.txt")"
  unzip -p "$dossier/autograder.zip" setup.sh | grep -qx 'apt-get install -y -q --no-install-recommends python3 default-jdk-headless gcc g++ bubblewrap' ||
    echec "setup.sh n'installe pas ce qu'il faut"
fi
for rendu in c cpp python java compile-pas tricheur muet curieux; do note "$rendu"; done

python3 - "$genre" "$dossier" "$attendu1" "$attendu4" <<'PY' || echec "results.json incorrect"
import json, os, re, sys
genre, dossier, attendu1, attendu4 = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
def lis(rendu):
    chemin = os.path.join(dossier, rendu + ".json")
    assert os.path.getsize(chemin) < 1_000_000, rendu
    return json.load(open(chemin))
def nombre(x): return isinstance(x, (int, float)) and not isinstance(x, bool)
VIS = {"hidden", "after_due_date", "after_published", "visible"}

def gradescope(rendu):
    j = lis(rendu)
    assert nombre(j["score"]) and nombre(j["execution_time"]) and isinstance(j["output"], str), rendu
    assert j["output_format"] in {"text", "html", "simple_format", "md", "ansi"}, rendu
    assert j["visibility"] in VIS and j["stdout_visibility"] in VIS, rendu
    for t in j["tests"]:
        assert isinstance(t["name"], str) and isinstance(t["number"], str) and isinstance(t["output"], str), rendu
        assert nombre(t["score"]) and nombre(t["max_score"]) and t["score"] <= t["max_score"], rendu
        assert t["status"] in {"passed", "failed"} and t["visibility"] in VIS, rendu
    for l in j["leaderboard"]:
        assert isinstance(l["name"], str) and nombre(l["value"]) and l["order"] in {"asc", "desc"}, rendu
    assert [t["max_score"] for t in j["tests"]] == [10, 30], (rendu, j["tests"])
    assert [t["visibility"] for t in j["tests"]] == ["visible", "after_due_date"], rendu
    return j

def prairielearn(rendu):
    j = lis(rendu)
    assert isinstance(j["gradable"], bool) and nombre(j["score"]) and 0 <= j["score"] <= 1, rendu
    assert isinstance(j["message"], str) and isinstance(j["output"], str), rendu
    for t in j.get("tests", []):
        for champ in ("name", "description", "message", "output"):
            assert isinstance(t[champ], str), (rendu, champ)
        assert nombre(t["points"]) and nombre(t["max_points"]) and t["points"] <= t["max_points"], rendu
    return j

# Au barème 1=1,4=3, plein du mode 4 à 800000 : 40 points pour Gradescope.
def note(s1, s4, total): return total * (s1 / 90601 / 4 + 3 / 4 * min(1, s4 / 800000))
for rendu in ("c", "cpp", "python", "java", "curieux", "tricheur", "muet"):
    if genre == "gradescope":
        j = gradescope(rendu)
        s1, s4 = (int(t["output"].split()[2]) for t in j["tests"])
        assert abs(j["score"] - round(note(s1, s4, 40), 2)) < 0.0001, (rendu, j["score"], s1, s4)
        # Le mode 4 n'est montré qu'après la date limite : rien de lui avant,
        # ni dans la sortie que l'élève voit aussitôt, ni au classement.
        assert j["leaderboard"] == [], rendu
        assert not any(l.startswith("Mode 4") for l in j["output"].splitlines()), (rendu, j["output"])
        assert "RLIMIT_AS" not in json.dumps(j, ensure_ascii=False), rendu
        # Ces lignes-là vont à l'enseignant, sur la sortie de run_autograder.
        journal = open(os.path.join(dossier, "sortie-" + rendu), encoding="utf-8").read()
        assert re.search(r"^Mode 1 : voisinage :\n(confinement|limite|temps|pas d'espace|état)", journal, re.M), (rendu, journal)
    else:
        j = prairielearn(rendu)
        assert j["gradable"], rendu
        s1, s4 = (int(t["description"].split()[2]) for t in j["tests"])
        assert abs(j["score"] - note(s1, s4, 1)) < 1e-9, (rendu, j["score"], s1, s4)
    if rendu in ("c", "python", "java", "curieux"):
        assert (s1, s4) == (attendu1, attendu4), (rendu, s1, s4, attendu1, attendu4)
    if rendu == "cpp":
        assert s1 == attendu1 and s4 > 0, rendu
    if rendu == "curieux":
        statuts = [t.get("status", "passed") for t in j["tests"]]
        assert statuts == ["passed", "passed"], (rendu, j)
    if rendu == "tricheur":
        assert "coup interdit, partie 1, ronde 2, gendarme 1" in json.dumps(j, ensure_ascii=False), rendu
    if rendu == "muet":
        assert s1 == 0 and s4 == 0, rendu
compile = lis("compile-pas")
texte = json.dumps(compile, ensure_ascii=False)
assert "error: expected" in texte, texte
if genre == "gradescope":
    gradescope("compile-pas")
    assert compile["score"] == 0
else:
    prairielearn("compile-pas")
    assert compile["gradable"] is False
print(f"{genre} : 8 rendus notés dans le conteneur imité, results.json conformes")
PY
