/*
 * Keeps one process-wide registry of window entries, reopen marks and menu handlers, and runs the
 * routines stored in it. Windows are looked up by name, or closed as a group, where OrderIn gives
 * each entry's place in the chosen order. Close and reset routines are run from copies, because
 * they may call back into the registry.
 */
#include "services/window_registry.h"

#include <algorithm>
#include <array>
#include <set>
#include <vector>

namespace {

struct Registry {
    std::vector<GameWindowEntry> windows;  // registration order
    // std::less<> lets count and find take a string_view without building a string first.
    std::set<std::string, std::less<>> reopenMarks;
    // Indexed by menu id; an empty handler means that none is registered.
    std::array<MenuWindowHandler, kMenuIdCount> menu;
};

Registry& GetRegistry() {
    // Built on the first call, so a window that registers during static initialisation already
    // finds it ready.
    static Registry registry;
    return registry;
}

// Gives end() when the name is unknown. The iterator does not survive adding or removing a window.
std::vector<GameWindowEntry>::iterator FindEntry(std::string_view name) {
    auto& windows = GetRegistry().windows;
    return std::find_if(windows.begin(), windows.end(), [name](const GameWindowEntry& e) { return e.name == name; });
}

// Gives the entry's place in the set's order, or kNoCloseOrder when it is not part of it. The two
// map change sets split one field at 1000: 999 belongs to MapChange, 1000 to MapChangeLate.
int32_t OrderIn(const GameWindowEntry& e, WindowCloseSet set) {
    switch (set) {
        case WindowCloseSet::All: return e.closeOrder;
        case WindowCloseSet::AllButSystem: return e.systemWindow ? kNoCloseOrder : e.closeOrder;
        case WindowCloseSet::Field: return e.fieldCloseOrder;
        case WindowCloseSet::PartnerMapChange: return e.partnerMapChangeOrder;
        case WindowCloseSet::MapChange:
            // An entry without a map change order also passes this test, but its value is
            // kNoCloseOrder itself, so it stays out.
            return e.mapChangeCloseOrder < window_order::kMapChangeAfterFieldWindows ? e.mapChangeCloseOrder
                                                                                     : kNoCloseOrder;
        case WindowCloseSet::MapChangeLate:
            return e.mapChangeCloseOrder >= window_order::kMapChangeAfterFieldWindows ? e.mapChangeCloseOrder
                                                                                      : kNoCloseOrder;
    }
    return kNoCloseOrder;
}

}  // namespace

// A replaced entry keeps its old place in the list, which decides ties between equal close orders
// and the sequence of the logout resets.
void RegisterGameWindow(GameWindowEntry entry) {
    auto it = FindEntry(entry.name);
    if (it != GetRegistry().windows.end()) {
        *it = std::move(entry);
    } else {
        GetRegistry().windows.push_back(std::move(entry));
    }
}

// A reopen mark set under this name stays; marks are kept apart from the entries.
void UnregisterGameWindow(std::string_view name) {
    auto it = FindEntry(name);
    if (it != GetRegistry().windows.end()) GetRegistry().windows.erase(it);
}

// The menu handlers go too, not just the windows and their marks.
void ClearGameWindows() {
    Registry& r = GetRegistry();
    r.windows.clear();
    r.reopenMarks.clear();
    for (MenuWindowHandler& handler : r.menu) handler = nullptr;
}

bool IsGameWindowRegistered(std::string_view name) { return FindEntry(name) != GetRegistry().windows.end(); }

bool IsGameWindowOpen(std::string_view name) {
    auto it = FindEntry(name);
    return it != GetRegistry().windows.end() && it->isOpen && it->isOpen();
}

bool IsGameWindowBlockingActions(std::string_view name) {
    auto it = FindEntry(name);
    if (it == GetRegistry().windows.end() || !it->isOpen || !it->isOpen()) return false;
    // An open window without a test of its own counts as blocking.
    return !it->blocksActions || it->blocksActions();
}

// Also false for an entry without a close routine. True means that the routine ran, not that a
// window was open.
bool CloseGameWindow(std::string_view name) {
    auto it = FindEntry(name);
    if (it == GetRegistry().windows.end() || !it->close) return false;
    const std::function<void()> close = it->close;  // the routine may change the registry
    close();
    return true;
}

bool GetWindowReopenMark(std::string_view name) { return GetRegistry().reopenMarks.count(name) != 0; }

// The name need not be registered, and setting or clearing a mark twice changes nothing.
void SetWindowReopenMark(std::string_view name, bool marked) {
    auto& marks = GetRegistry().reopenMarks;
    if (marked) {
        marks.emplace(name);
    } else if (auto it = marks.find(name); it != marks.end()) {
        marks.erase(it);
    }
}

void RunWindowCloses(WindowCloseSet set) {
    // The close routines run over a copy: a routine may register or remove
    // windows while it runs.
    std::vector<GameWindowEntry> chosen;
    for (const GameWindowEntry& e : GetRegistry().windows) {
        // Entries without a close routine are left out, since calling an empty std::function
        // throws.
        if (OrderIn(e, set) != kNoCloseOrder && e.close) chosen.push_back(e);
    }
    // Stable, so equal orders close in registration order: orders 20, 0, 20 run as the second, the
    // first and then the third entry.
    std::stable_sort(chosen.begin(), chosen.end(), [set](const GameWindowEntry& a, const GameWindowEntry& b) {
        return OrderIn(a, set) < OrderIn(b, set);
    });
    for (const GameWindowEntry& e : chosen) e.close();
}

void ClearWindowReopenMarks() {
    for (const GameWindowEntry& e : GetRegistry().windows) {
        // Marks under names that are not registered, or whose entry does not reopen, are left as
        // they are.
        if (e.reopensAfterMapChange) SetWindowReopenMark(e.name, false);
    }
}

std::vector<std::string> OpenWindowsThatReopen() {
    std::vector<std::string> names;
    for (const GameWindowEntry& e : GetRegistry().windows) {
        if (e.reopensAfterMapChange && e.isOpen && e.isOpen()) names.push_back(e.name);
    }
    return names;
}

void RunWindowLogoutResets(bool leavingGameServer) {
    // Copied whole, so a reset may register or remove windows without disturbing the loop.
    const std::vector<GameWindowEntry> windows = GetRegistry().windows;
    for (const GameWindowEntry& e : windows) {
        if (!e.logoutReset) continue;
        if (leavingGameServer && !e.resetWhenLeaving) continue;
        e.logoutReset();
    }
}

// The menu functions below check ids here before they index the table, so this also keeps them
// within its bounds.
bool IsMenuWindowId(int32_t id) {
    if (id < 0 || id >= kMenuIdCount) return false;
    return !((id >= 15 && id <= 19) || id == 22 || id == 26);
}

bool RegisterMenuWindow(int32_t id, MenuWindowHandler handler) {
    if (!IsMenuWindowId(id)) return false;
    GetRegistry().menu[static_cast<size_t>(id)] = std::move(handler);
    return true;
}

void UnregisterMenuWindow(int32_t id) {
    if (IsMenuWindowId(id)) GetRegistry().menu[static_cast<size_t>(id)] = nullptr;
}

MenuWindowHandler PlacedMenuWindow(void (*place)(int32_t x, int32_t y), void (*open)(), void (*close)()) {
    return [place, open, close](int32_t shown, int32_t, int32_t x, int32_t y) {
        if (shown == 0) {
            close();
            return 0;
        }
        // The place is set before opening, so the window opens where it was asked to.
        place(x, y);
        open();
        return 1;
    };
}

// The pointer leads into the registry's own table, so registering or unregistering the id later
// changes the handler behind it.
const MenuWindowHandler* FindMenuWindow(int32_t id) {
    if (!IsMenuWindowId(id)) return nullptr;
    const MenuWindowHandler& handler = GetRegistry().menu[static_cast<size_t>(id)];
    return handler ? &handler : nullptr;
}
