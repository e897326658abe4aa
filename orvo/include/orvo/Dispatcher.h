#pragma once

// A table from a key to a callback that reports success. The callbacks take the argument types
// given after the key; a placeholder stands for "no argument", so DispatcherImpl<unsigned short>
// holds callbacks that take nothing.

#include <functional>
#include <unordered_map>
#include <utility>

namespace Orvo::_private {

namespace _dispatcher {

// No argument in this place.
struct na {};

template <typename... Kept> struct TypeList {};

// The callback type of the arguments that are not placeholders, in their order.
template <typename List, typename... Rest> struct CallbackOf;
template <typename... Kept> struct CallbackOf<TypeList<Kept...>> {
    using type = std::function<bool(Kept...)>;
};
template <typename... Kept, typename First, typename... Rest>
struct CallbackOf<TypeList<Kept...>, First, Rest...> : CallbackOf<TypeList<Kept..., First>, Rest...> {};
template <typename... Kept, typename... Rest>
struct CallbackOf<TypeList<Kept...>, na, Rest...> : CallbackOf<TypeList<Kept...>, Rest...> {};

} // namespace _dispatcher

template <typename Key, typename A1 = _dispatcher::na, typename A2 = _dispatcher::na,
          typename A3 = _dispatcher::na, typename A4 = _dispatcher::na, typename A5 = _dispatcher::na>
class DispatcherImpl {
public:
    using Callback = typename _dispatcher::CallbackOf<_dispatcher::TypeList<>, A1, A2, A3, A4, A5>::type;

    // A key keeps the first callback registered under it.
    void Register(const Key& key, Callback callback) { table_.try_emplace(key, std::move(callback)); }

    // False when nothing is registered under the key; else what the callback reports.
    template <typename... Args> bool Dispatch(const Key& key, Args&&... args) {
        const auto found = table_.find(key);
        if (found == table_.end()) {
            return false;
        }
        // A copy, because the callback may change the table it came from.
        Callback callback = found->second;
        return callback(std::forward<Args>(args)...);
    }

private:
    std::unordered_map<Key, Callback> table_;
};

} // namespace Orvo::_private
