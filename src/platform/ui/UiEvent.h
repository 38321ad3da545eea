#pragma once
// A list of listeners of a control's event (a button's click, a slider's value).
// Listeners are called in the order they were added; a listener added or removed
// while the event runs takes effect from the next invocation. Main thread only.
#include <functional>
#include <utility>
#include <vector>

namespace eng {

template <typename... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  int AddListener(Listener listener) {
    listeners_.push_back({++nextId_, std::move(listener)});
    return nextId_;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t ListenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) const {
    std::vector<Entry> snapshot = listeners_;
    for (auto& e : snapshot)
      if (e.listener) e.listener(args...);
  }

 private:
  struct Entry {
    int id;
    Listener listener;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 0;
};

}  // namespace eng
