⟪depart⟫
%% decl
$memo = {}
%% fonction
def $depuis($v, $s):
    # Les distances depuis s, calculées la première fois qu'on en a besoin.
    if $s not in $memo:
        $m = [10**9] * N
        $m[$s] = 0
        $pile = [$s]
⟦6:        for $x in $pile:‖        $k = 0
        while $k < len($pile):
            $x = $pile[$k]
            $k += 1⟧
            for $y in $v[$x]:
                if ⟦5:$m[$y] > $m[$x] + 1‖$m[$x] + 1 < $m[$y]⟧:
                    $m[$y] = $m[$x] + 1
                    $pile.append($y)
        $memo[$s] = $m
    return $memo[$s]
%% fonction
def $impasses($v):
    # Depuis chaque cul-de-sac, on remonte la ligne jusqu'au premier
    # embranchement.
    $impasse = [0] * N
    for $s in range(N):
        if len($v[$s]) != 1:
            continue
        $avant, $ici = -1, $s
        while not $impasse[$ici] and len($v[$ici]) <= 2:
            $impasse[$ici] = 1
            if len($v[$ici]) == 1 and $avant >= 0:
                break
            $apres = $v[$ici][1] if $v[$ici][0] == $avant else $v[$ici][0]
            ⟦5:$avant = $ici
            $ici = $apres‖$avant, $ici = $ici, $apres⟧
    return $impasse
%% fonction
def $vers($v, $a, $b):
    # Le prochain pas de a vers b : la première voisine qui rapproche.
    $db = $depuis($v, $b)
    for $y in $v[$a]:
        if $db[$y] < $db[$a]:
            return $y
    return $a
%% fonction
def $fuite($v, $impasse, $w, $g1, $g2):
    # Où le voleur ira sans doute : sa voisine la plus loin du gendarme le
    # plus proche.
    $loin, $score = $w, -1
    for $y in $v[$w]:
        ⟦5:$e = min($depuis($v, $g1)[$y], $depuis($v, $g2)[$y])‖$e = $depuis($v, $g2)[$y]
        if $depuis($v, $g1)[$y] < $e:
            $e = $depuis($v, $g1)[$y]⟧
        if not $impasse[$y] and $e > $score:
            $score = $e
            $loin = $y
    return $loin
%% fin
def main():
    ⟦3:$mots = ($m for $l in sys.stdin for $m in $l.split())
    $v = voisins()‖$v = voisins()
    $mots = ($m for $l in sys.stdin for $m in $l.split())⟧
    $impasse = $impasses($v)
    $mode, $nombre = int(next($mots)), int(next($mots))
    for _ in range($nombre):
        if $mode == 3:
            $s = int(next($mots))
            print($impasse[$s], flush=True)
        elif $mode < 3:
            $a, $b = int(next($mots)), int(next($mots))
            $dist = $depuis($v, $b)[$a]
            if $mode == 1:
                print(int($dist == 1), flush=True)
            else:
                print($dist, $b if $a == $b else $vers($v, $a, $b), flush=True)
        else:
            $g1, $g2, $w = 130, 196, 0
⟦6:            while $w >= 0:
                print($g1, $g2, flush=True)
                $w = int(next($mots))
                if $w < 0:
                    break‖            while True:
                print($g1, $g2, flush=True)
                $w = int(next($mots))
                if $w < 0:
                    break⟧
                $f = $fuite($v, $impasse, $w, $g1, $g2)
                $g1 = $vers($v, $g1, $f)
                $g2 = $vers($v, $g2, $w if $depuis($v, $g1)[$w] <= 1 else $f)


main()
