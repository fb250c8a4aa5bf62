⟪depart⟫
  // Traduit de a.py par un autre élève : ses boucles, ses noms, sa lecture.
  static final int LOIN = 1000;
  static int[][] dd;
  static boolean[] feuille;
  static BufferedReader lecteur = new BufferedReader(new InputStreamReader(System.in));

  static int[][] toutesDistances() {
    int[][] m = new int[N][N];
    int x = 0;
    while (x < N) {
      int y = 0;
      while (y < N) {
        m[x][y] = (x == y) ? 0 : LOIN;
        y++;
      }
      for (int w : v.get(x)) m[x][w] = 1;
      x++;
    }
    for (int k = 0; k < N; ++k) {
      for (int i = 0; i < N; ++i) {
        for (int j = 0; j < N; ++j) {
          if (m[i][k] + m[k][j] < m[i][j]) {
            m[i][j] = m[i][k] + m[k][j];
          }
        }
      }
    }
    return m;
  }

  static boolean[] culsDeSac() {
    boolean[] f = new boolean[N];
    boolean encore = true;
    while (encore) {
      encore = false;
      for (int s = 0; s < N; ++s) {
        if (!f[s]) {
          int restants = 0;
          for (int w : v.get(s)) {
            if (!f[w]) restants++;
          }
          if (restants <= 1) {
            f[s] = true;
            encore = true;
          }
        }
      }
    }
    return f;
  }

  static int prochain(int a, int b) {
    int choisi = a;
    for (int w : v.get(a)) {
      boolean plusPres = dd[w][b] < dd[choisi][b];
      boolean egal = dd[w][b] == dd[choisi][b] && w > choisi;
      if (plusPres || egal) choisi = w;
    }
    return choisi;
  }

  static String[] ligne() throws IOException {
    String l = lecteur.readLine();
    if (l == null) System.exit(0);
    return l.trim().split("\\s+");
  }

  public static void main(String[] args) throws IOException {
    lisReseau();
    dd = toutesDistances();
    feuille = culsDeSac();
    String[] premiere = ligne();
    int mode = Integer.parseInt(premiere[0]);
    int nombre = Integer.parseInt(premiere[1]);
    PrintWriter sortie = new PrintWriter(System.out, true);
    if (mode <= 3) {
      for (int q = 0; q < nombre; q++) {
        String[] mots = ligne();
        int a = Integer.parseInt(mots[0]);
        switch (mode) {
          case 3:
            sortie.println(feuille[a] ? 1 : 0);
            break;
          case 1:
            sortie.println(dd[a][Integer.parseInt(mots[1])] == 1 ? 1 : 0);
            break;
          default:
            int b = Integer.parseInt(mots[1]);
            sortie.println(dd[a][b] + " " + prochain(a, b));
        }
      }
      return;
    }
    for (int p = 0; p < nombre; p++) {
      int g1 = 143, g2 = 89;
      while (true) {
        sortie.println(g1 + " " + g2);
        int voleur = Integer.parseInt(ligne()[0]);
        if (voleur < 0) break;
        int vise = voleur;
        for (int w : v.get(voleur)) {
          if (dd[g2][w] < dd[g2][vise]) vise = w;
        }
        g1 = prochain(g1, voleur);
        g2 = prochain(g2, vise);
      }
    }
  }
}
