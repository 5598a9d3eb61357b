/*
 * Reads a whole file into a string, either plain or through zlib, and passes the result on only
 * after a UTF-8 check. Both readers test for existence and file type first, so those failures get
 * their own messages.
 */
#include "tools/wordloom-build/src/FileInput.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "tools/wordloom-build/src/BuildError.h"
#include "tools/wordloom-build/src/Utf8Text.h"

namespace wordloombuild {

namespace {

void requireUtf8(const std::filesystem::path& file, const std::string& text) {
  size_t badOffset = 0;
  if (!isValidUtf8(text, &badOffset))
    throw BuildError::inFile(file, "not valid UTF-8 (at byte " + std::to_string(badOffset) + ")");
}

}  // namespace

std::string readGzipUtf8File(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) throw BuildError::inFile(file, "file not found");
  if (!std::filesystem::is_regular_file(file, ec)) throw BuildError::inFile(file, "not a regular file");
  gzFile in = gzopen(file.c_str(), "rb");
  if (!in) throw BuildError::inFile(file, std::string("cannot open: ") + std::strerror(errno));
  std::string text;
  char buffer[1 << 16];
  int n = 0;
  while ((n = gzread(in, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  int status = Z_OK;
  // gzerror's text belongs to the open handle, so it is fetched and copied into a string before
  // gzclose releases it.
  const char* message = n < 0 ? gzerror(in, &status) : nullptr;
  const std::string error = message ? message : "";
  gzclose(in);
  if (n < 0) throw BuildError::inFile(file, "cannot decompress: " + error);
  requireUtf8(file, text);
  return text;
}

std::string readUtf8File(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) throw BuildError::inFile(file, "file not found");
  if (!std::filesystem::is_regular_file(file, ec)) throw BuildError::inFile(file, "not a regular file");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw BuildError::inFile(file, std::string("cannot open: ") + std::strerror(errno));
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // The input stream is tested, not the output one: inserting an empty file's buffer sets failbit
  // on the output, yet an empty file is valid and yields an empty string.
  if (in.bad()) throw BuildError::inFile(file, "read error");
  std::string text = std::move(bytes).str();
  requireUtf8(file, text);
  return text;
}

}  // namespace wordloombuild
