#include "lecture/fin_de_programme.h"

#include <iterator>

namespace {

// Les noms des signaux de Linux, par numéro (ceux que sigabbrev_np donne),
// pour qu'une page dise la même chose que brevano-duel.
constexpr const char* NOMS[] = {"",       "HUP",  "INT",    "QUIT", "ILL",   "TRAP", "ABRT", "BUS",
                                "FPE",    "KILL", "USR1",   "SEGV", "USR2",  "PIPE", "ALRM", "TERM",
                                "STKFLT", "CHLD", "CONT",   "STOP", "TSTP",  "TTIN", "TTOU", "URG",
                                "XCPU",   "XFSZ", "VTALRM", "PROF", "WINCH", "POLL", "PWR",  "SYS"};

}  // namespace

std::string nom_du_signal(int signal) {
  if (signal <= 0 || signal >= static_cast<int>(std::size(NOMS))) return "";
  return NOMS[signal];
}

std::string en_clair(const FinDeProgramme& fin) {
  if (fin.signal == 0) return "terminé avec le statut " + std::to_string(fin.statut);
  const std::string nom = nom_du_signal(fin.signal);
  return "tué par le signal " + std::to_string(fin.signal) +
         (nom.empty() ? "" : " (SIG" + nom + ")");
}
