/*
 * Checks the JSON reader from two sides: lookups in a parsed value are lenient, giving nullopt,
 * null or a fallback, while parsing itself is strict and reports an error. Files go through the
 * same parser with the path added to the message. Dumped text has to parse back to an equal value.
 */
#include "Platform/foundation/JSON.h"

#include <gtest/gtest.h>

#include "Platform/foundation/FileManager.h"
#include "Platform/support/TempRoot.h"

namespace platform {
namespace {

TEST(JSON, MembersReadLenientlyByKind) {
  auto parsed = JSONValue::parse(R"({"hash":"abc","name":"Fran\u00e7ais","jsonformat":"2",
        "count":3,"whole":4.0,"half":4.5,"flag":true,"list":[1,"x"],"huge":18446744073709551615})");
  ASSERT_TRUE(parsed.isOk());
  const JSONValue& v = *parsed;
  EXPECT_EQ(v.stringOr("hash"), "abc");
  EXPECT_EQ(v["name"].string(), "Fran\u00e7ais");
  EXPECT_EQ(v.stringOr("href"), "") << "missing member gives the fallback";
  EXPECT_EQ(v.stringOr("count", "none"), "none") << "a number is not a string";
  EXPECT_EQ(v["jsonformat"].integer(), std::nullopt) << "a string is not an integer";
  EXPECT_EQ(v["count"].integer(), 3);
  // A number written with a fraction still counts as an integer when it is whole, so 4.0 gives 4
  // and 4.5 gives nothing.
  EXPECT_EQ(v["whole"].integer(), 4);
  EXPECT_EQ(v["half"].integer(), std::nullopt);
  EXPECT_EQ(v["half"].number(), 4.5);
  // This is 2^64 - 1, above the signed 64-bit maximum, and it gives nothing instead of wrapping to
  // -1.
  EXPECT_EQ(v["huge"].integer(), std::nullopt);
  EXPECT_EQ(v["flag"].boolean(), true);
  EXPECT_EQ(v["flag"].integer(), std::nullopt);
  EXPECT_EQ(v["list"].elements().size(), 2u);
  EXPECT_EQ(v["list"][1].string(), "x");
  EXPECT_TRUE(v["list"][7].isNull());
  EXPECT_TRUE(v["list"]["key"].isNull()) << "a member of an array is null, not an exception";
  EXPECT_TRUE(v["missing"]["deeper"].isNull());
  // The lookups of absent members above added no keys.
  EXPECT_EQ(v.keys().size(), 9u);
}

TEST(JSON, MalformedTextAndFilesAreErrors) {
  for (const char* text : {"", "{", "{\"a\":}", "[1,2", "nul", "{\"a\":1}}", "\"\\ud800\"x", "\xff\xfe"}) {
    auto parsed = JSONValue::parse(text);
    EXPECT_FALSE(parsed.isOk()) << "accepted: " << text;
  }
  // The brackets balance, so the depth is the only ground for refusal. Ten levels are still
  // accepted.
  std::string deep(100000, '[');
  deep += std::string(100000, ']');
  auto tooDeep = JSONValue::parse(deep);
  EXPECT_FALSE(tooDeep.isOk());
  EXPECT_TRUE(JSONValue::parse("[[[[[[[[[[1]]]]]]]]]]").isOk());

  testing::TempRoot root;
  auto path = root.path() / "info.json";
  ASSERT_TRUE(FileManager::defaultManager().writeFile(path, "{\"shortname\": \"fr\""));
  auto fromFile = JSONValue::read(path);
  EXPECT_FALSE(fromFile.isOk());
  // The message has to name the file, since the parse error alone would not tell which one is
  // broken.
  EXPECT_NE(fromFile.message().find("info.json"), std::string::npos);
  EXPECT_FALSE(JSONValue::read(root.path() / "absent.json").isOk());
}

TEST(JSON, DumpRoundTrips) {
  auto parsed = JSONValue::parse(R"({"a":[1,2.5,"three",null,true]})");
  ASSERT_TRUE(parsed.isOk());
  auto again = JSONValue::parse(parsed->dump());
  ASSERT_TRUE(again.isOk());
  // Compares values and not texts, so dump may choose its own spacing.
  EXPECT_EQ(again->json(), parsed->json());
}

}  // namespace
}  // namespace platform
