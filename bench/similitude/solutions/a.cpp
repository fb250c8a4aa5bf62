⟪depart⟫
%% decl
std::vector<std::vector<int>> $d(NB_STATIONS, std::vector<int>(NB_STATIONS, 1000));
std::vector<bool> $bout(NB_STATIONS, false);
%% fonction
// Toutes les distances d'un coup (Floyd-Warshall).
void $floyd() {
  for (int $i = 0; $i < NB_STATIONS; ++$i) {
    $d[$i][$i] = 0;
    for (int $t : graph[$i]) $d[$i][$t] = 1;
  }
⟦6:  for (int $k = 0; $k < NB_STATIONS; ++$k)
    for (int $i = 0; $i < NB_STATIONS; ++$i)
      for (int $j = 0; $j < NB_STATIONS; ++$j)
        if (⟦5:$d[$i][$k] + $d[$k][$j] < $d[$i][$j]‖$d[$i][$j] > $d[$k][$j] + $d[$i][$k]⟧) $d[$i][$j] = $d[$i][$k] + $d[$k][$j];‖  int $k = 0;
  while ($k < NB_STATIONS) {
    int $i = 0;
    while ($i < NB_STATIONS) {
      int $j = 0;
      while ($j < NB_STATIONS) {
        if ($d[$i][$j] > $d[$k][$j] + $d[$i][$k]) $d[$i][$j] = $d[$i][$k] + $d[$k][$j];
        ++$j;
      }
      ++$i;
    }
    ++$k;
  }⟧
}
%% fonction
// Une station est un bout si elle tombe quand on retire les culs-de-sac,
// passe après passe, jusqu'à ce que rien ne change.
void $bouts() {
  bool $change = true;
  while ($change) {
    $change = false;
    for (int $s = 0; $s < NB_STATIONS; ++$s) {
      if ($bout[$s]) continue;
      int $vivants = 0;
      for (int $t : graph[$s]) $vivants += !$bout[$t];
      if ($vivants <= 1) {
        $bout[$s] = true;
        $change = true;
      }
    }
  }
}
%% fonction
// Le voisin de a le plus proche de b, le plus grand numéro à égalité.
int $pas(int $a, int $b) {
  int $meilleur = $a;
  for (int $t : graph[$a]) {
    if (⟦5:$d[$t][$b] < $d[$meilleur][$b] || ($d[$t][$b] == $d[$meilleur][$b] && $t > $meilleur)‖$d[$meilleur][$b] > $d[$t][$b] || ($t > $meilleur && $d[$meilleur][$b] == $d[$t][$b])⟧) $meilleur = $t;
  }
  return $meilleur;
}
%% fonction
int $lire() {
  int $x;
  if (!(std::cin >> $x)) std::exit(0);
  return $x;
}
%% fin
}  // namespace

int main() {
  $floyd();
  $bouts();
  ⟦3:int $mode = $lire(), $nombre = $lire();‖int $mode, $nombre;
  $mode = $lire();
  $nombre = $lire();⟧
  for (int $q = 0; $q < $nombre && $mode <= 3; ++$q) {
    int $a = $lire();
    if ($mode == 3) std::cout << $bout[$a] << std::endl;
    else {
      int $b = $lire();
      if ($mode == 1) std::cout << ($d[$a][$b] == 1 ? 1 : 0) << std::endl;
      else std::cout << $d[$a][$b] << ' ' << $pas($a, $b) << std::endl;
    }
  }
  for (int $p = 0; $p < $nombre && $mode > 3; ++$p) {
    int $c1 = 143, $c2 = 89;
    for (;;) {
      std::cout << $c1 << ' ' << $c2 << std::endl;
      int $w = $lire();
      if ($w < 0) break;
      // le premier poursuit, le second coupe la route par un voisin du voleur
      int $cible = $w;
      for (int $t : graph[$w])
        if ($d[$c2][$t] < $d[$c2][$cible]) $cible = $t;
      $c1 = $pas($c1, $w);
      $c2 = $pas($c2, $cible);
    }
  }
}
