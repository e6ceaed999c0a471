// Signal: an SDK event that handlers subscribe to. Raised from any thread;
// a Subscription ends its handler for good: once reset or destroyed, no call
// of that handler is running or will start, so an owner may then go.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace sdk {

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, {})) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      reset();
      cancel_ = std::exchange(other.cancel_, {});
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { reset(); }

  void reset() {
    if (auto cancel = std::exchange(cancel_, {})) cancel();
  }
  bool active() const { return static_cast<bool>(cancel_); }

 private:
  std::function<void()> cancel_;
};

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
