/*
 * Delivers notifications in two phases. post() notes, under the lock, the tokens of the
 * registrations that match, then queues the delivery on the main queue; deliver() looks each token
 * up again before calling its handler. An observer added after the post is therefore not called,
 * and one removed before its turn is skipped. The registrations sit in a shared state that queued
 * deliveries hold only weakly, so a centre that is gone by then delivers nothing.
 */
#include "Platform/ui/app/NotificationCenter.h"

#include <algorithm>

#include "Platform/foundation/DispatchQueue.h"

namespace platform {

namespace {

// The name must match exactly, while a null object in the registration accepts any sender. Senders
// are compared by address and are not dereferenced here.
bool matches(const std::string& name, const void* object, const Notification& n) {
  return name == n.name && (object == nullptr || object == n.object);
}

}  // namespace

NotificationCenter& NotificationCenter::defaultCenter() {
  static auto* center = new NotificationCenter();
  return *center;
}

NotificationObserverToken NotificationCenter::add(Registration registration) {
  MutexLock lock(state_->mutex);
  // Replaces the 0 that the addObserver() overloads pass in. Taking the number under the lock
  // keeps tokens distinct across threads.
  registration.token = state_->nextToken++;
  state_->registrations.push_back(std::move(registration));
  return state_->registrations.back().token;
}

NotificationObserverToken NotificationCenter::addObserver(std::string name, const void* object, Handler handler) {
  // Not tied to an owner: the registration stays until its token is passed to removeObserver().
  return add(
      Registration{0, std::move(name), object, false, nullptr, {}, std::make_shared<Handler>(std::move(handler))});
}

NotificationObserverToken NotificationCenter::addObserver(const std::shared_ptr<const void>& owner, std::string name,
                                                          const void* object, Handler handler) {
  // The owner is held weakly, so observing does not extend its life. Its raw address is kept
  // beside the weak pointer so that removeObservers() can still match once the owner can no longer
  // be locked, for instance from its destructor.
  return add(Registration{0, std::move(name), object, true, owner.get(), owner,
                          std::make_shared<Handler>(std::move(handler))});
}

void NotificationCenter::removeObserver(NotificationObserverToken token) {
  MutexLock lock(state_->mutex);
  std::erase_if(state_->registrations, [&](const Registration& r) { return r.token == token; });
}

void NotificationCenter::removeObservers(const void* owner, const std::string& name) {
  MutexLock lock(state_->mutex);
  std::erase_if(state_->registrations, [&](const Registration& r) {
    // An empty name removes the owner's registrations for all names. Registrations made without an
    // owner are left alone, even if null is passed.
    return r.owned && r.ownerAddress == owner && (name.empty() || r.name == name);
  });
}

void NotificationCenter::post(std::string name, const void* object, std::any userInfo) {
  Notification notification{std::move(name), object, std::move(userInfo)};
  std::vector<NotificationObserverToken> tokens;
  {
    MutexLock lock(state_->mutex);
    for (const auto& r : state_->registrations) {
      // Tokens are gathered in registration order, which is also the order of delivery.
      if (matches(r.name, r.object, notification)) tokens.push_back(r.token);
    }
  }
  if (tokens.empty()) return;
  std::weak_ptr<State> weakState = state_;
  DispatchQueue::main().async([weakState, notification = std::move(notification), tokens = std::move(tokens)] {
    if (auto state = weakState.lock()) deliver(state, notification, tokens);
  });
}

void NotificationCenter::deliver(const std::shared_ptr<State>& state, const Notification& notification,
                                 const std::vector<NotificationObserverToken>& tokens) {
  for (auto token : tokens) {
    std::shared_ptr<Handler> handler;
    // Declared outside the locked block so that the owner lives through the handler call and, if
    // this is its last reference, is destroyed with the lock released; its destructor may then
    // call removeObservers().
    std::shared_ptr<const void> keepOwnerAlive;
    {
      MutexLock lock(state->mutex);
      auto& registrations = state->registrations;
      auto it = std::find_if(registrations.begin(), registrations.end(),
                             [&](const Registration& r) { return r.token == token; });
      if (it == registrations.end()) continue;
      if (it->owned) {
        keepOwnerAlive = it->owner.lock();
        // The owner is gone, so its registration is dropped here, on the first delivery that meets
        // it.
        if (!keepOwnerAlive) {
          registrations.erase(it);
          continue;
        }
      }
      // Sharing the handler keeps it alive through the call even if it removes its own
      // registration or the vector reallocates.
      handler = it->handler;
    }
    // Outside the lock: a handler may register, remove or post.
    (*handler)(notification);
  }
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
  MutexLock lock(state_->mutex);
  // Registrations with an expired owner can linger until a delivery meets them, so they are left
  // out of the count.
  return static_cast<std::size_t>(
      std::count_if(state_->registrations.begin(), state_->registrations.end(),
                    [&](const Registration& r) { return r.name == name && (!r.owned || !r.owner.expired()); }));
}

}  // namespace platform
