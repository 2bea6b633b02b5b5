// The stall set-up window: the inventory grid on the left with the figures
// (kinds offered, sale total, highest and lowest price) and the comment, the
// offered entries on the right, each with its price entry and sample box.
#include <algorithm>
#include <cstdio>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "platform/window/messages.h"
#include "services/ingame_utils.h"
#include "session/game_send.h"
#include "ui/framework/text_color_table.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/shop/shop_windows.h"
#include "windows/shop/stall_windows.h"

using namespace shop_window_layout;
using vanta::Rect;

namespace {

// Two layout tables feed this window. Most boxes come from the stall layout; the sample box and
// its label come from the golem selling layout, so a change there also moves things here.
constexpr const char16_t* kStallSetLayout = u"UI_STALL_SET";
constexpr const char16_t* kGolemSetLayout = u"UI_GOLEM_SELL_SET";
constexpr const char* kStallSetSection = "StallSetWnd";
constexpr int32_t kStallSetCommandId = 1600;
// Distance in pixels from one offered row to the next. LayoutControls, DrawAlt and the row fitting
// in Refresh all use it, which keeps controls and painted parts in line: row 2 sits 92 pixels
// below row 0.
constexpr int32_t kStallSetRowSpacing = 46;
constexpr uint32_t kStallSetStyle = 0x12C00000u | vanta::kStyleVisible | vanta::kStyleCaption | vanta::kStyleCloseIcon;
constexpr uint32_t kStallSampleColour = 0xFFFF0033;
constexpr uint32_t kStallTryItemColour = 0xFF5A280F;
constexpr uint32_t kStallLabelColour = 0xFFCFC0C0;
constexpr uint32_t kStallHintColour = 0xFFE9CEBD;
constexpr int32_t kStallCommentChars = 90;

// The function-local static is built on first use, so opening, closing and resetting all work on
// the same remembered place.
WindowPlacement& StallSetPlacement() {
    static WindowPlacement place(kStallSetSection);
    return place;
}

// Writes -1 straight into the value and clears the digits, so the field looks blank instead of
// showing an amount. The -1 also differs from a price of zero or more, which makes the comparison
// in RefreshPrices fill the field again.
void StallEmptyMoney(CMoneyEdit& edit) {
    edit.value = -1;
    edit.SetDigits(u"");
    edit.BuildVisibleText(0);
}

void StallShowMoney(CMoneyEdit& edit, int64_t value) {
    edit.SetValue(value);
    edit.textColour = GetAmountColor(value);
}

// The format must take exactly one long long. The longest 64-bit number has 20 characters with its
// sign, so it fits the 32 bytes even with "/100" behind it. The bytes are widened one by one,
// which is correct for plain ASCII text.
std::u16string StallNumberText(const char* format, int64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, format, static_cast<long long>(value));
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

}  // namespace

// The object lives until the program ends, while its controls are created and destroyed with each
// opening. Member values therefore survive a close unless something resets them.
CStallWnd& CStallWnd::Instance() {
    static CStallWnd window;
    return window;
}

// Creates the child controls at placeholder positions; LayoutControls gives them their real
// places. Auto focus is suspended for the whole creation, so an early return added in between
// would have to resume it as well.
int32_t CStallWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    CreateCommon(kStallSetCommandId);
    CdxTexFont* font = vanta::GetTexFont(1);
    for (int32_t i = 0; i < kStallRows; ++i) {
        CMoneyEdit& price = prices_[static_cast<size_t>(i)];
        // Control ids run upward from the first id, one per row. The handlers get the row back by
        // subtraction: first id + 3 is row 3. The ids must stay consecutive.
        price.CreateDefault(Rect{0, 0, 110, 18}, this, kStallPriceEditFirst + i);
        price.SetLimitText(12);
        if (font != nullptr) price.SetFont(font);
        vanta::CButton& sample = samples_[static_cast<size_t>(i)];
        sample.Create(vanta::kStyleVisible, Rect{0, 0, 16, 16}, this, kStallSampleFirst + i);
        sample.buttonType = vanta::kButtonToggle;
        sample.SetImages(971, 972, 971);
    }
    comment_.Create(vanta::kStyleVisible | vanta::kStyleTabStop, vanta::kInputAny, Rect{0, 0, 200, 40}, this,
                    kStallCommentId);
    comment_.SetLimitText(kStallCommentChars);
    if (font != nullptr) comment_.SetFont(font);
    for (CMoneyEdit* edit : {&maxEdit_, &minEdit_}) {
        edit->CreateDefault(Rect{0, 0, 120, 18}, this, edit == &maxEdit_ ? kStallMaxPriceId : kStallMinPriceId);
        edit->SetLimitText(12);
        if (font != nullptr) edit->SetFont(font);
    }
    // An empty, invisible control whose one job is to be the target handed to the message boxes.
    // The answers come back through OnMessage.
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, kStallPartnerAnswerId);
    // When the price warning is put up here, boxOpen_ starts as true and ConfirmPartnerItem
    // refuses to ask anything until OnBoxAnswer has cleared it.
    boxOpen_ = ShowPriceWarningWhenDue(&relay_);
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

// Places the controls from the layout tables and the current window size, and can be run again
// after each resize. Values named "frombottom" and "fromright" are distances from the far edge, so
// those controls follow it: with a height of 400 and the default 26, the buttons sit at y = 374.
void CStallWnd::LayoutControls() {
    const int32_t w = Width(), h = Height();
    const uint32_t flags = vanta::kPlaceOnly;
    // Must be read before the row loop, because the names are placed relative to this dividing
    // line.
    vline_ = Code(kStallSetLayout, u"BASE", u"vline_x", 228);
    const Rect ok = Box(kStallSetLayout, u"OKBTN");
    const Rect cancel = Box(kStallSetLayout, u"CANCELBTN");
    ok_.SetWindowPos(0, ok.left, h - Code(kStallSetLayout, u"OKBTN", u"frombottom", 26), 56, 16, flags);
    cancel_.SetWindowPos(0, cancel.left, h - Code(kStallSetLayout, u"CANCELBTN", u"frombottom", 26), 56, 16, flags);
    const Rect tab = Box(kStallSetLayout, u"TABCTRL");
    tabs_[0].SetWindowPos(0, tab.left, tab.top, 64, 20, flags);
    const Rect icons = Box(kStallSetLayout, u"L_ICONS");
    for (int32_t i = 0; i < kStallRows; ++i) {
        grid_[static_cast<size_t>(i)].SetWindowPos(0, icons.left + 36 * (i % 5), icons.top + 36 * (i / 5), 36, 36, flags);
    }
    const Rect sc = Box(kStallSetLayout, u"L_SC");
    gridScroll_.SetWindowPos(0, sc.left, sc.top, 16, std::max<int32_t>(sc.Height(), 32), flags);
    const int32_t rowTop = Code(kStallSetLayout, u"R_SC", u"py", 4);
    // The bar fills the height between its top and the bottom margin, but keeps at least 16 pixels
    // when the window is very low.
    rowScroll_.SetWindowPos(0, w - Code(kStallSetLayout, u"R_SC", u"fromright", 20), rowTop, 16,
                            std::max(16, h - Code(kStallSetLayout, u"R_SC", u"frombottom", 4) - rowTop), flags);
    const Rect rowIcon = Box(kStallSetLayout, u"R_ICONS");
    const Rect name = Box(kStallSetLayout, u"ITEMNAME");
    const Rect price = Box(kStallSetLayout, u"PRICEEDIT");
    // How much wider the window is than the layout's base width. Names and prices take up the
    // difference: with a base of 500 and a width of 560 both grow by 60. Without a base width in
    // the layout it is 0.
    const int32_t grow = w - Code(kStallSetLayout, u"BASE", u"cx", w);
    const int32_t checkX = w - Code(kGolemSetLayout, u"CHK_TRY", u"fromright", 36);
    const Rect check = Box(kGolemSetLayout, u"CHK_TRY");
    for (int32_t i = 0; i < kStallRows; ++i) {
        const int32_t dy = i * kStallSetRowSpacing;
        rowIcons_[static_cast<size_t>(i)].SetWindowPos(0, rowIcon.left, rowIcon.top + dy, 36, 36, flags);
        names_[static_cast<size_t>(i)].SetWindowPos(0, vline_ + name.left, name.top + dy, name.Width() + grow, 16, flags);
        prices_[static_cast<size_t>(i)].SetWindowPos(0, price.left, price.top + dy, price.Width() + grow, price.Height(),
                                                     flags);
        samples_[static_cast<size_t>(i)].SetWindowPos(0, checkX, check.top + dy, 16, 16, flags);
    }
    const Rect comment = Box(kStallSetLayout, u"COMMENT");
    comment_.SetWindowPos(0, comment.left, comment.top, comment.Width(), comment.Height(), flags);
    const Rect hilow = Box(kStallSetLayout, u"HILOW");
    maxEdit_.SetWindowPos(0, hilow.left, hilow.top, hilow.Width(), hilow.Height(), flags);
    minEdit_.SetWindowPos(0, hilow.left, hilow.top + 20, hilow.Width(), hilow.Height(), flags);
}

// Brings the whole window in line with the store. The row and price passes read rowScrollPos_ and
// visibleRows_, so the fitting step goes first. The loop at the end then settles which price
// fields and sample boxes may be seen.
void CStallWnd::Refresh() {
    if (!IsCreated()) return;
    StallItemStore& store = StallItemStore::Instance();
    FitRowsAndFillGrid(19, kStallSetRowSpacing);
    RefreshRows();
    RefreshPrices();
    const auto listed = static_cast<int32_t>(store.stallList.size());
    // Rows that hold an entry and also fit. With 10 entries scrolled to 7 and 5 visible rows this
    // is min(3, 5) = 3. A scroll position past the end gives a negative number, which hides every
    // row.
    const int32_t shown = std::min(listed - rowScrollPos_, visibleRows_);
    for (int32_t i = 0; i < kStallRows; ++i) {
        const int32_t index = rowScrollPos_ + i;
        // A negative price is the mark of a sample entry. There is no separate flag, so code that
        // stores a price below zero turns the entry into a sample.
        const bool sample = index < listed && store.stallList[static_cast<size_t>(index)].price < 0;
        samples_[static_cast<size_t>(i)].ShowWindow(i < shown ? 1 : 0);
        prices_[static_cast<size_t>(i)].ShowWindow(i < shown && !sample ? 1 : 0);
        prices_[static_cast<size_t>(i)].EnableWindow(index < listed ? 1 : 0);
    }
}

void CStallWnd::RefreshRows() {
    if (!IsCreated()) return;
    const StallItemStore& store = StallItemStore::Instance();
    for (int32_t i = 0; i < kStallRows; ++i) {
        CStallWndIcon& icon = rowIcons_[static_cast<size_t>(i)];
        vanta::CStatic& name = names_[static_cast<size_t>(i)];
        // A negative sum would turn into a huge number here and be handled as an empty row by the
        // size check.
        const size_t index = static_cast<size_t>(rowScrollPos_ + i);
        icon.recordOverride = nullptr;
        if (index >= store.stallList.size()) {
            // Rows past the end of the list are blanked, but the icon stays shown while its row
            // fits, so the empty slot remains visible.
            icon.SetItem(-1, nullptr, 0);
            icon.badgeValue = 0;
            name.SetText(u"");
            icon.ShowWindow(i < visibleRows_ ? 1 : 0);
            continue;
        }
        const StallEntry& e = store.stallList[index];
        icon.SetItem(static_cast<int32_t>(e.Serial()), e.record.Master, static_cast<int32_t>(e.record.Value1));
        icon.badgeValue = e.count;
        const ItemMasterRecord* r = e.record.Master;
        const bool identified = (e.record.ItemFlags & kItemRecordIdentified) != 0;
        // An item that is not yet identified shows its balloon text instead of its real name. An
        // entry without a master record gets an empty name.
        const std::u16string text = r == nullptr ? u"" : identified ? r->name : GetBalloonText(r);
        name.SetText(text.c_str());
        icon.ShowWindow(i < visibleRows_ ? 1 : 0);
        name.ShowWindow(i < visibleRows_ ? 1 : 0);
    }
}

// Copies prices and sample marks from the store into the row controls. It can run without
// RefreshRows, as it does after the highest or lowest price has been applied.
void CStallWnd::RefreshPrices() {
    if (!IsCreated()) return;
    const StallItemStore& store = StallItemStore::Instance();
    for (int32_t i = 0; i < kStallRows; ++i) {
        const size_t index = static_cast<size_t>(rowScrollPos_ + i);
        vanta::CButton& sample = samples_[static_cast<size_t>(i)];
        CMoneyEdit& price = prices_[static_cast<size_t>(i)];
        if (index >= store.stallList.size()) {
            sample.ShowWindow(0);
            StallEmptyMoney(price);
            price.ShowWindow(0);
            continue;
        }
        const StallEntry& e = store.stallList[index];
        sample.SetImageState(e.price < 0 ? 1 : 0);
        sample.ShowWindow(i < visibleRows_ ? 1 : 0);
        // A sample has no price to edit, so the field is hidden and DrawAlt paints a text in its
        // place.
        if (e.price < 0) {
            price.ShowWindow(0);
        } else if (i < visibleRows_) {
            StallShowMoney(price, e.price);
            price.ShowWindow(1);
        } else {
            StallEmptyMoney(price);
            price.ShowWindow(0);
        }
    }
    // Rewritten just when the number differs, so an unchanged field keeps its present text.
    if (maxEdit_.value != store.MaxPrice()) StallShowMoney(maxEdit_, store.MaxPrice());
    if (minEdit_.value != store.MinPrice()) StallShowMoney(minEdit_, store.MinPrice());
}

// Handles a key for one row's price field. Enter with some text stores the parsed price; in each
// case the field ends up blank.
void CStallWnd::OnPriceEntry(int32_t row, uint32_t key) {
    if (row < 0 || row >= kStallRows || !IsCreated()) return;
    CMoneyEdit& edit = prices_[static_cast<size_t>(row)];
    const char16_t* text = edit.GetText();
    if (key == 13 && text != nullptr && text[0] != 0) {
        StallItemStore& store = StallItemStore::Instance();
        store.SetPriceAt(rowScrollPos_ + row, ParseMoneyText(text));
        // Checked after the price is stored, so that the total includes the new price.
        if (store.TotalSalePrice() >= kStallTotalCap) {
            ShowMsgBox(nullptr, LookupTextF("GAME_GOLEMSHOP_TOO_BIG_FOR_SALE_PRICE").c_str(), true, kMsgBoxOk, 0, 0, 0,
                       nullptr, 0);
        }
    }
    StallEmptyMoney(edit);
}

// Applies an amount reported by one of the money fields. A row field sets the price of its own
// entry, while the highest and lowest fields act on the whole list.
void CStallWnd::OnPriceNotify(int32_t id, int64_t value) {
    StallItemStore& store = StallItemStore::Instance();
    // Drops a report that arrives while the focus is being moved away below, so that refusing one
    // value cannot start another round.
    if (refusingPrice_) return;
    if (id >= kStallPriceEditFirst && id < kStallPriceEditFirst + kStallRows) {
        const int32_t row = id - kStallPriceEditFirst;
        CMoneyEdit& edit = prices_[static_cast<size_t>(row)];
        // A hidden field has no say. This protects samples: their field is hidden, so a late
        // report cannot replace the negative price.
        if (!edit.IsVisible() || rowScrollPos_ + row >= static_cast<int32_t>(store.stallList.size())) return;
        if (value > 0) {
            store.SetPriceAt(rowScrollPos_ + row, value);
            edit.textColour = GetAmountColor(value);
            // One changed entry can shift both limits, so both fields are written again.
            StallShowMoney(maxEdit_, store.MaxPrice());
            StallShowMoney(minEdit_, store.MinPrice());
        } else {
            StallShowMoney(edit, 1);
            refusingPrice_ = true;
            SetFocus();
            refusingPrice_ = false;
        }
        return;
    }
    // The upper limit can only pull prices down. With a highest price of 5000, entering 3000
    // clamps the list to 3000, while entering 8000 changes nothing. The lower limit mirrors this
    // and can only raise prices.
    if (id == kStallMaxPriceId && !store.stallList.empty() && store.MaxPrice() > value) {
        store.ClampMaxPrice(value);
        RefreshPrices();
    } else if (id == kStallMinPriceId && !store.stallList.empty() && store.MinPrice() < value) {
        store.RaiseMinPrice(value);
        RefreshPrices();
    }
}

// Items with the partner-drop flag are held back and need two confirmations before they reach the
// list. Everything else, including a serial that is not found, goes the normal way through the
// base class.
void CStallWnd::MoveFromGrid(uint32_t serial, bool dragged) {
    const StallEntry* e = StallItemStore::Instance().FindNode(serial);
    if (e != nullptr && (e->record.ItemFlags & kItemRecordPartnerDrop) != 0) {
        ConfirmPartnerItem(static_cast<int32_t>(serial));
        return;
    }
    CStallWindowBase::MoveFromGrid(serial, dragged);
}

// Asks one of two questions. A serial of zero or more starts with the first and remembers the
// item; a negative value asks the second about the item already remembered. Nothing happens while
// another box is open.
void CStallWnd::ConfirmPartnerItem(int32_t serial) {
    if (boxOpen_) return;
    if (serial >= 0) {
        const StallEntry* e = StallItemStore::Instance().FindNode(static_cast<uint32_t>(serial));
        if (e == nullptr) return;
        pendingPartner_ = static_cast<uint32_t>(serial);
        partnerStage_ = 1;
        std::u16string name = e->record.Master != nullptr ? e->record.Master->name : u"";
        // Limits the inserted name to 127 UTF-16 units.
        if (name.size() > 127) name.resize(127);
        const std::u16string text = FillTextArguments(LookupTextF("GAME_PARTNER_DROP_CONFIRMMSGBOX0"),
                                                      {TextArgument::Text(name.c_str())});
        // Set before the box is shown, because the answer is what clears it. Set afterwards, it
        // could overwrite an answer that had already come in.
        boxOpen_ = true;
        ShowMsgBox(nullptr, text.c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_, kStallPartnerAnswerId);
        return;
    }
    partnerStage_ = 2;
    boxOpen_ = true;
    ShowMsgBox(nullptr, LookupTextF("GAME_PARTNER_DROP_CONFIRMMSGBOX1").c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_,
               kStallPartnerAnswerId);
}

// Drives the confirmation: stage 1 leads to the second question, stage 2 moves the item, and any
// other answer ends the sequence.
void CStallWnd::OnBoxAnswer(int32_t answer) {
    // Has to come first, since ConfirmPartnerItem returns at once while boxOpen_ is true and the
    // second question would never appear.
    boxOpen_ = false;
    if (answer == kPriceWarningAnswerId && partnerStage_ == 0) {
        SendNoticeSeenFlag(0);
        return;
    }
    if (answer == kStallPartnerAnswerId && partnerStage_ == 1) {
        ConfirmPartnerItem(-1);
        return;
    }
    if (answer == kStallPartnerAnswerId && partnerStage_ == 2) {
        StallItemStore& store = StallItemStore::Instance();
        store.MoveUnits(pendingPartner_, 1, store.tab, kStallListId);
    }
    // Reached after the move and also on a refusal, so the next item starts again from stage 0.
    pendingPartner_ = 0;
    partnerStage_ = 0;
}

// Toggles the sample mark of the clicked row. The former price is not kept: 500 becomes -1, and
// the next click gives 1. A click on a row without an entry still counts as handled.
int32_t CStallWnd::OnCommand(int32_t command) {
    if (command >= kStallSampleFirst && command < kStallSampleFirst + kStallRows) {
        StallItemStore& store = StallItemStore::Instance();
        const int32_t index = rowScrollPos_ + command - kStallSampleFirst;
        if (index < static_cast<int32_t>(store.stallList.size())) {
            const bool nowSample = store.stallList[static_cast<size_t>(index)].price >= 0;
            store.SetPriceAt(index, nowSample ? -1 : 1);
            Refresh();
        }
        return 1;
    }
    return 0;
}

int32_t CStallWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // Message box answers are told apart from other commands by lParam; wParam carries the answer
    // id.
    if (message == platform::WM_COMMAND && lParam == kMsgBoxCtrlId) {
        OnBoxAnswer(static_cast<int32_t>(wParam));
        return 1;
    }
    const auto id = static_cast<int32_t>(message);
    // The money fields report with their own control id as the message number. The amount is read
    // from the field itself, not from the parameters.
    if ((id >= kStallPriceEditFirst && id < kStallPriceEditFirst + kStallRows) || id == kStallMaxPriceId ||
        id == kStallMinPriceId) {
        const CMoneyEdit& edit = id == kStallMaxPriceId   ? maxEdit_
                                 : id == kStallMinPriceId ? minEdit_
                                                          : prices_[static_cast<size_t>(id - kStallPriceEditFirst)];
        OnPriceNotify(id, edit.value);
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

// Takes the focus away from a money field so that it reports its amount while the rows still
// match. A field's entry is rowScrollPos_ plus its row: row 2 means entry 2 at position 0 but
// entry 5 at position 3, so a report after scrolling would price the wrong item. The comment field
// is left alone, as it belongs to no row.
void CStallWnd::CommitEditing() {
    vanta::CCtrlBase* focus = vanta::CCtrlBase::GetFocus();
    if (focus == nullptr || focus->parent != this) return;
    const int32_t id = focus->id;
    if ((id >= kStallPriceEditFirst && id < kStallPriceEditFirst + kStallRows) || id == kStallMaxPriceId ||
        id == kStallMinPriceId) {
        SetFocus();
    }
}

int32_t CStallWnd::Update() {
    if (IsVisible() && vanta::CCtrlBase::GetActiveWindow() == this) {
        // The bars have moved but the window's own positions are still the old ones, so this is
        // the last moment to commit an open edit.
        if (gridScroll_.position != gridScrollPos_ || rowScroll_.position != rowScrollPos_) CommitEditing();
        TakeScrollChanges();
    }
    return CCtrlDialog::Update();
}

int32_t CStallWnd::OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) {
    // Must precede the base call, which may scroll the rows.
    CommitEditing();
    return CStallWindowBase::OnMouseWheel(keys, delta, x, y);
}

// Paints what the controls do not show themselves: frames, counts, labels, figures and hints. It
// reads the store directly, so the figures follow a change without a Refresh.
void CStallWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    const StallItemStore& store = StallItemStore::Instance();
    const Rect abs = GetAbsRect();
    const int32_t w = Width();
    DrawDividers(abs, kStallSetLayout);
    CdxTexFont* font = vanta::GetTexFont(1);
    CdxTexFont* bold = vanta::GetTexFont(2);
    const Rect pricePic = Box(kStallSetLayout, u"PRICEPIC");
    const int32_t numPicX = w - Code(kStallSetLayout, u"NUMPIC", u"fromright", 124);
    const int32_t numPicY = Code(kStallSetLayout, u"NUMPIC", u"py", 26);
    const Rect sellNum = Box(kStallSetLayout, u"SELLNUM");
    const int32_t sellNumX = w - Code(kStallSetLayout, u"SELLNUM", u"fromright", 106);
    const Rect sellNumStr = Box(kStallSetLayout, u"SELLNUMSTR");
    const int32_t sellNumStrX = w - Code(kStallSetLayout, u"SELLNUMSTR", u"fromright", 104);
    const Rect stcTry = Box(kGolemSetLayout, u"STC_TRY");
    const int32_t stcTryX = w - Code(kGolemSetLayout, u"STC_TRY", u"fromright", 110);
    const auto listed = static_cast<int32_t>(store.stallList.size());
    for (int32_t i = 0; i < visibleRows_; ++i) {
        const int32_t index = rowScrollPos_ + i;
        const int32_t dy = i * kStallSetRowSpacing;
        const bool sample = index < listed && store.stallList[static_cast<size_t>(index)].price < 0;
        // Empty rows get these two pictures as well; sample rows do not, because they show neither
        // price nor count.
        if (!sample) {
            DrawSprite(610, abs.left + pricePic.left, abs.top + pricePic.top + dy);
            DrawSprite(611, abs.left + numPicX, abs.top + numPicY + dy);
        }
        if (index >= listed) continue;
        const CMoneyEdit& price = prices_[static_cast<size_t>(i)];
        if (sample) {
            if (bold != nullptr) {
                // The hidden price field still has its rectangle, so the sample text appears
                // exactly where the price would be.
                const Rect at = Moved(price.rect, abs.left + 2, abs.top + 2);
                bold->DrawTextRect(&at, 1.0f, kStallSampleColour, LookupTextF("GAME_GOLEM_TRY_PRICE").c_str(), 0);
            }
        } else {
            shop_window_layout::DrawFrameBox(Rect{abs.left + sellNumX, abs.top + sellNum.top + dy,
                                                  abs.left + sellNumX + sellNum.Width(), abs.top + sellNum.bottom + dy},
                                             true);
            shop_window_layout::DrawFrameBox(Moved(price.rect, abs.left - 2, abs.top - 1), false);
            // The x value is the right edge, which lines up counts of different length.
            DrawRight(abs.left + sellNumStrX + sellNumStr.Width(), abs.top + sellNumStr.top + dy, 0xFFFFFFFF,
                      StallNumberText("%3lld", store.stallList[static_cast<size_t>(index)].count));
        }
        if (font != nullptr) {
            const Rect at{abs.left + stcTryX, abs.top + stcTry.top + dy, abs.left + stcTryX + stcTry.Width(),
                          abs.top + stcTry.bottom + dy};
            font->DrawTextRect(&at, 1.0f, kStallTryItemColour, LookupTextF("GAME_GOLEM_TRY_ITEM").c_str(), 0);
        }
    }
    shop_window_layout::DrawFrameBox(Moved(Box(kStallSetLayout, u"SELLKINDNUM"), abs.left, abs.top), false);
    shop_window_layout::DrawFrameBox(Moved(Box(kStallSetLayout, u"TOTALSELLPRICE"), abs.left, abs.top), false);
    shop_window_layout::DrawFrameBox(Moved(maxEdit_.rect, abs.left - 2, abs.top - 1), false);
    shop_window_layout::DrawFrameBox(Moved(minEdit_.rect, abs.left - 2, abs.top - 1), false);
    shop_window_layout::DrawFrameBox(Moved(comment_.rect, abs.left - 2, abs.top - 1), false);
    const Rect texts = Moved(Box(kStallSetLayout, u"L_TEXTS"), abs.left, abs.top);
    if (font != nullptr) {
        const char* labels[] = {"GAME_GOLEMSHOP_NUM_KIND_SELL", "GAME_GOLEMSHOP_SELL_TOTAL_PRICE",
                                "GAME_GOLEMSHOP_MAX_SET_PRICE", "GAME_GOLEMSHOP_MIN_SET_PRICE"};
        for (int32_t k = 0; k < 4; ++k) {
            const Rect at = Moved(texts, 0, 20 * k);
            font->DrawTextRect(&at, 1.0f, kStallLabelColour, LookupTextF("%s", labels[k]).c_str(), 0);
        }
        // Seven entries show as "7/100". The 100 is part of the format text and does not follow
        // any constant.
        DrawRight(texts.right, texts.top, kShopTextColour, StallNumberText("%lld/100", listed));
        const int64_t total = store.TotalSalePrice();
        DrawMoneyText(*font, abs.left + 200, texts.top + 20, 1.0f, GetAmountColor(total), total,
                      static_cast<uint32_t>(TextFlagsForColor(GetAmountColor(total))), 1);
        const char16_t* typed = comment_.GetText();
        // The hint disappears as soon as the field has the focus, even before anything is typed.
        if ((typed == nullptr || typed[0] == 0) && vanta::CCtrlBase::GetFocus() != &comment_) {
            const Rect hint = Moved(comment_.rect, abs.left + 8, abs.top + 8);
            font->DrawTextRect(&hint, 1.0f, kStallHintColour, LookupTextF("GAME_COMMENT_INPUT_COLUMN").c_str(), 0);
        }
    }
}

void CStallWnd::OnSizing(int32_t* width, int32_t* height) { ClampToLayout(kStallSetLayout, width, height); }

void CStallWnd::OnSize(int32_t type, int32_t width, int32_t height) {
    CCtrlDialog::OnSize(type, width, height);
    // A size change can arrive before OnCreate has made the controls, and there is nothing to
    // place until then. Layout goes before Refresh, so the rows are filled for the new size.
    if (rowScroll_.IsCreated()) {
        LayoutControls();
        Refresh();
    }
}

void CStallWnd::OnOK() {
    StallItemStore& store = StallItemStore::Instance();
    const char16_t* typed = comment_.GetText();
    // The text is copied before the store sends the opening and before closing destroys the field.
    // A missing text becomes an empty comment.
    store.comment = typed != nullptr ? typed : u"";
    store.SendOpen();
    CloseStallWnd();
}

void CStallWnd::OnCancel() { CloseStallWnd(); }

// Does nothing when the window is already open, and activates it only after a successful creation.
void OpenStallSetWnd() {
    CStallWnd& w = CStallWnd::Instance();
    if (w.IsCreated()) return;
    if (w.CreateFromLayout(kStallSetLayout, "GAME_GOLEM_SALEPRICE_TITLE", kStallSetStyle, StallSetPlacement(),
                           kStallSetCommandId)) {
        w.Activate();
    }
}

// Shared end for OK and Cancel, and harmless when the window is not open. The place is remembered
// first, while the rectangle still belongs to a live window.
void CloseStallWnd() {
    CStallWnd& w = CStallWnd::Instance();
    if (!w.IsCreated()) return;
    StallSetPlacement().Remember(w.rect.left, w.rect.top);
    SendStallClose();
    // The fields outlive the window because its object is static. Blanking them keeps old amounts
    // out of the next opening.
    for (int32_t i = 0; i < kStallRows; ++i) StallEmptyMoney(w.PriceEdit(i));
    StallEmptyMoney(w.MaxEdit());
    StallEmptyMoney(w.MinEdit());
    w.Destroy();
}

// Affects the remembered place alone. A window that is open at this moment stores its place again
// when it closes.
void ResetStallSetWindowPlace() { StallSetPlacement().Forget(); }
