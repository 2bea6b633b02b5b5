#include "ui/framework/window_actions.h"

#include <map>

namespace {

std::map<std::string, std::function<void()>>& Actions() {
    static std::map<std::string, std::function<void()>> actions;
    return actions;
}

}  // namespace

void RegisterWindowAction(const std::string& name, std::function<void()> action) {
    if (action) {
        Actions()[name] = std::move(action);
    } else {
        Actions().erase(name);
    }
}

bool RunWindowAction(const std::string& name) {
    auto it = Actions().find(name);
    if (it == Actions().end()) return false;
    const std::function<void()> action = it->second;  // the routine may register others
    action();
    return true;
}

bool HasWindowAction(const std::string& name) { return Actions().count(name) != 0; }
