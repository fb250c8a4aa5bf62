⟪depart⟫
%% decl
INFINI = 1000
%% fonction
def $floyd($v):
    # Toutes les distances d'un coup (Floyd-Warshall).
    $d = [[0 if $i == $j else INFINI for $j in range(N)] for $i in range(N)]
    for $i in range(N):
        for $t in $v[$i]:
            $d[$i][$t] = 1
⟦6:    for $k in range(N):
        for $i in range(N):
            for $j in range(N):
                if ⟦5:$d[$i][$k] + $d[$k][$j] < $d[$i][$j]‖$d[$i][$j] > $d[$k][$j] + $d[$i][$k]⟧:
                    $d[$i][$j] = $d[$i][$k] + $d[$k][$j]‖    $k = 0
    while $k < N:
        $i = 0
        while $i < N:
            $j = 0
            while $j < N:
                if $d[$i][$j] > $d[$k][$j] + $d[$i][$k]:
                    $d[$i][$j] = $d[$i][$k] + $d[$k][$j]
                $j += 1
            $i += 1
        $k += 1⟧
    return $d
%% fonction
def $bouts($v):
    # Une station est un bout si elle tombe quand on retire les culs-de-sac,
    # passe après passe, jusqu'à ce que rien ne change.
    $bout = [False] * N
    $change = True
    while $change:
        $change = False
        for $s in range(N):
            if $bout[$s]:
                continue
            $vivants = 0
            for $t in $v[$s]:
                $vivants += not $bout[$t]
            if $vivants <= 1:
                $bout[$s] = True
                $change = True
    return $bout
%% fonction
def $pas($v, $d, $a, $b):
    # Le voisin de a le plus proche de b, le plus grand numéro à égalité.
    $meilleur = $a
    for $t in $v[$a]:
        if ⟦5:$d[$t][$b] < $d[$meilleur][$b] or ($d[$t][$b] == $d[$meilleur][$b] and $t > $meilleur)‖$d[$meilleur][$b] > $d[$t][$b] or ($t > $meilleur and $d[$meilleur][$b] == $d[$t][$b])⟧:
            $meilleur = $t
    return $meilleur
%% fonction
def $lire():
    $ligne = sys.stdin.readline()
    if not $ligne:
        sys.exit(0)
    return int($ligne.split()[0]), $ligne
%% fin
def main():
    $v = voisins()
    $d = $floyd($v)
    $bout = $bouts($v)
    ⟦3:$mode, $nombre = map(int, sys.stdin.readline().split())‖$entete = sys.stdin.readline().split()
    $mode = int($entete[0])
    $nombre = int($entete[1])⟧
    $q = 0
    while $q < $nombre and $mode <= 3:
        $a, $ligne = $lire()
        if $mode == 3:
            print(int($bout[$a]), flush=True)
        else:
            $b = int($ligne.split()[1])
            if $mode == 1:
                print(1 if $d[$a][$b] == 1 else 0, flush=True)
            else:
                print($d[$a][$b], $pas($v, $d, $a, $b), flush=True)
        $q += 1
    $p = 0
    while $p < $nombre and $mode > 3:
        $c1, $c2 = 143, 89
        while True:
            print($c1, $c2, flush=True)
            $w, _ = $lire()
            if $w < 0:
                break
            # le premier poursuit, le second coupe la route par un voisin du voleur
            $cible = $w
            for $t in $v[$w]:
                if $d[$c2][$t] < $d[$c2][$cible]:
                    $cible = $t
            $c1 = $pas($v, $d, $c1, $w)
            $c2 = $pas($v, $d, $c2, $cible)
        $p += 1


main()
