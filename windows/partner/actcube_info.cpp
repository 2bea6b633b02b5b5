/*
 * Fills one reusable window with the facts of a cube item and walks the player through two
 * questions before a discard is sent. An opening records the request, creates the window if
 * needed, sets the discard mode and partner serial, then calls SetCube, which looks up the records
 * and rebuilds the rows through FillTab. Update notices a changed tab and refills it, while Draw
 * paints the name and lays out the description again on each pass, so scrolling needs no event of
 * its own. The discard runs from the button through two message boxes, whose answers come back to
 * OnMessage; asking_ says a box is pending and step_ which question it holds. The record pointers
 * are borrowed and dropped on close.
 */
#include "windows/partner/actcube_info.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "data/misc_tables.h"
#include "effect/skill_records.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "platform/window/messages.h"
#include "services/input_snapshot.h"
#include "services/util/item_record.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/tex_font.h"
#include "windows/item/shown_item_records.h"
#include "windows/partner/partner_ai_rules.h"

using vanta::Rect;

namespace actcube_info {
namespace {

constexpr const char16_t* kCubeLayout = u"UI_ACTCUBEINFO_WND";
constexpr uint32_t kCubeStyle = 0x12C00000;
constexpr uint32_t kCubeGrey = 0xFFC0C0C0;
constexpr uint32_t kCubeBrown = 0xFF86411F;
constexpr uint32_t kCubeWhite = 0xFFFFFFFF;
constexpr int32_t kCubeRowStep = 20;
// Compared with the length of the cube's own name: 23 units still use the one-line box, 24 move
// the text up into a box 24 pixels high.
constexpr size_t kCubeNameLimit = 23;
constexpr uint32_t kCubeRight = 0x80;  // right-aligned text

// Built on the first call and kept for the rest of the run, so its counters go on rising across
// openings and closings of the window.
ActcubeInfoRequest& CubeRequest() {
    static ActcubeInfoRequest request;
    return request;
}

std::u16string CubeText(const char* key) { return LookupTextF("%s", key); }

// The digits and the minus sign are ASCII, so widening char by char gives correct UTF-16.
std::u16string CubeNumber(int64_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// Takes a value counted in tenths: 125 becomes 12.5 and 0 becomes 0.0.
std::u16string CubeTenths(int32_t tenths) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0.1f", tenths * 0.1);
    const std::string s(buffer);
    return std::u16string(s.begin(), s.end());
}

// A control without text reads as an empty string; building a string from a null pointer would be
// undefined.
std::u16string CubeStaticText(const vanta::CStatic& s) { return s.GetText() != nullptr ? s.GetText() : u""; }

// Without font 1 the label keeps whatever font Create gave it.
void CubeStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, const Rect& r, uint32_t colour, uint32_t format = 0) {
    s.Create(vanta::kStyleVisible, u"", r, parent, kActcubeInfoWndId);
    if (CdxTexFont* f = vanta::GetTexFont(1)) s.SetFont(f);
    s.textColour = colour;
    s.textFormat = format;
}

void CubeSet(vanta::CStatic& label, vanta::CStatic& value, const std::u16string& l, const std::u16string& v) {
    label.SetText(l.c_str());
    value.SetText(v.c_str());
}

// The flag word of the item instance the serial names, 0 when none is found.
uint32_t CubeInstanceFlags(int32_t serial) {
    const ItemRecord* item = FindShownItemRecord(serial);
    return item != nullptr ? item->ItemFlags : 0;
}

}  // namespace
}  // namespace actcube_info

using namespace actcube_info;

CActcubeInfoWnd& CActcubeInfoWnd::Instance() {
    static CActcubeInfoWnd window;
    return window;
}

// The child controls are members, so the window is taken down in the destructor body, before they
// are destroyed.
CActcubeInfoWnd::~CActcubeInfoWnd() {
    if (IsCreated()) DestroyCtrl();
}

void CActcubeInfoWnd::CreateControls() {
    // Has an empty rectangle and no visible style; it exists to be handed to the message boxes as
    // the receiver of their answers.
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, kActcubeInfoWndId);
    icon_.Create(vanta::kStyleVisible, Rect{13, 27, 47, 61}, this, kActcubeInfoWndId);
    icon_.SetSkin(1082);
    icon_.SetDragEnabled(0);
    tabs_.Create(vanta::kStyleVisible, Rect{1, 71, 342, 88}, this, kActcubeInfoTabsId);
    tabs_.SetTabCount(2);
    tabs_.tabWidth = 40;
    tabs_.tabHeight = 17;
    for (int32_t t = 0; t < 2; ++t) {
        vanta::CTabCtrl::Tab tab;
        // Three consecutive images per tab, in the order normal, selected, disabled: 1223 to 1225
        // for the first tab and 1229 to 1231 for the second.
        const int32_t first = t == 0 ? 1223 : 1229;
        vanta::LookupUiSpriteImage(first, &tab.normal);
        vanta::LookupUiSpriteImage(first + 1, &tab.selected);
        vanta::LookupUiSpriteImage(first + 2, &tab.disabled);
        tabs_.SetTabImages(t, tab);
    }
    lose_.Create(vanta::kStyleVisible, Rect{274, 62, 330, 78}, this, kActcubeInfoLoseId);
    if (CdxTexFont* f = vanta::GetTexFont(1)) lose_.SetFont(f);
    lose_.SetFrameImages(1434, -1);
    lose_.SetText(CubeText("GAME_ACTCUBEINFOWND_LOST_BTN").c_str());
    lose_.SetTextColor(kCubeWhite);
    lose_.textAlign = CTextButton::kAlignCentre;
    CubeStatic(pairLabels_[0], this, Rect{20, 106, 80, 118}, kCubeGrey, kCubeRight);
    CubeStatic(pairLabels_[1], this, Rect{170, 106, 230, 118}, kCubeGrey, kCubeRight);
    CubeStatic(pairValues_[0], this, Rect{100, 106, 160, 118}, kCubeBrown);
    CubeStatic(pairValues_[1], this, Rect{250, 106, 310, 118}, kCubeBrown);
    // Item rows and skill rows start at the same height and overlap, so FillTab must show just one
    // set at a time. The seventh item row ends at 126 + 6 * 20 + 12 = 258, above the description
    // at 284.
    for (int32_t i = 0; i < kActcubeInfoItemRows; ++i) {
        const int32_t dy = i * kCubeRowStep;
        CubeStatic(itemLabels_[static_cast<size_t>(i)], this, Rect{20, 126 + dy, 176, 138 + dy}, kCubeGrey, kCubeRight);
        CubeStatic(itemValues_[static_cast<size_t>(i)], this, Rect{170, 126 + dy, 338, 138 + dy}, kCubeBrown);
    }
    for (int32_t i = 0; i < kActcubeInfoSkillRows; ++i) {
        const int32_t dy = i * kCubeRowStep;
        CubeStatic(skillLabels_[static_cast<size_t>(i)], this, Rect{20, 126 + dy, 92, 138 + dy}, kCubeGrey, kCubeRight);
        CubeStatic(skillValues_[static_cast<size_t>(i)], this, Rect{100, 126 + dy, 292, 138 + dy}, kCubeBrown);
    }
    CubeStatic(description_, this, Rect{64, 284, 260, 336}, kCubeBrown);
    // The vertical margin of 2 above and below is the 4 that LayoutDescription takes off the
    // height when it counts lines.
    description_.marginX = 2;
    description_.marginY = 2;
    bar_.Create(vanta::kStyleVisible, Rect{264, 284, 280, 336}, this, kActcubeInfoBarId);
    bar_.SetImages(97);
}

int32_t CActcubeInfoWnd::OnCreate() {
    // Paired with the resume below; no return may come between the two.
    vanta::SuspendAutoFocus();
    // The same object serves later openings, so state left from the last one is cleared here. This
    // includes lose, which is why the opener sets it after Create.
    tab_ = shownTab_ = 0;
    lose = 0;
    appraised_ = 0;
    step_ = 0;
    asking_ = false;
    const WindowParamId item = WindowParamDoc::FindWindowId(u"UI_ITEMINFO");
    // The fallbacks apply when the layout data has no such parameter.
    if (!GetWindowParamInt(&detailPx_, item, u"PARAM/CODE[@KEY='detail_px']")) detailPx_ = 64;
    if (!GetWindowParamInt(&detailRight_, item, u"PARAM/CODE[@KEY='detail_r_fromright']")) detailRight_ = 80;
    CreateControls();
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

// Finds the cube by item id and its skill at level 1, either of which may be missing. A serial of
// 0 or less means no item instance, so no flags are looked up. All fields must be set before
// FillTab, which reads them.
void CActcubeInfoWnd::SetCube(const ItemMasterRecord* master, int32_t serial) {
    master_ = master;
    cube_ = master != nullptr ? CActcubeInfoContainer::Instance().FindByItem(master->id) : nullptr;
    skill_ = cube_ != nullptr && cube_->skillId > 0 ? FindSkillEffectRecord(cube_->skillId, 1) : nullptr;
    serial_ = serial;
    flags_ = serial > 0 ? CubeInstanceFlags(serial) : 0;
    FillTab();
}

// Puts back the default colours and alignment as well as clearing the text, because FillItemTab
// restyles its first label. Hidden rows are emptied too, so nothing of the previous cube remains
// in them.
void CActcubeInfoWnd::ClearRow(vanta::CStatic& label, vanta::CStatic& value, bool shown) {
    label.ShowWindow(shown ? 1 : 0);
    value.ShowWindow(shown ? 1 : 0);
    label.SetText(u"");
    value.SetText(u"");
    label.textColour = kCubeGrey;
    label.textFormat = kCubeRight;
    value.textColour = kCubeBrown;
}

// Clears both sets of rows before filling the current one, so a row the new cube does not use
// stays blank instead of keeping old text.
void CActcubeInfoWnd::FillTab() {
    if (!IsCreated()) return;
    // Forgets a pending question. With asking_ false, OnMessage passes a late answer on to the
    // base class instead of advancing the discard.
    asking_ = false;
    step_ = 0;
    icon_.SetItem(master_ != nullptr ? -1 : 0, master_, 0);
    const ActcubeFacts facts = cube_ != nullptr ? ReadActcubeFacts(*cube_) : ActcubeFacts{};
    // Only types 2 and 3 have a skill tab. FillItemTab may still disable it afterwards for a cube
    // that is not appraised.
    tabs_.EnableTab(1, cube_ != nullptr && (facts.type == 2 || facts.type == 3));
    description_.ShowWindow(1);
    bar_.ShowWindow(1);
    lose_.ShowWindow(lose ? 1 : 0);
    for (int32_t i = 0; i < kActcubeInfoItemRows; ++i) {
        ClearRow(itemLabels_[static_cast<size_t>(i)], itemValues_[static_cast<size_t>(i)], tab_ == 0);
    }
    for (int32_t i = 0; i < kActcubeInfoSkillRows; ++i) {
        ClearRow(skillLabels_[static_cast<size_t>(i)], skillValues_[static_cast<size_t>(i)], tab_ == 1);
    }
    for (size_t i = 0; i < 2; ++i) ClearRow(pairLabels_[i], pairValues_[i], true);
    // Without both records the window stays open with blank rows.
    if (cube_ == nullptr || master_ == nullptr) return;
    // In discard mode a cube that may not be discarded keeps its button visible, but disabled and
    // grey.
    lose_.EnableWindow(facts.notDiscardable ? 0 : 1);
    lose_.SetTextColor(facts.notDiscardable ? kCubeGrey : kCubeWhite);
    if (tab_ == 1) {
        FillSkillTab();
    } else {
        FillItemTab();
    }
}

void CActcubeInfoWnd::FillSkillTab() {
    if (skill_ != nullptr) {
        if (skill_->mpCost > 0) {
            CubeSet(pairLabels_[0], pairValues_[0], CubeText("GAME_ACTCUBEINFOWND_SKILL_USE_MP"), CubeNumber(skill_->mpCost));
        }
        if (skill_->spCost > 0) {
            CubeSet(pairLabels_[1], pairValues_[1], CubeText("GAME_ACTCUBEINFOWND_SKILL_USE_SP"), CubeNumber(skill_->spCost));
        }
        // Read as signed bytes, so a stored 255 becomes -1 and fails the range check below.
        const auto type = static_cast<int8_t>(skill_->targetFlags);
        const auto sub = static_cast<int8_t>(skill_->areaType);
        // The range normally goes under the target. When the target values are out of range the
        // target row is left out and the range moves up into row 0.
        size_t rangeRow = 1;
        if (type < 0 || type > 4 || sub < 0 || sub > 11) {
            rangeRow = 0;
        } else {
            std::u16string value;
            // A passive skill shows its own text whatever its target type. An active one with type
            // 0 keeps the label with an empty value.
            if (!skill_->active) {
                value = CubeText("GAME_SKILL_INFO_PASSIVE");
            } else if (type > 0) {
                static constexpr const char* kTargets[5] = {"", "GAME_SKILL_TGT_SELF_%d", "GAME_SKILL_TGT_ONE_%d",
                                                            "GAME_SKILL_TGT_HYBRID_%d", "GAME_SKILL_TGT_COORD_%d"};
                // The type picks the key and the area its number: type 2 with area 3 looks up
                // GAME_SKILL_TGT_ONE_3.
                value = LookupTextF(kTargets[type], sub);
            }
            CubeSet(skillLabels_[0], skillValues_[0], CubeText("GAME_ACTCUBEINFOWND_SKILL_TARGET"), value);
        }
        if (skill_->range >= 1) {
            CubeSet(skillLabels_[rangeRow], skillValues_[rangeRow], CubeText("GAME_ACTCUBEINFOWND_SKILL_RANGE"),
                    CubeNumber(skill_->range));
        }
    }
    // This tab has no description. FillTab has just shown both controls, so they are hidden again
    // here; FillItemTab turns them back on.
    description_.ShowWindow(0);
    description_.EnableWindow(0);
    bar_.ShowWindow(0);
    bar_.EnableWindow(0);
}

void CActcubeInfoWnd::FillItemTab() {
    const ActcubeFacts facts = ReadActcubeFacts(*cube_);
    const bool hidden = lose != 0;
    // In discard mode weight and capacity both read 0.0. Otherwise they are stored in tenths, so a
    // weight of 15 shows as 1.5, and negative values show as 0.0.
    CubeSet(pairLabels_[0], pairValues_[0], CubeText("GAME_WEIGHT"),
            CubeTenths(!hidden && master_->weight > 0 ? master_->weight : 0));
    CubeSet(pairLabels_[1], pairValues_[1], CubeText("GAME_CAPACITY"),
            CubeTenths(!hidden && master_->volume > 0 ? master_->volume : 0));
    vanta::CStatic& judged = itemLabels_[0];
    judged.textColour = kCubeBrown;
    judged.textFormat = 0;
    // Counts as appraised when bit 0 of the flags is set, in discard mode, or when there is no
    // instance. A positive serial whose record is not found has flags 0 and therefore counts as
    // not appraised.
    if ((flags_ & 1u) != 0 || lose != 0 || serial_ < 1) {
        judged.SetText(CubeText("GAME_ITEM_HAS_JUDGED").c_str());
        appraised_ = 1;
    } else {
        judged.SetText(CubeText("GAME_ITEM_UNJUDGE").c_str());
        // An unappraised cube shows just this line with weight and capacity. Draw and NameText
        // also read appraised_, to hold back the description and the real name.
        appraised_ = 0;
        tabs_.EnableTab(1, false);
        description_.ShowWindow(0);
        bar_.ShowWindow(0);
        return;
    }
    // Row 0 holds the appraisal, and the rows after it are packed without gaps. At most six
    // follow, since the pet type and the kinds exclude each other, which exactly fills the seven
    // rows. A further row would be dropped silently by the check in the lambda.
    size_t row = 1;
    const auto next = [this, &row](const std::u16string& label, const std::u16string& value) {
        if (row >= itemLabels_.size()) return;
        CubeSet(itemLabels_[row], itemValues_[row], label, value);
        ++row;
    };
    next(CubeText("GAME_ITEM_KINDTYPE"), GetItemKindText(master_->kind));
    next(CubeText("GAME_ACTCUBEINFOWND_ACTTYPE"), LookupTextF("GAME_ACTCUBEINFOWND_ACTTYPE%d", facts.type));
    // As a signed 16-bit value, a word with its top bit set is negative and counts as having no
    // kinds, so the pet type is shown instead when there is one.
    const auto kinds = static_cast<int16_t>(facts.kindFlags);
    if (facts.partnerType >= 0 && kinds <= 0) {
        next(CubeText("GAME_ITEM_PARTNER_PETTYPE1"), CUnionPetTypeContainer::Instance().GetName(facts.partnerType));
    }
    if (kinds > 0) {
        std::u16string joined;
        // Joins the texts of the set bits without a separator: 5 gives the texts of bits 0 and 2.
        for (int32_t bit = 0; bit < 10; ++bit) {
            if ((kinds >> bit) & 1) joined += LookupTextF("GAME_ITEM_PARTNER_KIND_STR_%d", bit);
        }
        next(CubeText("GAME_ITEM_PARTNER_KIND"), joined);
    }
    if (facts.requiredRank > 0) {
        // Each grade spans ten steps numbered 1 to 10, so multiples of ten belong to the grade
        // below: 10 is grade 0 step 10, 11 is grade 1 step 1, 20 is grade 1 step 10 and 23 is
        // grade 2 step 3.
        const int32_t r = facts.requiredRank;
        const int32_t grade = r % 10 == 0 ? r / 10 - 1 : r / 10;
        const int32_t step = r % 10 == 0 ? 10 : r % 10;
        next(CubeText("GAME_ITEM_EQUIP_PRANK"),
             FillTextArguments(LookupTextF("GAME_ITEM_PARTNER_FOOD_RANK%d", grade), {TextArgument::Number(step)}));
    }
    next(CubeText("GAME_ACTCUBEINFOWND_EQUIP_TRUST"),
         LookupTextF("GAME_ACTCUBEINFOWND_EQUIP_TRUST%d", static_cast<int32_t>(facts.requiredReliance)));
    // A state above 2 adds the row with its label and an empty value.
    if (facts.requiredState > 0) {
        next(CubeText("GAME_ACTCUBEINFOWND_EQUIP_STATE"),
             facts.requiredState == 1   ? CubeText("GAME_ITEM_TALEWIND1")
             : facts.requiredState == 2 ? CubeText("GAME_ITEM_TALEWIND2")
                                        : std::u16string());
    }
    description_.ShowWindow(1);
    description_.EnableWindow(1);
    bar_.ShowWindow(1);
    bar_.EnableWindow(1);
}

void CActcubeInfoWnd::LayoutDescription(const Rect& area) {
    // Discard mode prefers the cube's own description; otherwise the item's comes first. The
    // expression yields a temporary string, which the reference keeps alive to the end of the
    // method.
    const std::u16string& source = lose != 0 && cube_ != nullptr ? cube_->description
                                   : master_ != nullptr          ? master_->description
                                                                 : cube_ != nullptr ? cube_->description : u"";
    const CdxTexFont* font = vanta::GetTexFont(1);
    // The height is kept at 1 or more because it is a divisor below; 12 stands in when there is no
    // font.
    const int32_t lineHeight = font != nullptr ? std::max(font->CellHeight(), 1) : 12;
    const std::u16string text = LayoutCubeDescription(source, (area.bottom - area.top - 4) / lineHeight);
    // The number of lines is one more than the number of line breaks, and 0 for an empty text.
    int32_t count = text.empty() ? 0 : 1;
    for (const char16_t c : text) count += c == u'\n' ? 1 : 0;
    // Lines that fit in the control: (52 - 4) / 12 = 4 at a line height of 12, and never less than
    // 1.
    bar_.page = std::max((description_.rect.bottom - description_.rect.top - 4) / lineHeight, 1);
    bar_.SetRange(0, count);
    size_t start = 0;
    // Moves past one line break per scrolled line. At position 2 in a text of lines a, b and c,
    // start goes from 0 to 2 to 4 and the text begins at c. Running out of breaks leaves npos,
    // which shows an empty description.
    for (int32_t skip = 0; skip < bar_.position && start != std::u16string::npos; ++skip) {
        start = text.find(u'\n', start);
        if (start != std::u16string::npos) ++start;
    }
    description_.SetText(start == std::u16string::npos ? u"" : text.c_str() + start);
}

int32_t CActcubeInfoWnd::Update() {
    // Tab changes are found by comparing the control with tab_ here. The refill also cancels a
    // pending discard question.
    if (IsCreated() && tabs_.GetCurSel() != tab_) {
        tab_ = tabs_.GetCurSel();
        FillTab();
    }
    return CCtrlDialog::Update();
}

void CActcubeInfoWnd::Draw() {
    // The base draws first so that the name lands on top of the window.
    CCtrlDialog::Draw();
    if (!IsCreated() || master_ == nullptr) return;
    const Rect abs = GetAbsRect();
    const bool longName = cube_ != nullptr && cube_->name.size() > kCubeNameLimit;
    platform::Rect name = longName ? platform::Rect{abs.left + 52, abs.top + 32, abs.right - 10, abs.top + 56}
                                   : platform::Rect{abs.left + 52, abs.top + 38, abs.right - 10, abs.top + 44};
    CdxTexFont* font = vanta::GetTexFont(1);
    if (font != nullptr) font->DrawTextRect(&name, 1.0f, kCubeBrown, NameText().c_str(), 0);
    // Until the cube is appraised only the name is drawn and the description is left alone.
    if (!appraised_ && !lose) return;
    if (tab_ != 0) {
        bar_.ShowWindow(0);
        return;
    }
    const int32_t top = abs.top + 97;
    // At most 52 pixels high and ending at least 3 above the window's lower edge. In a window 346
    // high the 52 applies, which gives 4 lines of 12.
    const Rect area{abs.left + detailPx_, top, abs.right - detailRight_, std::min(abs.bottom - 3, top + 52)};
    LayoutDescription(area);
}

// An unappraised item shows its balloon text in place of its name. In discard mode the cube's own
// name wins unless it is empty.
std::u16string CActcubeInfoWnd::NameText() const {
    if (master_ == nullptr) return u"";
    if (!appraised_ && !lose) return GetBalloonText(master_);
    if (lose && cube_ != nullptr && !cube_->name.empty()) return cube_->name;
    return master_->name;
}

// The object outlives the window, so the borrowed records are let go here; Draw does nothing more
// than the base drawing while master_ is null.
void CActcubeInfoWnd::OnClose() {
    asking_ = false;
    step_ = 0;
    master_ = nullptr;
    cube_ = nullptr;
    skill_ = nullptr;
    CCtrlDialog::OnClose();
}

int32_t CActcubeInfoWnd::OnCommand(int32_t id) {
    if (id == kActcubeInfoLoseId) {
        if (cube_ != nullptr) ConfirmLose(cube_->cubeId);
        return 1;
    }
    return CCtrlDialog::OnCommand(id);
}

// The pending flag keeps a second click from stacking another box. It is set only if the box
// really opened, otherwise the button would stay blocked with no answer to come.
void CActcubeInfoWnd::ConfirmLose(int32_t cubeId) {
    const ActcubeEntry* cube = CActcubeInfoContainer::Instance().Find(cubeId);
    if (asking_ || cube == nullptr) return;
    const std::u16string text =
        FillTextArguments(CubeText("GAME_ACTCUBEINFOWND_CONFIRM"), {TextArgument::Text(cube->name.c_str())}).substr(0, 255);
    asking_ = ShowMsgBox(nullptr, text.c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_, kActcubeInfoAnswerId) != nullptr;
}

// Does not test asking_ itself: OnMessage has cleared the flag and moved step_ to 1 before
// calling.
void CActcubeInfoWnd::ConfirmLoseAgain() {
    const std::u16string text = CubeText("GAME_ACTCUBEINFOWND_AGAINCONFIRM").substr(0, 127);
    asking_ = ShowMsgBox(nullptr, text.c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_, kActcubeInfoAnswerId) != nullptr;
}

int32_t CActcubeInfoWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND && lParam == kMsgBoxCtrlId && asking_) {
        // Cleared before the answer is handled, since ConfirmLoseAgain sets it again for the
        // second box.
        asking_ = false;
        // An answer other than the expected id is a refusal, and the next attempt starts again
        // from the first question.
        if (static_cast<int32_t>(wParam) != kActcubeInfoAnswerId) {
            step_ = 0;
            return 1;
        }
        if (step_ == 0) {
            step_ = 1;
            ConfirmLoseAgain();
        } else if (cube_ != nullptr) {
            // Back to the first question for the next discard. Sending does not close the window;
            // EndActcubeInfoEdit does that.
            step_ = 0;
            SendActCubeLostLog(partnerSerial, static_cast<uint16_t>(cube_->cubeId));
        }
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CActcubeInfoWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message == platform::WM_RBUTTONDOWN) {
        // A right click on the window closes it. Return at once, since OnClose may already have
        // dropped the records.
        Destroy();
        return 1;
    }
    return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
}

// These readers index the arrays unchecked: item rows run from 0 to 6, skill rows and pairs from 0
// to 1.
std::u16string CActcubeInfoWnd::ItemLabel(int32_t row) const { return CubeStaticText(itemLabels_[static_cast<size_t>(row)]); }
std::u16string CActcubeInfoWnd::ItemValue(int32_t row) const { return CubeStaticText(itemValues_[static_cast<size_t>(row)]); }
std::u16string CActcubeInfoWnd::SkillLabel(int32_t row) const { return CubeStaticText(skillLabels_[static_cast<size_t>(row)]); }
std::u16string CActcubeInfoWnd::SkillValue(int32_t row) const { return CubeStaticText(skillValues_[static_cast<size_t>(row)]); }
std::u16string CActcubeInfoWnd::PairLabel(int32_t i) const { return CubeStaticText(pairLabels_[static_cast<size_t>(i)]); }
std::u16string CActcubeInfoWnd::PairValue(int32_t i) const { return CubeStaticText(pairValues_[static_cast<size_t>(i)]); }
std::u16string CActcubeInfoWnd::DescriptionText() const { return CubeStaticText(description_); }

// ---- openers ---------------------------------------------------------------

void OpenActcubeInfoWnd(int32_t x, int32_t y, const ItemMasterRecord* master, int32_t serial, uint8_t lose,
                        int32_t partnerSerial) {
    if (master == nullptr) return;
    ActcubeInfoRequest& r = CubeRequest();
    // Recorded before the desktop is checked, so an opening counts even if no window results. The
    // new value is built from the old counters before it is assigned.
    r = ActcubeInfoRequest{x, y, master, serial, lose, partnerSerial, r.opened + 1, r.editEnds};
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    CActcubeInfoWnd& w = CActcubeInfoWnd::Instance();
    // The position is worked out only for a new window; one already open stays where it is and is
    // refilled.
    if (!w.IsCreated()) {
        const LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(kCubeLayout), u"BASE");
        const int32_t cx = base.cx > 0 ? base.cx : 344, cy = base.cy > 0 ? base.cy : 346;
        // The openers pass the click's screen point; the window stands on the desktop.
        const vanta::Point at = vanta::ScreenToClient(vanta::Point{x, y});
        x = at.x;
        y = at.y;
        const Rect d = desktop->GetAbsRect();
        // The window is kept 8 pixels away from the desktop edges.
        const Rect shrunk{d.left + 8, d.top + 8, d.right - 8, d.bottom - 8};
        const Rect want{x, y, x + cx, y + cy};
        // The union of the wanted place and the allowed area equals the allowed area exactly when
        // the window fits.
        const Rect both{std::min(want.left, shrunk.left), std::min(want.top, shrunk.top), std::max(want.right, shrunk.right),
                        std::max(want.bottom, shrunk.bottom)};
        int32_t left = x, top = y;
        if (both.left != shrunk.left || both.top != shrunk.top || both.right != shrunk.right || both.bottom != shrunk.bottom) {
            // Moves the window back by the amount it sticks out. On a 1024 wide desktop the
            // allowed area runs from 8 to 1016; a window 344 wide wanted at 800 would end at 1144,
            // so it moves by -128 to 672 and ends at 1016. Wanted at 2, it moves by 6 to 8.
            left += (shrunk.right - both.right) + (shrunk.left - both.left);
            top += (shrunk.bottom - both.bottom) + (shrunk.top - both.top);
        }
        if (!w.Create(CubeText("GAME_ACTCUBEINFOWND_TITTLE").c_str(), kCubeStyle, Rect{left, top, left + cx, top + cy},
                      desktop, kActcubeInfoWndId)) {
            return;
        }
    }
    w.Activate();
    // Set after Create, because OnCreate puts lose back to 0, and before SetCube, because filling
    // the rows depends on it.
    w.lose = lose;
    w.partnerSerial = partnerSerial;
    w.SetCube(master, serial);
}

void CloseActcubeInfoWnd() {
    CActcubeInfoWnd& w = CActcubeInfoWnd::Instance();
    // Does nothing when no window exists, so callers need not check first.
    if (w.IsCreated()) w.Destroy();
}

bool IsActcubeInfoWndOpen() { return CActcubeInfoWnd::Instance().IsCreated() != 0; }

void CloseActcubeInfoWndOfPartner() {
    // lose keeps its value after a close, but then the created check in CloseActcubeInfoWnd makes
    // this harmless.
    if (CActcubeInfoWnd::Instance().lose != 0) CloseActcubeInfoWnd();
}

const ActcubeInfoRequest& GetActcubeInfoRequest() { return CubeRequest(); }

void EndActcubeInfoEdit() {
    // Counted even when the player has already closed the window.
    ++CubeRequest().editEnds;
    CloseActcubeInfoWnd();
}

void RegisterActcubeInfoWnd() {
    GameWindowEntry entry;
    entry.name = "CActcubeInfoWnd";
    entry.close = CloseActcubeInfoWnd;
    entry.isOpen = IsActcubeInfoWndOpen;
    entry.blocksActions = [] { return false; };
    entry.closeOrder = 123;
    // The entry is moved into the call, so its fields must all be filled before this.
    RegisterGameWindow(std::move(entry));
}
