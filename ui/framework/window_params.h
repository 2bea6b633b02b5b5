#pragma once
// The window parameter document ("window_param.csv", XML despite its name):
// every game window's default box and the boxes of its parts, plus free
// integer parameters read by path. Loaded once at start-up; lookups before
// loading, or after a failed load, find nothing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/geometry.h"

class TiXmlDocument;
class TiXmlElement;

// Names a game window in every layout lookup: 0..220, -1 for a name that is
// not in the table.
using WindowParamId = int32_t;
inline constexpr WindowParamId kWindowParamCount = 221;

struct LayoutBox {
    int32_t px = 0, py = 0, cx = 0, cy = 0;
    friend bool operator==(const LayoutBox&, const LayoutBox&) = default;
};

// The box as a rectangle from its corner and size.
inline platform::Rect LayoutBoxRect(const LayoutBox& b) { return platform::Rect{b.px, b.py, b.px + b.cx, b.py + b.cy}; }

class WindowParamDoc {
public:
    struct Part {
        std::u16string name;
        LayoutBox box;
    };
    struct Window {
        std::u16string name;
        WindowParamId id = -1;
        std::vector<Part> parts;
    };

    WindowParamDoc();
    ~WindowParamDoc();
    WindowParamDoc(const WindowParamDoc&) = delete;
    WindowParamDoc& operator=(const WindowParamDoc&) = delete;

    // The client's one document.
    static WindowParamDoc& Instance();

    // Parses the bytes (copied into a zero-padded buffer) and builds the part
    // boxes. A malformed document keeps whatever the parser built and returns
    // false; the previous content is dropped either way.
    bool Parse(const uint8_t* bytes, size_t size);
    void Clear();

    // The element at a path such as "Config/WindowParam/UI_SHOP_BUY/BASE/CODE[@KEY='addy']".
    const TiXmlElement* FindElement(const char16_t* path) const;
    // The id of a window name (exact, case-sensitive); -1 for null or unknown.
    static WindowParamId FindWindowId(const char16_t* name);
    // The table's name of an id; empty outside 0..220.
    static std::u16string_view WindowName(WindowParamId id);
    // Fills the window list from the parsed document.
    void BuildPartBoxes();

    // The first part of that name in the first window with that id; null when absent.
    const LayoutBox* FindBox(WindowParamId id, std::u16string_view part) const;
    const std::vector<Window>& Windows() const { return windows_; }

private:
    std::unique_ptr<TiXmlDocument> doc_;
    std::vector<Window> windows_;
};

// Reads "window_param.csv" from data archive 1; when it is missing, says so in
// a message box and leaves the document empty.
void LoadWindowParamCsv();

// Zeros when the window, the part or the name is missing.
LayoutBox GetLayoutBox(WindowParamId id, const char16_t* part);
// The box as {px, py, px + cx, py + cy}; the empty rectangle when missing.
void GetLayoutRect(platform::Rect* out, WindowParamId id, const char16_t* part);
// *value = the integer at "Config/WindowParam/<window name>/<path>"; false and
// 0 when the element is missing.
bool GetWindowParamInt(int32_t* value, WindowParamId id, const char16_t* path);

namespace vanta {
class CCtrlBase;
}

// Where a window of width x height at (x, y) opens inside area: the place
// itself when the window lies wholly inside; otherwise moved the least way
// that brings it inside, and to the area's left (top) edge when it is wider
// (taller) than the area. An empty area leaves the place as it is.
platform::Point ClampPlaceToArea(int32_t x, int32_t y, int32_t width, int32_t height, const platform::Rect& area);

// A window's place kept from one run to the next under a settings section of
// the window's own ("px", "py", and "cx", "cy" for a window that keeps its
// size): read on the first opening, clamped to the desktop, written on every
// closing and, for a window still open, when the shell ends the game session
// or the client (WriteOpenPlaces). A window that opens centred by default
// starts at -1 and is centred while its x stays -1. An empty section keeps
// the place for the session only: nothing is read or written. Openers keep
// one per window (the windows' shared place memory: each names its section,
// its defaults and when it writes).
class WindowPlacement {
public:
    static constexpr int32_t kUnread = -1024;

    explicit WindowPlacement(std::string section, bool centredByDefault = false);
    // A place kept for this run only.
    static WindowPlacement SessionOnly(bool centredByDefault = false) { return WindowPlacement("", centredByDefault); }
    // A place whose x is the window's right edge (a window kept at its
    // distance from the desktop's right side).
    static WindowPlacement RightAnchored(std::string section) {
        WindowPlacement place(std::move(section));
        place.rightAnchored_ = true;
        return place;
    }
    ~WindowPlacement();
    // A copy is a place of its own in the open places' list.
    WindowPlacement(const WindowPlacement& other);
    WindowPlacement& operator=(const WindowPlacement&) = default;

    // Reads "px" and "py" while the place is unread (x still at its start
    // value), with defaultX and defaultY where the settings hold none; a
    // place already known is kept. A session-only place takes the defaults.
    void Read(int32_t defaultX, int32_t defaultY);
    bool Unread() const { return x == initial_; }
    // Writes left and top under the section; the kept place stays as it is.
    void Write(int32_t left, int32_t top) const;
    // Keeps left and top without writing them.
    void Keep(int32_t left, int32_t top) {
        x = left;
        y = top;
    }

    // The kept size: "cx" and "cy" read while the size is unread (width at
    // kUnread), with the defaults where the settings hold none. From then on
    // the place's logout write includes the live window's size.
    void ReadSize(int32_t defaultWidth, int32_t defaultHeight);
    bool SizeUnread() const { return width == kUnread; }
    // Keeps and writes the size.
    void RememberSize(int32_t newWidth, int32_t newHeight);
    // Keeps the size without writing it.
    void KeepSize(int32_t newWidth, int32_t newHeight);

    // The window's rectangle: the base box's size at the remembered place,
    // read from the settings while the place is still unread (defaults: the
    // base box's px and py, or -1 for a window centred by default), clamped
    // to the desktop.
    platform::Rect OpenRect(const LayoutBox& base);
    // The same for a window of width x height whose default place is
    // (defaultX, defaultY).
    platform::Rect OpenRect(int32_t defaultX, int32_t defaultY, int32_t windowWidth, int32_t windowHeight);
    // Moves the kept place inside the desktop for a window of that size (a
    // centred window, an unread place or no desktop: nothing to do).
    void ClampToDesktop(int32_t windowWidth, int32_t windowHeight);
    // True when the window is to be centred once it is created.
    bool Centred() const { return x == -1; }
    // Keeps the closing window's left and top and writes them.
    void Remember(int32_t left, int32_t top);
    // Back to the unread place and size (the next opening reads the settings again).
    void Forget();

    // The open window this place belongs to, for WriteOpenPlaces; Track(nullptr)
    // (or the window leaving the desktop) ends it. A window that writes more
    // than its place and kept size at closing passes its own writer.
    void Track(const vanta::CCtrlBase* window, std::function<void()> writeOpen = {});
    // Remembers the place (and a kept size) of every tracked window that is
    // still open on the desktop: the shell calls it when the game session or
    // the client ends, before the windows go.
    static void WriteOpenPlaces();

    int32_t x;
    int32_t y;
    int32_t width = kUnread;
    int32_t height = kUnread;

private:
    void WriteSize() const;

    std::string section_;
    int32_t initial_;
    bool keepsSize_ = false;
    bool rightAnchored_ = false;
    const vanta::CCtrlBase* window_ = nullptr;
    std::function<void()> writeOpen_;
};
