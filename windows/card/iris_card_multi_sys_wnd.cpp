/*
 * Runs a panel that slides out beside the card replacement window and asks the server to fit
 * cards, either by one ability or element (mode 0) or by a card combination (mode 1). The openers
 * leave the wanted mode in the shared IrisMultiSysState, OnCreate builds the controls of both
 * modes, Update drives the slide, and Refresh shows the current mode's controls once the panel is
 * open. Sending snapshots the slots and puts the replacement window into waiting;
 * IrisMultiSysSlotState later compares against that snapshot and closes the panel. The replacement
 * window must exist before the panel opens.
 */
#include "windows/card/iris_card_multi_sys_wnd.h"

#include <algorithm>

#include "core/text/text_table.h"
#include "data/iris_tables.h"
#include "platform/os/clock.h"
#include "platform/window/geometry.h"
#include "platform/window/messages.h"
#include "services/input_snapshot.h"
#include "services/window_wheel.h"
#include "session/game_send.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/card/card_info.h"
#include "windows/card/iris_card_replace_wnd.h"

using vanta::Rect;

namespace {

namespace ims {

constexpr int32_t kTextId = 10250;
constexpr int32_t kMenuId = 10;
constexpr int32_t kSeparator = 1078;
// Pixels the panel's width changes by in one animation step.
constexpr int32_t kStep = 45;
// First of four tooltip ids, 10272 to 10275; GetToolTip subtracts it to get the member index.
constexpr int32_t kMemberTipFirst = 10272;
// Panel-relative cells, 68 x 95 like the small card pictures. Drawing, right clicks and tooltips
// share them, so a change here moves all three together.
const std::array<Rect, 4> kMemberCells{Rect{26, 48, 94, 143}, Rect{118, 48, 186, 143}, Rect{26, 163, 94, 258},
                                       Rect{118, 163, 186, 258}};

// The key is passed as an argument, so a percent sign inside it is not read as a format.
std::u16string Key(const char* key) { return LookupTextF("%s", key); }

std::u16string Number(int32_t n) {
    // Digits and the minus sign are ASCII, so widening char by char is enough.
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

void MakeStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, const Rect& r, const std::u16string& text, int32_t font,
                uint32_t colour, uint32_t format = 0x20) {
    s.Create(0, text.c_str(), r, parent, kTextId);
    if (CdxTexFont* f = vanta::GetTexFont(font)) s.SetFont(f);
    s.textColour = colour;
    s.textFormat = format;
}

// The first three images go to SetImages, the last two are the focus and disabled pictures. The
// drop-down buttons pass 947 both first and last, so they look the same disabled as in their first
// state.
void MakeButton(vanta::CButton& b, vanta::CCtrlBase* parent, const Rect& r, int32_t id, std::array<int32_t, 5> images) {
    b.Create(0x30000000, r, parent, id);
    b.SetImages(images[0], images[1], images[2]);
    b.SetFocusAndDisabledImages(images[3], images[4]);
}

void Show(vanta::CCtrlBase& c, bool shown) { c.ShowWindow(shown ? 1 : 0); }
void ShowEnable(vanta::CCtrlBase& c, bool shown, bool enabled) {
    c.ShowWindow(shown ? 1 : 0);
    c.EnableWindow(enabled ? 1 : 0);
}

Rect Moved(Rect r, int32_t dx, int32_t dy) { return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// The replacement window's screen rectangle, when it is open.
bool ReplaceRect(Rect* out) {
    CIrisCardReplaceWnd& replace = CIrisCardReplaceWnd::Instance();
    // On false the output is left as it was, so callers must test the result before using the
    // rectangle.
    if (!replace.IsCreated()) return false;
    replace.GetWindowRect(out);
    return true;
}

}  // namespace ims

}  // namespace

CIrisCardMultiSysWnd& CIrisCardMultiSysWnd::Instance() {
    static CIrisCardMultiSysWnd window;
    return window;
}

// The layout stores position and size, while Rect wants edges: position 12, 10 with size 188 x 16
// becomes {12, 10, 200, 26}. A box without a positive width and height is replaced by the
// fallback.
Rect CIrisCardMultiSysWnd::Part(const char16_t* part, const Rect& fallback) const {
    const LayoutBox b = GetLayoutBox(WindowParamDoc::FindWindowId(u"UI_IRISMULTISYS_WND"), part);
    if (b.cx <= 0 || b.cy <= 0) return fallback;
    return Rect{b.px, b.py, b.px + b.cx, b.py + b.cy};
}

int32_t CIrisCardMultiSysWnd::OnCreate() {
    const WindowParamId layout = WindowParamDoc::FindWindowId(u"UI_IRISMULTISYS_WND");
    int32_t addy = 40, addX = 96, btnAddX = 80;
    GetWindowParamInt(&addy, layout, u"SIMPLE_CATE_TITTLE/CODE[@KEY='addy']");
    GetWindowParamInt(&addX, layout, u"COMBI_CHANGEBTN/CODE[@KEY='addX']");
    GetWindowParamInt(&btnAddX, layout, u"BTN/CODE[@KEY='addX']");
    ims::MakeStatic(simpleTag_, this, Part(u"SIMPLE_TAG", Rect{12, 10, 200, 26}),
                    ims::Key("GAME_IRISMULTISYSWND_SIMLPE_TAG"), 2, 0xFF5A280F);
    const Rect cate = Part(u"SIMPLE_CATE_TITTLE", Rect{16, 34, 170, 50});
    const Rect drop = Part(u"SIMPLE_CATE_DROP", Rect{174, 32, 194, 52});
    for (int32_t k = 0; k < 2; ++k) {
        // The two rows share one layout box, the second moved down by addy: with the fallback box
        // and an addy of 40 its top is 34 + 40 = 74.
        ims::MakeStatic(categoryText_[static_cast<size_t>(k)], this, ims::Moved(cate, 0, addy * k),
                        ims::Key("GAME_IRISMULTISYSWND_SIMLPE_CATE_MEG"), 2, 0xFFFFFFFF, 8);
        ims::MakeButton(drops_[static_cast<size_t>(k)], this, ims::Moved(drop, 0, addy * k), kDropFirst + k,
                        {947, 950, 948, 949, 947});
        // Hidden for now; RefreshSimple shows both buttons the first time the panel is fully open.
        ims::ShowEnable(drops_[static_cast<size_t>(k)], false, false);
    }
    ims::MakeStatic(abilityTag_, this, Part(u"SIMPLE_ABILITYTAG", Rect{12, 108, 200, 124}),
                    ims::Key("GAME_IRISMULTISYSWND_SIMLPE_ABILITYTAG"), 1, 0xFF5A280F);
    list_.Create(0x30000000, Part(u"SIMPLE_LISTBOX", Rect{14, 128, 180, 268}), this, kListId);
    list_.SetFont(vanta::GetTexFont(1));
    list_.ShowWindow(0);
    bar_.Create(0, Part(u"SIMPLE_SCBAR", Rect{182, 128, 198, 268}), this, kBarId);
    // A list too low for a single row would give a page of 0, so at least 1 is kept.
    bar_.page = std::max(1, list_.visibleRows);
    ims::ShowEnable(bar_, false, false);
    const Rect change = Part(u"COMBI_CHANGEBTN", Rect{12, 12, 28, 28});
    ims::MakeButton(change_[0], this, change, kPrevBtn, {937, 940, 938, 939, 941});
    // A spacing of zero or less would put this button on or left of the previous one, so 176 is
    // used instead: a left edge of 12 becomes 188.
    ims::MakeButton(change_[1], this, ims::Moved(change, addX > 0 ? addX : 176, 0), kNextBtn, {942, 945, 943, 944, 946});
    for (vanta::CButton& b : change_) ims::ShowEnable(b, false, false);
    ims::MakeStatic(comboName_, this, Part(u"COMBI_NAME", Rect{34, 12, 184, 28}), u"", 1, 0xFFFFFFFF);
    ims::MakeStatic(comboTitle_, this, Part(u"COMBI_TITTLETAG", Rect{12, 264, 200, 278}),
                    ims::Key("GAME_IRISMULTISYSWND_COMBI_TAG"), 1, 0xFF5A280F);
    ims::MakeStatic(comboAbility_, this, Part(u"COMBI_ABILITYNAME", Rect{16, 288, 150, 300}), u"", 0, 0xFF86411F);
    ims::MakeStatic(comboLevel_, this, Part(u"COMBI_ABILITYNUM", Rect{154, 288, 196, 300}), u"", 0, 0xFF86411F);
    const Rect btn = Part(u"BTN", Rect{20, 310, 76, 327});
    ims::MakeButton(set_, this, btn, kSetBtn, {2089, 2092, 2090, 2091, 2093});
    ims::MakeButton(close_, this, ims::Moved(btn, btnAddX, 0), kCloseBtn, {2094, 2097, 2095, 2096, 2098});
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, 0);
    // The window object is a static that is used again at the next opening, so everything left
    // from the last one is reset here. An empty settingName_ keeps the list unfilled, and
    // firstShown_ makes RefreshSimple show its controls again.
    box_ = nullptr;
    warningBox_ = false;
    menuOpen_ = false;
    menuLevel_ = category_ = name_ = selection_ = -1;
    categoryName_.clear();
    settingName_.clear();
    elementMode_ = false;
    firstShown_ = false;
    candidates_.clear();
    candidateIndex_ = 0;
    members_.clear();
    memberImages_.clear();
    IrisMultiSysState& state = GetIrisMultiSysState();
    const IrisCardReplaceModel& model = CIrisCardReplaceWnd::Instance().Model();
    state.equipmentGroup = model.GroupCode();
    // Any requested value other than 1, including the 255 that Animate stores, means the simple
    // mode.
    mode_ = state.requestedMode == 1 ? 1 : 0;
    base_ = Part(u"BASE", Rect{0, 0, 212, 340});
    Rect r{};
    // The starting position is remembered so that Update moves the panel only after the
    // replacement window has moved.
    if (ims::ReplaceRect(&r)) {
        replaceLeft_ = r.left;
        replaceTop_ = r.top;
    }
    lastAnimateMs_ = platform::TimeGetTime();
    // Matches the 32 pixel strip that OpenIrisCardMultiSysWnd creates; the slide starts from this
    // width.
    width_ = 32;
    altDraw = 1;
    const int32_t result = CCtrlDialog::OnCreate();
    if (mode_ == 1) {
        // The last argument is the number of slots from the start slot to the end: a capacity of 5
        // and start slot 2 leave 3.
        candidates_ = CCombinationContainer::Instance().ListByCard(state.cardKey, static_cast<uint32_t>(state.equipmentGroup),
                                                                   model.Capacity() - state.startSlot);
        if (candidates_.empty()) {
            if (!Asking()) Ask("GAME_IRISMULTISYSWND_COMBI_CONFIRM%d", false);
            // Without a candidate the panel is hidden but not destroyed, because its relay_ still
            // has to receive the box's answer. OnMessage destroys it then, and recognises the case
            // by mode 1 with kClosed.
            slide_ = kClosed;
            ShowWindow(0);
            return result;
        }
    }
    slide_ = kOpening;
    return result;
}

// Takes at most one step of the slide per call and does nothing when less than 10 ms have passed.
// The last opening step sets kOpen and refreshes the controls; the last closing step destroys the
// window, so callers must check IsCreated afterwards.
void CIrisCardMultiSysWnd::Animate() {
    const uint32_t now = platform::TimeGetTime();
    // The unsigned difference stays right when the clock wraps: 5 minus 0xFFFFFFFB is 10, which is
    // enough for a step.
    if (now - lastAnimateMs_ < 10) return;
    lastAnimateMs_ = now;
    IrisMultiSysState& state = GetIrisMultiSysState();
    Rect replace{};
    if (!ims::ReplaceRect(&replace)) return;
    Rect own{};
    GetWindowRect(&own);
    if (slide_ == kOpening) {
        width_ += ims::kStep;
        // With a base width of 212 the steps give 77, 122, 167, 212 and 257. 212 is not above the
        // base width, so the fifth step ends the opening and the width is set back to 212.
        if (base_.Width() < width_) {
            slide_ = kOpen;
            width_ = base_.Width();
            // The finished panel leaves the strip at the replacement window's right edge and takes
            // its base offset from that edge, at full size.
            SetWindowPos(0, replace.right + base_.left, replace.top + base_.top, base_.Width(), base_.Height(), vanta::kNoZOrder);
            Refresh();
            return;
        }
        // The right edge stays; the panel grows to the left.
        SetWindowPos(0, own.right - width_, own.top, width_, own.Height(), vanta::kNoZOrder);
    } else if (slide_ == kClosing) {
        width_ -= ims::kStep;
        // From 212 the steps give 167, 122, 77, 32 and -13, so the fifth one destroys the window.
        if (width_ <= 0) {
            slide_ = kClosed;
            const uint8_t mode = mode_;
            Destroy();
            // A different mode in requestedMode means that the close was a switch, as prepared by
            // OpenIrisCardMultiSysFromReplace: closing mode 0 with 1 requested opens the panel
            // again in mode 1. 255 lies outside both modes and marks the request as taken.
            if (state.requestedMode <= 1 && state.requestedMode != mode) {
                const int32_t next = state.requestedMode;
                state.requestedMode = 255;
                OpenIrisCardMultiSysWnd(next);
            }
            // The window is now gone or newly created, so the old rectangle must not be applied to
            // it below.
            return;
        }
        SetWindowPos(0, own.right - width_, own.top, width_, own.Height(), vanta::kNoZOrder);
    }
}

// Plays the slide to its end at once. The time stamp is set back 20 ms so that Animate's 10 ms
// test passes. The limit of 100 rounds ends the loop when Animate cannot advance, as when the
// replacement window is closed. A close that reopens in the other mode runs on through the new
// opening.
void CIrisCardMultiSysWnd::FinishSlide() {
    for (int32_t i = 0; i < 100 && IsCreated() && (slide_ == kOpening || slide_ == kClosing); ++i) {
        lastAnimateMs_ = platform::TimeGetTime() - 20;
        Animate();
    }
}

// Starts the closing slide; the window itself lives on until Animate has brought the width to zero
// or below.
void CIrisCardMultiSysWnd::StartClose() {
    if (!IsCreated()) return;
    slide_ = kClosing;
    Refresh();
}

void CIrisCardMultiSysWnd::Refresh() {
    if (!IsCreated()) return;
    // The two buttons and both modes' controls are hidden during a slide. Both refresh functions
    // are called in either mode, since the one whose mode is not active hides its controls.
    const bool open = slide_ == kOpen;
    close_.EnableWindow(open ? 1 : 0);
    ims::Show(set_, open);
    ims::Show(close_, open);
    RefreshSimple();
    RefreshCombination();
}

// ---- simple mode ----

void CIrisCardMultiSysWnd::RefreshSimple() {
    if (mode_ != 0 || slide_ != kOpen) {
        for (vanta::CStatic* s : {&simpleTag_, &abilityTag_, &categoryText_[0], &categoryText_[1]}) ims::Show(*s, false);
        for (vanta::CButton& b : drops_) ims::ShowEnable(b, false, false);
        list_.ShowWindow(0);
        ims::ShowEnable(bar_, false, false);
        bar_.SetRange(0, 0);
        return;
    }
    selection_ = -1;
    elementMode_ = false;
    set_.EnableWindow(0);
    // The second drop-down starts disabled, as it needs a group; SelectCategory enables it.
    if (!firstShown_) {
        firstShown_ = true;
        ims::Show(simpleTag_, true);
        ims::Show(categoryText_[0], true);
        ims::ShowEnable(drops_[0], true, true);
        ims::ShowEnable(drops_[1], true, false);
        ims::Show(abilityTag_, true);
        list_.ShowWindow(1);
    }
    // Until a setting is chosen there is nothing to list, and the set button stays disabled from
    // above.
    if (settingName_.empty()) return;
    const SimpleSetRow* setting = CSmpleSetInfoContainer::Instance().FindByLabel(settingName_);
    list_.ResetContent();
    listNames_.clear();
    if (setting == nullptr) return;
    // The text "-1" as first effect name marks a setting that offers the seven elements instead of
    // abilities. Their row index is what SendSimple sends, so the order of the rows matters.
    if (setting->effectName[0] == u"-1") {
        elementMode_ = true;
        for (int32_t e = 0; e < 7; ++e) {
            listNames_.push_back(LookupTextF("GAME_IRISMULTISYSWND_SIMLPE_ATTRIBUTE%d", e));
        }
    } else {
        // Gathers the abilities of the cards in all the model's decks that fit the chosen setting,
        // as pairs of id and name.
        std::vector<std::pair<int32_t, std::u16string>> found;
        const IrisCardReplaceModel& model = CIrisCardReplaceWnd::Instance().Model();
        for (int32_t deck = 0; deck < IrisCardReplaceModel::kDecks; ++deck) {
            for (const IrisCardSlotEntry& c : model.Deck(deck)) {
                const IrisCardRecord* card = CIrisCardContainer::Instance().Find(c.cardId);
                if (card == nullptr) continue;
                for (int32_t v = 0; v < 3; ++v) {
                    const int32_t id = card->abilityId[v];
                    // The first id of zero or less ends the card's abilities, whereas a set flag
                    // skips just that one.
                    if (id <= 0) break;
                    if (card->flag[v] != 0) continue;
                    const AbilityVectorRow* vector = CAbilityVectorContainer::Instance().Find(id);
                    if (vector == nullptr) continue;
                    for (int32_t k = 0; k < 10; ++k) {
                        // An ability fits when its first effect kind equals one of the setting's
                        // ten; entries with a negative kind or the name "0" do not count.
                        if (setting->effectKind[k] < 0 || vector->effectKind[0] != setting->effectKind[k] ||
                            setting->effectName[k] == u"0") {
                            continue;
                        }
                        // Abilities are told apart by name, so two ids with the same name make one
                        // row, and the first one found gives the id used for sorting.
                        const bool known = std::any_of(found.begin(), found.end(),
                                                       [&](const auto& f) { return f.second == vector->name; });
                        if (!known) found.emplace_back(vector->id, vector->name);
                        break;
                    }
                }
            }
        }
        // Ordering by id makes the rows independent of the order of the cards in the decks.
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& f : found) listNames_.push_back(f.second);
        // The list was emptied above and the set button is still disabled, so after the message
        // the player can only pick another setting or close.
        if (listNames_.empty()) {
            if (!Asking()) Ask("GAME_IRISMULTISYSWND_SIMLPE_CONFIRM%d", false);
            return;
        }
    }
    for (const std::u16string& n : listNames_) list_.AddString(n.c_str(), 0xFFFFFFFF);
    const int32_t count = static_cast<int32_t>(listNames_.size());
    bar_.page = std::max(1, list_.visibleRows);
    bar_.SetPos(0);
    // Kept equal to the bar's position, or FollowListWheel would take the reset for a move by the
    // player.
    lastBar_ = 0;
    const bool scroll = count >= list_.visibleRows;
    ims::ShowEnable(bar_, scroll, scroll);
    bar_.SetRange(0, scroll ? count : 0);
    set_.EnableWindow(count > 0 ? 1 : 0);
}

// Opens the menu of groups (level 0) or of the chosen group's settings (level 1). A press while a
// menu is open just closes it, and an empty table opens none.
void CIrisCardMultiSysWnd::ShowCategoryMenu(int32_t level) {
    if (menuOpen_) {
        ClosePopupMenus();
        menuOpen_ = false;
        return;
    }
    CSmpleSetInfoContainer& table = CSmpleSetInfoContainer::Instance();
    menuTexts_.clear();
    if (level == 0) {
        menuTexts_ = table.Groups();
    } else if (category_ >= 0) {
        menuTexts_ = table.ListGroup(category_);
    }
    if (menuTexts_.empty()) return;
    menuItems_.clear();
    for (size_t i = 0; i < menuTexts_.size(); ++i) {
        // The items point into menuTexts_, which must stay unchanged while the menu is open.
        // Numbers start at 1, so OnMessage can treat anything below 1 as no choice.
        menuItems_.push_back(PopupMenuItem{menuTexts_[i].c_str(), 82, static_cast<int32_t>(i) + 1});
    }
    // The array is passed without a count, so an empty item ends it.
    menuItems_.push_back(PopupMenuItem{});
    const Rect r = categoryText_[static_cast<size_t>(level)].GetAbsRect();
    // The menu's answer carries just the item number, so the level it belongs to is kept here.
    menuLevel_ = level;
    menuOpen_ = ShowPopupMenuWithTarget(r.left + 10, r.bottom + 15, menuItems_.data(), this, &drops_[0], ims::kMenuId, -1);
}

// Takes a menu choice, index counted from 0. A new group discards the setting and the list,
// because they belong to the old group; a new setting refills the list through Refresh. An index
// outside the table changes nothing.
void CIrisCardMultiSysWnd::SelectCategory(int32_t index, int32_t level) {
    CSmpleSetInfoContainer& table = CSmpleSetInfoContainer::Instance();
    if (level == 0) {
        if (index < 0 || index >= static_cast<int32_t>(table.Groups().size())) return;
        category_ = index;
        categoryName_ = table.Groups()[static_cast<size_t>(index)].substr(0, 63);
        categoryText_[0].SetText(categoryName_.c_str());
        categoryText_[1].SetText(ims::Key("GAME_IRISMULTISYSWND_SIMLPE_CATE_MEG").c_str());
        ims::Show(categoryText_[1], true);
        drops_[1].EnableWindow(1);
        settingName_.clear();
        name_ = -1;
        list_.ResetContent();
        listNames_.clear();
        set_.EnableWindow(0);
        return;
    }
    const std::vector<std::u16string> names = table.ListGroup(category_);
    if (category_ < 0 || index < 0 || index >= static_cast<int32_t>(names.size())) return;
    name_ = index;
    settingName_ = names[static_cast<size_t>(index)];
    categoryText_[1].SetText(settingName_.c_str());
    Refresh();
}

void CIrisCardMultiSysWnd::SelectListRow(int32_t row) {
    list_.SetCurSel(row);
    // Read back from the list, so selection_ holds what the list accepted rather than what was
    // asked for.
    selection_ = list_.GetCurSel();
}

// Sends the chosen row. It does nothing without a group, setting and valid row, or while the
// replacement window is absent or still waiting for an answer.
void CIrisCardMultiSysWnd::SendSimple() {
    if (category_ < 0 || name_ < 0 || selection_ < 0 || selection_ >= static_cast<int32_t>(listNames_.size())) return;
    CIrisCardReplaceWnd& replace = CIrisCardReplaceWnd::Instance();
    if (!replace.IsCreated() || replace.Model().Waiting()) return;
    IrisMultiSysState& state = GetIrisMultiSysState();
    // Must come before the request, since the slots before the change are what ChangedSlots later
    // compares with.
    state.SnapshotSlots(replace.Model().SlotCards());
    int32_t sent = -1;
    if (elementMode_) {
        // The argument that does not apply is 0xFFFF: element row 3 sends (0xFFFF, 3), an ability
        // with id 120 sends (120, 0xFFFF).
        sent = SendIrisCardMulti7630(0xFFFF, selection_);
    } else if (const AbilityVectorRow* vector =
                   CAbilityVectorContainer::Instance().FindByName(listNames_[static_cast<size_t>(selection_)])) {
        sent = SendIrisCardMulti7630(vector->id, 0xFFFF);
    }
    // sent stays -1 when the name is not found, and then no waiting starts for an answer that
    // could not come.
    if (sent >= 0) replace.StartWaitingForPanel();
}

// ---- combination mode ----

void CIrisCardMultiSysWnd::RefreshCombination() {
    vanta::CToolTip* tips = nullptr;
    if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop()) tips = desktop->ToolTip();
    if (mode_ != 1 || slide_ != kOpen) {
        for (vanta::CButton& b : change_) ims::ShowEnable(b, false, false);
        for (vanta::CStatic* s : {&comboName_, &comboTitle_, &comboAbility_, &comboLevel_}) ims::Show(*s, false);
        if (tips != nullptr) {
            for (int32_t k = 0; k < 4; ++k) tips->DelTool(this, ims::kMemberTipFirst + k);
        }
        return;
    }
    IrisMultiSysState& state = GetIrisMultiSysState();
    // SendCombination refuses a negative id, so a combination from an earlier refresh cannot go
    // out if this one ends early.
    state.combinationId = -1;
    members_.clear();
    memberImages_.clear();
    if (candidates_.empty()) {
        if (!Asking()) Ask("GAME_IRISMULTISYSWND_COMBI_CONFIRM%d", false);
        comboName_.SetText(u"");
        comboAbility_.SetText(u"");
        comboLevel_.SetText(u"");
        set_.EnableWindow(0);
        // StartClose calls Refresh again from inside this refresh. That ends at once, because
        // slide_ is then kClosing and the check at the top returns.
        if (slide_ == kOpen) StartClose();
        return;
    }
    // The empty case has returned above; otherwise the upper limit would be -1, below the lower
    // one, which std::clamp does not allow.
    candidateIndex_ = std::clamp(candidateIndex_, 0, CandidateCount() - 1);
    const CombinationRow* row = CCombinationContainer::Instance().Find(candidates_[static_cast<size_t>(candidateIndex_)]);
    // Both arrows are shown, but a single candidate leaves them disabled.
    for (vanta::CButton& b : change_) ims::ShowEnable(b, true, CandidateCount() >= 2);
    for (vanta::CStatic* s : {&comboName_, &comboTitle_, &comboAbility_, &comboLevel_}) ims::Show(*s, true);
    comboName_.SetText(row != nullptr ? row->name.c_str() : u"");
    comboAbility_.SetText(row != nullptr ? row->text.c_str() : u"");
    comboLevel_.SetText(row != nullptr ? ims::Number(row->effectValue).c_str() : u"");
    const IrisCardReplaceModel& model = CIrisCardReplaceWnd::Instance().Model();
    // The planner fills members_ and is handed a test for whether a card id is known in the card
    // table.
    members_ = state.PlanCombination(row, model.GroupCode(), model.Deck(model.ShownDeck()), model.SlotCards(),
                                     [](int32_t id) { return CIrisCardContainer::Instance().Find(id) != nullptr; });
    for (const IrisComboMember& m : members_) {
        IrisCardImages images;
        if (const IrisCardRecord* card = CIrisCardContainer::Instance().Find(m.cardId)) {
            LoadIrisCardImages(*card, false, 0, &images);
        }
        // An unknown card still adds an empty entry, so memberImages_ keeps the same indices as
        // members_; DrawAlt skips the null textures.
        memberImages_.push_back(std::move(images));
    }
    set_.EnableWindow(state.combinationId >= 0 && state.allAvailable ? 1 : 0);
    if (tips != nullptr) {
        for (int32_t k = 0; k < 4; ++k) {
            // Removed before it is added, so that repeated refreshes do not pile up tools with the
            // same id.
            tips->DelTool(this, ims::kMemberTipFirst + k);
            tips->AddTool(this, nullptr, &ims::kMemberCells[static_cast<size_t>(k)], ims::kMemberTipFirst + k);
        }
    }
}

void CIrisCardMultiSysWnd::SendCombination() {
    CIrisCardReplaceWnd& replace = CIrisCardReplaceWnd::Instance();
    IrisMultiSysState& state = GetIrisMultiSysState();
    if (!replace.IsCreated() || state.combinationId < 0) return;
    // Back to 0 so that the next press of the set button sends at once instead of asking first.
    state.step = 0;
    state.SnapshotSlots(replace.Model().SlotCards());
    if (SendIrisCardMulti7632(state.combinationId, state.startSlot, replace.Model().StoreKind()) >= 0) {
        replace.StartWaitingForPanel();
    }
}

// ---- boxes, commands, input ----

void CIrisCardMultiSysWnd::Ask(const char* key, bool okCancel) {
    // One box at a time. warningBox_ records which kind is open, because both kinds answer with
    // the same box id.
    if (Asking()) return;
    warningBox_ = okCancel;
    // The 0 fills the "%d" of the key, so "GAME_IRISMULTISYSWND_COMBI_MSG%d" looks up the text
    // ending in "MSG0".
    box_ = ShowMsgBox(u"", LookupTextF(key, 0).c_str(), true, okCancel ? kMsgBoxOkCancel : kMsgBoxOk, 0, 0, 0,
                      &relay_, kBoxId);
}

// Answers the open box from code: it closes the box and passes OnMessage a box command, with
// kBoxId for OK and 2 for a refusal.
void CIrisCardMultiSysWnd::AnswerBox(bool ok) {
    if (box_ == nullptr) return;
    CloseMsgBox(box_);
    box_ = nullptr;
    int64_t result = 0;
    OnMessage(platform::WM_COMMAND, static_cast<uint64_t>(ok ? kBoxId : 2), kMsgBoxCtrlId, &result);
}

int32_t CIrisCardMultiSysWnd::OnCommand(int32_t command) {
    // During a slide the panel's own commands are left to the base class, so nothing can be sent
    // or closed twice.
    if (slide_ != kOpen) return CCtrlDialog::OnCommand(command);
    if (command == kCloseBtn) {
        StartClose();
        return 1;
    }
    if (mode_ == 0) {
        switch (command) {
            case kDropFirst: ShowCategoryMenu(0); return 1;
            case kDropFirst + 1: ShowCategoryMenu(1); return 1;
            // A command from the list does the same as the set button. The row is read again here,
            // since selection_ is otherwise only as fresh as the last Update.
            case kListId:
            case kSetBtn:
                selection_ = list_.GetCurSel();
                SendSimple();
                return 1;
            default: break;
        }
    } else {
        switch (command) {
            case kPrevBtn:
            case kNextBtn:
                if (CandidateCount() > 0) {
                    // Adding the count keeps the remainder from going negative: with 3 candidates,
                    // previous from 0 gives (0 - 1 + 3) % 3 = 2, and next from 2 gives 6 % 3 = 0.
                    candidateIndex_ = (candidateIndex_ + (command == kNextBtn ? 1 : -1) + CandidateCount()) % CandidateCount();
                }
                Refresh();
                return 1;
            case kSetBtn:
                // A step other than 0 asks for confirmation first; the OK is handled in OnMessage,
                // which sends the combination.
                if (GetIrisMultiSysState().step == 0) {
                    SendCombination();
                } else if (!Asking()) {
                    Ask("GAME_IRISMULTISYSWND_COMBI_MSG%d", true);
                }
                return 1;
            default: break;
        }
    }
    return CCtrlDialog::OnCommand(command);
}

// Receives the answers of the category menu and of the message box, told apart by lParam;
// everything else goes to the base class.
int32_t CIrisCardMultiSysWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND && lParam == ims::kMenuId) {
        menuOpen_ = false;
        if (static_cast<int32_t>(wParam) >= 1) SelectCategory(static_cast<int32_t>(wParam) - 1, menuLevel_);
        return 1;
    }
    if (message != platform::WM_COMMAND || lParam != kMsgBoxCtrlId) {
        return CCtrlDialog::OnMessage(message, wParam, lParam, result);
    }
    // The box fields are cleared before acting on the answer, so that a Destroy below finds no box
    // to close in OnClose.
    box_ = nullptr;
    const bool warning = warningBox_;
    warningBox_ = false;
    if (static_cast<int32_t>(wParam & 0xFFFF) == kBoxId) {
        if (warning) {
            // The warning was read: the combination goes out.
            SendCombination();
        } else if (mode_ == 1 && slide_ == kClosed) {
            // This was the notice that no combination exists, and the hidden panel has been kept
            // alive just for its answer.
            Destroy();
        }
        return 1;
    }
    // A refusal in combination mode drops the pending state, so a later slot state plays no
    // effects for it.
    if (mode_ == 1) GetIrisMultiSysState().ClearPending();
    if (mode_ == 1 && slide_ == kClosed) Destroy();
    return 1;
}

int32_t CIrisCardMultiSysWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (slide_ == kOpen && mode_ == 1 && message == platform::WM_RBUTTONDOWN) {
        for (size_t k = 0; k < members_.size() && k < ims::kMemberCells.size(); ++k) {
            const Rect& c = ims::kMemberCells[k];
            // The right and bottom edges are outside the cell: in the first one x = 93 hits and x
            // = 94 does not.
            if (x >= c.left && x < c.right && y >= c.top && y < c.bottom && members_[k].cardId > 0) {
                OpenCardInfoWnd(members_[k].cardId);
                return 1;
            }
        }
    }
    // ShowCategoryMenu uses menuOpen_ as a toggle; without this reset its next call would close
    // instead of open.
    if (slide_ == kOpen && mode_ == 0 && message == platform::WM_LBUTTONDOWN) menuOpen_ = false;
    return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
}

int32_t CIrisCardMultiSysWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    const int32_t k = key - ims::kMemberTipFirst;
    if (mode_ != 1 || k < 0 || k >= 4) return CCtrlDialog::GetToolTip(key, request, extra);
    if (k >= static_cast<int32_t>(members_.size())) return 0;
    const IrisCardRecord* card = CIrisCardContainer::Instance().Find(members_[static_cast<size_t>(k)].cardId);
    if (card == nullptr) return 0;
    // A null request asks just whether there is a tip, so no text is prepared.
    if (request == nullptr) return 1;
    // The request receives a pointer into this string, which therefore has to outlive the call;
    // the next tip on the same thread overwrites it.
    thread_local std::u16string text;
    text = card->name.substr(0, 255);
    static_cast<vanta::ToolTipRequest*>(request)->text = text.c_str();
    return 1;
}

int32_t CIrisCardMultiSysWnd::Update() {
    if (!IsCreated()) return CCtrlDialog::Update();
    if (slide_ != kOpen) {
        Animate();
        // Animate may have destroyed the window, so IsCreated is tested before anything else is
        // touched. While the slide goes on, the rest of the update is skipped.
        if (!IsCreated() || slide_ != kOpen) return 1;
    }
    if (mode_ == 0) {
        if (IsVisible() && bar_.IsVisible()) FollowListWheel();
        selection_ = list_.GetCurSel();
    }
    Rect r{};
    // Moves the panel along when the replacement window has been moved since the last update.
    if (ims::ReplaceRect(&r) && (r.left != replaceLeft_ || r.top != replaceTop_)) {
        replaceLeft_ = r.left;
        replaceTop_ = r.top;
        SetWindowPos(0, r.right + base_.left, r.top + base_.top, base_.Width(), base_.Height(), vanta::kNoZOrder);
    }
    return CCtrlDialog::Update();
}

// A wheel turn over the rows of the active panel scrolls one row; a bar the
// player moved takes the rows along; otherwise the bar follows the top row
// (which the keys also move).
void CIrisCardMultiSysWnd::FollowListWheel() {
    platform::Point cursor{};
    GetMousePos(&cursor);
    const int32_t notches = WheelNotchesOver(*this);
    if (notches != 0 && list_.GetAbsRect().Contains(cursor)) {
        // A positive turn goes up one row and a negative one down one row, however many notches
        // were counted.
        bar_.SetPos(bar_.position + (notches > 0 ? -1 : 1));
        list_.SetTopIndex(bar_.position);
    } else if (bar_.position != lastBar_) {
        list_.SetTopIndex(bar_.position);
    }
    // The list decides the final top row, so it is copied back to the bar. lastBar_ then holds
    // that position, and a difference at the next update means the bar was moved elsewhere.
    bar_.SetPos(list_.top);
    lastBar_ = bar_.position;
}

void CIrisCardMultiSysWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    if (!IsCreated() || slide_ != kOpen) return;
    const Rect abs = GetAbsRect();
    // The box is shifted by 2 and made 4 pixels wider and taller than the control: {16, 34, 170,
    // 50} is drawn as {18, 36, 176, 56}.
    auto box = [&](const vanta::CCtrlBase& c, uint32_t fill, uint32_t edge) {
        const Rect r = c.GetAbsRect();
        vanta::DrawBevelRect(Rect{r.left + 2, r.top + 2, r.right + 6, r.bottom + 6}, 1.0f, fill, edge, edge, 0);
    };
    ImageRecord line{};
    const bool hasLine = vanta::LookupUiSpriteImage(ims::kSeparator, &line) != 0;
    if (mode_ == 1) {
        box(comboName_, 0xFFAF9687, 0xFFFFFFFF);
        const uint32_t colours[3] = {0xF0333333, 0xF0FF7777, 0xFFFFFFFF};
        for (size_t k = 0; k < members_.size() && k < memberImages_.size() && k < 4; ++k) {
            const Rect& c = ims::kMemberCells[k];
            // State -1 picks the dark tint, 0 the reddish one, and 1 or more white, which leaves
            // the picture's colours as they are.
            const uint32_t colour = colours[std::clamp(members_[k].state + 1, 0, 2)];
            // The picture comes first so that the frame lies over it.
            for (const CTextureFile* t : {memberImages_[k].picture.get(), memberImages_[k].frame.get()}) {
                if (t == nullptr) continue;
                ImageRecord img{};
                img.texture = const_cast<CTextureFile*>(t);
                img.width = kIrisSmallWidth;
                img.height = kIrisSmallHeight;
                img.source = ImageRect{0, 0, kIrisSmallWidth, kIrisSmallHeight};
                vanta::DrawImageStretched(img, abs.left + c.left, abs.top + c.top, abs.left + c.right,
                                          abs.top + c.bottom, 1.0f, colour);
            }
        }
        if (hasLine) vanta::DrawImageStretched(line, abs.left + 1, abs.top + 280, abs.right - 1, abs.top + 282, 1.0f, 0xFFFFFFFF);
    } else {
        box(categoryText_[0], 0xFFAF9687, 0xFFFFFFFF);
        // Grey until a group is chosen, in step with the second drop-down button.
        box(categoryText_[1], drops_[1].IsEnabled() ? 0xFFAF9687 : 0xFFC0C0C0, 0xFFFFFFFF);
        if (hasLine) vanta::DrawImageStretched(line, abs.left + 1, abs.top + 101, abs.right - 1, abs.top + 103, 1.0f, 0xFFFFFFFF);
        const Rect r = list_.GetAbsRect();
        vanta::DrawBevelRect(Rect{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2}, 1.0f, 0, 0xFFE0E0E0, 0xFFE0E0E0, 0);
    }
}

// Lets go of everything that points at the window. The menu closes before menuTexts_ is cleared,
// as its items point into those strings, and the tooltips are removed because they were registered
// with this window.
void CIrisCardMultiSysWnd::OnClose() {
    if (menuOpen_) ClosePopupMenus();
    menuOpen_ = false;
    menuItems_.clear();
    menuTexts_.clear();
    members_.clear();
    memberImages_.clear();
    if (box_ != nullptr && IsMsgBoxOpen(box_)) CloseMsgBox(box_);
    box_ = nullptr;
    if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop()) {
        if (vanta::CToolTip* tips = desktop->ToolTip()) {
            for (int32_t k = 0; k < 4; ++k) tips->DelTool(this, ims::kMemberTipFirst + k);
        }
    }
    slide_ = kClosed;
    CCtrlDialog::OnClose();
}

// ---- openers ----

void OpenIrisCardMultiSysWnd(int32_t mode) {
    CIrisCardReplaceWnd& replace = CIrisCardReplaceWnd::Instance();
    if (!replace.IsCreated()) return;
    IrisMultiSysState& state = GetIrisMultiSysState();
    // Set before Create, because OnCreate takes its mode from here.
    state.requestedMode = static_cast<uint8_t>(mode == 1 ? 1 : 0);
    CIrisCardMultiSysWnd& panel = CIrisCardMultiSysWnd::Instance();
    if (!panel.IsCreated()) {
        vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
        if (desktop == nullptr) return;
        Rect r{};
        replace.GetWindowRect(&r);
        const LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(u"UI_IRISMULTISYS_WND"), u"BASE");
        const int32_t top = r.top + base.py, height = base.cy > 0 ? base.cy : 340;
        // Starts as a strip 32 pixels wide just inside the replacement window's right edge;
        // Animate widens it from there.
        if (panel.Create(u"", 0x10000000, Rect{r.right - 32, top, r.right, top + height}, desktop,
                         CIrisCardMultiSysWnd::kWindowId) == 0) {
            return;
        }
        if (!panel.IsCreated()) return;
    }
    panel.Activate();
    panel.Refresh();
}

// Opens the panel from the replacement window, unless that window is absent or waiting. Mode 1
// also needs an unlocked model and a valid slot, whose card and position become the key and the
// start of the combination search.
void OpenIrisCardMultiSysFromReplace(int32_t mode, int32_t slot) {
    CIrisCardReplaceWnd& replace = CIrisCardReplaceWnd::Instance();
    const IrisCardReplaceModel& model = replace.Model();
    if (!replace.IsCreated() || model.Waiting()) return;
    IrisMultiSysState& state = GetIrisMultiSysState();
    CIrisCardMultiSysWnd& panel = CIrisCardMultiSysWnd::Instance();
    if (mode == 1) {
        if (model.Locked() || slot < 0 || slot >= static_cast<int32_t>(model.SlotCards().size())) return;
        state.cardKey = IrisComboKeyOf(model.SlotCards()[static_cast<size_t>(slot)]);
        state.startSlot = slot;
    }
    if (panel.IsCreated() && panel.Mode() != mode) {
        // An open panel in the other mode has to slide shut first. The new mode is left in
        // requestedMode, where the last closing step of Animate finds it and reopens the panel.
        panel.StartClose();
        state.requestedMode = static_cast<uint8_t>(mode);
        return;
    }
    OpenIrisCardMultiSysWnd(mode);
}

// Destroys the panel at once, without the closing slide.
void CloseIrisCardMultiSysWnd() {
    if (CIrisCardMultiSysWnd::Instance().IsCreated()) CIrisCardMultiSysWnd::Instance().Destroy();
}

// Handles a new slot state while the panel exists; a context other than 0 is ignored. The panel
// starts closing in any case, but effects are played just for a pending request, on the slots that
// differ from its snapshot.
void IrisMultiSysSlotState(int32_t context) {
    CIrisCardMultiSysWnd& panel = CIrisCardMultiSysWnd::Instance();
    if (context != 0 || !panel.IsCreated()) return;
    panel.StartClose();
    CIrisCardReplaceWnd& replace = CIrisCardReplaceWnd::Instance();
    IrisMultiSysState& state = GetIrisMultiSysState();
    if (!replace.IsCreated() || !state.pending) return;
    for (int32_t slot : state.ChangedSlots(replace.Model().SlotCards(), replace.Model().Page())) {
        replace.FocusSlot(slot);
        replace.PlaySlotEffect(0);
    }
    // Comes after the comparison, so a later slot state without a new request plays nothing.
    state.ClearPending();
}

// The panel stays open after a failure. Ending the wait matters because SendSimple refuses to send
// while the replacement window is waiting.
void IrisMultiSysRequestFailed() {
    GetIrisMultiSysState().ClearPending();
    if (CIrisCardReplaceWnd::Instance().IsCreated()) CIrisCardReplaceWnd::Instance().EndWaiting();
}
