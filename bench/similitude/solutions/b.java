⟪depart⟫
%% decl
  static int[][] $dd = new int[N][N], $suiv = new int[N][N];
  static int[] $degre = new int[N];
  static boolean[] $mort = new boolean[N];
%% fonction
  // Un parcours en largeur depuis chaque arrivée : la distance, et par où
  // passer pour y aller.
  static void $parcours(int $but) {
    int[] $file = new int[N];
    int $tete = 0, $queue = 0;
    for (int $s = 0; $s < N; $s++) $dd[$s][$but] = -1;
    $dd[$but][$but] = 0;
    $suiv[$but][$but] = $but;
    $file[$queue++] = $but;
    while ($tete < $queue) {
      int $u = $file[$tete++];
      for (int $w : v.get($u)) {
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
  // Retirer une station morte, et ses voisines qui meurent à leur tour.
  static void $elague(int $s) {
    $mort[$s] = true;
    for (int $w : v.get($s)) {
      if (!$mort[$w] && --$degre[$w] == 1) $elague($w);
    }
  }
%% fonction
  static BufferedReader $in = new BufferedReader(new InputStreamReader(System.in));

  static int[] $ligne() throws IOException {
    String $texte = $in.readLine();
    if ($texte == null) System.exit(0);
    String[] $m = $texte.trim().split("\\s+");
    return new int[] {Integer.parseInt($m[0]), $m.length > 1 ? Integer.parseInt($m[1]) : 0};
  }
%% fonction
  static void $dis(String $x) {
    System.out.println($x);
    System.out.flush();
  }
%% fonction
  // Le second gendarme garde la voisine du voleur qui a le plus de sorties.
  static int $garde(int $g, int $w) {
    if (⟦5:$dd[$g][$w] > 2‖2 < $dd[$g][$w]⟧) return $suiv[$g][$w];
    int $best = $w;
    for (int $t : v.get($w)) {
      if (v.get($t).size() > v.get($best).size()) $best = $t;
    }
    return $g == $best ? $g : $suiv[$g][$best];
  }
%% fin
  public static void main(String[] args) throws IOException {
    lisReseau();
    for (int $s = 0; $s < N; $s++) {
      $parcours($s);
      $degre[$s] = v.get($s).size();
    }
    for (int $s = 0; $s < N; $s++)
      if (!$mort[$s] && $degre[$s] == 1) $elague($s);
    ⟦3:int[] $x = $ligne();
    int $mode = $x[0], $nombre = $x[1];‖int $mode, $nombre;
    int[] $x = $ligne();
    $mode = $x[0];
    $nombre = $x[1];⟧
    if ($mode <= 3) {
      while ($nombre-- > 0) {
        int[] $ab = $ligne();
        int $a = $ab[0], $b = $ab[1];
⟦6:        switch ($mode) {
          case 1: $dis($dd[$a][$b] == 1 ? "1" : "0"); break;
          case 2: $dis($dd[$a][$b] + " " + ($a == $b ? $b : $suiv[$a][$b])); break;
          default: $dis($mort[$a] ? "1" : "0");
        }‖        if ($mode == 1) $dis($dd[$a][$b] == 1 ? "1" : "0");
        else if ($mode == 2) $dis($dd[$a][$b] + " " + ($a == $b ? $b : $suiv[$a][$b]));
        else $dis($mort[$a] ? "1" : "0");⟧
      }
      return;
    }
    while ($nombre-- > 0) {
      int $g1 = 120, $g2 = 158, $w;
⟦6:      do {
        $dis($g1 + " " + $g2);
        $w = $ligne()[0];
        if ($w >= 0) {
          $g1 = $suiv[$g1][$w];
          $g2 = $garde($g2, $w);
        }
      } while ($w >= 0);‖      for (;;) {
        $dis($g1 + " " + $g2);
        $w = $ligne()[0];
        if ($w < 0) break;
        $g1 = $suiv[$g1][$w];
        $g2 = $garde($g2, $w);
      }⟧
    }
  }
}
