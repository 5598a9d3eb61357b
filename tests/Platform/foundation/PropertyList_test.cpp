/*
 * Checks that property lists in XML and binary form read into the same typed tree, survive writing
 * and reading back, and are refused with a message when malformed or nested too deeply. Broken
 * inputs are made by cutting or altering valid binary lists, and deep ones are built byte by byte
 * by the two helpers. The remaining tests cover the editing of dictionaries, whose keys keep their
 * order, and the loose conversions between value types.
 */
#include "Platform/foundation/PropertyList.h"

#include <gtest/gtest.h>

#include "Platform/foundation/FileManager.h"
#include "Platform/support/TempRoot.h"

namespace platform {
namespace {

// Written by hand, as a theme or keyboard-definition file is.
const char* const kSampleXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>zeta</key><string>first key in the file</string>
  <key>name</key><string>Caf&#233; ünïcode</string>
  <key>count</key><integer>42</integer>
  <key>negative</key><integer>-7</integer>
  <key>ratio</key><real>0.25</real>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>blob</key><data>AAEC/w==</data>
  <key>when</key><date>2020-01-02T03:04:05Z</date>
  <key>list</key><array><string>a</string><integer>1</integer><dict/></array>
  <key>nested</key><dict><key>inner</key><array><real>1.5</real></array></dict>
</dict>
</plist>
)";

TEST(PropertyList, XmlAndBinaryFilesReadTheSameTypedTree) {
  auto xml = parsePropertyList(kSampleXml);
  ASSERT_TRUE(xml.isOk()) << xml.message();
  const PlistDictionary& root = *xml->dictionary();

  EXPECT_EQ(root.keys().front(), "zeta") << "keys keep the file's order";
  EXPECT_EQ(*root.find("name")->string(), "Caf\u00e9 \u00fcn\u00efcode");
  EXPECT_EQ(root.find("count")->integer(), 42);
  EXPECT_EQ(root.find("negative")->integer(), -7);
  EXPECT_EQ(root.find("ratio")->real(), 0.25);
  EXPECT_EQ(root.find("on")->boolean(), true);
  EXPECT_EQ(root.find("off")->boolean(), false);
  // The base64 text AAEC/w== stands for these four bytes.
  EXPECT_EQ(*root.find("blob")->data(), (PlistData{0, 1, 2, 255}));
  // 2020-01-01 begins at 1577836800; one day adds 86400 and 03:04:05 adds 11045, which gives
  // 1577934245.
  EXPECT_DOUBLE_EQ(root.find("when")->date()->secondsSince1970, 1577934245.0);
  const PlistArray& list = *root.find("list")->array();
  // Has to stop the test on a wrong size, since the elements are indexed next.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_TRUE(list[0].isString());
  EXPECT_TRUE(list[1].isInteger());
  EXPECT_TRUE(list[2].isDictionary());
  EXPECT_EQ(root.find("nested")->dictionary()->find("inner")->array()->at(0).real(), 1.5);
  EXPECT_EQ(root.find("missing"), nullptr);

  auto binary = serializePropertyList(*xml, PlistFormat::Binary);
  ASSERT_TRUE(binary.isOk());
  ASSERT_EQ(binary->rfind("bplist00", 0), 0u);
  auto fromBinary = parsePropertyList(*binary);
  ASSERT_TRUE(fromBinary.isOk()) << fromBinary.message();
  EXPECT_EQ(*fromBinary, *xml);
  // Checked separately because dictionary equality does not look at key order.
  EXPECT_EQ(fromBinary->dictionary()->keys(), root.keys());

  auto rewrittenXml = serializePropertyList(*fromBinary, PlistFormat::Xml);
  ASSERT_TRUE(rewrittenXml.isOk());
  // Closes the circle from XML through binary and back to XML, compared as a tree and not as text.
  EXPECT_EQ(*parsePropertyList(*rewrittenXml), *xml);
}

TEST(PropertyList, WriteAndReadBackThroughFiles) {
  testing::TempRoot root;
  // 2^40 does not fit in 32 bits, and the smallest 64-bit integer has no positive counterpart, so
  // a reader that parses the digits first and negates afterwards could overflow.
  PlistDictionary dictionary{{"Default", PlistDictionary{{"keyColour", "#ffffff"}}},
                             {"big", std::int64_t(1) << 40},
                             {"min", std::numeric_limits<std::int64_t>::min()}};
  auto path = root.path() / "Themes.plist";
  // The second round overwrites the first file, and the reader is not told the format, so it has
  // to find it from the content.
  for (auto format : {PlistFormat::Xml, PlistFormat::Binary}) {
    ASSERT_TRUE(writePropertyList(path, PlistValue(dictionary), format));
    auto back = readPropertyListDictionary(path);
    ASSERT_TRUE(back.isOk()) << back.message();
    EXPECT_EQ(*back, dictionary);
  }
}

TEST(PropertyList, MalformedInputIsAnErrorNotACrash) {
  // A correct binary list to derive broken ones from. Cutting off its last five bytes already
  // damages the 32-byte trailer, through which a reader finds the objects.
  std::string valid =
      *serializePropertyList(PlistValue(PlistDictionary{{"k", PlistArray{1, 2, 3}}}), PlistFormat::Binary);
  std::vector<std::string> cases = {
      "",
      "not a property list",
      "<?xml version=\"1.0\"?><plist><dict><key>a</key></plist>",
      "<plist><dict><key>a</key><integer>1</integer>",
      "<plist><array><string>unterminated</array></plist>",
      "bplist00",
      "bplist00\xff\xff\xff\xff",
      valid.substr(0, valid.size() / 2),
      valid.substr(0, valid.size() - 5),
      std::string("\0\0\0\0", 4),
      std::string("<key> \0\0\0\0\0\0\0key>a</key><inte0Z<", 32),  // found by fuzzing
      std::string("<plist><string>a\0b</string></plist>", 35),
  };
  // Keys holding a NUL, in ASCII and in UTF-16 form.
  for (const char* key : {"kQy", "\u00e9Q"}) {
    std::string bytes = *serializePropertyList(PlistValue(PlistDictionary{{key, "value"}}), PlistFormat::Binary);
    // A key in ASCII stores Q as one byte, while the accented key is stored as big-endian UTF-16,
    // where Q is a zero byte followed by Q.
    std::string marker = key[0] == 'k' ? "Q" : std::string("\0Q", 2);
    size_t at = bytes.find(marker);
    ASSERT_NE(at, std::string::npos);
    // Overwrites the last byte of the marker, which is the Q in both forms. The length stays the
    // same, so only the NUL inside the key is wrong.
    bytes[at + marker.size() - 1] = 0;
    cases.push_back(bytes);
  }
  std::string deep = "<plist>";
  // The tags are balanced, so the nesting is what has to be refused.
  for (int i = 0; i < 5000; ++i) deep += "<array>";
  for (int i = 0; i < 5000; ++i) deep += "</array>";
  cases.push_back(deep + "</plist>");
  for (const auto& input : cases) {
    auto parsed = parsePropertyList(input);
    EXPECT_FALSE(parsed.isOk()) << "accepted: " << ::testing::PrintToString(input);
    if (!parsed) {
      EXPECT_FALSE(parsed.message().empty());
    }
  }
  // Every single-byte corruption of a valid binary list either parses or fails cleanly.
  for (size_t i = 0; i < valid.size(); ++i) {
    std::string corrupt = valid;
    // The mask is not zero, so the byte is certain to change. The result is not checked, because
    // some changed bytes still make a valid list; the call only has to return.
    corrupt[i] = char(corrupt[i] ^ 0x5a);
    (void)parsePropertyList(corrupt);
  }
}

// A binary list of `depth` arrays, each holding the next (the last is empty); `loopTo` >= 0 makes
// the last one hold that array instead, a cycle.
std::string nestedBinaryArrays(uint32_t depth, int64_t loopTo = -1) {
  // Appends the value with its most significant byte first: 258 in a width of 4 gives the bytes 0,
  // 0, 1, 2.
  auto bigEndian = [](std::string& out, uint64_t value, int width) {
    for (int i = width - 1; i >= 0; --i) out += char((value >> (8 * i)) & 0xFF);
  };
  std::string bytes = "bplist00";
  std::vector<uint64_t> offsets;
  for (uint32_t i = 0; i < depth; ++i) {
    // Offsets count from the start of the file, header included. The first array is at 8 and, with
    // one marker byte and a four-byte reference, the second is at 13.
    offsets.push_back(bytes.size());
    const bool last = i + 1 == depth;
    if (last && loopTo < 0) {
      // The high half of the marker means array and the low half is the element count, here zero.
      bytes += char(0xA0);
    } else {
      bytes += char(0xA1);
      // References are object numbers, not byte positions. With depth 3 and loopTo 0 the arrays
      // point to 1, 2 and back to 0.
      bigEndian(bytes, last ? uint64_t(loopTo) : i + 1, 4);
    }
  }
  // Taken before the offsets are appended, because the trailer has to say where the table begins.
  const uint64_t table = bytes.size();
  for (uint64_t offset : offsets) bigEndian(bytes, offset, 4);
  // Starts the 32-byte trailer: six unused bytes, two widths and three eight-byte numbers. Its
  // size is fixed because readers locate it from the end of the file.
  bytes += std::string(6, '\0');
  bytes += char(4);  // offset width
  bytes += char(4);  // reference width
  bigEndian(bytes, depth, 8);
  bigEndian(bytes, 0, 8);  // top object
  bigEndian(bytes, table, 8);
  return bytes;
}

// Only the innermost array is empty: depth 2 gives one array holding an empty one.
std::string nestedXmlArrays(int depth) {
  std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
  for (int i = 0; i < depth; ++i) xml += "<array>";
  for (int i = 0; i < depth; ++i) xml += "</array>";
  return xml + "</plist>";
}

// Nesting deep enough to exhaust the parser's stack is refused from the bytes, before parsing;
// nesting within the limit still reads, and a list that refers to itself is refused.
TEST(PropertyList, DeepNestingIsRefusedBeforeParsing) {
  struct Case {
    const char* name;
    std::string bytes;
    bool readable;
  };
  // The limit itself is not pinned, only that it lies between the two depths. The cycle has just
  // three objects, so neither file size nor object count would give it away.
  const Case cases[] = {
      {"XML, 200 deep", nestedXmlArrays(200), true},
      {"binary, 200 deep", nestedBinaryArrays(200), true},
      {"XML, 200,000 deep", nestedXmlArrays(200000), false},
      {"binary, 200,000 deep", nestedBinaryArrays(200000), false},
      {"binary cycle", nestedBinaryArrays(3, 0), false},
  };
  for (const Case& c : cases) {
    auto parsed = parsePropertyList(c.bytes);
    EXPECT_EQ(parsed.isOk(), c.readable) << c.name;
  }
  // The exact message shows that the depth was the reason, and not some other parse error.
  EXPECT_EQ(parsePropertyList(nestedXmlArrays(200000)).message(), "property list: nested too deeply");
  EXPECT_EQ(parsePropertyList(nestedBinaryArrays(200000)).message(), "property list: nested too deeply");
}

TEST(PropertyList, MissingOrNonDictionaryFileIsAnError) {
  testing::TempRoot root;
  EXPECT_FALSE(readPropertyList(root.path() / "absent.plist").isOk());
  // The file is a valid list in itself, so the failure comes from its root being an array.
  ASSERT_TRUE(writePropertyList(root.path() / "array.plist", PlistValue(PlistArray{1})));
  auto notDictionary = readPropertyListDictionary(root.path() / "array.plist");
  EXPECT_FALSE(notDictionary.isOk());
  EXPECT_NE(notDictionary.message().find("not a dictionary"), std::string::npos);
}

TEST(PropertyList, DictionaryEditsKeepOrderAndIndex) {
  PlistDictionary d{{"a", 1}, {"b", 2}, {"c", 3}};
  // Setting an existing key changes the value in place and keeps its position.
  d.set("b", 20);
  EXPECT_EQ(d.keys(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(d.erase("a"));
  EXPECT_FALSE(d.erase("a"));
  // Erasing the first key moves the others up, so these lookups would fail if the index still held
  // the old positions.
  EXPECT_EQ(d.find("c")->integer(), 3);
  EXPECT_EQ(d.find("b")->integer(), 20);
  // A key that was erased and set again counts as new and goes to the end.
  d.set("a", 1);
  EXPECT_EQ(d.keys(), (std::vector<std::string>{"b", "c", "a"}));
  EXPECT_EQ(d, (PlistDictionary{{"a", 1}, {"c", 3}, {"b", 20}})) << "equality ignores key order";
}

TEST(PropertyList, CoercionsOfTheDefaultsStore) {
  struct Case {
    PlistValue value;
    bool asBool;
    std::int64_t asInteger;
    double asDouble;
    // nullopt marks values that have no text form at all, as data and arrays do, unlike an empty
    // text.
    std::optional<std::string> asText;
  };
  // Reals are cut to an integer, so 2.75 gives 2, and a whole real prints without a fraction.
  // Strings give their leading number, so "12abc" is 12, while "YES" is true as a boolean but 0 as
  // a number. Data and arrays convert to false and zero even when they are not empty.
  const std::vector<Case> cases = {
      {PlistValue(true), true, 1, 1.0, "1"},
      {PlistValue(0), false, 0, 0.0, "0"},
      {PlistValue(-3), true, -3, -3.0, "-3"},
      {PlistValue(2.75), true, 2, 2.75, "2.75"},
      {PlistValue(20.0), true, 20, 20.0, "20"},
      {PlistValue("12abc"), true, 12, 12.0, "12abc"},
      {PlistValue("YES"), true, 0, 0.0, "YES"},
      {PlistValue("no"), false, 0, 0.0, "no"},
      {PlistValue(PlistData{1}), false, 0, 0.0, std::nullopt},
      {PlistValue(PlistArray{1}), false, 0, 0.0, std::nullopt},
  };
  for (const auto& c : cases) {
    // Names the row in a failure message by its text; the data and array rows share the same
    // label.
    SCOPED_TRACE(c.asText.value_or("(no text)"));
    EXPECT_EQ(c.value.toBool(), c.asBool);
    EXPECT_EQ(c.value.toInteger(), c.asInteger);
    EXPECT_DOUBLE_EQ(c.value.toDouble(), c.asDouble);
    EXPECT_EQ(c.value.toText(), c.asText);
  }
}

}  // namespace
}  // namespace platform
