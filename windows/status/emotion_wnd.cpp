/*
 * Shows the emotion manager's entries as a scrolling grid of icons, either all in one grid (style
 * 0) or split by kind over five tabs (style 1). EmotionPaletteSlots picks the entries and pictures
 * for the visible part from a context of player facts, and the window puts them on a fixed pool of
 * icons. LayoutIcons has to run before FillIcons because it works out columns_ and rows_; topRow_
 * follows the scroll bar. Style, icon order, place and sizes are read from the settings at the
 * first open and written back at closing. Registration hooks the refresh to emotion and item
 * changes.
 */
#include "windows/status/emotion_wnd.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/own_player_checks.h"
#include "chara/own_player_stats.h"
#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "data/motion_tables.h"
#include "game/item_manager.h"
#include "game/right_menu_commands.h"
#include "services/input_snapshot.h"
#include "services/window_registry.h"
#include "session/account_flags.h"
#include "ui/framework/shortcut_slots.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/tex_font.h"

namespace {

constexpr const char* kEmotionSection = "EmotionWin";
constexpr const char* kEmotionExSection = "EmotionWinEx";
constexpr int32_t kEmotionHomeX = 225;
constexpr int32_t kEmotionHomeY = 35;
constexpr uint32_t kEmotionWndStyle = 0x12C50000;
constexpr int32_t kEmotionScrollId = 1831;
constexpr int32_t kEmotionTabsId = 1832;
constexpr int32_t kEmotionPaletteIconId = 1833;
constexpr int32_t kEmotionIconSkin = 1875;
constexpr int32_t kEmotionTabs = 5;
constexpr int32_t kEmotionStyleWidth = 424;
constexpr int32_t kEmotionStyleIcon = 9;
constexpr int32_t kEmotionIdsPerKey = 50;
constexpr int32_t kEmotionWaitFirst = 10000;
constexpr int32_t kEmotionWaitLast = 10999;
constexpr int32_t kEmotionSpecialPictures = 2;

// The geometry kept for the run; read from the settings at the first open.
// The palette's place and size under "EmotionWin"; the tabbed style's size
// under "EmotionWinEx".
struct EmotionWndGeometry {
    WindowPlacement place{kEmotionSection};
    WindowPlacement ex{kEmotionExSection};
};
EmotionWndGeometry& EmotionGeometry() {
    static EmotionWndGeometry geometry;
    return geometry;
}

void ReadEmotionGeometry() {
    EmotionWndGeometry& g = EmotionGeometry();
    // Later openings stop here, so what changed during the run is not overwritten by the stored
    // settings.
    if (!g.place.Unread()) return;
    g.place.Read(kEmotionHomeX, kEmotionHomeY);
    g.place.ReadSize(405, 240);
    CEmotionMng::Instance().style = ReadSettingInt(kEmotionSection, "Style", 1);
    // The order is loaded before the window is created, because OnCreate sorts the entries by it.
    CEmotionMng::Instance().LoadOrder();
    g.ex.ReadSize(kEmotionStyleWidth, 240);
}

// The closing's writes: style, place and both sizes.
void WriteEmotionGeometry() {
    EmotionWndGeometry& g = EmotionGeometry();
    vanta::Rect r{};
    // The position comes from the window itself, so this has to run while the window still exists;
    // OnClose calls it before the base class closes.
    CEmotionWnd::Instance().GetRect(&r);
    WriteSettingInt(kEmotionSection, "Style", CEmotionMng::Instance().style);
    g.place.Remember(r.left, r.top);
    g.place.RememberSize(g.place.width, g.place.height);
    g.ex.RememberSize(g.ex.width, g.ex.height);
}

// Gives "index", "index1", "index2" and so on: the first key has no number.
std::string EmotionIndexKey(int32_t n) { return n == 0 ? std::string("index") : "index" + std::to_string(n); }

std::string EmotionPicture(const char* format, int32_t value) {
    // Large enough for the formats used here: the longest, "EM_%d_OFF.TGA" with an
    // eleven-character number, takes 22 characters and the terminator.
    char name[32];
    std::snprintf(name, sizeof name, format, value);
    return name;
}

// Entries of a kind in the manager's list (partner motions not counted).
int32_t EmotionEntriesOfKind(int32_t kind) {
    int32_t n = 0;
    for (const EmotionEntry& e : CEmotionManager::Instance().Entries()) {
        // Partner motions are left out because EmotionPaletteCount adds the manager's own count of
        // them for tab 1; counting them here too would make that tab's scroll range too long.
        const bool partner = e.id >= kPartnerMotionFirstId && e.id < kPartnerMotionFirstId + kPartnerMotions;
        if (e.kind == kind && !partner) ++n;
    }
    return n;
}

// The palette's step after an item change (the partner motions follow the
// item worn in the pet place); chained once onto the item windows' hook.
struct EmotionItemsChanged {
    std::function<void(uint32_t)> previous;
    void operator()(uint32_t mask) const {
        // The handler that was installed before runs first, so chaining takes nothing away from
        // it. Refresh does nothing while the palette is closed.
        if (previous) previous(mask);
        CEmotionWnd::Instance().Refresh();
    }
};

}  // namespace

// ---- the grid rules ----

EmotionPaletteContext CurrentEmotionPaletteContext() {
    // Gathers the player facts once per fill, which keeps EmotionPaletteSlots free of lookups of
    // the player. With no own character, race and waitMotion keep their initial values and the
    // player-bound rules below are skipped.
    EmotionPaletteContext c;
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    if (CMyPlayerChara* me = manager != nullptr ? manager->GetMyPlayerChara() : nullptr) {
        c.hasOwnPlayer = true;
        c.race = me->GetBaseInfo().race;
        c.waitMotion = me->GetBattleInfo().waitMotion;
    }
    c.loopOn = GetOwnPlayerStats().emotionLoop == -1;
    c.specialAllowed = IsChannelFeatureAllowed() != 0;
    c.specialPictures = (GetAccountFlags() & kEmotionSpecialPictures) != 0;
    c.partnerHasMotion = [](int32_t index) { return CEmotionManager::Instance().PartnerHasMotion(index); };
    return c;
}

// A width below 27 plus one pitch gives zero columns, which the callers treat as no grid; the
// lower bound keeps a narrower window from giving a negative count.
int32_t EmotionPaletteColumns(int32_t width) { return std::max(0, (width - 27) / kEmotionIconPitch); }

int32_t EmotionPaletteRows(int32_t height, int32_t style, int32_t tabHeight) {
    // The 22 pixels are the part above the icons; the tabbed style also loses the tab strip. A
    // height of 240 leaves 218 pixels untabbed, or 201 with tabs 17 high.
    const int32_t usable = height - 22 - (style == 1 ? tabHeight : 0);
    return std::max(0, usable / kEmotionIconPitch);
}

vanta::Point EmotionPaletteSlotPlace(int32_t k, int32_t columns, int32_t style) {
    // Slots run left to right, then down: with 5 columns, slot 7 is in column 2 of row 1. Zero
    // columns must return early, since the lines below divide by the count.
    if (columns <= 0) return vanta::Point{9, style == 1 ? 42 : 22};
    return vanta::Point{(k % columns) * kEmotionIconPitch + 9, (style == 1 ? 42 : 22) + (k / columns) * kEmotionIconPitch};
}

int32_t EmotionPaletteCount(int32_t style, int32_t tab) {
    CEmotionManager& manager = CEmotionManager::Instance();
    if (style == 0) return manager.GetCommandCount();
    // Tab numbers equal entry kinds, and tab 1 holds the partner motions as well, counted by the
    // manager and not by kind.
    if (tab == 1) return EmotionEntriesOfKind(1) + manager.GetPartnerMotionCount();
    return EmotionEntriesOfKind(tab);
}

// Walks the entries once in the manager's order. Filtered entries are dropped before passed is
// raised, so scrolling skips only entries that would be shown: with topRow 2 and 5 columns the
// first ten accepted entries are passed over and the eleventh fills slot 0. The walk ends when
// columns * rows slots are full.
std::vector<EmotionPaletteSlot> EmotionPaletteSlots(int32_t style, int32_t tab, int32_t topRow, int32_t columns,
                                                    int32_t rows, const EmotionPaletteContext& context) {
    std::vector<EmotionPaletteSlot> slots;
    if (columns <= 0 || rows <= 0) return slots;
    const auto capacity = static_cast<size_t>(columns) * static_cast<size_t>(rows);
    // Computed in 64 bits so that a large row number cannot overflow; a negative top row counts as
    // zero.
    const int64_t first = static_cast<int64_t>(std::max(topRow, 0)) * columns;
    // Tabs 2 to 4 take a short path: ownership comes straight from the entry, and the wait,
    // partner and special rules are not applied.
    const bool tableTab = style == 1 && tab >= 2 && tab <= 4;
    CEmotionManager& manager = CEmotionManager::Instance();
    int64_t passed = 0;
    for (const EmotionEntry& e : manager.Entries()) {
        if (slots.size() >= capacity) break;
        if (e.kind == -1 || e.kind == -2) continue;
        if (style == 1 && e.kind != tab) continue;
        EmotionPaletteSlot slot;
        slot.id = e.id;
        if (tableTab) {
            if (passed++ < first) continue;
            slot.owned = e.owned;
            if (e.id == kLoopEmotionId && context.hasOwnPlayer && context.loopOn) slot.picture = EmotionPicture("EM_%d_ON.TGA", 99);
            slots.push_back(std::move(slot));
            continue;
        }
        // The filter records which rule let the entry through, so the picture can be chosen later
        // without repeating the range tests.
        enum { kPlain, kWait, kPartner, kSpecial } mark = kPlain;
        if (e.id >= kEmotionWaitFirst && e.id <= kEmotionWaitLast && context.hasOwnPlayer) {
            const WaitMotionEntry* w = CWaitMotionContainer::Instance().Find(e.id);
            // The race is a bit number in the availability mask: race 3 tests bit 3. It is held to
            // 0..31 because shifting a 32-bit value by more is undefined.
            const int32_t race = std::clamp(context.race, 0, 31);
            if (w == nullptr || !(w->availability >> race & 1u)) continue;
            mark = kWait;
        } else if (e.id >= kPartnerMotionFirstId && e.id < kPartnerMotionFirstId + kPartnerMotions) {
            // An empty function would throw when called, so a context without this callback simply
            // shows no partner motions.
            if (!context.partnerHasMotion || !context.partnerHasMotion(e.id - kPartnerMotionFirstId)) continue;
            mark = kPartner;
        } else if (e.id >= kSpecialMotionFirstId && e.id < kSpecialMotionFirstId + kSpecialMotions) {
            if (!context.specialAllowed) continue;
            mark = kSpecial;
        }
        if (passed++ < first) continue;
        if (e.kind == 1) {
            const int32_t value = CMotionContainer::Instance().GetValue(e.id);
            // For kind 1 ownership belongs to the action behind the motion, not to the entry; a
            // negative value means no action has to be owned.
            slot.owned = value < 0 || manager.IsActionOwned(value);
        } else {
            slot.owned = e.owned;
        }
        switch (mark) {
            case kWait: {
                const WaitMotionEntry* w = CWaitMotionContainer::Instance().Find(e.id);
                if (w == nullptr || w->id < 0) {
                    // Tells FillIcons to show the icon but leave its id, picture and badge as they
                    // are.
                    slot.keep = true;
                } else {
                    // The wait motion in use gets the ON picture, the others OFF; value6 supplies
                    // the number in the file name.
                    slot.picture = EmotionPicture(context.waitMotion == w->id ? "EM_%d_ON.TGA" : "EM_%d_OFF.TGA", w->value6);
                }
                break;
            }
            // Picture numbers start at 1 for id 20000: 20000 - 19999 gives "PLM_01.tga".
            case kPartner: slot.picture = EmotionPicture("PLM_%02d.tga", e.id - 19999); break;
            case kSpecial:
                // With the account flag the first special motion has picture 2088 and any other
                // 2089; without it they share one picture.
                slot.picture = context.specialPictures ? EmotionPicture("EM_%d.tga", e.id == kSpecialMotionFirstId ? 2088 : 2089)
                                                       : std::string("EM_OTPex.tga");
                break;
            case kPlain:
                if (e.id == kLoopEmotionId && context.hasOwnPlayer && context.loopOn) slot.picture = EmotionPicture("EM_%d_ON.TGA", 99);
                break;
        }
        slots.push_back(std::move(slot));
    }
    return slots;
}

int32_t EmotionPaletteWheel(int32_t position, int32_t delta, int32_t rangeEnd, int32_t page) {
    // The cast restores the sign of a delta that came as an unsigned 16-bit word: 65416 becomes
    // -120. One notch is 120, and a smaller turn leaves the position alone.
    const int32_t steps = static_cast<int16_t>(delta) / 120;
    if (steps == 0) return position;
    int32_t next = position;
    if (steps > 0) {
        if (position != 0) next = std::max(position - steps, 0);
    } else if (position < rangeEnd) {
        next = std::min(rangeEnd, position - steps);
    }
    // The last position still shows a full page. With rangeEnd 10 and page 4 the limit is 6, so
    // two notches down from 5 reach 7 and are cut to 6.
    return std::clamp(next, 0, std::max(rangeEnd - page, 0));
}

// ---- the order in the settings ----

CEmotionMng& CEmotionMng::Instance() {
    static CEmotionMng mng;
    return mng;
}

std::vector<int32_t> ParseEmotionOrderIds(std::string_view value) {
    std::vector<int32_t> ids;
    while (!value.empty()) {
        const size_t comma = value.find(',');
        const std::string_view piece = value.substr(0, comma);
        int32_t id = 0;
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), id);
        // The whole piece must be a number in range, otherwise it is dropped without stopping the
        // rest: "5,,7a,12," gives 5 and 12. The comma SaveOrder leaves at the end adds nothing.
        if (!piece.empty() && error == std::errc{} && end == piece.data() + piece.size()) ids.push_back(id);
        if (comma == std::string_view::npos) break;
        value.remove_prefix(comma + 1);
    }
    return ids;
}

void CEmotionMng::LoadOrder() {
    std::vector<int32_t> ids;
    int32_t keys = 0;
    for (int32_t n = 0;; ++n) {
        char value[kSettingTextSize] = {};
        ReadSettingString(kEmotionSection, EmotionIndexKey(n).c_str(), value, "");
        // The first missing or empty key ends the list, so keys after a gap are not read.
        if (value[0] == '\0') break;
        ++keys;
        const std::vector<int32_t> listed = ParseEmotionOrderIds(value);
        ids.insert(ids.end(), listed.begin(), listed.end());
    }
    // With nothing stored the manager keeps the order it has.
    if (keys == 0) return;
    CEmotionManager::Instance().ApplyOrder(ids);
}

void CEmotionMng::SaveOrder() {
    std::string text;
    int32_t count = 0, key = 0;
    for (const EmotionEntry& e : CEmotionManager::Instance().Entries()) {
        // Hidden entries and those of the tabs 2 to 4 are not part of the stored order; neither
        // are kind 0 entries for which the container gives an icon number.
        if (e.kind == 2 || e.kind == 3 || e.kind == 4 || e.kind == -1 || e.kind == -2) continue;
        if (e.kind == 0 && CEmotionContainer::Instance().GetNumberOfIcon(e.id) >= 0) continue;
        text += std::to_string(e.id) + ",";
        // A key takes 50 ids, then the next one begins: 120 ids go to "index" and "index1" with 50
        // each, and the remaining 20 are written to "index2" after the loop.
        if (++count % kEmotionIdsPerKey == 0) {
            WriteSettingString(kEmotionSection, EmotionIndexKey(key++).c_str(), text.c_str());
            text.clear();
        }
    }
    if (!text.empty()) WriteSettingString(kEmotionSection, EmotionIndexKey(key).c_str(), text.c_str());
}

// ---- the window ----

CEmotionWnd& CEmotionWnd::Instance() {
    static CEmotionWnd window;
    return window;
}

// No selection, or tabs not created yet, counts as the first tab.
int32_t CEmotionWnd::SelectedTab() const { return tabs_.IsCreated() ? std::max(tabs_.GetCurSel(), 0) : 0; }

int32_t CEmotionWnd::GetEmotionCount() const {
    return EmotionPaletteCount(CEmotionMng::Instance().style, SelectedTab());
}

int32_t CEmotionWnd::OnCreate() {
    scrollBar_.Create(0, vanta::Rect{0, 0, 16, 40}, this, kEmotionScrollId);
    scrollBar_.SetImages(97);
    tabs_.Create(vanta::kStyleVisible, vanta::Rect{1, 21, 422, 38}, this, kEmotionTabsId);
    tabs_.tabWidth = 72;
    tabs_.tabHeight = 17;
    tabs_.pageImage = ImageRecord{};  // the icons sit right below the tabs
    tabs_.SetTabCount(kEmotionTabs);
    for (int32_t i = 0; i < kEmotionTabs; ++i) {
        vanta::CTabCtrl::Tab tab;
        // Pictures come in pairs, the selected one first: tab 2 uses 1907 when selected and 1908
        // otherwise. The disabled state shares the normal picture.
        vanta::LookupUiSpriteImage(1904 + 2 * i, &tab.normal);
        vanta::LookupUiSpriteImage(1903 + 2 * i, &tab.selected);
        vanta::LookupUiSpriteImage(1904 + 2 * i, &tab.disabled);
        tabs_.SetTabImages(i, tab);
    }
    tabs_.SetCurSel(0);
    // The whole pool is created once; from then on icons are only moved, filled, shown or hidden.
    for (CEmotionIcon& icon : icons_) {
        icon.Create(vanta::kStyleVisible, vanta::Rect{0, 0, 36, 36}, this, kEmotionPaletteIconId);
        icon.SetSkin(kEmotionIconSkin);
        icon.preview = 1;
    }
    topRow_ = 0;
    // The order of these steps matters. ApplyStyle gives the window its final size, from which
    // LayoutIcons derives the grid; the sort comes before FillIcons, which follows the manager's
    // order; the scroll range needs the column and row counts.
    ApplyStyle();
    CEmotionManager::Instance().SortByOrder();
    LayoutIcons();
    PlaceScrollBar();
    FillIcons();
    UpdateScrollRange();
    return CCtrlDialog::OnCreate();
}

void CEmotionWnd::ApplyStyle() {
    EmotionWndGeometry& g = EmotionGeometry();
    SetWindowPos(0, g.place.x, g.place.y, 0, 0, vanta::kMoveOnly);
    const int32_t icon = GetButtonIconIndex(vanta::kStyleIcon9);
    if (CEmotionMng::Instance().style == 1) {
        // The current size still belongs to the untabbed style and is stored before the resize
        // below, or switching back could not restore it.
        g.place.KeepSize(Width(), Height());
        SetWindowPos(0, 0, 0, kEmotionStyleWidth, g.ex.height, vanta::kSizeOnly);
        tabs_.ShowWindow(1);
        if (icon >= 0) BtnIcon(icon)->Set(kEmotionStyleIcon, BtnIcon(icon)->rect, 193);
    } else {
        g.ex.KeepSize(Width(), Height());
        SetWindowPos(0, 0, 0, g.place.width, g.place.height, vanta::kSizeOnly);
        tabs_.ShowWindow(0);
        if (icon >= 0) BtnIcon(icon)->Set(kEmotionStyleIcon, BtnIcon(icon)->rect, 197);
    }
}

void CEmotionWnd::LayoutIcons() {
    const int32_t style = CEmotionMng::Instance().style;
    columns_ = EmotionPaletteColumns(Width());
    rows_ = EmotionPaletteRows(Height(), style, tabs_.IsCreated() ? tabs_.Height() : 0);
    if (columns_ == 0) return;
    SetCaptionFont(vanta::GetTexFont(columns_ > 2 ? 3 : 0));
    // Places depend on the slot number alone, not on topRow_: scrolling changes what the icons
    // show, not where they are.
    const int32_t count = std::min(GetEmotionCount(), kEmotionIconSlots);
    for (int32_t k = 0; k < count; ++k) {
        const vanta::Point at = EmotionPaletteSlotPlace(k, columns_, style);
        Icon(k).SetWindowPos(0, at.x, at.y, 0, 0, vanta::kMoveOnly);
    }
}

void CEmotionWnd::PlaceScrollBar() {
    const bool tabbed = CEmotionMng::Instance().style == 1;
    const int32_t tabHeight = tabbed && tabs_.IsCreated() ? tabs_.Height() : 0;
    // Whatever the height, the bar stops short of the lower edge: 240 pixels give a bar of 209
    // untabbed, or 192 with tabs 17 high.
    const int32_t height = std::max(Height() - 16 - tabHeight - 15, 0);
    scrollBar_.SetWindowPos(0, Width() - 25, tabbed ? 41 : 21, 16, height, vanta::kPlaceOnly);
}

void CEmotionWnd::FillIcons() {
    const std::vector<EmotionPaletteSlot> slots = EmotionPaletteSlots(
        CEmotionMng::Instance().style, SelectedTab(), topRow_, columns_, rows_, CurrentEmotionPaletteContext());
    // k lives on after the first loop so that the second hides just the icons left without a slot.
    size_t k = 0;
    for (; k < slots.size() && k < icons_.size(); ++k) {
        CEmotionIcon& icon = icons_[k];
        const EmotionPaletteSlot& slot = slots[k];
        icon.ShowWindow(1);
        if (slot.keep) continue;
        icon.SetEmotionId(slot.id);
        // An empty name loads no file after SetEmotionId; a file that cannot be loaded is replaced
        // by the default picture.
        if (!slot.picture.empty() && !icon.SetFile(slot.picture.c_str(), kIconSkillArchive)) icon.SetDefaultPicture();
        icon.badgeValue = slot.owned ? 1 : 0;
        icon.hasContent = slot.owned ? 1 : 0;
    }
    for (; k < icons_.size(); ++k) icons_[k].ShowWindow(0);
}

void CEmotionWnd::UpdateScrollRange() {
    const int32_t count = GetEmotionCount();
    // Rounded up so that a partly filled last row can be reached: 23 entries in 5 columns make 5
    // rows. With 3 rows visible the position can go up to 2.
    const int32_t end = columns_ > 0 ? (count + columns_ - 1) / columns_ : 0;
    scrollBar_.SetRange(0, end);
    scrollBar_.page = std::max(rows_, 1);
    scrollBar_.SetPos(std::clamp(scrollBar_.position, 0, std::max(end - rows_, 0)));
    scrollBar_.UpdateThumb();
}

void CEmotionWnd::Refresh() {
    if (!IsCreated()) return;
    LayoutIcons();
    PlaceScrollBar();
    FillIcons();
    // May pull the position back when the list got shorter. Update then sees that it differs from
    // topRow_ and fills the icons again.
    UpdateScrollRange();
}

int32_t CEmotionWnd::Update() {
    if (IsVisible() && GetActiveWindow() == this) {
        // Dragging the bar changes only its position; this comparison on each frame is what makes
        // the icons follow. It is done only while the window is visible and active.
        if (scrollBar_.position != topRow_) {
            topRow_ = scrollBar_.position;
            FillIcons();
        }
        if (const int32_t delta = GetMouseWheelDelta(); delta != 0) {
            platform::Point p{};
            GetMousePos(&p);
            ScrollByWheel(delta, p.x, p.y);
        }
    }
    return CCtrlDialog::Update();
}

// The turn is read by the frame update (once, whichever control holds the
// focus); the routed message only keeps it from reaching the field's camera.
int32_t CEmotionWnd::OnMouseWheel(uint32_t, int32_t, int32_t x, int32_t y) {
    return GetAbsRect().Contains(vanta::Point{x, y}) ? 1 : 0;
}

int32_t CEmotionWnd::ScrollByWheel(int32_t delta, int32_t x, int32_t y) {
    if (!GetAbsRect().Contains(vanta::Point{x, y})) return 0;
    // A turn over the window counts as handled even when it is too small to scroll; outside the
    // window the result is 0.
    if (static_cast<int16_t>(delta) / 120 == 0) return 1;
    const int32_t end = scrollBar_.max;
    scrollBar_.SetPos(EmotionPaletteWheel(scrollBar_.position, delta, end, rows_));
    // Set together with the bar, so the next frame finds no difference and does not fill the icons
    // a second time.
    topRow_ = scrollBar_.position;
    Refresh();
    return 1;
}

void CEmotionWnd::OnSizing(int32_t* width, int32_t* height) {
    // The tabbed style can be resized only in height; the other may be 122 to 424 wide. The height
    // limits of 128 to 424 apply to both.
    if (CEmotionMng::Instance().style == 1) {
        *width = kEmotionStyleWidth;
    } else {
        *width = std::clamp(*width, 122, kEmotionStyleWidth);
    }
    *height = std::clamp(*height, 128, 424);
}

void CEmotionWnd::OnSize(int32_t type, int32_t width, int32_t height) {
    CCtrlDialog::OnSize(type, width, height);
    // Sizes that arrive before OnCreate has made the scroll bar are passed over, since there is no
    // grid to lay out yet.
    if (scrollBar_.IsCreated()) Refresh();
}

int32_t CEmotionWnd::OnButtonIcon(int32_t type) {
    if (type != kEmotionStyleIcon) return CCtrlDialog::OnButtonIcon(type);
    CEmotionMng& mng = CEmotionMng::Instance();
    mng.style = mng.style == 0 ? 1 : 0;
    vanta::Rect r{};
    GetRect(&r);
    // ApplyStyle moves the window to the kept place, so the current position is stored first;
    // otherwise a window that was moved would jump back on a style change.
    EmotionGeometry().place.Keep(r.left, r.top);
    ApplyStyle();
    Refresh();
    return 1;
}

int32_t CEmotionWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // For a drop, lParam is taken as an emotion id, and only an id the manager knows causes a
    // refresh. The message still goes on to the base class.
    const bool dropped = message == kIconDropMessage && CEmotionManager::Instance().Find(static_cast<int32_t>(lParam));
    if (dropped || message == vanta::kTabSelectionMessage) Refresh();
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

void CEmotionWnd::OnClose() {
    WriteEmotionGeometry();
    CEmotionMng::Instance().SaveOrder();
    CCtrlDialog::OnClose();
}

void OpenEmotionWnd() {
    ReadEmotionGeometry();
    EmotionWndGeometry& g = EmotionGeometry();
    // Raises sizes that were stored too small before they are used: at least 120 by 120 for the
    // plain palette, and 424 by 150 for the tabbed style.
    g.place.KeepSize(std::max(g.place.width, 120), std::max(g.place.height, 120));
    g.ex.KeepSize(std::max(g.ex.width, kEmotionStyleWidth), std::max(g.ex.height, 150));
    CEmotionWnd& window = CEmotionWnd::Instance();
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    g.place.ClampToDesktop(g.place.width, g.place.height);
    // The window is created in the untabbed size even when the tabbed style is set: ApplyStyle,
    // called from OnCreate, stores the size it finds as the untabbed one and then resizes.
    window.Create(LookupTextF("%s", "GAME_EMOTION_TITLE").c_str(), kEmotionWndStyle,
                  vanta::Rect{g.place.x, g.place.y, g.place.x + g.place.width, g.place.y + g.place.height},
                  vanta::CCtrlBase::GetDesktop(), kEmotionWndId);
    if (window.IsCreated()) g.place.Track(&window, WriteEmotionGeometry);
}

void CloseEmotionWnd() {
    if (CEmotionWnd::Instance().IsCreated()) CEmotionWnd::Instance().Destroy();
}

void ToggleEmotionWnd() {
    if (IsEmotionWndOpen()) {
        CloseEmotionWnd();
    } else {
        OpenEmotionWnd();
    }
}

bool IsEmotionWndOpen() { return CEmotionWnd::Instance().IsCreated(); }

void ResetEmotionWndPos() {
    if (IsEmotionWndOpen()) {
        // An open window is moved at once; for a closed one the home place is kept for the next
        // opening.
        CEmotionWnd::Instance().SetWindowPos(0, kEmotionHomeX, kEmotionHomeY, 0, 0, vanta::kMoveOnly);
    } else {
        EmotionGeometry().place.Keep(kEmotionHomeX, kEmotionHomeY);
    }
}

void RegisterEmotionWnd() {
    GameWindowEntry entry;
    entry.name = "EmotionWnd";
    entry.close = CloseEmotionWnd;
    entry.isOpen = IsEmotionWndOpen;
    entry.blocksActions = [] { return false; };
    entry.closeOrder = 100;
    RegisterGameWindow(std::move(entry));
    RegisterWindowAction("OpenEmotionWnd", OpenEmotionWnd);
    RegisterWindowAction("CloseEmotionWnd", CloseEmotionWnd);
    RegisterWindowAction("ToggleEmotionWnd", ToggleEmotionWnd);
    RegisterWindowAction("ResetEmotionWndPosition", ResetEmotionWndPos);
    // The palette follows every change of the owned emotions and actions.
    GetEmotionHooks().refreshIcons = [] {
        CEmotionWnd::Instance().Refresh();
        // The shortcut bars show emotions too, so they are refreshed even when the palette is
        // closed and its own Refresh returns at once.
        RefreshShortcutIcons(0xFFFFFFFFu);
    };
    ItemWindowHooks& items = GetItemWindowHooks();
    // The type test makes a second registration harmless: without it the handler would wrap
    // itself, and each item change would refresh the palette twice.
    if (items.itemsChanged.target<EmotionItemsChanged>() == nullptr) items.itemsChanged = EmotionItemsChanged{items.itemsChanged};
    // The own character's menu entry "GAME_RMENU_EMOTION".
    GetMenuCommandHooks().openEmotionWindow = OpenEmotionWnd;
}
