#pragma once
// Where each process keeps its files. Everything lives under one root folder:
//   the environment variable ORVALA_ROOT, else $XDG_DATA_HOME/orvala, else ~/.local/share/orvala.
// Under it:
//   AppGroups/<group identifier>/        the app-group container the two processes share
//   Processes/<process>/Library/         each process's own Library folder,
//   Processes/<process>/Library/Caches/  its Caches folder
//   Processes/<process>/Documents/       and its Documents folder
//   Bundles/<process>/                   the process's bundle (resources, Info.plist)
//   Global/Library/Preferences/          the system-wide defaults domain
// The process identity (the app or the keyboard) is set by setProcessIdentity(), or else by
// the environment variable ORVALA_PROCESS ("app" or "keyboard"); the app by default.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class ProcessIdentity { App, Keyboard };

ProcessIdentity processIdentity();
void setProcessIdentity(ProcessIdentity identity);
// "Orvala" or "OrvalaKeyboard": the folder name of the process.
std::string processName();
// The bundle identifier of the running process.
std::string processBundleIdentifier();

// The root folder (not created here).
std::filesystem::path platformRoot();
// Overrides the root for this process (tests); an empty path goes back to the environment.
void setPlatformRoot(const std::filesystem::path& root);

// Each process's own folders, created on first use.
std::filesystem::path libraryDirectory();
std::filesystem::path cachesDirectory();
std::filesystem::path documentsDirectory();
std::filesystem::path globalPreferencesDirectory();

// The app-group container (created on first use), or nullopt when this process is not
// entitled to the group. Both processes are entitled to the groups of appGroupEntitlements().
std::optional<std::filesystem::path> appGroupContainer(const std::string& groupIdentifier);
std::vector<std::string> appGroupEntitlements();
void setAppGroupEntitlements(std::vector<std::string> groupIdentifiers);

// The folder of the running program (from /proc/self/exe), or empty when it cannot be read.
std::filesystem::path executableDirectory();
// Shared data of the programs: `relative` under <prefix>/share/orvala when the program runs
// installed, as <prefix>/bin/<program>, and that exists; else `fallback` (the copy in the build
// tree, for a program run where it was built).
std::filesystem::path installedDataPath(const std::filesystem::path& relative, const std::filesystem::path& fallback);

// The app group that the app and the keyboard share.
inline constexpr const char* kSharedAppGroupIdentifier = "group.com.orvala.OrvalaKeyboard";

}  // namespace platform
