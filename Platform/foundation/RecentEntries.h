#pragma once
// A record that keeps its newest entries only, for the logs of what a long-running process did
// (the edits of a text field, the sounds played) that tests read back: past twice `kept`
// entries the oldest are dropped down to `kept`, so the record stays bounded and an append costs
// a constant on average. Not thread-safe: the record's owner guards it.

#include <cstddef>
#include <utility>
#include <vector>

namespace platform {

template <class T>
void appendKeepingNewest(std::vector<T>& record, T entry, std::size_t kept) {
  if (record.size() >= 2 * kept) record.erase(record.begin(), record.end() - static_cast<std::ptrdiff_t>(kept));
  record.push_back(std::move(entry));
}

}  // namespace platform
