#include "Platform/foundation/PropertyListNesting.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace platform {

namespace {

bool isTagEnd(char c) { return c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Whether the tag whose name starts at `name` is one of the XML containers.
bool namesContainer(std::string_view bytes, size_t name) {
  for (std::string_view container : {std::string_view("dict"), std::string_view("array")}) {
    if (bytes.compare(name, container.size(), container) == 0 &&
        (name + container.size() == bytes.size() || isTagEnd(bytes[name + container.size()])))
      return true;
  }
  return false;
}

bool xmlNestingWithin(std::string_view bytes, size_t maximumDepth) {
  size_t depth = 0;
  for (size_t at = bytes.find('<'); at != std::string_view::npos; at = bytes.find('<', at + 1)) {
    const bool closing = at + 1 < bytes.size() && bytes[at + 1] == '/';
    const size_t name = at + (closing ? 2 : 1);
    if (!namesContainer(bytes, name)) continue;
    const size_t end = bytes.find('>', name);
    if (end == std::string_view::npos) break;
    if (closing) {
      if (depth > 0) --depth;
    } else if (bytes[end - 1] != '/' && ++depth > maximumDepth) {
      return false;
    }
    at = end;
  }
  return true;
}

uint64_t readUInt(std::string_view bytes, size_t offset, size_t width, bool& ok) {
  if (width == 0 || width > 8 || offset > bytes.size() || bytes.size() - offset < width) {
    ok = false;
    return 0;
  }
  uint64_t value = 0;
  for (size_t i = 0; i < width; ++i) value = (value << 8) | uint8_t(bytes[offset + i]);
  return value;
}

struct BinaryList {
  std::string_view bytes;
  size_t offsetWidth = 0, refWidth = 0;
  uint64_t objectCount = 0, topObject = 0, tableOffset = 0;

  bool read() {
    constexpr size_t trailerSize = 32;
    if (bytes.size() < 8 + trailerSize) return false;
    const size_t trailer = bytes.size() - trailerSize;
    bool ok = true;
    offsetWidth = uint8_t(bytes[trailer + 6]);
    refWidth = uint8_t(bytes[trailer + 7]);
    objectCount = readUInt(bytes, trailer + 8, 8, ok);
    topObject = readUInt(bytes, trailer + 16, 8, ok);
    tableOffset = readUInt(bytes, trailer + 24, 8, ok);
    return ok && offsetWidth >= 1 && offsetWidth <= 8 && refWidth >= 1 && refWidth <= 8 && tableOffset <= trailer &&
           objectCount <= (trailer - tableOffset) / offsetWidth && topObject < objectCount;
  }

  // The references an object holds (keys and values of a dictionary), or none when it is no
  // container or cannot be read.
  std::vector<uint64_t> children(uint64_t index) const {
    bool ok = true;
    const uint64_t offset = readUInt(bytes, size_t(tableOffset + index * offsetWidth), offsetWidth, ok);
    if (!ok || offset >= bytes.size()) return {};
    const uint8_t marker = uint8_t(bytes[offset]);
    const uint8_t kind = marker >> 4;
    if (kind != 0xA && kind != 0xC && kind != 0xD) return {};
    uint64_t count = marker & 0x0F;
    size_t refs = size_t(offset) + 1;
    if (count == 0x0F) {
      if (refs >= bytes.size()) return {};
      const uint8_t intMarker = uint8_t(bytes[refs]);
      if ((intMarker & 0xF0) != 0x10 || (intMarker & 0x0F) > 3) return {};
      const size_t width = size_t(1) << (intMarker & 0x0F);
      count = readUInt(bytes, refs + 1, width, ok);
      refs += 1 + width;
    }
    if (kind == 0xD) count *= 2;
    if (!ok || refs > bytes.size() || count > (bytes.size() - refs) / refWidth) return {};
    std::vector<uint64_t> result;
    result.reserve(size_t(count));
    for (uint64_t i = 0; i < count; ++i) {
      const uint64_t child = readUInt(bytes, size_t(refs + i * refWidth), refWidth, ok);
      if (child < objectCount) result.push_back(child);
    }
    return result;
  }
};

// A walk from the top object with a stack of its own; an object already on the path is a cycle.
bool binaryNestingWithin(std::string_view bytes, size_t maximumDepth) {
  BinaryList list{bytes};
  if (!list.read()) return true;
  enum : uint8_t { Unseen, OnPath, Done };
  std::vector<uint8_t> state(size_t(list.objectCount), Unseen);
  // An object met again on another path is walked again only when met deeper than before, so that
  // each one is walked at most `maximumDepth` times.
  std::vector<size_t> reachedAt(size_t(list.objectCount), 0);
  struct Frame {  // an object on the path and the children still to visit
    uint64_t object;
    std::vector<uint64_t> children;
    size_t next = 0;
  };
  std::vector<Frame> path;
  path.push_back({list.topObject, list.children(list.topObject)});
  state[size_t(list.topObject)] = OnPath;
  reachedAt[size_t(list.topObject)] = 1;
  while (!path.empty()) {
    Frame& frame = path.back();
    if (frame.next == frame.children.size()) {
      state[size_t(frame.object)] = Done;
      path.pop_back();
      continue;
    }
    const uint64_t child = frame.children[frame.next++];
    if (state[size_t(child)] == OnPath) return false;
    std::vector<uint64_t> grandchildren = list.children(child);
    if (grandchildren.empty()) continue;  // no container: adds no depth
    const size_t depth = path.size() + 1;
    if (depth > maximumDepth) return false;
    if (state[size_t(child)] == Done && reachedAt[size_t(child)] >= depth) continue;
    state[size_t(child)] = OnPath;
    reachedAt[size_t(child)] = depth;
    path.push_back({child, std::move(grandchildren)});
  }
  return true;
}

}  // namespace

bool propertyListNestingWithin(std::string_view bytes, size_t maximumDepth) {
  if (bytes.substr(0, 8) == "bplist00") return binaryNestingWithin(bytes, maximumDepth);
  return xmlNestingWithin(bytes, maximumDepth);
}

}  // namespace platform
