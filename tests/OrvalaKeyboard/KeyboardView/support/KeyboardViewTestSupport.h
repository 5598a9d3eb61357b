#pragma once
// Shared ground for the keyboard view's tests: the language tests' platform root, with the
// keyboard's resources (themes, key images, the one-handed images) in its main bundle; a control
// generator that stands in for the keyboard's control manager; an input receiver that records
// the calls; and the folder where the pictures of the keyboard go.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "OrvalaKeyboard/Controller/KeyboardControlManager.h"
#include "OrvalaKeyboard/Keys/KeyboardButton.h"
#include "OrvalaKeyboard/Languages/support/LanguagesTestSupport.h"
#include "OrvalaKeyboard/TextEngine/OrvalaInputReceiver.h"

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

// Each call as a line ("press h", "deleteCharacter", "candidate the"), and the points of the
// presses.
class RecordingInputReceiver : public OrvalaInputReceiver {
 public:
  void press(double x, double y, const std::string& character) override {
    calls.push_back("press " + character);
    points.push_back({x, y});
  }
  void preciseEntry(const std::string& character) override { calls.push_back("precise " + character); }
  void keyboardSizeChange(bool expands) override { calls.push_back(expands ? "size 2D" : "size 1D"); }
  void space() override { calls.push_back("space"); }
  void deleteWord() override { calls.push_back("deleteWord"); }
  void deleteCharacter() override { calls.push_back("deleteCharacter"); }
  void shift() override { calls.push_back("shift"); }
  void capsLock() override { calls.push_back("capsLock"); }
  void enter() override { calls.push_back("enter"); }
  void candidates(Candidates&, const Candidate& candidate, bool isEmoji) override {
    calls.push_back("candidate " + candidate.text + (isEmoji ? " emoji" : ""));
  }
  void forgetCandidate(const std::string& word) override { calls.push_back("forget " + word); }
  void insertText(const std::string& text) override { calls.push_back("insert " + text); }
  std::vector<std::string> calls;
  std::vector<platform::Point> points;
};

}  // namespace orvala::testing
