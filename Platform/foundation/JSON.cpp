/*
 * Wraps nlohmann-json so that parsing and lookups report trouble through return values. Text
 * enters through parse(), directly or by way of read(), which adds the path to a parse error; the
 * accessors then test the kind of the held value before reading it. Lookups hand back copies, so a
 * result outlives its parent at the cost of copying the subtree. A failed lookup gives a null
 * value, so lookups can be chained without checks in between.
 */
#include "Platform/foundation/JSON.h"

#include <cmath>

#include "Platform/foundation/FileManager.h"

namespace platform {

namespace {
constexpr int kMaximumDepth = 256;
}

Result<JSONValue> JSONValue::parse(std::string_view text) {
  // Deeper documents are refused: walking them (dump, comparison) would recurse that deep.
  bool tooDeep = false;
  // The parser calls this as it goes and drops whatever gets false. The flag keeps later answers
  // false and records the cause, since a dropped part is not a parse error in itself.
  auto limitDepth = [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
    if (depth > kMaximumDepth) tooDeep = true;
    return !tooDeep;
  };
  // Without exceptions: a parse error yields a "discarded" value.
  nlohmann::json json = nlohmann::json::parse(text.begin(), text.end(), limitDepth, false);
  // Tested before is_discarded(), because a refused document may come back discarded as well and
  // would then be reported as malformed.
  if (tooDeep) return Error{"JSON: nested too deeply"};
  if (json.is_discarded()) return Error{"JSON: malformed input"};
  return JSONValue(std::move(json));
}

Result<JSONValue> JSONValue::read(const std::filesystem::path& path) {
  auto contents = FileManager::defaultManager().readFile(path);
  if (!contents) return Error{contents.message()};
  auto value = parse(*contents);
  if (!value) return Error{value.message() + " in \"" + path.string() + "\""};
  return value;
}

JSONValue JSONValue::operator[](std::string_view key) const {
  if (!json_.is_object()) return {};
  auto it = json_.find(key);
  return it == json_.end() ? JSONValue() : JSONValue(*it);
}

JSONValue JSONValue::operator[](size_t index) const {
  if (!json_.is_array() || index >= json_.size()) return {};
  return JSONValue(json_[index]);
}

// Tells a member that is present with the value null from an absent one; operator[] gives null for
// both.
bool JSONValue::contains(std::string_view key) const { return json_.is_object() && json_.contains(key); }

std::vector<JSONValue> JSONValue::elements() const {
  std::vector<JSONValue> result;
  if (json_.is_array())
    for (const auto& item : json_) result.emplace_back(item);
  return result;
}

std::vector<std::string> JSONValue::keys() const {
  std::vector<std::string> result;
  if (json_.is_object())
    for (auto it = json_.begin(); it != json_.end(); ++it) result.push_back(it.key());
  return result;
}

std::optional<std::string> JSONValue::string() const {
  if (!json_.is_string()) return std::nullopt;
  return json_.get<std::string>();
}

std::optional<std::int64_t> JSONValue::integer() const {
  if (json_.is_number_integer()) {
    if (json_.is_number_unsigned()) {
      auto u = json_.get<std::uint64_t>();
      // Non-negative literals are held as unsigned, so 9223372036854775808 arrives here and is
      // refused instead of wrapping to a negative number.
      if (u > std::uint64_t(INT64_MAX)) return std::nullopt;
      return std::int64_t(u);
    }
    return json_.get<std::int64_t>();
  }
  if (json_.is_number_float()) {
    double d = json_.get<double>();
    // The bounds are -2^63 and 2^63, both exact as doubles; the upper one is excluded because it
    // does not fit. So 3.0 gives 3, while 3.5 gives nullopt.
    if (std::isfinite(d) && std::floor(d) == d && d >= -9.2233720368547758e18 && d < 9.2233720368547758e18)
      return std::int64_t(d);
  }
  return std::nullopt;
}

std::optional<double> JSONValue::number() const {
  if (!json_.is_number()) return std::nullopt;
  return json_.get<double>();
}

std::optional<bool> JSONValue::boolean() const {
  if (!json_.is_boolean()) return std::nullopt;
  return json_.get<bool>();
}

std::string JSONValue::stringOr(std::string_view key, std::string fallback) const {
  auto value = (*this)[key].string();
  return value ? *value : std::move(fallback);
}

std::string JSONValue::dump(int indent) const {
  // Invalid UTF-8 in strings is replaced rather than thrown about.
  return json_.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace platform
