/*
 * Forwards each request for the engine object to a replaceable provider, or to the engine's own
 * function when none is set.
 */
#include "OrvalaKeyboard/Controller/SharedDisambiguator.h"

#include "Wordloom/CDisambiguator.h"

namespace orvala {

namespace {

SharedDisambiguatorProvider& provider() {
  static SharedDisambiguatorProvider instance;
  return instance;
}

}  // namespace

std::shared_ptr<wordloom::Disambiguator> sharedDisambiguatorWithReferenceDir(
    std::optional<std::string> referenceDir, std::optional<std::string> mutableDir,
    std::shared_ptr<wordloom::DisambiguatorLayout> layout, wordloom::CompletionHandler completionHandler) {
  // The arguments are moved in both calls, but only one of them runs. The provider is looked up at
  // every call, so a replacement affects later requests and not objects already handed out.
  if (provider())
    return provider()(std::move(referenceDir), std::move(mutableDir), std::move(layout), std::move(completionHandler));
  return wordloom::CDisambiguator::sharedDisambiguatorWithReferenceDir(std::move(referenceDir), std::move(mutableDir),
                                                                       std::move(layout), std::move(completionHandler));
}

void setSharedDisambiguatorProvider(SharedDisambiguatorProvider replacement) { provider() = std::move(replacement); }

}  // namespace orvala
