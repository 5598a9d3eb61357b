// Version files: "<key>\t<decimal>" lines, read leniently and written atomically.
#include "version.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "schema_internal.h"
#include "util.h"

using lexicon::directoryOf;

namespace {

// A write may take fewer bytes than asked, so the loop goes on from `done` until everything is
// out.
bool writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      // Interrupted before any byte was taken: `done` has not moved, so the same range is tried
      // again.
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Parses "<key> <decimal>": a key, white space of any kind and a decimal number (the files are
// written with one tab; blanks around them and a trailing carriage return are allowed).
bool parseVersionLine(const std::string& line, std::string* key, int* value) {
  const char* blanks = " \t\r\v\f";
  const size_t keyStart = line.find_first_not_of(blanks);
  // For a blank line keyStart is npos, and a search from there also answers npos, so the check can
  // wait until after both searches.
  const size_t keyEnd = line.find_first_of(blanks, keyStart);
  if (keyStart == std::string::npos || keyEnd == std::string::npos) {
    return false;
  }
  *key = line.substr(keyStart, keyEnd - keyStart);
  const char* start = line.c_str() + keyEnd;  // strtol skips the white space itself
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it, so an old ERANGE would otherwise reject a
  // good number.
  errno = 0;
  long parsed = std::strtol(start, &end, 10);
  // No digits leave end at start. The int limits matter where long is wider: 3000000000 parses
  // there without ERANGE but does not fit.
  if (end == start || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) {
    return false;
  }
  while (*end == ' ' || *end == '\t' || *end == '\r') {
    end++;
  }
  // Anything left after the number refuses the line: for "schema 12x" the parse stops at the x.
  if (*end != '\0') {
    return false;
  }
  *value = static_cast<int>(parsed);
  return true;
}

bool isBlank(const std::string& line) { return line.find_first_not_of(" \t\r") == std::string::npos; }

}  // namespace

FeVersion* feVersionCreate(int schema, int vocab, int ngram) {
  auto* version = static_cast<FeVersion*>(feCalloc(1, sizeof(FeVersion)));
  version->schema = schema;
  version->vocab = vocab;
  version->ngram = ngram;
  return version;
}

void feVersionFree(FeVersion** version) {
  if (version != nullptr) {
    std::free(*version);
    *version = nullptr;
  }
}

FeVersion* feReadVersion(const char* path, int* err) {
  _feSetErr(err, FE_OK);
  // Created before the file is opened, so that each return path has a version to hand back.
  FeVersion* version = feVersionCreate(0, 0, 0);
  FILE* file = path != nullptr ? std::fopen(path, "r") : nullptr;
  if (file == nullptr) {
    _feSetErr(err, FE_ERR_OPEN_FILE);
    return version;
  }
  // These let the first value replace the initial 0 even when it is smaller: a lone "vocab -5" is
  // kept as -5, not as 0.
  bool seenSchema = false, seenVocab = false, seenNgram = false;
  bool malformed = false;
  char* buffer = nullptr;
  size_t capacity = 0;
  ssize_t length;
  while ((length = ::getline(&buffer, &capacity, file)) >= 0) {
    std::string line(buffer, static_cast<size_t>(length));
    // The last line may lack its newline.
    if (!line.empty() && line.back() == '\n') {
      line.pop_back();
    }
    if (isBlank(line)) {
      continue;
    }
    std::string key;
    int value = 0;
    if (!parseVersionLine(line, &key, &value)) {
      // The bad line is only noted and reading goes on. This happens before the key is looked at,
      // so an unknown key without a number counts too.
      malformed = true;
      continue;
    }
    auto keep = [value](int* slot, bool* seen) {
      if (!*seen || value > *slot) {
        *slot = value;
      }
      *seen = true;
    };
    if (key == "schema") {
      keep(&version->schema, &seenSchema);
    } else if (key == "vocab") {
      keep(&version->vocab, &seenVocab);
    } else if (key == "ngram") {
      keep(&version->ngram, &seenNgram);
    }
  }
  // getline answers -1 both at the end of the file and on a read error; only ferror tells them
  // apart.
  if (std::ferror(file)) {
    malformed = true;
  }
  std::free(buffer);
  std::fclose(file);
  if (malformed) {
    _feSetErr(err, FE_ERR_VERSION_MALFORMED);
  }
  return version;
}

bool feWriteVersion(const FeVersion* version, const char* path, int* err) {
  _feSetErr(err, FE_OK);
  std::string text;
  // A number left out reads back as 0, so a version holding zeros survives the round trip.
  auto line = [&text](const char* key, int value) {
    if (value > 0) {
      text += key;
      text += '\t';
      text += std::to_string(value);
      text += '\n';
    }
  };
  line("schema", version->schema);
  line("vocab", version->vocab);
  line("ngram", version->ngram);

  // Being in the same directory keeps both names on one file system, which rename needs.
  std::string tmpPath = std::string(path) + ".tmp";
  int fd = ::open(tmpPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    _feSetErr(err, FE_ERR_WRITE_FILE);
    return false;
  }
  // The data must reach the disk before the rename, or a crash could leave the new name on an
  // incomplete file.
  bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
  // close stands first so that it runs even when the write failed; the other order would leak the
  // descriptor.
  ok = (::close(fd) == 0) && ok;
  if (ok) {
    ok = std::rename(tmpPath.c_str(), path) == 0;
  }
  if (!ok) {
    ::unlink(tmpPath.c_str());
    _feSetErr(err, FE_ERR_WRITE_FILE);
    return false;
  }
  // Make the rename itself durable.
  int dirFd = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new file is already in place here, so a failure to open or sync the directory does not
  // change the answer.
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

bool feVersionEquals(const FeVersion* a, const FeVersion* b) {
  return a->schema == b->schema && a->vocab == b->vocab && a->ngram == b->ngram;
}
