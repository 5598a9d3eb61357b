#include "tools/wordloom-build/src/FileInput.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "tools/wordloom-build/src/BuildError.h"
#include "tools/wordloom-build/src/Utf8Text.h"

namespace wordloombuild {

std::string readUtf8File(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) throw BuildError::inFile(file, "file not found");
  if (!std::filesystem::is_regular_file(file, ec)) throw BuildError::inFile(file, "not a regular file");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw BuildError::inFile(file, std::string("cannot open: ") + std::strerror(errno));
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) throw BuildError::inFile(file, "read error");
  std::string text = std::move(bytes).str();
  size_t badOffset = 0;
  if (!isValidUtf8(text, &badOffset))
    throw BuildError::inFile(file, "not valid UTF-8 (at byte " + std::to_string(badOffset) + ")");
  return text;
}

}  // namespace wordloombuild
