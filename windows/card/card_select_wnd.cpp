/*
 * Puts a question from the server before the player: a list of offered values, a picture of the
 * selected one, and a reply. SetCardChoiceList stores the question in one shared list and must run
 * before OpenCardSelectWnd, which takes the title and rows from it. Update polls the list box and
 * the scroll bar and hands a changed selection to ShowSelected, which turns the value into a card,
 * records it as the choice and loads the images that DrawAlt paints. OK, Cancel and the close icon
 * go through Answer, which sends one reply per question.
 */
#include "windows/card/card_select_wnd.h"

#include <algorithm>
#include <string>

#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "data/iris_tables.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "services/device_resource_hooks.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"

using vanta::Rect;

namespace {

constexpr uint32_t kCardSelectStyle = 0x12C00000;
constexpr uint32_t kCardRowColour = 0xFF86411F;
constexpr int32_t kCardSelectCloseIcon = 20;
constexpr size_t kMaxChoiceValues = 100;
constexpr int32_t kCardSelectCloseOrder = 151;

WindowParamId CardSelectLayout() { return WindowParamDoc::FindWindowId(u"UI_CARDSELECT_WND"); }

// A box without a positive width and height counts as absent and yields the fallback. Position
// plus size becomes edges: 12,30 with 128 by 178 gives 12,30,140,208.
Rect CardSelectPart(const char16_t* part, const Rect& fallback) {
    const LayoutBox box = GetLayoutBox(CardSelectLayout(), part);
    if (box.cx <= 0 || box.cy <= 0) return fallback;
    return Rect{box.px, box.py, box.px + box.cx, box.py + box.cy};
}

WindowPlacement& RememberedCardSelectPlace() {
    static WindowPlacement place{"CardSelectWin"};
    return place;
}

// The card id a value names: an owned item's item id, else an item's id,
// else an Iris card's id; 0 when none resolves.
int32_t CardIdOfValue(uint32_t value) {
    // The owned lookup comes first, so a number that fits both an owned entry and a plain id is
    // read as the owned entry.
    if (const ItemRecord* owned = CItemManager::Instance().FindItem(static_cast<int32_t>(value))) {
        return static_cast<int32_t>(owned->ItemId);
    }
    const auto id = static_cast<int32_t>(value);
    // Values above 0x7FFFFFFF turn negative in the cast and end here together with 0.
    if (id <= 0) return 0;
    if (const ItemMasterRecord* master = CItemContainer::Instance().Find(id); master != nullptr && master->id > 0) {
        return master->id;
    }
    const IrisCardRecord* card = CIrisCardContainer::Instance().Find(id);
    return card != nullptr && card->id > 0 ? card->id : 0;
}

}  // namespace

CardChoiceList& GetCardChoiceList() {
    static CardChoiceList list;
    return list;
}

void SetCardChoiceList(const std::u16string& title, const std::vector<uint32_t>& values) {
    CardChoiceList& list = GetCardChoiceList();
    list.title = title.substr(0, 255);
    list.values.assign(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(std::min(values.size(), kMaxChoiceValues)));
    // The count rises even when the same title and values come again; that is how FillList tells a
    // repeated question from a mere refresh.
    ++list.question;
}

CCardSelectWnd& CCardSelectWnd::Instance() {
    static CCardSelectWnd window;
    return window;
}

int32_t CCardSelectWnd::OnCreate() {
    images_ = IrisCardImages{};
    const Rect picture = CardSelectPart(u"RC_CARDIMG", Rect{12, 30, 140, 208});
    pictureBox_ = picture;
    const Rect button = CardSelectPart(u"BTN", Rect{150, 190, 206, 206});
    int32_t addx = 64;
    GetWindowParamInt(&addx, CardSelectLayout(), u"BTN/CODE[@KEY='addx']");
    // An offset of 0 would put Cancel exactly over OK. With the fallback box and 64, OK spans 150
    // to 206 and Cancel 214 to 270.
    if (addx == 0) addx = 64;
    ok_.Create(vanta::kStyleVisible, button, this, kIdOk);
    ok_.SetImages(857, 859, 858);
    ok_.SetFocusAndDisabledImages(860, 861);
    cancel_.Create(vanta::kStyleVisible, Rect{button.left + addx, button.top, button.right + addx, button.bottom}, this,
                   kIdCancel);
    cancel_.SetImages(862, 864, 863);
    cancel_.SetFocusAndDisabledImages(865, 866);
    list_.Create(vanta::kStyleVisible | vanta::kStyleTabStop, CardSelectPart(u"LISTBOX", Rect{150, 30, 300, 180}), this,
                 kListId);
    list_.SetFont(vanta::GetTexFont(2));
    list_.textFormat = 0;
    bar_.Create(vanta::kStyleVisible, CardSelectPart(u"SCBAR", Rect{302, 30, 318, 180}), this, kBarId);
    bar_.page = std::max(1, list_.visibleRows);
    // The singleton keeps its fields between openings, so these go back to the first row before
    // FillList selects lastSelection_.
    lastSelection_ = 0;
    lastTop_ = 0;
    FillList();
    list_.SetFocus();
    altDraw = 1;
    return CCtrlDialog::OnCreate();
}

// The question check runs even without a window, so the choice and the answered state are reset
// before the rows are touched. The selection is kept by row number, not by value.
void CCardSelectWnd::FillList() {
    const CardChoiceList& choices = GetCardChoiceList();
    // A new question: nothing is chosen until one of its rows resolves.
    if (question_ != choices.question) {
        question_ = choices.question;
        chosen_ = -1;
        answered_ = false;
    }
    if (!IsCreated()) return;
    list_.ResetContent();
    bool complete = true;
    for (const uint32_t value : choices.values) {
        const ItemRecord* item = CItemManager::Instance().FindItem(static_cast<int32_t>(value));
        // Filling stops at the first value that has no owned item with a master record. Skipping
        // it instead would shift the later rows, and row n must stand for values[n].
        if (item == nullptr || item->Master == nullptr) {
            complete = false;
            break;
        }
        list_.AddString(item->Master->name.c_str(), kCardRowColour);
    }
    list_.SetCurSel(lastSelection_);
    bar_.SetPos(0);
    const int32_t count = static_cast<int32_t>(choices.values.size());
    // A list that exactly fills the box gets the bar too: 10 values in 10 visible rows show it
    // with the range 0 to 10.
    barShown_ = count >= list_.visibleRows && list_.visibleRows > 0;
    bar_.SetRange(0, barShown_ ? count : 0);
    bar_.ShowWindow(barShown_ ? 1 : 0);
    if (complete) ShowSelected();
}

void CCardSelectWnd::SelectRow(int32_t row) {
    list_.SetCurSel(row);
    // The selection is read back from the list, so a row the list does not take on leaves
    // lastSelection_ and the picture alone.
    if (list_.GetCurSel() != lastSelection_ && list_.GetCurSel() >= 0) {
        lastSelection_ = list_.GetCurSel();
        ShowSelected();
    }
}

void CCardSelectWnd::ShowSelected() {
    images_.picture.reset();
    const CardChoiceList& choices = GetCardChoiceList();
    // This also covers an empty list, where row 0 is already past the end.
    if (lastSelection_ < 0 || lastSelection_ >= static_cast<int32_t>(choices.values.size())) return;
    const uint32_t value = choices.values[static_cast<size_t>(lastSelection_)];
    const int32_t cardId = CardIdOfValue(value);
    if (cardId == 0) return;
    // Recorded before the card lookup, so a value that resolves to an id without an Iris card can
    // still be sent by OK, just without a picture.
    chosen_ = value;
    const IrisCardRecord* card = CIrisCardContainer::Instance().Find(cardId);
    if (card == nullptr || card->id == 0) return;
    LoadIrisCardImages(*card, true, 0, &images_);
}

void CCardSelectWnd::Answer(int64_t value) {
    if (answered_) return;
    // Set before sending, so a second way out of the same question sends nothing. FillList clears
    // it when the question number changes.
    answered_ = true;
    // chosen_ is 64 bits wide to hold any unsigned value beside -1. The cast keeps the bit
    // pattern: 4000000000 goes out as -294967296.
    SendItemChoice(static_cast<int32_t>(value), 0);
}

void CCardSelectWnd::OnOK() {
    // With nothing resolved OK leaves the window open, since sending -1 here would mean a cancel.
    if (chosen_ < 0) return;
    Answer(chosen_);
    Destroy();
}

void CCardSelectWnd::OnCancel() {
    Answer(-1);
    Destroy();
}

int32_t CCardSelectWnd::OnButtonIcon(int32_t icon) {
    if (icon == kCardSelectCloseIcon) Answer(-1);
    return CCtrlDialog::OnButtonIcon(icon);
}

int32_t CCardSelectWnd::OnCommand(int32_t command) {
    if (command == kListId) {
        OnOK();
        return 1;
    }
    return CCtrlDialog::OnCommand(command);
}

int32_t CCardSelectWnd::Update() {
    if (IsCreated() && vanta::CCtrlBase::GetActiveWindow() == this) {
        if (list_.GetCurSel() != lastSelection_ && list_.GetCurSel() >= 0) {
            lastSelection_ = list_.GetCurSel();
            ShowSelected();
        }
        // lastTop_ is the position list and bar last agreed on. If the bar still stands there and
        // the list has moved, the bar follows; if the bar has moved, the list follows it. From 3,
        // a list scrolled to 5 pulls the bar to 5; a bar then dragged to 8 pulls the list to 8.
        if (bar_.position == lastTop_ && list_.top != lastTop_) {
            bar_.SetPos(list_.top);
            lastTop_ = bar_.position;
        } else if (bar_.position != lastTop_) {
            list_.SetTopIndex(bar_.position);
            lastTop_ = bar_.position;
        }
    }
    return CCtrlDialog::Update();
}

void CCardSelectWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    if (!IsCreated()) return;
    const Rect abs = GetAbsRect();
    const int32_t w = pictureBox_.right - pictureBox_.left;
    const int32_t h = pictureBox_.bottom - pictureBox_.top;
    DrawIrisCardTexture(images_.picture.get(), abs.left + pictureBox_.left, abs.top + pictureBox_.top, w, h);
    // Drawn second so that the frame lies over the picture.
    DrawIrisCardTexture(images_.frame.get(), abs.left + pictureBox_.left, abs.top + pictureBox_.top, w, h);
}

void CCardSelectWnd::OnClose() {
    Rect r{};
    // The position has to be read while the window still exists, before the base class closes it.
    GetWindowRect(&r);
    RememberedCardSelectPlace().Remember(r.left, r.top);
    ReleaseTextures();
    CCtrlDialog::OnClose();
}

void CCardSelectWnd::ReleaseTextures() { images_ = IrisCardImages{}; }

void CCardSelectWnd::ReloadTextures() {
    if (!IsCreated()) return;
    // Reloads from the recorded choice rather than the list row; with nothing chosen the id is 0
    // and no image is loaded.
    const int32_t cardId = chosen_ >= 0 ? CardIdOfValue(static_cast<uint32_t>(chosen_)) : 0;
    if (const IrisCardRecord* card = cardId > 0 ? CIrisCardContainer::Instance().Find(cardId) : nullptr) {
        LoadIrisCardImages(*card, true, 0, &images_);
    }
}

void OpenCardSelectWnd() {
    static bool registered = false;
    // The window object lives as long as the program, so one registration serves later openings as
    // well.
    if (!registered) {
        registered = true;
        GameWindowEntry entry;
        entry.name = "CardSelectWnd";
        entry.close = CloseCardSelectWnd;
        entry.isOpen = IsCardSelectWndOpen;
        entry.closeOrder = kCardSelectCloseOrder;
        RegisterGameWindow(std::move(entry));
        SetDeviceResourceHooks(DeviceResourceOwner::kCardSelectWnd,
                               DeviceResourceHooks{[] { CCardSelectWnd::Instance().ReleaseTextures(); },
                                                   [] { CCardSelectWnd::Instance().ReloadTextures(); }});
    }
    CCardSelectWnd& window = CCardSelectWnd::Instance();
    if (window.IsCreated()) {
        window.FillList();
        window.Activate();
        return;
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    LayoutBox base = GetLayoutBox(CardSelectLayout(), u"BASE");
    if (base.cx <= 0 || base.cy <= 0) base = LayoutBox{0, 0, 330, 220};
    WindowPlacement& place = RememberedCardSelectPlace();
    // The saved place is read only while y still holds kUnread. If y holds it afterwards too,
    // there is no saved place and the window is centred.
    if (place.y == WindowPlacement::kUnread) place.Read(WindowPlacement::kUnread, WindowPlacement::kUnread);
    const bool centre = place.Unread() && place.y == WindowPlacement::kUnread;
    const int32_t x = centre ? 0 : place.x, y = centre ? 0 : place.y;
    if (window.Create(GetCardChoiceList().title.c_str(), kCardSelectStyle, Rect{x, y, x + base.cx, y + base.cy},
                      desktop, CCardSelectWnd::kWindowId) == 0) {
        return;
    }
    if (centre) window.CenterWindow();
    // The callback captures nothing and reaches the window and its place through their accessors.
    place.Track(&window, [] {
        Rect r{};
        CCardSelectWnd::Instance().GetWindowRect(&r);
        RememberedCardSelectPlace().Remember(r.left, r.top);
    });
}

void CloseCardSelectWnd() {
    if (CCardSelectWnd::Instance().IsCreated()) CCardSelectWnd::Instance().Destroy();
}

bool IsCardSelectWndOpen() { return CCardSelectWnd::Instance().IsCreated(); }
