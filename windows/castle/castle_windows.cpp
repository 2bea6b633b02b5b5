// The flying castle's expansion shop window and its rules.
#include "windows/castle/castle_windows.h"

#include <algorithm>
#include <utility>

#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "data/guide_farm_tables.h"
#include "game/castle_state.h"
#include "platform/window/messages.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/image_button.h"
#include "ui/framework/number_image.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"

using vanta::Rect;

namespace {

// Runs one dialog that lists the expansions of a category, shows the picked one's description and
// cost, and sends a request for it. Two shared lists carry the data: the state list holds what is
// known of the expansions, and the shown list is cut from it whenever a category is chosen. The
// list box turns presses and arrow keys into an index of the shown list, and the selection made
// from that index decides whether the enter button is lit. The state list must be filled before
// the window is created, because creation selects category 0 from it. Closing empties both lists.
constexpr const char16_t* kExpansionShopLayout = u"UI_GETEXPANSION_WND";
constexpr const char* kExpansionShopSection = "GetExpansion";
constexpr uint32_t kExpansionShopStyle = 0x12C00000u;
constexpr uint32_t kExpansionShopChildStyle = 0x30000000u;
constexpr uint32_t kExpansionShopMenuStyle = 0x10000000u;
constexpr uint32_t kExpansionShopBrown = 0xFF86411F;
constexpr uint32_t kExpansionShopWhite = 0xFFFFFFFF;
constexpr int32_t kExpansionShopHeaderParts = 1431;
constexpr int32_t kExpansionShopRule = 1078, kExpansionShopDivider = 1079, kExpansionShopLabel = 2641;
constexpr int32_t kExpansionShopEnterOff = 861;
constexpr int32_t kExpansionShopMenuColour = 82;
constexpr size_t kExpansionLineChars = 28;
constexpr char16_t kExpansionMarker[] = u"$R";
// Indexed directly by the state, so the order of the entries is the order of the state values 0, 1
// and 2; ExpansionStateColour guards the range.
constexpr uint32_t kExpansionStateColours[3] = {0xFF505050, 0xFF86411F, 0xFF0099FF};

// The opener, OnClose and ResetGetExpansionPlace share this one object, which is constructed at
// its first use.
WindowPlacement& ShopPlace() {
    static WindowPlacement place{kExpansionShopSection};
    return place;
}

int32_t ExpansionShopId() { return WindowParamDoc::FindWindowId(kExpansionShopLayout); }

Rect ExpansionShopRect(const char16_t* name) {
    Rect r{};
    GetLayoutRect(&r, ExpansionShopId(), name);
    return r;
}

void ExpansionShopStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, const Rect& r, int32_t id,
                         const std::u16string& text) {
    s.Create(vanta::kStyleVisible, text.c_str(), r, parent, id);
    if (CdxTexFont* f = vanta::GetTexFont(1)) s.SetFont(f);
    s.textFormat = 0;
    s.textColour = kExpansionShopBrown;
    s.SetMargins(2, 1);  // a 16-pixel row still holds a line
}

}  // namespace

// ---- the lists and the rules ----

std::vector<ExpansionState>& ExpansionStateList() {
    static std::vector<ExpansionState> list;
    return list;
}

std::vector<ExpansionState>& ShownExpansionList() {
    static std::vector<ExpansionState> list;
    return list;
}

// The record found must carry the id that was asked for. If a search for 40 comes back with a
// record of id 0, the ids differ and the result is null; a search for 0 is refused even when the
// ids agree.
const ExpansionRecord* FindShopExpansion(int32_t id) {
    const ExpansionRecord* record = CExpansionContainer::Instance().Find(id);
    return record != nullptr && record->id == static_cast<int16_t>(id) && record->id != 0 ? record : nullptr;
}

// The position in the result is the category number itself: SelectCategory passes its index on to
// ExpansionsOfCategory unchanged. That is why the loop ends at a gap instead of skipping it, which
// would shift the later names.
std::vector<std::u16string> ExpansionCategoryNames() {
    std::vector<std::u16string> names;
    for (int32_t i = 0;; ++i) {
        const ExpansionRecord* first = CExpansionContainer::Instance().FindByCategory(i);
        if (first == nullptr) break;
        names.push_back(first->categoryName);
    }
    return names;
}

// Entries without a record are dropped here, so that the shown list, the list box items and the
// row texts keep the same index for the same expansion.
std::vector<ExpansionState> ExpansionsOfCategory(int32_t category) {
    std::vector<ExpansionState> shown;
    for (const ExpansionState& e : ExpansionStateList()) {
        const ExpansionRecord* record = FindShopExpansion(e.expansionId);
        if (record != nullptr && record->categoryNumber == category) shown.push_back(e);
    }
    return shown;
}

// The state is signed, so both ends are tested before it indexes the colour table: -1 and 3 both
// give 0.
uint32_t ExpansionStateColour(int8_t state) {
    return state >= 0 && state <= 2 ? kExpansionStateColours[state] : 0;
}

std::u16string WrapExpansionDescription(const std::u16string& text) {
    std::u16string wrapped = text;
    const std::u16string marker = kExpansionMarker;
    size_t at = 0;
    // Each pass handles the text from at up to the next marker. With 60 characters before a "$R",
    // a marker goes in at 28, then at 58 after the 2 characters of the first one, which leaves
    // lines of 28, 28 and 4. A line of exactly 28 is not broken.
    while (at < wrapped.size()) {
        size_t next = wrapped.find(marker, at);
        if (next == std::u16string::npos) break;
        if (next - at > kExpansionLineChars) {
            next = at + kExpansionLineChars;
            wrapped.insert(next, marker);
        }
        at = next + marker.size();
    }
    // The search goes on at m + 1, just behind the single line feed that replaced the two marker
    // characters, so two markers in a row become two line feeds.
    for (size_t m = wrapped.find(marker); m != std::u16string::npos; m = wrapped.find(marker, m + 1)) {
        wrapped.replace(m, marker.size(), u"\n");
    }
    return wrapped;
}

// Bytes are matched to expansions by position, not by id. With table ids 3, 5 and 9 and the two
// bytes 2 and 1, the result is 3 with state 2, 5 with state 1 and 9 with state 0. Null bytes give
// state 0 throughout, and bytes beyond the table are ignored.
std::vector<ExpansionState> ExpansionStatesFromBytes(const uint8_t* bytes, int32_t count) {
    std::vector<ExpansionState> states;
    int32_t i = 0;
    for (const auto& [id, record] : CExpansionContainer::Instance().Rows()) {
        const uint8_t state = i < count && bytes != nullptr ? bytes[i] : uint8_t{0};
        states.push_back({static_cast<uint16_t>(id), static_cast<int8_t>(state)});
        ++i;
    }
    return states;
}

// ---- the list box ----

int32_t CGetExpansionListBox::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message == platform::WM_LBUTTONDOWN && owner != nullptr) {
        CdxTexFont* font = vanta::GetTexFont(2);
        const int32_t line = font != nullptr ? static_cast<int32_t>(font->LineAdvance()) : 0;
        // The test for a line height above 0 prevents a division by zero when the font is missing.
        // A negative y has to be refused before dividing, since -5 / 14 is 0 and would select the
        // first row. With a line height of 14, y = 30 selects row 2.
        if (line > 0 && y >= 0 && y / line < GetCount()) owner->SelectRow(y / line);
    }
    return vanta::CListBox::OnMouse(message, x, y, wParam, lParam);
}

// The base class handles the key first, so that GetCurSel already gives the new row. The four
// arrow keys have consecutive codes from VK_LEFT to VK_DOWN, which makes the range test enough;
// SelectRow refuses an index outside the shown list.
int32_t CGetExpansionListBox::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    const int32_t result = vanta::CListBox::OnKeyDown(key, repeat, flags);
    if (owner != nullptr && key >= platform::VK_LEFT && key <= platform::VK_DOWN) owner->SelectRow(GetCurSel());
    return result;
}

// ---- the window ----

CGetExpansionWnd& CGetExpansionWnd::Instance() {
    static CGetExpansionWnd window;
    return window;
}

int32_t CGetExpansionWnd::OnCreate() {
    // Paired with ResumeAutoFocus below, once the children exist; a return put in between would
    // leave the automatic focus suspended.
    vanta::SuspendAutoFocus();
    CreateImageButton(menuButton_, kExpansionShopMenuStyle, ExpansionShopRect(u"CATEGORYMENUBTN"), this,
                      kMenuButtonId, {2003, 2006, 2004, 2005, -1});
    CreateImageButton(enter_, kExpansionShopChildStyle, ExpansionShopRect(u"ENTERBTN"), this, kEnterId,
                      {kExpansionShopEnterOff, kExpansionShopEnterOff, kExpansionShopEnterOff,
                       kExpansionShopEnterOff, kExpansionShopEnterOff});
    // The button starts dark and disabled because nothing is selected yet; SelectRow turns it on.
    enter_.EnableWindow(0);
    ExpansionShopStatic(category_text_, this, ExpansionShopRect(u"CATEGORYMENUSTR"), kCategoryId, u"");
    category_text_.mode = 3;  // one line, cut with the leader
    category_text_.frameStyle = 1;
    vanta::SetStaticEllipsis(LookupTextF("%s", "FONT_3POINT_LEADER"));
    const std::pair<const char16_t*, const char*> captions[4] = {
        {u"EXPOINTSTR", "GAME_GETEXPANSION_EXPOINT_STR"},
        {u"EXPSTR", "GAME_GETEXPANSION_P_STR"},
        {u"NEEDEXPOINTSTR", "GAME_GETEXPANSION_NEEDEXPOINT_STR"},
        {u"EXNEEDPSTR", "GAME_GETEXPANSION_P_STR"}};
    // The loop runs over captions_, so the local table must hold at least as many pairs as that
    // array has statics.
    for (size_t i = 0; i < captions_.size(); ++i) {
        ExpansionShopStatic(captions_[i], this, ExpansionShopRect(captions[i].first), kStaticId,
                            LookupTextF("%s", captions[i].second));
    }
    ExpansionShopStatic(description_, this, ExpansionShopRect(u"EXPANSIONTEXT"), kDescriptionId, u"");
    description_.mode = 6;  // wrapped in its box
    description_.frameStyle = 2;
    description_.SetMargins(2, 2);  // the description's own margins
    description_.SetEdgedText(true);
    header_.Create(kExpansionShopChildStyle, ExpansionShopRect(u"EXPANSIONSTR"), this, kStaticId);
    if (CdxTexFont* f = vanta::GetTexFont(1)) header_.SetFont(f);
    header_.textColour = kExpansionShopWhite;
    header_.SetText(LookupTextF("%s", "GAME_GETEXPANSION_EXPANSION_STR").c_str());
    header_.SetParts(kExpansionShopHeaderParts);
    header_.EnableWindow(0);
    const Rect box = ExpansionShopRect(u"LIST_BOX");
    list_.Create(kExpansionShopChildStyle, box, this, kListId);
    // Without the owner the list box would still handle its input, but no press or key would reach
    // SelectRow.
    list_.owner = this;
    list_.backMode = 0;
    if (CdxTexFont* f = vanta::GetTexFont(1)) list_.SetFont(f);
    for (int32_t i = 0; i < kRows; ++i) {
        // Rows are 20 pixels high at a step of 14 and start 3 pixels early, so neighbours overlap
        // by 6: row 0 covers -3 to 17 from the top of the box, row 1 covers 11 to 31.
        const int32_t dy = i * kRowStep - 3;
        ExpansionShopStatic(Row(i), this, Rect{box.left, box.top + dy, box.right, box.top + dy + kRowStep + 6},
                            kStaticId, u"");
    }
    vanta::ResumeAutoFocus();
    // The names must be there before category 0 is selected, or its caption would stay empty. The
    // selection is reset by hand because the window object is a singleton and keeps its members
    // from the previous opening. The EX points are copied once here and drawn from that copy.
    BuildCategories();
    SelectCategory(0);
    selectedId_ = 0;
    selectedCost_ = 0;
    wrapped_.clear();
    exPoints_ = CastleExPoints();
    return CCtrlDialog::OnCreate();
}

void CGetExpansionWnd::BuildCategories() { categories_ = ExpansionCategoryNames(); }

// An index without a name is still stored and gives an empty caption. The filling must come before
// RefreshRows, which reads the shown list. A previously selected id stays in selectedId_, but
// RefreshRows disables the enter button, so it is not sent until a row is picked again.
void CGetExpansionWnd::SelectCategory(int32_t index) {
    category_ = index;
    const bool known = index >= 0 && index < static_cast<int32_t>(categories_.size());
    category_text_.SetText(known ? categories_[static_cast<size_t>(index)].c_str() : u"");
    FillList();
    RefreshRows();
}

// One blank item is added per shown entry, because the list box takes its row count and current
// selection from its items while the row statics carry the visible names.
void CGetExpansionWnd::FillList() {
    list_.ResetContent();
    ShownExpansionList() = ExpansionsOfCategory(category_);
    for (size_t i = 0; i < ShownExpansionList().size(); ++i) list_.AddString(u"", 0xFFFFFFFF);
}

// The images and the enabled state change together; OnCommand relies on the enabled state as its
// test before sending.
void CGetExpansionWnd::SetEnterImages(bool enabled) {
    if (enabled) {
        enter_.SetImages(857, 860, 858);
        enter_.SetFocusAndDisabledImages(857, 857);
    } else {
        enter_.SetImages(kExpansionShopEnterOff, kExpansionShopEnterOff, kExpansionShopEnterOff);
        enter_.SetFocusAndDisabledImages(kExpansionShopEnterOff, kExpansionShopEnterOff);
    }
    enter_.EnableWindow(enabled ? 1 : 0);
}

// Blanks every row first, since a shorter category would otherwise leave names of the longer one
// standing. The enter button and the cost are reset too, as no row counts as selected after a
// refresh.
void CGetExpansionWnd::RefreshRows() {
    for (vanta::CStatic& row : rows_) row.SetText(u"");
    SetEnterImages(false);
    selectedCost_ = 0;
    int32_t filled = 0;
    for (const ExpansionState& e : ShownExpansionList()) {
        // Row() indexes a fixed array without a check, so the loop has to stop at kRows even when
        // the category holds more entries.
        if (filled >= kRows) break;
        const ExpansionRecord* record = FindShopExpansion(e.expansionId);
        if (record == nullptr) continue;
        vanta::CStatic& row = Row(filled++);
        row.SetText(record->name.c_str());
        row.textColour = ExpansionStateColour(e.state);
    }
}

void CGetExpansionWnd::SelectRow(int32_t index) {
    const std::vector<ExpansionState>& shown = ShownExpansionList();
    if (index < 0 || index >= static_cast<int32_t>(shown.size())) return;
    const ExpansionState& e = shown[static_cast<size_t>(index)];
    const ExpansionRecord* record = FindShopExpansion(e.expansionId);
    if (record == nullptr) return;
    wrapped_ = WrapExpansionDescription(record->description);
    description_.SetText(wrapped_.c_str());
    selectedId_ = static_cast<uint16_t>(record->id);
    selectedCost_ = record->displayNumber;
    // The description and cost are shown for any state, but the button lights for state 1 alone;
    // an expansion already obtained or out of reach can be read and not requested.
    SetEnterImages(e.state == 1);
}

void CGetExpansionWnd::ToggleCategoryMenu() {
    if (menuOpen_) {
        menuOpen_ = false;
        ClosePopupMenus();
        menuItems_.clear();
        return;
    }
    menuItems_.clear();
    for (size_t i = 0; i < categories_.size(); ++i) {
        // Item values start at 1, one above the category index; OnMessage subtracts it again.
        menuItems_.push_back({categories_[i].c_str(), kExpansionShopMenuColour, static_cast<int32_t>(i) + 1});
    }
    // The menu receives a bare pointer without a count, so an empty item marks the end of the
    // array.
    menuItems_.push_back({});
    const Rect at = category_text_.GetAbsRect();
    menuOpen_ = ShowPopupMenuWithTarget(at.left + 8, at.bottom + 8, menuItems_.data(), this, &menuButton_, kMenuId, -1);
}

// The popup menu answers with a WM_COMMAND whose lParam is kMenuId and whose wParam is the item
// value: 3 selects category 2. Values outside 1 to 100 change no category but still close the
// menu. The message then goes on to the base class in either case.
int32_t CGetExpansionWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND && lParam == kMenuId) {
        const auto choice = static_cast<int32_t>(wParam);
        if (choice >= 1 && choice <= 100) SelectCategory(choice - 1);
        menuOpen_ = false;
        ClosePopupMenus();
        menuItems_.clear();
        Activate();
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CGetExpansionWnd::OnCommand(int32_t id) {
    if (id == kMenuButtonId) {
        ToggleCategoryMenu();
    } else if (id == kEnterId) {
        // Only an expansion that can be obtained lights the button.
        if (enter_.IsEnabled()) SendGetExpansion(selectedId_);
    }
    return 1;
}

// Draws nothing when the sprite or its texture is missing. A tinted sprite takes the window's
// active or background colour, so it follows the activation of the window; an untinted one is
// drawn in plain white.
void CGetExpansionWnd::DrawSprite(int32_t id, const Rect& to, bool tinted) {
    vanta::ImageRecord image{};
    if (vanta::LookupUiSpriteImage(id, &image) == 0 || image.texture == nullptr) return;
    vanta::DrawImageStretched(image, to.left, to.top, to.right, to.bottom, 0.9f,
                              tinted ? (active ? activeColour : backColour) : 0xFFFFFFFF);
}

void CGetExpansionWnd::Draw() {
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    const Rect abs = GetAbsRect();
    if (vanta::FrameImageSet* set = vanta::GetFrameImageSet(1)) {
        for (const Rect& r : {category_text_.rect, list_.rect}) {
            vanta::DrawFrameImages(this, abs.left + r.left, abs.top + r.top, abs.left + r.right, abs.top + r.bottom,
                                   *set, frameColour, false, 0);
        }
    }
    // These two lookups serve for the sizes, as DrawSprite looks the images up again. A rule 2
    // pixels high gets the edges top + 50 and top + 51.
    vanta::ImageRecord rule{}, divider{};
    vanta::LookupUiSpriteImage(kExpansionShopRule, &rule);
    vanta::LookupUiSpriteImage(kExpansionShopDivider, &divider);
    DrawSprite(kExpansionShopRule, Rect{abs.left, abs.top + 50, abs.right - 1, abs.top + 49 + rule.height}, true);
    const int32_t split = abs.left + menuButton_.rect.right;
    DrawSprite(kExpansionShopDivider, Rect{split, abs.top + 50, split + divider.width, abs.bottom - 1}, true);
    DrawSprite(kExpansionShopLabel, Rect{abs.left + 298, abs.top + 55, abs.left + 348, abs.top + 74}, false);
    UINumberImage::DrawNumberEx(abs.left + 415, abs.top + 265, selectedCost_, 10, 0, 0, false);
    UINumberImage::DrawNumberEx(abs.left + 440, abs.top + 30, exPoints_, 10, 0, 0, false);
}

// The position is stored before the base class closes the window, and an open menu is closed
// because this window is its target. With both lists emptied, the states have to be supplied again
// before the next opening.
void CGetExpansionWnd::OnClose() {
    ShopPlace().Remember(rect.left, rect.top);
    if (menuOpen_) {
        menuOpen_ = false;
        ClosePopupMenus();
    }
    menuItems_.clear();
    list_.ResetContent();
    ExpansionStateList().clear();
    ShownExpansionList().clear();
    // The flag is cleared after this one use. If it stayed set on the singleton, a later closing
    // by the player would send no close request.
    if (!closeQuietly) SendGetExpansionClose();
    closeQuietly = false;
    CCtrlDialog::OnClose();
}

// ---- openers ----

void OpenGetExpansionWnd() {
    CGetExpansionWnd& w = CGetExpansionWnd::Instance();
    if (w.IsCreated()) {
        w.Activate();
        return;
    }
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || !desktop->IsCreated()) return;
    const LayoutBox base = GetLayoutBox(ExpansionShopId(), u"BASE");
    WindowPlacement& place = ShopPlace();
    // The placement tracks the window only after Create has succeeded, which a result other than 0
    // tells.
    if (w.Create(LookupTextF("%s", "GAME_GETEXPANSION_WND").c_str(), kExpansionShopStyle,
                 place.OpenRect(base.px, base.py, base.cx, base.cy), desktop, CGetExpansionWnd::kWindowId) != 0) {
        place.Track(&w);
    }
}

// The flag must be set before Destroy, since OnClose reads it. The lists are cleared here as well
// because OnClose does not run when the window was not open, while states may already have been
// stored.
void CloseGetExpansionWnd() {
    CGetExpansionWnd& w = CGetExpansionWnd::Instance();
    if (w.IsCreated()) {
        w.closeQuietly = true;
        w.Destroy();
    }
    ExpansionStateList().clear();
    ShownExpansionList().clear();
}

bool IsGetExpansionWndOpen() { return CGetExpansionWnd::Instance().IsCreated(); }

void ResetGetExpansionPlace() { ShopPlace().Forget(); }

// The registry gets the quiet closing routine, so a closing through it sends no request to the
// server.
void RegisterGetExpansionWindow() {
    GameWindowEntry entry;
    entry.name = "CGetExpansionWnd";
    entry.close = CloseGetExpansionWnd;
    entry.isOpen = IsGetExpansionWndOpen;
    entry.blocksActions = [] { return false; };
    entry.closeOrder = window_order::kItemDetail + 10;
    entry.mapChangeCloseOrder = window_order::kMapChangeAfterFieldWindows + 110;
    RegisterGameWindow(std::move(entry));
}
