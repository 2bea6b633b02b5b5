#pragma once
// The window parameter document ("window_param.csv", XML despite its name):
// every game window's default box and the boxes of its parts, plus free
// integer parameters read by path. Loaded once at start-up; lookups before
// loading, or after a failed load, find nothing.
#include <cstddef>
#include <cstdint>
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

// A window's place kept from one run to the next under a settings section of
// the window's own ("px", "py"): read on the first opening, written on every
// closing. A window that opens centred by default starts at -1 and is centred
// while its x stays -1. Openers keep one per window (the windows' shared
// place memory: each names its section, its defaults and when it writes).
class WindowPlacement {
public:
    static constexpr int32_t kUnread = -1024;

    explicit WindowPlacement(std::string section, bool centredByDefault = false);

    // Reads "px" and "py" while the place is unread (x still at its start
    // value), with defaultX and defaultY where the settings hold none; a
    // place already known is kept.
    void Read(int32_t defaultX, int32_t defaultY);
    bool Unread() const { return x == initial_; }
    // Writes left and top under the section; the kept place stays as it is.
    void Write(int32_t left, int32_t top) const;
    // Keeps left and top without writing them.
    void Keep(int32_t left, int32_t top) {
        x = left;
        y = top;
    }

    // The window's rectangle: the base box's size at the remembered place,
    // read from the settings while the place is still unread (defaults: the
    // base box's px and py, or -1 for a window centred by default).
    platform::Rect OpenRect(const LayoutBox& base);
    // True when the window is to be centred once it is created.
    bool Centred() const { return x == -1; }
    // Keeps the closing window's left and top and writes them.
    void Remember(int32_t left, int32_t top);
    // Back to the unread place (the next opening reads the settings again).
    void Forget();

    int32_t x;
    int32_t y;

private:
    std::string section_;
    int32_t initial_;
};
