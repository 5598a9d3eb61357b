/*
 * Builds an output folder under a temporary name next to its destination and swaps it in by
 * renames, so a half-written result does not show at the destination. The constructor resolves and
 * checks the path and creates the staging folder; the caller fills that folder and then calls
 * commit(), and without a successful commit the destructor deletes it. The marker file links one
 * build to the next: commit() lists there what this build wrote, and a later commit() reads the
 * list to tell the tool's files from those it must carry over.
 */
#include "tools/wordloom-build/src/OutputFolder.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "tools/wordloom-build/src/BuildError.h"
#include "tools/wordloom-build/src/ReferenceFolderWriter.h"

namespace wordloombuild {
namespace {

// A new, empty folder beside the destination, named ".<name>.<tag>-XXXXXX"; never an existing one.
std::filesystem::path newFolderBeside(const std::filesystem::path& destination, const std::string& tag) {
  // For `/data/fr` and the tag `partial` this gives `/data/.fr.partial-XXXXXX`. mkdtemp overwrites
  // the six X in the string's own buffer, so `name` holds the real path afterwards.
  std::string name =
      (destination.parent_path() / ("." + destination.filename().string() + "." + tag + "-XXXXXX")).string();
  if (!::mkdtemp(name.data()))
    throw BuildError::inFile(destination.parent_path(),
                             "cannot create a folder beside the output: " + std::string(std::strerror(errno)));
  return name;
}

// `path` as the file system resolves it, or as written when it does not exist yet.
std::filesystem::path resolved(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(path), ec);
  if (ec) p = std::filesystem::absolute(path).lexically_normal();
  // A trailing slash leaves an empty last component: `/data/fr/` becomes `/data/fr`. Without this,
  // filename() would be empty and parent_path() would name the folder itself, not its parent.
  if (p.filename().empty()) p = p.parent_path();
  return p;
}

// True when `inner` is `outer` or lies below it.
bool isWithin(const std::filesystem::path& inner, const std::filesystem::path& outer) {
  // Compares whole path components, not characters: `/data/fr2` is not within `/data/fr`, since
  // `fr2` differs from `fr`, while `/data/fr/a.txt` is. Both paths should come from resolved(), or
  // a link or `..` would hide a match.
  auto o = outer.begin(), i = inner.begin();
  for (; o != outer.end(); ++o, ++i)
    if (i == inner.end() || *i != *o) return false;
  return true;
}

bool isReferenceFileName(const std::string& name) {
  static const char* const kNames[] = {kReferenceDbName, kReferenceVerName, "ngramsngram",          "ngramsbloom",
                                       "ngramsbits",     "ngramshasher",    kEvaluationPhrasesName, "info.json"};
  return std::any_of(std::begin(kNames), std::end(kNames), [&](const char* n) { return name == n; });
}

// The names a folder's marker says this tool wrote there (the lines after its first); an older
// marker names none, and the files a reference folder is made of stand for what it wrote.
bool wroteName(const std::filesystem::path& folder, const std::string& name) {
  if (name == kBuiltFolderMarkerName) return true;
  std::ifstream marker(folder / kBuiltFolderMarkerName);
  std::string line;
  std::getline(marker, line);
  // Tells a marker with a list from one with just its heading. Once a name is listed, the list
  // alone decides; the fixed reference names count when there is none.
  bool listed = false;
  while (std::getline(marker, line)) {
    if (line == name) return true;
    listed = true;
  }
  return !listed && isReferenceFileName(name);
}

// Moves each named entry from one folder to another; answers false, having moved back what it
// had moved, when one cannot be moved.
bool moveEntries(const std::vector<std::string>& names, const std::filesystem::path& from,
                 const std::filesystem::path& to) {
  for (size_t i = 0; i < names.size(); ++i) {
    std::error_code ec;
    std::filesystem::rename(from / names[i], to / names[i], ec);
    // Entry i did not move, so the undo runs from i - 1 down to 0. With three names and a failure
    // at index 2, entries 1 and 0 go back.
    if (ec) {
      while (i-- > 0) std::filesystem::rename(to / names[i], from / names[i], ec);
      return false;
    }
  }
  return true;
}

bool isEmptyFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  // A folder that cannot be read counts as not empty, which leads the caller to the stricter
  // ownership check.
  return std::filesystem::is_empty(folder, ec) && !ec;
}

}  // namespace

bool isFolderThisToolWrote(const std::filesystem::path& folder) {
  std::error_code ec;
  // The marker's presence is enough here, whatever it lists; foreign files beside it do not make
  // the folder unacceptable, because commit() carries them over.
  if (std::filesystem::is_regular_file(folder / kBuiltFolderMarkerName, ec)) return true;
  if (!std::filesystem::is_regular_file(folder / kReferenceVerName, ec)) return false;
  for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec))
    if (!it->is_regular_file() || !isReferenceFileName(it->path().filename().string())) return false;
  // A listing that broke off proves nothing about the remaining entries, so the answer is then
  // false.
  return !ec;
}

// The check comes before anything is created, so a refused destination leaves the disk untouched.
// Staging shares the destination's parent folder, which lets commit() work by renaming instead of
// copying.
StagedOutputFolder::StagedOutputFolder(const std::filesystem::path& destination,
                                       std::vector<std::filesystem::path> inputs)
    : destination_(resolved(destination)), inputs_(std::move(inputs)) {
  checkDestination();
  std::error_code ec;
  std::filesystem::create_directories(destination_.parent_path(), ec);
  if (ec)
    throw BuildError::inFile(destination_.parent_path(), "cannot create the output's parent folder: " + ec.message());
  staging_ = newFolderBeside(destination_, "partial");
  std::ofstream marker(staging_ / kBuiltFolderMarkerName);
  marker << "written by wordloom-build; a later build may replace this folder\n";
  marker.close();
  if (!marker) {
    // The destructor does not run for an object whose constructor throws, so the staging folder
    // has to be removed here.
    std::filesystem::remove_all(staging_, ec);
    throw BuildError::inFile(staging_, "cannot write into the staging folder");
  }
}

// Uses the error-code form of remove_all, so a failed cleanup does not throw out of the
// destructor. After a commit the staging path has been renamed away and there is nothing to
// remove.
StagedOutputFolder::~StagedOutputFolder() {
  if (committed_) return;
  std::error_code ec;
  std::filesystem::remove_all(staging_, ec);
}

void StagedOutputFolder::checkDestination() const {
  std::error_code ec;
  // symlink_status looks at the entry itself: a link still standing at this path is refused as not
  // being a folder, not followed.
  const auto status = std::filesystem::symlink_status(destination_, ec);
  if (!std::filesystem::exists(status)) return;
  if (!std::filesystem::is_directory(status)) throw BuildError::inFile(destination_, "exists and is not a folder");
  // Checked before ownership, so even a folder this tool wrote is refused when an input is that
  // folder or lies inside it; replacing it would take the input away.
  for (const std::filesystem::path& input : inputs_)
    if (isWithin(resolved(input), destination_))
      throw BuildError::inFile(
          destination_, "holds the input " + input.string() + "; give --out a folder of its own (nothing was changed)");
  if (!isEmptyFolder(destination_) && !isFolderThisToolWrote(destination_))
    throw BuildError::inFile(destination_,
                             "holds files that wordloom-build did not write; give --out a new or empty folder, or "
                             "one it wrote before (nothing was changed)");
}

// Repeats the constructor's check, because the destination may have changed while the files were
// being written. The steps then run from list to marker to carrying over to swapping, so that
// problems with listing or writing surface before the older folder is touched.
void StagedOutputFolder::commit() {
  checkDestination();
  std::error_code ec;
  std::filesystem::path old;
  // What someone else put into an older folder this tool wrote (notes, subfolders) is carried
  // into the new one, never deleted with the rest.
  std::vector<std::string> carried;
  // Taken before foreign files are carried in, so the marker does not claim them. The next build
  // therefore finds them unlisted and carries them again.
  std::vector<std::string> written;
  for (auto it = std::filesystem::directory_iterator(staging_, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec))
    if (it->path().filename() != kBuiltFolderMarkerName) written.push_back(it->path().filename().string());
  // The binary_search below needs sorted names.
  std::sort(written.begin(), written.end());
  if (std::filesystem::exists(std::filesystem::symlink_status(destination_, ec))) {
    for (auto it = std::filesystem::directory_iterator(destination_, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
      const std::string name = it->path().filename().string();
      // If the older marker lists `a` and the folder also holds `notes`, then `notes` is carried.
      // A name this build wrote too is not, since moving it would overwrite the new file.
      if (!wroteName(destination_, name) && !std::binary_search(written.begin(), written.end(), name))
        carried.push_back(name);
    }
    if (ec) throw BuildError::inFile(destination_, "cannot list the older folder: " + ec.message());
  }
  std::ofstream marker(staging_ / kBuiltFolderMarkerName, std::ios::trunc);
  marker << "written by wordloom-build; a later build may replace the files listed below, and keeps any other\n";
  for (const std::string& name : written) marker << name << "\n";
  marker.close();
  if (!marker) throw BuildError::inFile(staging_, "cannot write into the staging folder");
  if (!carried.empty() && !moveEntries(carried, destination_, staging_))
    throw BuildError::inFile(destination_, "cannot carry the files wordloom-build did not write into the new folder");
  if (std::filesystem::exists(std::filesystem::symlink_status(destination_, ec))) {
    // Renaming a folder onto an empty one replaces it, so the older folder takes a fresh name.
    old = newFolderBeside(destination_, "old");
    std::filesystem::rename(destination_, old, ec);
    if (ec) {
      std::error_code ignored;
      std::filesystem::remove(old, ignored);
      // The carried entries already sit in staging, which the destructor will delete, so they go
      // back before the throw.
      moveEntries(carried, staging_, destination_);
      throw BuildError::inFile(destination_, "cannot move the older folder aside: " + ec.message());
    }
  }
  std::filesystem::rename(staging_, destination_, ec);
  if (ec) {
    std::error_code restore;
    if (!old.empty()) {
      // The older folder has its new name by now, so the carried entries return to it there, and
      // then the whole folder takes its old place again.
      moveEntries(carried, staging_, old);
      std::filesystem::rename(old, destination_, restore);
    }
    throw BuildError::inFile(destination_, "cannot move the new folder into place: " + ec.message());
  }
  // Set as soon as the new folder is in place. Removing the older one comes after, and a failure
  // there is not reported, as the output is already complete.
  committed_ = true;
  if (!old.empty()) std::filesystem::remove_all(old, ec);
}

}  // namespace wordloombuild
