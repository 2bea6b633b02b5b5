#pragma once
// What the chat log window and the job chat log window share: the wrapped
// rows of a store of log lines, the scroll bar and the view that follows the
// end of the list, the filter buttons along the bottom edge, the body font of
// the log font size, and the resizing that keeps the bottom row in place.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "services/log/log_lines.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/social/chat_log_rows.h"

class CdxTexFont;

// The font slot of a log font size: 0 slot 1, 1 slot 2, 2 slot 0; -1 for any
// other size.
int32_t LogFontSlot(int32_t size);
// The line height of a body font (12 without one).
int32_t ChatLogLineHeight(CdxTexFont* font);
// How many units of the text fit the width in the font.
size_t ChatLogFitText(CdxTexFont* font, std::u16string_view text, int32_t width);

// A chat log window's place, size and pass-through state, read once from its
// settings section and kept there when it closes.
struct ChatLogPlace {
    explicit ChatLogPlace(const char* section) : place(section), section_(section) {}

    WindowPlacement place;
    int32_t mousePass = 0;

    // The first time only: "px", "py", "cx", "cy", "Mousepass" with defaults.
    void ReadOnce(int32_t defaultX, int32_t defaultY, int32_t defaultCx, int32_t defaultCy);
    void Keep(const vanta::CCtrlBase& window);
    // The window's rectangle, its size within the limits, inside the desktop.
    vanta::Rect Rect(int32_t minWidth);
    // The opened window's place is written also when the session ends.
    void Track(const vanta::CCtrlBase& window);

private:
    const char* section_;
};

class CChatLogWndBase : public CCtrlDialog {
public:
    static constexpr int32_t kMaxWidth = 800, kMinHeight = 94, kMaxHeight = 554;
    struct Style {
        int32_t scrollBarId;
        int32_t firstFilterId;
        int32_t minWidth;
        bool widenKind15;      // kind -15 lines lose the label columns too
        bool lastFilterStays;  // the last set filter bit cannot be cleared
    };
    explicit CChatLogWndBase(const Style& style) : style_(style) {}

    int32_t OnCreate() override;
    int32_t Update() override;
    void OnSize(int32_t type, int32_t width, int32_t height) override;
    void OnSizing(int32_t* width, int32_t* height) override;
    int32_t OnCommand(int32_t id) override;

    // Wraps the stored lines again (when they changed, or always with force).
    void Rebuild(bool force);
    // Flips a filter bit as its button does.
    void ToggleFilter(int32_t bit);

    const ChatLogRows& Rows() const { return rows_; }
    const ChatLogScroll& Scroll() const { return scroll_; }
    // The rows drawn now, oldest first.
    std::vector<const ChatLogRow*> ShownRows() const;
    int32_t LineHeight() const { return ChatLogLineHeight(bodyFont); }
    const vanta::CButton* FilterButton(int32_t bit) const { return filters_[static_cast<size_t>(bit)].get(); }

    CdxTexFont* bodyFont = nullptr;

protected:
    virtual const LogLineList& StoredLines() const = 0;
    virtual uint32_t& FilterWord() const = 0;
    virtual bool KindShown(uint32_t filter, int32_t kind) const = 0;
    // The button place of a filter bit (-1: no button) and its pictures.
    virtual int32_t FilterPosition(int32_t bit) const = 0;
    virtual void FilterImages(int32_t bit, bool on, int32_t* shown, int32_t* pressed) const = 0;
    // Whether the store changed since the last wrap (and the mark is taken).
    virtual bool TakeChanged() { return true; }

    void RefreshFilterButton(int32_t bit);
    void CountRows();
    // The dark well behind the rows (the frame images 76..84).
    void DrawWell();
    int32_t PageFor(int32_t height) const;

    ChatLogRows rows_;
    ChatLogScroll scroll_;
    int32_t textWidth_ = 0;
    vanta::CScrollBar bar_;
    std::array<std::unique_ptr<vanta::CButton>, 9> filters_;

private:
    Style style_;
};
