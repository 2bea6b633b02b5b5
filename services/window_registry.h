#pragma once
// The game windows as the shell's window management sees them. Each window
// family joins the registry when it is built: it names its close routine, its
// place in the shell-wide close orders and, where it has them, its open test,
// its reopen mark at a map change and the cached state it drops at logout.
// Windows opened by menu id register a handler for their ids.
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Close orders: lower values close first. The close-all order begins with
// these windows; the character title windows close last before the
// camera-work band.
namespace window_order {
constexpr int32_t kItemUseMessage = 0;
constexpr int32_t kLoginStamp = 10;
constexpr int32_t kItem = 20;
constexpr int32_t kItemDetail = 30;
constexpr int32_t kEquipment = 40;
constexpr int32_t kStatus = 50;
constexpr int32_t kCharacterTitle = 100000;
// Field windows: the popup menus close first.
constexpr int32_t kFieldPopupMenus = 0;
// Map change: windows below this order close before the field and partner
// windows, the others after them.
constexpr int32_t kMapChangeAfterFieldWindows = 1000;
}  // namespace window_order

// Not in that close order.
constexpr int32_t kNoCloseOrder = -1;

struct GameWindowEntry {
    std::string name;                  // window family; one entry per name
    std::function<void()> close;       // does nothing when the window is not open
    std::function<bool()> isOpen;      // null: never reported open
    // Whether the open window keeps the own player from acting (the busy
    // test); null: every open window of the family does.
    std::function<bool()> blocksActions;
    int32_t closeOrder = kNoCloseOrder;       // place in CloseAllWindows
    int32_t fieldCloseOrder = kNoCloseOrder;  // place in CloseFieldWindows
    // Popup menus and the system window: closed by CloseAllWindows only when
    // the system windows are not kept.
    bool systemWindow = false;
    // Place in ClosePartnerWindowsForMapChange's close order.
    int32_t partnerMapChangeOrder = kNoCloseOrder;
    // Place in the map change's close order (see kMapChangeAfterFieldWindows).
    int32_t mapChangeCloseOrder = kNoCloseOrder;
    // Marks itself for reopening when open at a map change; CloseAllWindows
    // clears the mark.
    bool reopensAfterMapChange = false;
    // The window's cached state dropped by ResetToStartup; with
    // resetWhenLeaving false only when the client is not leaving the game
    // server.
    std::function<void()> logoutReset;
    bool resetWhenLeaving = true;
};

// Adds a window family, replacing an entry of the same name.
void RegisterGameWindow(GameWindowEntry entry);
void UnregisterGameWindow(std::string_view name);
// Empties the registry (and every reopen mark).
void ClearGameWindows();
bool IsGameWindowRegistered(std::string_view name);
// Whether the family's window is open (false when unregistered or without an open test).
bool IsGameWindowOpen(std::string_view name);
// Open, and its blocksActions test (when it has one) holds.
bool IsGameWindowBlockingActions(std::string_view name);
// Runs the family's close routine; false when the family is not registered.
bool CloseGameWindow(std::string_view name);

// The reopen mark of a window family (set at a map change, read by the
// handlers that reopen it).
bool GetWindowReopenMark(std::string_view name);
void SetWindowReopenMark(std::string_view name, bool marked);

// Runs the close routines of one close order.
enum class WindowCloseSet { All, AllButSystem, Field, PartnerMapChange, MapChange, MapChangeLate };
void RunWindowCloses(WindowCloseSet set);
// Clears the reopen marks of every window that keeps one.
void ClearWindowReopenMarks();
// The names of the windows that keep a reopen mark and are open now.
std::vector<std::string> OpenWindowsThatReopen();
// Runs the logout resets in registration order; leaving skips the windows
// that keep their state while the client leaves the game server.
void RunWindowLogoutResets(bool leavingGameServer);

// Menu ids (shortcut bars and server requests). A handler gets open (non-zero
// opens, 0 closes), the id and the position or option values, and returns
// its routine's result.
using MenuWindowHandler = std::function<int32_t(int32_t open, int32_t id, int32_t x, int32_t y)>;
constexpr int32_t kMenuIdCount = 38;
// False for an id that has no window (15..19, 22, 26, 38 and above, negative).
bool RegisterMenuWindow(int32_t id, MenuWindowHandler handler);
void UnregisterMenuWindow(int32_t id);
bool IsMenuWindowId(int32_t id);
// The handler of an id, null when none is registered.
const MenuWindowHandler* FindMenuWindow(int32_t id);
// The handler of a window that keeps a place: open sets the place to x, y
// and opens it (result 1), 0 closes it (result 0).
MenuWindowHandler PlacedMenuWindow(void (*place)(int32_t x, int32_t y), void (*open)(), void (*close)());
