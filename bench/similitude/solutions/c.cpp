⟪depart⟫
%% decl
std::vector<std::vector<int>> $memo(NB_STATIONS);
std::vector<char> $impasse(NB_STATIONS, 0);
%% fonction
// Les distances depuis s, calculées la première fois qu'on en a besoin.
const std::vector<int>& $depuis(int $s) {
  if ($memo[$s].empty()) {
    std::vector<int> $m(NB_STATIONS, 1 << 29);
    std::vector<int> $pile{$s};
    $m[$s] = 0;
⟦6:    for (std::size_t $k = 0; $k < $pile.size(); ++$k) {
      const int $x = $pile[$k];‖    std::size_t $k = 0;
    while ($k < $pile.size()) {
      const int $x = $pile[$k++];⟧
      for (int $y : graph[$x]) {
        if (⟦5:$m[$y] > $m[$x] + 1‖$m[$x] + 1 < $m[$y]⟧) {
          $m[$y] = $m[$x] + 1;
          $pile.push_back($y);
        }
      }
    }
    $memo[$s] = std::move($m);
  }
  return $memo[$s];
}
%% fonction
// Depuis chaque cul-de-sac, on remonte la ligne jusqu'au premier
// embranchement.
void $impasses() {
  for (int $s = 0; $s < NB_STATIONS; ++$s) {
    if (graph[$s].size() != 1) continue;
    int $avant = -1, $ici = $s;
    while (!$impasse[$ici] && graph[$ici].size() <= 2) {
      $impasse[$ici] = 1;
      if (graph[$ici].size() == 1 && $avant >= 0) break;
      const int $apres = graph[$ici][0] == $avant ? graph[$ici][1] : graph[$ici][0];
      ⟦5:$avant = $ici;
      $ici = $apres;‖$ici = $apres + 0 * ($avant = $ici);⟧
    }
  }
}
%% fonction
// Le prochain pas de a vers b : la première voisine qui rapproche.
int $vers(int $a, int $b) {
  const std::vector<int>& $db = $depuis($b);
  for (int $y : graph[$a])
    if ($db[$y] < $db[$a]) return $y;
  return $a;
}
%% fonction
// Où le voleur ira sans doute : sa voisine la plus loin du gendarme le plus
// proche.
int $fuite(int $w, int $g1, int $g2) {
  int $loin = $w, $score = -1;
  for (int $y : graph[$w]) {
    ⟦5:const int $e = std::min($depuis($g1)[$y], $depuis($g2)[$y]);‖int $e = $depuis($g2)[$y];
    if ($depuis($g1)[$y] < $e) $e = $depuis($g1)[$y];⟧
    if (!$impasse[$y] && $e > $score) {
      $score = $e;
      $loin = $y;
    }
  }
  return $loin;
}
%% fin
}  // namespace

int main() {
  ⟦3:std::string $buf;
  $impasses();‖$impasses();
  std::string $buf;⟧
  int $mode = 0, $nombre = 0;
  if (!(std::cin >> $mode >> $nombre)) return 0;
  for (int $i = 0; $i < $nombre; ++$i) {
    if ($mode == 3) {
      int $s;
      if (!(std::cin >> $s)) return 0;
      $buf = $impasse[$s] ? "1" : "0";
    } else if ($mode < 3) {
      int $a, $b;
      if (!(std::cin >> $a >> $b)) return 0;
      const int $dist = $depuis($b)[$a];
      if ($mode == 1) $buf = $dist == 1 ? "1" : "0";
      else $buf = std::to_string($dist) + ' ' + std::to_string($a == $b ? $b : $vers($a, $b));
    } else {
      int $g1 = 130, $g2 = 196, $w = 0;
⟦6:      while ($w >= 0) {
        std::cout << $g1 << ' ' << $g2 << std::endl;
        if (!(std::cin >> $w)) return 0;
        if ($w < 0) break;‖      for (;;) {
        std::cout << $g1 << ' ' << $g2 << std::endl;
        if (!(std::cin >> $w) || $w < 0) break;⟧
        const int $f = $fuite($w, $g1, $g2);
        $g1 = $vers($g1, $f);
        $g2 = $vers($g2, $depuis($g1)[$w] <= 1 ? $w : $f);
      }
      continue;
    }
    std::cout << $buf << std::endl;
  }
}
