// Deep nesting from small inputs: the input's first two bytes give a count (up to 262,143 after
// scaling), the rest splits at the first 0xFF into an opening and a closing fragment, and the
// document is the opening fragment that many times, then the closing one as often. Property
// lists (XML, and binary arrays of that depth) and JSON of any depth give a value or an error,
// never a stack overflow.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Platform/foundation/JSON.h"
#include "Platform/foundation/PropertyList.h"

namespace {

// `depth` binary arrays, each holding the next.
std::string nestedBinaryArrays(std::uint32_t depth) {
  auto bigEndian = [](std::string& out, std::uint64_t value, int width) {
    for (int i = width - 1; i >= 0; --i) out += char((value >> (8 * i)) & 0xFF);
  };
  std::string bytes = "bplist00";
  std::string offsets;
  for (std::uint32_t i = 0; i < depth; ++i) {
    bigEndian(offsets, bytes.size(), 4);
    if (i + 1 == depth) {
      bytes += char(0xA0);
    } else {
      bytes += char(0xA1);
      bigEndian(bytes, i + 1, 4);
    }
  }
  const std::uint64_t table = bytes.size();
  bytes += offsets;
  bytes += std::string(6, '\0');
  bytes += char(4);
  bytes += char(4);
  bigEndian(bytes, depth, 8);
  bigEndian(bytes, 0, 8);
  bigEndian(bytes, table, 8);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::uint32_t count = ((std::uint32_t{data[0]} << 8 | data[1]) << 2) + 1;
  const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
  const size_t split = rest.find('\xFF');
  const std::string_view open = rest.substr(0, split);
  const std::string_view close = split == std::string_view::npos ? std::string_view() : rest.substr(split + 1);
  if (open.empty() || (open.size() + close.size()) * count > (16u << 20)) return 0;
  std::string document;
  document.reserve(open.size() * count + close.size() * count);
  for (std::uint32_t i = 0; i < count; ++i) document += open;
  for (std::uint32_t i = 0; i < count; ++i) document += close;
  (void)platform::parsePropertyList(document);
  (void)platform::parsePropertyList("<plist>" + document + "</plist>");
  (void)platform::JSONValue::parse(document);
  if (data[2] & 1) (void)platform::parsePropertyList(nestedBinaryArrays(count));
  return 0;
}
