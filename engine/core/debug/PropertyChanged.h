// The property-changed notification an options object offers its viewers: the sender and the property's name.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class PropertyChangedEvent {
public:
    using Handler = std::function<void(const void* sender, const std::string& propertyName)>;
    using HandlerId = std::uint64_t;

    [[nodiscard]] HandlerId Add(Handler handler) {
        handlers_.emplace_back(nextId_, std::move(handler));
        return nextId_++;
    }
    void Remove(HandlerId id) {
        std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
    }
    // Handlers run in the order they were added; one added or removed meanwhile counts from the next raise.
    void Raise(const void* sender, const std::string& propertyName) const {
        const auto handlers = handlers_;
        for (const auto& h : handlers) h.second(sender, propertyName);
    }

private:
    std::vector<std::pair<HandlerId, Handler>> handlers_;
    HandlerId nextId_ = 1;
};

// What a viewer subscribes to on an object whose properties it shows.
class NotifyPropertyChanged {
public:
    virtual ~NotifyPropertyChanged() = default;
    virtual PropertyChangedEvent& PropertyChanged() = 0;
};

}  // namespace eng
