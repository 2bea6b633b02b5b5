#pragma once
// Calling a hook the client may not have installed.
#include <utility>

// The hook's result, or the result type's default while none is installed.
template <class F, class... A>
auto CallHook(const F& f, A&&... args) -> decltype(f(std::forward<A>(args)...)) {
    if (f) return f(std::forward<A>(args)...);
    return decltype(f(std::forward<A>(args)...))();
}
