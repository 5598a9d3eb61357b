#pragma once
// Fixture helpers for theme tests: the repository's built-in resources, PNG files of known sizes
// copied from them, and property-list files written into a test's folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Platform/foundation/PropertyList.h"

namespace orvala::testing {

inline std::filesystem::path resourcesDirectory() { return std::filesystem::path(ORVALA_SOURCE_DIR) / "Resources"; }

// Three images of different pixel sizes, told apart by their width.
inline constexpr const char* kSmallImage = "KeyboardBackground@2x.png";  // 16 pixels wide
inline constexpr const char* kMediumImage = "Globe@2x.png";              // 48 pixels wide
inline constexpr const char* kLargeImage = "ThemePreview@2x.png";        // 320 pixels wide

inline void copyImage(const char* resource, const std::filesystem::path& to) {
  std::filesystem::create_directories(to.parent_path());
  std::filesystem::copy_file(resourcesDirectory() / resource, to, std::filesystem::copy_options::overwrite_existing);
}

inline void writePlist(const std::filesystem::path& path, const platform::PlistValue& value) {
  std::filesystem::create_directories(path.parent_path());
  ASSERT_TRUE(platform::writePropertyList(path, value));
}

}  // namespace orvala::testing
