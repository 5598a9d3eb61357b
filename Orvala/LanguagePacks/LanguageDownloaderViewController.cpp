/*
 * Drives the language screen: it fills the table, starts index and pack downloads, and turns their
 * reports into row states and alerts. lists_ is the data behind the first two sections:
 * prepareDataForTable replaces it from the cached index, and a queued reloadData then redraws the
 * rows. A tap on an available row goes through didSelectRowAtIndexPath to startDownload; progress
 * finds its row through downloadingCell, and packEnded clears the state and rebuilds the lists.
 * Download reports pass through onMain, so the lists, the downloading name and the notice flags
 * are touched on the main thread and need no lock.
 */
#include "Orvala/LanguagePacks/LanguageDownloaderViewController.h"

#include "Orvala/LanguagePacks/LanguageListCells.h"
#include "Orvala/LanguagePacks/LanguagePreferencesViewController.h"
#include "Orvala/LanguagePacks/Reachability.h"
#include "Orvala/Shell/AppAddresses.h"
#include "Orvala/Shell/ShareLinks.h"
#include "OrvalaKeyboard/Foundation/ColorHelpers.h"
#include "OrvalaKeyboard/Languages/LanguagePacks.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DispatchQueue.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/Log.h"
#include "Platform/ui/controllers/AlertController.h"
#include "Platform/ui/controllers/NavigationController.h"

namespace orvala {
namespace {

// The same constants register the cells and dequeue them, so both sides must change together.
constexpr const char* kInstalledCell = "languageCellInstalled";
constexpr const char* kAvailableCell = "languageCellAvailable";
constexpr const char* kComingCell = "languageCellComing";

// The English text is itself the lookup key, so rewording a text in this file also changes the key
// its translations are found under.
std::string localized(const std::string& text) { return platform::Bundle::main()->localizedString(text); }

// The colour is built on the first call and then shared, so the returned reference stays valid and
// table rows do not build it anew.
const platform::Color& rowBackground() {
  static const platform::Color colour = colorWithHex(0x000000, 0.05);
  return colour;
}
const platform::Color& actionBlue() {
  static const platform::Color colour = colorWithHex(0x007AFF);
  return colour;
}

using Section = LanguageDownloaderViewController::SectionIdentifier;

// The subclasses add no behaviour. They exist so that a cell can be registered by type alone: the
// constructor without arguments hands the reuse identifier to the base class.
class InstalledCell final : public LanguageSubtitleCell {
 public:
  InstalledCell() : LanguageSubtitleCell(kInstalledCell) {}
};
class AvailableCell final : public LanguageAvailableCell {
 public:
  AvailableCell() : LanguageAvailableCell(kAvailableCell) {}
};

}  // namespace

// The screen is not yet owned by a shared_ptr here, so it cannot give itself out as a receiver;
// viewDidLoad does that. The downloader is shared with other screens, while the fetcher belongs to
// this one.
LanguageDownloaderViewController::LanguageDownloaderViewController()
    : TableViewController(platform::TableViewStyle::Grouped),
      futureLangs_(futureLanguageRequests()),
      languageDownloader_(LanguageDownloader::running()),
      languageJSONFetcher_(std::make_shared<LanguageJSONFetcher>()) {}

std::string LanguageDownloaderViewController::shareText() {
  return "I love @" + makerAccountName() + "'s new international language support! #OrvalaLanguages ";
}

// A name containing "..." stands for no particular language, so the text then ends in a bare "#"
// for the user to complete. "Welsh" gives "... please: #Welsh", while "Other..." gives "...
// please: #".
std::string LanguageDownloaderViewController::requestText(const std::string& name) {
  const std::string text = "Hey @" + makerAccountName() + ", I'd like more #OrvalaLanguages please: #";
  return name.find("...") != std::string::npos ? text : text + name;
}

void LanguageDownloaderViewController::backButtonAction(const void*) {
  if (auto presenting = presentingViewController()) presenting->dismissViewControllerAnimated(true);
}

void LanguageDownloaderViewController::shareButtonAction(const void*) { composeSocialPost(shareText()); }

// The queued block holds the screen weakly, so pending work does not keep a closed screen alive;
// once locked, the screen lives until the work returns. The work is queued even when the caller is
// already on the main thread, so it runs after the caller's current step and not inside it.
void LanguageDownloaderViewController::onMain(std::function<void(LanguageDownloaderViewController&)> work) {
  std::weak_ptr<ViewController> weak = weak_from_this();
  platform::DispatchQueue::main().async([weak, work = std::move(work)] {
    if (auto self = std::static_pointer_cast<LanguageDownloaderViewController>(weak.lock())) work(*self);
  });
}

void LanguageDownloaderViewController::viewDidLoad() {
  TableViewController::viewDidLoad();
  // This needs the screen to be owned by a shared_ptr already.
  auto self = std::static_pointer_cast<LanguageDownloaderViewController>(shared_from_this());
  // The receiver is set before the index request below, so that even a quick answer finds the
  // screen.
  languageJSONFetcher_->setDownloadReceiver(std::static_pointer_cast<DownloadReceiver>(self));
  // Being offline alone is not enough for the notice: with a stored index the available languages
  // can still be listed.
  if (!Reachability::networkConnectionAvailable() && !languageJSONFetcher_->cachedLanguageIndex()) {
    // Shown once the screen is on screen: a screen that is still loading presents nothing.
    onMain([](LanguageDownloaderViewController& self) { self.showOfflineNotice(); });
  }
  languageJSONFetcher_->initializeDirectory();
  // A refused request never reaches a session, so no delegate call will report it. The error
  // handler is called directly instead, which gives both kinds of failure the same treatment.
  if (!languageJSONFetcher_->downloadLanguagesIndexWithUrlBase()) errorDownloadingLanguageList();
  languageDownloader_->setDownloadReceiver(std::static_pointer_cast<DownloadReceiver>(self));
  // A download started from an earlier screen goes on here; asked after taking over its reports,
  // so that its end is either reported here or already past.
  downloadingLanguage_ = languageDownloader_->downloadingShortName();
  // The unpacking folder of a running download is in use.
  if (!downloadingLanguage_ && platform::FileManager::defaultManager().removeItem(languagePacksDirectory() / "temp"))
    platform::printLine("cleared temp");
  navigationItem().setTitle(localized("Languages"));
}

void LanguageDownloaderViewController::viewWillAppear(bool animated) {
  TableViewController::viewWillAppear(animated);
  prepareDataForTable();
  onMain([](LanguageDownloaderViewController& self) { self.tableView()->reloadData(); });
}

// Second half of the deferred notice: showOfflineNotice leaves offlineNoticeDue_ set when it comes
// too early, and this call tries again.
void LanguageDownloaderViewController::viewDidAppear(bool animated) {
  TableViewController::viewDidAppear(animated);
  if (offlineNoticeDue_) showOfflineNotice();
}

// The index is read from the stored file at each call, so the lists reflect whatever the fetcher
// last saved. With no stored index, an empty optional is passed on and the lists are built without
// it.
void LanguageDownloaderViewController::prepareDataForTable() {
  lists_ = prepareLanguageStoreLists(languageJSONFetcher_->cachedLanguageIndex());
}

// Call this on the main thread, since the table reads lists_ there without a lock. The lists
// change at once but the reload comes later, so in between the table may still ask for rows by its
// old counts; the row checks in the table methods cover that.
void LanguageDownloaderViewController::dataSourceChanged() {
  prepareDataForTable();
  onMain([](LanguageDownloaderViewController& self) { self.tableView()->reloadData(); });
}

void LanguageDownloaderViewController::prepareForSegue(platform::StoryboardSegue& segue, const void* sender) {
  platform::printLine(segue.identifier());
  TableViewController::prepareForSegue(segue, sender);
  auto preferences = std::dynamic_pointer_cast<LanguagePreferencesViewController>(segue.destinationViewController());
  const auto selected = tableView()->indexPathForSelectedRow();
  // The language is handed over only when the segue, the destination type, the section and the row
  // all fit; otherwise the segue goes on without one. The row is checked against the current list
  // because that list may have shrunk since the selection.
  if (segue.identifier() != kShowPreferencesSegue || !preferences || !selected ||
      selected->section != int(Section::Installed) || static_cast<size_t>(selected->row()) >= lists_.installed.size())
    return;
  preferences->setLanguageObject(lists_.installed[static_cast<size_t>(selected->row())]);
}

// Title, message and a given action are shown as passed, so callers localize them first. Only the
// "OK" used for an empty action is localized here.
void LanguageDownloaderViewController::showDismissibleDialog(const std::string& title, const std::string& message,
                                                             const std::string& action) {
  auto alert =
      platform::AlertController::alertControllerWithTitle(title, message, platform::AlertControllerStyle::Alert);
  alert->addAction(platform::AlertAction::actionWithTitle(action.empty() ? localized("OK") : action,
                                                          platform::AlertActionStyle::Default));
  presentViewController(alert, true);
}

void LanguageDownloaderViewController::registerCells(platform::TableView& table) {
  table.registerCellClass<InstalledCell>(kInstalledCell);
  table.registerCellClass<AvailableCell>(kAvailableCell);
  // A request row needs just a text and a detail label, so a built-in style serves and no cell
  // class is registered.
  table.registerCellStyle(kComingCell, platform::TableViewCellStyle::Value1);
  table.setRowHeight(52);
}

// The counts come from the same vectors that cellForRowAtIndexPath indexes, so the two must stay
// in step when a section's source changes.
int LanguageDownloaderViewController::numberOfRowsInSection(platform::TableView&, int section) {
  switch (section) {
    case int(Section::Installed):
      return static_cast<int>(lists_.installed.size());
    case int(Section::Available):
      return static_cast<int>(lists_.available.size());
    case int(Section::Coming):
      return static_cast<int>(futureLangs_.size());
    default:
      return 0;
  }
}

std::optional<std::string> LanguageDownloaderViewController::titleForHeaderInSection(platform::TableView&,
                                                                                     int section) {
  switch (section) {
    case int(Section::Installed):
      return localized("Installed");
    case int(Section::Available):
      return localized("Available");
    case int(Section::Coming):
      return localized("Support Requests");
    default:
      return std::nullopt;
  }
}

std::optional<std::string> LanguageDownloaderViewController::titleForFooterInSection(platform::TableView&,
                                                                                     int section) {
  if (section != int(Section::Installed)) return std::nullopt;
  return localized(
      "To switch between installed languages: On the keyboard, long press on the \u201C\U0001F310\u201D "
      "button");
}

std::optional<platform::Float> LanguageDownloaderViewController::heightForFooterInSection(platform::TableView&,
                                                                                          int section) {
  if (section == int(Section::Installed)) return 64;
  return std::nullopt;
}

std::shared_ptr<platform::TableViewCell> LanguageDownloaderViewController::cellForRowAtIndexPath(
    platform::TableView& table, platform::IndexPath indexPath) {
  // A negative row turns into a very large size_t and fails the size tests below, so one
  // comparison covers both ends of the range.
  const size_t row = static_cast<size_t>(indexPath.row());
  if (indexPath.section == int(Section::Installed) && row < lists_.installed.size()) {
    auto cell = std::dynamic_pointer_cast<LanguageSubtitleCell>(
        table.dequeueReusableCellWithIdentifier(kInstalledCell, indexPath));
    const LanguageObject& language = lists_.installed[row];
    cell->labelTitle()->setText(language.name);
    cell->labelSubtitle()->setText(language.layoutNameForIdentifier(language.currentLayout()));
    cell->labelDetail()->setText(localized(language.isEnabled() ? "Enabled" : "Disabled"));
    return cell;
  }
  if (indexPath.section == int(Section::Available) && row < lists_.available.size()) {
    auto cell = std::dynamic_pointer_cast<LanguageAvailableCell>(
        table.dequeueReusableCellWithIdentifier(kAvailableCell, indexPath));
    cell->setBackgroundColor(rowBackground());
    const LanguageObject& language = lists_.available[row];
    cell->textLabel()->setText(language.name);
    cell->textLabel()->setBackgroundColor(platform::Color::clear());
    // An installed language stays in the available list too, so the row tells the two cases apart
    // by text and colour: grey "Installed" or blue "Tap to install".
    const bool installed = language.isInstalled();
    cell->detailTextLabel()->setText(localized(installed ? "Installed" : "Tap to install"));
    cell->detailTextLabel()->setTextColor(installed ? platform::Color::fromRGBA(0.5, 0.5, 0.5) : actionBlue());
    cell->detailTextLabel()->setBackgroundColor(platform::Color::clear());
    // An empty downloadingLanguage_ equals no name, so without a download no row is marked. The
    // flag is set for both outcomes because a reused cell may still carry the state of the row it
    // showed before.
    const bool downloading = downloadingLanguage_ == language.shortName;
    cell->setDownloading(downloading);
    // A row that scrolls into view in mid-download shows the current fraction at once instead of
    // waiting for the next progress report.
    if (downloading) cell->updateDownloadProgress(languageDownloader_->downloadedFraction());
    return cell;
  }
  if (indexPath.section == int(Section::Coming) && row < futureLangs_.size()) {
    auto cell = table.dequeueReusableCellWithIdentifier(kComingCell, indexPath);
    cell->setBackgroundColor(rowBackground());
    cell->textLabel()->setText(futureLangs_[row]);
    cell->textLabel()->setTextColor(colorWithHex(0xAAAAAA));
    cell->detailTextLabel()->setText(localized("Request"));
    cell->detailTextLabel()->setTextColor(actionBlue());
    return cell;
  }
  // Reached when the section is unknown or the row lies beyond its list, as can happen between a
  // list change and its reload; the table still gets a cell, only an empty one.
  return std::make_shared<platform::TableViewCell>();
}

// Looks the row up by name at each call, because positions shift when the lists are rebuilt. If
// "de" downloads and the available names are "fr", "de", "it", the loop skips row 0 and asks the
// table for section 1, row 1. Callers must expect null: nothing downloads, the name is not listed,
// or the table has no such cell.
std::shared_ptr<LanguageAvailableCell> LanguageDownloaderViewController::downloadingCell() {
  if (!downloadingLanguage_) return nullptr;
  for (size_t row = 0; row < lists_.available.size(); ++row) {
    if (lists_.available[row].shortName != *downloadingLanguage_) continue;
    return std::dynamic_pointer_cast<LanguageAvailableCell>(
        tableView()->cellForRowAtIndexPath({int(Section::Available), static_cast<int>(row)}));
  }
  return nullptr;
}

bool LanguageDownloaderViewController::canEditRowAtIndexPath(platform::TableView& table,
                                                             platform::IndexPath indexPath) {
  // Row 0 is English, which therefore cannot be uninstalled.
  if (indexPath.section == int(Section::Installed)) return indexPath.row() > 0;
  if (indexPath.section == int(Section::Available)) {
    // An available row can be swiped only while it downloads, since cancelling is its one action.
    // The answer is read from the cell's own flag, so startDownload and packEnded must keep that
    // flag current.
    auto cell = std::dynamic_pointer_cast<LanguageAvailableCell>(table.cellForRowAtIndexPath(indexPath));
    return cell && cell->downloading();
  }
  return false;
}

std::vector<std::shared_ptr<platform::TableViewRowAction>>
LanguageDownloaderViewController::editActionsForRowAtIndexPath(platform::TableView&, platform::IndexPath indexPath) {
  platform::printLine("edit actions index path: " + indexPath.description());
  std::weak_ptr<ViewController> weak = weak_from_this();
  // The action handlers run later, when the user taps, so they capture this weak lookup instead of
  // the screen and do nothing once it is gone.
  auto screen = [weak] { return std::static_pointer_cast<LanguageDownloaderViewController>(weak.lock()); };
  if (indexPath.section == int(Section::Installed)) {
    auto uninstall = platform::TableViewRowAction::rowActionWithStyle(
        platform::TableViewRowActionStyle::Default, localized("Uninstall"),
        [screen](platform::TableViewRowAction&, platform::IndexPath path) {
          auto self = screen();
          // The list may have been rebuilt while the action button was showing, so the row is
          // checked again before it is used.
          if (!self || static_cast<size_t>(path.row()) >= self->lists_.installed.size()) return;
          // The lists are rebuilt only after a successful deletion; otherwise the table stays as
          // it is.
          if (self->lists_.installed[static_cast<size_t>(path.row())].deleteLanguage()) self->dataSourceChanged();
        });
    uninstall->backgroundColor = platform::Color::fromRGBA(1, 0.23, 0.19);
    return {uninstall};
  }
  if (indexPath.section == int(Section::Available)) {
    // The handler ignores the path because at most one download runs. It leaves
    // downloadingLanguage_ set, as the row's state is cleared in packEnded.
    auto cancel = platform::TableViewRowAction::rowActionWithStyle(
        platform::TableViewRowActionStyle::Default, localized("Cancel"),
        [screen](platform::TableViewRowAction&, platform::IndexPath) {
          if (auto self = screen()) self->languageDownloader_->cancelCurrentDownload();
        });
    cancel->backgroundColor = platform::Color::fromRGBA(1, 0.23, 0.19);
    return {cancel};
  }
  return {};
}

// The language is marked as downloading only after the downloader has accepted the request, so a
// refusal leaves no row stuck in that state. The cell is switched directly, without a reload; if
// it is off screen, cellForRowAtIndexPath sets the same state when the row is next built.
void LanguageDownloaderViewController::startDownload(const LanguageObject& language, platform::IndexPath indexPath) {
  if (!languageDownloader_->downloadSpecifiedLanguagePackWithUrlBase(std::nullopt, language.href.value_or(""),
                                                                     language.shortName, language.hash, indexPath)) {
    showDismissibleDialog(localized(kAlertTitle), localized("There was a problem downloading this language. Please "
                                                            "check your network connectivity and try again"));
    return;
  }
  downloadingLanguage_ = language.shortName;
  if (auto cell = std::dynamic_pointer_cast<LanguageAvailableCell>(tableView()->cellForRowAtIndexPath(indexPath)))
    cell->setDownloading(true);
}

// For an available row the checks run in a fixed order: connection, running download, already
// installed. Only a row that passes all three starts a download.
void LanguageDownloaderViewController::didSelectRowAtIndexPath(platform::TableView&, platform::IndexPath indexPath) {
  platform::printLine("section " + std::to_string(indexPath.section) + " index " + indexPath.description());
  const size_t row = static_cast<size_t>(indexPath.row());
  if (indexPath.section == int(Section::Available) && row < lists_.available.size()) {
    if (!Reachability::networkConnectionAvailable()) {
      showDismissibleDialog(localized(kAlertTitle),
                            localized("An Internet connection is required for downloading languages. Please check "
                                      "your connection if you would like to install languages"));
      return;
    }
    const LanguageObject& language = lists_.available[row];
    const bool busy = languageDownloader_->isDownloading();
    // A tap on the language already downloading is ignored, while a tap on another one explains
    // the limit. With "de" running, tapping "de" does nothing and tapping "fr" brings the alert.
    if (busy && downloadingLanguage_ == language.shortName) return;
    if (busy) {
      showDismissibleDialog(localized(kAlertTitle), localized("You can only download one language at a time"));
      return;
    }
    if (language.isInstalled()) return;
    startDownload(language, indexPath);
  } else if (indexPath.section == int(Section::Coming) && row < futureLangs_.size()) {
    composeSocialPost(requestText(futureLangs_[row]));
  } else if (indexPath.section == int(Section::Installed) && storyboard()) {
    // The installed row's segue in the storyboard.
    performSegueWithIdentifier(kShowPreferencesSegue);
  }
}

// The fetcher reports success only after the index file is written, so the rebuild queued here
// reads the new index.
void LanguageDownloaderViewController::didFinishDownloadingLanguageList() {
  onMain([](LanguageDownloaderViewController& self) { self.dataSourceChanged(); });
}

void LanguageDownloaderViewController::errorDownloadingLanguageList() {
  platform::printLine("error retrieving remote index.json");
  // Without any index the screen would list English alone and say nothing: a store that cannot
  // be reached is told as the network's absence is.
  onMain([](LanguageDownloaderViewController& self) {
    // The cache is looked at when the queued work runs. An index stored on an earlier visit still
    // fills the list, so a failed refresh is then only logged.
    if (!self.languageJSONFetcher_->cachedLanguageIndex()) self.showOfflineNotice();
  });
}

// Both the offline check in viewDidLoad and a failed index request can lead here. The shown flag
// lets the first successful attempt win, so the user does not get the same alert twice.
void LanguageDownloaderViewController::showOfflineNotice() {
  if (offlineNoticeShown_) return;
  // A screen still sliding in can present nothing: the notice waits until it is on screen.
  const auto* navigation = navigationController();
  if (!isVisible() || isInTransition() || (navigation && navigation->isInTransition())) {
    offlineNoticeDue_ = true;
    return;
  }
  offlineNoticeShown_ = true;
  offlineNoticeDue_ = false;
  showDismissibleDialog(localized(kAlertTitle),
                        localized("An Internet connection is required for downloading languages. If you're here to "
                                  "change language settings, carry on!"));
}

// The reported index path is ignored in favour of the lookup by name. A report that finds no cell
// is dropped without loss, since a row built later asks the downloader for its fraction.
void LanguageDownloaderViewController::updateDownloadingProgress(double progress, std::optional<platform::IndexPath>) {
  onMain([progress](LanguageDownloaderViewController& self) {
    if (auto cell = self.downloadingCell()) cell->updateDownloadProgress(progress);
  });
}

// Common end of a pack download, run on the main queue. Lack of space is tested first because it
// needs different advice from the general failure; a success shows no alert, as the rebuilt lists
// show the result.
void LanguageDownloaderViewController::packEnded(bool failed) {
  if (failed && languageDownloader_->failedForLackOfSpace())
    showDismissibleDialog(localized(kAlertTitle), localized("There is not enough free space on this device to install "
                                                            "this language. Please free up some space and try again"));
  else if (failed)
    showDismissibleDialog(localized(kAlertTitle), localized("There was a problem downloading this language. Please "
                                                            "check your network connectivity and try again"));
  // The order matters: downloadingCell needs both the name and the lists as they were, so the cell
  // is reset before the name is cleared and the lists are rebuilt.
  if (auto cell = downloadingCell()) cell->setDownloading(false);
  downloadingLanguage_.reset();
  languageDownloader_->setDownloadingIndex(std::nullopt);
  dataSourceChanged();
}

void LanguageDownloaderViewController::didFinishDownloadingLanguagePack(std::optional<platform::IndexPath>) {
  onMain([](LanguageDownloaderViewController& self) { self.packEnded(false); });
}

// Only the fact of failure is passed along; packEnded asks the downloader for the cause when the
// queued work runs.
void LanguageDownloaderViewController::errorDownloadingLanguagePack(std::optional<platform::IndexPath>) {
  onMain([](LanguageDownloaderViewController& self) { self.packEnded(true); });
}

}  // namespace orvala
