⟪depart⟫
%% decl
int $dd[NB_STATIONS][NB_STATIONS], $suiv[NB_STATIONS][NB_STATIONS];
int $degre[NB_STATIONS];
bool $mort[NB_STATIONS];
%% fonction
// Un parcours en largeur depuis chaque arrivée : la distance, et par où
// passer pour y aller.
void $parcours(int $but) {
  std::vector<int> $file{$but};
  for (int $s = 0; $s < NB_STATIONS; ++$s) $dd[$s][$but] = -1;
  $dd[$but][$but] = 0;
  $suiv[$but][$but] = $but;
  for (std::size_t $tete = 0; $tete < $file.size(); ++$tete) {
    const int $u = $file[$tete];
    for (int $w : graph[$u]) {
      if (⟦5:$dd[$w][$but] == -1‖$dd[$w][$but] < 0⟧) {
        ⟦5:$dd[$w][$but] = $dd[$u][$but] + 1;
        $suiv[$w][$but] = $u;‖$suiv[$w][$but] = $u;
        $dd[$w][$but] = 1 + $dd[$u][$but];⟧
        $file.push_back($w);
      }
    }
  }
}
%% fonction
// Retirer une station morte, et ses voisines qui meurent à leur tour.
void $elague(int $s) {
  $mort[$s] = true;
  for (int $w : graph[$s]) {
    if (!$mort[$w] && --$degre[$w] == 1) $elague($w);
  }
}
%% fonction
std::pair<int, int> $ligne() {
  std::string $texte;
  if (!std::getline(std::cin, $texte)) std::exit(0);
  std::istringstream $flot($texte);
  int $x = 0, $y = 0;
  $flot >> $x >> $y;
  return {$x, $y};
}
%% fonction
void $dis(const std::string& $x) { std::cout << $x << '\n' << std::flush; }
%% fonction
// Le second gendarme garde la voisine du voleur qui a le plus de sorties.
int $garde(int $g, int $w) {
  if (⟦5:$dd[$g][$w] > 2‖2 < $dd[$g][$w]⟧) return $suiv[$g][$w];
  int $best = $w;
  for (int $t : graph[$w]) {
    if (graph[$t].size() > graph[$best].size()) $best = $t;
  }
  return $g == $best ? $g : $suiv[$g][$best];
}
%% fin
}  // namespace

int main() {
  for (int $s = 0; $s < NB_STATIONS; ++$s) {
    $parcours($s);
    $degre[$s] = static_cast<int>(graph[$s].size());
  }
  for (int $s = 0; $s < NB_STATIONS; ++$s)
    if (!$mort[$s] && $degre[$s] == 1) $elague($s);
  ⟦3:auto [$mode, $nombre] = $ligne();‖int $mode, $nombre;
  std::tie($mode, $nombre) = $ligne();⟧
  if ($mode <= 3) {
    while ($nombre-- > 0) {
      auto [$a, $b] = $ligne();
⟦6:      switch ($mode) {
        case 1: $dis($dd[$a][$b] == 1 ? "1" : "0"); break;
        case 2: $dis(std::to_string($dd[$a][$b]) + ' ' + std::to_string($a == $b ? $b : $suiv[$a][$b])); break;
        default: $dis($mort[$a] ? "1" : "0");
      }‖      if ($mode == 1) $dis($dd[$a][$b] == 1 ? "1" : "0");
      else if ($mode == 2) $dis(std::to_string($dd[$a][$b]) + ' ' + std::to_string($a == $b ? $b : $suiv[$a][$b]));
      else $dis($mort[$a] ? "1" : "0");⟧
    }
    return 0;
  }
  while ($nombre-- > 0) {
    int $g1 = 120, $g2 = 158, $w;
⟦6:    do {
      $dis(std::to_string($g1) + ' ' + std::to_string($g2));
      $w = $ligne().first;
      if ($w >= 0) {
        $g1 = $suiv[$g1][$w];
        $g2 = $garde($g2, $w);
      }
    } while ($w >= 0);‖    for (;;) {
      $dis(std::to_string($g1) + ' ' + std::to_string($g2));
      $w = $ligne().first;
      if ($w < 0) break;
      $g1 = $suiv[$g1][$w];
      $g2 = $garde($g2, $w);
    }⟧
  }
}
