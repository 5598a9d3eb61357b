#pragma once
// SHA-256 of a downloaded file, read as a stream in 4096-byte chunks so that a large archive is
// never held in memory whole.

#include <filesystem>
#include <optional>
#include <string>

namespace orvala {

// 64 lower-case hexadecimal digits, or nothing when the file cannot be opened or read to its end.
std::optional<std::string> sha256OfFile(const std::filesystem::path& file);

}  // namespace orvala
