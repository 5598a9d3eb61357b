#pragma once
// Views waiting to be used again, by reuse identifier (collection and table views). A view that
// leaves the screen is put back; a dequeue hands out the one put back first under that
// identifier, the same object, so code that still holds it (an asynchronous job that finishes
// late) must check what it shows now. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

template <class V>
class ReuseQueue {
 public:
  void enqueue(const std::string& identifier, std::shared_ptr<V> view) {
    if (view) queues_[identifier].push_back(std::move(view));
  }
  // nullptr when none waits under `identifier`.
  std::shared_ptr<V> dequeue(const std::string& identifier) {
    auto it = queues_.find(identifier);
    if (it == queues_.end() || it->second.empty()) return nullptr;
    auto view = std::move(it->second.front());
    it->second.erase(it->second.begin());
    return view;
  }
  std::size_t count(const std::string& identifier) const {
    auto it = queues_.find(identifier);
    return it == queues_.end() ? 0 : it->second.size();
  }
  void clear() { queues_.clear(); }

 private:
  std::map<std::string, std::vector<std::shared_ptr<V>>> queues_;
};

}  // namespace platform
