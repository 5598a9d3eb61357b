#pragma once
// The app's language screen: a table of the installed languages (English first, each with its
// layout and whether it is enabled), the available ones (the installed again, then the store's
// index), and fixed names of languages users can ask for. It owns the index fetcher and the pack
// downloader and is the receiver of both: opening it refreshes the index, tapping an available
// language downloads and installs its pack (one at a time, progress in the row), swiping an
// installed language uninstalls it and swiping the downloading row cancels the download. The
// lists and the keyboard's enabled-languages setting are rebuilt (LanguageStoreLists.h) each
// time the screen appears and after every change. When the store cannot be reached and no index
// was ever stored, the screen says so with the offline notice, as when the device is offline.
//
// Which row downloads is kept by the language's short name, not by the row's position, so an
// index refresh or an uninstall during a download never moves the progress to another language.
// The downloader is the process's running one (LanguageDownloader::running()): a download goes
// on when the screen closes, and a screen opened meanwhile shows it with its progress.
//
// Threads: main thread; the receiver operations come on the sessions' queues and move all their
// work to the main queue. Made with make() (the fetcher and downloader hold it weakly).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Orvala/LanguagePacks/DownloadReceiver.h"
#include "Orvala/LanguagePacks/LanguageDownloader.h"
#include "Orvala/LanguagePacks/LanguageJSONFetcher.h"
#include "Orvala/LanguagePacks/LanguageStoreLists.h"
#include "Platform/ui/controllers/NavigationItem.h"
#include "Platform/ui/controllers/TableViewController.h"
#include "Platform/ui/controls/TextView.h"

namespace orvala {

class LanguageDownloaderViewController : public platform::TableViewController, public DownloadReceiver {
 public:
  enum class SectionIdentifier : int { Installed = 0, Available = 1, Coming = 2 };
  static constexpr const char* kAlertTitle = "Language Downloader";
  static constexpr const char* kShowPreferencesSegue = "ShowLanguagePreferences";

  LanguageDownloaderViewController();

  const std::vector<LanguageObject>& languageObjectsForTableview() const { return lists_.available; }
  const std::vector<LanguageObject>& installedLanguageObjectsForTableview() const { return lists_.installed; }
  const std::vector<std::string>& futureLangs() const { return futureLangs_; }
  const std::shared_ptr<LanguageDownloader>& languageDownloader() const { return languageDownloader_; }
  const std::shared_ptr<LanguageJSONFetcher>& languageJSONFetcher() const { return languageJSONFetcher_; }
  // The short name of the language whose pack downloads, or none.
  const std::optional<std::string>& downloadingLanguage() const { return downloadingLanguage_; }

  // The navigation bar's two buttons, which the storyboard makes and connects (held by the
  // navigation item; none until connected). Back closes the screen, share composes the post.
  std::shared_ptr<platform::BarButtonItem> backButton() const { return backButton_.lock(); }
  void setBackButton(const std::shared_ptr<platform::BarButtonItem>& button) { backButton_ = button; }
  std::shared_ptr<platform::BarButtonItem> shareButton() const { return shareButton_.lock(); }
  void setShareButton(const std::shared_ptr<platform::BarButtonItem>& button) { shareButton_ = button; }

  // The help text above the lists, which the storyboard makes (the table's header view, which
  // holds it) and connects; the screen's code leaves it alone.
  std::shared_ptr<platform::TextView> helpTextView() const { return helpTextView_.lock(); }
  void setHelpTextView(const std::shared_ptr<platform::TextView>& view) { helpTextView_ = view; }

  // Dismisses the navigation controller the screen is in, when something presented it.
  void backButtonAction(const void* sender);
  void shareButtonAction(const void* sender);
  // The share and request texts of the social posts.
  static std::string shareText();
  static std::string requestText(const std::string& name);

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  // Shows the offline notice that came while the screen was not yet on screen.
  void viewDidAppear(bool animated) override;
  void prepareForSegue(platform::StoryboardSegue& segue, const void* sender) override;
  // The lists rebuilt and the setting written, then a reload queued.
  void dataSourceChanged();
  void prepareDataForTable();
  void showDismissibleDialog(const std::string& title, const std::string& message, const std::string& action = "");

  // Table.
  void registerCells(platform::TableView& table) override;
  int numberOfSectionsInTableView(platform::TableView&) override { return 3; }
  int numberOfRowsInSection(platform::TableView&, int section) override;
  std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& table,
                                                                 platform::IndexPath indexPath) override;
  std::optional<std::string> titleForHeaderInSection(platform::TableView&, int section) override;
  std::optional<std::string> titleForFooterInSection(platform::TableView&, int section) override;
  // Room for the two lines of the installed section's footer.
  std::optional<platform::Float> heightForFooterInSection(platform::TableView&, int section) override;
  bool canEditRowAtIndexPath(platform::TableView& table, platform::IndexPath indexPath) override;
  std::vector<std::shared_ptr<platform::TableViewRowAction>> editActionsForRowAtIndexPath(
      platform::TableView& table, platform::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(platform::TableView& table, platform::IndexPath indexPath) override;

  // DownloadReceiver (any thread).
  void didFinishDownloadingLanguageList() override;
  void errorDownloadingLanguageList() override;
  void updateDownloadingProgress(double progress, std::optional<platform::IndexPath> indexPath) override;
  void didFinishDownloadingLanguagePack(std::optional<platform::IndexPath> indexPath) override;
  void errorDownloadingLanguagePack(std::optional<platform::IndexPath> indexPath) override;

 private:
  // Runs `work` on the main queue while the screen exists.
  void onMain(std::function<void(LanguageDownloaderViewController&)> work);
  void packEnded(bool failed);
  // The notice of a screen that cannot reach the store (once per screen).
  void showOfflineNotice();
  // The available row of the downloading language, when it is on screen.
  std::shared_ptr<class LanguageAvailableCell> downloadingCell();
  void startDownload(const LanguageObject& language, platform::IndexPath indexPath);

  LanguageStoreLists lists_;
  std::vector<std::string> futureLangs_;
  std::shared_ptr<LanguageDownloader> languageDownloader_;
  std::shared_ptr<LanguageJSONFetcher> languageJSONFetcher_;
  std::optional<std::string> downloadingLanguage_;
  bool offlineNoticeShown_ = false;
  bool offlineNoticeDue_ = false;
  std::weak_ptr<platform::TextView> helpTextView_;
  std::weak_ptr<platform::BarButtonItem> backButton_;
  std::weak_ptr<platform::BarButtonItem> shareButton_;
};

}  // namespace orvala
