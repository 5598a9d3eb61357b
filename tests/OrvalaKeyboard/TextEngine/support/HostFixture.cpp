/*
 * Counts graphemes, not bytes, so the fixtures' cursor never splits a character.
 */
#include "OrvalaKeyboard/TextEngine/support/HostFixture.h"

#include "Platform/foundation/Characters.h"

namespace orvala::testing {

std::size_t Host::countCharacters(const std::string& text) { return platform::graphemes(text).size(); }

}  // namespace orvala::testing
