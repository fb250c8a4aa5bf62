/*
 * Cuts the journal into lines on their way to the error stream, and tells the guet about those
 * that one of two parsers recognises.
 */
#include "brevano/journal_guette.h"

#include "brevano/coup_interdit.h"
#include "brevano/station_illisible.h"

JournalGuette::int_type JournalGuette::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char octet = traits_type::to_char_type(c);
  return xsputn(&octet, 1) == 1 ? c : traits_type::eof();
}

std::streamsize JournalGuette::xsputn(const char* s, std::streamsize n) {
  for (std::streamsize i = 0; i < n; ++i) {
    if (s[i] != '\n') {
      // ligne_ outlives the call, so a line written in pieces is still examined as one, up to its
      // first 200 bytes.
      if (ligne_.size() < 200) ligne_ += s[i];
      continue;
    }
    dit_au_guet(ligne_);
    ligne_.clear();
  }
  return erreur_->sputn(s, n);
}

void JournalGuette::dit_au_guet(const std::string& ligne) const {
  if (const auto note = note_du_coup_interdit(ligne)) guet_.dit(*note);
  if (const auto note = station_illisible(ligne, ce_qui_suit_())) guet_.dit(*note);
}
