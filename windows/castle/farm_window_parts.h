#pragma once
// What the farm and fishing windows share: their layout parts and steps,
// statics and text buttons made from them, sprites drawn stretched, the
// confirmation box a window keeps open, and the farm's log lines.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/framework/msg_box.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/tab_ctrl2.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

// A window's layout in the window parameter document.
struct FarmLayout {
    int32_t id = 0;
    LayoutBox Box(const char16_t* part) const { return GetLayoutBox(id, part); }
    // The part's "CODE[@KEY='<key>']" value, 0 when absent.
    int32_t Step(const char16_t* part, const char* key) const;
};

// A static at the box moved by (-4, -4) and (dx, dy): font slot, alignment,
// colour and text.
void FarmStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, const LayoutBox& box, int32_t dx, int32_t dy,
                int32_t font, uint32_t align, uint32_t colour, int32_t id, const std::u16string& text);
// A text button (font slot 1, white text) with the frame pictures from the sprite.
void FarmTextButton(CTextButton& b, vanta::CCtrlBase* parent, const vanta::Rect& r, int32_t id,
                    const std::u16string& text, int32_t frames);
// The sprite stretched into a screen rectangle; nothing for a missing sprite.
void FarmDrawSprite(int32_t sprite, const vanta::Rect& to);
// Whether the box is still one of the open boxes.
bool FarmBoxIsOpen(const CBaseMsgBox* box);
// Closes the box when it is still open.
void FarmCloseBox(CBaseMsgBox* box);
// A plain line of the log window with the text of a key.
void FarmLogKey(const char* key);
// Opens a guide book (style 0x12C00000, on the desktop) with the size of its
// layout's "BASE" (the given size when the layout has none), centred and
// active; false when it could not be made.
bool OpenGuideBookWindow(CCtrlDialog& w, const char16_t* layout, const char* titleKey, int32_t id, int32_t width,
                         int32_t height);
// The close-all entry of a farm or fishing window: closed with the item
// windows, never keeping the player from acting.
void RegisterFarmWindowEntry(const char* name, void (*close)(), bool (*isOpen)());

// ---- the guide books' common frame (farm and fish) ----

// A guide book static at the window-relative rectangle moved by (-4, -4).
void GuideBookStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, vanta::Rect r, int32_t font, uint32_t align,
                     uint32_t colour, int32_t id, const char16_t* text = u"");
// A guide book button (style 0x30000000) with its normal, pressed, hover,
// focus and disabled pictures (-1: none).
void GuideBookButton(vanta::CButton& b, vanta::CCtrlBase* parent, const vanta::Rect& r, int32_t id,
                     const int32_t (&images)[5]);
// A debug line of the log file with the category name, at most 63 characters.
void GuideBookLogDebug(const char* format, const std::u16string& category);
// "%d" of a number.
std::u16string GuideBookNumber(int32_t value);

// The category popup menu of a guide book: one entry per category (value
// index + 1) opened below the title; the book keeps it while it is open.
class GuideBookMenu {
public:
    static constexpr int32_t kMenuId = 10;
    bool IsOpen() const { return open_; }
    // Opens the menu at (title left + 10, title bottom + 15).
    void Open(const std::vector<std::u16string>& categories, const vanta::Rect& titleAbs, vanta::CCtrlBase* owner,
              vanta::CCtrlBase* target);
    // Closes it (when open), gives the focus to the title and frees the entries.
    void Close(vanta::CCtrlBase& title);
    // Forgets the open state without closing the popup (a press elsewhere).
    void Forget() { open_ = false; }
    // Opens the menu, or closes it when open.
    void Toggle(const std::vector<std::u16string>& categories, vanta::CStatic& title, vanta::CCtrlBase* owner,
                vanta::CCtrlBase* target);
    // A left press on the book at a window point: on the title (moved by
    // (4, 4)) it toggles the menu, unless a page is on its way and the menu
    // is closed, and is taken (true); elsewhere the menu counts as closed and
    // the title takes the focus (false: the dialog handles the press).
    bool TakeLeftPress(const std::vector<std::u16string>& categories, vanta::CStatic& title, vanta::CCtrlBase* owner,
                       vanta::CCtrlBase* target, int32_t x, int32_t y, bool requestInFlight);
    // A choice of the menu (value 1..categories): the open menu closes; the
    // chosen category's index, or -1 when nothing is to change (a page on
    // its way, a value outside the list, the menu closed already).
    int32_t TakeChoice(int32_t value, int32_t categories, bool requestInFlight, vanta::CStatic& title);
    // TakeChoice, then a chosen category is shown (the book selects it and
    // asks for its page) and the title takes the focus.
    void TakeCategoryChoice(int32_t value, int32_t categories, bool requestInFlight, vanta::CStatic& title,
                            const std::function<void(int32_t index)>& show);

private:
    bool open_ = false;
    std::vector<std::u16string> texts_;
    std::vector<PopupMenuItem> items_;
};

// The menu button and the page buttons of a guide book (Book: its button
// ids, RequestInFlight, CurrentPage, ToggleMenu and TurnPage): the menu
// opens or closes and the page turns back or on, neither while a page is on
// its way; the page buttons are not taken (0) before the book shows a page.
// The command's answer, -1 for other commands.
template <class Book>
int32_t TakeGuideBookButton(Book& book, int32_t id) {
    if (id == Book::kMenuButtonId) {
        if (!book.RequestInFlight()) book.ToggleMenu();
        return 1;
    }
    if (id != Book::kPreviousId && id != Book::kNextId) return -1;
    if (book.CurrentPage() == 0) return 0;
    if (!book.RequestInFlight()) book.TurnPage(id == Book::kPreviousId ? -1 : 1);
    return 1;
}
