#pragma once
// A notification centre: observers register a handler for a notification name (and, if they
// like, one sender); posting a notification runs every matching handler on the main queue.
//
// Threads: post() may be called from any thread; handlers always run on the main thread, on a
// later turn of the main run loop (tests drain it). Registering and removing are thread-safe too,
// though the view layer does both on the main thread.
//
// Which handlers run: those registered when the notification was posted and still registered
// when its turn comes; a registration removed in between (or whose owner is gone) misses it.
// Handlers of one notification run in the order they were registered.
//
// Ownership: the centre owns the handlers. A registration made with an owner holds the owner
// weakly and ends by itself once the owner is destroyed, so a handler never runs for an object
// that no longer exists.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/foundation/Mutex.h"

namespace platform {

struct Notification {
  std::string name;
  // The sender, compared by address only (never dereferenced); nullptr when there is none.
  const void* object = nullptr;
  // What the poster tells with it (its type is named where the notification's name is); empty
  // when nothing.
  std::any userInfo;
};

// Identifies one registration; 0 is never handed out.
using NotificationObserverToken = std::uint64_t;

class NotificationCenter {
 public:
  using Handler = std::function<void(const Notification&)>;

  // The process-wide centre.
  static NotificationCenter& defaultCenter();

  NotificationCenter() = default;
  ~NotificationCenter() = default;
  NotificationCenter(const NotificationCenter&) = delete;
  NotificationCenter& operator=(const NotificationCenter&) = delete;

  // Runs `handler` for each notification named `name` whose sender is `object` (nullptr: any
  // sender). Returns the registration's token.
  NotificationObserverToken addObserver(std::string name, const void* object, Handler handler);
  // The same, for as long as `owner` lives; removeObservers(owner) ends all of the owner's
  // registrations at once.
  NotificationObserverToken addObserver(const std::shared_ptr<const void>& owner, std::string name, const void* object,
                                        Handler handler);

  // Ends one registration (an unknown or already ended token is ignored).
  void removeObserver(NotificationObserverToken token);
  // Ends every registration made with `owner`, or only those for `name` when one is given.
  void removeObservers(const void* owner, const std::string& name = {});

  // Queues the notification for delivery on the main queue.
  void post(std::string name, const void* object = nullptr, std::any userInfo = {});

  // Live registrations for `name` (those whose owner is gone excluded): for tests.
  std::size_t observerCount(const std::string& name) const;

 private:
  struct Registration {
    NotificationObserverToken token;
    std::string name;
    const void* object;
    bool owned;
    const void* ownerAddress;
    std::weak_ptr<const void> owner;
    std::shared_ptr<Handler> handler;
  };

  // Shared with queued deliveries, which do nothing once the centre is gone.
  struct State {
    mutable platform::Mutex mutex;
    std::vector<Registration> registrations GUARDED_BY(mutex);  // in registration order
    NotificationObserverToken nextToken GUARDED_BY(mutex) = 1;
  };

  static void deliver(const std::shared_ptr<State>& state, const Notification& notification,
                      const std::vector<NotificationObserverToken>& tokens);
  NotificationObserverToken add(Registration registration);

  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace platform
