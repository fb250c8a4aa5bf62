/*
 * Stream buffers that refill with one read() when the input runs dry, and gather output until a
 * flush or a full buffer sends it through sync().
 */
#include "brevano/descripteurs.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

EntreeDescripteur::int_type EntreeDescripteur::underflow() {
  ssize_t n;
  do n = read(fd_, tampon_, sizeof tampon_);
  while (n < 0 && errno == EINTR);
  // End of input and a read error both come out as eof.
  if (n <= 0) return traits_type::eof();
  setg(tampon_, tampon_, tampon_ + n);
  return traits_type::to_int_type(tampon_[0]);
}

int SortieDescripteur::sync() {
  const char* debut = pbase();
  const char* const fin = pptr();
  // Emptied before writing, so a failed write leaves nothing behind to be sent again.
  setp(tampon_, tampon_ + sizeof tampon_);
  while (debut < fin) {
    const ssize_t n = write(fd_, debut, static_cast<std::size_t>(fin - debut));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return -1;
    debut += n;
  }
  return 0;
}

SortieDescripteur::int_type SortieDescripteur::overflow(int_type c) {
  // sync() is virtual, so a derived class sees the pending bytes here too; its success leaves room
  // for c.
  if (sync() != 0) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize SortieDescripteur::xsputn(const char* s, std::streamsize n) {
  // Le chemin de chaque ligne du protocole : elle tient dans la place libre.
  if (n <= epptr() - pptr()) {
    std::memcpy(pptr(), s, static_cast<std::size_t>(n));
    pbump(static_cast<int>(n));
    return n;
  }
  return std::streambuf::xsputn(s, n);
}
