⟪depart⟫
%% decl
  static int[][] $d = new int[N][N];
  static boolean[] $bout = new boolean[N];
%% fonction
  // Toutes les distances d'un coup (Floyd-Warshall).
  static void $floyd() {
    for (int $i = 0; $i < N; $i++)
      for (int $j = 0; $j < N; $j++) $d[$i][$j] = $i == $j ? 0 : 1000;
    for (int $i = 0; $i < N; $i++)
      for (int $t : v.get($i)) $d[$i][$t] = 1;
⟦6:    for (int $k = 0; $k < N; $k++)
      for (int $i = 0; $i < N; $i++)
        for (int $j = 0; $j < N; $j++)
          if (⟦5:$d[$i][$k] + $d[$k][$j] < $d[$i][$j]‖$d[$i][$j] > $d[$k][$j] + $d[$i][$k]⟧) $d[$i][$j] = $d[$i][$k] + $d[$k][$j];‖    int $k = 0;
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
  // Une station est un bout si elle tombe quand on retire les culs-de-sac,
  // passe après passe, jusqu'à ce que rien ne change.
  static void $bouts() {
    boolean $change = true;
    while ($change) {
      $change = false;
      for (int $s = 0; $s < N; $s++) {
        if ($bout[$s]) continue;
        int $vivants = 0;
        for (int $t : v.get($s)) $vivants += $bout[$t] ? 0 : 1;
        if ($vivants <= 1) {
          $bout[$s] = true;
          $change = true;
        }
      }
    }
  }
%% fonction
  // Le voisin de a le plus proche de b, le plus grand numéro à égalité.
  static int $pas(int $a, int $b) {
    int $meilleur = $a;
    for (int $t : v.get($a)) {
      if (⟦5:$d[$t][$b] < $d[$meilleur][$b] || ($d[$t][$b] == $d[$meilleur][$b] && $t > $meilleur)‖$d[$meilleur][$b] > $d[$t][$b] || ($t > $meilleur && $d[$meilleur][$b] == $d[$t][$b])⟧) $meilleur = $t;
    }
    return $meilleur;
  }
%% fonction
  static java.util.Scanner $entree = new java.util.Scanner(System.in);

  static int $lire() {
    if (!$entree.hasNextInt()) System.exit(0);
    return $entree.nextInt();
  }
%% fin
  public static void main(String[] args) {
    lisReseau();
    $floyd();
    $bouts();
    ⟦3:int $mode = $lire(), $nombre = $lire();‖int $mode, $nombre;
    $mode = $lire();
    $nombre = $lire();⟧
    for (int $q = 0; $q < $nombre && $mode <= 3; $q++) {
      int $a = $lire();
      if ($mode == 3) System.out.println($bout[$a] ? 1 : 0);
      else {
        int $b = $lire();
        if ($mode == 1) System.out.println($d[$a][$b] == 1 ? 1 : 0);
        else System.out.println($d[$a][$b] + " " + $pas($a, $b));
      }
      System.out.flush();
    }
    for (int $p = 0; $p < $nombre && $mode > 3; $p++) {
      int $c1 = 143, $c2 = 89;
      for (;;) {
        System.out.println($c1 + " " + $c2);
        System.out.flush();
        int $w = $lire();
        if ($w < 0) break;
        // le premier poursuit, le second coupe la route par un voisin du voleur
        int $cible = $w;
        for (int $t : v.get($w))
          if ($d[$c2][$t] < $d[$c2][$cible]) $cible = $t;
        $c1 = $pas($c1, $w);
        $c2 = $pas($c2, $cible);
      }
    }
  }
}
