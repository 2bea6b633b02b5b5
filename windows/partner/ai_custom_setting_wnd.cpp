/*
 * Lets the player edit the two AI sets of the worn partner, where each slot pairs a condition cube
 * with an action cube and holds a value, a target and a number of seconds. Edits go into working_,
 * while saved_ mirrors the partner record and is what a revert goes back to. A visible row stands
 * for slot rowScroll_ + row, so typed numbers wait in the row caches and CommitEdits must move
 * them to their slots before the scroll changes. Update polls the scroll bars, tabs and number
 * boxes each frame, and RefreshRows rebuilds the rows from the working set. A save is sent to the
 * server, and OnSaveAccepted then copies the sent set into the partner record and saved_.
 */
#include "windows/partner/ai_custom_setting_wnd.h"

#include <algorithm>
#include <string>
#include <utility>

#include "chara/own_player.h"
#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "core/thread/frame_timer.h"
#include "data/item_container.h"
#include "data/misc_tables.h"
#include "effect/skill_records.h"
#include "game/item_manager.h"
#include "game/slash_commands.h"
#include "platform/window/messages.h"
#include "services/input_snapshot.h"
#include "services/log/log_lines.h"
#include "services/util/item_record.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/partner/actcube_info.h"

using vanta::Rect;

namespace ai_custom_setting_wnd {
namespace {

constexpr const char16_t* kAILayout = u"UI_AICUSTOMSETTING_WND";
constexpr const char* kAISection = "AICustomSetWin";
constexpr uint32_t kAIStyle = 0x12C00000;
constexpr uint32_t kAIButtonStyle = 0x30000000;
constexpr uint32_t kAIBrown = 0xFF86411F;
constexpr uint32_t kAIWhite = 0xFFFFFFFF;
constexpr int32_t kAIPartnerPlace = 18;
// Item kinds tested against ItemMasterRecord::kind: the first two separate worn partners in
// ToggleAICustomSettingWnd, the last two choose the information window when a cube icon is
// right-clicked.
constexpr int16_t kAIKindPartner = 85;
constexpr int16_t kAIKindRidePartner = 88;
constexpr int16_t kAIKindActcube = 91;
constexpr int16_t kAIKindIrisCard = 10;
constexpr int32_t kAIPopupId = 10;
constexpr int32_t kAIPopupKind = 82;
constexpr int32_t kAICubeFrame = 1082;
constexpr int32_t kAIHeaderFrames = 1434;
// Upper limit for a condition's value only. The seconds have no such cap and are bounded by the
// three characters their box accepts.
constexpr int32_t kAIMaxValue = 100;
// Seconds for one fade of the warning picture in one direction, so a full blink there and back
// takes one second.
constexpr float kAIBlinkSpan = 0.5f;
// Horizontal limits for the mouse wheel, measured from the window's left and right edges.
// ScrollWithWheel uses them to decide whether the rows or the palette should move.
constexpr int32_t kAIPaletteLeft = 704;
constexpr int32_t kAISlotWheelRight = 229;
// Switch pictures for a slot that is on and for one that is off. The first three entries go to
// SetImages and the fourth is the focus picture.
constexpr std::array<int32_t, 4> kAIEnabledSwitch{2784, 2783, 2784, 2784};
constexpr std::array<int32_t, 4> kAIDisabledSwitch{2783, 2784, 2785, 2786};

// OnClose stores the window position here and OpenAICustomSettingWnd asks for it back, so the
// position outlives the window's controls.
WindowPlacement g_aiPlace(kAISection, true);

WindowParamId AILayoutId() { return WindowParamDoc::FindWindowId(kAILayout); }

// The key is passed as an argument to a fixed "%s" format, so a percent sign inside a key can't be
// read as a format directive.
std::u16string AIText(const char* key) { return LookupTextF("%s", key); }

// Decimal digits and the minus sign are plain ASCII, so widening each char to char16_t gives the
// correct text without a conversion call.
std::u16string AINumber(int64_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

void AILog(const std::u16string& text) { AddLogMessage(0, text.c_str()); }

// If the requested font isn't loaded the control keeps the font it already has. Colour and format
// are set in either case.
void AIStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, const Rect& r, int32_t id, const std::u16string& text,
              int32_t font, uint32_t colour, uint32_t format = 0) {
    s.Create(vanta::kStyleVisible, text.c_str(), r, parent, id);
    if (CdxTexFont* f = vanta::GetTexFont(font)) s.SetFont(f);
    s.textColour = colour;
    s.textFormat = format;
}

// The order of images matters: three for SetImages, then focus, then disabled. Callers put -1 last
// where they name no disabled picture.
void AIButton(vanta::CButton& b, vanta::CCtrlBase* parent, const Rect& r, int32_t id, std::array<int32_t, 5> images) {
    b.Create(kAIButtonStyle, r, parent, id);
    b.SetImages(images[0], images[1], images[2]);
    b.SetFocusAndDisabledImages(images[3], images[4]);
}

// Visibility and input are switched together, so a hidden control can't still take a press. Does
// nothing before the control is created, which lets refresh code call it early.
void AIShow(vanta::CCtrlBase& c, bool shown) {
    if (!c.IsCreated()) return;
    c.ShowWindow(shown ? 1 : 0);
    c.EnableWindow(shown ? 1 : 0);
}

// Cube ids of zero or less mean an empty place and give null. AICubeItem accepts that null, so the
// two lookups can be chained without a check between them.
const ActcubeEntry* AICube(int32_t cubeId) {
    return cubeId > 0 ? CActcubeInfoContainer::Instance().Find(cubeId) : nullptr;
}

const ItemMasterRecord* AICubeItem(const ActcubeEntry* cube) {
    return cube != nullptr && cube->itemId > 0 ? CItemContainer::Instance().Find(cube->itemId) : nullptr;
}

const ItemRecord* AIWornPartner() { return CItemManager::Instance().GetEquipSlot(kAIPartnerPlace); }

void AIDrawSprite(int32_t id, const Rect& r, uint32_t colour = 0xFFFFFFFF) {
    vanta::ImageRecord image;
    if (!vanta::LookupUiSpriteImage(id, &image)) return;
    vanta::DrawImageStretched(image, r.left, r.top, r.right, r.bottom, 1.0f, colour);
}

// A failed lookup returns a default ImageRecord, not an error, which is why Draw forces the sizes
// it reads from it to at least 1.
vanta::ImageRecord AISprite(int32_t id) {
    vanta::ImageRecord image;
    vanta::LookupUiSpriteImage(id, &image);
    return image;
}

}  // namespace
}  // namespace ai_custom_setting_wnd

using namespace ai_custom_setting_wnd;

// ---- the cube icon and the tinted picture --------------------------------

void CActcubeIcon::ShowCube(int32_t itemId) {
    // An id of zero or less, or one that the item container doesn't know, empties the icon instead
    // of leaving the previous cube in it.
    const ItemMasterRecord* item = itemId > 0 ? CItemContainer::Instance().Find(itemId) : nullptr;
    if (item == nullptr) {
        SetItem(0, nullptr, 0);
        return;
    }
    SetItem(-1, item, 0);
}

// The drop is handled only while this window is the active one. DropCube changes the working set
// without repainting the table, so RefreshRows has to follow it.
void CActcubeIcon::OnDrop(int32_t screenX, int32_t screenY, vanta::CCtrlBase*) {
    CAICustomSettingWnd& w = CAICustomSettingWnd::Instance();
    if (!w.IsOpen() || vanta::CCtrlBase::GetActiveWindow() != &w) return;
    w.DropCube(id, number, screenX, screenY);
    w.RefreshRows();
}

// Using a row icon takes its cube out of the slot. The id gives the visible row, and ClearSlotCube
// adds the scroll offset. The condition range ends where the action ids start, so the condition
// ids must stay below the action ids. Icons outside both ranges, such as those of the palette, do
// nothing.
void CActcubeIcon::Use() {
    CAICustomSettingWnd& w = CAICustomSettingWnd::Instance();
    if (id >= kAICustomFirstConditionIconId && id < kAICustomFirstActionIconId) {
        w.ClearSlotCube(id - kAICustomFirstConditionIconId, false);
    } else if (id >= kAICustomFirstActionIconId && id < kAICustomFirstActionIconId + kAICustomRows) {
        w.ClearSlotCube(id - kAICustomFirstActionIconId, true);
    } else {
        return;
    }
    w.RefreshRows();
}

// Only the right button press is handled here; everything else goes to the base icon. The press
// counts as handled even on an empty icon, which has no master record to show.
int32_t CActcubeIcon::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message != platform::WM_RBUTTONDOWN) return CItemIcon::OnMouse(message, x, y, wParam, lParam);
    if (master == nullptr) return 1;
    const vanta::Point at = ControlPointOnScreen(*this, x, y);
    if (master->kind == kAIKindActcube) {
        OpenActcubeInfoWnd(at.x, at.y, master, -1, 1, CAICustomSettingWnd::Instance().PartnerSerial());
    } else if (master->kind == kAIKindIrisCard) {
        OpenItemInformation(at.x, at.y, master, -1, nullptr, 0, 0, 1);
    } else {
        OpenItemInformation(at.x, at.y, master, -1, nullptr, 0, 0, 1);
    }
    return 1;
}

// The icon holds an item record, so the cube has to be found by item id before its name can be
// shown. The name is cut to 63 characters, and 0 means there is no tip.
int32_t CActcubeIcon::GetToolTip(int32_t, void* request, int32_t) {
    const ActcubeEntry* cube = master != nullptr ? CActcubeInfoContainer::Instance().FindByItem(master->id) : nullptr;
    if (cube == nullptr || cube->name.empty()) return 0;
    return AnswerToolTip(request, cube->name.substr(0, 63));
}

// ---- the window -------------------------------------------------------------

CAICustomSettingWnd& CAICustomSettingWnd::Instance() {
    static CAICustomSettingWnd window;
    return window;
}

CAICustomSettingWnd::~CAICustomSettingWnd() {
    if (IsCreated()) DestroyCtrl();
}

// Destroy comes before the sets are cleared. Forget comes last, so a position stored by OnClose
// during the teardown would be dropped too.
void CAICustomSettingWnd::Reset() {
    if (IsCreated()) Destroy();
    working_ = {};
    saved_ = {};
    pendingSet_ = -1;
    // Until a partner's real counts are read, both sets are taken to have every slot usable.
    usable_ = {kAISlots, kAISlots};
    currentSet_ = 0;
    lostCube_ = false;
    g_aiPlace.Forget();
}

// Builds one table row. Control ids are a base id plus the row number, and OnCommand, OnMessage
// and GetToolTip get the row back by subtracting that base, so each id range needs room for
// kAICustomRows entries.
void CAICustomSettingWnd::CreateRow(int32_t r) {
    Row& row = rows_[static_cast<size_t>(r)];
    const int32_t dy = r * kAICustomRowStep;
    // The coordinates below are those of row 0. Each further row moves the top and bottom down by
    // one kAICustomRowStep and leaves left and right alone.
    const auto at = [dy](int32_t l, int32_t t, int32_t rt, int32_t b) { return Rect{l, t + dy, rt, b + dy}; };
    AIStatic(row.label, this, at(10, 132, 24, 146), kAICustomWndId, AINumber(r + 1), 2, kAIWhite, vanta::kTextCentred);
    AIButton(row.up, this, at(28, 123, 42, 137), kAICustomFirstUpId + r, {951, 954, 952, 953, 955});
    AIButton(row.down, this, at(28, 141, 42, 155), kAICustomFirstDownId + r, {956, 959, 957, 958, 960});
    row.condition.Create(vanta::kStyleVisible, at(50, 122, 84, 156), this, kAICustomFirstConditionIconId + r);
    row.action.Create(vanta::kStyleVisible, at(430, 122, 464, 156), this, kAICustomFirstActionIconId + r);
    for (CActcubeIcon* icon : {&row.condition, &row.action}) {
        icon->SetSkin(kAICubeFrame);
        // A starting value only: RefreshRows replaces it with the slot index, which differs from
        // the row once the table is scrolled.
        icon->number = r;
    }
    AIStatic(row.conditionName, this, at(83, 130, 253, 142), kAICustomFirstConditionNameId + r, u"", 1, kAIWhite);
    AIStatic(row.actionName, this, at(463, 130, 573, 142), kAICustomFirstActionNameId + r, u"", 1, kAIWhite);
    row.valueEdit.Create(vanta::kStyleVisible, 3, at(260, 131, 290, 143), this, kAICustomFirstValueEditId + r);
    // Three characters allow at most 999, so a typed number of seconds fits the int16_t of the
    // slot. Numbers above kAIMaxValue can still be typed here, and TrackNumberEdits cuts them
    // back.
    row.valueEdit.SetLimitText(3);
    AIStatic(row.terms, this, at(287, 130, 351, 142), kAICustomWndId, AIText("GAME_AICUSTOMSETTINGWND_TERMS0"), 1,
             kAIWhite);
    // targetDown is the upper of the two arrows and targetUp the lower one. OnCommand turns the
    // upper press into a step of -1 and the lower into +1.
    AIButton(row.targetDown, this, at(410, 123, 424, 137), kAICustomFirstTargetDownId + r, {951, 954, 952, 953, 955});
    AIButton(row.targetUp, this, at(410, 141, 424, 155), kAICustomFirstTargetUpId + r, {956, 959, 957, 958, 960});
    AIStatic(row.target, this, at(360, 130, 372, 142), kAICustomWndId, AIText("GAME_AICUSTOMSETTINGWND_TARGET0"), 1,
             kAIWhite);
    row.secondsEdit.Create(vanta::kStyleVisible, 3, at(580, 131, 610, 143), this, kAICustomFirstSecondsEditId + r);
    row.secondsEdit.SetLimitText(3);
    for (CNumEdit* edit : {&row.valueEdit, &row.secondsEdit}) {
        if (CdxTexFont* f = vanta::GetTexFont(1)) edit->SetFont(f);
    }
    AIStatic(row.secondsUnit, this, at(607, 130, 619, 142), kAICustomWndId, AIText("MISC_SECOND"), 1, kAIWhite);
    // These are the pictures of the off state, so a new row looks switched off until
    // ShowSwitchImages reads its slot.
    AIButton(row.onSwitch, this, at(627, 117, 682, 160), kAICustomFirstSwitchId + r, {2783, 2784, 2785, 2786, -1});
    row.warning.Create(this, at(375, 123, 405, 153));
    row.warning.SetImage(2787);
    row.warning.ShowWindow(0);
}

void CAICustomSettingWnd::CreateControls() {
    // A control without size that takes no room in the window. Save hands it to the message box
    // along with the id under which the answer comes back.
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, kAICustomWndId);
    const std::array<Rect, 3> captionRects{Rect{5, 16, 85, 32}, Rect{695, 16, 807, 32}, Rect{25, 343, 296, 359}};
    for (size_t i = 0; i < captions_.size(); ++i) {
        AIStatic(captions_[i], this, captionRects[i], kAICustomWndId,
                 LookupTextF("GAME_AICUSTOMSETTINGWND_NAME%d", static_cast<int32_t>(i)), 3, kAIBrown);
    }
    slotBar_.Create(vanta::kStyleVisible, Rect{685, 116, 701, 336}, this, kAICustomSlotBarId);
    slotBar_.SetImages(97);
    slotBar_.page = kAICustomRows;
    // Both scroll bars carry the same id, so a message can't tell them apart. Update compares each
    // bar's position with the last one applied instead.
    paletteBar_.Create(vanta::kStyleVisible, Rect{912, 78, 928, 412}, this, kAICustomSlotBarId);
    paletteBar_.SetImages(97);
    paletteBar_.page = kAICustomPaletteIcons;
    tabs_.Create(vanta::kStyleVisible, Rect{1, 41, 469, 61}, this, kAICustomTabsId);
    tabs_.SetTabCount(2);
    tabs_.tabWidth = 97;
    tabs_.tabHeight = 20;
    for (int32_t t = 0; t < 2; ++t) {
        vanta::CTabCtrl::Tab tab;
        // Each tab owns three consecutive sprites: disabled, normal, selected. Tab 0 uses 2765,
        // 2766 and 2767, and tab 1 uses 2768, 2769 and 2770.
        tab.normal = AISprite(2766 + 3 * t);
        tab.selected = AISprite(2767 + 3 * t);
        tab.disabled = AISprite(2765 + 3 * t);
        tabs_.SetTabImages(t, tab);
    }
    // The second set starts locked. OnCreate opens it when the partner already has slots for it,
    // and EnableSecondSet opens it while the window is up.
    tabs_.EnableTab(1, false);
    AIButton(revert_, this, Rect{403, 70, 493, 90}, kAICustomRevertId, {2771, 2772, 2773, 2774, -1});
    AIButton(defaults_, this, Rect{497, 70, 587, 90}, kAICustomDefaultsId, {2775, 2776, 2777, 2778, -1});
    AIButton(save_, this, Rect{536, 400, 663, 437}, kAICustomSaveId, {2779, 2780, 2781, 2782, -1});
    // Left and right edges of the seven columns, with neighbours overlapping by one pixel (46 and
    // 45, 256 and 255). RowAt takes its drop areas from columns 1 and 4, and Draw takes its frames
    // from others, so moving an edge here moves those as well.
    const std::array<std::pair<int32_t, int32_t>, 7> columns{
        std::pair{6, 46}, {45, 256}, {255, 356}, {355, 426}, {425, 576}, {575, 627}, {626, 683}};
    for (size_t c = 0; c < headers_.size(); ++c) {
        // Column captions in their frames; they take no press.
        CTextButton& header = headers_[c];
        header.Create(vanta::kStyleVisible, Rect{columns[c].first, 98, columns[c].second, 116}, this, kAICustomWndId);
        header.SetText(LookupTextF("GAME_AICUSTOMSETTINGWND_SLOT_TEXTBTN%d", static_cast<int32_t>(c)).c_str());
        if (CdxTexFont* font = vanta::GetTexFont(1)) header.SetFont(font);
        header.SetTextColor(kAIWhite);
        header.SetFrameImages(kAIHeaderFrames, -1);
        header.textAlign = CTextButton::kAlignCentre;
        header.EnableWindow(0);
    }
    for (int32_t r = 0; r < kAICustomRows; ++r) CreateRow(r);
    AIStatic(categoryLabel_, this, Rect{702, 38, 902, 54}, kAICustomWndId, AIText("GAME_AICUSTOMSETTINGWND_CUBE0"), 3,
             kAIWhite);
    AIButton(categoryButton_, this, Rect{908, 40, 928, 60}, kAICustomCategoryButtonId, {947, 950, 948, 949, 947});
    for (int32_t i = 0; i < kAICustomPaletteIcons; ++i) {
        PaletteEntry& p = palette_[static_cast<size_t>(i)];
        const int32_t dy = i * kAICustomPaletteStep;
        p.icon.Create(vanta::kStyleVisible, Rect{709, 78 + dy, 743, 112 + dy}, this, kAICustomFirstPaletteIconId + i);
        p.icon.SetSkin(kAICubeFrame);
        AIStatic(p.name, this, Rect{746, 86 + dy, 916, 98 + dy}, kAICustomFirstPaletteNameId + i, u"", 1, kAIBrown);
    }
    AIStatic(simpleLabel_, this, Rect{25, 362, 276, 378}, kAICustomWndId, AIText("GAME_AICUSTOMSETTINGWND_SIMPLE0"), 3,
             kAIWhite);
    AIButton(simpleButton_, this, Rect{282, 364, 302, 384}, kAICustomSimpleButtonId, {947, 950, 948, 949, 947});
    AIStatic(description_, this, Rect{25, 390, 250, 434}, kAICustomWndId, u"", 1, kAIWhite);
    // The margin of 2 above and below the text is the 4 that UpdateDescription subtracts from the
    // box height before counting lines.
    description_.marginX = 2;
    description_.marginY = 2;
    descriptionBar_.Create(vanta::kStyleVisible, Rect{255, 390, 271, 434}, this, kAICustomWndId);
    descriptionBar_.SetImages(97);
    // Tips are registered only if the desktop has a tooltip object. GetToolTip finds text for the
    // name labels by id; the arrow buttons match none of its ranges and go to the base class.
    if (vanta::CToolTip* tips = vanta::CCtrlBase::GetDesktop() ? vanta::CCtrlBase::GetDesktop()->ToolTip() : nullptr) {
        for (Row& row : rows_) {
            for (vanta::CCtrlBase* c : std::initializer_list<vanta::CCtrlBase*>{&row.up, &row.down, &row.conditionName,
                                                                                 &row.actionName}) {
                tips->AddTool(this, nullptr, &c->rect, c->id);
            }
        }
        for (PaletteEntry& p : palette_) tips->AddTool(this, nullptr, &p.name.rect, p.name.id);
    }
}

int32_t CAICustomSettingWnd::OnCreate() {
    // Automatic focus is held back while dozens of controls are made, and the focus is put on a
    // caption at the end. A number box with focus would count as being edited.
    vanta::SuspendAutoFocus();
    // dropMode_ says which list SetDropDownValue works on: 0 is the cube category and 1 the simple
    // mode. OnCreate leaves it at -1 when no list is in use.
    dropMode_ = 0;
    category_ = 0;
    lostCube_ = false;
    pendingSet_ = -1;
    dropOpen_ = false;
    rowScroll_ = 0;
    paletteScroll_ = 0;
    descriptionScroll_ = 0;
    CreateControls();
    currentSet_ = 0;
    const ItemRecord* worn = AIWornPartner();
    // -1 stands for no worn partner. RefreshRows then leaves the range of the slot bar alone.
    partnerSerial_ = worn != nullptr ? static_cast<int32_t>(worn->Serial) : -1;
    PartnerInfo partner;
    partner.CopyFrom(GetCurrentPartner().info);
    if (partner.GetAISlotCount(0, 0) > 0) tabs_.EnableTab(1, true);
    // The tab index is used as an index into working_, saved_ and usable_, which have two entries
    // each, so it is forced into 0 to 1.
    currentSet_ = std::clamp(tabs_.GetCurSel(), 0, 1);
    // Both copies start out equal to the partner's set. From here on the player's edits touch only
    // working_.
    for (int32_t k = 0; k < 2; ++k) {
        usable_[static_cast<size_t>(k)] = partner.GetAISlotCount(1, k);
        ResetPartnerAISet(&working_[static_cast<size_t>(k)]);
        ResetPartnerAISet(&saved_[static_cast<size_t>(k)]);
        working_[static_cast<size_t>(k)] = saved_[static_cast<size_t>(k)] = partner.AISet(k);
    }
    // SetDropDownValue looks at dropMode_ to choose its branch, so the mode is set before each
    // call: first the category, which also fills the palette, then the simple mode of the current
    // set.
    dropMode_ = 0;
    SetDropDownValue(0);
    dropMode_ = 1;
    SetDropDownValue(Current().simpleMode);
    dropMode_ = -1;
    focusTracker_ = -1;
    blinkPhase_ = 0;
    blinkDirection_ = 0;
    vanta::ResumeAutoFocus();
    const int32_t result = CCtrlDialog::OnCreate();
    captions_[0].SetFocus();
    return result;
}

// Takes a visible row, not a slot. The clamp keeps the index inside the slot array, and a switch
// that hasn't been created is left alone.
void CAICustomSettingWnd::ShowSwitchImages(int32_t r) {
    const PartnerAISlot& s = Current().slots[static_cast<size_t>(std::clamp(rowScroll_ + r, 0, kAISlots - 1))];
    const std::array<int32_t, 4>& images = s.enabled ? kAIEnabledSwitch : kAIDisabledSwitch;
    vanta::CButton& b = rows_[static_cast<size_t>(r)].onSwitch;
    if (!b.IsCreated()) return;
    b.SetImages(images[0], images[1], images[2]);
    b.SetFocusAndDisabledImages(images[3], -1);
}

// Reloads the usable count and the saved set from the partner record, then rebuilds each visible
// row from the working set. It is more than painting: it can switch a slot off, replace its target
// index and set its warning flag, and it refills the caches that CommitEdits later writes back.
void CAICustomSettingWnd::RefreshRows() {
    if (!IsCreated()) return;
    PartnerInfo partner;
    partner.CopyFrom(GetCurrentPartner().info);
    // A reference, so the new count is stored in usable_ for MoveSlot and SendSave and isn't just
    // a local copy.
    int32_t& usable = usable_[static_cast<size_t>(currentSet_)];
    usable = partner.GetAISlotCount(1, currentSet_);
    ResetPartnerAISet(&saved_[static_cast<size_t>(currentSet_)]);
    saved_[static_cast<size_t>(currentSet_)] = partner.AISet(currentSet_);
    // The first row has nowhere to go up at the top of the list, and the last row nowhere to go
    // down once it shows the last usable slot. With 10 usable slots, the last arrow disappears
    // when rowScroll_ + kAICustomRows is 10.
    AIShow(rows_[0].up, rowScroll_ != 0);
    AIShow(rows_[kAICustomRows - 1].down, rowScroll_ + kAICustomRows != usable);
    if (partnerSerial_ > 0) slotBar_.SetRange(0, usable);
    for (int32_t r = 0; r < kAICustomRows; ++r) {
        Row& row = rows_[static_cast<size_t>(r)];
        const int32_t s = rowScroll_ + r;
        PartnerAISlot& slot = Current().slots[static_cast<size_t>(std::clamp(s, 0, kAISlots - 1))];
        // Every row first returns to its empty state. The code below then turns on only what the
        // cubes in the slot allow, so nothing is left over from the slot shown here before.
        row.warning.ShowWindow(0);
        row.valueEdit.EnableWindow(0);
        row.secondsEdit.EnableWindow(0);
        row.targetDown.ShowWindow(0);
        row.targetUp.ShowWindow(0);
        row.cachedValue = 0;
        row.conditionEditable = false;
        row.actionFound = false;
        row.target.SetText(AIText("GAME_AICUSTOMSETTINGWND_TARGET1").c_str());
        row.terms.SetText(AIText("GAME_AICUSTOMSETTINGWND_TERMS0").c_str());
        row.label.SetText(AINumber(s + 1).c_str());
        // The icons carry the slot index while their ids carry the row. DropCube uses the number
        // to find the source slot of a dragged row icon.
        row.condition.number = row.action.number = s;
        bool conditionShown = false, actionShown = false;
        const ActcubeEntry* condition = AICube(slot.condition);
        if (condition != nullptr) {
            const ActcubeFacts facts = ReadActcubeFacts(*condition);
            // An editable condition shows the player's own value, capped so that a stored 140
            // appears as 100. Otherwise the cube's default value and target apply.
            if (facts.editable) {
                row.valueEdit.EnableWindow(1);
                row.targetDown.ShowWindow(1);
                row.targetUp.ShowWindow(1);
                row.conditionEditable = true;
                row.cachedValue = std::min(slot.value, kAIMaxValue);
                row.target.SetText(LookupTextF("GAME_AICUSTOMSETTINGWND_TARGET%d",
                                               kAITargetCodes[static_cast<size_t>(std::clamp(slot.targetIndex, 0, 3))])
                                       .c_str());
            } else {
                row.cachedValue = facts.defaultValue;
                row.target.SetText(LookupTextF("GAME_AICUSTOMSETTINGWND_TARGET%d", facts.defaultCode).c_str());
                // The fixed target is written into the slot itself, because the warning check
                // further down and the save both read the slot, not the label.
                slot.targetIndex = AITargetIndexOf(facts.defaultCode);
            }
            if (const ActcubeProcessEntry* process = CActcubeProcessContainer::Instance().Find(facts.processId)) {
                row.terms.SetText(LookupTextF("GAME_AICUSTOMSETTINGWND_TERMS%d", process->termsNumber).c_str());
            }
            // A cube whose item record can't be found counts as not shown: the icon and name are
            // cleared below and the slot can't stay enabled.
            if (const ItemMasterRecord* item = AICubeItem(condition)) {
                row.condition.SetItem(-1, item, 0);
                row.conditionName.SetText(condition->name.c_str());
                conditionShown = true;
            }
        }
        if (!conditionShown) {
            row.condition.SetItem(0, nullptr, 0);
            row.conditionName.SetText(u"");
        }
        const ActcubeEntry* action = AICube(slot.action);
        if (action != nullptr) {
            // The seconds can be edited as soon as the cube entry exists, even if its item record
            // is missing and the icon stays empty.
            row.secondsEdit.EnableWindow(1);
            row.actionFound = true;
            if (const ItemMasterRecord* item = AICubeItem(action)) {
                row.action.SetItem(-1, item, 0);
                row.actionName.SetText(action->name.c_str());
                actionShown = true;
            }
        }
        if (!actionShown) {
            row.action.SetItem(0, nullptr, 0);
            row.actionName.SetText(u"");
        }
        row.cachedSeconds = slot.seconds;
        // A slot runs only with both halves present. Removing either cube therefore switches it
        // off at the next refresh, and putting the cube back doesn't switch it on again.
        if (slot.enabled && (!conditionShown || !actionShown)) slot.enabled = 0;
        slot.targetWarning = 0;
        // Compares the targets allowed by the action's skill with the target chosen in the
        // condition. It has to run after the target index is settled above. Without both cubes, or
        // without a skill record, the flag stays 0 and the picture stays hidden.
        if (condition != nullptr && action != nullptr) {
            const ActcubeFacts facts = ReadActcubeFacts(*action);
            if (const SkillEffectRecord* skill = facts.skillId > 0 ? FindSkillEffectRecord(facts.skillId, 1) : nullptr) {
                const uint32_t mask = AllowedTargetMask(skill->targetFlags, skill->flags);
                slot.targetWarning = TargetWarning(mask, slot.targetIndex);
                row.warning.ShowWindow(slot.targetWarning ? 1 : 0);
            }
        }
        // Comes last because the checks above may just have cleared the enabled flag.
        ShowSwitchImages(r);
    }
}

void CAICustomSettingWnd::RefreshAll() {
    RefreshRows();
    RefillPalette();
}

// Choosing the category again refills the palette but also sends it back to the top, so the old
// scroll position is kept and restored afterwards.
void CAICustomSettingWnd::RefreshAfterData() {
    if (!IsCreated()) return;
    const int32_t kept = paletteScroll_;
    const int32_t mode = dropMode_;
    // Mode 0 is forced for this one call and the former mode put back, so a list that is open at
    // this moment still knows which one it is.
    dropMode_ = 0;
    SetDropDownValue(category_);
    dropMode_ = mode;
    const int32_t size = static_cast<int32_t>(GetCurrentPartner().info.CubeList(category_).size());
    if (size > kAICustomPaletteIcons) {
        // The old position is limited to what the new list allows. If 5 was kept and the list is
        // now only 3 entries longer than the palette, the scroll becomes 3. The bar's own position
        // is then read back as the final word.
        paletteBar_.Scroll(std::min(kept, size - kAICustomPaletteIcons));
        paletteScroll_ = paletteBar_.position;
        RefillPalette();
    }
}

// Switches the palette to one of the four categories and starts it at the top. The scroll is
// cleared before RefillPalette, which begins reading at paletteScroll_.
void CAICustomSettingWnd::SelectCubeCategory(int32_t category) {
    paletteScroll_ = 0;
    paletteBar_.SetRange(0, 0);
    category_ = std::clamp(category, 0, 3);
    const int32_t n = static_cast<int32_t>(GetCurrentPartner().info.CubeList(category_).size());
    RefillPalette();
    // RefillPalette may show the bar on its own, so this decision comes after it and has the last
    // say: below 8 cubes the bar is hidden.
    if (n < 8) {
        AIShow(paletteBar_, false);
    } else {
        paletteBar_.SetPos(0);
        AIShow(paletteBar_, true);
        paletteBar_.SetRange(0, n);
    }
}

void CAICustomSettingWnd::RefillPalette() {
    if (!IsCreated()) return;
    const std::vector<int16_t> list = GetCurrentPartner().info.CubeList(category_);
    // All entries are emptied first, because a short list leaves the lower ones untouched by the
    // loop that follows.
    for (PaletteEntry& p : palette_) {
        p.icon.SetItem(0, nullptr, 0);
        p.name.SetText(u"");
    }
    int32_t filled = 0;
    const int32_t skipped = std::max(paletteScroll_, 0);
    for (size_t i = static_cast<size_t>(skipped); i < list.size(); ++i) {
        // Every icon is used and at least one list entry is still unread, so the bar is needed and
        // gets the full list as its range.
        if (filled == kAICustomPaletteIcons) {
            paletteBar_.SetRange(0, static_cast<int32_t>(list.size()));
            AIShow(paletteBar_, true);
            break;
        }
        const ActcubeEntry* cube = AICube(list[i]);
        const ItemMasterRecord* item = AICubeItem(cube);
        // An entry without a cube or item record takes no palette place; the next usable one moves
        // up into it.
        if (item == nullptr) continue;
        PaletteEntry& p = palette_[static_cast<size_t>(filled)];
        p.icon.number = filled + skipped;
        p.icon.SetItem(-1, item, 0);
        // Cubes of category 3 can be looked at but not dragged into a slot.
        p.icon.SetDragEnabled(category_ == 3 ? 0 : 1);
        p.name.SetText(cube->name.c_str());
        ++filled;
    }
}

// Writes the cached numbers of all visible rows into their slots. It finds the slots through
// rowScroll_ and currentSet_, so it has to run before the scroll changes, or the numbers would
// land in other slots.
void CAICustomSettingWnd::CommitEdits() {
    for (int32_t r = 0; r < kAICustomRows; ++r) {
        Row& row = rows_[static_cast<size_t>(r)];
        PartnerAISlot& slot = Current().slots[static_cast<size_t>(std::clamp(rowScroll_ + r, 0, kAISlots - 1))];
        slot.seconds = static_cast<int16_t>(row.cachedSeconds);
        slot.value = row.cachedValue;
        // The boxes are emptied because the cache now holds the number. Draw paints that number
        // over an unfocused box, and TrackNumberEdits takes empty text to mean that nothing new
        // was typed.
        if (row.secondsEdit.IsCreated()) row.secondsEdit.SetText(u"");
        if (row.valueEdit.IsCreated()) row.valueEdit.SetText(u"");
    }
}

// The usable count goes along as the limit for the move. RefreshRows then reloads the caches, so
// the next CommitEdits doesn't write the old row's numbers over the moved slot.
void CAICustomSettingWnd::MoveSlot(int32_t row, bool down) {
    MoveAISlot(&Current(), rowScroll_ + row, down, usable_[static_cast<size_t>(currentSet_)]);
    RefreshRows();
}

// Changes the working set only. The caller has to refresh the rows, as CActcubeIcon::Use does.
void CAICustomSettingWnd::ClearSlotCube(int32_t row, bool action) { ClearAISlotCube(&Current(), rowScroll_ + row, action); }

// A false result with error 0 means the item is no cube at all. For a real cube, the error comes
// from CanUseActcube. The error pointer may be null.
bool CAICustomSettingWnd::CanUseCube(const ItemMasterRecord* item, int32_t kind, int32_t* error) const {
    if (error != nullptr) *error = 0;
    const ActcubeEntry* cube = item != nullptr ? CActcubeInfoContainer::Instance().FindByItem(item->id) : nullptr;
    if (cube == nullptr) return false;
    return CanUseActcube(ReadActcubeFacts(*cube), CurrentPartnerCubeFacts(), kind, error);
}

// Works on both sets, not just the one on show. lostCube_ keeps the result of this last call and
// is false for an unknown cube. The rows aren't redrawn here.
void CAICustomSettingWnd::RemoveLostCube(int16_t cubeId) {
    lostCube_ = false;
    const ActcubeEntry* cube = CActcubeInfoContainer::Instance().Find(cubeId);
    if (cube == nullptr) return;
    lostCube_ = RemoveLostCubeFromSets(&working_, saved_, cubeId, ReadActcubeFacts(*cube).type);
}

// Finds the row under a screen point, or -1. Only the condition and action columns count, and the
// result doesn't say which of the two was hit.
int32_t CAICustomSettingWnd::RowAt(int32_t screenX, int32_t screenY) const {
    const vanta::Point point = vanta::ScreenToClient(vanta::Point{screenX, screenY});
    const int32_t x = point.x, y = point.y;
    const Rect abs = GetAbsRect();
    for (int32_t r = 0; r < kAICustomRows; ++r) {
        for (size_t column : {size_t{1}, size_t{4}}) {
            const Rect& h = headers_[column].rect;
            const int32_t dy = r * kAICustomRowStep;
            // The band is derived from the header box, 98 to 116: row 0 reaches from 98 + 16 = 114
            // to 116 + 45 = 161 below the window's top, which encloses its icon at 122 to 156.
            const Rect cell{abs.left + h.left, abs.top + h.top + 16 + dy, abs.left + h.right, abs.top + h.bottom + 45 + dy};
            if (x >= cell.left && x < cell.right && y >= cell.top && y < cell.bottom) return r;
        }
    }
    return -1;
}

// Numbers still in the row caches are committed first, so they belong to the slots as they were
// before the cube moves. The id of the dragged icon then decides between a palette cube and a cube
// from a row.
void CAICustomSettingWnd::DropCube(int32_t sourceId, int32_t number, int32_t screenX, int32_t screenY) {
    CommitEdits();
    const PartnerCubeFacts partner = CurrentPartnerCubeFacts();
    const int32_t row = RowAt(screenX, screenY);
    if (sourceId >= kAICustomFirstPaletteIconId && sourceId < kAICustomFirstPaletteIconId + kAICustomPaletteIcons) {
        const std::vector<int16_t>& list = GetCurrentPartner().info.CubeList(category_);
        // A palette cube dropped outside the table is ignored. A cube dragged out of a row isn't:
        // DropRowCube receives -1 as its target for that case.
        if (number < 0 || number >= static_cast<int32_t>(list.size()) || row < 0) return;
        const int16_t cubeId = list[static_cast<size_t>(number)];
        const ActcubeEntry* cube = AICube(cubeId);
        if (cube == nullptr) return;
        const int32_t result = DropPaletteCube(&Current(), rowScroll_ + row, cubeId, ReadActcubeFacts(*cube), partner);
        // A negative result needs no message. Zero and above selects the numbered error text for
        // the log.
        if (result >= 0) AILog(LookupTextF("GAME_AICUSTOMSETTINGWND_SLOT_SETERR%d", result));
        return;
    }
    const bool action = sourceId >= kAICustomFirstActionIconId && sourceId < kAICustomFirstActionIconId + kAICustomRows;
    const bool condition = sourceId >= kAICustomFirstConditionIconId && sourceId < kAICustomFirstActionIconId;
    if ((!action && !condition) || number < 0 || number >= kAISlots) return;
    const PartnerAISlot& from = Current().slots[static_cast<size_t>(number)];
    const ActcubeEntry* moved = AICube(action ? from.action : from.condition);
    if (moved == nullptr) return;
    const int32_t to = row < 0 ? -1 : rowScroll_ + row;
    // The target slot's condition cube is looked up even when an action cube is being moved.
    // DropRowCube gets null when the slot has none or the drop missed the table.
    const ActcubeEntry* old = to >= 0 ? AICube(Current().slots[static_cast<size_t>(to)].condition) : nullptr;
    const ActcubeFacts oldFacts = old != nullptr ? ReadActcubeFacts(*old) : ActcubeFacts{};
    const int32_t result = DropRowCube(&Current(), number, action, to, ReadActcubeFacts(*moved),
                                       old != nullptr ? &oldFacts : nullptr, partner);
    if (result >= 0) AILog(LookupTextF("GAME_AICUSTOMSETTINGWND_SLOT_SETERR%d", result));
}

// The menu was given pointers into dropItems_ and dropTexts_, so it is closed before the two lists
// are emptied.
void CAICustomSettingWnd::ClosePopup() {
    dropOpen_ = false;
    if (captions_[0].IsCreated()) captions_[0].SetFocus();
    ClosePopupMenus();
    dropItems_.clear();
    dropTexts_.clear();
}

// A second press closes the list instead of opening it again, whichever of the two buttons it came
// from. dropMode_ takes the new mode in both cases.
void CAICustomSettingWnd::ToggleDropDown(int32_t mode) {
    dropMode_ = mode;
    if (dropOpen_) {
        ClosePopup();
        return;
    }
    dropOpen_ = true;
    dropTexts_.clear();
    dropItems_.clear();
    if (mode == 0) {
        for (int32_t c = 0; c < 4; ++c) dropTexts_.push_back(LookupTextF("GAME_AICUSTOMSETTINGWND_CUBE%d", c).substr(0, 63));
    } else {
        for (const int32_t v : kAISimpleModes) {
            dropTexts_.push_back(LookupTextF("GAME_AICUSTOMSETTINGWND_SIMPLE%d", v).substr(0, 63));
        }
    }
    // Items are built in a second loop, once all texts are in place. Taking c_str() while
    // dropTexts_ was still growing could leave pointers into strings that had since moved.
    for (size_t i = 0; i < dropTexts_.size(); ++i) {
        // Values are sent one higher than their meaning because OnMessage treats 0 as no choice.
        // Category 2 travels as 3 and is turned back into 2 there.
        const int32_t value = mode == 0 ? static_cast<int32_t>(i) + 1 : kAISimpleModes[i] + 1;
        dropItems_.push_back({dropTexts_[i].c_str(), kAIPopupKind, value});
    }
    // The menu call gets no item count, so this empty entry marks the end of the array.
    dropItems_.push_back({});
    const vanta::CStatic& label = mode == 0 ? categoryLabel_ : simpleLabel_;
    const Rect abs = label.GetAbsRect();
    vanta::CButton& target = mode == 0 ? categoryButton_ : simpleButton_;
    ShowPopupMenuWithTarget(abs.left + 10, abs.bottom + 15, dropItems_.data(), this, &target, kAIPopupId, -1);
}

// Any mode other than 0 is taken as the simple mode. A simple mode missing from the known list
// changes neither the label nor the set, while a category is always passed on and clamped in
// SelectCubeCategory. The description is laid out again in both cases.
void CAICustomSettingWnd::SetDropDownValue(int32_t value) {
    if (dropMode_ != 0) {
        const int32_t index = AISimpleModeIndexOf(value);
        if (index >= 0) {
            simpleLabel_.SetText(LookupTextF("GAME_AICUSTOMSETTINGWND_SIMPLE%d", value).c_str());
            Current().simpleMode = value;
            Current().simpleIndex = index;
        }
    } else {
        categoryLabel_.SetText(LookupTextF("GAME_AICUSTOMSETTINGWND_CUBE%d", value).c_str());
        SelectCubeCategory(value);
    }
    UpdateDescription();
}

// Brings the label and description in line with the set after it has been replaced as a whole by a
// revert, a reset to defaults or a tab change.
void CAICustomSettingWnd::ApplySimpleMode() {
    const int32_t mode = dropMode_;
    dropMode_ = 1;
    SetDropDownValue(Current().simpleMode);
    dropMode_ = mode;
}

void CAICustomSettingWnd::UpdateDescription() {
    if (!description_.IsCreated()) return;
    const CdxTexFont* font = vanta::GetTexFont(1);
    const int32_t lineHeight = font != nullptr ? std::max(font->CellHeight(), 1) : 12;
    // With the box from 390 to 434 this is 44 - 4 = 40 pixels. At the fallback height of 12 that
    // gives 3 full lines.
    const int32_t lines = (description_.rect.bottom - description_.rect.top - 4) / lineHeight;
    descriptionSource_ = LayoutCubeDescription(
        LookupTextF("GAME_AICUSTOMSETTINGWND_DETAIL%d", Current().simpleMode), lines);
    // Line breaks plus one, while empty text counts as 0 lines and gives the bar an empty range.
    int32_t count = descriptionSource_.empty() ? 0 : 1;
    for (const char16_t c : descriptionSource_) count += c == u'\n' ? 1 : 0;
    descriptionBar_.page = std::max(lines, 1);
    descriptionBar_.SetRange(0, count);
    descriptionScroll_ = std::clamp(descriptionBar_.position, 0, std::max(count - 1, 0));
    size_t start = 0;
    // Steps past one line break for each scrolled line. For three lines a, b and c with a scroll
    // of 1, start ends up at b and the box shows b and c.
    for (int32_t skip = 0; skip < descriptionScroll_ && start != std::u16string::npos; ++skip) {
        start = descriptionSource_.find(u'\n', start);
        if (start != std::u16string::npos) ++start;
    }
    description_.SetText(start == std::u16string::npos ? u"" : descriptionSource_.c_str() + start);
}

// A label may return a null text, and building a string from null isn't allowed, so null becomes
// empty here and in the two getters below.
std::u16string CAICustomSettingWnd::DescriptionText() const {
    return description_.GetText() != nullptr ? description_.GetText() : u"";
}

std::u16string CAICustomSettingWnd::SimpleModeText() const {
    return simpleLabel_.GetText() != nullptr ? simpleLabel_.GetText() : u"";
}

std::u16string CAICustomSettingWnd::CategoryText() const {
    return categoryLabel_.GetText() != nullptr ? categoryLabel_.GetText() : u"";
}

void CAICustomSettingWnd::Save() {
    const PartnerAISet& set = Current();
    // Looks at every slot of the set, including those scrolled out of view. With a warning present
    // the save waits for the player's answer, which reaches SendSave through OnMessage.
    const bool warned = std::any_of(set.slots.begin(), set.slots.end(), [](const PartnerAISlot& s) { return s.targetWarning != 0; });
    if (!warned) {
        SendSave();
        return;
    }
    ShowMsgBox2(nullptr, nullptr, AIText("GAME_AICUSTOMSETTINGWND_TARGET_WARNING").c_str(), true, kMsgBoxOkCancel, 0, 0, 0,
                &relay_, kAICustomWarningAnswerId);
}

// The set goes out as it stands and waits for the server: the partner
// record and the saved copy take it only when the server accepts it.
void CAICustomSettingWnd::SendSave() {
    const AISaveArrays a = BuildAISaveArrays(Current(), usable_[static_cast<size_t>(currentSet_)]);
    const int32_t tab = std::clamp(tabs_.GetCurSel(), 0, 1);
    // A negative result means the request didn't go out, so nothing is marked as pending and a
    // later reply can't store a set that was never sent.
    if (SendPartnerAISave(partnerSerial_, tab, a.conditions.data(), a.values.data(), a.codes.data(), a.actions.data(),
                          a.seconds.data(), a.mask, a.simpleMode) < 0) {
        return;
    }
    // A separate copy is kept because the player can go on editing or change tabs before the
    // answer arrives. What gets stored must be exactly what was sent.
    pending_ = Current();
    pendingSet_ = tab;
}

void CAICustomSettingWnd::OnSaveAccepted() {
    // -1 means that no save is waiting, so a stray or repeated answer changes nothing.
    if (pendingSet_ < 0) return;
    const int32_t tab = pendingSet_;
    pendingSet_ = -1;
    // The partner record has to be updated along with saved_, since RefreshRows reloads saved_
    // from that record and would otherwise bring back the old set.
    GetCurrentPartner().info.SetAISet(pending_, tab);
    saved_[static_cast<size_t>(tab)] = pending_;
    AILog(LookupTextF("GAME_AICUSTOMSETTINGWND_SLOT_SAVE%d", tab));
}

// Only the pending mark is dropped. The edits stay in the working set, so the player can correct
// them and save again.
void CAICustomSettingWnd::OnSaveRefused() { pendingSet_ = -1; }

void CAICustomSettingWnd::EnableSecondSet() {
    if (!IsCreated()) return;
    tabs_.EnableTab(1, true);
    RefreshAll();
}

// Called every frame, and returns at once while the tab is unchanged. On a change, the unsaved
// edits of the set being left are thrown away.
void CAICustomSettingWnd::ChangeTab() {
    const int32_t selected = std::clamp(tabs_.GetCurSel(), 0, 1);
    if (selected == currentSet_) return;
    working_[static_cast<size_t>(currentSet_)] = saved_[static_cast<size_t>(currentSet_)];
    rowScroll_ = 0;
    // The bar is reset along with rowScroll_, otherwise Update would see a difference and scroll
    // the new set to the old position.
    slotBar_.SetPos(0);
    currentSet_ = selected;
    ApplySimpleMode();
    // Loads the new set's numbers into the row caches. Without this, the next CommitEdits would
    // write the numbers of the old set into the new one.
    RefreshRows();
    RefillPalette();
}

// Follows which number box has the focus. focusTracker_ holds r for the seconds box of row r, r +
// kAICustomRows for its value box and -1 for none. When a box gains the focus its row caches are
// committed and the texts emptied; from the next call on, the typed text is read.
void CAICustomSettingWnd::TrackNumberEdits() {
    const vanta::CCtrlBase* focus = vanta::CCtrlBase::GetFocus();
    for (int32_t r = 0; r < kAICustomRows; ++r) {
        Row& row = rows_[static_cast<size_t>(r)];
        const auto parse = [](const vanta::CEdit& edit, int32_t* out) {
            const char16_t* text = edit.GetText();
            if (text == nullptr || *text == 0) return;
            int32_t n = 0;
            // Reads leading digits only, so "12a" gives 12. Stopping at 100000 keeps n at no more
            // than 999999, well inside int32_t. Empty text returns earlier and leaves the old
            // number in place.
            for (const char16_t* c = text; *c >= u'0' && *c <= u'9' && n < 100000; ++c) n = n * 10 + (*c - u'0');
            *out = n;
        };
        if (focus == &row.secondsEdit) {
            if (focusTracker_ == r) {
                parse(row.secondsEdit, &row.cachedSeconds);
                return;
            }
            CommitEdits();
            focusTracker_ = r;
        } else if (focus == &row.valueEdit) {
            if (focusTracker_ == r + kAICustomRows) {
                int32_t value = row.cachedValue;
                parse(row.valueEdit, &value);
                // The box text is rewritten as well as the number, so a typed 250 turns into a
                // visible 100 at once.
                if (value > kAIMaxValue) {
                    value = kAIMaxValue;
                    row.valueEdit.SetText(u"100");
                }
                row.cachedValue = value;
                return;
            }
            CommitEdits();
            focusTracker_ = r + kAICustomRows;
        }
    }
    // While a box is being edited, no refresh runs, because RefreshRows would replace the typed
    // number in the cache with the one in the slot. Otherwise the caches are committed and, with
    // an active partner, the rows rebuilt on every call.
    const bool editing = std::any_of(rows_.begin(), rows_.end(),
                                     [focus](const Row& row) { return focus == &row.secondsEdit || focus == &row.valueEdit; });
    if (!editing) {
        CommitEdits();
        if (GetCurrentPartner().Active()) RefreshRows();
        focusTracker_ = -1;
    }
}

// Moves the phase up and down between 0 and 0.5 and reflects it at the ends. From 0.48, a frame of
// 0.05 seconds reaches 0.53, which becomes 0.47 on the way down.
void CAICustomSettingWnd::Blink(float seconds) {
    if (blinkDirection_ == 0) {
        blinkPhase_ += seconds;
        if (blinkPhase_ > kAIBlinkSpan) {
            blinkPhase_ = kAIBlinkSpan - (blinkPhase_ - kAIBlinkSpan);
            blinkDirection_ = 1;
        }
    } else {
        blinkPhase_ -= seconds;
        if (blinkPhase_ < 0) {
            blinkPhase_ = -blinkPhase_;
            blinkDirection_ = 0;
        }
    }
    // One very long frame can overshoot even after the reflection: 0.4 + 0.8 = 1.2 becomes -0.2.
    // The clamp keeps the alpha below within 0 to 255; halfway, at 0.25, it is 127.
    blinkPhase_ = std::clamp(blinkPhase_, 0.0f, kAIBlinkSpan);
    const auto alpha = static_cast<uint32_t>(blinkPhase_ * 255.0f / kAIBlinkSpan);
    for (Row& row : rows_) row.warning.SetColor(alpha << 24 | 0xFFFFFF);
}

// Moves the bars only. Update, and for the text UpdateDescription, pick up the new positions. A
// negative wheel delta moves the content down by one.
void CAICustomSettingWnd::ScrollWithWheel() {
    const int32_t wheel = GetMouseWheelDelta();
    if (wheel == 0) return;
    platform::Point cursor{};
    GetMousePos(&cursor);
    const Rect own = GetAbsRect();
    const int32_t step = wheel < 0 ? 1 : -1;
    const auto inside = [&cursor](int32_t l, int32_t t, int32_t r, int32_t b) {
        return cursor.x >= l && cursor.x < r && cursor.y >= t && cursor.y < b;
    };
    if (slotBar_.IsVisible()) {
        const Rect bar = slotBar_.GetAbsRect();
        // The bar's height gives the vertical range, but the cursor may be anywhere over the
        // table, not just on the bar.
        if (inside(own.left, bar.top, own.right - kAISlotWheelRight, bar.bottom)) slotBar_.Scroll(step);
    }
    if (paletteBar_.IsVisible()) {
        const Rect bar = paletteBar_.GetAbsRect();
        if (inside(own.left + kAIPaletteLeft, bar.top, own.right, bar.bottom)) paletteBar_.Scroll(step);
    }
    if (descriptionBar_.IsVisible()) {
        const Rect d = description_.GetAbsRect();
        if (inside(d.left, d.top, d.right, d.bottom)) descriptionBar_.Scroll(step);
    }
}

int32_t CAICustomSettingWnd::Update() {
    // Scrolling, typing and blinking stop while another window is active. The base update below
    // still runs in that case.
    if (IsCreated() && IsVisible() && vanta::CCtrlBase::GetActiveWindow() == this) {
        ScrollWithWheel();
        // Wheel and direct use of the bar arrive the same way, as a position that differs from the
        // applied one. The typed numbers are committed while rowScroll_ still points at their
        // slots.
        if (slotBar_.position != rowScroll_) {
            CommitEdits();
            // The upper limit makes the last visible row end on the last slot of the array.
            rowScroll_ = std::clamp(slotBar_.position, 0, kAISlots - kAICustomRows);
            RefreshRows();
        }
        if (paletteBar_.position != paletteScroll_) {
            CommitEdits();
            paletteScroll_ = paletteBar_.position;
            RefillPalette();
        }
        if (descriptionBar_.position != descriptionScroll_) UpdateDescription();
        // The tab is checked before the number boxes, so TrackNumberEdits already works on the set
        // that is now on show.
        ChangeTab();
        TrackNumberEdits();
        Blink(GetFrameDeltaTime());
    }
    return CCtrlDialog::Update();
}

void CAICustomSettingWnd::Draw() {
    // The base class draws the controls first. Bevels and frames painted afterwards cover some of
    // them, so the two drop-down labels and the row numbers are drawn a second time on top.
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    const Rect abs = GetAbsRect();
    const int32_t w = abs.right - abs.left;
    for (vanta::CStatic* label : {&categoryLabel_, &simpleLabel_}) {
        const Rect r = label->GetAbsRect();
        vanta::DrawBevelRect(Rect{r.left + 2, r.top + 2, r.right + 6, r.bottom + 6}, 1.0f, 0xFFAF9687, kAIWhite, kAIWhite, 0);
        label->Draw();
    }
    const vanta::ImageRecord line = AISprite(1078);
    AIDrawSprite(1078, Rect{abs.left + 1, abs.top + 60, abs.left + w - 1, abs.top + 60 + std::max(line.height, 1)});
    const vanta::ImageRecord side = AISprite(1079);
    AIDrawSprite(1079, Rect{abs.left + 704, abs.top + 61, abs.left + 704 + std::max(side.width, 1), abs.top + 445});
    vanta::FrameImageSet* frame1 = vanta::GetFrameImageSet(1);
    vanta::FrameImageSet* frame2 = vanta::GetFrameImageSet(2);
    CdxTexFont* font = vanta::GetTexFont(1);
    const Rect& numberHeader = headers_[0].rect;
    for (int32_t r = 0; r < kAICustomRows; ++r) {
        Row& row = rows_[static_cast<size_t>(r)];
        const PartnerAISlot& slot = working_[static_cast<size_t>(currentSet_)].slots[static_cast<size_t>(
            std::clamp(rowScroll_ + r, 0, kAISlots - 1))];
        const int32_t dy = r * kAICustomRowStep;
        const Rect cell{abs.left + numberHeader.left, abs.top + numberHeader.top + 18 + dy, abs.left + numberHeader.right,
                        abs.top + numberHeader.bottom + 45 + dy};
        // The colour behind the row number shows whether the slot is enabled.
        vanta::DrawBevelRect(cell, 1.0f, slot.enabled ? 0xFF800000 : 0xFF808080, kAIWhite, 0xFF404040, 0);
        if (frame1 != nullptr) vanta::DrawFrameImages(this, cell.left, cell.top, cell.right, cell.bottom, *frame1, frameColour, false, 0);
        row.label.Draw();
        const auto number = [&](const CNumEdit& edit, bool framed, int32_t value) {
            const Rect e = edit.GetAbsRect();
            if (framed && frame2 != nullptr) {
                vanta::DrawFrameImages(this, e.left, e.top, e.right + 4, e.bottom + 4, *frame2, frameColour, false, 0);
            }
            // The focused box shows its own text while the player types. In all other boxes the
            // cached number is painted here, since their text is kept empty.
            if (vanta::CCtrlBase::GetFocus() == &edit || font == nullptr) return;
            const std::string digits = std::to_string(value);
            // Pads with spaces to three characters, so 7 becomes two spaces and a 7. Longer
            // numbers get no padding, and the size check prevents the unsigned subtraction from
            // wrapping.
            std::u16string text(3 > digits.size() ? 3 - digits.size() : 0, u' ');
            text.append(digits.begin(), digits.end());
            platform::Rect t{e.left + 6, e.top + 3, e.right + 6, e.bottom + 3};
            font->DrawTextRect(&t, 1.0f, kAIWhite, text.c_str(), 0x80);
        };
        number(row.valueEdit, row.conditionEditable, row.cachedValue);
        number(row.secondsEdit, row.actionFound, row.cachedSeconds);
    }
    if (frame1 != nullptr) {
        const Rect& last = rows_[kAICustomRows - 1].onSwitch.rect;
        // Frames three of the columns from their header down to the lower edge of the last row's
        // switch.
        for (size_t c : {size_t{1}, size_t{3}, size_t{5}}) {
            const Rect& h = headers_[c].rect;
            vanta::DrawFrameImages(this, abs.left + h.left, abs.top + h.top, abs.left + h.right, abs.top + last.bottom,
                                   *frame1, frameColour, false, 0);
        }
    }
}

// Stores the position while the window still has its rectangle, then closes an open menu before
// emptying the lists it points into. Unsaved edits aren't sent; the server only hears that the
// window has closed.
void CAICustomSettingWnd::OnClose() {
    Rect r{};
    GetRect(&r);
    g_aiPlace.Remember(r.left, r.top);
    if (dropOpen_) ClosePopupMenus();
    dropOpen_ = false;
    dropItems_.clear();
    dropTexts_.clear();
    SendAICustomSettingClose();
    CCtrlDialog::OnClose();
}

int32_t CAICustomSettingWnd::OnCommand(int32_t id) {
    // Every command first stores the numbers held in the row caches, so a save or a moved slot
    // includes what was just typed.
    CommitEdits();
    const auto in = [id](int32_t first) { return id >= first && id < first + kAICustomRows; };
    if (id == kAICustomRevertId || id == kAICustomDefaultsId) {
        if (id == kAICustomRevertId) {
            Current() = saved_[static_cast<size_t>(currentSet_)];
        } else {
            ResetPartnerAISet(&Current());
        }
        // RefreshRows loads the replaced set into the row caches. Otherwise the next commit would
        // overwrite it with the numbers shown before the button was pressed.
        RefreshRows();
        ApplySimpleMode();
        return 1;
    }
    if (id == kAICustomSaveId) {
        Save();
        return 1;
    }
    if (id == kAICustomCategoryButtonId || id == kAICustomSimpleButtonId) {
        ToggleDropDown(id == kAICustomCategoryButtonId ? 0 : 1);
        return 1;
    }
    if (in(kAICustomFirstUpId) || in(kAICustomFirstDownId)) {
        MoveSlot(in(kAICustomFirstUpId) ? id - kAICustomFirstUpId : id - kAICustomFirstDownId, in(kAICustomFirstDownId));
        return 1;
    }
    if (in(kAICustomFirstSwitchId)) {
        // A refused toggle is reported in the log, and the switch pictures are set again in both
        // cases so that they match the slot.
        if (!ToggleAISlot(&Current(), rowScroll_ + id - kAICustomFirstSwitchId)) {
            AILog(AIText("GAME_AICUSTOMSETTINGWND_SLOT_ERR2"));
        }
        ShowSwitchImages(id - kAICustomFirstSwitchId);
        return 1;
    }
    if (in(kAICustomFirstTargetDownId) || in(kAICustomFirstTargetUpId)) {
        const bool up = in(kAICustomFirstTargetUpId);
        StepAITarget(&Current(), rowScroll_ + id - (up ? kAICustomFirstTargetUpId : kAICustomFirstTargetDownId), up ? 1 : -1);
        RefreshRows();
        return 1;
    }
    return CCtrlDialog::OnCommand(id);
}

int32_t CAICustomSettingWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND) {
        // lParam tells the senders apart. An answer from the message box counts as handled, and
        // only the expected answer id sends the save.
        if (lParam == kMsgBoxCtrlId) {
            if (static_cast<int32_t>(wParam) == kAICustomWarningAnswerId) SendSave();
            return 1;
        }
        if (lParam == kAIPopupId && dropOpen_) {
            const auto value = static_cast<int32_t>(wParam);
            // Choices arrive one too high, so valid categories are 1 to 4 and valid simple modes 1
            // to 8. Anything else just closes the list.
            const bool valid = value != 0 && (dropMode_ != 0 ? value <= 8 : value < 5);
            const int32_t mode = dropMode_;
            ClosePopup();
            if (valid) {
                dropMode_ = mode;
                SetDropDownValue(value - 1);
            }
            dropMode_ = -1;
            return 1;
        }
        const int32_t control = static_cast<int32_t>(wParam & 0xFFFF);
        if (lParam == 13 && control >= kAICustomFirstSecondsEditId && control < kAICustomFirstSecondsEditId + kAICustomRows) {
            Row& row = rows_[static_cast<size_t>(control - kAICustomFirstSecondsEditId)];
            // Reads the text as it stands now instead of waiting for the next frame. That call
            // only fills the cache for a box already tracked, so the slot is written directly
            // afterwards.
            TrackNumberEdits();
            Current().slots[static_cast<size_t>(std::clamp(rowScroll_ + control - kAICustomFirstSecondsEditId, 0, kAISlots - 1))]
                .seconds = static_cast<int16_t>(row.cachedSeconds);
            // Giving the focus to the label ends the edit: the next TrackNumberEdits finds no box
            // in use, commits and rebuilds the rows.
            row.label.SetFocus();
            return 1;
        }
        if (lParam == 13 && control >= kAICustomFirstValueEditId && control < kAICustomFirstValueEditId + kAICustomRows) {
            Row& row = rows_[static_cast<size_t>(control - kAICustomFirstValueEditId)];
            TrackNumberEdits();
            Current().slots[static_cast<size_t>(std::clamp(rowScroll_ + control - kAICustomFirstValueEditId, 0, kAISlots - 1))]
                .value = std::min(row.cachedValue, kAIMaxValue);
            row.label.SetFocus();
            return 1;
        }
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CAICustomSettingWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message == platform::WM_LBUTTONDOWN) {
        // The two drop-down labels react like their buttons. The press area is moved 4 pixels
        // right and down to follow the box that Draw paints around the label.
        for (int32_t mode : {0, 1}) {
            const Rect& r = (mode == 0 ? categoryLabel_ : simpleLabel_).rect;
            if (x > r.left + 4 && x < r.right + 4 && y >= r.top + 4 && y < r.bottom + 4) {
                ToggleDropDown(mode);
                return 1;
            }
        }
        // A press elsewhere takes the focus out of a number box before the base class handles it.
        // If the press is on another box, that box can still take the focus afterwards.
        dropOpen_ = false;
        captions_[0].SetFocus();
    }
    CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
    return 1;
}

// Builds the tip in the member tip_, because the request receives only a pointer and the text has
// to last after this method returns. Ids without a text here go to the base class.
int32_t CAICustomSettingWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    tip_.clear();
    if (key >= kAICustomFirstConditionNameId && key < kAICustomFirstConditionNameId + kAICustomRows) {
        const char16_t* t = rows_[static_cast<size_t>(key - kAICustomFirstConditionNameId)].conditionName.GetText();
        tip_ = t != nullptr ? t : u"";
    } else if (key >= kAICustomFirstActionNameId && key < kAICustomFirstActionNameId + kAICustomRows) {
        const char16_t* t = rows_[static_cast<size_t>(key - kAICustomFirstActionNameId)].actionName.GetText();
        tip_ = t != nullptr ? t : u"";
    } else if (key >= kAICustomFirstPaletteNameId && key < kAICustomFirstPaletteNameId + kAICustomPaletteIcons - 1) {
        const char16_t* t = palette_[static_cast<size_t>(key - kAICustomFirstPaletteNameId)].name.GetText();
        tip_ = t != nullptr ? t : u"";
    }
    tip_ = tip_.substr(0, 63);
    auto* r = static_cast<vanta::ToolTipRequest*>(request);
    if (tip_.empty() || r == nullptr) return CCtrlDialog::GetToolTip(key, request, extra);
    r->text = tip_.c_str();
    return 1;
}

// ---- openers ---------------------------------------------------------------

int32_t ToggleAICustomSettingWnd() {
    const CMyPlayerChara* me = OwnPlayerChara();
    if (me == nullptr) return 1;
    // Closing is tested before the conditions for opening, so an open window can be closed even
    // after the partner has been taken off.
    if (IsAICustomSettingWndOpen()) {
        CloseAICustomSettingWnd();
        return 1;
    }
    if (me->GetBaseInfo().race == kRaceDem && me->GetBaseInfo().form == 1) {
        AILog(AIText("GAME_AICUSTOMSETTINGWND_OPEN_ERR"));
        return 1;
    }
    const ItemRecord* worn = AIWornPartner();
    if (worn == nullptr || static_cast<int32_t>(worn->Serial) <= 0) {
        AILog(AIText("GAME_SHORTCUTTOOL_ERR_13"));
        return 0;
    }
    const int16_t kind = worn->Master != nullptr ? worn->Master->kind : 0;
    if (kind == kAIKindPartner) {
        // Nothing is opened here. The request carries the partner's serial, and the window is
        // created by OpenAICustomSettingWnd.
        SendAISlotSelect(static_cast<int32_t>(worn->Serial));
    } else {
        // Worn items of another kind, including one without a master record whose kind is read as
        // 0, lead to an error line; ride partners have their own text.
        AILog(AIText(kind == kAIKindRidePartner ? "GAME_SHORTCUTTOOL_ERR_15" : "GAME_SHORTCUTTOOL_ERR_14"));
    }
    return 1;
}

void OpenAICustomSettingWnd() {
    CAICustomSettingWnd& w = CAICustomSettingWnd::Instance();
    const LayoutBox base = GetLayoutBox(AILayoutId(), u"BASE");
    // The size comes from the layout's BASE box, and 936 by 446 is used for a dimension the layout
    // doesn't give.
    const int32_t cx = base.cx > 0 ? base.cx : 936, cy = base.cy > 0 ? base.cy : 446;
    // An existing window is only brought to the front, so its unsaved edits survive a second call.
    if (!w.IsCreated()) {
        if (vanta::CCtrlBase::GetDesktop() == nullptr) return;
        if (!w.Create(AIText("GAME_AICUSTOMSETTINGWND_TITTLE").c_str(), kAIStyle, g_aiPlace.OpenRect(-1, -1, cx, cy),
                      vanta::CCtrlBase::GetDesktop(), kAICustomWndId)) {
            return;
        }
        g_aiPlace.Track(&w);
        if (g_aiPlace.Centred()) w.CenterWindow();
    }
    w.Activate();
}

void CloseAICustomSettingWnd() {
    CAICustomSettingWnd& w = CAICustomSettingWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsAICustomSettingWndOpen() { return CAICustomSettingWnd::Instance().IsCreated() != 0; }

// An open window is centred right away. For a closed one it is enough to drop the stored position.
void ResetAICustomSettingWndPos() {
    if (IsAICustomSettingWndOpen()) {
        CAICustomSettingWnd::Instance().CenterWindow();
    } else {
        g_aiPlace.Forget();
    }
}

// Makes the window known to the shared window list and ties the same toggle to a window action and
// a slash command. The lambdas drop the toggle's return value.
void RegisterAICustomSettingWnd() {
    GameWindowEntry entry;
    entry.name = "CAICustomSettingWnd";
    entry.close = CloseAICustomSettingWnd;
    entry.isOpen = IsAICustomSettingWndOpen;
    entry.blocksActions = [] { return false; };
    entry.closeOrder = 122;
    entry.partnerMapChangeOrder = 0;
    RegisterGameWindow(std::move(entry));
    RegisterWindowAction("ToggleAICustomSettingWnd", [] { ToggleAICustomSettingWnd(); });
    RegisterWindowAction("ResetAICustomSettingWndPosition", ResetAICustomSettingWndPos);
    RegisterSlashAction(u"/ui_custom_ai", [](const std::vector<std::u16string>&) { ToggleAICustomSettingWnd(); });
}
