#pragma once
// An output folder that appears whole or not at all. Files are written into a hidden staging
// folder beside the destination; commit() renames it into place (replacing an older folder of
// that name); a staging folder that is never committed is removed when this object goes away.
#include <filesystem>

namespace wordloombuild {

class StagedOutputFolder {
 public:
  // Creates the destination's parent folders and the staging folder; throws BuildError.
  explicit StagedOutputFolder(const std::filesystem::path& destination);
  ~StagedOutputFolder();
  StagedOutputFolder(const StagedOutputFolder&) = delete;
  StagedOutputFolder& operator=(const StagedOutputFolder&) = delete;

  const std::filesystem::path& staging() const { return staging_; }
  const std::filesystem::path& destination() const { return destination_; }

  // Throws BuildError; on failure an older destination folder is left as it was.
  void commit();

 private:
  std::filesystem::path destination_;
  std::filesystem::path staging_;
  bool committed_ = false;
};

}  // namespace wordloombuild
