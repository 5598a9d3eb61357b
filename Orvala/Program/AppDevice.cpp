/*
 * Lays out the app's bundle folder on disk so that the platform finds there what an installed app
 * would carry. prepareAppDevice comes first: it takes on the app's identity, creates the folder,
 * fills it with the property list and the pictures, and seeds the system's keyboard list.
 * addKeyboardResources then adds the keyboard's files to that folder, which it expects to exist.
 * Both can be run again on a prepared device, since matching files and links are left alone.
 */
#include "Orvala/Program/AppDevice.h"

#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "OrvalaKeyboard/Foundation/AppGroup.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Directories.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/keyboardhost/SystemKeyboards.h"

namespace orvala::program {

namespace fs = std::filesystem;

namespace {

// The phone's own keyboards.
constexpr const char* kPhoneKeyboard = "en_US@sw=QWERTY;hw=Automatic";
constexpr const char* kPhoneEmojiKeyboard = "emoji@sw=Emoji";

// The version goes into the XML as it is, so it must not contain characters such as "&" or "<".
std::string infoPropertyList() {
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<plist version=\"1.0\">\n<dict>\n"
      << "  <key>CFBundleIdentifier</key><string>com.feldane.Orvala</string>\n"
      << "  <key>CFBundleName</key><string>Orvala</string>\n"
      << "  <key>CFBundleShortVersionString</key><string>" << kAppBuildVersion << "</string>\n"
      << "  <key>CFBundleVersion</key><string>" << kAppBuildVersion << "</string>\n"
      << "</dict>\n</plist>\n";
  return out.str();
}

platform::Status writeIfChanged(const fs::path& file, const std::string& contents) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream current;
  current << in.rdbuf();
  // A file that does not exist leaves `in` failed and so counts as changed. An equal file is not
  // rewritten and keeps its modification time.
  if (in && current.str() == contents) return platform::Status::ok();
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << contents;
  if (!out) return platform::Status::failure("cannot write " + file.string());
  return platform::Status::ok();
}

// Points `link` at `target` unless it does already.
platform::Status linkInto(const fs::path& target, const fs::path& link) {
  std::error_code ec;
  // symlink_status looks at the link itself, so a link whose target has gone is still recognised
  // and can be replaced. The stored target is compared as a path, without resolving it.
  if (fs::is_symlink(fs::symlink_status(link, ec)) && fs::read_symlink(link, ec) == target)
    return platform::Status::ok();
  // create_symlink fails when the name is taken, so the old entry goes first. An error here is not
  // lost: a folder with contents cannot be removed this way, and create_symlink then reports that
  // the name exists.
  fs::remove(link, ec);
  fs::create_symlink(target, link, ec);
  if (ec)
    return platform::Status::failure("cannot link " + link.string() + " to " + target.string() + ": " + ec.message());
  return platform::Status::ok();
}

}  // namespace

// The first two identifiers are the ones prepareAppDevice writes to the system's list; both use
// the same constants so that the entries match.
std::vector<platform::InstalledKeyboard> installedKeyboards() {
  return {{kPhoneKeyboard, "English (US)", false},
          {kPhoneEmojiKeyboard, "Emoji", false},
          {kKeyboardExtensionBundleIdentifier, "Orvala", true}};
}

platform::Status prepareAppDevice(const fs::path& pictures) {
  platform::setProcessIdentity(platform::ProcessIdentity::App);
  std::error_code ec;
  // The path must be absolute because it becomes the target of links: a relative one would be
  // looked up from the bundle folder, not from the working directory. weakly_canonical accepts a
  // path that does not exist, so the check below can name it.
  const fs::path source = fs::weakly_canonical(fs::absolute(pictures, ec), ec);
  if (!fs::is_directory(source, ec)) {
    return platform::Status::failure("no app pictures in " + source.string() + " (--resources names the folder)");
  }
  const fs::path bundle = platform::Bundle::main()->bundlePath();
  fs::create_directories(bundle, ec);
  if (ec) return platform::Status::failure("cannot create the bundle folder " + bundle.string() + ": " + ec.message());
  if (auto written = writeIfChanged(bundle / "Info.plist", infoPropertyList()); !written) return written;
  // If the folder cannot be opened the iterator is already at its end and the loop does nothing,
  // which is why `ec` is tested after it.
  for (const fs::directory_entry& entry : fs::directory_iterator(source, ec)) {
    if (entry.path().extension() != ".png") continue;
    if (auto linked = linkInto(entry.path(), bundle / entry.path().filename()); !linked) return linked;
  }
  if (ec) return platform::Status::failure("cannot list " + source.string() + ": " + ec.message());
  // A phone comes with its own keyboards listed; ours is added by the user (add-keyboard).
  const auto global = platform::UserDefaults::globalDomain();
  // Written when no list is stored yet. Doing it on every start would drop the keyboards the user
  // has added.
  if (global && !global->objectForKey(platform::kSystemKeyboardsKey)) {
    global->setObject(platform::kSystemKeyboardsKey, platform::PlistArray{platform::PlistValue(kPhoneKeyboard),
                                                                          platform::PlistValue(kPhoneEmojiKeyboard)});
  }
  // Tested last, so the bundle is already laid out when this fails.
  if (!platform::appGroupContainer(platform::kSharedAppGroupIdentifier)) {
    return platform::Status::failure(std::string("the app is not entitled to the app group ") +
                                     platform::kSharedAppGroupIdentifier);
  }
  return platform::Status::ok();
}

platform::Status addKeyboardResources(const fs::path& resources, const fs::path& englishData) {
  std::error_code ec;
  const fs::path definitions = fs::weakly_canonical(fs::absolute(resources, ec), ec);
  const fs::path data = fs::weakly_canonical(fs::absolute(englishData, ec), ec);
  // One known file stands for the whole folder, and it is checked before anything is linked, so a
  // wrong path leaves the bundle as it was.
  if (!fs::is_regular_file(definitions / "orvala_keyboards_ios.plist", ec)) {
    return platform::Status::failure("no keyboard definitions in " + definitions.string());
  }
  const fs::path bundle = platform::Bundle::main()->bundlePath();
  for (const fs::directory_entry& entry : fs::directory_iterator(definitions, ec)) {
    if (entry.path().filename() == "App") continue;  // the app's own pictures are linked one by one
    if (entry.path().filename() == "ThemePacks") {
      // The built-in theme packs are folders at the bundle's top, named by their pack IDs. They
      // are copied, not linked: the app copies them on into the shared container as they are,
      // and a link there would lead back into the sources.
      std::error_code copyError;
      for (const fs::directory_entry& pack : fs::directory_iterator(entry.path(), copyError)) {
        const fs::path destination = bundle / pack.path().filename();
        // Copying onto a link to a folder would write through it into the folder it points to, so
        // a link of that name is removed first. symlink_status is needed to see the link and not
        // its target.
        if (fs::is_symlink(fs::symlink_status(destination, copyError))) fs::remove(destination, copyError);
        // overwrite_existing lets a later run refresh the files; without it the copy would fail on
        // the first one already there.
        fs::copy(pack.path(), destination, fs::copy_options::recursive | fs::copy_options::overwrite_existing,
                 copyError);
        if (copyError)
          return platform::Status::failure("cannot copy " + pack.path().string() + ": " + copyError.message());
      }
      // Copy errors have returned inside the loop, so an error here comes from opening the folder.
      if (copyError)
        return platform::Status::failure("cannot list " + entry.path().string() + ": " + copyError.message());
      continue;
    }
    if (auto linked = linkInto(entry.path(), bundle / entry.path().filename()); !linked) return linked;
  }
  if (ec) return platform::Status::failure("cannot list " + definitions.string() + ": " + ec.message());
  // Without the English data the language screens still read the definitions linked above.
  if (!fs::is_regular_file(data / "reference.db", ec)) {
    return platform::Status::failure("no English language data in " + data.string() + " (scripts/setup.sh builds it)");
  }
  // The whole data folder becomes one link, so files changed in it show up in the bundle at once.
  return linkInto(data, bundle / "en");
}

}  // namespace orvala::program
