/*
 * Feeds the file chunk by chunk through an OpenSSL digest context and turns the result into text;
 * any failure on the way gives no value.
 */
#include "Orvala/LanguagePacks/FileDigest.h"

#include <openssl/evp.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>

namespace orvala {

std::optional<std::string> sha256OfFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) return std::nullopt;
  std::array<char, 4096> buffer{};
  // The last read usually comes up short and sets the fail bit, yet its bytes still count: 5000
  // bytes arrive as 4096 and then 904.
  while (in) {
    in.read(buffer.data(), buffer.size());
    const std::streamsize count = in.gcount();
    if (count > 0 && EVP_DigestUpdate(context.get(), buffer.data(), static_cast<size_t>(count)) != 1)
      return std::nullopt;
  }
  // The loop also ends on a read error; only a true end of file may yield a digest.
  if (in.bad() || !in.eof()) return std::nullopt;
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1) return std::nullopt;
  std::string hex;
  hex.reserve(length * 2);
  static constexpr char digits[] = "0123456789abcdef";
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: 0xa5 becomes "a5".
    hex.push_back(digits[digest[i] >> 4]);
    hex.push_back(digits[digest[i] & 0xf]);
  }
  return hex;
}

}  // namespace orvala
