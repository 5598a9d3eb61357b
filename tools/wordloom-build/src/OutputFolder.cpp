#include "tools/wordloom-build/src/OutputFolder.h"

#include <unistd.h>

#include <string>

#include "tools/wordloom-build/src/BuildError.h"

namespace wordloombuild {
namespace {

std::filesystem::path besideDestination(const std::filesystem::path& destination, const std::string& tag) {
  return destination.parent_path() /
         ("." + destination.filename().string() + "." + tag + "-" + std::to_string(::getpid()));
}

}  // namespace

StagedOutputFolder::StagedOutputFolder(const std::filesystem::path& destination)
    : destination_(std::filesystem::absolute(destination).lexically_normal()) {
  if (destination_.filename().empty()) destination_ = destination_.parent_path();
  std::error_code ec;
  std::filesystem::create_directories(destination_.parent_path(), ec);
  if (ec)
    throw BuildError::inFile(destination_.parent_path(), "cannot create the output's parent folder: " + ec.message());
  if (std::filesystem::exists(destination_, ec) && !std::filesystem::is_directory(destination_, ec))
    throw BuildError::inFile(destination_, "exists and is not a folder");
  staging_ = besideDestination(destination_, "partial");
  std::filesystem::remove_all(staging_, ec);
  if (!std::filesystem::create_directory(staging_, ec) || ec)
    throw BuildError::inFile(staging_, "cannot create the staging folder: " + ec.message());
}

StagedOutputFolder::~StagedOutputFolder() {
  if (committed_) return;
  std::error_code ec;
  std::filesystem::remove_all(staging_, ec);
}

void StagedOutputFolder::commit() {
  std::error_code ec;
  std::filesystem::path old;
  if (std::filesystem::exists(destination_, ec)) {
    old = besideDestination(destination_, "old");
    std::filesystem::remove_all(old, ec);
    std::filesystem::rename(destination_, old, ec);
    if (ec) throw BuildError::inFile(destination_, "cannot move the older folder aside: " + ec.message());
  }
  std::filesystem::rename(staging_, destination_, ec);
  if (ec) {
    std::error_code restore;
    if (!old.empty()) std::filesystem::rename(old, destination_, restore);
    throw BuildError::inFile(destination_, "cannot move the new folder into place: " + ec.message());
  }
  committed_ = true;
  if (!old.empty()) std::filesystem::remove_all(old, ec);
}

}  // namespace wordloombuild
