/*
 * Builds, fills and draws the two knight war gauge windows, a military one with two foldable areas
 * and a world one. Both show the shared gauge record: Refresh copies it into labels, tooltips and
 * the window height, while Draw reads it again for the bars and pictures. After a change of the
 * record Refresh therefore has to run, or the texts fall behind the pictures. The base class holds
 * the layout lookup, the bar drawing, the tooltip registration and the kept place. The open
 * functions close the other window first, so the two are not shown side by side.
 */
#include "windows/war/knight_war_gauge_wnd.h"

#include <algorithm>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/misc_tables.h"
#include "services/window_registry.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/war/knight_war_gauge.h"
#include "windows/war/war_layout.h"
#include "windows/war/war_window_entries.h"

using vanta::Rect;

namespace knight_war_gauge_wnd {
namespace {

constexpr uint32_t kGaugeStyle = 0x12C00000;
constexpr uint32_t kGaugeText = 0xFF86411F;
constexpr uint32_t kSecondSetTag = 0xFFFF0033;
constexpr uint32_t kSecondSetText = 0xFF0099FF;
constexpr int32_t kGaugeIcon = 2979;
constexpr int32_t kGaugeBackground = 2980;
// First of four sprites, one for each bar position (2983..2986). The three bases after it work the
// same way, so the four runs fill 2983..2998 without a gap.
constexpr int32_t kMilitaryBar = 2983;
constexpr int32_t kMilitaryBarIcon = 2987;
constexpr int32_t kWorldBar = 2991;
constexpr int32_t kWorldBarIcon = 2995;
constexpr int32_t kNoWorldPicture = 2999;
// The group number is added to this: group 0 gives the same sprite as kNoWorldPicture, and groups
// 1..4 give 3000..3003, just below kWorldPicture.
constexpr int32_t kGroupMark = 2999;
constexpr int32_t kWorldPicture = 3004;
constexpr int32_t kSeparator = 1078;
constexpr int32_t kMilitaryMinBar = 34;
constexpr int32_t kWorldMinBar = 48;
// Pixels by which the military window's world area gets shorter when there is no second world.
constexpr int32_t kNoWorldShift = 48;
constexpr int32_t kBonusSeparatorY = 252;
constexpr int32_t kWorldSeparatorY = 178;
constexpr size_t kTipChars = 63;
constexpr int32_t kMilitaryCloseOrder = 357;
constexpr int32_t kWorldCloseOrder = 358;

// A static's rectangle: the layout box moved by (-4, -4).
Rect StaticRect(Rect r, int32_t dy = 0) { return MovedRect(r, -4, -4 + dy); }

// A label made with shown = false still gets its place, font and colours, so Refresh can later
// just switch it on with ShowGaugeLabel.
void MakeGaugeLabel(vanta::CStatic& s, vanta::CCtrlBase* parent, const Rect& r, int32_t id,
                    const std::u16string& text = {}, uint32_t colour = kGaugeText, bool shown = true) {
    s.Create(shown ? vanta::kStyleVisible : 0, text.c_str(), r, parent, id);
    s.SetFont(vanta::GetTexFont(1));
    s.SetMargins(0, 0);
    s.textColour = colour;
    s.textFormat = 0;
}

// The enabled state follows the visibility, so a hidden label is disabled as well.
void ShowGaugeLabel(vanta::CStatic& s, bool show) {
    s.ShowWindow(show ? 1 : 0);
    s.EnableWindow(show ? 1 : 0);
}

std::u16string GaugeLabelText(const vanta::CStatic& s) {
    const char16_t* t = s.GetText();
    return t != nullptr ? t : u"";
}

// SetWindowPos takes a width and a height, so the edges are converted: left 12 and right 132
// become a width of 120.
void PlaceGaugeLabel(vanta::CStatic& s, const Rect& r) {
    s.SetWindowPos(0, r.left, r.top, r.right - r.left, r.bottom - r.top, vanta::kPlaceOnly);
}

void SetFoldImages(vanta::CButton& button, bool open) {
    if (open) {
        button.SetImages(983, 985, 984);
    } else {
        button.SetImages(979, 981, 980);
    }
}

// The name is keyed by the index in the world's record, not by the world number. Without a record
// it is empty, and AnswerTip then shows no tip.
std::u16string WorldName(int32_t worldNumber) {
    const int32_t index = KnightWarWorldIndex(worldNumber);
    if (index < 0) return {};
    return LookupTextF("GAME_WORLDGAGEWND_WORLDNAME_%d", index);
}

// World number 0 has its own picture. Other numbers go through the record's index, so index 2
// gives 3006; a number without a record gives -1, which the Draw methods skip.
int32_t WorldPictureOf(int32_t worldNumber) {
    if (worldNumber == 0) return kNoWorldPicture;
    const int32_t index = KnightWarWorldIndex(worldNumber);
    return index >= 0 ? kWorldPicture + index : -1;
}

// The request receives a pointer into tip, not a copy made here, so tip has to outlive the call.
// The windows pass their member tip_ for this reason; a local string would leave the pointer
// dangling. Returns 0 when there is nothing to show.
int32_t AnswerTip(std::u16string& tip, std::u16string text, void* request) {
    if (request == nullptr || text.empty()) return 0;
    if (text.size() > kTipChars) text.resize(kTipChars);
    tip = std::move(text);
    static_cast<vanta::ToolTipRequest*>(request)->text = tip.c_str();
    return 1;
}

// Opens one gauge window at its kept place (centred by default), closing
// the other first; an open one is refreshed and raised.
template <class W>
void OpenGaugeWindow(W& window, const char* title) {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    // An open window stays where it is and keeps its folds; it just takes over the current record.
    if (window.IsCreated()) {
        window.Refresh();
        window.Activate();
        return;
    }
    LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(window.LayoutName()), u"BASE");
    // Without a usable BASE box in the layout the window falls back to 300 x 252.
    if (base.cx <= 0 || base.cy <= 0) base = LayoutBox{0, 0, 300, 252};
    // The centre replaces the box's own position and serves as the default for OpenRect: on a
    // desktop 1024 wide, a window of 300 starts at 362.
    base.px = (desktop->Width() - base.cx) / 2;
    base.py = (desktop->Height() - base.cy) / 2;
    const platform::Rect r = window.Place().OpenRect(base);
    window.Create(LookupTextF("%s", title).c_str(), kGaugeStyle, Rect{r.left, r.top, r.right, r.bottom}, desktop,
                  W::kWindowId);
}

}  // namespace
}  // namespace knight_war_gauge_wnd

using namespace knight_war_gauge_wnd;

// The shared part.

CKnightWarGaugeWndBase::CKnightWarGaugeWndBase(const char16_t* layout, const char* section, int32_t minBarWidth)
    : layout_(layout), place_(section), minBarWidth_(minBarWidth) {}

CKnightWarGaugeWndBase::~CKnightWarGaugeWndBase() {
    // Cleared first, so that an OnClose caused by DestroyCtrl does not store the place during
    // destruction.
    keepPlace_ = false;
    if (IsCreated()) DestroyCtrl();
}

WindowParamId CKnightWarGaugeWndBase::Layout() const { return WindowParamDoc::FindWindowId(layout_); }

Rect CKnightWarGaugeWndBase::Part(const char16_t* part, Rect fallback) const {
    return WarLayoutRect(Layout(), part, fallback);
}

int32_t CKnightWarGaugeWndBase::Int(const char16_t* path, int32_t fallback) const {
    return WarLayoutInt(Layout(), path, fallback);
}

// Has to run before DrawGauge, which uses these rectangles; both OnCreate methods call it first.
// In the fallback values the three background pieces (26..34, 34..274, 274..282) cover exactly the
// 256 pixels of the gauge itself.
void CKnightWarGaugeWndBase::ReadGaugeParts() {
    icon_ = Part(u"ICON", Rect{8, 28, 24, 44});
    bgLeft_ = Part(u"IMG_GAUGE_BG_L", Rect{26, 28, 34, 44});
    bgCentre_ = Part(u"IMG_GAUGE_BG_C", Rect{34, 28, 274, 44});
    bgRight_ = Part(u"IMG_GAUGE_BG_R", Rect{274, 28, 282, 44});
    gauge_ = Part(u"IMG_GAUGE", Rect{26, 28, 282, 44});
}

// With ownSize the right and bottom edges of r are ignored and the picture keeps its own size at
// r's corner; otherwise it is stretched to fill r. A sprite that cannot be found draws nothing.
void CKnightWarGaugeWndBase::DrawSpriteAt(int32_t id, const Rect& r, bool ownSize) const {
    ImageRecord image{};
    if (!vanta::LookupUiSpriteImage(id, &image) || image.width <= 0) return;
    const Rect abs = GetAbsRect();
    const int32_t right = ownSize ? r.left + image.width : r.right;
    const int32_t bottom = ownSize ? r.top + image.height : r.bottom;
    vanta::DrawImageStretched(image, abs.left + r.left, abs.top + r.top, abs.left + right, abs.top + bottom, 1.0f,
                              0xFFFFFFFF);
}

void CKnightWarGaugeWndBase::DrawSeparator(int32_t y) const {
    ImageRecord line{};
    if (!vanta::LookupUiSpriteImage(kSeparator, &line) || line.width <= 0) return;
    const Rect abs = GetAbsRect();
    // A line across the window, however tall the picture is.
    vanta::DrawImageStretched(line, abs.left + 1, abs.top + y, abs.right - 1, abs.top + y + std::min(line.height, 2), 1.0f,
                              frameColour);
}

// The widths follow the group order in both views. The military view also picks the sprites by
// position, while the world view picks them by the world that the group's record names.
void CKnightWarGaugeWndBase::DrawGauge(bool world) const {
    const KnightWarGauge& g = GetKnightWarGauge();
    DrawSpriteAt(kGaugeIcon, icon_, false);
    // In the fallback gauge of 256 pixels, the military minimum of 34 leaves 120 pixels to divide
    // by share, and the world minimum of 48 leaves 64.
    const std::array<KnightWarBar, 4> bars = KnightWarGaugeBars(gauge_.right - gauge_.left, minBarWidth_, g.shares);
    for (size_t k = 0; k < 4; ++k) {
        int32_t bar = kMilitaryBar + static_cast<int32_t>(k);
        int32_t icon = kMilitaryBarIcon + static_cast<int32_t>(k);
        int32_t iconWidth = 23, iconHeight = 11;
        if (world) {
            const KWarGroupRecord record = FindKWarGroupRecord(GetKWarGroupId(static_cast<int32_t>(k)));
            // A group without a world index 0..3 gets no bar, but its space stays empty, since the
            // positions were computed for all four groups beforehand. The check also keeps the
            // sprite numbers within their runs of four.
            if (record.groupId < 0 || record.groupKind < 0 || record.groupKind > 3) continue;
            bar = kWorldBar + record.groupKind;
            icon = kWorldBarIcon + record.groupKind;
            iconWidth = 43;
            iconHeight = 12;
        }
        const Rect r{gauge_.left + bars[k].left, gauge_.top, gauge_.left + bars[k].left + bars[k].width, gauge_.bottom};
        DrawSpriteAt(bar, r, false);
        // The icon starts 4 pixels into the bar, so it needs 27 pixels in the military view and 47
        // in the world view. The minimum widths of 34 and 48 make room for it even at a share of
        // 0.
        DrawSpriteAt(icon, Rect{r.left + 4, r.top + 3, r.left + 4 + iconWidth, r.top + 3 + iconHeight}, false);
    }
    // The background pieces come last and so lie over the bars. Drawn earlier, they would be
    // covered by them.
    DrawSpriteAt(kGaugeBackground, bgLeft_, false);
    DrawSpriteAt(kGaugeBackground + 1, bgCentre_, false);
    DrawSpriteAt(kGaugeBackground + 2, bgRight_, false);
}

// Removing the key before adding it lets a refresh move a tip's rectangle without registering the
// same key twice. Without a desktop or its tooltip control nothing happens.
void CKnightWarGaugeWndBase::RegisterTip(int32_t key, const Rect& r) {
    vanta::CToolTip* tips = GetDesktop() ? GetDesktop()->ToolTip() : nullptr;
    if (tips == nullptr) return;
    tips->DelTool(this, key);
    tips->AddTool(this, nullptr, &r, key);
}

void CKnightWarGaugeWndBase::RemoveTip(int32_t key) {
    if (vanta::CToolTip* tips = GetDesktop() ? GetDesktop()->ToolTip() : nullptr) tips->DelTool(this, key);
}

void CKnightWarGaugeWndBase::OnClose() {
    if (keepPlace_) place_.Remember(rect.left, rect.top);
    // The tips are registered with this window as their owner, so they are taken out before the
    // window closes.
    if (GetDesktop() && GetDesktop()->ToolTip()) GetDesktop()->ToolTip()->DelAllTools(this);
    CCtrlDialog::OnClose();
}

// The military gauge.

CMilitaryGageWnd::CMilitaryGageWnd()
    : CKnightWarGaugeWndBase(u"UI_MILITARYGAGE_WND", "MilitaryGageWin", kMilitaryMinBar) {}

// The object is built on first use and lives until exit. Creating the actual window is a separate
// step, which is why the open and close functions ask IsCreated.
CMilitaryGageWnd& CMilitaryGageWnd::Instance() {
    static CMilitaryGageWnd window;
    return window;
}

// Creates the labels of both areas at once, with those of the foldable parts hidden, so that
// folding later just shows, hides and moves existing labels. The layout gives a first rectangle
// and steps; the other rectangles are derived from these.
int32_t CMilitaryGageWnd::OnCreate() {
    ReadGaugeParts();
    // Lasts until ResumeAutoFocus further down, so a return added in between would leave the
    // automatic focus suspended.
    vanta::SuspendAutoFocus();
    const int32_t setStep = Int(u"STC_BONUS_TAG/CODE[@KEY='addy']", 168);
    const Rect setTag = Part(u"STC_BONUS_TAG", Rect{8, 96, 208, 110});
    const Rect armyTag = Part(u"STC_ARMYBONUS_TAG", Rect{16, 118, 146, 132});
    const int32_t armyStep = Int(u"STC_ARMYBONUS_TAG/CODE[@KEY='addy']", 20);
    const Rect armyText = Part(u"STC_ARMYBONUS_TEXT", Rect{24, 138, 154, 152});
    const Rect exerciseTag = Part(u"STC_EXERCISESBONUS_TAG", Rect{156, 118, 286, 132});
    const int32_t exerciseStep = Int(u"STC_EXERCISESBONUS_TAG/CODE[@KEY='addy']", 20);
    const Rect exerciseText = Part(u"STC_EXERCISESBONUS_TEXT", Rect{164, 138, 294, 152});
    for (size_t set = 0; set < 2; ++set) {
        // The second set repeats the first one lower down. With the fallback values, the last army
        // line of the second set has its top at 138 + 168 + 3 x 20 - 4 = 362.
        const int32_t dy = setStep * static_cast<int32_t>(set);
        // The first set is visible from the start and stays so; the second one waits for the bonus
        // area to open.
        const bool first = set == 0;
        MakeGaugeLabel(setTags_[set], this, StaticRect(setTag, dy), kWindowId,
                       LookupTextF("GAME_MILITARYGAGEWND_BONUSTAG_%d", static_cast<int32_t>(set)),
                       first ? kGaugeText : kSecondSetTag, first);
        MakeGaugeLabel(armyTags_[set], this, StaticRect(armyTag, dy), kWindowId,
                       LookupTextF("GAME_MILITARYGAGEWND_ARMYBONUSTAG"), kGaugeText, first);
        MakeGaugeLabel(exerciseTags_[set], this, StaticRect(exerciseTag, dy), kWindowId,
                       LookupTextF("GAME_MILITARYGAGEWND_EXERCISESBONUSTAG"), kGaugeText, first);
        for (size_t line = 0; line < 4; ++line) {
            const auto n = static_cast<int32_t>(line);
            MakeGaugeLabel(army_[set][line], this, StaticRect(armyText, dy + armyStep * n), kBonusTipKey, {},
                           first ? kGaugeText : kSecondSetText, first);
            MakeGaugeLabel(exercise_[set][line], this, StaticRect(exerciseText, dy + exerciseStep * n), kWindowId, {},
                           first ? kGaugeText : kSecondSetText, first);
        }
    }
    MakeGaugeLabel(pointTag_, this, StaticRect(Part(u"STC_POINT_TAG", Rect{8, 60, 88, 74})), kWindowId,
                   LookupTextF("GAME_MILITARYGAGEWND_POINT_TAG"));
    MakeGaugeLabel(pointText_, this, StaticRect(Part(u"STC_POINT_TEXT", Rect{92, 60, 292, 74})), kWindowId);
    MakeGaugeLabel(excellentTag_, this, StaticRect(Part(u"STC_EXCELLENT_TAG", Rect{216, 264, 292, 278})), kWindowId,
                   LookupTextF("GAME_MILITARYGAGEWND_EXCELLENTTAG"), kGaugeText, false);
    worldStep_ = Int(u"STC_WORLD/CODE[@KEY='addy']", 56);
    const Rect worldTag = Part(u"STC_WORLD", Rect{16, 276, 136, 290});
    const Rect bonusTag = Part(u"STC_WORLDBONUS_TAG", Rect{140, 276, 290, 290});
    const int32_t bonusTagStep = Int(u"STC_WORLDBONUS_TAG/CODE[@KEY='addy']", 56);
    const Rect bonusText = Part(u"STC_WORLDBONUS_TEXT", Rect{148, 292, 290, 306});
    const int32_t bonusTextStep = Int(u"STC_WORLDBONUS_TEXT/CODE[@KEY='addy']", 16);
    for (size_t k = 0; k < 2; ++k) {
        const auto n = static_cast<int32_t>(k);
        // The unshifted rectangles are kept because Refresh moves the labels from these and not
        // from where they stand. Otherwise the shifts would add up with each refresh.
        worldTagRects_[k] = StaticRect(worldTag, worldStep_ * n);
        MakeGaugeLabel(worldTags_[k], this, worldTagRects_[k], kWindowId,
                       LookupTextF("GAME_MILITARYGAGEWND_WORLDTAG_%d", n), kGaugeText, false);
        worldBonusTagRects_[k] = StaticRect(bonusTag, bonusTagStep * n);
        MakeGaugeLabel(worldBonusTags_[k], this, worldBonusTagRects_[k], kWindowId,
                       LookupTextF("GAME_MILITARYGAGEWND_WORLDBONUSTAG_%d", n), kGaugeText, false);
        for (size_t line = 0; line < 2; ++line) {
            // The column step is that of the tags, which keeps the texts below their own tag: the
            // second line of the second column has its top at 292 + 56 + 16 - 4 = 360.
            worldBonusRects_[k][line] = StaticRect(bonusText, bonusTagStep * n + bonusTextStep * static_cast<int32_t>(line));
            MakeGaugeLabel(worldBonus_[k][line], this, worldBonusRects_[k][line], kWindowId, {}, kGaugeText, false);
        }
    }
    nextWorldRect_ = StaticRect(Part(u"STC_NEXTWORLD", Rect{72, 332, 136, 346}));
    MakeGaugeLabel(nextWorld_, this, nextWorldRect_, kWindowId, LookupTextF("GAME_MILITARYGAGEWND_WORLDBONUS_NEXT_NONE"),
                   kGaugeText, false);
    worldCaptionRect_ = StaticRect(Part(u"STC_WORLD_TAG", Rect{8, 258, 208, 272}));
    MakeGaugeLabel(worldCaption_, this, worldCaptionRect_, kWindowId, LookupTextF("GAME_MILITARYGAGEWND_BONUSTAG_1"),
                   kGaugeText, false);
    // The buttons take their layout boxes as they are, without the shift by -4 that the labels
    // get.
    bonusButton_.Create(vanta::kStyleVisible, Part(u"BTN_WINCHANGE", Rect{280, 98, 290, 108}), this, kBonusButtonId);
    worldButton_.Create(vanta::kStyleVisible, Part(u"BTN_WINCHANGE2", Rect{280, 240, 290, 250}), this, kWorldButtonId);
    SetFoldImages(bonusButton_, false);
    SetFoldImages(worldButton_, false);
    vanta::ResumeAutoFocus();
    excellent_ = Part(u"IMG_EXCELLENT", Rect{232, 282, 280, 330});
    worldPicture_ = Part(u"IMG_WORLD", Rect{16, 292, 64, 340});
    // The height with both areas folded; Refresh adds the open areas to it.
    baseHeight_ = Int(u"BASE/CODE[@KEY='cy']", 252);
    // A window opened again starts folded. The flags, the rectangles and the base height all have
    // to be set before Refresh, which computes the places and the window size from them.
    bonusOpen_ = worldOpen_ = false;
    Refresh();
    return CCtrlDialog::OnCreate();
}

// With show = false just the texts change and the visibility stays as it was. With show = true a
// label is visible exactly when it has a line, so unused rows disappear.
void CMilitaryGageWnd::FillColumn(std::array<vanta::CStatic, 4>& column, const std::vector<std::u16string>& lines,
                                  bool show) {
    for (size_t i = 0; i < column.size(); ++i) {
        column[i].SetText(i < lines.size() ? lines[i].c_str() : u"");
        if (show) ShowGaugeLabel(column[i], i < lines.size());
    }
}

// Starts from a folded state each time: it drops the tips and hides the labels of both areas,
// fills the texts, then shows and places what the two flags open. Nothing from an earlier state
// has to be undone, so the method can be called after a record change or a fold click alike.
void CMilitaryGageWnd::Refresh() {
    if (!IsCreated()) return;
    const KnightWarGauge& g = GetKnightWarGauge();
    // This relies on the tip keys being consecutive numbers from kBonusTipKey to kWorld1TipKey. A
    // new key has to lie in that span to be removed here.
    for (int32_t key = kBonusTipKey; key <= kWorld1TipKey; ++key) RemoveTip(key);
    ShowGaugeLabel(setTags_[1], false);
    ShowGaugeLabel(armyTags_[1], false);
    ShowGaugeLabel(exerciseTags_[1], false);
    ShowGaugeLabel(excellentTag_, false);
    for (size_t line = 0; line < 4; ++line) {
        ShowGaugeLabel(army_[1][line], false);
        ShowGaugeLabel(exercise_[1][line], false);
    }
    for (size_t k = 0; k < 2; ++k) {
        ShowGaugeLabel(worldTags_[k], false);
        ShowGaugeLabel(worldBonusTags_[k], false);
        for (size_t line = 0; line < 2; ++line) {
            ShowGaugeLabel(worldBonus_[k][line], false);
            // Emptied because the loop further down writes positive bonuses only; an old text
            // would otherwise stay.
            worldBonus_[k][line].SetText(u"");
        }
    }
    ShowGaugeLabel(nextWorld_, false);
    ShowGaugeLabel(worldCaption_, false);
    // The point text: (the smaller of A and B, B).
    const std::u16string points = FillTextArguments(
        LookupTextF("GAME_MILITARYGAGEWND_POINT_TEXT"),
        {TextArgument::Number(std::min(g.pointA, g.pointB)), TextArgument::Number(g.pointB)});
    pointText_.SetText(points.c_str());
    // The first set is not foldable, so its labels keep their visibility and just get new texts.
    FillColumn(army_[0], KnightWarBonusLines(g.armyBits, "GAME_MILITARYGAGEWND_ARMYBONUS_"), false);
    FillColumn(exercise_[0], KnightWarBonusLines(g.exerciseBits, "GAME_MILITARYGAGEWND_EXERCISESBONUS_"), false);
    // Kept in variables because the open bonus area needs them again to decide which rows and tags
    // to show.
    const std::vector<std::u16string> army2 = KnightWarBonusLines(g.armyBits2, "GAME_MILITARYGAGEWND_ARMYBONUS_");
    const std::vector<std::u16string> exercise2 =
        KnightWarBonusLines(g.exerciseBits2, "GAME_MILITARYGAGEWND_EXERCISESBONUS_");
    FillColumn(army_[1], army2, false);
    FillColumn(exercise_[1], exercise2, false);
    for (size_t column = 0; column < 2; ++column) {
        size_t line = 0;
        for (size_t j = 0; j < 2; ++j) {
            // Entries 0 and 1 belong to the first column, 2 and 3 to the second. Values of 0 or
            // less take no line, but the text key keeps the entry's own number: with 0 and 250 in
            // a column, its first line shows text 1 with the value 2.5.
            const int32_t value = g.worldBonuses[column * 2 + j];
            if (value <= 0) continue;
            worldBonus_[column][line++].SetText(
                KnightWarWorldBonusText("GAME_MILITARYGAGEWND_WORLDBONUS_", static_cast<int32_t>(j), value).c_str());
        }
    }
    // The bonus area.
    bonusExtra_ = 0;
    SetFoldImages(bonusButton_, bonusOpen_);
    if (bonusOpen_) {
        ShowGaugeLabel(excellentTag_, true);
        // The second set needs a group. Without one, the open area shows just the tag above the
        // group mark and gets the smaller height.
        if (g.group > 0) {
            ShowGaugeLabel(setTags_[1], true);
            FillColumn(army_[1], army2, true);
            // A tag without lines below it stays hidden.
            ShowGaugeLabel(armyTags_[1], !army2.empty());
            FillColumn(exercise_[1], exercise2, true);
            ShowGaugeLabel(exerciseTags_[1], !exercise2.empty());
            RegisterTip(kBonusTipKey, army_[1][0].rect);
            RegisterTip(kGroupTipKey, excellent_);
            // The area is as tall as its content: with the fallback values 160 pixels with
            // exercise bonuses, 120 without them and 84 without a group.
            bonusExtra_ = g.exerciseBits2 != 0 ? Int(u"BASE/CODE[@KEY='max_Y']", 160) : Int(u"BASE/CODE[@KEY='army_Y']", 120);
        } else {
            bonusExtra_ = Int(u"BASE/CODE[@KEY='none_Y']", 84);
        }
    }
    // Stored apart from bonusExtra_, which alone moves the world area down, while extraHeight_
    // also takes in the height of the world area.
    extraHeight_ = bonusExtra_;
    // The world area, below the bonus area.
    SetFoldImages(worldButton_, worldOpen_);
    if (worldOpen_) {
        const bool noSecond = g.world2 < 1;
        // The same shift goes into the label places, the tip of the first world and the window
        // height, so these have to change together.
        const int32_t up = noSecond ? -kNoWorldShift : 0;
        PlaceGaugeLabel(worldCaption_, MovedRect(worldCaptionRect_, 0, bonusExtra_));
        PlaceGaugeLabel(worldTags_[0], MovedRect(worldTagRects_[0], 0, bonusExtra_ + up));
        PlaceGaugeLabel(worldTags_[1], MovedRect(worldTagRects_[1], 0, bonusExtra_));
        PlaceGaugeLabel(worldBonusTags_[0], MovedRect(worldBonusTagRects_[0], 0, bonusExtra_));
        PlaceGaugeLabel(worldBonusTags_[1], MovedRect(worldBonusTagRects_[1], 0, bonusExtra_ + up));
        PlaceGaugeLabel(nextWorld_, MovedRect(nextWorldRect_, 0, bonusExtra_ + up));
        for (size_t line = 0; line < 2; ++line) {
            PlaceGaugeLabel(worldBonus_[0][line], MovedRect(worldBonusRects_[0][line], 0, bonusExtra_ + up));
            PlaceGaugeLabel(worldBonus_[1][line], MovedRect(worldBonusRects_[1][line], 0, bonusExtra_));
        }
        ShowGaugeLabel(worldCaption_, !noSecond);
        ShowGaugeLabel(worldTags_[0], true);
        ShowGaugeLabel(worldTags_[1], true);
        ShowGaugeLabel(worldBonusTags_[0], !noSecond);
        ShowGaugeLabel(worldBonusTags_[1], true);
        for (size_t line = 0; line < 2; ++line) {
            ShowGaugeLabel(worldBonus_[0][line], true);
            ShowGaugeLabel(worldBonus_[1][line], !noSecond);
        }
        // A next world of -1 has neither a name nor a picture, so this label takes their place.
        ShowGaugeLabel(nextWorld_, g.world1 == -1);
        const Rect picture2 = MovedRect(worldPicture_, 0, bonusExtra_);
        RegisterTip(kWorld2TipKey, picture2);
        // Has to match the place where Draw puts the first world's picture: with a step of 56 it
        // lies 56 pixels below the other one, or 8 when the area is shortened.
        RegisterTip(kWorld1TipKey, MovedRect(picture2, 0, worldStep_ + up));
        extraHeight_ += Int(u"BASE/CODE[@KEY='wbonus_Y']", 120) + up;
    }
    // Computed from the base height and not from the current one, so folding shrinks the window
    // again. With the fallback values and both areas at their tallest it is 252 + 160 + 120 = 532.
    SetWindowPos(0, 0, 0, Width(), baseHeight_ + extraHeight_, vanta::kSizeOnly);
}

// The buttons just flip their flag and leave the rest to Refresh. Other ids return 0 as not
// handled.
int32_t CMilitaryGageWnd::OnCommand(int32_t id) {
    if (id == kBonusButtonId) {
        bonusOpen_ = !bonusOpen_;
    } else if (id == kWorldButtonId) {
        worldOpen_ = !worldOpen_;
    } else {
        return 0;
    }
    Refresh();
    return 1;
}

void CMilitaryGageWnd::Draw() {
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    const KnightWarGauge& g = GetKnightWarGauge();
    DrawGauge(false);
    if (bonusOpen_) {
        DrawSeparator(kBonusSeparatorY);
        // Group 0 also has a mark, the sprite kGroupMark itself; group 3 gives 3002. A negative
        // group draws none.
        if (g.group >= 0) DrawSpriteAt(kGroupMark + g.group, excellent_, true);
    }
    if (worldOpen_) {
        // bonusExtra_ comes from the last Refresh, which placed the labels with it, so the line
        // and the pictures move down together with them.
        DrawSeparator(kBonusSeparatorY + bonusExtra_);
        const Rect picture2 = MovedRect(worldPicture_, 0, bonusExtra_);
        const int32_t second = WorldPictureOf(g.world2);
        if (second >= 0) DrawSpriteAt(second, picture2, true);
        const int32_t first = WorldPictureOf(g.world1);
        const int32_t shift = worldStep_ - (g.world2 == 0 ? kNoWorldShift : 0);
        if (first >= 0) DrawSpriteAt(first, MovedRect(picture2, 0, shift), true);
    }
}

// Answers for the keys registered in Refresh and passes others to the base class. The texts go
// through tip_, which keeps them alive after the return.
int32_t CMilitaryGageWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    const KnightWarGauge& g = GetKnightWarGauge();
    static constexpr const char* kGroupKeys[] = {"GAME_SMSG_KNIGHTWAR_EAST_GRP", "GAME_SMSG_KNIGHTWAR_WEST_GRP",
                                                 "GAME_SMSG_KNIGHTWAR_SOUTH_GRP", "GAME_SMSG_KNIGHTWAR_NORTH_GRP"};
    switch (key) {
        case kBonusTipKey:
            return bonusOpen_ ? AnswerTip(tip_, LookupTextF("GAME_MILITARYGAGEWND_HELP_BONUS"), request) : 0;
        case kGroupTipKey:
            // Groups count from 1 and the key table from 0; the range check keeps the index within
            // its four entries.
            return g.group >= 1 && g.group <= 4 ? AnswerTip(tip_, LookupTextF("%s", kGroupKeys[g.group - 1]), request) : 0;
        case kWorld2TipKey: return AnswerTip(tip_, WorldName(g.world2), request);
        case kWorld1TipKey: return AnswerTip(tip_, WorldName(g.world1), request);
        default: return CCtrlDialog::GetToolTip(key, request, extra);
    }
}

std::u16string CMilitaryGageWnd::PointText() const { return GaugeLabelText(pointText_); }
std::u16string CMilitaryGageWnd::ArmyLine(size_t set, size_t line) const { return GaugeLabelText(army_[set][line]); }
std::u16string CMilitaryGageWnd::ExerciseLine(size_t set, size_t line) const {
    return GaugeLabelText(exercise_[set][line]);
}
std::u16string CMilitaryGageWnd::WorldBonusLine(size_t column, size_t line) const {
    return GaugeLabelText(worldBonus_[column][line]);
}

// The world gauge.

CWorldGageWnd::CWorldGageWnd() : CKnightWarGaugeWndBase(u"UI_WORLDGAGE_WND", "WorldGageWin", kWorldMinBar) {}

CWorldGageWnd& CWorldGageWnd::Instance() {
    static CWorldGageWnd window;
    return window;
}

// The labels are all visible from the start, since this window has nothing to fold. In the
// fallback values the step of 126 between the tags is also the distance between the two pictures,
// at 64 and 190.
int32_t CWorldGageWnd::OnCreate() {
    ReadGaugeParts();
    vanta::SuspendAutoFocus();
    const Rect tag = Part(u"STC_WORLD", Rect{72, 64, 172, 78});
    const int32_t tagStep = Int(u"STC_WORLD/CODE[@KEY='addy']", 126);
    const Rect text = Part(u"STC_WORLDBONUS_TEXT", Rect{184, 84, 294, 98});
    const int32_t textStep = Int(u"STC_WORLDBONUS_TEXT/CODE[@KEY='addy']", 16);
    for (size_t k = 0; k < 2; ++k) {
        const auto n = static_cast<int32_t>(k);
        MakeGaugeLabel(worldTags_[k], this, StaticRect(tag, tagStep * n), kWindowId,
                       LookupTextF("GAME_WORLDGAGEWND_WORLDTAG_%d", n));
        MakeGaugeLabel(bonus_[k], this, StaticRect(text, textStep * n), kWindowId);
    }
    MakeGaugeLabel(bonusTitle_, this, StaticRect(Part(u"STC_WORLDBONUS_TAG", Rect{180, 64, 294, 78})), kWindowId,
                   LookupTextF("GAME_WORLDGAGEWND_WORLDBONUS_TITLE"));
    vanta::ResumeAutoFocus();
    world0_ = Part(u"IMG_WORLD_0", Rect{16, 64, 64, 112});
    world1_ = Part(u"IMG_WORLD_1", Rect{16, 190, 64, 238});
    // Comes after the picture rectangles are read, because Refresh registers the tips on them.
    Refresh();
    return CCtrlDialog::OnCreate();
}

// Uses the first two world bonuses; the other two appear in the military window alone.
void CWorldGageWnd::Refresh() {
    if (!IsCreated()) return;
    const KnightWarGauge& g = GetKnightWarGauge();
    RemoveTip(0);
    RemoveTip(1);
    size_t line = 0;
    // Both lines are emptied first, as the loop skips bonuses of 0 or less and moves later ones
    // up. With 0 and 300, the first line shows text 1 with the value 3 and the second stays empty.
    for (vanta::CStatic& b : bonus_) b.SetText(u"");
    for (size_t i = 0; i < 2; ++i) {
        if (g.worldBonuses[i] <= 0) continue;
        bonus_[line++].SetText(
            KnightWarWorldBonusText("GAME_WORLDGAGEWND_WORLDBONUS_", static_cast<int32_t>(i), g.worldBonuses[i]).c_str());
    }
    for (size_t k = 0; k < 2; ++k) {
        ShowGaugeLabel(worldTags_[k], true);
        ShowGaugeLabel(bonus_[k], true);
    }
    ShowGaugeLabel(bonusTitle_, true);
    RegisterTip(0, world0_);
    RegisterTip(1, world1_);
    // The height comes from the layout and does not depend on the record.
    const int32_t height = Int(u"BASE/CODE[@KEY='maxY']", 244);
    SetWindowPos(0, 0, 0, Width(), height, vanta::kSizeOnly);
}

void CWorldGageWnd::Draw() {
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    const KnightWarGauge& g = GetKnightWarGauge();
    DrawGauge(true);
    // A world 1 of -1 leaves the place empty, while 0 draws the picture for no world.
    if (g.world1 >= 0) {
        const int32_t first = WorldPictureOf(g.world1);
        if (first >= 0) DrawSpriteAt(first, world0_, true);
    }
    DrawSeparator(kWorldSeparatorY);
    // Here a second world below 1 gets the picture for no world, so its place is not left empty,
    // unlike that of the first.
    const int32_t second = g.world2 < 1 ? kNoWorldPicture : WorldPictureOf(g.world2);
    if (second >= 0) DrawSpriteAt(second, world1_, true);
}

int32_t CWorldGageWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    const KnightWarGauge& g = GetKnightWarGauge();
    // The tip keys count from 0 and the worlds from 1: key 0 lies on the picture of world1 and key
    // 1 on that of world2. An unknown world has an empty name and so no tip.
    if (key == 0) return AnswerTip(tip_, WorldName(g.world1), request);
    if (key == 1) return AnswerTip(tip_, WorldName(g.world2), request);
    return CCtrlDialog::GetToolTip(key, request, extra);
}

std::u16string CWorldGageWnd::BonusLine(size_t line) const { return GaugeLabelText(bonus_[line]); }

// Openers and closers.

void OpenMilitaryGageWnd() {
    // Runs before the opening, so one gauge window at most is shown; both draw from the same
    // record.
    CloseWorldGageWnd();
    OpenGaugeWindow(CMilitaryGageWnd::Instance(), "GAME_MILITARYGAGEWND_TITLE");
}

void OpenWorldGageWnd() {
    CloseMilitaryGageWnd();
    OpenGaugeWindow(CWorldGageWnd::Instance(), "GAME_WORLDGAGEWND_TITLE");
}

void CloseMilitaryGageWnd() {
    // The check makes closing a window that is not open do nothing, so the open functions can call
    // this without asking.
    if (IsMilitaryGageWndOpen()) CMilitaryGageWnd::Instance().Destroy();
}

void CloseWorldGageWnd() {
    if (IsWorldGageWndOpen()) CWorldGageWnd::Instance().Destroy();
}

bool IsMilitaryGageWndOpen() { return CMilitaryGageWnd::Instance().IsCreated(); }
bool IsWorldGageWndOpen() { return CWorldGageWnd::Instance().IsCreated(); }

// An open window is moved at once; for a closed one the centre is written into its placement. The
// size comes from the layout's base box, so opened areas reach further down and do not count for
// the centring.
void CenterMilitaryGageWnd() {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    CMilitaryGageWnd& window = CMilitaryGageWnd::Instance();
    LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(window.LayoutName()), u"BASE");
    if (base.cx <= 0 || base.cy <= 0) base = LayoutBox{0, 0, 300, 252};
    const int32_t x = (desktop->Width() - base.cx) / 2;
    const int32_t y = (desktop->Height() - base.cy) / 2;
    if (window.IsCreated()) {
        // The zeros stand for a width and height that a pure move leaves alone.
        window.SetWindowPos(0, x, y, 0, 0, vanta::kMoveOnly);
    } else {
        window.Place().x = x;
        window.Place().y = y;
    }
}

// Hands the registry a close function, an open test and an order number for both windows, so it
// can handle them without knowing their classes.
void RegisterKnightWarGaugeWindows() {
    RegisterGameWindow(WarWindowEntry("CMilitaryGageWnd", CloseMilitaryGageWnd, IsMilitaryGageWndOpen, kMilitaryCloseOrder));
    RegisterGameWindow(WarWindowEntry("CWorldGageWnd", CloseWorldGageWnd, IsWorldGageWndOpen, kWorldCloseOrder));
}
