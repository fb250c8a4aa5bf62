⟪depart⟫
%% decl
static int $d[N][N];
static int $bout[N];
%% fonction
/* Toutes les distances d'un coup (Floyd-Warshall). */
static void $floyd(void) {
  for (int $i = 0; $i < N; $i++)
    for (int $j = 0; $j < N; $j++) $d[$i][$j] = $i == $j ? 0 : 1000;
  for (int $i = 0; $i < N; $i++)
    for (int $k = 0; $k < nb_voisins[$i]; $k++) $d[$i][voisins[$i][$k]] = 1;
⟦6:  for (int $k = 0; $k < N; $k++)
    for (int $i = 0; $i < N; $i++)
      for (int $j = 0; $j < N; $j++)
        if (⟦5:$d[$i][$k] + $d[$k][$j] < $d[$i][$j]‖$d[$i][$j] > $d[$k][$j] + $d[$i][$k]⟧) $d[$i][$j] = $d[$i][$k] + $d[$k][$j];‖  int $k = 0;
  while ($k < N) {
    int $i = 0;
    while ($i < N) {
      int $j = 0;
      while ($j < N) {
        if ($d[$i][$j] > $d[$k][$j] + $d[$i][$k]) $d[$i][$j] = $d[$i][$k] + $d[$k][$j];
        $j++;
      }
      $i++;
    }
    $k++;
  }⟧
}
%% fonction
/* Une station est un bout si elle tombe quand on retire les culs-de-sac,
   passe après passe, jusqu'à ce que rien ne change. */
static void $bouts(void) {
  int $change = 1;
  while ($change) {
    $change = 0;
    for (int $s = 0; $s < N; $s++) {
      if ($bout[$s]) continue;
      int $vivants = 0;
      for (int $k = 0; $k < nb_voisins[$s]; $k++) $vivants += !$bout[voisins[$s][$k]];
      if ($vivants <= 1) {
        $bout[$s] = 1;
        $change = 1;
      }
    }
  }
}
%% fonction
/* Le voisin de a le plus proche de b, le plus grand numéro à égalité. */
static int $pas(int $a, int $b) {
  int $meilleur = $a;
  for (int $k = 0; $k < nb_voisins[$a]; $k++) {
    int $t = voisins[$a][$k];
    if (⟦5:$d[$t][$b] < $d[$meilleur][$b] || ($d[$t][$b] == $d[$meilleur][$b] && $t > $meilleur)‖$d[$meilleur][$b] > $d[$t][$b] || ($t > $meilleur && $d[$meilleur][$b] == $d[$t][$b])⟧) $meilleur = $t;
  }
  return $meilleur;
}
%% fonction
static int $lire(void) {
  int $x;
  if (scanf("%d", &$x) != 1) exit(0);
  return $x;
}
%% fin
int main(void) {
  lis_reseau();
  $floyd();
  $bouts();
  ⟦3:int $mode = $lire(), $nombre = $lire();‖int $mode, $nombre;
  $mode = $lire();
  $nombre = $lire();⟧
  for (int $q = 0; $q < $nombre && $mode <= 3; $q++) {
    int $a = $lire();
    if ($mode == 3) printf("%d\n", $bout[$a]);
    else {
      int $b = $lire();
      if ($mode == 1) printf("%d\n", $d[$a][$b] == 1 ? 1 : 0);
      else printf("%d %d\n", $d[$a][$b], $pas($a, $b));
    }
    fflush(stdout);
  }
  for (int $p = 0; $p < $nombre && $mode > 3; $p++) {
    int $c1 = 143, $c2 = 89;
    for (;;) {
      printf("%d %d\n", $c1, $c2);
      fflush(stdout);
      int $v = $lire();
      if ($v < 0) break;
      /* le premier poursuit, le second coupe la route par un voisin du voleur */
      int $cible = $v;
      for (int $k = 0; $k < nb_voisins[$v]; $k++)
        if ($d[$c2][voisins[$v][$k]] < $d[$c2][$cible]) $cible = voisins[$v][$k];
      $c1 = $pas($c1, $v);
      $c2 = $pas($c2, $cible);
    }
  }
  return 0;
}
