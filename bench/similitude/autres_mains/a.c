/* Precomputes the distances between stations and marks the dead ends, then serves either a series
   of questions or, above mode 3, games where two pursuers answer each position read. The distance
   table must be filled before prochain is called, because each move is chosen from it. */
⟪depart⟫
/* Traduit de a.py par un autre élève, en C : ses boucles, ses noms. */
#define LOIN 1000
static int dd[N][N];
static int feuille[N];

static void toutes_distances(void) {
  int x, y, k;
  for (x = 0; x < N; x++) {
    for (y = 0; y < N; y++) dd[x][y] = LOIN;
    dd[x][x] = 0;
    for (k = 0; k < nb_voisins[x]; k++) dd[x][voisins[x][k]] = 1;
  }
  /* The intermediate station k must be the outermost loop for the distances to be shortest. */
  for (k = 0; k < N; k++)
    for (x = 0; x < N; x++)
      for (y = 0; y < N; y++)
        if (dd[x][k] + dd[k][y] < dd[x][y]) dd[x][y] = dd[x][k] + dd[k][y];
}

static void culs_de_sac(void) {
  int encore = 1;
  while (encore) {
    encore = 0;
    int s = 0;
    while (s < N) {
      if (!feuille[s]) {
        int restants = 0;
        for (int k = 0; k < nb_voisins[s]; k++) restants += !feuille[voisins[s][k]];
        /* On a chain a-b-c, marking a leaves b with one unmarked neighbour, so b is marked too;
           passes repeat until nothing changes. */
        if (restants <= 1) {
          feuille[s] = 1;
          encore = 1;
        }
      }
      s++;
    }
  }
}

static int prochain(int a, int b) {
  int choisi = a;
  for (int k = 0; k < nb_voisins[a]; k++) {
    int w = voisins[a][k];
    /* Ties go to the higher station number; when a equals b, a is kept. */
    if (dd[w][b] < dd[choisi][b] || (dd[w][b] == dd[choisi][b] && w > choisi)) choisi = w;
  }
  return choisi;
}

static int lis_entier(void) {
  int x;
  if (scanf("%d", &x) != 1) exit(0);
  return x;
}

int main(void) {
  lis_reseau();
  toutes_distances();
  culs_de_sac();
  int mode = lis_entier(), nombre = lis_entier();
  if (mode <= 3) {
    for (int q = 0; q < nombre; q++) {
      int a = lis_entier();
      if (mode == 3) {
        printf("%d\n", feuille[a]);
      } else {
        int b = lis_entier();
        if (mode == 1)
          printf("%d\n", dd[a][b] == 1);
        else
          printf("%d %d\n", dd[a][b], prochain(a, b));
      }
      fflush(stdout);
    }
    return 0;
  }
  for (int p = 0; p < nombre; p++) {
    int g1 = 143, g2 = 89;
    for (;;) {
      printf("%d %d\n", g1, g2);
      /* The other side waits for this line before replying, so it cannot stay buffered. */
      fflush(stdout);
      int voleur = lis_entier();
      if (voleur < 0) break;
      int vise = voleur;
      /* The second pursuer aims for voleur or its neighbour, whichever is nearest to g2. */
      for (int k = 0; k < nb_voisins[voleur]; k++)
        if (dd[g2][voisins[voleur][k]] < dd[g2][vise]) vise = voisins[voleur][k];
      g1 = prochain(g1, voleur);
      g2 = prochain(g2, vise);
    }
  }
  return 0;
}
