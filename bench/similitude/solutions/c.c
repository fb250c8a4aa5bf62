⟪depart⟫
%% decl
static int $memo[N][N];
static char $connu[N];
static char $impasse[N];
%% fonction
/* Les distances depuis s, calculées la première fois qu'on en a besoin. */
static int *$depuis(int $s) {
  if (!$connu[$s]) {
    int $pile[N], $n = 0;
    memset($memo[$s], 0x7f, sizeof $memo[$s]);
    $memo[$s][$s] = 0;
    $pile[$n++] = $s;
⟦6:    for (int $k = 0; $k < $n; $k++) {
      int $x = $pile[$k];‖    int $k = 0;
    while ($k < $n) {
      int $x = $pile[$k++];⟧
      for (int $j = 0; $j < nb_voisins[$x]; $j++) {
        int $y = voisins[$x][$j];
        if (⟦5:$memo[$s][$y] > $memo[$s][$x] + 1‖$memo[$s][$x] + 1 < $memo[$s][$y]⟧) {
          $memo[$s][$y] = $memo[$s][$x] + 1;
          $pile[$n++] = $y;
        }
      }
    }
    $connu[$s] = 1;
  }
  return $memo[$s];
}
%% fonction
/* Depuis chaque cul-de-sac, on remonte la ligne jusqu'au premier
   embranchement. */
static void $impasses(void) {
  for (int $s = 0; $s < N; $s++) {
    if (nb_voisins[$s] != 1) continue;
    int $avant = -1, $ici = $s;
    while (!$impasse[$ici] && nb_voisins[$ici] <= 2) {
      $impasse[$ici] = 1;
      if (nb_voisins[$ici] == 1 && $avant >= 0) break;
      int $apres = voisins[$ici][0] == $avant ? voisins[$ici][1] : voisins[$ici][0];
      ⟦5:$avant = $ici;
      $ici = $apres;‖$ici = $apres + 0 * ($avant = $ici);⟧
    }
  }
}
%% fonction
/* Le prochain pas de a vers b : la première voisine qui rapproche. */
static int $vers(int $a, int $b) {
  int *$db = $depuis($b);
  for (int $j = 0; $j < nb_voisins[$a]; $j++)
    if ($db[voisins[$a][$j]] < $db[$a]) return voisins[$a][$j];
  return $a;
}
%% fonction
/* Où le voleur ira sans doute : sa voisine la plus loin du gendarme le plus
   proche. */
static int $fuite(int $v, int $g1, int $g2) {
  int $loin = $v, $score = -1;
  for (int $j = 0; $j < nb_voisins[$v]; $j++) {
    int $y = voisins[$v][$j];
    ⟦5:int $e = $depuis($g1)[$y] < $depuis($g2)[$y] ? $depuis($g1)[$y] : $depuis($g2)[$y];‖int $e = $depuis($g2)[$y];
    if ($depuis($g1)[$y] < $e) $e = $depuis($g1)[$y];⟧
    if (!$impasse[$y] && $e > $score) {
      $score = $e;
      $loin = $y;
    }
  }
  return $loin;
}
%% fin
int main(void) {
  ⟦3:char $buf[32];
  lis_reseau();‖lis_reseau();
  char $buf[32];⟧
  $impasses();
  int $mode = 0, $nombre = 0;
  if (scanf("%d%d", &$mode, &$nombre) != 2) return 0;
  for (int $i = 0; $i < $nombre; $i++) {
    if ($mode == 3) {
      int $s;
      if (scanf("%d", &$s) != 1) return 0;
      snprintf($buf, sizeof $buf, "%d", $impasse[$s]);
    } else if ($mode < 3) {
      int $a, $b;
      if (scanf("%d%d", &$a, &$b) != 2) return 0;
      int $dist = $depuis($b)[$a];
      if ($mode == 1) snprintf($buf, sizeof $buf, "%d", $dist == 1);
      else snprintf($buf, sizeof $buf, "%d %d", $dist, $a == $b ? $b : $vers($a, $b));
    } else {
      int $g1 = 130, $g2 = 196, $v = 0;
⟦6:      while ($v >= 0) {
        printf("%d %d\n", $g1, $g2);
        fflush(stdout);
        if (scanf("%d", &$v) != 1) return 0;
        if ($v < 0) break;‖      for (;;) {
        printf("%d %d\n", $g1, $g2);
        fflush(stdout);
        if (scanf("%d", &$v) != 1 || $v < 0) break;⟧
        int $f = $fuite($v, $g1, $g2);
        $g1 = $vers($g1, $f);
        $g2 = $vers($g2, $depuis($g1)[$v] <= 1 ? $v : $f);
      }
      continue;
    }
    puts($buf);
    fflush(stdout);
  }
  return 0;
}
