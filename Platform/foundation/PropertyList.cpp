/*
 * Converts between property list bytes, XML or binary, and PlistValue trees, leaving the formats
 * themselves to libplist. On reading, the bytes are checked for NULs, bad binary keys and deep
 * nesting before libplist parses them; fromNode() then copies the node tree into values. On
 * writing, toNode() builds a node tree that is serialised and freed. PlistDictionary keeps entries
 * in insertion order beside an index by key, and the conversions such as toBool() read a value of
 * one kind as another.
 */
#include "Platform/foundation/PropertyList.h"

#include <plist/plist.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/PropertyListNesting.h"

namespace platform {

namespace {

// libplist counts dates from 2001-01-01.
constexpr double kReferenceDateOffset = 978307200.0;
// Deeper trees than this are rejected rather than walked recursively.
constexpr int kMaximumDepth = 256;

// Frees a whole tree through its root. Nodes inside a tree belong to it and must not be wrapped on
// their own.
struct PlistNodeDeleter {
  void operator()(plist_t node) const {
    if (node) plist_free(node);
  }
};
using PlistNode = std::unique_ptr<void, PlistNodeDeleter>;

// Takes ownership of a string that libplist allocated: copies it, then frees it. Null reads as
// empty.
std::string takeString(char* text) {
  std::string result = text ? text : "";
  free(text);
  return result;
}

Result<PlistValue> fromNode(plist_t node, int depth);

Result<PlistValue> fromDictionary(plist_t node, int depth) {
  PlistDictionary dictionary;
  // The iterator and each key are allocated for the caller, while the values stay part of the
  // tree. Each way out after this must therefore free the iterator but no value.
  plist_dict_iter it = nullptr;
  plist_dict_new_iter(node, &it);
  if (!it) return Error{"property list: unreadable dictionary"};
  for (;;) {
    char* key = nullptr;
    plist_t value = nullptr;
    plist_dict_next_item(node, it, &key, &value);
    // A null value marks the end of the entries.
    if (!value) {
      free(key);
      break;
    }
    std::string name = takeString(key);
    auto converted = fromNode(value, depth + 1);
    if (!converted) {
      free(it);
      return converted;
    }
    dictionary.set(std::move(name), std::move(converted).value());
  }
  free(it);
  return PlistValue(std::move(dictionary));
}

Result<PlistValue> fromNode(plist_t node, int depth) {
  // The root has depth 0, so a node 256 levels below it passes and one at 257 is refused. This
  // bounds the recursion through arrays and dictionaries alike.
  if (depth > kMaximumDepth) return Error{"property list: nested too deeply"};
  switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
      uint8_t b = 0;
      plist_get_bool_val(node, &b);
      return PlistValue(b != 0);
    }
    case PLIST_UINT: {
      uint64_t v = 0;
      plist_get_uint_val(node, &v);
      // The cast undoes the one in toNode(): 18446744073709551615 reads as -1.
      return PlistValue(std::int64_t(v));  // negative integers are stored in two's complement
    }
    // A UID becomes a plain integer, so writing the value back gives an integer node and not a
    // UID.
    case PLIST_UID: {
      uint64_t v = 0;
      plist_get_uid_val(node, &v);
      return PlistValue(std::int64_t(v));
    }
    case PLIST_REAL: {
      double v = 0;
      plist_get_real_val(node, &v);
      return PlistValue(v);
    }
    case PLIST_STRING: {
      // The pointer accessor, because libplist's copying getter asserts on odd lengths.
      uint64_t length = 0;
      const char* s = plist_get_string_ptr(node, &length);
      // The pointer belongs to the node and is not freed here. strnlen() ends the text at the
      // first NUL, or at the given length when there is none.
      return PlistValue(s ? std::string(s, strnlen(s, size_t(length))) : std::string());
    }
    case PLIST_DATA: {
      char* bytes = nullptr;
      uint64_t length = 0;
      plist_get_data_val(node, &bytes, &length);
      // A null pointer gives an empty range whatever the length says.
      PlistData data(reinterpret_cast<std::uint8_t*>(bytes),
                     reinterpret_cast<std::uint8_t*>(bytes) + (bytes ? length : 0));
      free(bytes);
      return PlistValue(std::move(data));
    }
    case PLIST_DATE: {
      int32_t sec = 0, usec = 0;
      plist_get_date_val(node, &sec, &usec);
      // Moves the origin from 2001 to 1970: sec 1 and usec 500000 give 978307201.5.
      return PlistValue(PlistDate{kReferenceDateOffset + double(sec) + double(usec) / 1e6});
    }
    case PLIST_ARRAY: {
      PlistArray array;
      uint32_t count = plist_array_get_size(node);
      array.reserve(count);
      for (uint32_t i = 0; i < count; ++i) {
        auto item = fromNode(plist_array_get_item(node, i), depth + 1);
        // Nothing needs freeing on this path: the items so far sit in a local array and the nodes
        // belong to the root.
        if (!item) return item;
        array.push_back(std::move(item).value());
      }
      return PlistValue(std::move(array));
    }
    case PLIST_DICT:
      return fromDictionary(node, depth);
    default:
      return Error{"property list: unsupported node"};
  }
}

// Returns a node that the caller owns. A container takes over each child added to it, so when a
// child fails, freeing the container releases all that was built so far; the failing call has
// already cleaned up its own part.
Result<plist_t> toNode(const PlistValue& value, int depth) {
  if (depth > kMaximumDepth) return Error{"property list: nested too deeply"};
  switch (value.type()) {
    case PlistValue::Type::String:
      return plist_new_string(value.string()->c_str());
    case PlistValue::Type::Integer:
      return plist_new_uint(uint64_t(*value.integer()));
    case PlistValue::Type::Real:
      return plist_new_real(*value.real());
    case PlistValue::Type::Boolean:
      return plist_new_bool(*value.boolean() ? 1 : 0);
    case PlistValue::Type::Data: {
      const auto& data = *value.data();
      return plist_new_data(reinterpret_cast<const char*>(data.data()), data.size());
    }
    case PlistValue::Type::Date: {
      double t = value.date()->secondsSince1970 - kReferenceDateOffset;
      // Rounding down keeps the fraction non-negative for dates before 2001 too: t = -0.25 gives
      // sec -1 and 750000 microseconds.
      double sec = std::floor(t);
      // Written as a negated comparison so that NaN, which fails every comparison, is refused as
      // well. The casts to int32_t below rely on this range.
      if (!(std::fabs(sec) < 2147483647.0)) return Error{"property list: date out of range"};
      return plist_new_date(int32_t(sec), int32_t(std::lround((t - sec) * 1e6)));
    }
    case PlistValue::Type::Array: {
      plist_t array = plist_new_array();
      for (const auto& item : *value.array()) {
        auto child = toNode(item, depth + 1);
        if (!child) {
          plist_free(array);
          return child;
        }
        plist_array_append_item(array, *child);
      }
      return array;
    }
    case PlistValue::Type::Dictionary: {
      plist_t dict = plist_new_dict();
      const auto& dictionary = *value.dictionary();
      for (size_t i = 0; i < dictionary.size(); ++i) {
        auto child = toNode(dictionary.valueAt(i), depth + 1);
        if (!child) {
          plist_free(dict);
          return child;
        }
        plist_dict_set_item(dict, dictionary.keys()[i].c_str(), *child);
      }
      return dict;
    }
  }
  return Error{"property list: unknown value"};
}

// --- binary dictionary keys ---
// libplist aborts the process on a dictionary key whose text holds a NUL (an ASCII key with a
// zero byte, a UTF-16 key with U+0000) or whose length is otherwise inconsistent, so the keys
// of a binary list are checked before libplist sees it. Only what that needs is read here:
// the trailer, the offset table and the key references of each dictionary.

struct BinaryReader {
  // A view of the input, which must outlive the reader. The methods return false instead of
  // reading past its end.
  std::string_view bytes;

  bool readUInt(size_t offset, size_t width, uint64_t& value) const {
    // Compares what is left with the width, because offset + width could overflow. The offset test
    // has to come first or the subtraction would wrap.
    if (width == 0 || width > 8 || offset > bytes.size() || bytes.size() - offset < width) return false;
    value = 0;
    // Big-endian: the bytes 01 02 give 258.
    for (size_t i = 0; i < width; ++i) value = (value << 8) | uint8_t(bytes[offset + i]);
    return true;
  }

  // The length of the object at `offset` (low nibble of its marker, or an integer after it)
  // and where its contents start.
  bool readLength(size_t offset, uint64_t& length, size_t& contents) const {
    if (offset >= bytes.size()) return false;
    uint8_t marker = uint8_t(bytes[offset]);
    // A low nibble below 15 is the length itself: marker 0x53 means 3, with the contents right
    // after it. The value 15 says that an integer object holding the length follows.
    if ((marker & 0x0F) != 0x0F) {
      length = marker & 0x0F;
      contents = offset + 1;
      return true;
    }
    if (offset + 1 >= bytes.size()) return false;
    uint8_t intMarker = uint8_t(bytes[offset + 1]);
    if ((intMarker & 0xF0) != 0x10 || (intMarker & 0x0F) > 3) return false;
    // Integer markers 0x10 to 0x13 stand for 1, 2, 4 and 8 bytes. The bytes 5F 10 14 thus give
    // length 20, with the contents 3 bytes after the marker.
    size_t width = size_t(1) << (intMarker & 0x0F);
    if (!readUInt(offset + 2, width, length)) return false;
    contents = offset + 2 + width;
    return true;
  }
};

// Walks the object table and checks the keys of each dictionary in it. Any inconsistency on the
// way gives false, which parsePropertyList() reports as malformed input.
bool binaryKeysAreSafe(std::string_view bytes) {
  constexpr size_t trailerSize = 32;
  // Room for the 8-byte header and the trailer; with less than a trailer the subtraction below
  // would wrap.
  if (bytes.size() < 8 + trailerSize) return false;
  BinaryReader in{bytes};
  const size_t trailer = bytes.size() - trailerSize;
  // Trailer fields used here: byte 6 is the width of an offset table entry, byte 7 the width of an
  // object reference, bytes 8 to 15 the object count and bytes 24 to 31 the start of the offset
  // table.
  const size_t offsetWidth = uint8_t(bytes[trailer + 6]);
  const size_t refWidth = uint8_t(bytes[trailer + 7]);
  uint64_t objectCount = 0, tableOffset = 0;
  if (!in.readUInt(trailer + 8, 8, objectCount) || !in.readUInt(trailer + 24, 8, tableOffset)) return false;
  if (offsetWidth == 0 || offsetWidth > 8 || refWidth == 0 || refWidth > 8) return false;
  // Divides instead of multiplying the count by the width, so a huge count cannot overflow; the
  // width was found non-zero above. With 20 bytes between table and trailer and 2-byte entries, at
  // most 10 objects pass.
  if (objectCount == 0 || tableOffset < 8 || tableOffset > trailer ||
      objectCount > (trailer - tableOffset) / offsetWidth)
    return false;

  auto objectOffset = [&](uint64_t index, size_t& offset) {
    uint64_t value = 0;
    // The index may come from a key reference in the input, so it is checked against the count
    // before it is used.
    if (index >= objectCount || !in.readUInt(size_t(tableOffset + index * offsetWidth), offsetWidth, value))
      return false;
    // Objects lie between the 8-byte header and the offset table.
    if (value < 8 || value >= tableOffset) return false;
    offset = size_t(value);
    return true;
  };
  auto keyIsSafe = [&](uint64_t index) {
    size_t offset = 0, contents = 0;
    uint64_t length = 0;
    if (!objectOffset(index, offset) || !in.readLength(offset, length, contents)) return false;
    uint8_t kind = uint8_t(bytes[offset]) >> 4;
    if (kind != 0x5 && kind != 0x6) return false;  // keys are strings
    // Kind 6 is UTF-16, whose length counts two-byte units: length 3 means 6 bytes.
    uint64_t byteCount = kind == 0x6 ? length * 2 : length;
    // Testing the length first also covers a doubled count that wrapped, since so large a length
    // is refused before byteCount is used.
    if (length > bytes.size() || contents > bytes.size() || bytes.size() - contents < byteCount) return false;
    for (uint64_t i = 0; i < byteCount; i += (kind == 0x6 ? 2 : 1)) {
      // A UTF-16 unit is NUL only when both bytes are zero; "A" is 00 41 and passes.
      bool zero = kind == 0x6 ? (bytes[contents + i] == 0 && bytes[contents + i + 1] == 0) : bytes[contents + i] == 0;
      if (zero) return false;
    }
    return true;
  };

  // Goes through the table instead of following references from the root, so it ends after
  // objectCount steps even when dictionaries refer to each other.
  for (uint64_t index = 0; index < objectCount; ++index) {
    size_t offset = 0;
    if (!objectOffset(index, offset)) return false;
    if ((uint8_t(bytes[offset]) >> 4) != 0xD) continue;  // not a dictionary
    uint64_t count = 0;
    size_t refs = 0;
    if (!in.readLength(offset, count, refs)) return false;
    // Bounds the count before the loop multiplies it by the reference width.
    if (count > bytes.size() || refs > bytes.size() || (bytes.size() - refs) / refWidth < count) return false;
    // A dictionary lists its key references first and its value references after them, so the
    // first count references are the keys.
    for (uint64_t k = 0; k < count; ++k) {
      uint64_t keyRef = 0;
      if (!in.readUInt(size_t(refs + k * refWidth), refWidth, keyRef) || !keyIsSafe(keyRef)) return false;
    }
  }
  return true;
}

// Leading decimal number of a string, as the defaults store reads "12abc" (0 when none).
double leadingNumber(const std::string& text) {
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  // Text with no number at its start, infinities and NaN give 0, and so does an overflow such as
  // "1e999". An exponent counts as part of the number: "1e3x" gives 1000.
  if (end == text.c_str() || !std::isfinite(v)) return 0;
  return v;
}

// Converting an out-of-range double to an integer is undefined, so NaN and values at or beyond
// 2^63 in size are settled before the cast. In between, the cast drops the fraction: -2.7 gives
// -2.
std::int64_t clampToInteger(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
  if (v <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
  return std::int64_t(v);
}

}  // namespace

// --- PlistDictionary ---

PlistDictionary::PlistDictionary(std::initializer_list<std::pair<std::string, PlistValue>> entries) {
  // Goes through set(), so a key listed twice keeps its first position and takes its last value.
  for (const auto& [key, value] : entries) set(key, value);
}

const PlistValue* PlistDictionary::find(std::string_view key) const {
  // The index maps a key to its position in keys_ and values_, which run in parallel. The pointer
  // returned leads into values_, so adding or erasing entries may invalidate it.
  auto it = index_.find(key);
  return it == index_.end() ? nullptr : &values_[it->second];
}

PlistValue* PlistDictionary::find(std::string_view key) {
  auto it = index_.find(key);
  return it == index_.end() ? nullptr : &values_[it->second];
}

void PlistDictionary::set(std::string key, PlistValue value) {
  if (auto* existing = find(key)) {
    *existing = std::move(value);
    return;
  }
  // Must come before the push_back calls: the size of keys_ is still the new entry's position, and
  // the key has not been moved from yet.
  index_.emplace(key, keys_.size());
  keys_.push_back(std::move(key));
  values_.push_back(std::move(value));
}

bool PlistDictionary::erase(std::string_view key) {
  auto it = index_.find(key);
  if (it == index_.end()) return false;
  size_t position = it->second;
  index_.erase(it);
  keys_.erase(keys_.begin() + std::ptrdiff_t(position));
  values_.erase(values_.begin() + std::ptrdiff_t(position));
  // Later entries have moved down by one, so their positions follow: erasing b from a, b, c takes
  // c from 2 to 1.
  for (auto& entry : index_)
    if (entry.second > position) --entry.second;
  return true;
}

// Throws std::out_of_range when i is not below the size.
const PlistValue& PlistDictionary::valueAt(size_t i) const { return values_.at(i); }

// Insertion order does not matter. With equal sizes and unique keys, finding each of this side's
// entries on the other side is enough.
bool PlistDictionary::operator==(const PlistDictionary& other) const {
  if (size() != other.size()) return false;
  for (size_t i = 0; i < keys_.size(); ++i) {
    const PlistValue* theirs = other.find(keys_[i]);
    if (!theirs || !(*theirs == values_[i])) return false;
  }
  return true;
}

// --- PlistValue ---

std::optional<std::int64_t> PlistValue::integer() const {
  // Like the other optional readers here, this matches the stored kind exactly: an integer is no
  // real, and a boolean no integer.
  if (auto* v = std::get_if<std::int64_t>(&value_)) return *v;
  return std::nullopt;
}

std::optional<double> PlistValue::real() const {
  if (auto* v = std::get_if<double>(&value_)) return *v;
  return std::nullopt;
}

std::optional<bool> PlistValue::boolean() const {
  if (auto* v = std::get_if<bool>(&value_)) return *v;
  return std::nullopt;
}

std::optional<PlistDate> PlistValue::date() const {
  if (auto* v = std::get_if<PlistDate>(&value_)) return *v;
  return std::nullopt;
}

bool PlistValue::toBool() const {
  switch (type()) {
    case Type::Boolean:
      return *boolean();
    case Type::Integer:
      return *integer() != 0;
    case Type::Real:
      return *real() != 0;
    case Type::String: {
      const std::string& s = *string();
      // Only these spellings count as words. "Yes" falls through to the number reading, gives 0
      // and so is false, while "2x" is true.
      if (s == "YES" || s == "yes" || s == "true" || s == "TRUE" || s == "True") return true;
      return leadingNumber(s) != 0;
    }
    default:
      return false;
  }
}

std::int64_t PlistValue::toInteger() const {
  switch (type()) {
    case Type::Boolean:
      return *boolean() ? 1 : 0;
    case Type::Integer:
      return *integer();
    case Type::Real:
      return clampToInteger(*real());
    case Type::String:
      // Drops the fraction and clamps as for a real: "3.9" gives 3, and "1e30" the largest
      // integer.
      return clampToInteger(leadingNumber(*string()));
    default:
      return 0;
  }
}

double PlistValue::toDouble() const {
  switch (type()) {
    case Type::Boolean:
      return *boolean() ? 1.0 : 0.0;
    case Type::Integer:
      return double(*integer());
    case Type::Real:
      return *real();
    case Type::String:
      return leadingNumber(*string());
    default:
      return 0;
  }
}

std::optional<std::string> PlistValue::toText() const {
  switch (type()) {
    case Type::String:
      return *string();
    case Type::Integer:
      return std::to_string(*integer());
    case Type::Real: {
      char buffer[64];
      double v = *real();
      // Whole numbers below 1e15 print in full. Larger ones and non-finite values go on to the
      // general form, where 1e20 becomes "1e+20".
      if (std::isfinite(v) && std::floor(v) == v && std::fabs(v) < 1e15) {
        snprintf(buffer, sizeof buffer, "%.0f", v);  // 20.0 reads as "20"
        return std::string(buffer);
      }
      snprintf(buffer, sizeof buffer, "%.17g", v);
      // Shortest form that reads back the same.
      for (int precision = 1; precision <= 17; ++precision) {
        char shorter[64];
        snprintf(shorter, sizeof shorter, "%.*g", precision, *real());
        // 0.1 already reads back at precision 1. Any finite double does by 17 digits, so only NaN,
        // which equals nothing, leaves the loop and returns the text made before it.
        if (std::strtod(shorter, nullptr) == *real()) return std::string(shorter);
      }
      return std::string(buffer);
    }
    case Type::Boolean:
      return std::string(*boolean() ? "1" : "0");
    default:
      return std::nullopt;
  }
}

// --- reading and writing ---

Result<PlistValue> parsePropertyList(std::string_view bytes) {
  if (bytes.empty()) return Error{"property list: empty input"};
  // plist_from_memory() takes a 32-bit length, so the cast below would cut a larger size short.
  if (bytes.size() > std::numeric_limits<uint32_t>::max()) return Error{"property list: too large"};
  // The header picks the check: zero bytes are normal in a binary list, so the plain NUL search
  // applies only to other input.
  if (bytes.substr(0, 8) == "bplist00") {
    if (!binaryKeysAreSafe(bytes)) return Error{"property list: malformed binary input"};
  } else if (bytes.find('\0') != std::string_view::npos) {
    // XML may not hold NUL bytes, and libplist's XML reader makes nodes that abort the
    // process when it meets them.
    return Error{"property list: NUL byte in XML"};
  }
  // Asked of the bytes before libplist builds a tree from them; fromNode() counts the depth again
  // on the result.
  if (!propertyListNestingWithin(bytes, kMaximumDepth)) return Error{"property list: nested too deeply"};
  // Starts as null, so that a parse which produces no tree shows up in the test of root below.
  plist_t raw = nullptr;
  plist_from_memory(bytes.data(), uint32_t(bytes.size()), &raw);
  PlistNode root(raw);
  if (!root) return Error{"property list: malformed input"};
  // The values are copies, so root can free the node tree on return.
  return fromNode(root.get(), 0);
}

Result<PlistValue> readPropertyList(const std::filesystem::path& path) {
  auto contents = FileManager::defaultManager().readFile(path);
  if (!contents) return Error{contents.message()};
  auto value = parsePropertyList(*contents);
  if (!value) return Error{value.message() + " in \"" + path.string() + "\""};
  return value;
}

Result<PlistDictionary> readPropertyListDictionary(const std::filesystem::path& path) {
  auto value = readPropertyList(path);
  if (!value) return Error{value.message()};
  if (!value->isDictionary()) return Error{"property list: root of \"" + path.string() + "\" is not a dictionary"};
  return *value->dictionary();
}

Result<std::string> serializePropertyList(const PlistValue& value, PlistFormat format) {
  auto node = toNode(value, 0);
  if (!node) return Error{node.message()};
  // From here on root frees the tree on every way out.
  PlistNode root(*node);
  char* out = nullptr;
  uint32_t length = 0;
  if (format == PlistFormat::Xml) {
    plist_to_xml(root.get(), &out, &length);
  } else {
    plist_to_bin(root.get(), &out, &length);
  }
  if (!out) return Error{"property list: cannot serialise"};
  // The length is passed because binary output holds zero bytes.
  std::string result(out, length);
  free(out);
  return result;
}

Status writePropertyList(const std::filesystem::path& path, const PlistValue& value, PlistFormat format) {
  // Serialised in full before the file is touched, so a value that cannot be serialised leaves an
  // existing file as it was.
  auto bytes = serializePropertyList(value, format);
  if (!bytes) return Status::failure(bytes.message());
  return FileManager::defaultManager().writeFile(path, *bytes, true);
}

}  // namespace platform
