#pragma once
// Splits running text into sentences with ICU's sentence segmentation. Lines of one paragraph
// are joined first (a single line feed is wrapping, a blank line ends a paragraph), so that
// wrapped text does not break sentences at its line ends.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class BreakIterator;
U_NAMESPACE_END

namespace wordloombuild {

class SentenceSplitter {
 public:
  SentenceSplitter();
  ~SentenceSplitter();
  SentenceSplitter(const SentenceSplitter&) = delete;
  SentenceSplitter& operator=(const SentenceSplitter&) = delete;

  // Sentences with surrounding white space trimmed and inner runs of white space collapsed
  // to one blank; empty ones are dropped.
  std::vector<std::string> split(std::string_view text) const;

 private:
  std::unique_ptr<icu::BreakIterator> sentences_;
};

// Trims and collapses white space (ASCII and Unicode) to single blanks.
std::string collapseWhiteSpace(std::string_view text);

}  // namespace wordloombuild
