// MessagePack over the memory buffers.
#include "util.h"

#include <cstring>

#include <msgpack.h>

// =============================================================================================
// MessagePack writing: msgpack-c's packer writes through bufferWriter.

namespace {

// Turns bufferWriter's true-on-success result into the convention msgpack-c expects of a write
// callback: zero to go on, anything else to abort the pack call. The `data` pointer is the buffer
// that pack() registered.
int packerWrite(void* data, const char* bytes, size_t length) {
  return bufferWriter(static_cast<FeBufferWriteInfo*>(data), bytes, length) ? 0 : -1;
}

// Builds a packer for this one call and lets `fn` write through it. The packer keeps no state
// between calls, so a header and its elements can be written by separate calls on the same buffer.
// `fn` must return msgpack-c's code, where zero means success.
template <typename Fn>
bool pack(FeBufferWriteInfo* w, Fn fn) {
  // Refuses before msgpack-c is involved, so a buffer that is not writable receives no bytes from
  // here.
  if (!w->writable) {
    return false;
  }
  msgpack_packer packer;
  msgpack_packer_init(&packer, w, packerWrite);
  return fn(&packer) == 0;
}

}  // namespace

bool feMsgpackWriteNil(FeBufferWriteInfo* w) {
  return pack(w, [](msgpack_packer* p) { return msgpack_pack_nil(p); });
}

bool feMsgpackWriteBool(FeBufferWriteInfo* w, bool value) {
  return pack(w, [&](msgpack_packer* p) { return value ? msgpack_pack_true(p) : msgpack_pack_false(p); });
}

// msgpack-c picks the shortest form that holds the value: 5 becomes the single byte 05, 200
// becomes CC C8 and 300 becomes CD 01 2C. Use feMsgpackWriteFixedUInt8 where the form itself
// matters.
bool feMsgpackWriteUInt(FeBufferWriteInfo* w, uint64_t value) {
  return pack(w, [&](msgpack_packer* p) { return msgpack_pack_uint64(p, value); });
}

// Non-negative values come out in the unsigned forms (5 is written as 05, 200 as CC C8) and only
// negative ones in the signed forms (-1 is FF). That is why feMsgpackReadInt has to accept both
// families.
bool feMsgpackWriteInt(FeBufferWriteInfo* w, int64_t value) {
  return pack(w, [&](msgpack_packer* p) { return msgpack_pack_int64(p, value); });
}

// Takes two bytes whatever the value: 5 is written as CC 05, not as the one-byte 05.
// feMsgpackReadFixedUInt8 accepts this form alone, so the two must be used together.
bool feMsgpackWriteFixedUInt8(FeBufferWriteInfo* w, uint8_t value) {
  return pack(w, [&](msgpack_packer* p) { return msgpack_pack_fix_uint8(p, value); });
}

bool feMsgpackWriteFloat(FeBufferWriteInfo* w, float value) {
  return pack(w, [&](msgpack_packer* p) { return msgpack_pack_float(p, value); });
}

// Written as the 64-bit form, which feMsgpackReadFloat rejects; feMsgpackReadObject can read it
// back.
bool feMsgpackWriteDouble(FeBufferWriteInfo* w, double value) {
  return pack(w, [&](msgpack_packer* p) { return msgpack_pack_double(p, value); });
}

// Writes the count alone. The caller must follow it with exactly `count` items, as nothing here
// checks that they arrive.
bool feMsgpackWriteArrayHeader(FeBufferWriteInfo* w, uint32_t count) {
  return pack(w, [&](msgpack_packer* p) { return msgpack_pack_array(p, count); });
}

// The count is of key-value pairs, so a header of 3 must be followed by six items, keys and values
// alternating.
bool feMsgpackWriteMapHeader(FeBufferWriteInfo* w, uint32_t count) {
  return pack(w, [&](msgpack_packer* p) { return msgpack_pack_map(p, count); });
}

// The length is in bytes, not characters, and no terminator is written. The body is attempted only
// once the header has gone through, and the first failing code is the one returned.
bool feMsgpackWriteStr(FeBufferWriteInfo* w, const char* bytes, uint32_t length) {
  return pack(w, [&](msgpack_packer* p) {
    int rc = msgpack_pack_str(p, length);
    return rc != 0 ? rc : msgpack_pack_str_body(p, bytes, length);
  });
}

bool feMsgpackWriteBin(FeBufferWriteInfo* w, const void* bytes, uint32_t length) {
  return pack(w, [&](msgpack_packer* p) {
    int rc = msgpack_pack_bin(p, length);
    return rc != 0 ? rc : msgpack_pack_bin_body(p, bytes, length);
  });
}

// =============================================================================================
// MessagePack reading. msgpack-c's unpacker folds every integer form into one kind, but the
// engine's blobs must be read by exact form (a k-d coordinate is 0xCC + byte and nothing else),
// so item heads are decoded here.

namespace {

// Assembles the value by shifting, so the result does not depend on the byte order of the host. T
// must be unsigned; signed forms are read as unsigned and cast by the caller. `out` is left alone
// when the buffer runs short.
template <typename T>
bool readBigEndian(FeBufferReadInfo* r, T* out) {
  uint8_t bytes[sizeof(T)];
  if (!bufferReader(r, bytes, sizeof(T))) {
    return false;
  }
  uint64_t value = 0;
  for (size_t i = 0; i < sizeof(T); i++) {
    // The first byte ends up most significant: 01 2C gives 1, then (1 << 8) | 0x2C = 300.
    value = (value << 8) | bytes[i];
  }
  *out = static_cast<T>(value);
  return true;
}

// Returns false in every case so that callers can write `return fail(...)`. Going back to `start`
// puts the whole item, head included, in front of the next read, so a caller may try another type.
bool fail(FeBufferReadInfo* r, size_t start, FeMsgpackError error) {
  r->position = start;
  r->error = error;
  return false;
}

// Widens a 1, 2 or 4 byte length to 32 bits. A width other than 1 or 2 is read as four bytes, so
// callers must pass one of the three.
bool readSize(FeBufferReadInfo* r, int bytes, uint32_t* out) {
  if (bytes == 1) {
    uint8_t v;
    if (!readBigEndian(r, &v)) return false;
    *out = v;
  } else if (bytes == 2) {
    uint16_t v;
    if (!readBigEndian(r, &v)) return false;
    *out = v;
  } else {
    uint32_t v;
    if (!readBigEndian(r, &v)) return false;
    *out = v;
  }
  return true;
}

// Decodes the tag and whatever belongs to the head: an inline value, a length or an ext type.
// Payload bytes of strings, binaries and exts stay unread. On failure the position may already
// have moved, so call it through readObject, which restores it.
bool readHead(FeBufferReadInfo* r, FeMsgpackObject* o) {
  uint8_t tag;
  if (!bufferReader(r, &tag, 1)) {
    return false;
  }
  // Cleared up front so that an item without an ext type does not show one left over from an
  // earlier use of the object.
  o->extType = 0;
  if (tag <= 0x7F) {
    o->type = FE_MSGPACK_POSITIVE_FIXINT;
    o->as.u64 = tag;
    return true;
  }
  // The byte is its own two's-complement value: FF gives -1 and E0 gives -32. The cast to int8_t
  // is what extends the sign into the 64-bit field.
  if (tag >= 0xE0) {
    o->type = FE_MSGPACK_NEGATIVE_FIXINT;
    o->as.s64 = static_cast<int8_t>(tag);
    return true;
  }
  // The two tests above leave only 80 to DF, so from here on an upper bound is enough. The low
  // four bits are the pair count: 83 is a map of 3 pairs.
  if (tag <= 0x8F) {
    o->type = FE_MSGPACK_FIXMAP;
    o->as.size = tag & 0x0F;
    return true;
  }
  if (tag <= 0x9F) {
    o->type = FE_MSGPACK_FIXARRAY;
    o->as.size = tag & 0x0F;
    return true;
  }
  // Short strings have five length bits instead of four, hence the wider mask: A5 is a string of 5
  // bytes and BF one of 31.
  if (tag <= 0xBF) {
    o->type = FE_MSGPACK_FIXSTR;
    o->as.size = tag & 0x1F;
    return true;
  }
  switch (tag) {
    case 0xC0:
      o->type = FE_MSGPACK_NIL;
      return true;
    case 0xC2:
      o->type = FE_MSGPACK_BOOLEAN;
      o->as.boolean = false;
      return true;
    case 0xC3:
      o->type = FE_MSGPACK_BOOLEAN;
      o->as.boolean = true;
      return true;
    case 0xC4:
      o->type = FE_MSGPACK_BIN8;
      return readSize(r, 1, &o->as.size);
    case 0xC5:
      o->type = FE_MSGPACK_BIN16;
      return readSize(r, 2, &o->as.size);
    case 0xC6:
      o->type = FE_MSGPACK_BIN32;
      return readSize(r, 4, &o->as.size);
    // An ext head stores its length before its type byte, so the two reads cannot be swapped. The
    // length does not include the type byte.
    case 0xC7:
    case 0xC8:
    case 0xC9: {
      o->type = tag == 0xC7 ? FE_MSGPACK_EXT8 : tag == 0xC8 ? FE_MSGPACK_EXT16 : FE_MSGPACK_EXT32;
      int bytes = tag == 0xC7 ? 1 : tag == 0xC8 ? 2 : 4;
      return readSize(r, bytes, &o->as.size) && bufferReader(r, &o->extType, 1);
    }
    case 0xCA: {
      uint32_t bits;
      if (!readBigEndian(r, &bits)) return false;
      o->type = FE_MSGPACK_FLOAT32;
      // The integer already has the host's byte order, and copying its bits reinterprets them
      // without converting the number.
      std::memcpy(&o->as.f32, &bits, sizeof(float));
      return true;
    }
    case 0xCB: {
      uint64_t bits;
      if (!readBigEndian(r, &bits)) return false;
      o->type = FE_MSGPACK_FLOAT64;
      std::memcpy(&o->as.f64, &bits, sizeof(double));
      return true;
    }
    case 0xCC: {
      uint8_t v;
      if (!readBigEndian(r, &v)) return false;
      o->type = FE_MSGPACK_UINT8;
      o->as.u64 = v;
      return true;
    }
    case 0xCD: {
      uint16_t v;
      if (!readBigEndian(r, &v)) return false;
      o->type = FE_MSGPACK_UINT16;
      o->as.u64 = v;
      return true;
    }
    case 0xCE: {
      uint32_t v;
      if (!readBigEndian(r, &v)) return false;
      o->type = FE_MSGPACK_UINT32;
      o->as.u64 = v;
      return true;
    }
    case 0xCF: {
      uint64_t v;
      if (!readBigEndian(r, &v)) return false;
      o->type = FE_MSGPACK_UINT64;
      o->as.u64 = v;
      return true;
    }
    case 0xD0: {
      uint8_t v;
      if (!readBigEndian(r, &v)) return false;
      o->type = FE_MSGPACK_SINT8;
      // Narrowing to int8_t before widening keeps the sign: D0 FB is read as 251 and becomes -5.
      // Storing `v` directly would give 251. The wider signed forms below do the same at their own
      // width.
      o->as.s64 = static_cast<int8_t>(v);
      return true;
    }
    case 0xD1: {
      uint16_t v;
      if (!readBigEndian(r, &v)) return false;
      o->type = FE_MSGPACK_SINT16;
      o->as.s64 = static_cast<int16_t>(v);
      return true;
    }
    case 0xD2: {
      uint32_t v;
      if (!readBigEndian(r, &v)) return false;
      o->type = FE_MSGPACK_SINT32;
      o->as.s64 = static_cast<int32_t>(v);
      return true;
    }
    case 0xD3: {
      uint64_t v;
      if (!readBigEndian(r, &v)) return false;
      o->type = FE_MSGPACK_SINT64;
      o->as.s64 = static_cast<int64_t>(v);
      return true;
    }
    case 0xD4:
    case 0xD5:
    case 0xD6:
    case 0xD7:
    case 0xD8: {
      static const FeMsgpackType kinds[] = {FE_MSGPACK_FIXEXT1, FE_MSGPACK_FIXEXT2, FE_MSGPACK_FIXEXT4,
                                            FE_MSGPACK_FIXEXT8, FE_MSGPACK_FIXEXT16};
      // The table follows the order of the tags, and the size is a power of two from the same
      // offset: D6 is offset 2, so FIXEXT4 with 4 bytes. Only the type byte remains to be read.
      o->type = kinds[tag - 0xD4];
      o->as.size = 1u << (tag - 0xD4);
      return bufferReader(r, &o->extType, 1);
    }
    case 0xD9:
      o->type = FE_MSGPACK_STR8;
      return readSize(r, 1, &o->as.size);
    case 0xDA:
      o->type = FE_MSGPACK_STR16;
      return readSize(r, 2, &o->as.size);
    case 0xDB:
      o->type = FE_MSGPACK_STR32;
      return readSize(r, 4, &o->as.size);
    case 0xDC:
      o->type = FE_MSGPACK_ARRAY16;
      return readSize(r, 2, &o->as.size);
    case 0xDD:
      o->type = FE_MSGPACK_ARRAY32;
      return readSize(r, 4, &o->as.size);
    case 0xDE:
      o->type = FE_MSGPACK_MAP16;
      return readSize(r, 2, &o->as.size);
    case 0xDF:
      o->type = FE_MSGPACK_MAP32;
      return readSize(r, 4, &o->as.size);
    default:
      break;  // 0xC1: never used
  }
  // Marks a bad tag, so that readObject can tell it from a buffer that ended too early.
  r->error = FE_MSGPACK_INVALID;
  return false;
}

// Reads one head; on failure restores the position and records why.
bool readObject(FeBufferReadInfo* r, FeMsgpackObject* o) {
  size_t start = r->position;
  // Must be reset before decoding: an INVALID left by an earlier read would otherwise be reported
  // for a mere shortage of bytes in this one.
  r->error = FE_MSGPACK_OK;
  if (!readHead(r, o)) {
    return fail(r, start, r->error == FE_MSGPACK_INVALID ? FE_MSGPACK_INVALID : FE_MSGPACK_TRUNCATED);
  }
  return true;
}

// Positive fixint counts as unsigned, because the packer uses it for values from 0 to 127. The
// reader stores the value of these forms in `as.u64`, that of the isSigned forms in `as.s64`.
bool isUnsigned(FeMsgpackType t) {
  return t == FE_MSGPACK_POSITIVE_FIXINT || t == FE_MSGPACK_UINT8 || t == FE_MSGPACK_UINT16 || t == FE_MSGPACK_UINT32 ||
         t == FE_MSGPACK_UINT64;
}

bool isSigned(FeMsgpackType t) {
  return t == FE_MSGPACK_NEGATIVE_FIXINT || t == FE_MSGPACK_SINT8 || t == FE_MSGPACK_SINT16 || t == FE_MSGPACK_SINT32 ||
         t == FE_MSGPACK_SINT64;
}

bool isStr(FeMsgpackType t) {
  return t == FE_MSGPACK_FIXSTR || t == FE_MSGPACK_STR8 || t == FE_MSGPACK_STR16 || t == FE_MSGPACK_STR32;
}

}  // namespace

// Accepts an item of whatever type. For strings, binaries and exts the position is left at the
// payload, and for arrays and maps at the first element, so the caller must consume `as.size`
// bytes or items itself.
bool feMsgpackReadObject(FeBufferReadInfo* r, FeMsgpackObject* out) { return readObject(r, out); }

// A value of another type leaves the position where it was, so this can be used to probe for an
// optional value before reading it with another function.
bool feMsgpackReadNil(FeBufferReadInfo* r) {
  size_t start = r->position;
  FeMsgpackObject o;
  if (!readObject(r, &o)) return false;
  return o.type == FE_MSGPACK_NIL || fail(r, start, FE_MSGPACK_WRONG_TYPE);
}

bool feMsgpackReadBool(FeBufferReadInfo* r, bool* out) {
  size_t start = r->position;
  FeMsgpackObject o;
  if (!readObject(r, &o)) return false;
  if (o.type != FE_MSGPACK_BOOLEAN) return fail(r, start, FE_MSGPACK_WRONG_TYPE);
  *out = o.as.boolean;
  return true;
}

// Goes by form and not by value: D0 05 holds 5 but is a signed form, so it is refused as
// WRONG_TYPE.
bool feMsgpackReadUInt(FeBufferReadInfo* r, uint64_t* out) {
  size_t start = r->position;
  FeMsgpackObject o;
  if (!readObject(r, &o)) return false;
  if (!isUnsigned(o.type)) return fail(r, start, FE_MSGPACK_WRONG_TYPE);
  *out = o.as.u64;
  return true;
}

bool feMsgpackReadInt(FeBufferReadInfo* r, int64_t* out) {
  size_t start = r->position;
  FeMsgpackObject o;
  if (!readObject(r, &o)) return false;
  if (isSigned(o.type)) {
    *out = o.as.s64;
    return true;
  }
  // An unsigned value takes part only if it fits: 2^63 - 1 is returned, while 2^63 falls through
  // and is reported as WRONG_TYPE instead of turning negative.
  if (isUnsigned(o.type) && o.as.u64 <= static_cast<uint64_t>(INT64_MAX)) {
    *out = static_cast<int64_t>(o.as.u64);
    return true;
  }
  return fail(r, start, FE_MSGPACK_WRONG_TYPE);
}

bool feMsgpackReadFixedUInt8(FeBufferReadInfo* r, uint8_t* out) {
  size_t start = r->position;
  FeMsgpackObject o;
  if (!readObject(r, &o)) return false;
  // A small number in the one-byte form, such as 05, is refused here although its value would fit.
  if (o.type != FE_MSGPACK_UINT8) return fail(r, start, FE_MSGPACK_WRONG_TYPE);
  *out = static_cast<uint8_t>(o.as.u64);
  return true;
}

bool feMsgpackReadFloat(FeBufferReadInfo* r, float* out) {
  size_t start = r->position;
  FeMsgpackObject o;
  if (!readObject(r, &o)) return false;
  // Doubles and integers are not converted, so only what feMsgpackWriteFloat writes can be read
  // here.
  if (o.type != FE_MSGPACK_FLOAT32) return fail(r, start, FE_MSGPACK_WRONG_TYPE);
  *out = o.as.f32;
  return true;
}

bool feMsgpackReadArrayHeader(FeBufferReadInfo* r, uint32_t* outCount) {
  size_t start = r->position;
  FeMsgpackObject o;
  if (!readObject(r, &o)) return false;
  // The writer chooses among the three widths by count, so a reader must take them all: up to 15
  // elements fit the one-byte form, and 16 already need ARRAY16.
  if (o.type != FE_MSGPACK_FIXARRAY && o.type != FE_MSGPACK_ARRAY16 && o.type != FE_MSGPACK_ARRAY32) {
    return fail(r, start, FE_MSGPACK_WRONG_TYPE);
  }
  *outCount = o.as.size;
  return true;
}

// Returns the number of pairs; the caller then reads twice as many items.
bool feMsgpackReadMapHeader(FeBufferReadInfo* r, uint32_t* outCount) {
  size_t start = r->position;
  FeMsgpackObject o;
  if (!readObject(r, &o)) return false;
  if (o.type != FE_MSGPACK_FIXMAP && o.type != FE_MSGPACK_MAP16 && o.type != FE_MSGPACK_MAP32) {
    return fail(r, start, FE_MSGPACK_WRONG_TYPE);
  }
  *outCount = o.as.size;
  return true;
}

// Copies the string into the caller's buffer and terminates it. `capacity` includes the
// terminator, so 7 bytes of text need a capacity of 8. On each failure the position returns to the
// head, and TOO_LONG lets the caller retry with a larger buffer.
bool feMsgpackReadStr(FeBufferReadInfo* r, char* buf, uint32_t capacity, uint32_t* outLength) {
  size_t start = r->position;
  FeMsgpackObject o;
  if (!readObject(r, &o)) return false;
  if (!isStr(o.type)) return fail(r, start, FE_MSGPACK_WRONG_TYPE);
  // The sum is made in 64 bits because a length of 0xFFFFFFFF plus 1 would wrap to 0 in 32 bits
  // and pass the test.
  if (static_cast<uint64_t>(o.as.size) + 1 > capacity) return fail(r, start, FE_MSGPACK_TOO_LONG);
  if (!bufferReader(r, buf, o.as.size)) return fail(r, start, FE_MSGPACK_TRUNCATED);
  buf[o.as.size] = 0;
  // The length is worth asking for when the text may contain zero bytes, since strlen would stop
  // at the first of them.
  if (outLength != nullptr) {
    *outLength = o.as.size;
  }
  return true;
}
