#pragma once
// Property lists: a typed value tree (dictionary, array, string, integer, real, boolean, data,
// date), read from XML or binary files through libplist and written back in either format.
// The same tree is the value type of user defaults (UserDefaults.h).
//
// Dictionaries keep their keys in insertion order (a file's order when read); equality of two
// dictionaries ignores that order, as a property-list dictionary has none.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Platform/foundation/Error.h"

namespace platform {

class PlistValue;

using PlistData = std::vector<std::uint8_t>;
using PlistArray = std::vector<PlistValue>;

struct PlistDate {
  double secondsSince1970 = 0;
  bool operator==(const PlistDate&) const = default;
};

class PlistDictionary {
 public:
  PlistDictionary() = default;
  PlistDictionary(std::initializer_list<std::pair<std::string, PlistValue>> entries);

  size_t size() const { return keys_.size(); }
  bool empty() const { return keys_.empty(); }
  bool contains(std::string_view key) const { return find(key) != nullptr; }
  // The value under `key`, or nullptr.
  const PlistValue* find(std::string_view key) const;
  PlistValue* find(std::string_view key);
  // Replaces the value of an existing key in place, or appends the key.
  void set(std::string key, PlistValue value);
  // Returns whether the key was there.
  bool erase(std::string_view key);
  // Keys in insertion order; valueAt(i) belongs to keys()[i].
  const std::vector<std::string>& keys() const { return keys_; }
  const PlistValue& valueAt(size_t i) const;

  bool operator==(const PlistDictionary& other) const;

 private:
  std::vector<std::string> keys_;
  std::vector<PlistValue> values_;
  std::map<std::string, size_t, std::less<>> index_;
};

class PlistValue {
 public:
  enum class Type { String, Integer, Real, Boolean, Data, Date, Array, Dictionary };

  PlistValue() : value_(std::string()) {}
  PlistValue(std::string v) : value_(std::move(v)) {}
  PlistValue(const char* v) : value_(std::string(v)) {}
  PlistValue(std::int64_t v) : value_(v) {}
  PlistValue(int v) : value_(std::int64_t(v)) {}
  PlistValue(double v) : value_(v) {}
  PlistValue(bool v) : value_(v) {}
  PlistValue(PlistData v) : value_(std::move(v)) {}
  PlistValue(PlistDate v) : value_(v) {}
  PlistValue(PlistArray v) : value_(std::move(v)) {}
  PlistValue(PlistDictionary v) : value_(std::move(v)) {}

  Type type() const { return Type(value_.index()); }
  bool isString() const { return type() == Type::String; }
  bool isInteger() const { return type() == Type::Integer; }
  bool isReal() const { return type() == Type::Real; }
  bool isNumber() const { return isInteger() || isReal(); }
  bool isBoolean() const { return type() == Type::Boolean; }
  bool isData() const { return type() == Type::Data; }
  bool isDate() const { return type() == Type::Date; }
  bool isArray() const { return type() == Type::Array; }
  bool isDictionary() const { return type() == Type::Dictionary; }

  // Exact-kind accessors: nullptr / nullopt when the value is of another kind.
  const std::string* string() const { return std::get_if<std::string>(&value_); }
  std::optional<std::int64_t> integer() const;
  std::optional<double> real() const;
  std::optional<bool> boolean() const;
  const PlistData* data() const { return std::get_if<PlistData>(&value_); }
  std::optional<PlistDate> date() const;
  const PlistArray* array() const { return std::get_if<PlistArray>(&value_); }
  PlistArray* array() { return std::get_if<PlistArray>(&value_); }
  const PlistDictionary* dictionary() const { return std::get_if<PlistDictionary>(&value_); }
  PlistDictionary* dictionary() { return std::get_if<PlistDictionary>(&value_); }

  // Coercions of the defaults store: numbers and booleans convert to each other, a string
  // reads as its leading number ("YES"/"true" as true); anything else reads as 0/false.
  bool toBool() const;
  std::int64_t toInteger() const;
  double toDouble() const;
  // A string, or a number as its text; nullopt for any other kind.
  std::optional<std::string> toText() const;

  bool operator==(const PlistValue& other) const { return value_ == other.value_; }

 private:
  std::variant<std::string, std::int64_t, double, bool, PlistData, PlistDate, PlistArray, PlistDictionary> value_;
};

enum class PlistFormat { Xml, Binary };

// Parses an XML or binary property list. Malformed input is an error, never a crash.
Result<PlistValue> parsePropertyList(std::string_view bytes);
Result<PlistValue> readPropertyList(const std::filesystem::path& path);
// Reads a property list whose root must be a dictionary.
Result<PlistDictionary> readPropertyListDictionary(const std::filesystem::path& path);

Result<std::string> serializePropertyList(const PlistValue& value, PlistFormat format = PlistFormat::Xml);
// Writes atomically (temporary file, then rename).
Status writePropertyList(const std::filesystem::path& path, const PlistValue& value,
                         PlistFormat format = PlistFormat::Xml);

}  // namespace platform
