#pragma once
// Shared ground for the keyboard view's tests: the language tests' platform root, with the
// keyboard's resources (themes, key images, the one-handed images) in its main bundle; a control
// generator that stands in for the keyboard's control manager; and the folder where the
// pictures of the keyboard go.

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "OrvalaKeyboard/Controller/KeyboardControlManager.h"
#include "OrvalaKeyboard/Keys/KeyboardButton.h"
#include "OrvalaKeyboard/Languages/support/LanguagesTestSupport.h"

namespace orvala::testing {

class KeyboardViewTest : public LanguagesTest {
 protected:
  void SetUp() override;
  // Drops what the main run loop still holds (a delayed block, say), so that nothing of
  // this test's views outlives it to be freed at the program's exit.
  void TearDown() override;
};

// build/<preset>/pictures/keyboard, made on first use.
std::filesystem::path picturesDirectory();

// Makes a new plain button for every item, except the types listed in `cached`, of which it keeps
// one button and hands it out again, taking it out of its current superview first (as the
// keyboard's control manager does).
class StandInControlGenerator : public KeyboardControlGenerator {
 public:
  explicit StandInControlGenerator(std::vector<KeyboardControlType> cached = {}) : cached_(std::move(cached)) {}
  std::shared_ptr<KeyboardButton> controlForControlType(const KeyboardControlType& type) override;
  int made = 0;

 private:
  std::vector<KeyboardControlType> cached_;
  std::map<std::string, std::shared_ptr<KeyboardButton>> store_;
};

}  // namespace orvala::testing
