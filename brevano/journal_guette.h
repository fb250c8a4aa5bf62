// Le journal du juge enregistreur, passé tel quel à l'erreur standard ;
// certaines de ses lignes sont de plus dites au guet, en clair : un coup
// interdit (stations nommées, voisines comprises), la station d'un gendarme
// illisible avec ce qui suivait dans l'entrée du juge.
#pragma once

#include <functional>
#include <streambuf>
#include <string>
#include <string_view>

#include "brevano/guet.h"

class JournalGuette : public std::streambuf {
 public:
  // ce_qui_suit : ce que le juge n'a pas lu de la ligne en cours de son entrée.
  JournalGuette(std::streambuf* erreur, const Guet& guet,
                std::function<std::string_view()> ce_qui_suit)
      : erreur_(erreur), guet_(guet), ce_qui_suit_(std::move(ce_qui_suit)) {}

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override { return erreur_->pubsync(); }

 private:
  void dit_au_guet(const std::string& ligne) const;

  std::streambuf* erreur_;
  const Guet& guet_;
  std::function<std::string_view()> ce_qui_suit_;
  std::string ligne_;
};
