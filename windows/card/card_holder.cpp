/*
 * Runs two windows over one shared CardHolderState: the paged card holder and a modal list of
 * results. In the holder, buttons and the page edit only change page_, and a check run from Update
 * notices a new page or tab and sends the request. ApplyHolderCounts turns the received counts
 * into slot records, and FillPage turns the records into texts, pictures and tooltips. The
 * collection tab differs: its counts come as one list, which is sorted and then paged locally. The
 * result window lists what AddCardHolderResult gathered until OK empties it.
 */
#include "windows/card/card_holder.h"

#include <algorithm>
#include <string>

#include "core/fs/settings_store.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/iris_tables.h"
#include "data/item_container.h"
#include "game/castle_state.h"
#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "services/device_resource_hooks.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/number_image.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/card/card_info.h"
#include "windows/item/quantity_dialog.h"

using vanta::Rect;

namespace {

constexpr uint32_t kHolderStyle = 0x12C00000;
constexpr uint32_t kResultStyle = 0x10000000;
constexpr uint32_t kHolderWhite = 0xFFFFFFFF;
constexpr uint32_t kHolderHeaderColour = 0xFF9900CC;
constexpr uint32_t kHolderColourKey = 0xFFFF00FF;
constexpr uint32_t kHolderCheckMs = 500;
constexpr uint64_t kHolderEditKeyFlag = 0x1000000;  // the page edit's Enter or Escape
constexpr uint32_t kHolderScrollMessage = 277;
constexpr int32_t kHolderTakeOutMode = 19;
constexpr int32_t kHolderTakeOutLimit = 99;
// Equals page 1 + 2 * 1000, the key formula ApplyHolderCounts uses for the other tabs. The whole
// collection sits under this one key, with the slot number telling the cards apart.
constexpr int32_t kCollectionPageKey = 2001;
constexpr int32_t kHolderCloseOrder = 152;
constexpr int32_t kListLeft = 36, kListTop = 96, kListStep = 17, kListWidth = 466, kListHeight = 16;
// Six columns by three rows; PictureCell indexes these directly, so a slot number must stay below
// 18.
constexpr int32_t kCellXs[6] = {26, 108, 192, 272, 354, 436};
constexpr int32_t kCellYs[3] = {83, 192, 301};
// The three header arrays run in parallel, one entry per list column. FillPage writes its row
// texts in the same order, so a change of order has to be made in all of them.
constexpr const char16_t* kHeaderParts[5] = {u"CARD_NO", u"CARD_NAME", u"CARD_STOCK", u"CARD_STYLE", u"CARD_LEA"};
constexpr const char* kHeaderTexts[5] = {"GAME_CARDHOLDER_NO", "GAME_CARDHOLDER_NAME", "GAME_CARDHOLDER_STOCK",
                                         "GAME_CARDHOLDER_STYLE", "GAME_CARDHOLDER_RARITY"};
constexpr uint32_t kHeaderFormats[5] = {32, 0, 32, 32, 32};
constexpr const char* kBackgrounds[3] = {"data/sprite/interface/iris/winBG_cardholder.bmp",
                                         "data/sprite/interface/iris/winBG_holder_simple.bmp",
                                         "data/sprite/interface/iris/winBG_holder_detail.bmp"};
// Sixteen and five full-width question marks: a card not held yet.
constexpr const char16_t* kUnknownName = u"？？？？？？？？？？？？？？？？";
constexpr const char16_t* kUnknownShort = u"？？？？？";

WindowParamId HolderLayout() { return WindowParamDoc::FindWindowId(u"UI_CARDHOLDER"); }
WindowParamId HolderResultLayout() { return WindowParamDoc::FindWindowId(u"UI_CARDHOLDER_RESULT"); }

// A part whose width or height is not positive counts as absent from the layout, and the caller's
// built-in rectangle is used instead. Layout boxes hold position and size, so they are turned into
// edges here.
Rect HolderPart(WindowParamId layout, const char16_t* part, const Rect& fallback) {
    const LayoutBox box = GetLayoutBox(layout, part);
    if (box.cx <= 0 || box.cy <= 0) return fallback;
    return Rect{box.px, box.py, box.px + box.cx, box.py + box.cy};
}

Rect MovedDown(Rect r, int32_t dy) {
    r.top += dy;
    r.bottom += dy;
    return r;
}

// std::to_string gives plain ASCII digits and a sign, so widening character by character is
// enough.
std::u16string HolderNumber(int64_t n) {
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

void HolderStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, const Rect& r, int32_t id, uint32_t format,
                  uint32_t colour, bool shown) {
    s.Create(shown ? vanta::kStyleVisible : 0, u"", r, parent, id);
    s.SetFont(vanta::GetTexFont(1));
    s.textFormat = format;
    s.textColour = colour;
}

void HolderButton(vanta::CButton& b, vanta::CCtrlBase* parent, const Rect& r, int32_t id, int32_t normal,
                  int32_t pressed, int32_t hover, int32_t focus, int32_t disabled) {
    b.Create(vanta::kStyleVisible | vanta::kStyleTabStop, r, parent, id);
    b.SetImages(normal, pressed, hover);
    b.SetFocusAndDisabledImages(focus, disabled);
}

// Null when the card table has no card for this page key and slot. Callers test for it, except
// OnMouse, which relies on SlotAt having done so.
const IrisCardRecord* HolderCard(const CardHolderSlot& slot) {
    return CIrisCardContainer::Instance().FindByPair(slot.pageKey, slot.slot);
}

// The window's rectangle at its place: read once from the settings, centred by default.
Rect HolderPlaceRect(WindowPlacement& place, int32_t width, int32_t height) {
    const vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    const Rect d = desktop != nullptr ? desktop->rect : Rect{0, 0, 1024, 768};
    // On a 1024 by 768 desktop a window of 530 by 440 is centred at (247, 164).
    return place.OpenRect((d.right - d.left - width) / 2, (d.bottom - d.top - height) / 2, width, height);
}

// Both open functions call this, and the static flag keeps the entries from being registered a
// second time.
void RegisterCardHolderWindows() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    GameWindowEntry holder;
    holder.name = "CardHolderWnd";
    holder.close = CloseCardHolderWnd;
    holder.isOpen = IsCardHolderWndOpen;
    holder.closeOrder = kHolderCloseOrder;
    RegisterGameWindow(std::move(holder));
    GameWindowEntry result;
    result.name = "CardHolderResultWnd";
    result.close = CloseCardHolderResultWnd;
    result.isOpen = IsCardHolderResultWndOpen;
    result.closeOrder = kHolderCloseOrder;
    RegisterGameWindow(std::move(result));
    SetDeviceResourceHooks(DeviceResourceOwner::kCardHolderWnd,
                           DeviceResourceHooks{[] { CCardHolderWnd::Instance().ReleaseTextures(); },
                                               [] { CCardHolderWnd::Instance().ReloadTextures(); }});
    // The take-out count asked for a card held more than once.
    SetMoveItemOperation(kHolderTakeOutMode, [](const MoveItemRequest& r) {
        CardHolderState& state = GetCardHolderState();
        state.pendingCount = r.count;
        // The serial of the request carries the card id that OnMouse passed to OpenMoveItem. The
        // mask loses nothing for a count within the limit of 99 given there.
        SendCardHolderTakeOut(static_cast<int32_t>(r.serial), r.count & 0xFF);
    });
}

}  // namespace

// The state lives apart from the windows, so page counts, the last tab, window places and waiting
// results outlast a closed window.
CardHolderState& GetCardHolderState() {
    static CardHolderState state;
    return state;
}

// With 12 pages, 0 becomes 1, 7 stays 7 and 40 becomes 12. The upper test comes first, so a page
// count of 0 would give back 0; the window keeps its own count at 1 or more.
int32_t CardHolderTypedPage(int32_t typed, int32_t pageCount) {
    if (typed >= pageCount) return pageCount;
    if (typed <= 0) return 1;
    return typed;
}

// i is the place in the window, while slot is the card's number under its page key. They are the
// same on the holder tabs but can differ in the sorted collection.
void SetCardHolderSlot(int32_t pageKey, int32_t slot, int32_t count, int32_t i) {
    if (i < 0 || i >= CCardHolderWnd::kSlots) return;
    CCardHolderWnd::Instance().SetSlot(i, CardHolderSlot{pageKey, slot, count, 0});
}

void AddCardHolderResult(int32_t result, uint16_t cardId) {
    GetCardHolderState().results.push_back(CardHolderResult{result, cardId});
}

// ---- the holder window ----

CCardHolderWnd& CCardHolderWnd::Instance() {
    static CCardHolderWnd window;
    return window;
}

Rect CCardHolderWnd::PictureCell(int32_t i) {
    const int32_t x = kCellXs[i % 6], y = kCellYs[i / 6];
    return Rect{x, y, x + kIrisSmallWidth, y + kIrisSmallHeight};
}

// Row 2 starts at 96 + 2 * 17 = 130 and ends at 146, which leaves one pixel free before row 3.
Rect CCardHolderWnd::ListRow(int32_t i) {
    const int32_t y = kListTop + kListStep * i;
    return Rect{kListLeft, y, kListLeft + kListWidth, y + kListHeight};
}

// Only the record is stored; texts and visibility do not follow by themselves. Records set before
// the window is created are picked up by OnCreate.
void CCardHolderWnd::SetSlot(int32_t i, const CardHolderSlot& slot) {
    if (i < 0 || i >= kSlots) return;
    slots_[static_cast<size_t>(i)].record = slot;
}

int32_t CCardHolderWnd::OnCreate() {
    CardHolderState& state = GetCardHolderState();
    const CIrisCardContainer& cards = CIrisCardContainer::Instance();
    // Zero means not known yet. A page count already in the state is kept, and only a missing one
    // is taken from the card table.
    if (state.pageCount0 == 0) state.pageCount0 = std::max(0, cards.GetPageCount());
    if (state.pageCount1 == 0) state.pageCount1 = std::max(0, cards.GetSecondPageCount());
    const WindowParamId layout = HolderLayout();
    HolderStatic(owner_, this, HolderPart(layout, u"CHR_NAME", Rect{30, 40, 230, 56}), 5801, 8, kHolderWhite, true);
    // Headers and list cells are created hidden because the window starts in picture view;
    // ShowListView brings them up.
    for (int32_t c = 0; c < 5; ++c) {
        const Rect box = HolderPart(layout, kHeaderParts[c], Rect{40 + 90 * c, 76, 126 + 90 * c, 92});
        HolderStatic(headers_[static_cast<size_t>(c)], this, box, 5811 + c, kHeaderFormats[c], kHolderHeaderColour,
                     false);
        headers_[static_cast<size_t>(c)].SetText(LookupTextF("%s", kHeaderTexts[c]).c_str());
    }
    for (int32_t r = 0; r < kSlots; ++r) {
        for (int32_t c = 0; c < 5; ++c) {
            const Rect box = HolderPart(layout, kHeaderParts[c], Rect{40 + 90 * c, 76, 126 + 90 * c, 92});
            // Each row reuses the header's box, moved down. With the built-in boxes row 2 lies at
            // 76 + 20 + 34 = 130, the same top that ListRow gives for hit testing, so the two have
            // to change together.
            HolderStatic(cells_[static_cast<size_t>(r)][static_cast<size_t>(c)], this,
                         MovedDown(box, 20 + kListStep * r), 5811 + c, kHeaderFormats[c], kHolderWhite, false);
        }
    }
    HolderButton(normal_, this, HolderPart(layout, u"NORMAL_BTN", Rect{330, 36, 400, 56}), kNormalButton, 2366, 2368,
                 2367, 2369, 2366);
    HolderButton(mania_, this, HolderPart(layout, u"MANIA_BTN", Rect{410, 36, 480, 56}), kManiaButton, 2371, 2373,
                 2372, 2374, 2371);
    // The box is kept because DrawAlt paints the page number there while the edit is without
    // focus.
    pageEditBox_ = HolderPart(layout, u"PAGE_EDIT", Rect{240, 410, 270, 426});
    pageEdit_.Create(vanta::kStyleVisible | vanta::kStyleTabStop, vanta::kInputDigits, pageEditBox_, this, kPageEdit);
    pageEdit_.SetLimitText(3);
    pageEdit_.SetFont(vanta::GetTexFont(1));
    pageEdit_.textColour = kHolderWhite;
    pageEdit_.SetText(u"1");
    // Equal values tell the periodic check that no page request is due.
    page_ = 1;
    lastRequested_ = 1;
    HolderStatic(pageMax_, this, HolderPart(layout, u"PAGE_MAX_TEXT", Rect{272, 410, 312, 426}), 5810, 8,
                 kHolderWhite, true);
    pageCount_ = std::max(1, state.pageCount0);
    SetPageCountText();
    HolderButton(fiveLeft_, this, HolderPart(layout, u"FIVE_LEFTBTN", Rect{180, 410, 196, 426}), kFiveLeft, 2382,
                 2384, 2383, 2382, 2382);
    HolderButton(oneLeft_, this, HolderPart(layout, u"ONE_LEFTBTN", Rect{200, 410, 216, 426}), kOneLeft, 2385, 2387,
                 2386, 2385, 2385);
    HolderButton(oneRight_, this, HolderPart(layout, u"ONE_RIGHTBTN", Rect{320, 410, 336, 426}), kOneRight, 2388,
                 2390, 2389, 2388, 2388);
    HolderButton(fiveRight_, this, HolderPart(layout, u"FIVE_RIGHTBTN", Rect{340, 410, 356, 426}), kFiveRight, 2391,
                 2393, 2392, 2391, 2391);
    const int32_t keptTab = tabs_.GetCurSel();
    tabs_.Create(vanta::kStyleVisible | vanta::kStyleTabStop, HolderPart(layout, u"TABCTRL", Rect{14, 52, 320, 70}),
                 this, kTabs);
    tabs_.SetTabCount(3);
    tabs_.tabWidth = 94;
    tabs_.tabHeight = 18;
    tabs_.leftOffset = 0;
    tabs_.gap = 10;
    SetIrisCardTabSprites(tabs_, 2376);
    // The tab control belongs to the process-wide window: its selection stays.
    tabs_.SetCurSel(std::clamp(keptTab, 0, 2));
    for (size_t b = 0; b < backgrounds_.size(); ++b) {
        auto texture = std::make_unique<CTextureFile>();
        // A texture that fails to open leaves its entry null, and DrawAlt then skips that
        // background.
        if (texture->Open(kBackgrounds[b])) {
            texture->SetColorKey(kHolderColourKey);
            backgrounds_[b] = std::move(texture);
        }
    }
    for (int32_t i = 0; i < kSlots; ++i) {
        SlotView& s = slots_[static_cast<size_t>(i)];
        s.images = IrisCardImages{};
        const Rect cell = PictureCell(i);
        // The label shares its cell with the picture and is visible only while the card is not
        // held; FillPage gives it the card's number.
        HolderStatic(s.countLabel, this, Rect{cell.left - 1, cell.top + 37, cell.left + 53, cell.top + 49}, 5811 + i,
                     8, kHolderWhite, true);
        const bool held = s.record.count >= 1;
        s.pictureShown = held;
        s.frameShown = held;
        s.countLabel.ShowWindow(held ? 0 : 1);
    }
    // Zero makes the first Update run the periodic check at once instead of after half a second.
    lastCheck_ = 0;
    // viewMode has to agree with what is visible: ShowListView and ShowPictureView skip switching
    // the headers and cells when it says they are already right.
    state.viewMode = 0;
    FillPage();
    altDraw = 1;
    return CCtrlDialog::OnCreate();
}

void CCardHolderWnd::SetPageCountText() {
    const std::u16string text = u"/" + HolderNumber(pageCount_);
    pageMax_.SetText(text.c_str());
}

std::u16string CCardHolderWnd::PageCountText() const {
    const char16_t* text = pageMax_.GetText();
    return text != nullptr ? text : u"";
}

std::u16string CCardHolderWnd::OwnerText() const {
    const char16_t* text = owner_.GetText();
    return text != nullptr ? text : u"";
}

// Row and column are not checked, so the caller keeps them within the slots and the five columns.
// As in the other text readers here, a control without text gives an empty string.
std::u16string CCardHolderWnd::CellText(int32_t row, int32_t column) const {
    const char16_t* text = cells_[static_cast<size_t>(row)][static_cast<size_t>(column)].GetText();
    return text != nullptr ? text : u"";
}

std::u16string CCardHolderWnd::CountLabel(int32_t i) const {
    const char16_t* text = slots_[static_cast<size_t>(i)].countLabel.GetText();
    return text != nullptr ? text : u"";
}

bool CCardHolderWnd::CountLabelShown(int32_t i) const {
    return slots_[static_cast<size_t>(i)].countLabel.IsVisible();
}

// A slot without a known card keeps the images it has; clearing them is left to ClearSlots and
// ReleaseTextures.
void CCardHolderWnd::LoadSlotImages(int32_t i) {
    SlotView& s = slots_[static_cast<size_t>(i)];
    if (const IrisCardRecord* card = HolderCard(s.record)) LoadIrisCardImages(*card, false, card->cardLevel, &s.images);
}

// Rewrites texts, images and tooltips from the records and can be called again at any time while
// the window exists. It does not touch visibility, so callers that change counts also set
// pictureShown, frameShown and the label.
void CCardHolderWnd::FillPage() {
    owner_.SetText(GetCardHolderState().ownerName.c_str());
    vanta::CToolTip* tips = nullptr;
    if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop()) tips = desktop->ToolTip();
    const bool collectionTab = SelectedTab() == 2;
    for (int32_t i = 0; i < kSlots; ++i) {
        SlotView& s = slots_[static_cast<size_t>(i)];
        auto& row = cells_[static_cast<size_t>(i)];
        const IrisCardRecord* card = HolderCard(s.record);
        // Each tooltip is removed before the slot is looked at, so a card no longer held loses its
        // tip and a card still held does not get a second one.
        if (tips != nullptr) tips->DelTool(this, kFirstTip + i);
        // The collection lists held cards only, so an entry whose last card was taken out goes
        // blank. On the holder tabs such a slot keeps its number and shows question marks.
        if (card == nullptr || (s.record.count < 1 && collectionTab)) {
            for (vanta::CStatic& cell : row) cell.SetText(u"");
            s.countLabel.SetText(u"");
            continue;
        }
        row[0].SetText(card->cardNumber.c_str());
        if (s.record.count >= 1) {
            LoadSlotImages(i);
            row[1].SetText(card->name.c_str());
            row[2].SetText(HolderNumber(s.record.count).c_str());
            // Only the lowest three bits choose the text, so a setPosition of 12 reads entry 4.
            row[3].SetText(LookupTextF("GAME_CARDHOLDER_CARD_SETPOS_%d", static_cast<int32_t>(card->setPosition & 7u)).c_str());
            row[4].SetText(LookupTextF("GAME_CARDINFO_CARD_RARITY_%d", card->rarity).c_str());
            if (tips != nullptr) {
                const Rect cell = PictureCell(i);
                tips->AddTool(this, nullptr, &cell, kFirstTip + i);
            }
        } else {
            row[1].SetText(kUnknownName);
            row[2].SetText(u"0");
            row[3].SetText(kUnknownShort);
            row[4].SetText(kUnknownShort);
            s.countLabel.SetText(card->cardNumber.c_str());
        }
    }
}

// pictureShown and frameShown keep their values, but nothing is drawn for a cleared slot because
// DrawAlt also needs a loaded image.
void CCardHolderWnd::ClearSlots() {
    for (SlotView& s : slots_) {
        s.images = IrisCardImages{};
        s.record = CardHolderSlot{};
    }
}

// Picture and number label exclude each other: a held card shows its picture, any other slot its
// label. The view mode is not looked at, so in list view this must not be called.
void CCardHolderWnd::ShowSlotLooks(int32_t i) {
    SlotView& s = slots_[static_cast<size_t>(i)];
    const bool held = s.record.count >= 1;
    s.pictureShown = held;
    s.frameShown = held;
    s.countLabel.ShowWindow(held ? 0 : 1);
}

// Takes one signed byte per card for the page now selected and rebuilds the slots. On the
// collection tab the bytes cover the whole collection, so the index runs past one window page and
// the held cards are gathered into state.collection first.
void CCardHolderWnd::ApplyHolderCounts(const uint8_t* bytes, int32_t length) {
    CardHolderState& state = GetCardHolderState();
    state.collection.clear();
    ClearSlots();
    const int32_t tab = std::max(0, SelectedTab());
    if (tab == 2) {
        page_ = 1;
        const CIrisCardContainer& cards = CIrisCardContainer::Instance();
        for (int32_t i = 0; i < length; ++i) {
            // The byte is signed, so 0xFF reads as -1 and counts as not held.
            const auto count = static_cast<int8_t>(bytes[i]);
            if (count <= 0) continue;
            if (const IrisCardRecord* card = cards.FindByPair(kCollectionPageKey, i)) {
                state.collection.push_back(CardCollectionEntry{kCollectionPageKey, i, count, card->cardSerialNo});
            }
        }
        // Sorting also sets the page count and fills the first page's records, which FillPage
        // needs.
        SortCollection();
        FillPage();
        return;
    }
    // Only the counts that were sent are read; a short list leaves the
    // remaining slots not held.
    for (int32_t i = 0; i < kSlots; ++i) {
        const int32_t count = i < length ? static_cast<int8_t>(bytes[i]) : 0;
        // On tab 1, page 3, the key is 3 + 1000 = 1003, and i is the card's slot under that key.
        slots_[static_cast<size_t>(i)].record = CardHolderSlot{page_ + tab * 1000, i, count, 0};
        if (state.viewMode == 0) ShowSlotLooks(i);
    }
    FillPage();
}

// Slots past the end of the collection are left as they are, so both paths to this function clear
// the slots first. Labels are hidden throughout, since the collection has no cards that are not
// held.
void CCardHolderWnd::FillSlotsFromCollection(size_t first) {
    const CardHolderState& state = GetCardHolderState();
    for (int32_t i = 0; i < kSlots; ++i) {
        SlotView& s = slots_[static_cast<size_t>(i)];
        const size_t at = first + static_cast<size_t>(i);
        s.countLabel.ShowWindow(0);
        if (at >= state.collection.size()) continue;
        const CardCollectionEntry& e = state.collection[at];
        s.record = CardHolderSlot{e.pageKey, e.slot, e.count, 0};
        s.pictureShown = state.viewMode == 0;
        s.frameShown = state.viewMode == 0;
    }
}

void CCardHolderWnd::SortCollection() {
    CardHolderState& state = GetCardHolderState();
    // A stable sort keeps cards with equal sequence in the order of their slots.
    std::stable_sort(state.collection.begin(), state.collection.end(),
                     [](const CardCollectionEntry& a, const CardCollectionEntry& b) { return a.sequence < b.sequence; });
    // Rounds up: with 18 slots, 37 entries make 3 pages. An empty collection still has one page.
    pageCount_ = std::max<int32_t>(1, static_cast<int32_t>((state.collection.size() + kSlots - 1) / kSlots));
    SetPageCountText();
    FillSlotsFromCollection(0);
}

// Page 2 starts at entry kSlots. Only the records change here; the periodic check calls FillPage
// afterwards to load the images and texts.
void CCardHolderWnd::ShowCollectionPage() {
    ClearSlots();
    FillSlotsFromCollection(static_cast<size_t>(page_ - 1) * kSlots);
}

// Lowers the count of one window slot after a take-out. On the collection tab the list entry is
// lowered too, because turning the page rebuilds the records from that list and would bring the
// old count back.
void CCardHolderWnd::ApplyTakeOut(int32_t slot, int32_t amount) {
    if (slot < 0 || slot >= kSlots) return;
    CardHolderState& state = GetCardHolderState();
    SlotView& s = slots_[static_cast<size_t>(slot)];
    s.record.count -= amount;
    const bool collectionTab = SelectedTab() == 2;
    if (collectionTab) {
        const size_t at = static_cast<size_t>(slot) + static_cast<size_t>(page_ - 1) * kSlots;
        // With 18 slots, slot 4 on page 2 is entry 4 + 18 = 22. An entry that reaches zero is not
        // erased, so the entries after it keep their places.
        if (at < state.collection.size()) state.collection[at].count -= amount;
    }
    if (s.record.count < 1) {
        s.pictureShown = false;
        s.frameShown = false;
        if (state.viewMode == 0) s.countLabel.ShowWindow(collectionTab ? 0 : 1);
    }
    FillPage();
}

// Goes back to page 1 and asks for its counts. Setting lastRequested_ along with page_ keeps the
// periodic check from sending the same request again. The collection's page count is not known
// yet; SortCollection sets it once the counts are in.
void CCardHolderWnd::OnTabChanged(int32_t tab) {
    page_ = 1;
    lastRequested_ = 1;
    const CardHolderState& state = GetCardHolderState();
    if (tab == 0) pageCount_ = std::max(1, state.pageCount0);
    if (tab == 1) pageCount_ = std::max(1, state.pageCount1);
    SendCardHolderPage(CardHolderPageKey(tab, 1));
    SetPageCountText();
}

void CCardHolderWnd::ShowPictureView() {
    CardHolderState& state = GetCardHolderState();
    if (state.viewMode == 1) {
        for (vanta::CStatic& h : headers_) h.ShowWindow(0);
        for (auto& row : cells_) {
            for (vanta::CStatic& cell : row) cell.ShowWindow(0);
        }
    }
    // Visibility is worked out afresh from the counts, which may have changed while the list was
    // showing.
    for (int32_t i = 0; i < kSlots; ++i) ShowSlotLooks(i);
    state.viewMode = 0;
}

void CCardHolderWnd::ShowListView() {
    CardHolderState& state = GetCardHolderState();
    if (state.viewMode != 1) {
        for (vanta::CStatic& h : headers_) h.ShowWindow(1);
        for (auto& row : cells_) {
            for (vanta::CStatic& cell : row) cell.ShowWindow(1);
        }
        for (SlotView& s : slots_) {
            s.pictureShown = false;
            s.frameShown = false;
            s.countLabel.ShowWindow(0);
        }
    }
    state.viewMode = 1;
}

// Changes the number but sends nothing. RunPeriodicCheck compares page_ with lastRequested_, so
// several quick clicks between two checks lead to one request, for the page reached last.
void CCardHolderWnd::SetPage(int32_t page) {
    page_ = page;
    pageEdit_.SetText(HolderNumber(page_).c_str());
}

int32_t CCardHolderWnd::OnCommand(int32_t command) {
    switch (command) {
        case kNormalButton: ShowPictureView(); return 1;
        case kManiaButton: ShowListView(); return 1;
        // With 12 pages, five left from page 3 stops at 1 and five right from page 10 stops at 12.
        // Single steps at either end leave the page as it is.
        case kFiveLeft: SetPage(std::max(1, page_ - 5)); return 1;
        case kOneLeft: SetPage(page_ > 1 ? page_ - 1 : page_); return 1;
        case kOneRight: SetPage(page_ + 1 <= pageCount_ ? page_ + 1 : page_); return 1;
        case kFiveRight: SetPage(std::min(pageCount_, page_ + 5)); return 1;
        default: return CCtrlDialog::OnCommand(command);
    }
}

void CCardHolderWnd::TypePage(const char16_t* text) { pageEdit_.SetText(text); }

// Escape and other keys change nothing. Reading stops at the first character that is not a digit,
// and an empty edit gives 0, which CardHolderTypedPage turns into page 1. Moving the focus away
// afterwards lets DrawAlt show the number again.
void CCardHolderWnd::ApplyPageEdit(uint32_t key) {
    if (key != platform::VK_RETURN) return;
    const char16_t* text = pageEdit_.GetText();
    int32_t typed = 0;
    for (const char16_t* p = text; p != nullptr && *p >= u'0' && *p <= u'9'; ++p) typed = typed * 10 + (*p - u'0');
    SetPage(CardHolderTypedPage(typed, pageCount_));
    pageMax_.SetFocus();
}

int32_t CCardHolderWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // The edit reports its keys as a command with a flag bit added to its id; lParam holds the
    // key.
    if (message == platform::WM_COMMAND && wParam == (kHolderEditKeyFlag | kPageEdit)) {
        ApplyPageEdit(static_cast<uint32_t>(lParam));
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

// Finds the held card under a point, or -1. The edges themselves do not count as hits. Slots
// without a known card are passed over, so the caller may use the card without testing it.
int32_t CCardHolderWnd::SlotAt(int32_t x, int32_t y) const {
    const bool listView = GetCardHolderState().viewMode == 1;
    for (int32_t i = 0; i < kSlots; ++i) {
        const SlotView& s = slots_[static_cast<size_t>(i)];
        const Rect r = listView ? ListRow(i) : PictureCell(i);
        if (x <= r.left || x >= r.right || y <= r.top || y >= r.bottom) continue;
        if (listView ? s.record.count <= 0 : !s.pictureShown) continue;
        if (HolderCard(s.record) != nullptr) return i;
    }
    return -1;
}

int32_t CCardHolderWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message == platform::WM_LBUTTONDOWN) {
        // A press anywhere in the window drops a half-typed number and takes the focus from the
        // edit. The message still goes on to the dialog below.
        pageEdit_.SetText(HolderNumber(lastRequested_).c_str());
        pageMax_.SetFocus();
    }
    if (message == platform::WM_LBUTTONDBLCLK || message == platform::WM_RBUTTONDOWN) {
        const int32_t i = SlotAt(x, y);
        if (i >= 0) {
            const CardHolderSlot& slot = slots_[static_cast<size_t>(i)].record;
            const IrisCardRecord* card = HolderCard(slot);
            if (message == platform::WM_RBUTTONDOWN) {
                OpenCardInfoWnd(card->id);
            } else if (HasRoomPermission()) {
                CardHolderState& state = GetCardHolderState();
                // The slot is noted before either path. The count follows at once for a single
                // card, or for several when the quantity request comes back through the operation
                // registered for kHolderTakeOutMode.
                state.pendingSlot = i;
                if (slot.count == 1) {
                    state.pendingCount = 1;
                    SendCardHolderTakeOut(card->id, 1);
                } else {
                    OpenMoveItem(static_cast<uint32_t>(card->id), CItemContainer::Instance().Find(card->id),
                                 std::min(slot.count, kHolderTakeOutLimit), kHolderTakeOutMode, 0, 0);
                }
            }
            return 1;
        }
    }
    return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
}

int32_t CCardHolderWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (key >= kFirstTip && key < kFirstTip + kSlots) {
        const CardHolderSlot& slot = slots_[static_cast<size_t>(key - kFirstTip)].record;
        const IrisCardRecord* card = slot.count > 0 ? HolderCard(slot) : nullptr;
        if (card == nullptr) return 0;
        if (GetCardHolderState().viewMode == 1) return CCtrlDialog::GetToolTip(key, request, extra);
        // Without a request the caller only learns that a tip exists.
        if (request == nullptr) return 1;
        // The request receives a bare pointer, so the text has to outlive this call; it stays
        // valid until the next holder tip on the same thread.
        thread_local std::u16string text;
        text = card->name.substr(0, 255);
        static_cast<vanta::ToolTipRequest*>(request)->text = text.c_str();
        return 1;
    }
    return CCtrlDialog::GetToolTip(key, request, extra);
}

void CCardHolderWnd::RunPeriodicCheck() {
    CardHolderState& state = GetCardHolderState();
    if (page_ != lastRequested_) {
        const int32_t tab = std::max(0, SelectedTab());
        // The collection is already held in full and is paged without a request. For the other
        // tabs the counts arrive later through ApplyHolderCounts, which fills the page again.
        if (tab == 2) {
            ShowCollectionPage();
        } else {
            SendCardHolderPage(CardHolderPageKey(tab, page_));
        }
        FillPage();
        lastRequested_ = page_;
    }
    // The tab is compared with the one kept in the state, so a change is found here by polling and
    // not through a message from the tab control.
    const int32_t selected = SelectedTab();
    if (selected != state.lastTab) {
        state.lastTab = selected >= 0 ? selected : 0;
        OnTabChanged(state.lastTab);
    }
}

int32_t CCardHolderWnd::Update() {
    if (IsCreated() && IsVisible()) {
        if (vanta::CCtrlBase::GetFocus() != &pageEdit_) {
            const char16_t* text = pageEdit_.GetText();
            // The edit is emptied while it has no focus, because DrawAlt paints the current page
            // in the same place and both numbers would overlap.
            if (text != nullptr && *text != 0) pageEdit_.SetText(u"");
        }
        const uint32_t now = platform::TimeGetTime();
        // The unsigned difference stays right when the millisecond clock wraps around to zero.
        if (now - lastCheck_ > kHolderCheckMs) {
            lastCheck_ = now;
            RunPeriodicCheck();
        }
    }
    return CCtrlDialog::Update();
}

void CCardHolderWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    if (!IsCreated()) return;
    const Rect abs = GetAbsRect();
    const CardHolderState& state = GetCardHolderState();
    const auto drawBackground = [&abs](const CTextureFile* t, int32_t x, int32_t y) {
        if (t != nullptr) DrawIrisCardTexture(t, abs.left + x, abs.top + y, t->Width(), t->Height());
    };
    drawBackground(backgrounds_[0].get(), 1, 16);
    // The second background depends on the view: the simple one behind the pictures, the detailed
    // one behind the list.
    drawBackground(backgrounds_[state.viewMode == 0 ? 1 : 2].get(), 14, 71);
    for (int32_t i = 0; i < kSlots; ++i) {
        const SlotView& s = slots_[static_cast<size_t>(i)];
        const Rect cell = PictureCell(i);
        const int32_t x = abs.left + cell.left, y = abs.top + cell.top;
        // Both tests are needed: the flag says whether the slot should show, while the image may
        // be missing after ReleaseTextures or a failed load. The frame is drawn over the picture
        // and the number over both.
        if (s.pictureShown && s.images.picture) {
            DrawIrisCardTexture(s.images.picture.get(), x, y, kIrisSmallWidth, kIrisSmallHeight);
        }
        if (s.frameShown && s.images.frame) {
            DrawIrisCardTexture(s.images.frame.get(), x, y, kIrisSmallWidth, kIrisSmallHeight);
            // A single card gets no number; the remainder keeps larger counts to two digits.
            if (s.record.count > 1) UINumberImage::DrawNumberEx(x + 50, y + 84, s.record.count % 100, 2, 0, 0, false);
        }
    }
    if (vanta::CCtrlBase::GetFocus() != &pageEdit_) {
        if (CdxTexFont* font = vanta::GetTexFont(1)) {
            const Rect box{abs.left + pageEditBox_.left - 1, abs.top + pageEditBox_.top + 1,
                           abs.left + pageEditBox_.right - 1, abs.top + pageEditBox_.bottom + 1};
            font->DrawTextRect(&box, 1.0f, kHolderWhite, HolderNumber(page_).c_str(), 32);
        }
    }
}

void CCardHolderWnd::OnClose() {
    Rect r{};
    // The place is read before the base class closes the window, so that the next opening can use
    // it.
    GetWindowRect(&r);
    CardHolderState& state = GetCardHolderState();
    state.holderPlace.Remember(r.left, r.top);
    // Dropping the collection and the records means that a reopened window starts from counts
    // supplied anew.
    state.collection.clear();
    ClearSlots();
    for (auto& b : backgrounds_) b.reset();
    if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop()) {
        if (desktop->ToolTip() != nullptr) desktop->ToolTip()->DelAllTools(this);
    }
    SendCardHolderClose();
    CCtrlDialog::OnClose();
}

void CCardHolderWnd::ReleaseTextures() {
    // Records and visibility flags stay, which is what lets ReloadTextures load the same cards
    // again.
    for (SlotView& s : slots_) s.images = IrisCardImages{};
}

void CCardHolderWnd::ReloadTextures() {
    if (!IsCreated()) return;
    for (int32_t i = 0; i < kSlots; ++i) {
        if (slots_[static_cast<size_t>(i)].record.count > 0) LoadSlotImages(i);
    }
}

// There is one holder window: a second call only brings it forward, and without a desktop nothing
// opens. The place is tracked only once creation has succeeded.
void OpenCardHolderWnd() {
    RegisterCardHolderWindows();
    CCardHolderWnd& window = CCardHolderWnd::Instance();
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    LayoutBox base = GetLayoutBox(HolderLayout(), u"BASE");
    if (base.cx <= 0 || base.cy <= 0) base = LayoutBox{0, 0, 530, 440};
    CardHolderState& state = GetCardHolderState();
    window.Create(LookupTextF("GAME_CARD_HOLDER_TITLE").c_str(), kHolderStyle,
                  HolderPlaceRect(state.holderPlace, base.cx, base.cy), desktop, CCardHolderWnd::kWindowId);
    if (window.IsCreated()) state.holderPlace.Track(&window);
}

void CloseCardHolderWnd() {
    if (CCardHolderWnd::Instance().IsCreated()) CCardHolderWnd::Instance().Destroy();
}

bool IsCardHolderWndOpen() { return CCardHolderWnd::Instance().IsCreated(); }

// ---- the result window ----

namespace {

// The results whose card the card table knows.
int32_t KnownResultCards() {
    int32_t n = 0;
    for (const CardHolderResult& r : GetCardHolderState().results) {
        const IrisCardRecord* card = CIrisCardContainer::Instance().Find(r.cardId);
        if (card != nullptr && card->id != 0) ++n;
    }
    return n;
}

}  // namespace

// Fits the window to its results. With 4 known cards and a longest name of 8 characters, the width
// is 12 * 8 + 206 = 302, and a base height of 220 shrinks by 6 * 16 to 124. Results whose card is
// unknown do not count.
Rect CalcCardHolderResultSize() {
    int32_t longest = 0;
    for (const CardHolderResult& r : GetCardHolderState().results) {
        const IrisCardRecord* card = CIrisCardContainer::Instance().Find(r.cardId);
        if (card == nullptr || card->id == 0) continue;
        int32_t length = static_cast<int32_t>(card->name.size());
        if (card->cardLevel > 0) length -= 2;
        longest = std::max(longest, length);
    }
    const int32_t n = KnownResultCards();
    LayoutBox base = GetLayoutBox(HolderResultLayout(), u"BASE");
    if (base.cx <= 0 || base.cy <= 0) base = LayoutBox{0, 0, 400, 220};
    // Above ten lines the window is 16 pixels wider, which is the width OnCreate gives the scroll
    // bar.
    const int32_t width = 12 * longest + (n <= 10 ? 206 : 222);
    const int32_t height = base.cy - (n <= 10 ? (10 - n) * 16 : 0);
    return Rect{0, 0, width, height};
}

CCardHolderResultWnd& CCardHolderResultWnd::Instance() {
    static CCardHolderResultWnd window;
    return window;
}

int32_t CCardHolderResultWnd::OnCreate() {
    const WindowParamId layout = HolderResultLayout();
    const Rect line = HolderPart(layout, u"STATIC", Rect{12, 12, 380, 26});
    for (int32_t k = 0; k < kLines; ++k) {
        vanta::CStatic& s = lines_[static_cast<size_t>(k)];
        s.Create(vanta::kStyleVisible, u"", MovedDown(line, 16 * k), this, 5750);
        s.SetFont(vanta::GetTexFont(1));
        s.textFormat = 0;
    }
    const int32_t width = rect.right - rect.left, height = rect.bottom - rect.top;
    const LayoutBox okBox = GetLayoutBox(layout, u"OKBTN");
    const int32_t okW = okBox.cx > 0 ? okBox.cx : 48, okH = okBox.cy > 0 ? okBox.cy : 16;
    // 24 is half the default button width of 48, so the button is centred at that width; in a
    // window 302 wide it starts at 127.
    const int32_t okX = width / 2 - 24, okY = height - 26;
    ok_.Create(vanta::kStyleVisible | vanta::kStyleTabStop, Rect{okX, okY, okX + okW, okY + okH}, this, kIdOk);
    ok_.SetImages(2395, 2398, 2396);
    ok_.SetFocusAndDisabledImages(2397, 2399);
    const LayoutBox barBox = GetLayoutBox(layout, u"SCBAR");
    const int32_t barY = barBox.cy > 0 ? barBox.py : 10, barH = barBox.cy > 0 ? barBox.cy : 160;
    bar_.Create(vanta::kStyleVisible, Rect{width - 20, barY, width - 4, barY + barH}, this, 5751);
    bar_.SetImages(97);
    bar_.page = kLines;
    bar_.SetRange(0, static_cast<int32_t>(GetCardHolderState().results.size()));
    bar_.SetPos(0);
    // FillLines reads the bar's position, so it has to run after the bar is set up.
    FillLines();
    return CCtrlDialog::OnCreate();
}

void CCardHolderResultWnd::FillLines() {
    const std::vector<CardHolderResult>& results = GetCardHolderState().results;
    for (int32_t k = 0; k < kLines; ++k) {
        // Line k shows result position + k, so at position 3 the first line holds the fourth
        // result. A negative position counts as 0.
        const size_t at = static_cast<size_t>(std::max(0, bar_.position) + k);
        if (at >= results.size()) break;
        const CardHolderResult& r = results[at];
        const IrisCardRecord* card = CIrisCardContainer::Instance().Find(r.cardId);
        if (card == nullptr || card->id == 0) continue;
        const std::u16string text =
            r.result == 0 ? FillTextArguments(LookupTextF("GAME_CARDHOLDER_SET_OK"),
                                              {TextArgument::Text(card->name.c_str())}, 255)
                          : FillTextArguments(LookupTextF("GAME_CARDHOLDER_SET_ERR"),
                                              {TextArgument::Text(card->name.c_str()), TextArgument::Number(r.result)},
                                              255);
        lines_[static_cast<size_t>(k)].SetText(text.c_str());
    }
}

std::u16string CCardHolderResultWnd::Line(int32_t k) const {
    const char16_t* text = lines_[static_cast<size_t>(k)].GetText();
    return text != nullptr ? text : u"";
}

// The lines are refilled directly, so this does not depend on the bar sending a scroll message.
void CCardHolderResultWnd::ScrollTo(int32_t position) {
    bar_.SetPos(position);
    FillLines();
}

int32_t CCardHolderResultWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // The message's own parameters are not read; FillLines takes the position from the bar.
    if (message == kHolderScrollMessage) {
        FillLines();
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

void CCardHolderResultWnd::OnOK() {
    // Only OK empties the list here. Closing through CloseCardHolderResultWnd leaves the results
    // in the state, and later ones are added behind them.
    GetCardHolderState().results.clear();
    CCtrlDialog::OnOK();
}

void OpenCardHolderResultWnd() {
    RegisterCardHolderWindows();
    CCardHolderResultWnd& window = CCardHolderResultWnd::Instance();
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    // The size depends on the results, so they have to be in the state before the window is
    // opened. An open window is only brought forward and keeps its size.
    const Rect size = CalcCardHolderResultSize();
    CardHolderState& state = GetCardHolderState();
    vanta::WindowCreateParams params;
    params.modal = 1;
    window.Create(u"", kResultStyle, HolderPlaceRect(state.resultPlace, size.right, size.bottom), desktop,
                  CCardHolderWnd::kWindowId, &params);
}

void CloseCardHolderResultWnd() {
    if (CCardHolderResultWnd::Instance().IsCreated()) CCardHolderResultWnd::Instance().Destroy();
}

bool IsCardHolderResultWndOpen() { return CCardHolderResultWnd::Instance().IsCreated(); }
