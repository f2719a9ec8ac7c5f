/*
 * Makes random tokens, hashes bytes and compares strings in constant time, with one hex writer
 * giving tokens and hashes the same lower-case form.
 */
#include "server/secret.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sys/random.h>

#include <cerrno>
#include <stdexcept>

namespace server {

namespace {
std::string hex(const unsigned char* p, size_t n) {
  static const char* d = "0123456789abcdef";
  std::string s;
  s.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    s += d[p[i] >> 4];
    s += d[p[i] & 15];
  }
  return s;
}
}  // namespace

std::string newSecret() {
  unsigned char b[32];
  size_t got = 0;
  while (got < sizeof b) {
    // The kernel may return fewer bytes than asked or be interrupted by a signal, so the loop
    // continues from what it has.
    ssize_t n = getrandom(b + got, sizeof b - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("no random bytes from the kernel");
    got += static_cast<size_t>(n);
  }
  return hex(b, sizeof b);
}

std::string sha256Hex(std::string_view bytes) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (!EVP_Digest(bytes.data(), bytes.size(), md, &n, EVP_sha256(), nullptr))
    throw std::runtime_error("SHA-256 failed");
  return hex(md, n);
}

bool sameSecret(std::string_view a, std::string_view b) {
  // CRYPTO_memcmp needs equal lengths, so sizes are compared first.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace server
