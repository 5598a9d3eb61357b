#pragma once
// Where the keyboard controller gets the process-wide engine object: the engine's
// CDisambiguator::sharedDisambiguatorWithReferenceDir, unless a test has put a stand-in in its
// place. The first call in a process creates the object and starts loading; later calls reload
// it, or, with the same folders and layout, only call the completion on the main queue.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Wordloom/Disambiguator.h"

namespace orvala {

using SharedDisambiguatorProvider = std::function<std::shared_ptr<wordloom::Disambiguator>(
    std::optional<std::string> referenceDir, std::optional<std::string> mutableDir,
    std::shared_ptr<wordloom::DisambiguatorLayout> layout, wordloom::CompletionHandler completionHandler)>;

std::shared_ptr<wordloom::Disambiguator> sharedDisambiguatorWithReferenceDir(
    std::optional<std::string> referenceDir, std::optional<std::string> mutableDir,
    std::shared_ptr<wordloom::DisambiguatorLayout> layout, wordloom::CompletionHandler completionHandler);

// Replaces the provider; an empty one restores the engine's own. Main thread, tests only.
void setSharedDisambiguatorProvider(SharedDisambiguatorProvider provider);

}  // namespace orvala
