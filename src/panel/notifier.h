// Toolkit-free change notification: the panel model tells its observers (widgets, tests) what
// changed.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kvr {

// Keeps an observer connected for as long as it lives; a widget binder holds one per connection so
// that a model which outlives its widgets never calls into a destroyed widget.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> disconnect) : m_disconnect(std::move(disconnect)) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept
        : m_disconnect(std::exchange(other.m_disconnect, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            m_disconnect = std::exchange(other.m_disconnect, {});
        }
        return *this;
    }
    ~Subscription() { reset(); }

    void reset() {
        if (m_disconnect) {
            std::exchange(m_disconnect, {})();
        }
    }

private:
    std::function<void()> m_disconnect;
};

template <typename... Args>
class Notifier {
public:
    using Slot = std::function<void(Args...)>;

    Notifier() = default;
    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;
    ~Notifier() = default;

    [[nodiscard]] Subscription connect(Slot slot) {
        const int id = m_nextId++;
        m_slots->push_back({id, std::move(slot)});
        std::weak_ptr<std::vector<Entry>> weak = m_slots;
        return Subscription([weak, id] {
            if (auto entries = weak.lock()) {
                std::erase_if(*entries, [id](const Entry& e) { return e.id == id; });
            }
        });
    }

    // Not named emit (nor any local named slots): Qt defines those words as macros in every file
    // that includes QObject.
    void notify(Args... args) const {
        // Observers may connect or leave while being notified: go over a snapshot, and skip an
        // entry that has left since, so that nothing calls into an observer that is gone. The
        // shared list stays alive even if an observer destroys the notifier meanwhile.
        const auto live = m_slots;
        const auto snapshot = *live;
        for (const auto& entry : snapshot) {
            const bool connected = std::any_of(live->begin(), live->end(),
                                               [&](const Entry& e) { return e.id == entry.id; });
            if (connected) {
                entry.slot(args...);
            }
        }
    }

private:
    struct Entry {
        int id;
        Slot slot;
    };
    std::shared_ptr<std::vector<Entry>> m_slots = std::make_shared<std::vector<Entry>>();
    int m_nextId = 0;
};

}  // namespace kvr
