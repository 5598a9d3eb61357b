#include "OrvalaKeyboard/TextEngine/RichTap.h"

#include <utility>

#include "OrvalaKeyboard/Foundation/StringClassification.h"
#include "Platform/foundation/Characters.h"
#include "Platform/foundation/Log.h"

namespace orvala {
namespace {

// Letter taps lower on the layout are likelier to have been meant as the space bar below it.
double spaceWeightAtHeight(double y) { return 0.0098 * y + 0.0002; }

constexpr double kPreciseSpaceWeight = 0.0001;

unsigned int firstCodePoint(const std::string& character) {
  std::u32string codePoints = platform::codePoints(character);
  return codePoints.empty() ? 0xFFFDu : static_cast<unsigned int>(codePoints.front());
}

}  // namespace

RichTap::RichTap(platform::Point point, std::string character) : point(point), character(std::move(character)) {}

RichTap::RichTap(std::string character) : character(std::move(character)) {}

std::shared_ptr<wordloom::Tap> RichTap::tap() const {
  std::shared_ptr<wordloom::Tap> result;
  if (point) {
    result = wordloom::Tap::tapWithPoint(*point, spaceWeightAtHeight(point->y));
  } else if (character) {
    result = wordloom::Tap::tapWithPreciseCharacter(firstCodePoint(*character), kPreciseSpaceWeight);
  } else {
    platform::printLine("RichTap has no coordinates and no character; sending a tap at (0, 0)");
    result = wordloom::Tap::tapWithPoint(platform::Point{0, 0}, 0);
  }
  result->setShifted(shifted);
  return result;
}

bool RichTap::isDelimiter() const { return character && orvala::isDelimiter(*character); }

bool RichTap::isWhitespace() const { return character && orvala::isWhitespace(*character); }

bool RichTap::isAutospacingDelimiter() const { return character && orvala::isAutospacingDelimiter(*character); }

}  // namespace orvala
