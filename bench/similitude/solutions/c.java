⟪depart⟫
%% decl
  static int[][] $memo = new int[N][];
  static boolean[] $impasse = new boolean[N];
%% fonction
  // Les distances depuis s, calculées la première fois qu'on en a besoin.
  static int[] $depuis(int $s) {
    if ($memo[$s] == null) {
      int[] $m = new int[N];
      java.util.Arrays.fill($m, Integer.MAX_VALUE / 2);
      int[] $pile = new int[N];
      int $n = 0;
      $m[$s] = 0;
      $pile[$n++] = $s;
⟦6:      for (int $k = 0; $k < $n; $k++) {
        int $x = $pile[$k];‖      int $k = 0;
      while ($k < $n) {
        int $x = $pile[$k++];⟧
        for (int $y : v.get($x)) {
          if (⟦5:$m[$y] > $m[$x] + 1‖$m[$x] + 1 < $m[$y]⟧) {
            $m[$y] = $m[$x] + 1;
            $pile[$n++] = $y;
          }
        }
      }
      $memo[$s] = $m;
    }
    return $memo[$s];
  }
%% fonction
  // Depuis chaque cul-de-sac, on remonte la ligne jusqu'au premier
  // embranchement.
  static void $impasses() {
    for (int $s = 0; $s < N; $s++) {
      if (v.get($s).size() != 1) continue;
      int $avant = -1, $ici = $s;
      while (!$impasse[$ici] && v.get($ici).size() <= 2) {
        $impasse[$ici] = true;
        if (v.get($ici).size() == 1 && $avant >= 0) break;
        int $apres = v.get($ici).get(0) == $avant ? v.get($ici).get(1) : v.get($ici).get(0);
        ⟦5:$avant = $ici;
        $ici = $apres;‖$ici = $apres + 0 * ($avant = $ici);⟧
      }
    }
  }
%% fonction
  // Le prochain pas de a vers b : la première voisine qui rapproche.
  static int $vers(int $a, int $b) {
    int[] $db = $depuis($b);
    for (int $y : v.get($a))
      if ($db[$y] < $db[$a]) return $y;
    return $a;
  }
%% fonction
  // Où le voleur ira sans doute : sa voisine la plus loin du gendarme le plus
  // proche.
  static int $fuite(int $w, int $g1, int $g2) {
    int $loin = $w, $score = -1;
    for (int $y : v.get($w)) {
      ⟦5:int $e = Math.min($depuis($g1)[$y], $depuis($g2)[$y]);‖int $e = $depuis($g2)[$y];
      if ($depuis($g1)[$y] < $e) $e = $depuis($g1)[$y];⟧
      if (!$impasse[$y] && $e > $score) {
        $score = $e;
        $loin = $y;
      }
    }
    return $loin;
  }
%% fin
  public static void main(String[] args) {
    ⟦3:java.util.Scanner $in = new java.util.Scanner(System.in);
    lisReseau();‖lisReseau();
    java.util.Scanner $in = new java.util.Scanner(System.in);⟧
    $impasses();
    int $mode = $in.nextInt(), $nombre = $in.nextInt();
    for (int $i = 0; $i < $nombre; $i++) {
      String $buf;
      if ($mode == 3) {
        $buf = $impasse[$in.nextInt()] ? "1" : "0";
      } else if ($mode < 3) {
        int $a = $in.nextInt(), $b = $in.nextInt();
        int $dist = $depuis($b)[$a];
        if ($mode == 1) $buf = $dist == 1 ? "1" : "0";
        else $buf = $dist + " " + ($a == $b ? $b : $vers($a, $b));
      } else {
        int $g1 = 130, $g2 = 196, $w = 0;
⟦6:        while ($w >= 0) {
          System.out.println($g1 + " " + $g2);
          System.out.flush();
          $w = $in.nextInt();
          if ($w < 0) break;‖        for (;;) {
          System.out.println($g1 + " " + $g2);
          System.out.flush();
          if (($w = $in.nextInt()) < 0) break;⟧
          int $f = $fuite($w, $g1, $g2);
          $g1 = $vers($g1, $f);
          $g2 = $vers($g2, $depuis($g1)[$w] <= 1 ? $w : $f);
        }
        continue;
      }
      System.out.println($buf);
      System.out.flush();
    }
  }
}
