/* Answers distance, next-step and dead-end queries on the station graph, or plays chases with two
   pursuers, from tables filled at startup. For each arrival, $parcours fills one column of $dd and
   $suiv, so later moves are mostly lookups. $elague consumes $degre, which is why main sets all
   the degrees before pruning starts. */
⟪depart⟫
%% decl
static int $dd[N][N], $suiv[N][N];
static int $degre[N], $mort[N];
%% fonction
/* Un parcours en largeur depuis chaque arrivée : la distance, et par où
   passer pour y aller. */
static void $parcours(int $but) {
  int $file[N], $tete = 0, $queue = 0;
  /* -1 means not reached yet; a station gets its distance before it is queued, so it enters once
     and N slots are enough. */
  for (int $s = 0; $s < N; $s++) $dd[$s][$but] = -1;
  $dd[$but][$but] = 0;
  $suiv[$but][$but] = $but;
  $file[$queue++] = $but;
  while ($tete < $queue) {
    int $u = $file[$tete++];
    for (int $i = 0; $i < nb_voisins[$u]; $i++) {
      int $w = voisins[$u][$i];
      if (⟦5:$dd[$w][$but] == -1‖$dd[$w][$but] < 0⟧) {
        ⟦5:$dd[$w][$but] = $dd[$u][$but] + 1;
        $suiv[$w][$but] = $u;‖$suiv[$w][$but] = $u;
        $dd[$w][$but] = 1 + $dd[$u][$but];⟧
        $file[$queue++] = $w;
      }
    }
  }
}
%% fonction
/* Retirer une station morte, et ses voisines qui meurent à leur tour. */
static void $elague(int $s) {
  $mort[$s] = 1;
  for (int $i = 0; $i < nb_voisins[$s]; $i++) {
    int $w = voisins[$s][$i];
    /* Fires only on the drop to 1: a station with 2 neighbours falls when one dies, while one with
       3 goes to 2 and holds until another dies. */
    if (!$mort[$w] && --$degre[$w] == 1) $elague($w);
  }
}
%% fonction
static int $ligne(int *$x, int *$y) {
  char $tampon[64];
  if (!fgets($tampon, sizeof $tampon, stdin)) exit(0);
  return sscanf($tampon, "%d %d", $x, $y);
}
%% fonction
static void $dis(int $x, int $y, int $deux) {
  if ($deux) printf("%d %d\n", $x, $y);
  else printf("%d\n", $x);
  fflush(stdout);
}
%% fonction
/* Le second gendarme garde la voisine du voleur qui a le plus de sorties. */
static int $garde(int $g, int $v) {
  if (⟦5:$dd[$g][$v] > 2‖2 < $dd[$g][$v]⟧) return $suiv[$g][$v];
  int $best = $v;
  for (int $i = 0; $i < nb_voisins[$v]; $i++) {
    int $w = voisins[$v][$i];
    /* The strict comparison keeps $v itself, or the earliest neighbour, on a tie. */
    if (nb_voisins[$w] > nb_voisins[$best]) $best = $w;
  }
  return $g == $best ? $g : $suiv[$g][$best];
}
%% fin
int main(void) {
  lis_reseau();
  for (int $s = 0; $s < N; $s++) {
    $parcours($s);
    $degre[$s] = nb_voisins[$s];
  }
  /* A station pruned by recursion keeps degree 1, so without the $mort test it would be pruned
     again and its neighbours counted down twice. */
  for (int $s = 0; $s < N; $s++)
    if (!$mort[$s] && $degre[$s] == 1) $elague($s);
  ⟦3:int $mode, $nombre, $a, $b;
  $ligne(&$mode, &$nombre);‖int $mode, $nombre;
  $ligne(&$mode, &$nombre);
  int $a, $b;⟧
  if ($mode <= 3) {
    while ($nombre-- > 0) {
      $ligne(&$a, &$b);
⟦6:      switch ($mode) {
        case 1: $dis($dd[$a][$b] == 1, 0, 0); break;
        case 2: $dis($dd[$a][$b], $a == $b ? $b : $suiv[$a][$b], 1); break;
        default: $dis($mort[$a], 0, 0);
      }‖      if ($mode == 1) $dis($dd[$a][$b] == 1, 0, 0);
      else if ($mode == 2) $dis($dd[$a][$b], $a == $b ? $b : $suiv[$a][$b], 1);
      else $dis($mort[$a], 0, 0);⟧
    }
    return 0;
  }
  while ($nombre-- > 0) {
    int $g1 = 120, $g2 = 158, $v;
⟦6:    do {
      $dis($g1, $g2, 1);
      $ligne(&$v, &$b);
      if ($v >= 0) {
        $g1 = $suiv[$g1][$v];
        $g2 = $garde($g2, $v);
      }
    } while ($v >= 0);‖    for (;;) {
      $dis($g1, $g2, 1);
      $ligne(&$v, &$b);
      if ($v < 0) break;
      $g1 = $suiv[$g1][$v];
      $g2 = $garde($g2, $v);
    }⟧
  }
  return 0;
}
