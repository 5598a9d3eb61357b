// Memory buffers and the MessagePack writers and strict readers built on them.
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <msgpack.h>

#include "Wordloom/support/EngineTestSupport.h"

using namespace enginetest;

namespace {

using Bytes = std::vector<uint8_t>;

template <typename Write>
Bytes written(Write write) {
  WriteBuffer w(feBufferWriteInfoCreate(1));
  EXPECT_TRUE(write(w.get()));
  return Bytes(w->data, w->data + w->length);
}

// A reader over a heap copy of exactly these bytes, so that any over-read trips ASan.
struct Reader {
  explicit Reader(const Bytes& bytes) : copy(bytes.empty() ? nullptr : new uint8_t[bytes.size()]) {
    if (!bytes.empty()) {
      std::memcpy(copy.get(), bytes.data(), bytes.size());
    }
    info = feBufferReadInfoMake(copy.get(), bytes.size());
  }
  std::unique_ptr<uint8_t[]> copy;
  FeBufferReadInfo info;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Buffers

TEST(BufferReader, CopiesOnlyWhatIsThere) {
  const uint8_t data[] = {1, 2, 3, 4};
  FeBufferReadInfo r = feBufferReadInfoMake(data, sizeof data);
  uint8_t out[4] = {};
  EXPECT_TRUE(bufferReader(&r, out, 3));
  EXPECT_EQ(r.position, 3u);
  EXPECT_EQ(out[2], 3);
  EXPECT_FALSE(bufferReader(&r, out, 2));  // one byte left
  EXPECT_EQ(r.position, 3u);
  EXPECT_TRUE(bufferReader(&r, out, 1));
  EXPECT_TRUE(bufferReader(&r, out, 0));  // nothing, at the end
  EXPECT_FALSE(bufferReader(&r, out, 1));
  EXPECT_FALSE(bufferReader(&r, out, std::numeric_limits<size_t>::max()));  // no wrap-around

  FeBufferReadInfo none = feBufferReadInfoMake(nullptr, 10);
  EXPECT_FALSE(bufferReader(&none, out, 1));
}

TEST(BufferWriter, GrowsByDoubling) {
  WriteBuffer w(feBufferWriteInfoCreate(0));
  std::string expected;
  for (int i = 0; i < 100; i++) {
    std::string piece = "piece" + std::to_string(i);
    ASSERT_TRUE(bufferWriter(w.get(), piece.data(), piece.size()));
    expected += piece;
    size_t capacity = w->capacity;
    EXPECT_GE(capacity, w->length);
    EXPECT_EQ(capacity & (capacity - 1), 0u) << capacity;  // a power of two from 1
  }
  EXPECT_EQ(std::string(reinterpret_cast<char*>(w->data), w->length), expected);

  size_t length = 0;
  Owned<uint8_t> taken(feBufferWriteInfoTakeData(w.get(), &length));
  EXPECT_EQ(length, expected.size());
  EXPECT_EQ(w->length, 0u);
  EXPECT_TRUE(bufferWriter(w.get(), "x", 1));  // still usable
  EXPECT_EQ(w->length, 1u);
}

TEST(BufferWriterDeathTest, RequiresAWritableBuffer) {
  WriteBuffer w(feBufferWriteInfoCreate(4));
  w->writable = false;
  EXPECT_DEATH(bufferWriter(w.get(), "x", 1), "info->writable");
}

// ---------------------------------------------------------------------------------------------
// Writing: the standard encoding, shortest forms unless a fixed form is asked for

TEST(MsgpackWrite, IntegersTakeTheirShortestForm) {
  const struct {
    uint64_t value;
    Bytes bytes;
  } unsignedCases[] = {
      {0, {0x00}},
      {127, {0x7F}},
      {128, {0xCC, 0x80}},
      {255, {0xCC, 0xFF}},
      {256, {0xCD, 0x01, 0x00}},
      {65536, {0xCE, 0x00, 0x01, 0x00, 0x00}},
      {1ull << 32, {0xCF, 0, 0, 0, 1, 0, 0, 0, 0}},
  };
  for (const auto& c : unsignedCases) {
    EXPECT_EQ(written([&](FeBufferWriteInfo* w) { return feMsgpackWriteUInt(w, c.value); }), c.bytes) << c.value;
  }
  const struct {
    int64_t value;
    Bytes bytes;
  } signedCases[] = {
      {5, {0x05}},
      {-1, {0xFF}},
      {-32, {0xE0}},
      {-33, {0xD0, 0xDF}},
      {-129, {0xD1, 0xFF, 0x7F}},
      {-32769, {0xD2, 0xFF, 0xFF, 0x7F, 0xFF}},
  };
  for (const auto& c : signedCases) {
    EXPECT_EQ(written([&](FeBufferWriteInfo* w) { return feMsgpackWriteInt(w, c.value); }), c.bytes) << c.value;
  }
}

TEST(MsgpackWrite, FixedFormsAndOtherTypes) {
  using W = FeBufferWriteInfo*;
  EXPECT_EQ(written([](W w) { return feMsgpackWriteFixedUInt8(w, 5); }), (Bytes{0xCC, 0x05}));
  EXPECT_EQ(written([](W w) { return feMsgpackWriteBool(w, true); }), (Bytes{0xC3}));
  EXPECT_EQ(written([](W w) { return feMsgpackWriteBool(w, false); }), (Bytes{0xC2}));
  EXPECT_EQ(written([](W w) { return feMsgpackWriteNil(w); }), (Bytes{0xC0}));
  EXPECT_EQ(written([](W w) { return feMsgpackWriteFloat(w, 1.5f); }), (Bytes{0xCA, 0x3F, 0xC0, 0x00, 0x00}));
  EXPECT_EQ(written([](W w) { return feMsgpackWriteArrayHeader(w, 3); }), (Bytes{0x93}));
  EXPECT_EQ(written([](W w) { return feMsgpackWriteArrayHeader(w, 16); }), (Bytes{0xDC, 0x00, 0x10}));
  EXPECT_EQ(written([](W w) { return feMsgpackWriteArrayHeader(w, 65536); }), (Bytes{0xDD, 0x00, 0x01, 0x00, 0x00}));
  EXPECT_EQ(written([](W w) { return feMsgpackWriteStr(w, "hi", 2); }), (Bytes{0xA2, 'h', 'i'}));
  Bytes longStr = written([](W w) { return feMsgpackWriteStr(w, std::string(40, 'x').c_str(), 40); });
  EXPECT_EQ(longStr[0], 0xD9);
  EXPECT_EQ(longStr[1], 40);
  EXPECT_EQ(longStr.size(), 42u);
}

TEST(MsgpackWrite, MsgpackCReadsWhatWeWrite) {
  WriteBuffer w(feBufferWriteInfoCreate(8));
  feMsgpackWriteArrayHeader(w.get(), 4);
  feMsgpackWriteStr(w.get(), "😊", 4);
  feMsgpackWriteFloat(w.get(), 0.25f);
  feMsgpackWriteFixedUInt8(w.get(), 7);
  feMsgpackWriteInt(w.get(), -300);
  msgpack_unpacked unpacked;
  msgpack_unpacked_init(&unpacked);
  size_t offset = 0;
  ASSERT_EQ(msgpack_unpack_next(&unpacked, reinterpret_cast<const char*>(w->data), w->length, &offset),
            MSGPACK_UNPACK_SUCCESS);
  EXPECT_EQ(offset, w->length);
  const msgpack_object& root = unpacked.data;
  ASSERT_EQ(root.type, MSGPACK_OBJECT_ARRAY);
  ASSERT_EQ(root.via.array.size, 4u);
  EXPECT_EQ(std::string(root.via.array.ptr[0].via.str.ptr, root.via.array.ptr[0].via.str.size), "😊");
  EXPECT_EQ(root.via.array.ptr[1].type, MSGPACK_OBJECT_FLOAT32);
  EXPECT_EQ(root.via.array.ptr[1].via.f64, 0.25);
  EXPECT_EQ(root.via.array.ptr[2].via.u64, 7u);
  EXPECT_EQ(root.via.array.ptr[3].via.i64, -300);
  msgpack_unpacked_destroy(&unpacked);
}

// ---------------------------------------------------------------------------------------------
// Reading

TEST(MsgpackRead, ReportsEachItemsExactForm) {
  const struct {
    Bytes bytes;
    FeMsgpackType type;
  } cases[] = {
      {{0x05}, FE_MSGPACK_POSITIVE_FIXINT},
      {{0xFF}, FE_MSGPACK_NEGATIVE_FIXINT},
      {{0x81}, FE_MSGPACK_FIXMAP},
      {{0x93}, FE_MSGPACK_FIXARRAY},
      {{0xA0}, FE_MSGPACK_FIXSTR},
      {{0xC0}, FE_MSGPACK_NIL},
      {{0xC3}, FE_MSGPACK_BOOLEAN},
      {{0xC4, 0x02}, FE_MSGPACK_BIN8},
      {{0xC7, 0x01, 0x05}, FE_MSGPACK_EXT8},
      {{0xCA, 0, 0, 0, 0}, FE_MSGPACK_FLOAT32},
      {{0xCB, 0, 0, 0, 0, 0, 0, 0, 0}, FE_MSGPACK_FLOAT64},
      {{0xCC, 0x05}, FE_MSGPACK_UINT8},
      {{0xCD, 0, 5}, FE_MSGPACK_UINT16},
      {{0xCE, 0, 0, 0, 5}, FE_MSGPACK_UINT32},
      {{0xCF, 0, 0, 0, 0, 0, 0, 0, 5}, FE_MSGPACK_UINT64},
      {{0xD0, 0x80}, FE_MSGPACK_SINT8},
      {{0xD1, 0x80, 0}, FE_MSGPACK_SINT16},
      {{0xD2, 0x80, 0, 0, 0}, FE_MSGPACK_SINT32},
      {{0xD3, 0x80, 0, 0, 0, 0, 0, 0, 0}, FE_MSGPACK_SINT64},
      {{0xD4, 0x01}, FE_MSGPACK_FIXEXT1},
      {{0xD8, 0x01}, FE_MSGPACK_FIXEXT16},
      {{0xD9, 0x03}, FE_MSGPACK_STR8},
      {{0xDA, 0, 3}, FE_MSGPACK_STR16},
      {{0xDB, 0, 0, 0, 3}, FE_MSGPACK_STR32},
      {{0xDC, 0, 2}, FE_MSGPACK_ARRAY16},
      {{0xDD, 0, 0, 0, 2}, FE_MSGPACK_ARRAY32},
      {{0xDE, 0, 2}, FE_MSGPACK_MAP16},
      {{0xDF, 0, 0, 0, 2}, FE_MSGPACK_MAP32},
  };
  for (const auto& c : cases) {
    Reader r(c.bytes);
    FeMsgpackObject o;
    ASSERT_TRUE(feMsgpackReadObject(&r.info, &o)) << std::hex << int(c.bytes[0]);
    EXPECT_EQ(o.type, c.type) << std::hex << int(c.bytes[0]);
    EXPECT_EQ(r.info.position, c.bytes.size());
    // Every head cut short is truncation, never an over-read.
    for (size_t n = 0; n < c.bytes.size(); n++) {
      Reader cut(Bytes(c.bytes.begin(), c.bytes.begin() + n));
      EXPECT_FALSE(feMsgpackReadObject(&cut.info, &o));
      EXPECT_EQ(cut.info.error, FE_MSGPACK_TRUNCATED);
      EXPECT_EQ(cut.info.position, 0u);
    }
  }
  Reader invalid(Bytes{0xC1});
  FeMsgpackObject o;
  EXPECT_FALSE(feMsgpackReadObject(&invalid.info, &o));
  EXPECT_EQ(invalid.info.error, FE_MSGPACK_INVALID);
}

TEST(MsgpackRead, ValuesOfEachForm) {
  FeMsgpackObject o;
  Reader neg(Bytes{0xD1, 0xFF, 0x7F});
  ASSERT_TRUE(feMsgpackReadObject(&neg.info, &o));
  EXPECT_EQ(o.as.s64, -129);
  Reader big(Bytes{0xCF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
  ASSERT_TRUE(feMsgpackReadObject(&big.info, &o));
  EXPECT_EQ(o.as.u64, std::numeric_limits<uint64_t>::max());
  Reader ext(Bytes{0xC8, 0x01, 0x00, 0xF0});
  ASSERT_TRUE(feMsgpackReadObject(&ext.info, &o));
  EXPECT_EQ(o.as.size, 256u);
  EXPECT_EQ(o.extType, -16);
}

TEST(MsgpackRead, TypedReadersRefuseOtherForms) {
  struct Case {
    Bytes bytes;
    bool (*read)(FeBufferReadInfo*);
    bool ok;
    const char* what;
  };
  static uint64_t u;
  static int64_t s;
  static uint8_t b;
  static float f;
  static bool flag;
  static uint32_t n;
  const Case cases[] = {
      {{0xCC, 7}, [](FeBufferReadInfo* r) { return feMsgpackReadFixedUInt8(r, &b); }, true, "u8 0xCC"},
      {{0x07}, [](FeBufferReadInfo* r) { return feMsgpackReadFixedUInt8(r, &b); }, false, "u8 fixint"},
      {{0xCD, 0, 7}, [](FeBufferReadInfo* r) { return feMsgpackReadFixedUInt8(r, &b); }, false, "u8 u16"},
      {{0x07}, [](FeBufferReadInfo* r) { return feMsgpackReadUInt(r, &u); }, true, "uint fixint"},
      {{0xCE, 0, 0, 1, 0}, [](FeBufferReadInfo* r) { return feMsgpackReadUInt(r, &u); }, true, "uint u32"},
      {{0xFF}, [](FeBufferReadInfo* r) { return feMsgpackReadUInt(r, &u); }, false, "uint negative"},
      {{0xCC, 200}, [](FeBufferReadInfo* r) { return feMsgpackReadInt(r, &s); }, true, "int u8"},
      {{0xD0, 0x80}, [](FeBufferReadInfo* r) { return feMsgpackReadInt(r, &s); }, true, "int s8"},
      {{0xCF, 0xFF, 0, 0, 0, 0, 0, 0, 0},
       [](FeBufferReadInfo* r) { return feMsgpackReadInt(r, &s); },
       false,
       "int too big"},
      {{0xC2}, [](FeBufferReadInfo* r) { return feMsgpackReadInt(r, &s); }, false, "int bool"},
      {{0xCA, 0x3F, 0xC0, 0, 0}, [](FeBufferReadInfo* r) { return feMsgpackReadFloat(r, &f); }, true, "float"},
      {{0xCB, 0x3F, 0xF8, 0, 0, 0, 0, 0, 0},
       [](FeBufferReadInfo* r) { return feMsgpackReadFloat(r, &f); },
       false,
       "float double"},
      {{0xC3}, [](FeBufferReadInfo* r) { return feMsgpackReadBool(r, &flag); }, true, "bool"},
      {{0x01}, [](FeBufferReadInfo* r) { return feMsgpackReadBool(r, &flag); }, false, "bool int"},
      {{0xC0}, [](FeBufferReadInfo* r) { return feMsgpackReadNil(r); }, true, "nil"},
      {{0x92}, [](FeBufferReadInfo* r) { return feMsgpackReadArrayHeader(r, &n); }, true, "fixarray"},
      {{0xDD, 0, 0, 0, 9}, [](FeBufferReadInfo* r) { return feMsgpackReadArrayHeader(r, &n); }, true, "array32"},
      {{0x82}, [](FeBufferReadInfo* r) { return feMsgpackReadArrayHeader(r, &n); }, false, "array map"},
      {{0x82}, [](FeBufferReadInfo* r) { return feMsgpackReadMapHeader(r, &n); }, true, "map"},
      {{0xA1, 'x'}, [](FeBufferReadInfo* r) { return feMsgpackReadMapHeader(r, &n); }, false, "map str"},
  };
  for (const auto& c : cases) {
    Reader r(c.bytes);
    EXPECT_EQ(c.read(&r.info), c.ok) << c.what;
    if (c.ok) {
      EXPECT_EQ(r.info.position, c.bytes.size()) << c.what;
      EXPECT_EQ(r.info.error, FE_MSGPACK_OK) << c.what;
    } else {
      EXPECT_EQ(r.info.position, 0u) << c.what;  // the item can be read again another way
      EXPECT_EQ(r.info.error, FE_MSGPACK_WRONG_TYPE) << c.what;
    }
  }
}

TEST(MsgpackRead, StringsFitTheCallersBufferOrFail) {
  char buf[8];
  uint32_t length = 0;
  Reader ok(Bytes{0xA3, 'a', 'b', 'c'});
  ASSERT_TRUE(feMsgpackReadStr(&ok.info, buf, sizeof buf, &length));
  EXPECT_STREQ(buf, "abc");
  EXPECT_EQ(length, 3u);

  Reader exact(Bytes{0xA7, '1', '2', '3', '4', '5', '6', '7'});
  EXPECT_TRUE(feMsgpackReadStr(&exact.info, buf, sizeof buf, &length));
  Reader tooLong(Bytes{0xA8, '1', '2', '3', '4', '5', '6', '7', '8'});
  EXPECT_FALSE(feMsgpackReadStr(&tooLong.info, buf, sizeof buf, &length));
  EXPECT_EQ(tooLong.info.error, FE_MSGPACK_TOO_LONG);

  Reader cut(Bytes{0xA5, 'a', 'b'});
  EXPECT_FALSE(feMsgpackReadStr(&cut.info, buf, sizeof buf, &length));
  EXPECT_EQ(cut.info.error, FE_MSGPACK_TRUNCATED);
  EXPECT_EQ(cut.info.position, 0u);

  Reader huge(Bytes{0xDB, 0xFF, 0xFF, 0xFF, 0xFF, 'a'});
  EXPECT_FALSE(feMsgpackReadStr(&huge.info, buf, sizeof buf, &length));
  Reader notStr(Bytes{0xC4, 0x01, 'a'});
  EXPECT_FALSE(feMsgpackReadStr(&notStr.info, buf, sizeof buf, &length));
  EXPECT_EQ(notStr.info.error, FE_MSGPACK_WRONG_TYPE);
}

TEST(MsgpackRead, RoundTripAndEveryPrefixFailsCleanly) {
  WriteBuffer w(feBufferWriteInfoCreate(4));
  feMsgpackWriteArrayHeader(w.get(), 6);
  feMsgpackWriteUInt(w.get(), 70000);
  feMsgpackWriteBool(w.get(), true);
  feMsgpackWriteInt(w.get(), -5);
  feMsgpackWriteFixedUInt8(w.get(), 0);
  feMsgpackWriteStr(w.get(), "❤️", 6);
  feMsgpackWriteFloat(w.get(), 0.75f);
  Bytes all(w->data, w->data + w->length);

  auto readAll = [](FeBufferReadInfo* r) {
    uint32_t count;
    uint64_t id;
    bool flag;
    int64_t axis;
    uint8_t coordinate;
    char text[19];
    uint32_t length;
    float score;
    return feMsgpackReadArrayHeader(r, &count) && count == 6 && feMsgpackReadUInt(r, &id) && id == 70000 &&
           feMsgpackReadBool(r, &flag) && flag && feMsgpackReadInt(r, &axis) && axis == -5 &&
           feMsgpackReadFixedUInt8(r, &coordinate) && coordinate == 0 &&
           feMsgpackReadStr(r, text, sizeof text, &length) && std::string(text) == "❤️" &&
           feMsgpackReadFloat(r, &score) && score == 0.75f;
  };
  Reader full(all);
  EXPECT_TRUE(readAll(&full.info));
  EXPECT_EQ(full.info.position, all.size());
  for (size_t n = 0; n < all.size(); n++) {
    Reader cut(Bytes(all.begin(), all.begin() + n));
    EXPECT_FALSE(readAll(&cut.info)) << n;
    EXPECT_EQ(cut.info.error, FE_MSGPACK_TRUNCATED) << n;
    EXPECT_LE(cut.info.position, n);
  }
}
