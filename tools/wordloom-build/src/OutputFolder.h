#pragma once
// An output folder that appears whole or not at all, and that never costs the user a file.
// Files are written into a new hidden staging folder beside the destination; commit() renames it
// into place. A destination that exists is replaced only when it is empty or is a folder this
// tool wrote (it holds the marker file, or only the files of a reference folder), and never when
// it holds one of the build's inputs. The marker lists the files the build wrote; anything else
// in an older folder (a note, a subfolder someone put there) is carried into the new one, never
// deleted. A staging folder that is never committed is removed when this object goes away.
#include <filesystem>
#include <vector>

namespace wordloombuild {

// The file every folder written by this tool holds, so that a later build knows it may replace it.
inline constexpr const char* kBuiltFolderMarkerName = ".wordloom-build";

// True when `folder` holds the marker, or holds "reference.ver" and nothing but the files a
// reference folder is made of (folders written before the marker existed).
bool isFolderThisToolWrote(const std::filesystem::path& folder);

class StagedOutputFolder {
 public:
  // `inputs` are the files and folders the build reads. Checks the destination, creates its
  // parent folders and the staging folder (with the marker in it); throws BuildError, having
  // changed nothing, when the destination is a file, holds an input, or holds files this tool
  // did not write.
  explicit StagedOutputFolder(const std::filesystem::path& destination, std::vector<std::filesystem::path> inputs = {});
  ~StagedOutputFolder();
  StagedOutputFolder(const StagedOutputFolder&) = delete;
  StagedOutputFolder& operator=(const StagedOutputFolder&) = delete;

  const std::filesystem::path& staging() const { return staging_; }
  const std::filesystem::path& destination() const { return destination_; }

  // Checks the destination again, writes the list of the staging folder's files into its marker,
  // carries over what the older folder holds that this tool did not write, then moves the staging
  // folder into place. Throws BuildError; on failure an older destination folder is left as it was.
  void commit();

 private:
  void checkDestination() const;

  std::filesystem::path destination_;
  std::vector<std::filesystem::path> inputs_;
  std::filesystem::path staging_;
  bool committed_ = false;
};

}  // namespace wordloombuild
