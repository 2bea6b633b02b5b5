/*
 * Runs two windows: one where a ticket and a pack are chosen, and one that reveals the drawn
 * cards. In the first, Update compares the list boxes with the model each frame and pushes a
 * changed row into it, after which the controls are refilled from the model. OK only opens a
 * message box; its answer reaches OnMessage, which hides the window and sends the draw.
 * ShowIrisGachaResult then opens the second window or, for an empty result, brings the first back
 * through ComeBack. Both windows are static objects that outlive their closing, so OnCreate resets
 * what an earlier opening left.
 */
#include "windows/appearance/iris_gacha_window.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "core/text/text_table.h"
#include "core/thread/frame_timer.h"
#include "data/iris_tables.h"
#include "data/item_container.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "platform/window/messages.h"
#include "services/device_resource_hooks.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/num_edit.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/sound.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/appearance/appearance_texts.h"
#include "windows/social/browser_window.h"

using vanta::Rect;

namespace {

constexpr uint32_t kIrisGachaStyle = 0x12C00000;        // visible, caption, close icon
constexpr uint32_t kIrisGachaResultStyle = 0x10C00000;  // visible, caption
constexpr uint32_t kIrisGachaCtrlStyle = vanta::kStyleVisible | vanta::kStyleTabStop;
constexpr int32_t kIrisGachaPlainId = 16;
constexpr uint32_t kIrisGachaTagColour = 0xFF5A280F;
constexpr uint32_t kIrisGachaWarnColour = 0xFFFF0033;
constexpr uint32_t kIrisGachaPackColour = 0xFF86411F;
// Card c registers its tooltip region under 10000 + c, and GetToolTip subtracts this again to find
// the card.
constexpr int32_t kIrisGachaTipKey = 10000;
constexpr int32_t kIrisGachaLineSprite = 1267;
constexpr int32_t kIrisGachaSound = 3302;
constexpr float kIrisGachaEffectMs = 1000;
constexpr uint32_t kIrisGachaRightDown = 516;
constexpr int32_t kIrisGachaCloseOrder = 152;
// Six columns put the 18 cards of a pack in three rows, and five put the 10 result cards in two.
constexpr int32_t kIrisGachaPackColumns = 6;
constexpr int32_t kIrisGachaResultColumns = 5;

WindowParamId IrisGachaLayout(bool result) {
    return WindowParamDoc::FindWindowId(result ? u"UI_IRISGACHA_RESULT_WND" : u"UI_IRISGACHA_WND");
}

// The layout stores a position and a size, while Rect wants edges: a box at 10, 20 of size 30 by
// 40 becomes 10, 20, 40, 60.
Rect IrisGachaRect(bool result, const char16_t* part) {
    const LayoutBox b = GetLayoutBox(IrisGachaLayout(result), part);
    return Rect{b.px, b.py, b.px + b.cx, b.py + b.cy};
}

// Builds a path such as CARD/CODE[@KEY='addx']. The value starts at 0, so a lookup that writes
// nothing yields 0.
int32_t IrisGachaCode(bool result, const char16_t* part, const char16_t* key) {
    int32_t value = 0;
    const std::u16string path = std::u16string(part) + u"/CODE[@KEY='" + key + u"']";
    GetWindowParamInt(&value, IrisGachaLayout(result), path.c_str());
    return value;
}

std::u16string IrisGachaText(const char* key) { return LookupTextF("%s", key); }

void IrisGachaStatic(vanta::CStatic& s, vanta::CCtrlBase* owner, const Rect& r, int32_t font, uint32_t colour,
                     const std::u16string& text) {
    s.Create(vanta::kStyleVisible, text.c_str(), r, owner, kIrisGachaPlainId);
    s.SetFont(vanta::GetTexFont(font));
    s.textColour = colour;
}

// Takes a rectangle relative to the owner and widens it on each side by grow, with extraBottom
// added below only. For 10, 10, 50, 30 with 1 and 4 the frame covers 9, 9, 51, 35. Without the
// image set nothing is drawn.
void IrisGachaFrame(const vanta::CCtrlBase& owner, Rect r, int32_t set, int32_t grow, int32_t extraBottom) {
    const vanta::FrameImageSet* images = vanta::GetFrameImageSet(set);
    if (images == nullptr) return;
    const Rect abs = owner.GetAbsRect();
    vanta::DrawPanelFrame(abs.left + r.left - grow, abs.top + r.top - grow, abs.left + r.right + grow,
                          abs.top + r.bottom + grow + extraBottom, *images, false, 0xFFFFFFFF);
}

Rect IrisGachaCtrlRect(const vanta::CCtrlBase& c) {
    Rect r{};
    c.GetRect(&r);
    return r;
}

// Answers 1 when the request was filled and 0 for a null request or an empty text.
int32_t AnswerIrisTip(void* request, const std::u16string& text) {
    auto* r = static_cast<vanta::ToolTipRequest*>(request);
    if (r == nullptr || text.empty()) return 0;
    // The request keeps a bare pointer, so the string has to outlive this call. It stays valid
    // until the next answer on the same thread replaces it.
    thread_local std::u16string shown;
    shown = text;
    r->text = shown.c_str();
    return 1;
}

// Places a window's cards on the grid of its "CARD" part and gives each a
// tooltip region.
template <size_t N>
void PlaceIrisCards(std::array<CIrisGachaCard, N>& cards, vanta::CCtrlBase* owner, bool result, int32_t columns) {
    const Rect part = IrisGachaRect(result, u"CARD");
    const int32_t addx = IrisGachaCode(result, u"CARD", u"addx");
    const int32_t addy = IrisGachaCode(result, u"CARD", u"addy");
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    for (size_t c = 0; c < N; ++c) {
        // Fills the grid row by row: card 7 in six columns goes to column 1 of row 1.
        const int32_t col = static_cast<int32_t>(c) % columns, row = static_cast<int32_t>(c) / columns;
        const int32_t dx = col * addx, dy = row * addy;
        // Starts from a fresh card, which drops the id, mode and picture left by an earlier
        // opening. It has to come before Init, since it also clears the owner and position.
        cards[c] = CIrisGachaCard{};
        cards[c].Init(owner, part.left + dx, part.top + dy);
        if (desktop != nullptr && desktop->ToolTip() != nullptr) {
            // The region takes its size from the layout part, whereas the card's own rectangle
            // uses the fixed card size; both start at the same corner.
            const Rect tip{part.left + dx, part.top + dy, part.right + dx, part.bottom + dy};
            desktop->ToolTip()->AddTool(owner, nullptr, &tip, kIrisGachaTipKey + static_cast<int32_t>(c));
        }
    }
}

// Counterpart of the regions PlaceIrisCards adds: every OnCreate registers them, so every OnClose
// takes them away.
void DropIrisTips(vanta::CCtrlBase* owner) {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop != nullptr && desktop->ToolTip() != nullptr) desktop->ToolTip()->DelAllTools(owner);
}

// The first card under a point of the owner's client area (the point a
// mouse message brings).
template <size_t N>
const CIrisGachaCard* IrisCardAt(const std::array<CIrisGachaCard, N>& cards, int32_t x, int32_t y) {
    for (const CIrisGachaCard& card : cards) {
        const Rect r = card.GetRect();
        // The right and bottom edges are excluded, so cards that touch do not both claim the
        // border. A card at 0 takes x from 0 to 75.
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return &card;
    }
    return nullptr;
}

}  // namespace

// ---- the lottery window ----

CIrisGachaWnd& CIrisGachaWnd::Instance() {
    static CIrisGachaWnd window;
    return window;
}

// Copies the ticket and pack tables into the model and installs its callbacks. The callbacks
// capture nothing and ask the containers when called, so held counts are current each time
// FillTickets runs.
void CIrisGachaWnd::RefreshWorld() {
    std::vector<iris_gacha::Ticket> tickets;
    for (const GachaBlankRow& r : CIrisGachaBlankContainer::Instance().Rows()) tickets.push_back({r.itemId, r.value, r.text});
    std::vector<iris_gacha::Pack> packs;
    for (int32_t kind = 0; kind < 2; ++kind) {
        for (const auto& [id, tab] : CIrisGachaContainer::Instance().Tabs(kind)) {
            // The tab's page becomes the card list id and its values the accepted ticket ids.
            // SelectTicket filters by those ids, and SelectPack looks up cards by that list.
            packs.push_back(iris_gacha::Pack{tab.kind, tab.id, tab.page, tab.name, tab.values});
        }
    }
    lottery_.SetTables(std::move(tickets), std::move(packs));
    iris_gacha::World world;
    world.held = [](int32_t itemId) -> std::optional<int32_t> {
        const CItemManager& items = CItemManager::Instance();
        // Separates an item missing from the bag from one with a count, because the model colours
        // the row by that difference.
        if (items.FindBagItemById(itemId) == nullptr) return std::nullopt;
        return items.CountItem(itemId, 0, 0);
    };
    world.itemName = [](int32_t itemId) -> std::optional<std::u16string> {
        const ItemMasterRecord* row = FindKnownItem(itemId);
        if (row == nullptr) return std::nullopt;
        return row->name;
    };
    world.cardAt = [](int32_t list, int32_t position) {
        const IrisCardRecord* card = CIrisCardContainer::Instance().FindByPair(list, position);
        return card != nullptr ? card->id : 0;
    };
    lottery_.SetWorld(std::move(world));
}

// Creates every control before FillTicketList runs, since that call writes to the lists, bars,
// count labels, warnings and cards.
int32_t CIrisGachaWnd::OnCreate() {
    // A child of zero size that takes no room in the window. It is handed to the message boxes
    // opened by OnOK and OnCommand, whose answers OnMessage handles.
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, 0);
    CreateImageButton(ok_, kIrisGachaCtrlStyle, IrisGachaRect(false, u"BTN_OK"), this, kIdOk, {3386, 3388, 3387, 3389, 3390});
    CreateImageButton(cancel_, kIrisGachaCtrlStyle, IrisGachaRect(false, u"BTN_CANCEL"), this, kIdCancel, {3391, 3393, 3392, 3394, 3395});
    CreateImageButton(help_, kIrisGachaCtrlStyle, IrisGachaRect(false, u"BTN_HELP"), this, kIrisGachaHelp, {3396, 3398, 3397, 3399, 3396});
    CreateImageButton(shop_, kIrisGachaCtrlStyle, IrisGachaRect(false, u"BTN_SHOP"), this, kIrisGachaShop, {3725, 3728, 3726, 3727, 3725});
    CreateImageButton(search_, kIrisGachaCtrlStyle, IrisGachaRect(false, u"BTN_SEARCH"), this, kIrisGachaSearch,
                    {3720, 3723, 3721, 3722, 3720});
    arrow_.Create(vanta::kStyleVisible, IrisGachaRect(false, u"IMG_ARROW"), this, kIrisGachaPlainId);
    arrow_.SetImage(3730);
    IrisGachaStatic(stcType_, this, IrisGachaRect(false, u"STC_TYPELIST"), 2, kIrisGachaTagColour,
                    IrisGachaText("GAME_IRISGACHA_TAB_TYPE"));
    IrisGachaStatic(stcNum_, this, IrisGachaRect(false, u"STC_NUMLIST"), 2, kIrisGachaTagColour,
                    IrisGachaText("GAME_IRISGACHA_TAB_NUM"));
    IrisGachaStatic(stcPack_, this, IrisGachaRect(false, u"STC_PACKLIST"), 2, kIrisGachaTagColour,
                    IrisGachaText("GAME_IRISGACHA_TAB_PACK"));
    IrisGachaStatic(stcCardList_, this, IrisGachaRect(false, u"STC_CARDLIST"), 2, kIrisGachaTagColour, u"");
    IrisGachaStatic(warning0_, this, IrisGachaRect(false, u"STC_WARNING0"), 1, kIrisGachaWarnColour, u"");
    IrisGachaStatic(warning1_, this, IrisGachaRect(false, u"STC_WARNING1"), 1, kIrisGachaWarnColour,
                    IrisGachaText("GAME_IRISGACHA_WARNING"));
    listType_.Create(kIrisGachaCtrlStyle, IrisGachaRect(false, u"LIST_TYPE"), this, kIrisGachaPlainId);
    listType_.SetFont(vanta::GetTexFont(1));
    listPack_.Create(kIrisGachaCtrlStyle, IrisGachaRect(false, u"LIST_PACK"), this, kIrisGachaPlainId);
    listPack_.SetFont(vanta::GetTexFont(2));
    barType_.Create(vanta::kStyleVisible, IrisGachaRect(false, u"BAR_TYPE"), this, kIrisGachaPlainId);
    barType_.SetImages(97);
    // Matches the five count labels, of which label i shows the row at list top + i.
    barType_.page = 5;
    barPack_.Create(vanta::kStyleVisible, IrisGachaRect(false, u"BAR_PACK"), this, kIrisGachaPlainId);
    barPack_.SetImages(97);
    barPack_.page = 16;
    const Rect num = IrisGachaRect(false, u"LIST_NUM");
    const int32_t addy = IrisGachaCode(false, u"LIST_NUM", u"addy");
    for (int32_t i = 0; i < iris_gacha::kShownCounts; ++i) {
        IrisGachaStatic(counts_[static_cast<size_t>(i)], this,
                        Rect{num.left, num.top + i * addy, num.right, num.bottom + i * addy}, 1, 0xFFFFFFFF, u"");
    }
    PlaceIrisCards(cards_, this, false, kIrisGachaPackColumns);
    lines_[0] = IrisGachaRect(false, u"LINE0");
    lines_[1] = IrisGachaRect(false, u"LINE1");
    frame_ = IrisGachaRect(false, u"FRAME0");
    // No list row has the number -1, so the next SyncList sees a difference and takes the bar's
    // position over.
    lastPos_[0] = lastPos_[1] = -1;
    // The model lives as long as the window object, so a selection remembered in an earlier
    // opening is wiped. Within rejects -1.
    lottery_.Remember(-1, -1, -1, -1);
    lastPackRow_ = 0;
    FillTicketList();
    listType_.SetFocus();
    return CCtrlDialog::OnCreate();
}

// Rebuilds everything and leaves ticket row 0 and pack row 0 chosen. A caller that wants the
// earlier choice back calls RestoreSelection afterwards, as ComeBack does.
void CIrisGachaWnd::FillTicketList() {
    RefreshWorld();
    lottery_.FillTickets();
    listType_.ResetContent();
    // Added in the model's order, so a list index can be passed to the model unchanged.
    for (const iris_gacha::TicketRow& row : lottery_.TicketRows()) listType_.AddString(row.text.c_str(), row.colour);
    barType_.SetRange(0, static_cast<int32_t>(lottery_.TicketRows().size()));
    // The model also stands at row 0 after FillTickets, so Update does not take this for a new
    // choice.
    listType_.SetCurSel(0);
    lastPos_[0] = lastPos_[1] = -1;
    SelectTicket();
}

void CIrisGachaWnd::UpdateTicketCounts() {
    const auto counts = lottery_.CountsFrom(listType_.top);
    for (size_t i = 0; i < counts.size(); ++i) {
        if (counts[i]) counts_[i].SetText(DecimalText(*counts[i]).c_str());
        // Labels past the end of the list are hidden, which is why their old text need not be
        // cleared.
        counts_[i].ShowWindow(counts[i] ? 1 : 0);
    }
}

// Shows the model's current ticket: counts, warnings, the OK state and the
// packs that take it, pack row 0 chosen.
void CIrisGachaWnd::SelectTicket() {
    UpdateTicketCounts();
    const int32_t row = lottery_.CurrentTicketRow();
    // An empty ticket table ends up here, since row 0 is then already out of range. Only OK is
    // changed; the other controls keep what they show.
    if (row < 0 || row >= static_cast<int32_t>(lottery_.TicketRows().size())) {
        ok_.EnableWindow(0);
        return;
    }
    warning0_.SetText(lottery_.Note().c_str());
    warning1_.SetText(lottery_.Warning() ? IrisGachaText("GAME_IRISGACHA_WARNING").c_str() : u"");
    listPack_.ResetContent();
    for (const iris_gacha::Pack& pack : lottery_.Packs()) listPack_.AddString(pack.name.c_str(), kIrisGachaPackColour);
    barPack_.SetRange(0, static_cast<int32_t>(lottery_.Packs().size()));
    // The list, lastPackRow_ and the model's pack row all go to 0 together. If one differed,
    // Update would see a pack change that nobody made.
    listPack_.SetCurSel(0);
    lastPackRow_ = 0;
    ShowPackCards();
}

// Expects the model's pack to be chosen already and copies its result to the button, the caption
// and the cards. Without a pack the caption keeps its text, while the cards get id 0.
void CIrisGachaWnd::ShowPackCards() {
    ok_.EnableWindow(lottery_.OkEnabled() ? 1 : 0);
    if (const iris_gacha::Pack* pack = lottery_.SelectedPack()) {
        stcCardList_.SetText(FillTextFields(IrisGachaText("GAME_IRISGACHA_TAB_CARDLIST"), {pack->name}).c_str());
    }
    for (size_t p = 0; p < cards_.size(); ++p) {
        cards_[p].SetCardId(lottery_.Cards()[p]);
        cards_[p].SetMode(iris_gacha::kFaceUp);
        // Has to follow SetCardId, because the picture is looked up from the id. The common
        // pictures are read only for slots still empty.
        cards_[p].LoadPictures();
    }
}

// Takes the same route as a click: the list selection changes and Update notices the difference.
// While the window is hidden Update skips that comparison, so the model follows only once it is
// visible.
void CIrisGachaWnd::SelectTicketRow(int32_t row) {
    listType_.SetCurSel(row);
    Update();
}

void CIrisGachaWnd::SelectPackRow(int32_t row) {
    listPack_.SetCurSel(row);
    Update();
}

// Keeps a list and its scroll bar together in both directions. A bar that moved since lastPos
// leads and the list follows; otherwise a list that scrolled moves the bar. When both changed, the
// bar wins.
void CIrisGachaWnd::SyncList(vanta::CListBox& list, vanta::CScrollBar& bar, int32_t& lastPos, bool counts) {
    bool moved = false;
    if (bar.position != lastPos) {
        // With 8 rows a bar position of 10 is brought back to 7. The inner max keeps the upper
        // limit at 0 for an empty list, since std::clamp needs a limit not below the lower one.
        list.top = std::clamp(bar.position, 0, std::max(list.GetCount() - 1, 0));
        lastPos = bar.position;
        moved = true;
    } else if (list.top != bar.position) {
        bar.SetPos(list.top);
        // Read back from the bar instead of copied from the list, so the next call compares with
        // the position the bar really holds.
        lastPos = bar.position;
        moved = true;
    }
    if (moved && counts) UpdateTicketCounts();
}

int32_t CIrisGachaWnd::Update() {
    // A hidden window leaves its lists and model untouched, which covers the time a draw is out.
    if (!IsCreated() || !IsVisible()) return CCtrlDialog::Update();
    SyncList(listType_, barType_, lastPos_[0], true);
    SyncList(listPack_, barPack_, lastPos_[1], false);
    // A new ticket rebuilds the pack list and returns it to row 0, so the pack test is skipped in
    // that frame. The old pack row would belong to a list that no longer exists.
    if (listType_.GetCurSel() != lottery_.CurrentTicketRow()) {
        lottery_.SelectTicket(listType_.GetCurSel());
        SelectTicket();
    } else if (listPack_.GetCurSel() != lastPackRow_) {
        lastPackRow_ = listPack_.GetCurSel();
        lottery_.SelectPack(lastPackRow_);
        ShowPackCards();
    }
    return CCtrlDialog::Update();
}

// Works on lists just refilled by FillTicketList. The ticket comes first because it decides which
// packs are listed, and only then can the pack row be checked against that list. Values outside
// the new lists are passed over, leaving what the refill chose.
void CIrisGachaWnd::RestoreSelection() {
    const iris_gacha::Lottery::Remembered kept = lottery_.Kept();
    const auto tickets = static_cast<int32_t>(lottery_.TicketRows().size());
    if (const int32_t row = iris_gacha::Lottery::Within(kept.ticketRow, tickets); row >= 0) listType_.SetCurSel(row);
    if (const int32_t top = iris_gacha::Lottery::Within(kept.ticketTop, tickets); top >= 0) {
        // Set before SelectTicket, whose count labels are filled from the list's top row.
        listType_.top = top;
        barType_.SetPos(top);
        // Recorded so that SyncList does not mistake the restored position for a movement of the
        // bar.
        lastPos_[0] = barType_.position;
    }
    lottery_.SelectTicket(listType_.GetCurSel());
    SelectTicket();
    const auto packs = static_cast<int32_t>(lottery_.Packs().size());
    if (const int32_t row = iris_gacha::Lottery::Within(kept.packRow, packs); row >= 0) listPack_.SetCurSel(row);
    if (const int32_t top = iris_gacha::Lottery::Within(kept.packTop, packs); top >= 0) {
        listPack_.top = top;
        barPack_.SetPos(top);
        lastPos_[1] = barPack_.position;
    }
    lastPackRow_ = listPack_.GetCurSel();
    // Runs even when no pack row was restored, so the model, the list and lastPackRow_ agree
    // whatever was kept.
    lottery_.SelectPack(lastPackRow_);
    ShowPackCards();
}

// Undoes the hiding done for a draw and refills the lists, because held counts may have changed
// meanwhile. A lottery window that is no longer created stays closed.
void CIrisGachaWnd::ComeBack() {
    if (!IsCreated()) return;
    forceHidden = 0;
    ShowWindow(1);
    FillTicketList();
    RestoreSelection();
}

void CIrisGachaWnd::Draw() {
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    // These captions get a frame one pixel wider on each side and four more below; the lists after
    // them get two pixels on every side.
    for (const vanta::CStatic* s : {&stcType_, &stcPack_, &stcCardList_}) IrisGachaFrame(*this, IrisGachaCtrlRect(*s), 1, 1, 4);
    for (const vanta::CListBox* l : {&listType_, &listPack_}) IrisGachaFrame(*this, IrisGachaCtrlRect(*l), 2, 2, 0);
    const Rect abs = GetAbsRect();
    vanta::ImageRecord line;
    // A result of 0 means the sprite was not found, and the record must not be drawn then.
    if (vanta::LookupUiSpriteImage(kIrisGachaLineSprite, &line) != 0) {
        for (const Rect& l : lines_) {
            vanta::DrawImageStretched(line, abs.left + l.left, abs.top + l.top, abs.left + l.right, abs.top + l.bottom,
                                      1.0f, 0xFFFFFFFF);
        }
    }
    IrisGachaFrame(*this, frame_, 2, 0, 0);
    // Drawn after the frames and lines, so the cards lie on top of them.
    for (const CIrisGachaCard& card : cards_) card.Draw();
}

// Tells the server side first, then gives up the pictures and tooltip regions while the window
// still exists, and leaves the base class for last.
void CIrisGachaWnd::OnClose() {
    SendIrisGachaClose();
    ReleaseCardPictures();
    DropIrisTips(this);
    CCtrlDialog::OnClose();
}

int32_t CIrisGachaWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
    if (message == kIrisGachaRightDown) {
        // The point and the card rectangles are both relative to the window. ShowInfo does nothing
        // for an empty place.
        if (const CIrisGachaCard* card = IrisCardAt(cards_, x, y)) card->ShowInfo();
    }
    return 1;
}

int32_t CIrisGachaWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    const int32_t c = key - kIrisGachaTipKey;
    // Keys 10000 to 10017 belong to cards 0 to 17. Other keys and empty places go on to the base
    // class.
    if (c >= 0 && c < iris_gacha::kPackCards && cards_[static_cast<size_t>(c)].GetCardId() > 0) {
        return AnswerIrisTip(request, cards_[static_cast<size_t>(c)].GetToolTipText());
    }
    return CCtrlDialog::GetToolTip(key, request, extra);
}

// Pressing the same button twice closes the page again. If the browser shows another address, the
// function goes on and opens the wanted one.
void CIrisGachaWnd::ToggleHelpPage(const char* urlKey) {
    const std::u16string url = IrisGachaText(urlKey);
    if (IsBrowserWindowOpen() && GetBrowserWindowUrl() == url) {
        CloseBrowserWindow();
        return;
    }
    const auto number = [](const char* key) {
        const std::u16string t = IrisGachaText(key);
        // Narrowing each character is enough for digits. A text that does not begin with a number
        // makes atoi return 0.
        return std::atoi(std::string(t.begin(), t.end()).c_str());
    };
    OpenBrowserWindow(IrisGachaText("GAME_HELP_TITLE"), url, number("GAME_HELP_WIDTH"), number("GAME_HELP_HEIGHT"), -1,
                      -1, 0);
}

int32_t CIrisGachaWnd::OnCommand(int32_t command) {
    switch (command) {
        case kIrisGachaHelp: ToggleHelpPage("GAME_OPEN_IRISGACHA_URL_GAMEHELP_JPN"); return 1;
        case kIrisGachaSearch: ToggleHelpPage("GAME_OPEN_IRISGACHA_SEARCH_JPN"); return 1;
        case kIrisGachaShop:
            // Only asks; the shop command is sent from OnMessage once this box is answered with
            // kIrisGachaShopAnswer.
            ShowMsgBox(u"", IrisGachaText("GAME_IRISGACHA_VYRSHOP_INFO").c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_,
                       kIrisGachaShopAnswer);
            return 1;
        default: return 0;
    }
}

// Asks for confirmation and leaves the window open, since the base OnOK is not called. The draw
// itself is sent from OnMessage.
void CIrisGachaWnd::OnOK() {
    const iris_gacha::Pack* pack = lottery_.SelectedPack();
    // Id 0 stands for no ticket and is not looked up.
    const ItemMasterRecord* ticket = lottery_.CurrentTicketId() > 0 ? FindKnownItem(lottery_.CurrentTicketId()) : nullptr;
    if (pack != nullptr && ticket != nullptr) {
        const std::u16string text =
            FillTextFields(IrisGachaText("GAME_IRISGACHA_CONFIRM"), {ticket->name, pack->name});
        // The kind is set only on a box that was really created.
        if (CMsgBox* box = ShowMsgBox(u"", text.c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_, kIrisGachaDrawAnswer)) {
            box->kind = kIrisGachaConfirmKind;
        }
    }
    // Stored now because ComeBack refills the lists, which puts both selections back to row 0
    // before RestoreSelection reads these values.
    lottery_.Remember(listType_.GetCurSel(), listType_.top, listPack_.GetCurSel(), listPack_.top);
}

int32_t CIrisGachaWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND && lParam == kMsgBoxCtrlId) {
        const auto answer = static_cast<int32_t>(wParam);
        if (answer == kIrisGachaDrawAnswer) {
            // Hidden in both ways until the result is dealt with; ComeBack clears the flag and
            // shows the window again.
            ShowWindow(0);
            forceHidden = 1;
            const iris_gacha::Pack* pack = lottery_.SelectedPack();
            // Nothing waits for a result that was never asked for: a draw
            // that could not be sent brings the lottery back at once.
            if (pack == nullptr || SendIrisGachaDraw(pack->kind, pack->id, lottery_.CurrentTicketId()) < 0) ComeBack();
            return 1;
        }
        if (answer == kIrisGachaShopAnswer) {
            // Closes both windows before the chat command goes out. The window object is static,
            // so this function can carry on after Destroy. The notice that follows gets no relay,
            // because its answer is not handled here.
            CloseIrisGachaWindows();
            SendChat(u"/vcashshop");
            ShowMsgBox(u"", IrisGachaText("GAME_IRISGACHA_CHARGESHOPMSG").c_str(), true, kMsgBoxOk, 0, 0, 0, nullptr, 1);
            return 1;
        }
        // A refusal ends here and leaves the selection as it was, without reaching the base
        // dialog.
        if (answer == kIdCancel) return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

void CIrisGachaWnd::ReleaseCardPictures() {
    // The first card already empties the common set; the loop is needed for the picture each card
    // owns.
    for (CIrisGachaCard& card : cards_) card.ReleasePictures();
}

void CIrisGachaWnd::ReloadCardPictures() {
    for (CIrisGachaCard& card : cards_) card.LoadPictures();
}

// ---- the result window ----

CIrisGachaResultWnd& CIrisGachaResultWnd::Instance() {
    static CIrisGachaResultWnd window;
    return window;
}

// Prepares an empty grid and clears the reveal flag. The cards themselves arrive afterwards
// through SetCards, so the window has to be created before that call.
int32_t CIrisGachaResultWnd::OnCreate() {
    CreateImageButton(ok_, kIrisGachaCtrlStyle, IrisGachaRect(true, u"BTN_OK"), this, kIdOk, {3386, 3388, 3387, 3389, 3390});
    frame_ = IrisGachaRect(true, u"FRAME0");
    PlaceIrisCards(cards_, this, true, kIrisGachaResultColumns);
    timeline_.Create();
    effectsStarted_ = soundsPlayed_ = 0;
    ok_.SetFocus();
    return CCtrlDialog::OnCreate();
}

// The order matters: the deal fixes ids and modes, SyncCards copies them to the cards, and
// LoadPictures then reads the ids. Pictures are loaded while the cards are still face down, so no
// file is read when one turns over. An id without a row counts as rarity 1.
void CIrisGachaResultWnd::SetCards(const std::vector<int32_t>& ids) {
    timeline_.Deal(ids, [](int32_t id) {
        const IrisCardRecord* row = CIrisCardContainer::Instance().Find(id);
        return row != nullptr ? row->rarity : 1;
    });
    // Effects of an earlier deal would otherwise go on playing over the new face-down cards, as
    // the window can receive a second deal while open.
    for (CPictEffectData& effect : effects_) effect.Stop();
    SyncCards();
    for (CIrisGachaCard& card : cards_) card.LoadPictures();
}

// The timeline holds the truth about ids and modes, and the cards are just copies for drawing and
// hit tests. It has to run after each change to the timeline.
void CIrisGachaResultWnd::SyncCards() {
    for (int32_t i = 0; i < iris_gacha::kResultCards; ++i) {
        cards_[static_cast<size_t>(i)].SetCardId(timeline_.CardId(i));
        cards_[static_cast<size_t>(i)].SetMode(timeline_.Mode(i));
    }
}

void CIrisGachaResultWnd::Advance(float ms) {
    for (const iris_gacha::RevealTimeline::Effect& e : timeline_.Advance(ms)) {
        const Rect r = cards_[static_cast<size_t>(e.card)].GetRect();
        // Centres the effect on the card, one pixel lower. For a card at 100, 50 that is x 100 +
        // 38 = 138 and y 50 + 51 + 1 = 102.
        effects_[static_cast<size_t>(e.card)].Start(e.effectId, this, r.left + (r.right - r.left) / 2,
                                                    r.top + (r.bottom - r.top) / 2 + 1, kIrisGachaEffectMs);
        ++effectsStarted_;
        // Effects that start as part of a reveal-all carry no sound, since RevealAll has already
        // played one for the whole group.
        if (e.sound) {
            vanta::PlayToolkitSound(kIrisGachaSound);
            ++soundsPlayed_;
        }
    }
    SyncCards();
}

void CIrisGachaResultWnd::RevealAll() {
    // The timeline answers false when everything was revealed before, so repeated calls do not
    // repeat the sound.
    if (!timeline_.RevealAll()) return;
    vanta::PlayToolkitSound(kIrisGachaSound);
    ++soundsPlayed_;
}

void CIrisGachaResultWnd::Draw() {
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    IrisGachaFrame(*this, frame_, 2, 0, 0);
    // The timeline is driven from drawing: a frame of 0.016 seconds moves it by 16 ms, and it
    // stands still while the window is not drawn. It runs before the cards are drawn, so they show
    // this frame's modes.
    Advance(GetFrameDeltaTime() * 1000.0f);
    for (size_t i = 0; i < cards_.size(); ++i) {
        cards_[i].Draw();
        // Drawn right after its card, so the effect lies over it; a later card is drawn over both.
        effects_[i].Draw();
    }
}

void CIrisGachaResultWnd::OnOK() {
    // The first press reveals and the next one closes. The flag is set by the first press itself,
    // so a quick second press closes the window even while cards are turning.
    if (timeline_.AllRevealed()) {
        CCtrlDialog::OnOK();
        return;
    }
    RevealAll();
}

void CIrisGachaResultWnd::OnClose() {
    for (CPictEffectData& effect : effects_) effect.Stop();
    DropIrisTips(this);
    CCtrlDialog::OnClose();
    // Comes last, after the base class has closed this window, so the lottery returns with its
    // lists refilled.
    CIrisGachaWnd::Instance().ComeBack();
}

int32_t CIrisGachaResultWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
    if (message == kIrisGachaRightDown) {
        // ShowInfo refuses cards that are not face up, so a right click gives nothing away before
        // the reveal.
        if (const CIrisGachaCard* card = IrisCardAt(cards_, x, y)) card->ShowInfo();
    }
    return 1;
}

int32_t CIrisGachaResultWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    const int32_t c = key - kIrisGachaTipKey;
    if (c >= 0 && c < iris_gacha::kResultCards) {
        const CIrisGachaCard& card = cards_[static_cast<size_t>(c)];
        // The mode is tested as well, so hovering over a face-down or turning card falls through
        // to the base class.
        if (card.GetCardId() > 0 && card.GetMode() == iris_gacha::kFaceUp) return AnswerIrisTip(request, card.GetToolTipText());
    }
    return CCtrlDialog::GetToolTip(key, request, extra);
}

void CIrisGachaResultWnd::ReleaseCardPictures() {
    for (CIrisGachaCard& card : cards_) card.ReleasePictures();
}

void CIrisGachaResultWnd::ReloadCardPictures() {
    for (CIrisGachaCard& card : cards_) card.LoadPictures();
}

// ---- openers ----

namespace {

bool CreateIrisGachaWindow(CCtrlDialog& window, bool result) {
    const LayoutBox base = GetLayoutBox(IrisGachaLayout(result), u"BASE");
    const std::u16string title = result ? u"" : IrisGachaText("GAME_IRISGACHA_TITLE");
    // The result window has no title and a style without the close icon. The layout gives the
    // size; its position is replaced by CenterWindow below.
    if (!window.Create(title.c_str(), result ? kIrisGachaResultStyle : kIrisGachaStyle,
                       Rect{base.px, base.py, base.px + base.cx, base.py + base.cy}, vanta::CCtrlBase::GetDesktop(),
                       result ? kIrisGachaResultCommand : kIrisGachaCommand)) {
        return false;
    }
    window.CenterWindow();
    return true;
}

}  // namespace

// A window already created is only brought to the front, so its selection is kept. Failure is not
// reported, and a caller has to ask IsIrisGachaWndOpen.
void OpenIrisGachaWnd() {
    CIrisGachaWnd& window = CIrisGachaWnd::Instance();
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    CreateIrisGachaWindow(window, false);
}

void OpenIrisGachaResultWnd() {
    CIrisGachaResultWnd& window = CIrisGachaResultWnd::Instance();
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    CreateIrisGachaWindow(window, true);
}

void CloseIrisGachaWindows() {
    // The lottery goes first. A ComeBack from the closing result window then finds it no longer
    // created and leaves it closed.
    if (IsIrisGachaWndOpen()) CIrisGachaWnd::Instance().Destroy();
    if (IsIrisGachaResultWndOpen()) CIrisGachaResultWnd::Instance().Destroy();
}

bool IsIrisGachaWndOpen() { return CIrisGachaWnd::Instance().IsCreated(); }
bool IsIrisGachaResultWndOpen() { return CIrisGachaResultWnd::Instance().IsCreated(); }

void ShowIrisGachaResult(const std::vector<int32_t>& cardIds) {
    if (!cardIds.empty()) {
        OpenIrisGachaResultWnd();
        CIrisGachaResultWnd& result = CIrisGachaResultWnd::Instance();
        // Opening can fail, so the cards are dealt only into a window that exists. An already open
        // result window takes the new deal and starts its reveal again.
        if (result.IsCreated()) {
            result.SetCards(cardIds);
            result.Activate();
        }
        return;
    }
    // With no cards there is nothing to reveal, and the hidden lottery window is brought back
    // directly.
    CIrisGachaWnd::Instance().ComeBack();
}

void RegisterIrisGachaWindows() {
    // One entry stands for both windows: it counts as open when either is, and closing it closes
    // both.
    GameWindowEntry entry;
    entry.name = "IrisGachaWnd";
    entry.close = CloseIrisGachaWindows;
    entry.isOpen = [] { return IsIrisGachaWndOpen() || IsIrisGachaResultWndOpen(); };
    entry.closeOrder = kIrisGachaCloseOrder;
    entry.fieldCloseOrder = window_order::kItemDetail + 5;
    RegisterGameWindow(std::move(entry));
    // The first function drops the pictures and the second loads them again. Reloading asks
    // whether the window is open, because a closed one would otherwise fill the common set for
    // nothing. Releasing needs no such test, since empty cards have nothing to drop.
    SetDeviceResourceHooks(DeviceResourceOwner::kIrisGachaWnd,
                           DeviceResourceHooks{[] { CIrisGachaWnd::Instance().ReleaseCardPictures(); },
                                               [] {
                                                   if (IsIrisGachaWndOpen()) CIrisGachaWnd::Instance().ReloadCardPictures();
                                               }});
    SetDeviceResourceHooks(DeviceResourceOwner::kIrisGachaResultWnd,
                           DeviceResourceHooks{[] { CIrisGachaResultWnd::Instance().ReleaseCardPictures(); },
                                               [] {
                                                   if (IsIrisGachaResultWndOpen()) {
                                                       CIrisGachaResultWnd::Instance().ReloadCardPictures();
                                                   }
                                               }});
}
