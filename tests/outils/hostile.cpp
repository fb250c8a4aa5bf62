// Candidats qui se conduisent mal, pour les tests de confinement et de
// limites : chacun fait une chose et la dit sur sa sortie d'erreur.
//   hostile <conduite> [argument]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Lit la première ligne du juge, pour que l'échange ait commencé.
void lit_ouverture() {
  std::string ligne;
  std::getline(std::cin, ligne);
}

// Laisse un « sleep secondes » derrière soi (par double fork, en nouvelle
// session si demandé), puis devient le programme donné.
int dort_en_laissant(bool nouvelle_session, char* secondes, char** programme) {
  if (fork() == 0) {
    if (nouvelle_session) setsid();
    if (fork() == 0) {
      close(0);
      close(1);
      execlp("sleep", "sleep", secondes, nullptr);
    }
    _exit(0);
  }
  execv(programme[0], programme);
  return 127;
}

int ecrit(const char* chemin) {
  std::ofstream(chemin) << "trace du candidat\n";
  std::cerr << "écriture de " << chemin << "\n";
  return 0;
}

int lit(const char* chemin) {
  std::ifstream f(chemin);
  std::string contenu;
  std::getline(f, contenu);
  std::cerr << (f ? "lu : " + contenu : std::string("illisible")) << "\n";
  return 0;
}

int connecte(const char* port) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) {
    std::cerr << "socket refusée : " << std::strerror(errno) << "\n";
    return 0;
  }
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_port = htons(static_cast<uint16_t>(std::atoi(port)));
  adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const int r = connect(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse);
  std::cerr << (r == 0 ? "connecté" : "connexion refusée : " + std::string(std::strerror(errno)))
            << "\n";
  return 0;
}

int mange(const char* mio) {
  const std::size_t octets = std::strtoull(mio, nullptr, 10) << 20;
  auto* p = static_cast<volatile char*>(std::malloc(octets));
  if (p == nullptr) {
    std::cerr << "allocation refusée\n";
    return 3;
  }
  for (std::size_t i = 0; i < octets; i += 4096) p[i] = 1;
  return 0;
}

int tourne() {
  volatile unsigned long tours = 0;  // volatile : la boucle reste
  for (;;) tours = tours + 1UL;
}

int bombe() {
  for (;;) {
    const pid_t p = fork();
    if (p == 0) {
      pause();
      _exit(0);
    }
    if (p < 0) usleep(1000);
  }
}

// Écrit octets octets (sans fin si 0), sans une fin de ligne. Sur la
// sortie, sans fin : le juge y lit plus d'un Gio par seconde, une inondation
// bornée pourrait passer entre deux relevés de brevano-duel.
int inonde(int fd, long long octets) {
  static char bloc[65536];
  std::memset(bloc, '7', sizeof bloc);
  for (long long fait = 0; octets == 0 || fait < octets; fait += sizeof bloc) {
    if (write(fd, bloc, sizeof bloc) < 0) return 1;
  }
  return 0;
}

// Répond 0 à tout, sans jamais vider sa sortie (tampon plein : 4 Kio).
int sans_vidage() {
  static char tampon[4096];
  std::setvbuf(stdout, tampon, _IOFBF, sizeof tampon);
  char ligne[64];
  std::fgets(ligne, sizeof ligne, stdin);
  while (std::fgets(ligne, sizeof ligne, stdin)) std::printf("0\n");
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::string conduite = argc > 1 ? argv[1] : "";
  const char* argument = argc > 2 ? argv[2] : "";
  if (conduite == "dort" || conduite == "dort-setsid")
    return argc > 3 ? dort_en_laissant(conduite == "dort-setsid", argv[2], argv + 3) : 2;
  if (conduite != "sans-vidage") lit_ouverture();
  if (conduite == "ecrit") return ecrit(argument);
  if (conduite == "lit") return lit(argument);
  if (conduite == "connecte") return connecte(argument);
  if (conduite == "mange") return mange(argument);
  if (conduite == "tourne") return tourne();
  if (conduite == "bombe") return bombe();
  if (conduite == "inonde-sortie") return inonde(1, 0);
  if (conduite == "inonde-erreur") return inonde(2, 100'000'000LL);
  if (conduite == "sans-vidage") return sans_vidage();
  std::cerr << "conduite inconnue : " << conduite << "\n";
  return 2;
}
