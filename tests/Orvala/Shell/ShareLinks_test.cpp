/*
 * Checks how text is escaped into share links and which URL the application is finally asked to
 * open. The string functions are tested alone, while the opening tests use the shell fixture,
 * whose setup resets the shared application and its record of opened URLs. That record grows
 * within a test, so later calls are found at later indexes.
 */
#include "Orvala/Shell/ShareLinks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Orvala/Shell/support/ShellTestSupport.h"
#include "Platform/ui/app/Application.h"

namespace orvala {
namespace {

using testing::ShellTest;

// Letters, digits and - . _ ~ pass through; other bytes become a percent sign and two uppercase
// hex digits. Escaping works on bytes, not characters: an accented e is C3 A9 in UTF-8 and gives
// %C3%A9.
TEST(ShareLinks, QueryValuesKeepOnlyUnreservedCharacters) {
  struct Case {
    const char* text;
    const char* encoded;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"Orvala-1.0_beta~", "Orvala-1.0_beta~"},
      {"more languages please", "more%20languages%20please"},
      {"#orvala", "%23orvala"},
      {"see https://orvala.example/a?b", "see%20https%3A%2F%2Forvala.example%2Fa%3Fb"},
      // These would end the value, start another key, or read as a space.
      {"salt & pepper", "salt%20%26%20pepper"},
      {"a=b", "a%3Db"},
      {"1+1", "1%2B1"},
      {"it's (fun)!*,;$[]@", "it%27s%20%28fun%29%21%2A%2C%3B%24%5B%5D%40"},
      {"caf\xC3\xA9", "caf%C3%A9"},
      {"\xF0\x9F\x98\x83", "%F0%9F%98%83"},  // four UTF-8 bytes, four groups
      {"line\nbreak%", "line%0Abreak%25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(percentEncodedQueryValue(c.text), c.encoded);
  }
}

// Empty text still gives a complete link with an empty value. In the other case the space becomes
// %20, & becomes %26 and # becomes %23, so the whole phrase stays inside one query value.
TEST(ShareLinks, ComposeLinksCarryTheEscapedText) {
  EXPECT_EQ(socialPostAppURL(""), "twitter://post?message=");
  EXPECT_EQ(socialPostWebURL(""), "https://twitter.com/intent/tweet?text=");
  EXPECT_EQ(socialPostAppURL("Tom & Jerry #1"), "twitter://post?message=Tom%20%26%20Jerry%20%231");
  EXPECT_EQ(socialPostWebURL("Tom & Jerry #1"), "https://twitter.com/intent/tweet?text=Tom%20%26%20Jerry%20%231");
}

class ShareLinksOpening : public ShellTest {};

TEST_F(ShareLinksOpening, ComposeOpensTheAppWhenInstalledElseTheWebPage) {
  auto& application = platform::Application::sharedApplication();
  // No scheme has been declared openable since the reset, so this takes the web page.
  composeSocialPost("hi there");
  ASSERT_EQ(application.openedURLs().size(), 1u);
  EXPECT_EQ(application.openedURLs()[0].url, "https://twitter.com/intent/tweet?text=hi%20there");
  EXPECT_TRUE(application.openedURLs()[0].opened);

  application.setCanOpenURLScheme("twitter", true);
  composeSocialPost("hi there");
  ASSERT_EQ(application.openedURLs().size(), 2u);
  EXPECT_EQ(application.openedURLs()[1].url, "twitter://post?message=hi%20there");
  EXPECT_TRUE(application.openedURLs()[1].opened);
}

TEST_F(ShareLinksOpening, OnlyAStringThatIsAURLIsOpened) {
  auto& application = platform::Application::sharedApplication();
  openURLString("https://orvala.example/fullaccess");
  // In turn: empty, no scheme, an empty scheme, a scheme starting with a digit, and a raw space.
  // Each is dropped without an entry, so the count stays at one.
  for (const char* notURL : {"", "orvala.example", ":nothing", "1http://x", "https://a b"}) openURLString(notURL);
  ASSERT_EQ(application.openedURLs().size(), 1u);
  EXPECT_EQ(application.openedURLs()[0].url, "https://orvala.example/fullaccess");
}

}  // namespace
}  // namespace orvala
