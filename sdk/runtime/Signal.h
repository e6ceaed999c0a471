// Signal: an SDK event that handlers subscribe to, raised from any thread.
// Owns the handlers; each subscribe hands back the Subscription that ends one.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "sdk/runtime/Subscription.h"

namespace sdk {

template <class... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

  Signal() : slots_(std::make_shared<Slots>()) {}
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  // Handlers still subscribed are dropped; their subscriptions become no-ops.
  ~Signal() { clear(); }

  [[nodiscard]] Subscription subscribe(Handler handler) {
    std::lock_guard lock(slots_->mutex);
    const std::uint64_t id = slots_->next++;
    slots_->handlers.emplace(id, std::move(handler));
    return Subscription([weak = std::weak_ptr<Slots>(slots_), id] {
      if (auto slots = weak.lock()) {
        std::lock_guard lock(slots->mutex);  // waits for a raise in progress
        slots->handlers.erase(id);
      }
    });
  }

  // Calls every handler with the lock held, which is what makes a finished
  // unsubscribe final. Handlers must not wait on the thread that unsubscribes.
  void raise(Args... args) {
    std::lock_guard lock(slots_->mutex);
    std::vector<std::uint64_t> ids;
    for (const auto& entry : slots_->handlers) ids.push_back(entry.first);
    for (std::uint64_t id : ids) {
      auto it = slots_->handlers.find(id);  // a handler may end any subscription
      if (it == slots_->handlers.end()) continue;
      Handler call = it->second;
      call(args...);
    }
  }

  void clear() {
    std::lock_guard lock(slots_->mutex);
    slots_->handlers.clear();
  }

  std::size_t size() const {
    std::lock_guard lock(slots_->mutex);
    return slots_->handlers.size();
  }

 private:
  struct Slots {
    std::recursive_mutex mutex;
    std::map<std::uint64_t, Handler> handlers;
    std::uint64_t next = 0;
  };
  std::shared_ptr<Slots> slots_;
};

}  // namespace sdk
