// Les tableaux de char* terminés par nullptr qu'attendent exec et
// posix_spawn, faits d'une liste de chaînes (qui doit leur survivre).
#pragma once

#include <string>
#include <vector>

inline std::vector<char*> pointeurs(const std::vector<std::string>& textes) {
  std::vector<char*> p;
  for (const auto& t : textes) p.push_back(const_cast<char*>(t.c_str()));
  p.push_back(nullptr);
  return p;
}
