#pragma once
// What the language-pack index fetcher and the pack downloader report to the language store
// screen. Every call comes on the reporting URL session's delegate queue, never on the main
// thread: a receiver that touches lists or views moves to the main queue itself.

#include <optional>

#include "Platform/ui/lists/IndexPath.h"

namespace orvala {

class DownloadReceiver {
 public:
  virtual ~DownloadReceiver() = default;

  // The index has been stored as "LanguagePacks/cache.json".
  virtual void didFinishDownloadingLanguageList() {}
  // An index request failed (transport error, an error answer, or a body that is not an index);
  // "cache.json" keeps what it held.
  virtual void errorDownloadingLanguageList() {}
  // The fraction (0 to 1) of the pack downloaded so far; only sent when the store announced
  // the archive's length. `indexPath` is the row the download was started for.
  virtual void updateDownloadingProgress(double progress, std::optional<platform::IndexPath> indexPath) {}
  // The pack is installed, or the download was cancelled (nothing installed).
  virtual void didFinishDownloadingLanguagePack(std::optional<platform::IndexPath> indexPath) {}
  // The download or the installation failed; nothing was installed or changed.
  virtual void errorDownloadingLanguagePack(std::optional<platform::IndexPath> indexPath) {}
};

}  // namespace orvala
