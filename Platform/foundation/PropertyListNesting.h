#pragma once
// How deeply a property list's containers nest, read from its bytes without building the tree and
// without recursion: libplist parses nesting recursively, so a list nested deeply enough runs it
// out of stack before any check on the parsed tree could refuse it.
#include <cstddef>
#include <string_view>

namespace platform {

// True when no container (array, dictionary, set) of the list in `bytes` lies more than
// `maximumDepth` containers deep, the root being at depth 1. The XML form is read by its tags;
// the binary form by the object references from the top object (a reference cycle is refused).
// Malformed bytes the scan cannot follow answer true: the parser then refuses them itself.
bool propertyListNestingWithin(std::string_view bytes, size_t maximumDepth);

}  // namespace platform
