#pragma once
// Reading input files whole, with errors that name the file.
#include <filesystem>
#include <string>

namespace wordloombuild {

// The file's bytes. Throws BuildError when it is missing, not a regular file or unreadable,
// and when it is not valid UTF-8 (every input of the builder is UTF-8 text).
std::string readUtf8File(const std::filesystem::path& file);

// The same for a file compressed with gzip (a ".gz" manual page); a file that is not compressed
// is read as it is.
std::string readGzipUtf8File(const std::filesystem::path& file);

}  // namespace wordloombuild
