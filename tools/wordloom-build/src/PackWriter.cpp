/*
 * Turns a finished pack folder into what the store serves: a descriptor file, a zip archive, the
 * archive's hash and an entry in the store index. The order matters: writePackInfo has to run
 * before writePackArchive, which refuses a folder without the descriptor, and the hash has to be
 * taken from the finished archive and put into the descriptor before updateStoreIndex. Descriptor,
 * archive and index are each written to a temporary file in the target's folder and renamed, so a
 * failed write leaves an existing target as it was.
 */
#include "tools/wordloom-build/src/PackWriter.h"

#include <minizip/zip.h>
#include <openssl/evp.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>

#include "tools/wordloom-build/src/BuildError.h"
#include "tools/wordloom-build/src/FileInput.h"
#include "tools/wordloom-build/src/OutputFolder.h"
#include "tools/wordloom-build/src/ReferenceFolderWriter.h"

namespace wordloombuild {
namespace {

// The process id keeps two builds that run at once from sharing a temporary file: for process 412,
// `index-3.json` gives `.index-3.json.partial-412`. Being in the same folder, it can be renamed
// onto the target.
std::filesystem::path temporaryBeside(const std::filesystem::path& file) {
  return file.parent_path() / ("." + file.filename().string() + ".partial-" + std::to_string(::getpid()));
}

// Writes the bytes to a temporary file beside `file` and renames it into place.
void writeFileAtomically(const std::filesystem::path& file, const std::string& bytes) {
  const std::filesystem::path temporary = temporaryBeside(file);
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Closed before the test, because buffered bytes may reach the disk only now and a full disk
    // would show up here.
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      throw BuildError::inFile(file, "cannot write");
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    throw BuildError::inFile(file, "cannot move into place: " + ec.message());
  }
}

// ordered_json keeps the keys in the order they are added, so equal descriptors give equal text.
// The hash is left out for the file that goes inside the archive.
nlohmann::ordered_json descriptorJson(const PackDescriptor& d, bool withHash) {
  nlohmann::ordered_json j;
  if (withHash) j["hash"] = d.hash;
  j["href"] = d.href;
  j["name"] = d.name;
  j["shortname"] = d.shortName;
  j["date"] = d.date;
  j["jsonformat"] = kPackJsonFormat;
  return j;
}

std::string readBinary(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw BuildError::inFile(file, std::string("cannot open: ") + std::strerror(errno));
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reaching the end of the file sets other flags; bad() singles out a real read error, which
  // would otherwise pass as a shorter file.
  if (in.bad()) throw BuildError::inFile(file, "read error");
  return bytes;
}

void addArchiveEntry(zipFile zip, const std::string& name, const std::string& bytes,
                     const std::filesystem::path& archive) {
  // Zeroed so that no field varies between runs. Months count from 0, so with the two values below
  // the time stamp is 1 January 1980, 00:00.
  zip_fileinfo info = {};
  info.tmz_date.tm_year = 1980;  // the earliest time a zip entry holds: the archive is reproducible
  info.tmz_date.tm_mday = 1;
  // The calls are chained with ||, so a failed step keeps the later ones from running. The zip
  // handle stays open on a throw; the caller closes it.
  if (zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9,
                            bytes.size() >= 0xFFFFFFFFu) != ZIP_OK ||
      zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())) != ZIP_OK ||
      zipCloseFileInZip(zip) != ZIP_OK)
    throw BuildError::inFile(archive, "cannot write the entry " + name);
}

}  // namespace

std::string packHref(const std::string& shortName) { return "languages/" + shortName + ".zip"; }

void writePackInfo(const std::filesystem::path& packFolder, const PackDescriptor& descriptor) {
  writeFileAtomically(packFolder / kPackInfoName, descriptorJson(descriptor, false).dump(2) + "\n");
}

std::vector<std::string> packEntryNames(const std::filesystem::path& packFolder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(packFolder, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!it->is_regular_file() || name == kBuiltFolderMarkerName || name == kEvaluationPhrasesName) continue;
    names.push_back(name);
  }
  // Catches a folder that could not be opened as well as a listing that stopped halfway, so a
  // partial list is not returned as a whole one.
  if (ec) throw BuildError::inFile(packFolder, "cannot list: " + ec.message());
  // A directory listing has no promised order; sorting makes the archive's entry order repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

void writePackArchive(const std::filesystem::path& packFolder, const std::filesystem::path& archive) {
  const std::vector<std::string> names = packEntryNames(packFolder);
  if (std::find(names.begin(), names.end(), kPackInfoName) == names.end())
    throw BuildError::inFile(packFolder, "holds no info.json");
  std::error_code ec;
  std::filesystem::create_directories(archive.parent_path(), ec);
  if (ec) throw BuildError::inFile(archive.parent_path(), "cannot create: " + ec.message());
  const std::filesystem::path temporary = temporaryBeside(archive);
  zipFile zip = zipOpen64(temporary.c_str(), APPEND_STATUS_CREATE);
  if (!zip) throw BuildError::inFile(archive, "cannot create the archive");
  // A throw from reading a file or adding an entry must still close the zip handle before the
  // temporary file is removed; the error then goes on to the caller unchanged.
  try {
    for (const std::string& name : names) addArchiveEntry(zip, name, readBinary(packFolder / name), archive);
  } catch (...) {
    zipClose(zip, nullptr);
    std::filesystem::remove(temporary, ec);
    throw;
  }
  // Closing writes the archive's central directory, so the file is not a usable zip until this
  // succeeds, and the rename has to wait for it.
  if (zipClose(zip, nullptr) != ZIP_OK) {
    std::filesystem::remove(temporary, ec);
    throw BuildError::inFile(archive, "cannot finish the archive");
  }
  std::filesystem::rename(temporary, archive, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    throw BuildError::inFile(archive, "cannot move into place: " + ec.message());
  }
}

std::string sha256File(const std::filesystem::path& file) {
  const std::string bytes = readBinary(file);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1)
    throw BuildError::inFile(file, "cannot compute its SHA-256");
  static const char* const kHex = "0123456789abcdef";
  std::string hex;
  // Each byte gives two digits, high half first: 0x3f becomes `3` and `f`. SHA-256 has 32 bytes,
  // hence 64 digits.
  for (unsigned int i = 0; i < length; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0xF];
  }
  return hex;
}

// Creates no folder, so `store` must exist already; writePackArchive brings that about when the
// archive goes below it. The descriptor's hash has to be filled in by the caller.
void updateStoreIndex(const std::filesystem::path& store, const PackDescriptor& descriptor) {
  const std::filesystem::path index = store / kStoreIndexName;
  // The starting document when there is no index yet.
  nlohmann::ordered_json doc = {{"packs", nlohmann::ordered_json::array()}};
  std::error_code ec;
  if (std::filesystem::exists(index, ec)) {
    try {
      doc = nlohmann::ordered_json::parse(readUtf8File(index));
    } catch (const nlohmann::json::parse_error& e) {
      throw BuildError::inFile(index, std::string("malformed JSON, left as it is: ") + e.what());
    }
    if (!doc.is_object() || !doc.contains("packs") || !doc["packs"].is_array())
      throw BuildError::inFile(index, "not a pack index ({\"packs\": [...]}), left as it is");
  }
  nlohmann::ordered_json packs = nlohmann::ordered_json::array();
  // Drops each entry with this short name, so duplicates shrink to the one added below. Entries
  // without a short name are kept as they are.
  for (const auto& pack : doc["packs"])
    if (!(pack.is_object() && pack.contains("shortname") && pack["shortname"] == descriptor.shortName))
      packs.push_back(pack);
  packs.push_back(descriptorJson(descriptor, true));
  // Entries without a text short name get an empty key and sort first, and the stable sort keeps
  // their order. Adding `es` to `de`, `fr` gives `de`, `es`, `fr`.
  std::stable_sort(packs.begin(), packs.end(), [](const auto& a, const auto& b) {
    const auto key = [](const nlohmann::ordered_json& p) {
      return p.is_object() && p.contains("shortname") && p["shortname"].is_string() ? p["shortname"].get<std::string>()
                                                                                    : std::string();
    };
    return key(a) < key(b);
  });
  // Replaces just this key; other keys of the index document survive the rewrite.
  doc["packs"] = std::move(packs);
  writeFileAtomically(index, doc.dump(2) + "\n");
}

std::string todayUtc() {
  const std::time_t now = std::time(nullptr);
  std::tm utc = {};
  gmtime_r(&now, &utc);
  // The date takes 10 characters and the closing null, 11 of the 16.
  char buffer[16];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d", &utc);
  return buffer;
}

}  // namespace wordloombuild
