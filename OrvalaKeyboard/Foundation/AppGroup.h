#pragma once
// The contract between the container app and the keyboard, which share nothing but an app-group
// container on disk and a defaults suite of the same group: the group's identifier and
// container, the proof file the keyboard leaves there, and the three checks the app uses to
// guide the user (is the keyboard added, has it been opened, does it have full access).

#include <filesystem>
#include <string>

namespace platform {
class UserDefaults;
}

namespace orvala {

inline constexpr const char* applicationGroupIdentifier = "group.com.orvala.OrvalaKeyboard";
// The keyboard extension's bundle identifier, as the system lists added keyboards.
inline constexpr const char* kKeyboardExtensionBundleIdentifier = "com.feldane.Orvala.OrvalaKeyboard";
inline constexpr const char* PROOF_FILENAME = "theorvala";
// Shared-settings key of the build first installed.
inline constexpr const char* FIRST_INSTALL_KEY = "firstInstalledBuild";
// Information-property-list key under which a development build names its source branch.
inline constexpr const char* GIT_BRANCH_BUNDLE_KEY = "GitBranchName";

// The app-group container, asked for once. A process without the group entitlement cannot work
// at all, so its absence stops the process on first use.
const std::filesystem::path& orvala_shared_directory_url();

// The proof file in the container: empty, its existence being the information. The keyboard
// creates it each time its view loads, which succeeds only with full access.
const std::filesystem::path& proof_file_url();

// A proof file exists: the keyboard has been shown with full access at least once.
bool hasKeyboardBeenOpened();
// The same for the proof file of a given container.
bool hasKeyboardBeenOpened(const std::filesystem::path& container);

// This process may write into the shared container, which for the keyboard means the user has
// granted full access. Probes by creating a folder with a random name and removing it again.
bool checkIfFullAccess();
// The same probe in a given container.
bool checkIfFullAccess(const std::filesystem::path& container);

// The probe folder's name: 10 letters drawn uniformly from "a" to "z" by the secure random source.
std::string fullAccessProbeName();

// Whether the user has added the keyboard: the system's list of added keyboards ("AppleKeyboards"
// in the standard defaults, which read through to the global domain) names the extension. When
// there is no such list the check cannot tell and answers true.
bool isCustomKeyboardEnabled();
// The same, reading the list from the given defaults.
bool isCustomKeyboardEnabled(platform::UserDefaults& defaults);

}  // namespace orvala
