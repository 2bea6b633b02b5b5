/*
 * Runs the look change dialog: a preview of the own character, a tab each for kept faces, hairs
 * and hair colours, and buttons to confirm, cancel or extend. Rows come from LookChangeList; a
 * click or arrow key goes through SelectRow, which stores one choice per tab, and RefreshPreview
 * then dresses the preview character in it. OK turns the chosen rows into server indexes and asks
 * first; the answer arrives in OnMessage, which sends the request. Update polls the tab control
 * and the scroll bar, so a handler may simply move them and leave the refilling to it.
 */
#include "windows/appearance/look_change_window.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <optional>

#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/own_player.h"
#include "chara/own_player_info.h"
#include "core/fs/settings_store.h"
#include "core/thread/frame_timer.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "data/look_soul_tables.h"
#include "field/ground_model.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "services/ingame_utils.h"
#include "services/util/name_tables.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/num_edit.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/appearance/appearance_texts.h"
#include "windows/appearance/look_change_extend.h"
#include "windows/appearance/window_preview.h"
#include "windows/charge_shop/charge_shop_manager.h"
#include "windows/login/chara_look_names.h"
#include "windows/shop/try_on_windows.h"
#include "windows/social/browser_window.h"

using vanta::Rect;

namespace {

constexpr uint32_t kLookChangeStyle = 0x12C00000;  // visible, caption, close icon
constexpr uint32_t kLookChangeCtrlStyle = vanta::kStyleVisible | vanta::kStyleTabStop;
// Shared by the controls that need no id of their own: the help picture, the labels, the notes and
// the used-place counters.
constexpr int32_t kLookChangePlainId = 12500;
constexpr uint32_t kLookRowColour = 0xFFFFFFFF;
constexpr uint32_t kLookLimitedColour = 0xFFFFFF99;
// Used for expired rows and for a value that still shows the current look.
constexpr uint32_t kLookGreyColour = 0xFF888888;
constexpr uint32_t kLookChosenColour = 0xFF86411F;
constexpr uint32_t kLookFullColour = 0xFF00AA00;
constexpr uint32_t kLookLabelColour = 0xFF5A280F;
constexpr uint32_t kLookNoteColour = 0xFFFF0033;
constexpr int32_t kLookChangeCloseOrder = 153;
// motionIndex_ points into this table and OnCommand wraps it at the same count, so the table and
// kLookChangeMotionCount have to change together: a count raised alone would add motions of id 0.
constexpr int32_t kLookChangeMotions[kLookChangeMotionCount] = {1, 2, 3, 4, 5, 6, 7, 9, 12, 13, 14, 15, 17, 18, 19, 20, 34};
constexpr int32_t kLookChangeCameraMode = 10;
constexpr int32_t kLookChangeShowFlag = 17;
constexpr int32_t kLookRowStep = 14;

WindowParamId LookChangeLayout() { return WindowParamDoc::FindWindowId(u"UI_LOOKCHANGE_WND"); }

// A part's box as the window places it (17 pixels higher: no caption band).
Rect LookChangeRect(const char16_t* part) {
    const LayoutBox b = GetLayoutBox(LookChangeLayout(), part);
    // Only the vertical edges move: py 50 with cy 20 gives top 33 and bottom 53. OpenLookChangeWnd
    // takes the same 17 off the window's height, so both numbers must stay equal.
    return Rect{b.px, b.py - 17, b.px + b.cx, b.py + b.cy - 17};
}

int32_t LookChangeCode(const char16_t* part, const char16_t* key) {
    // Starts at 0, so a key for which the call writes nothing leaves the neighbouring button
    // without an offset.
    int32_t value = 0;
    const std::u16string path = std::u16string(part) + u"/CODE[@KEY='" + key + u"']";
    GetWindowParamInt(&value, LookChangeLayout(), path.c_str());
    return value;
}

// A box placed from a corner of the preview.
Rect LookChangeFromCorner(const Rect& preview, const char16_t* part, bool right, int32_t dx = 0) {
    const LayoutBox b = GetLayoutBox(LookChangeLayout(), part);
    // The preview rectangle has already been moved up by 17, so the offset is not taken off again
    // here. With the preview's right edge at 300, px -40 and dx 20, the box starts at 280.
    const int32_t x = (right ? preview.right : preview.left) + b.px + dx;
    const int32_t y = preview.bottom + b.py;
    return Rect{x, y, x + b.cx, y + b.cy};
}

// The key is passed as an argument to "%s" and not as the format itself, so a percent sign in a
// key could not be read as a format field.
std::u16string LookChangeText(const char* key) { return LookupTextF("%s", key); }

void LookChangeButton(vanta::CButton& b, const Rect& r, vanta::CCtrlBase* owner, int32_t id, uint32_t style,
                      std::initializer_list<int32_t> images) {
    CreateImageButton(b, style, r, owner, id, images);
}

void LookChangeStatic(vanta::CStatic& s, vanta::CCtrlBase* owner, const Rect& r, int32_t id, uint32_t format,
                      uint32_t colour, const std::u16string& text) {
    s.Create(vanta::kStyleVisible, text.c_str(), r, owner, id);
    s.SetFont(vanta::GetTexFont(1));
    s.textFormat = format;
    s.textColour = colour;
}

void LookChangeFrame(const vanta::CCtrlBase& owner, const Rect& r, int32_t set) {
    const vanta::FrameImageSet* images = vanta::GetFrameImageSet(set);
    if (images == nullptr) return;
    const Rect abs = owner.GetAbsRect();
    vanta::DrawPanelFrame(abs.left + r.left, abs.top + r.top, abs.left + r.right, abs.top + r.bottom, *images, false,
                          0xFFFFFFFF);
}

// A line across is at most this high, however tall its picture is.
constexpr int32_t kLookChangeLineHeight = 2;

int32_t LookChangeLineHeight(const vanta::ImageRecord& across) { return std::min(across.height, kLookChangeLineHeight); }

// A separator sprite stretched over the rectangle (window coordinates).
void LookChangeLine(const vanta::CCtrlBase& owner, const vanta::ImageRecord& sprite, const Rect& r) {
    const Rect abs = owner.GetAbsRect();
    vanta::DrawImageStretched(sprite, abs.left + r.left, abs.top + r.top, abs.left + r.right, abs.top + r.bottom, 1.0f,
                              0xFFFFFFFF);
}

// The lines of a label frame: two across under the first and second label
// rows, one down beside the labels.
void LookChangeFrameLines(const vanta::CCtrlBase& owner, const Rect& frame, const vanta::CStatic& firstLabel,
                          const vanta::ImageRecord& across, const vanta::ImageRecord& down) {
    Rect label{};
    firstLabel.GetRect(&label);
    for (int32_t row = 0; row < 2; ++row) {
        // The labels are 12 high and 16 apart, which leaves gaps of 4. With the first label ending
        // at 16, the lines start at 18 and 34 and the next labels at 20 and 36, so a line of at
        // most 2 pixels just fits.
        const int32_t top = label.bottom + 2 + 16 * row;
        LookChangeLine(owner, across, Rect{frame.left + 1, top, frame.right - 1, top + LookChangeLineHeight(across)});
    }
    const int32_t left = label.right + 3;
    LookChangeLine(owner, down, Rect{left, frame.top + 1, left + down.width, frame.bottom - 1});
}

// Built on first use and kept for the program's run, so a window opened again finds the place that
// OnClose remembered.
WindowPlacement& RememberedLookChangePlace() {
    static WindowPlacement place("LookChangeWin", true);
    return place;
}

std::optional<int32_t> LookChangeOwnSex() {
    const CMyPlayerChara* own = OwnPlayerChara();
    return own != nullptr ? std::optional<int32_t>(own->Look().c) : std::nullopt;
}

// Null without a manager, without a look change character, or when that character is of another
// class; callers have to test it before use.
CClientBaseChara* LookChangePreviewChara() {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    return manager != nullptr ? dynamic_cast<CClientBaseChara*>(manager->FindLookChangeChara()) : nullptr;
}

}  // namespace

CLookChangeWnd::CLookChangeWnd() : preview_(LookChangePreviewView()) {}

CLookChangeWnd& CLookChangeWnd::Instance() {
    static CLookChangeWnd window;
    return window;
}

void CLookChangeWnd::SetUpPreviewCamera() {
    CCamera& camera = preview_.Camera();
    camera.SetMode(kLookChangeCameraMode);
    camera.SetZoom(0.3f);
    camera.SetYaw(0.0f);
    camera.SetPitch(0.17453294f);
    const CMyPlayerChara* own = OwnPlayerChara();
    // Race 1 gets a higher target (133 instead of 112) and a flatter pitch, 5 degrees instead of
    // 10. Without an own player the values for the other races apply.
    const bool angel = own != nullptr && own->GetBaseInfo().race == 1;
    camera.SetTarget(0.0f, angel ? 133.0f : 112.0f, 0.0f);
    camera.SetPitch(angel ? 0.08726647f : 0.17453294f);
}

bool CLookChangeWnd::OverPreview(int32_t screenX, int32_t screenY) const {
    const Rect abs = GetAbsRect();
    // render_ is in window coordinates and the mouse position in screen coordinates, so the
    // window's corner is added before comparing.
    return Rect{abs.left + render_.left, abs.top + render_.top, abs.left + render_.right, abs.top + render_.bottom}
        .Contains(vanta::Point{screenX, screenY});
}

// Returns false when the wheel is not meant for the preview, which lets OnMouseWheel try the list
// next. The window has to be the active one.
bool CLookChangeWnd::WheelPreview(int32_t delta, int32_t screenX, int32_t screenY, float seconds) {
    if (!IsCreated() || vanta::CCtrlBase::GetActiveWindow() != this || delta == 0 || !OverPreview(screenX, screenY)) {
        return false;
    }
    preview_.Wheel(delta, seconds);
    return true;
}

int32_t CLookChangeWnd::CurrentMotion() const { return kLookChangeMotions[motionIndex_]; }

ChosenLook CLookChangeWnd::OwnLook(int32_t kind) const {
    const CMyPlayerChara* own = OwnPlayerChara();
    if (own == nullptr) return ChosenLook{};
    const MyPlayerLook& look = own->Look();
    if (kind == 0) return ChosenLook{look.d, -1};
    if (kind == 1) return ChosenLook{look.e, look.g};
    // The cast through int8_t makes values from 128 up negative, 255 becoming -1, in line with the
    // signed hair colour in OwnLookCodes.
    return ChosenLook{static_cast<int16_t>(static_cast<int8_t>(look.f)), -1};
}

// Turns a kind and its ids into display text. Faces get the race in brackets when the own player
// is known, hairs go through the hair table, and colours are looked up by sex, with the id cut to
// 8 bits.
std::u16string CLookChangeWnd::LookName(int32_t kind, const ChosenLook& look) const {
    if (kind == 0) {
        const std::u16string face = GetFaceName(static_cast<uint16_t>(look.id));
        const CMyPlayerChara* own = OwnPlayerChara();
        static constexpr const char* kRaces[4] = {"GAME_RACE_HUMAN", "GAME_RACE_ANGEL", "GAME_RACE_DEVIL", "GAME_RACE_DEM"};
        // Keeps the index inside the four race names; otherwise the face name stands alone.
        if (own != nullptr && own->Look().a < 4) {
            return FillTextFields(u"%s（%s）", {face, LookChangeText(kRaces[own->Look().a])});
        }
        return face;
    }
    if (kind == 1) return LookChangeHairName(look.id, look.variant, sex_);
    return GetHairColorName(static_cast<uint8_t>(sex_), static_cast<uint8_t>(look.id));
}

// Builds the controls from the layout, then resets the choices and creates the preview character.
// The list rows and the dressed preview are not filled here: OpenLookChangeWnd calls
// RefreshPreview and RefreshList after Create has succeeded.
int32_t CLookChangeWnd::OnCreate() {
    // A child without size that the message boxes of this window are given as their receiver;
    // their answers reach OnMessage.
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, 0);
    render_ = LookChangeRect(u"RENDER");
    const Rect& render = render_;
    // Without a device the window works on with an empty preview.
    preview_.Open(render.Width(), render.Height(), kLookChangeCameraMode);
    // The try-on set's appearance places start as what is worn.
    CItemManager& items = CItemManager::Instance();
    for (int32_t i = 0; i < kDemPartSlots; ++i) {
        const ItemRecord* worn = items.GetExtraSlot(i);
        // A slot that is empty or holds item id 0 is set to null, so nothing from an earlier
        // try-on stays in it.
        items.SetAppearanceSlot(worn != nullptr && worn->ItemId != 0 ? FindKnownItem(static_cast<int32_t>(worn->ItemId))
                                                                      : nullptr,
                                i);
    }
    SetUpPreviewCamera();
    const CMyPlayerChara* own = OwnPlayerChara();

    picHelp_.Create(vanta::kStyleVisible, LookChangeFromCorner(render, u"PIC_HELP", true), this, kLookChangePlainId);
    picHelp_.SetImage(2125);
    // The layout holds one box for both zoom buttons; addx is how far the second one is moved to
    // the right.
    const int32_t zoomAddx = LookChangeCode(u"BTN_CAMZOOM", u"addx");
    LookChangeButton(zoomIn_, LookChangeFromCorner(render, u"BTN_CAMZOOM", true), this, kLookChangeZoomIn,
                     vanta::kStyleVisible, {2115, 2118, 2116, 2117, -1});
    LookChangeButton(zoomOut_, LookChangeFromCorner(render, u"BTN_CAMZOOM", true, zoomAddx), this, kLookChangeZoomOut,
                     vanta::kStyleVisible, {2120, 2123, 2121, 2122, -1});
    LookChangeButton(motion_, LookChangeFromCorner(render, u"BTN_MOTIONCHG", false), this, kLookChangeMotion,
                     vanta::kStyleVisible, {1045, 1048, 1046, 1047, 1049});
    LookChangeButton(reset_, LookChangeFromCorner(render, u"BTN_RESET", false), this, kLookChangeReset,
                     vanta::kStyleVisible, {1040, 1043, 1041, 1042, 1044});

    tabs_.Create(kLookChangeCtrlStyle, LookChangeRect(u"TAB"), this, kLookChangeTab);
    tabs_.SetTabCount(kLookKinds);
    tabs_.tabWidth = 40;
    tabs_.tabHeight = 19;
    tabs_.leftOffset = 0;
    tabs_.gap = 0;
    for (int32_t k = 0; k < kLookKinds; ++k) {
        vanta::CTabCtrl::Tab tab;
        // Each tab has a pair of pictures, the even number for selected and disabled, the odd one
        // for normal: tab 2 uses 3384 and 3385.
        vanta::LookupUiSpriteImage(3381 + 2 * k, &tab.normal);
        vanta::LookupUiSpriteImage(3380 + 2 * k, &tab.selected);
        vanta::LookupUiSpriteImage(3380 + 2 * k, &tab.disabled);
        tabs_.SetTabImages(k, tab);
    }
    tabs_.SetCurSel(0);
    listBg_ = LookChangeRect(u"LIST_BG");
    const Rect row = LookChangeRect(u"LIST_HELP");
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    for (int32_t i = 0; i < kLookChangeRows; ++i) {
        // The row controls sit 3 pixels up and left of the layout box. The tooltip areas below,
        // the hit test in OnMouse and the selection frame in Draw add the 3 back, so a change here
        // has to be made in all of them.
        const Rect r{row.left - 3, row.top - 3 + i * kLookRowStep, row.right - 3, row.bottom - 3 + i * kLookRowStep};
        LookChangeStatic(rows_[static_cast<size_t>(i)], this, r, kLookChangeFirstRow + i, 8, kLookRowColour, u"");
        if (desktop != nullptr && desktop->ToolTip() != nullptr) {
            const Rect tip{r.left + 3, r.top + 3, r.right + 3, r.bottom + 3};
            // The row's control id is also the tooltip key, from which GetToolTip works out the
            // row.
            desktop->ToolTip()->AddTool(this, nullptr, &tip, kLookChangeFirstRow + i);
        }
    }
    bar_.Create(vanta::kStyleVisible, LookChangeRect(u"SCBAR"), this, kLookChangeBar);
    bar_.SetImages(97);
    // Only the page size and position are set here; RefreshList sets the range, since it depends
    // on the tab's count.
    bar_.page = kLookChangeRows;
    bar_.SetPos(0);
    LookChangeStatic(text_, this, LookChangeRect(u"STC_TEXT"), kLookChangePlainId, 0, kLookNoteColour, u"");
    // The note wraps at the box's edge.
    text_.mode = 5;
    text_.SetMargins(2, 2);
    text_.SetText(LookChangeText("GAME_LOOKCHANGEWND_TEXT").c_str());
    LookChangeStatic(selectTag_, this, LookChangeRect(u"STC_SELECT_TAG"), kLookChangePlainId, 8, kLookLabelColour,
                     LookChangeText("GAME_LOOKCHANGEWND_SELECT_TAG"));
    // Lays out the three label and value rows of a frame, used for both frames. With ids set, the
    // values get their own ids and tooltips, which the chosen looks need because a long name may
    // not fit; the used-place counters go without.
    const auto frameRows = [this](const Rect& f, std::array<vanta::CStatic, kLookKinds>& labels,
                                  std::array<vanta::CStatic, kLookKinds>& values, int32_t valueRight, bool ids) {
        for (int32_t k = 0; k < kLookKinds; ++k) {
            const int32_t top = f.top + 4 + 16 * k;
            LookChangeStatic(labels[static_cast<size_t>(k)], this, Rect{f.left + 4, top, f.left + 30, top + 12},
                             kLookChangePlainId, 40, kLookLabelColour, LookupTextF("GAME_LOOKCHANGEWND_INFOLIST_%d", k));
            const Rect v{f.left + 32, top, f.left + valueRight, top + 12};
            LookChangeStatic(values[static_cast<size_t>(k)], this, v, ids ? kLookChangeFirstValue + k : kLookChangePlainId,
                             32, kLookChosenColour, u"");
            vanta::CCtrlDesktop* d = vanta::CCtrlBase::GetDesktop();
            if (ids && d != nullptr && d->ToolTip() != nullptr) d->ToolTip()->AddTool(this, nullptr, &v, kLookChangeFirstValue + k);
        }
    };
    selectFrame_ = LookChangeRect(u"SELECET_FRAME");
    frameRows(selectFrame_, labels_, values_, 320, true);
    const Rect okBox = LookChangeRect(u"BTN_OKCANCEL");
    const int32_t okAddx = LookChangeCode(u"BTN_OKCANCEL", u"addx");
    LookChangeButton(ok_, okBox, this, kLookChangeOk, kLookChangeCtrlStyle, {3386, 3388, 3387, 3389, 3390});
    LookChangeButton(cancel_, Rect{okBox.left + okAddx, okBox.top, okBox.right + okAddx, okBox.bottom}, this,
                     kLookChangeCancel, kLookChangeCtrlStyle, {3391, 3393, 3392, 3394, 3395});
    // Both buttons start disabled together. Update changes them only while their states are equal,
    // so disabling just one here would leave them stuck.
    ok_.EnableWindow(0);
    cancel_.EnableWindow(0);
    const Rect helpBox = LookChangeRect(u"BTN_HELP_EX");
    const int32_t helpAddx = LookChangeCode(u"BTN_HELP_EX", u"addx");
    LookChangeButton(help_, helpBox, this, kLookChangeHelp, kLookChangeCtrlStyle, {3396, 3398, 3397, 3399, -1});
    LookChangeButton(extend_, Rect{helpBox.left + helpAddx, helpBox.top, helpBox.right + helpAddx, helpBox.bottom}, this,
                     kLookChangeExtend, kLookChangeCtrlStyle, {3401, 3403, 3402, 3404, -1});
    LookChangeStatic(extendTag_, this, LookChangeRect(u"STC_EXTEND_TAG"), kLookChangePlainId, 8, kLookLabelColour,
                     LookChangeText("GAME_LOOKCHANGEWND_EXTEND_TAG"));
    extendFrame_ = LookChangeRect(u"EXTEND_FRAME");
    frameRows(extendFrame_, usedLabels_, usedValues_, 210, false);
    vanta::LookupUiSpriteImage(1078, &lineAcross_);
    vanta::LookupUiSpriteImage(1079, &lineDown_);

    currentTab_ = tabs_.GetCurSel();
    motionIndex_ = 0;
    selection_ = {0, 0, 0};
    scrollTop_ = {0, 0, 0};
    // 255 is the index that means "keep this kind as it is"; ShowConfirm replaces it for the kinds
    // with a chosen row.
    chosenIndex_ = {255, 255, 255};
    for (int32_t k = 0; k < kLookKinds; ++k) chosen_[static_cast<size_t>(k)] = OwnLook(k);
    sex_ = own != nullptr ? own->Look().c : 0;
    errorState_ = -1;
    lastBarPos_ = 0;
    // RefreshPreview finds its character through the manager, so it has to exist before the first
    // refresh.
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) manager->CreateBlankChara(kLookChangePreviewChara);
    if (CGroundModelForCli* ground = GetGroundModel()) ground->LoadStage(CGroundModelForCli::Stage::LookChange);
    ShowCurrentLook();
    return CCtrlDialog::OnCreate();
}

// Writes the name of each list's row 0 into the value fields, in grey as a sign that nothing is
// chosen. A list without entries gives an empty text.
void CLookChangeWnd::ShowCurrentLook() {
    for (int32_t k = 0; k < kLookKinds; ++k) {
        vanta::CStatic& v = values_[static_cast<size_t>(k)];
        const LookChangeEntry* first = LookChangeList::Instance().Row(k, 0);
        v.SetText(first != nullptr ? LookName(k, ChosenLook{first->id, first->variant}).c_str() : u"");
        v.textColour = kLookGreyColour;
    }
}

// Refills the visible rows and the used-place counters from LookChangeList and takes over a tab
// change. It reads scrollTop_ and not the bar, so a caller that has moved the bar must store the
// position there first, as Update and StepSelection do.
void CLookChangeWnd::RefreshList() {
    if (!IsCreated()) return;
    // Rows past the end of the list stay hidden after this; SelectRow, OnMouse and the selection
    // rely on that to refuse empty lines.
    for (vanta::CStatic& r : rows_) {
        r.SetText(u"");
        r.ShowWindow(0);
    }
    const LookChangeList& list = LookChangeList::Instance();
    if (currentTab_ == tabs_.GetCurSel()) {
        // Count leaves out the current look, so 5 kept looks make 6 rows, numbered 0 to 5. After a
        // reset the count is -1 and the range 0 to 0.
        bar_.SetRange(0, list.Count(currentTab_) + 1);
    } else {
        // From here on currentTab_ is the new tab. Its own scroll position is put back, so each
        // tab keeps its place while the others are shown.
        currentTab_ = tabs_.GetCurSel();
        bar_.SetRange(0, list.Count(currentTab_) + 1);
        bar_.SetPos(scrollTop_[static_cast<size_t>(currentTab_)]);
    }
    lastBarPos_ = bar_.position;
    if (OwnPlayerChara() != nullptr) {
        const int32_t top = scrollTop_[static_cast<size_t>(currentTab_)];
        for (int32_t i = 0; i < kLookChangeRows; ++i) {
            const LookChangeEntry* e = list.Row(currentTab_, top + i);
            if (e == nullptr) break;
            vanta::CStatic& r = rows_[static_cast<size_t>(i)];
            // Row 0 stands for keeping the current look and shows "-" instead of a name.
            const bool keep = top + i == 0;
            r.SetText(keep ? u"-" : LookName(currentTab_, ChosenLook{e->id, e->variant}).c_str());
            // Negative seconds mean no limit, 0 means expired. The value is the one received, so a
            // hair that runs out while the window is open keeps the limited colour until the list
            // is loaded again.
            r.textColour = keep || e->remainingSeconds < 0 ? kLookRowColour
                           : e->remainingSeconds > 0       ? kLookLimitedColour
                                                           : kLookGreyColour;
            r.ShowWindow(1);
        }
    }
    for (int32_t k = 0; k < kLookKinds; ++k) {
        const int32_t used = list.Used(k);
        vanta::CStatic& v = usedValues_[static_cast<size_t>(k)];
        // Time-limited hairs are left out of this number: 5 hairs with 2 of them limited show "3 /
        // 20".
        v.SetText((DecimalText(used) + u" / " + DecimalText(kLookPlaces)).c_str());
        v.textColour = used == kLookPlaces ? kLookFullColour : kLookChosenColour;
    }
}

// Takes a row of the whole list, not of the screen. False means that nothing was done, because the
// row is out of view, hidden or already chosen; true tells the caller to refresh the preview.
bool CLookChangeWnd::SelectRow(int32_t row) {
    const int32_t shown = row - bar_.position;
    if (shown < 0 || shown >= kLookChangeRows || !rows_[static_cast<size_t>(shown)].IsVisible()) return false;
    const auto tab = static_cast<size_t>(currentTab_);
    if (row == selection_[tab]) return false;
    const LookChangeList& list = LookChangeList::Instance();
    const int32_t limit = currentTab_ == 1 ? list.HairCount8() + 1 : list.Count(currentTab_) + 1;
    if (selection_[tab] >= limit) return true;
    const LookChangeEntry* e = list.Row(currentTab_, row);
    if (e == nullptr) return true;
    selection_[tab] = row;
    vanta::CStatic& value = values_[tab];
    if (row > 0) {
        // The choice is kept as ids and as the text already shown in the row, so the row has to be
        // filled before it can be chosen.
        chosen_[tab] = ChosenLook{e->id, e->variant};
        value.SetText(rows_[static_cast<size_t>(shown)].GetText());
        value.textColour = kLookChosenColour;
    } else {
        // For row 0 the look is read from the character, and the value shows its name rather than
        // the "-" of the row.
        chosen_[tab] = OwnLook(currentTab_);
        value.SetText(OwnPlayerChara() != nullptr ? LookName(currentTab_, chosen_[tab]).c_str() : u"-");
        value.textColour = kLookGreyColour;
    }
    return true;
}

// Moves the choice of the current tab by one row. The view is scrolled first when the target is
// not in it, because SelectRow refuses a row that is not shown.
void CLookChangeWnd::StepSelection(int32_t step) {
    const auto tab = static_cast<size_t>(currentTab_);
    const LookChangeList& list = LookChangeList::Instance();
    const int32_t sel = selection_[tab];
    const int32_t top = bar_.position;
    const int32_t count = currentTab_ == 1 ? list.HairCount8() : list.Count(currentTab_);
    if (step < 0 && sel == 0 && top == 0) return;
    // Row 0 is the current look, so the last row's number equals the count and there is nothing
    // below it.
    if (step > 0 && sel >= count) return;
    bool scrolled = true;
    if (sel < top && top > 0) {
        // The choice has been scrolled out above the view; the target row becomes the top line.
        bar_.SetPos(step > 0 ? sel + 1 : sel - 1);
    } else if (sel >= top + kLookChangeRows) {
        // The choice lies below the view. Both positions put the target on the last line: going
        // down, sel + 1 minus sel - (rows - 2) is rows - 1, and going up, sel - 1 minus sel - rows
        // is the same.
        bar_.SetPos(step > 0 ? sel - (kLookChangeRows - 2) : sel - kLookChangeRows);
    } else if (step > 0 && sel - top == kLookChangeRows - 1 && sel < count + 1 && sel < kLookPlaces) {
        bar_.Scroll(1);
    } else if (step < 0 && sel == top && sel > 0) {
        bar_.Scroll(-1);
    } else {
        scrolled = false;
    }
    if (scrolled) {
        // Stored before RefreshList, which fills the rows from it; it also keeps Update from
        // seeing a difference and refilling the list once more.
        scrollTop_[tab] = bar_.position;
        RefreshList();
    }
    if (SelectRow(sel + (step > 0 ? 1 : -1))) RefreshPreview();
}

int32_t LookChangeArrowStep(uint32_t key, uint32_t flags) {
    // flags is the upper half of the key message's lParam, so the bit is moved down by 16 to
    // match. A key that was already down gives no step, so holding an arrow moves one row.
    if ((flags & (platform::kKeyPreviousDownBit >> 16)) != 0) return 0;
    if (key == platform::VK_UP || key == platform::VK_LEFT) return -1;
    if (key == platform::VK_DOWN || key == platform::VK_RIGHT) return 1;
    return 0;
}

int32_t CLookChangeWnd::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    if (const int32_t step = LookChangeArrowStep(key, flags); step != 0) {
        StepSelection(step);
        return 1;
    }
    // Asked again with no flags, this finds arrows that are merely repeating and swallows them, so
    // the base dialog does not act on a held key.
    if (LookChangeArrowStep(key, 0) != 0) return 1;
    return CCtrlDialog::OnKeyDown(key, repeat, flags);
}

void CLookChangeWnd::SelectTab(int32_t tab) {
    tabs_.SetCurSel(tab);
    // Update notices that the tab control and currentTab_ differ, stores the old tab's scroll
    // position and refills the list at once. While the window is hidden that part is skipped.
    Update();
}

void CLookChangeWnd::PlayMotion() {
    if (CClientBaseChara* chara = LookChangePreviewChara()) {
        chara->PlayMotion(CurrentMotion(), true, 0, true, false, true);
    }
}

// Dresses the preview character as the own player with the chosen looks put over it. It may be
// called with the window closed, as the own look hook does, and then returns at once.
void CLookChangeWnd::RefreshPreview() {
    if (!IsCreated()) return;
    CClientBaseChara* chara = LookChangePreviewChara();
    const CMyPlayerChara* own = OwnPlayerChara();
    if (chara == nullptr || own == nullptr) return;
    DressPreviewAsOwn(*chara, *own, 0);
    CharaBaseInfo& info = chara->GetBaseInfo();
    // The chosen looks go in after the own player's dress and before RebuildParts, so that the
    // parts are built from them and the choice is not overwritten.
    info.face = chosen_[0].id;
    info.hairStyle = chosen_[1].id;
    info.secondHairStyle = chosen_[1].variant;
    info.hairColour = static_cast<int8_t>(chosen_[2].id);
    info.secondHairColour = static_cast<uint8_t>(chosen_[2].id);
    chara->RebuildParts();
    // What the character wears, its look items first.
    std::array<int32_t, 14> shown{};
    for (int32_t i = 1; i < 14; ++i) {
        // Index 1 reads equip slot 7 and index 13 reads slot 19; index 0 stays 0.
        const ItemRecord* r = CItemManager::Instance().GetEquipSlot(6 + i);
        if (r != nullptr) shown[static_cast<size_t>(i)] = static_cast<int32_t>(r->Value0 != 0 ? r->Value0 : r->ItemId);
    }
    DressPreviewItems(*chara, shown);
    FinishPreviewLook(*chara);
    PlayMotion();
    chara->SetShowFlag(kLookChangeShowFlag);
}

// Works out the server index of each kind and asks for confirmation, listing only the kinds that
// change. Nothing is sent here: the indexes wait in chosenIndex_ until OnMessage gets the answer.
void CLookChangeWnd::ShowConfirm() {
    const LookChangeList& list = LookChangeList::Instance();
    std::u16string lines;
    for (int32_t k = 0; k < kLookKinds; ++k) {
        const auto i = static_cast<size_t>(k);
        // Row 0 gives 255, so an untouched kind is skipped below. Without empty places, row 2
        // gives index 1.
        if (const std::optional<uint8_t> index = list.ServerIndexOfRow(k, selection_[i])) chosenIndex_[i] = *index;
        if (chosenIndex_[i] == kLookUnchanged) continue;
        lines += std::u16string(labels_[i].GetText()) + u"『" + values_[i].GetText() + u"』\n";
    }
    const std::u16string text = lines + u"\n" + LookChangeText("GAME_LOOKCHANGEWND_CONFIRMMSG");
    confirmBox_ = ShowMsgBox(u"", text.c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_, kLookChangeConfirmAnswer);
}

// Goes back to row 0 in every tab. The scroll positions stay, and the buttons are disabled by the
// next Update because no selection is above 0.
void CLookChangeWnd::CancelChoice() {
    selection_ = {0, 0, 0};
    for (int32_t k = 0; k < kLookKinds; ++k) chosen_[static_cast<size_t>(k)] = OwnLook(k);
    ShowCurrentLook();
    RefreshList();
    RefreshPreview();
}

void CLookChangeWnd::ResetUnchangedLooks() {
    for (int32_t k = 0; k < kLookKinds; ++k) {
        const auto i = static_cast<size_t>(k);
        // A kind with a chosen row keeps that choice; the others take the character's look as it
        // is now.
        if (selection_[i] != 0) continue;
        chosen_[i] = OwnLook(k);
        values_[i].SetText(chosen_[i].id >= 0 || OwnPlayerChara() != nullptr ? LookName(k, chosen_[i]).c_str() : u"-");
        values_[i].textColour = kLookGreyColour;
    }
}

// Only drops the pointers; the boxes are not closed. An answer that still arrives matches neither
// pointer, and OnMessage consumes it without acting.
void CLookChangeWnd::ForgetMsgBoxes() {
    confirmBox_ = nullptr;
    extendBox_ = nullptr;
}

namespace {

// The name of the ticket the open extension window asks for (empty without
// one); nullopt when the extension window's choice is no kind.
std::optional<std::u16string> LookChangeTicketName() {
    int32_t ticket = 0;
    // Tested first because the hair window concerns one kind, so the other window's selection is
    // not needed while it is open.
    if (IsLookChgHairExtendWndOpen()) {
        ticket = kLookExtendTickets[1];
    } else if (IsLookChgExtendWndOpen()) {
        const int32_t selected = CLookChgExtendWnd::Instance().SelectedKind();
        if (selected < 0 || selected >= kLookKinds) return std::nullopt;
        ticket = kLookExtendTickets[static_cast<size_t>(selected)];
    }
    return ticket != 0 ? GetItemName(ticket, nullptr) : std::u16string();
}

}  // namespace

// Reports why an extension cannot go on and keeps the reason in errorState_: 0 is the plain
// refusal, 1 offers the cash shop with OK and Cancel, and 2 is a notice naming the ticket.
// OnMessage and ShowTicketNotice read the state later.
void CLookChangeWnd::ShowExtendError(int32_t kind) {
    errorState_ = kind;
    if (kind == 0) {
        extendBox_ = ShowMsgBox(u"", LookChangeText("GAME_LOOKCHGEXTENDMSG_ERR-3").c_str(), true, kMsgBoxOk, 0, 0, 0,
                                &relay_, kLookChangeExtendAnswer);
        return;
    }
    if (kind != 1 && kind != 2) return;
    // The cash shop already open is where the ticket is bought: it comes to
    // the front and the ticket notice follows.
    if (kind == 1 && IsChargeShopOpen()) {
        // errorState_ is already 1 here, so the next Update reaches ShowTicketNotice and shows the
        // notice without a box from this call.
        CChargeShopManager::Instance().Window().Activate();
        return;
    }
    const std::optional<std::u16string> name = LookChangeTicketName();
    if (!name) return;
    const char* key = kind == 1 ? "GAME_LOOKCHGEXTENDMSG_ERR-4_0" : "GAME_LOOKCHGEXTENDMSG_ERR-4_1";
    extendBox_ = ShowMsgBox(u"", FillTextFields(LookChangeText(key), {*name}).c_str(), true,
                            kind == 1 ? kMsgBoxOkCancel : kMsgBoxOk, 0, 0, 0, &relay_, kLookChangeExtendAnswer);
}

// Waits for the cash shop after state 1 and is called from every Update of the created window.
void CLookChangeWnd::ShowTicketNotice() {
    if (errorState_ != 1 || !IsChargeShopOpen()) return;
    if (const std::optional<std::u16string> name = LookChangeTicketName()) {
        extendBox_ = ShowMsgBox(u"", FillTextFields(LookChangeText("GAME_LOOKCHGEXTENDMSG_ERR-4_1"), {*name}).c_str(), true,
                                kMsgBoxOk, 0, 0, 0, &relay_, kLookChangeExtendAnswer);
    }
    // Moving to state 2 makes the notice appear once; without it each Update would open another
    // box. The state also moves on when there was no ticket name to show.
    errorState_ = 2;
}

int32_t CLookChangeWnd::OnCommand(int32_t id) {
    switch (id) {
        case kLookChangeMotion:
            // Stepping past the last motion returns to the first.
            motionIndex_ = (motionIndex_ + 1) % kLookChangeMotionCount;
            PlayMotion();
            return 1;
        case kLookChangeReset:
            motionIndex_ = 0;
            PlayMotion();
            return 1;
        case kLookChangeOk: ShowConfirm(); return 1;
        case kLookChangeCancel: CancelChoice(); return 1;
        case kLookChangeHelp: {
            const std::u16string url = LookChangeText("GAME_OPEN_LOOKCHANGEHELPBTN_URL_GAMEHELP_JPN");
            // The help button works as a switch: with the same page already open it closes the
            // browser window.
            if (IsBrowserWindowOpen() && GetBrowserWindowUrl() == url) {
                CloseBrowserWindow();
                return 1;
            }
            const auto number = [](const char* key) {
                const std::u16string t = LookChangeText(key);
                // The text is narrowed character by character, which is enough for digits; a text
                // that does not start with a number gives 0.
                return std::atoi(std::string(t.begin(), t.end()).c_str());
            };
            OpenBrowserWindow(LookChangeText("GAME_HELP_TITLE"), url, number("GAME_HELP_WIDTH"),
                              number("GAME_HELP_HEIGHT"), -1, -1, 0);
            return 1;
        }
        case kLookChangeExtend: {
            const LookChangeList& list = LookChangeList::Instance();
            bool any = false;
            // One kind with a place left is enough to open the extension window. Time-limited
            // hairs count as places left, so 20 hairs of which one is limited still allow it.
            for (int32_t k = 0; k < kLookKinds; ++k) any = any || list.ExtensionsLeft(k) > 0;
            if (any) {
                OpenLookChgExtendWnd();
            } else {
                ShowExtendError(0);
            }
            return 1;
        }
        default: return 0;
    }
}

// Receives the answers of the message boxes. Which box was answered is told by the pointer that is
// set, the confirmation being looked at first; every such answer is consumed here.
int32_t CLookChangeWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND && lParam == kMsgBoxCtrlId) {
        const auto answer = static_cast<int32_t>(wParam);
        if (confirmBox_ != nullptr) {
            confirmBox_ = nullptr;
            // Another answer, such as Cancel, only clears the pointer; the choices stay in the
            // window. Kinds without a chosen row are sent as 255.
            if (answer == kLookChangeConfirmAnswer) SendLookChange(chosenIndex_[0], chosenIndex_[1], chosenIndex_[2]);
            return 1;
        }
        if (extendBox_ != nullptr) {
            extendBox_ = nullptr;
            // Only state 1 offers the shop. When the shop has opened, ShowTicketNotice follows
            // from Update.
            if (answer == kLookChangeExtendAnswer && errorState_ == 1) SendChat(u"/vcashshop");
            return 1;
        }
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CLookChangeWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message == platform::WM_RBUTTONDOWN && render_.Contains(vanta::Point{x, y})) {
        preview_.BeginDrag(this);
    } else if (message == platform::WM_RBUTTONUP) {
        // Not tied to the preview's area, so a drag released outside it ends as well.
        preview_.EndDrag();
    } else if (message == platform::WM_LBUTTONDOWN) {
        for (int32_t i = 0; i < kLookChangeRows; ++i) {
            const vanta::CStatic& r = rows_[static_cast<size_t>(i)];
            Rect rect{};
            r.GetRect(&rect);
            const Rect hit{rect.left + 3, rect.top + 3, rect.right + 3, rect.bottom + 3};
            if (r.IsVisible() && hit.Contains(vanta::Point{x, y})) {
                // The preview is rebuilt only after a change; a click on the row already chosen
                // leaves it alone.
                if (SelectRow(bar_.position + i)) RefreshPreview();
                break;
            }
        }
    }
    // The base class still gets the message, so the child controls work as usual.
    CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
    return 1;
}

int32_t CLookChangeWnd::OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) {
    if (WheelPreview(delta, x, y, GetFrameDeltaTime())) return 1;
    const Rect abs = GetAbsRect();
    const Rect bg{abs.left + listBg_.left, abs.top + listBg_.top, abs.left + listBg_.right, abs.top + listBg_.bottom};
    if (bg.Contains(vanta::Point{x, y}) && bar_.IsVisible()) {
        // The rows are not refilled here: Update sees that the bar and scrollTop_ differ and does
        // it.
        bar_.Scroll(delta > 0 ? -1 : 1);
        return 1;
    }
    return CCtrlDialog::OnMouseWheel(keys, delta, x, y);
}

int32_t CLookChangeWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    auto* r = static_cast<vanta::ToolTipRequest*>(request);
    // The request keeps a bare pointer to the text, so the string has to outlive this call. The
    // next tooltip overwrites it.
    thread_local std::u16string tip;
    tip.clear();
    if (key >= kLookChangeFirstRow && key < kLookChangeFirstRow + kLookChangeRows) {
        // The key gives the line on the screen; adding the scroll position makes it the row of the
        // list.
        const int32_t n = key - kLookChangeFirstRow + scrollTop_[static_cast<size_t>(currentTab_)];
        if (const LookChangeEntry* e = LookChangeList::Instance().Row(currentTab_, n)) {
            static constexpr const char* kNow[3] = {"GAME_LOCKCHANGEWND_NOWFACE", "GAME_LOCKCHANGEWND_NOWHAIR",
                                                    "GAME_LOCKCHANGEWND_NOWHAIRCOLOR"};
            if (n == 0) tip = LookChangeText(kNow[currentTab_]);
            tip += LookName(currentTab_, ChosenLook{e->id, e->variant});
            if (currentTab_ == 1) tip += LookChangeHairTimeText(*e, platform::TimeGetTime());
        }
    } else if (key >= kLookChangeFirstValue && key < kLookChangeFirstValue + kLookKinds) {
        const std::u16string v = values_[static_cast<size_t>(key - kLookChangeFirstValue)].GetText();
        // A value starting with "-" holds no name and gets no tooltip.
        if (!v.empty() && v[0] != u'-') tip = v;
    }
    if (tip.empty() || r == nullptr) return CCtrlDialog::GetToolTip(key, request, extra);
    // Cuts long texts to 255 characters, before the pointer is taken.
    tip = tip.substr(0, 255);
    r->text = tip.c_str();
    return 1;
}

int32_t CLookChangeWnd::Update() {
    if (!IsCreated()) return CCtrlDialog::Update();
    CCamera& camera = preview_.Camera();
    const float seconds = GetFrameDeltaTime();
    // The zoom changes by 3 per second while the button is held, whatever the frame rate: a frame
    // of 0.02 seconds moves it by 0.06.
    if (zoomIn_.GetCheck() == 1) camera.SetZoom(camera.GetZoom() - seconds * 3.0f);
    if (zoomOut_.GetCheck() == 1) camera.SetZoom(camera.GetZoom() + seconds * 3.0f);
    if (camera.dragActive != 0) camera.SetYaw(camera.GetYaw() + camera.yawSpeed);
    if (IsVisible()) {
        const auto tab = static_cast<size_t>(currentTab_);
        if (tabs_.GetCurSel() != currentTab_) {
            // tab still names the old tab, so its position is saved before RefreshList switches
            // currentTab_ and moves the bar for the new one.
            scrollTop_[tab] = bar_.position;
            RefreshList();
        } else if (bar_.position != scrollTop_[tab]) {
            scrollTop_[tab] = bar_.position;
            RefreshList();
        }
    }
    // Row 0 means no change, so OK and Cancel need at least one tab with a row above 0.
    const bool any = selection_[0] > 0 || selection_[1] > 0 || selection_[2] > 0;
    if (ok_.IsEnabled() == cancel_.IsEnabled()) {
        ok_.EnableWindow(any ? 1 : 0);
        cancel_.EnableWindow(any ? 1 : 0);
    }
    ShowTicketNotice();
    return CCtrlDialog::Update();
}

void CLookChangeWnd::Draw() {
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    const Rect abs = GetAbsRect();
    preview_.Draw(Rect{abs.left + render_.left, abs.top + render_.top, abs.left + render_.right, abs.top + render_.bottom});
    LookChangeFrame(*this, listBg_, 2);
    // The selection may be scrolled out of view, in which case no frame is drawn.
    const int32_t shown = selection_[static_cast<size_t>(currentTab_)] - bar_.position;
    if (shown >= 0 && shown < kLookChangeRows) {
        Rect r{};
        rows_[static_cast<size_t>(shown)].GetRect(&r);
        const Rect bevel{abs.left + r.left + 3, abs.top + r.top + 3, abs.left + r.right + 5, abs.top + r.bottom + 5};
        vanta::DrawBevelRect(bevel, 1.0f, 0x7F0000FF, 0x7F0000FF, 0x7F0000FF, 0);
    }
    LookChangeFrame(*this, selectFrame_, 1);
    LookChangeFrame(*this, extendFrame_, 1);
    LookChangeFrameLines(*this, selectFrame_, labels_[0], lineAcross_, lineDown_);
    const int32_t underPreview = render_.bottom + 7;
    LookChangeLine(*this, lineAcross_, Rect{1, underPreview, Width() - 1, underPreview + LookChangeLineHeight(lineAcross_)});
    LookChangeFrameLines(*this, extendFrame_, usedLabels_[0], lineAcross_, lineDown_);
}

// Saves the window's place, then gives back what OnCreate set up: the stage, the preview and the
// tooltips. The extension windows go too, as their errors are shown through this window. The base
// class comes last, after the last use of the window's rectangle.
void CLookChangeWnd::OnClose() {
    Rect r{};
    GetWindowRect(&r);
    RememberedLookChangePlace().Remember(r.left, r.top);
    if (CGroundModelForCli* ground = GetGroundModel()) ground->ReleaseStage(CGroundModelForCli::Stage::LookChange);
    // The character stays with the manager for the next opening.
    preview_.Close();
    CloseLookChgExtendWnd();
    CloseLookChgHairExtendWnd();
    ForgetMsgBoxes();
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    // The areas were registered with this window as owner; left in place, a reopened window would
    // add them a second time.
    if (desktop != nullptr && desktop->ToolTip() != nullptr) desktop->ToolTip()->DelAllTools(this);
    CCtrlDialog::OnClose();
}

// A hair found in the table gives "style / colour". Otherwise the plain style name is used, found
// through GetHairNameIndex, which falls back on the own player's sex when sex is negative.
std::u16string LookChangeHairName(int16_t style, int16_t variant, int32_t sex) {
    if (const HairInfoData* hair = CHairInfoContainer::Instance().FindStyle(style, variant, sex)) {
        return FillTextFields(u"%s / %s", {hair->styleName, hair->colourName});
    }
    return GetHairName(sex, GetHairNameIndex(style, sex, LookChangeOwnSex()));
}

// The time part of a hair's tooltip, led by a blank line since it follows the name. Unlimited
// hairs add nothing, and neither does a hair whose time has run out since the list arrived.
std::u16string LookChangeHairTimeText(const LookChangeEntry& entry, uint32_t nowTick) {
    if (entry.remainingSeconds == 0) return u"\n\n" + LookChangeText("GAME_LOOKCHANGEWND_HELPTIME_LIMIT");
    if (entry.remainingSeconds < 0) return u"";
    // The unsigned tick difference survives a wrap of the clock. 90061 seconds received 61000 ms
    // ago leave 90000, shown as 1 day, 1 hour and 0 minutes.
    const int64_t left = entry.remainingSeconds - static_cast<int64_t>((nowTick - entry.receivedTick) / 1000);
    if (left <= 0) return u"";
    // Limited to 32 bits before the cast, so a very long time shows the largest value instead of
    // wrapping to a small one.
    const Dhms t = SecondsToDHMS(static_cast<uint32_t>(std::min<int64_t>(left, UINT32_MAX)));
    return u"\n\n" + FillTextFields(LookChangeText("GAME_LOOKCHANGEWND_HELPTIME"),
                                     {DecimalText(t.days), DecimalText(t.hours), DecimalText(t.minutes)});
}

// Creates the window when it is closed. When it is already open, the same call refreshes the
// preview and the list and leaves the choices as they are.
void OpenLookChangeWnd() {
    CLookChangeWnd& window = CLookChangeWnd::Instance();
    WindowPlacement& place = RememberedLookChangePlace();
    if (!window.IsCreated()) {
        const LayoutBox base = GetLayoutBox(LookChangeLayout(), u"BASE");
        if (!window.Create(LookChangeText("GAME_LOOKCHANGEWND_TITLE").c_str(), kLookChangeStyle,
                           place.OpenRect(-1, -1, base.cx, base.cy - 17), vanta::CCtrlBase::GetDesktop(),
                           kLookChangeCommand)) {
            return;
        }
        place.Track(&window);
    }
    window.RefreshPreview();
    window.RefreshList();
    if (place.Centred()) window.CenterWindow();
}

void CloseLookChangeWnd() {
    if (IsLookChangeWndOpen()) CLookChangeWnd::Instance().Destroy();
}

bool IsLookChangeWndOpen() { return CLookChangeWnd::Instance().IsCreated(); }

void RegisterLookChangeWindow() {
    GameWindowEntry entry;
    entry.name = "LookChangeWnd";
    entry.close = CloseLookChangeWnd;
    entry.isOpen = IsLookChangeWndOpen;
    entry.closeOrder = kLookChangeCloseOrder;
    RegisterGameWindow(std::move(entry));
    // The own player's look changed: the preview wears it (while open).
    CCharaMngForCli::OwnLookWindows().refreshLookChangePreview = [] { CLookChangeWnd::Instance().RefreshPreview(); };
}
