⟪depart⟫
%% decl
$dd = [[-1] * N for _ in range(N)]
$suiv = [[0] * N for _ in range(N)]
%% fonction
def $parcours($v, $but):
    # Un parcours en largeur depuis chaque arrivée : la distance, et par où
    # passer pour y aller.
    $dd[$but][$but] = 0
    $suiv[$but][$but] = $but
    $file = [$but]
    $tete = 0
    while $tete < len($file):
        $u = $file[$tete]
        $tete += 1
        for $w in $v[$u]:
            if ⟦5:$dd[$w][$but] == -1‖$dd[$w][$but] < 0⟧:
                ⟦5:$dd[$w][$but] = $dd[$u][$but] + 1
                $suiv[$w][$but] = $u‖$suiv[$w][$but] = $u
                $dd[$w][$but] = 1 + $dd[$u][$but]⟧
                $file.append($w)
%% fonction
def $elague($v, $degre, $mort, $s):
    # Retirer une station morte, et ses voisines qui meurent à leur tour.
    $mort[$s] = True
    for $w in $v[$s]:
        if not $mort[$w]:
            $degre[$w] -= 1
            if $degre[$w] == 1:
                $elague($v, $degre, $mort, $w)
%% fonction
def $ligne():
    $texte = sys.stdin.readline()
    if not $texte:
        sys.exit(0)
    $x = list(map(int, $texte.split()))
    return $x + [0]
%% fonction
def $dis(*$x):
    print(*$x, flush=True)
%% fonction
def $garde($v, $g, $w):
    # Le second gendarme garde la voisine du voleur qui a le plus de sorties.
    if ⟦5:$dd[$g][$w] > 2‖2 < $dd[$g][$w]⟧:
        return $suiv[$g][$w]
    $best = $w
    for $t in $v[$w]:
        if len($v[$t]) > len($v[$best]):
            $best = $t
    return $g if $g == $best else $suiv[$g][$best]
%% fin
def main():
    $v = voisins()
    sys.setrecursionlimit(10000)
    $degre = [len($x) for $x in $v]
    $mort = [False] * N
    for $s in range(N):
        $parcours($v, $s)
    for $s in range(N):
        if not $mort[$s] and $degre[$s] == 1:
            $elague($v, $degre, $mort, $s)
    ⟦3:$mode, $nombre, _ = $ligne()‖$entete = $ligne()
    $mode = $entete[0]
    $nombre = $entete[1]⟧
    if $mode <= 3:
        for _ in range($nombre):
            $a, $b = $ligne()[:2]
⟦6:            if $mode == 1:
                $dis(int($dd[$a][$b] == 1))
            elif $mode == 2:
                $dis($dd[$a][$b], $b if $a == $b else $suiv[$a][$b])
            else:
                $dis(int($mort[$a]))‖            $reponses = {
                1: lambda: $dis(int($dd[$a][$b] == 1)),
                2: lambda: $dis($dd[$a][$b], $b if $a == $b else $suiv[$a][$b]),
                3: lambda: $dis(int($mort[$a])),
            }
            $reponses[$mode]()⟧
        return
    for _ in range($nombre):
        $g1, $g2 = 120, 158
⟦6:        while True:
            $dis($g1, $g2)
            $w = $ligne()[0]
            if $w < 0:
                break
            $g1 = $suiv[$g1][$w]
            $g2 = $garde($v, $g2, $w)‖        $w = 0
        while $w >= 0:
            $dis($g1, $g2)
            $w = $ligne()[0]
            if $w >= 0:
                $g1 = $suiv[$g1][$w]
                $g2 = $garde($v, $g2, $w)⟧


main()
