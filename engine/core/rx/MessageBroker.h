// Publish/subscribe by message type: every Receive<T>() stream sees every Publish<T>.
#pragma once
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "engine/core/rx/Observable.h"

namespace eng {

// Routes each message through one hot subject per static type, created on first use by either
// side; a message published before anyone subscribes is not replayed.
class MessageBroker {
public:
    static MessageBroker& Default() {
        static MessageBroker broker;
        return broker;
    }
    template <class T>
    void Publish(const T& message) {
        SubjectFor<T>().OnNext(message);
    }
    template <class T>
    Observable<T> Receive() {
        return SubjectFor<T>().AsObservable();
    }

private:
    template <class T>
    Subject<T>& SubjectFor() {
        auto& slot = subjects_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<Subject<T>>();
        // The slot was filled under T's own type index, which is what makes this cast back from
        // void valid.
        return *std::static_pointer_cast<Subject<T>>(slot);
    }
    std::unordered_map<std::type_index, std::shared_ptr<void>> subjects_;
};

}  // namespace eng
