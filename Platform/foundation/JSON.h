#pragma once
// A JSON value (through nlohmann-json) with the lenient reads that callers use on files from
// outside: a missing member or one of another kind reads as nullopt, never as an exception.
// Parse errors come back as errors.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/foundation/Error.h"

namespace platform {

class JSONValue {
 public:
  JSONValue() = default;  // null
  explicit JSONValue(nlohmann::json json) : json_(std::move(json)) {}

  static Result<JSONValue> parse(std::string_view text);
  static Result<JSONValue> read(const std::filesystem::path& path);

  bool isNull() const { return json_.is_null(); }
  bool isObject() const { return json_.is_object(); }
  bool isArray() const { return json_.is_array(); }
  bool isString() const { return json_.is_string(); }
  bool isNumber() const { return json_.is_number(); }
  bool isBool() const { return json_.is_boolean(); }

  // A member of an object (null when absent or when this is not an object).
  JSONValue operator[](std::string_view key) const;
  // An element of an array (null when out of range or not an array).
  JSONValue operator[](size_t index) const;
  bool contains(std::string_view key) const;
  // Elements of an array (empty otherwise) and member names of an object (empty otherwise).
  std::vector<JSONValue> elements() const;
  std::vector<std::string> keys() const;

  std::optional<std::string> string() const;
  // An integer, or a floating number with an integral value in range; not a string or bool.
  std::optional<std::int64_t> integer() const;
  // Any number.
  std::optional<double> number() const;
  std::optional<bool> boolean() const;

  // The member's string or `fallback` when missing or of another kind.
  std::string stringOr(std::string_view key, std::string fallback = "") const;

  std::string dump(int indent = -1) const;
  const nlohmann::json& json() const { return json_; }

 private:
  nlohmann::json json_;
};

}  // namespace platform
