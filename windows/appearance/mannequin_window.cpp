/*
 * Edits one mannequin slot in a working copy, made of a look, an outfit and the tab selections,
 * and shows it on a live preview figure. Input reaches the copy through commands and messages,
 * through the icons' Use and OnDrop, and through Update, which compares bars, slider and list with
 * their last seen values. A change then refreshes icons, texts and figure from the copy. SendLook
 * sends the copy to the server; the store's speech, motion and emptied places are written later by
 * CommitToStore or ClearEmptiedPlaces.
 */
#include "windows/appearance/mannequin_window.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "chara/client_chara.h"
#include "chara/mannequin_dress.h"
#include "core/text/text_table.h"
#include "core/thread/frame_timer.h"
#include "data/item_container.h"
#include "data/motion_tables.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "platform/text/code_page.h"
#include "platform/window/messages.h"
#include "services/input_snapshot.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/num_edit.h"
#include "ui/framework/number_image.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/appearance/appearance_texts.h"
#include "windows/appearance/mannequin_ex_window.h"
#include "windows/appearance/mannequin_mng_window.h"
#include "windows/appearance/mannequin_shared.h"

using vanta::Rect;

namespace {

constexpr uint32_t kMannequinCtrlStyle = vanta::kStyleVisible | vanta::kStyleTabStop;
// Shared by controls whose id OnCommand doesn't look at. Their state is read directly, or arrives
// as a message of its own in the case of the tab strip.
constexpr int32_t kMannequinPlainId = 16;
constexpr uint32_t kMannequinBlack = 0xFF000000;
constexpr uint32_t kMannequinTagColour = 0xFF5A280F;
constexpr uint32_t kMannequinValueColour = 0xFF86411F;
constexpr int32_t kMannequinShowFlag = 21;
constexpr int32_t kMannequinCloseOrder = 152;
constexpr int32_t kMannequinSpeechChars = 124;
constexpr int32_t kMannequinSpeechLines = 4;
// Counts UTF-8 bytes with the terminator, so the character limit alone doesn't guarantee a fit:
// 124 ASCII characters need 125 bytes, 85 three-byte characters need exactly 256, and 86 need 259.
// SendLook makes the check.
constexpr size_t kMannequinSpeechBytes = 256;
constexpr float kMannequinSexCooldown = 0.5f;
constexpr int32_t kMannequinCloseIcon = 20;
constexpr int32_t kMannequinIconSide = 36;

// The place icons' rectangles and skins (places 6..19).
struct PlaceIconRow {
    int32_t left, top, skin;
};
// Row i is place 6 + i. Rows 2 and 3 share one rectangle, which works because OnCreate hides rows
// 1 and 3: places 7 and 9 are shown on the icons of 6 and 8.
constexpr PlaceIconRow kPlaceIconRows[14] = {
    {708, 65, 1114}, {746, 27, 1132}, {746, 65, 1116}, {746, 65, 1134}, {727, 103, 1118}, {727, 179, 1126},
    {727, 217, 1128}, {727, 141, 1122}, {689, 141, 1120}, {765, 141, 1124}, {708, 255, 1130}, {746, 255, 1138},
    {708, 293, 1144}, {746, 293, 1146}};

// Paired by index with the texts of LookTabs::InfoRows, so the order here must follow the order
// there.
constexpr const char* kInfoTags[9] = {"GAME_MANNEQUIN_SEX_TAG",   "GAME_MANNEQUIN_RACE_TAG",  "GAME_MANNEQUIN_FACE_TAG0",
                                      "GAME_MANNEQUIN_FACE_TAG1", "GAME_MANNEQUIN_FACE_TAG2", "GAME_MANNEQUIN_HAIR_TAG0",
                                      "GAME_MANNEQUIN_HAIR_TAG1", "GAME_MANNEQUIN_HAIR_TAG2", "GAME_MANNEQUIN_TRANS"};

WindowParamId MannequinLayout() { return WindowParamDoc::FindWindowId(u"UI_MANNEQUIN_WND"); }

// The layout gives a corner and a size, while controls take edges. A box at 10, 20 sized 30 by 5
// with dy 18 becomes left 10, top 38, right 40, bottom 43.
Rect MannequinRect(const char16_t* part, int32_t dy = 0) {
    const LayoutBox b = GetLayoutBox(MannequinLayout(), part);
    return Rect{b.px, b.py + dy, b.px + b.cx, b.py + b.cy + dy};
}

// Builds numbered part names such as LINE3. The characters are widened one by one, which is right
// for ASCII names.
Rect MannequinRow(const char* part, int32_t row) {
    const std::string name = std::string(part) + std::to_string(row);
    return MannequinRect(std::u16string(name.begin(), name.end()).c_str());
}

// The pitch of the nine info rows, which share one layout box. It starts at 0, with which the rows
// would lie on top of each other.
int32_t MannequinAddy() {
    int32_t value = 0;
    GetWindowParamInt(&value, MannequinLayout(), u"TAG_SELECT/CODE[@KEY='addy']");
    return value;
}

std::u16string MannequinText(const char* key) { return LookupTextF("%s", key); }

void MannequinStatic(vanta::CStatic& s, vanta::CCtrlBase* owner, const Rect& r, int32_t font, uint32_t colour,
                     const std::u16string& text) {
    s.Create(vanta::kStyleVisible, text.c_str(), r, owner, kMannequinPlainId);
    s.SetFont(vanta::GetTexFont(font));
    s.textColour = colour;
}

// The places a worn item's kind also shows it on (as a shadow).
std::vector<int32_t> ShadowPlaces(int32_t kind, const ItemMasterRecord& row) {
    switch (kind) {
        case 54: case 55: return {7};
        case 56: return {9};
        case 68: case 71: case 75: return {12};
        case 72: return {7, 9, 8};
        case 76: return {12, 17, 16};
        case 78: return {9, 8, 12, 17, 16};
        case 79: return {7, 6, 9, 8, 12, 17, 16};
        case 80: {
            std::vector<int32_t> all;
            for (int32_t p = 6; p <= 19; ++p) {
                if (p != 11) all.push_back(p);
            }
            return all;
        }
        case 112: return {11, 15, 12, 18};
        case 116: case 117: return {12, 16};
        default: break;
    }
    const bool shieldHand = (kind >= 93 && kind <= 101) || (kind >= 106 && kind <= 111) || (kind >= 113 && kind <= 115) ||
                            (kind >= 118 && kind <= 130);
    if (shieldHand && (row.itemFlags & 0x10) != 0) return {15};
    return {};
}

}  // namespace

// ---- the icons ----

void CMannequinWindow::CMannequinIcon::OnDrop(int32_t, int32_t, vanta::CCtrlBase*) {
    // Where the icon was dropped doesn't matter: dragging a worn item away takes it off. A shadow
    // has a source of 0 or more and is ignored, because its item is worn at another place.
    if (shadowSource < 0 && IsMannequinWindowOpen()) CMannequinWindow::Instance().TakeOffItem(place);
}

void CMannequinWindow::CMannequinIcon::Use() {
    if (shadowSource < 0 && IsMannequinWindowOpen()) CMannequinWindow::Instance().TakeOffItem(place);
}

// An empty icon names its place instead of an item. The text keys count from 0, so place 8 asks
// for GAME_EQUIP_PLACE_2.
int32_t CMannequinWindow::CMannequinIcon::GetToolTip(int32_t, void* request, int32_t) {
    if (master != nullptr) return AnswerToolTip(request, master->name);
    return AnswerToolTip(request, LookupTextF("GAME_EQUIP_PLACE_%d", place - MannequinStore::kFirstPlace));
}

// An item dropped on a place icon goes to the window's OnMessage, so a drop on an icon and one on
// the bare window are handled alike.
int32_t CMannequinWindow::CMannequinIcon::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (linked != nullptr && message == kIconDropMessage) return linked->OnMessage(message, wParam, lParam, result);
    return CItemIcon::OnMessage(message, wParam, lParam, result);
}

// The drop must land on a place icon, but which one doesn't matter: PutOnItem gets just the
// serial, and the item's own kind of placement decides where it goes.
void CMannequinWindow::CHaveItemIcon::OnDrop(int32_t, int32_t, vanta::CCtrlBase* target) {
    if (target == nullptr || target->id != kMannequinPlaceIconId || !IsMannequinWindowOpen()) return;
    CMannequinWindow::Instance().PutOnItem(serial);
}

void CMannequinWindow::CHaveItemIcon::Use() {
    if (IsMannequinWindowOpen()) CMannequinWindow::Instance().PutOnItem(serial);
}

void CMannequinWindow::CMannequinMotionIcon::Use() {
    if (IsMannequinWindowOpen()) CMannequinWindow::Instance().ChoosePose(motion);
}

int32_t CMannequinWindow::CMannequinMotionIcon::GetToolTip(int32_t, void* request, int32_t) {
    if (motion == mannequin::kResetMotion) return AnswerToolTip(request, MannequinText("GAME_LOOKCHANGEWND_RESET"));
    return AnswerToolTip(request, mannequin::MannequinMotionName(motion));
}

// ---- the window ----

CMannequinWindow& CMannequinWindow::Instance() {
    // One object serves every opening, so members keep their values after a close. OnCreate and
    // LoadFromStore therefore have to set the editing state anew.
    static CMannequinWindow window;
    return window;
}

// Creates the controls first and loads the slot last, because LoadFromStore ends up showing,
// filling and moving nearly all of them. slot_ must already be set by the opener.
int32_t CMannequinWindow::OnCreate() {
    // An empty rectangle keeps this control out of sight. The confirmation boxes are given it as
    // their target, and their answers arrive in OnMessage.
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, 0);
    SetUpMannequinPreview(preview_, kMannequinPreviewSlot, this, MannequinRect(u"TRYCHRTEX"));
    CreateImageButton(zoomIn_, vanta::kStyleVisible, MannequinRect(u"CAMZOOMINBTN"), this, kMannequinZoomIn,
                      {2115, 2118, 2116, 2117, -1});
    CreateImageButton(zoomOut_, vanta::kStyleVisible, MannequinRect(u"CAMZOOMOUTBTN"), this, kMannequinZoomOut,
                      {2120, 2123, 2121, 2122, -1});
    comment_.Create(vanta::kStyleVisible, MannequinRect(u"COMMENT"), this, kMannequinComment);
    comment_.SetImage(2125);

    CreateImageButton(ok_, kMannequinCtrlStyle, MannequinRect(u"BTN_OK"), this, kIdOk, {3386, 3388, 3387, 3389, 3390});
    CreateImageButton(cancel_, kMannequinCtrlStyle, MannequinRect(u"BTN_CANCEL"), this, kIdCancel,
                      {3391, 3393, 3392, 3394, 3395});
    tabStrip_.Create(kMannequinCtrlStyle, MannequinRect(u"TAB_TYPE"), this, kMannequinPlainId);
    tabStrip_.SetTabCount(4);
    tabStrip_.tabWidth = 40;
    tabStrip_.tabHeight = 17;
    tabStrip_.leftOffset = 0;
    tabStrip_.gap = 0;
    static constexpr int32_t kTabImages[4][3] = {{3955, 3956, 3955}, {3381, 3380, 3380}, {3383, 3382, 3383}, {3957, 3958, 3957}};
    SetMannequinTabImages(tabStrip_, kTabImages);
    // The last tab is wider than the common 40, so the strip covers 3 * 40 + 62 = 182 pixels.
    tabStrip_.SetTabSize(3, CTabCtrl2::TabSize{62, 17});
    tabStrip_.SetCurSel(0);
    itemTab_.Create(kMannequinCtrlStyle, MannequinRect(u"TAB_ITEM"), this, kMannequinPlainId);
    itemTab_.SetTabCount(1);
    MannequinStatic(itemNumTag_, this, MannequinRect(u"TAG_ITEMNUM"), 2, kMannequinTagColour,
                    MannequinText("GAME_ITEM_HASITEMNUM"));
    itemNum_ = MannequinRect(u"STC_ITEMNUM");
    CreateImageButton(ex_, vanta::kStyleVisible, MannequinRect(u"BTN_EX"), this, kMannequinEx, {3950, 3953, 3951, 3952, 3950});
    CreateImageButton(reset_, vanta::kStyleVisible, MannequinRect(u"BTN_RESET"), this, kMannequinReset,
                      {1040, 1043, 1041, 1042, 1044});
    MannequinStatic(caption_, this, MannequinRect(u"STC_CATEGORY"), 2, kMannequinTagColour, u"");
    list_.Create(kMannequinCtrlStyle, MannequinRect(u"LIST0"), this, kMannequinList);
    list_.SetFont(vanta::GetTexFont(1));
    list_.textColour = kMannequinBlack;
    if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop()) list_.RegisterToolTips(desktop->ToolTip());
    bar0_.Create(vanta::kStyleVisible, MannequinRect(u"BAR0"), this, kMannequinPlainId);
    bar0_.SetImages(97);
    // A page of at least 1 keeps the bar usable if the list reports no visible rows.
    bar0_.page = std::max(list_.visibleRows, 1);
    // Created without the visible style, since it belongs to the base tab, where ShowTab shows it.
    // Its positions are tenths of look_.scale: 50 to 120 stand for 500 to 1200, and 1000 is a
    // figure scale of 1.0.
    slider_.Create(vanta::kStyleTabStop, MannequinRect(u"SLIDER"), this, kMannequinPlainId);
    slider_.SetRange(50, 120);
    MannequinStatic(scaleNum_, this, MannequinRect(u"STC_SCALE_NUM"), 1, kMannequinValueColour, u"");
    MannequinStatic(serifTag_, this, MannequinRect(u"TAG_SERIF"), 1, kMannequinTagColour,
                    MannequinText("GAME_MANNEQUIN_SERIF_TAG"));
    speech_.Create(kMannequinCtrlStyle | vanta::kEditMultiLine, vanta::kInputAny, MannequinRect(u"STC_SERIF"), this,
                   kMannequinPlainId);
    speech_.SetLimitText(kMannequinSpeechChars);
    speech_.SetLineLimit(kMannequinSpeechLines);
    speech_.SetFont(vanta::GetTexFont(1));
    speech_.textColour = kMannequinBlack;
    for (int32_t row = 0; row < 3; ++row) {
        const auto k = static_cast<size_t>(row);
        MannequinStatic(selectTags_[k], this, MannequinRow("TAG_SELECT", row), 1, kMannequinTagColour, u"");
        MannequinStatic(selectValues_[k], this, MannequinRow("STC_SELECT", row), 1, kMannequinValueColour, u"");
        // Each row gets two neighbouring command ids, left even and right odd from
        // kMannequinSelectFirst: row 2 has offsets 4 and 5. OnCommand turns the offset back into
        // row and direction, so both must change together.
        const std::string left = "BTN_SELECT" + std::to_string(row) + "_L";
        const std::string right = "BTN_SELECT" + std::to_string(row) + "_R";
        CreateImageButton(selectLeft_[k], vanta::kStyleVisible, MannequinRect(std::u16string(left.begin(), left.end()).c_str()),
                          this, kMannequinSelectFirst + 2 * row, {937, 940, 938, 939, 941});
        CreateImageButton(selectRight_[k], vanta::kStyleVisible,
                          MannequinRect(std::u16string(right.begin(), right.end()).c_str()), this,
                          kMannequinSelectFirst + 2 * row + 1, {942, 945, 943, 944, 946});
    }
    for (int32_t i = 0; i < kMannequinMotionIcons; ++i) {
        // Seven icons a row at a pitch of 42, which leaves 6 pixels between icons of 36. Icon 9 is
        // the third in the second row, at 99, 112. PollWheel repeats this area as a fixed
        // rectangle.
        const int32_t x = 15 + (i % 7) * 42, y = 70 + (i / 7) * 42;
        CMannequinMotionIcon& icon = motionIcons_[static_cast<size_t>(i)];
        icon.Create(vanta::kStyleVisible, Rect{x, y, x + kMannequinIconSide, y + kMannequinIconSide}, this,
                    kMannequinMotionIconId);
        icon.SetSkin(1875);
        icon.SetDragEnabled(0);
        icon.RegisterToolTip();
    }
    bar1_.Create(vanta::kStyleVisible, MannequinRect(u"BAR1"), this, kMannequinPlainId);
    bar1_.SetImages(97);
    bar1_.page = 3;
    for (int32_t i = 0; i < MannequinStore::kPlaces; ++i) {
        const PlaceIconRow& row = kPlaceIconRows[i];
        CMannequinIcon& icon = placeIcons_[static_cast<size_t>(i)];
        // Indexes 1 and 3 are places 7 and 9. Their icons exist so that the array can be indexed
        // by place, but they are neither shown nor enabled.
        const bool hidden = i == 1 || i == 3;
        icon.Create(hidden ? 0 : vanta::kStyleVisible,
                    Rect{row.left, row.top, row.left + kMannequinIconSide, row.top + kMannequinIconSide}, this,
                    kMannequinPlaceIconId);
        icon.place = MannequinStore::kFirstPlace + i;
        // Lets the icon pass item drops on to this window.
        icon.linked = this;
        icon.SetSkin(row.skin);
        if (hidden) icon.EnableWindow(0);
        icon.RegisterToolTip();
    }
    const Rect items = MannequinRect(u"ITEMLIST");
    for (int32_t i = 0; i < kMannequinHaveIcons; ++i) {
        // Five icons a row without a gap: icon 7 sits 72 pixels right of and 36 below the list's
        // corner. RefreshCandidateIcons counts the same five per bar step.
        const int32_t x = items.left + (i % 5) * kMannequinIconSide, y = items.top + (i / 5) * kMannequinIconSide;
        CHaveItemIcon& icon = haveIcons_[static_cast<size_t>(i)];
        icon.Create(vanta::kStyleVisible, Rect{x, y, x + kMannequinIconSide, y + kMannequinIconSide}, this,
                    kMannequinHaveIconId);
        icon.SetSkin(1082);
        icon.RegisterToolTip();
    }
    bar2_.Create(vanta::kStyleVisible, MannequinRect(u"BAR2"), this, kMannequinPlainId);
    bar2_.SetImages(97);
    bar2_.page = 10;
    const int32_t addy = MannequinAddy();
    for (int32_t row = 0; row < 9; ++row) {
        const auto k = static_cast<size_t>(row);
        MannequinStatic(infoTags_[k], this, MannequinRect(u"TAG_SELECT", row * addy), 1, kMannequinTagColour,
                        MannequinText(kInfoTags[row]));
        MannequinStatic(infoValues_[k], this, MannequinRect(u"STC_SELECT", row * addy), 1, kMannequinValueColour, u"");
    }
    for (int32_t i = 0; i < 6; ++i) lines_[static_cast<size_t>(i)] = MannequinRow("LINE", i);

    sexCooldown_ = 0.0f;
    tab_ = 0;
    LoadFromStore();
    // A send from an earlier opening must not let the next item message clear places according to
    // this new edit.
    sendPending_ = false;
    // Cancel holds the focus as in the other dialogs: Escape asks to close.
    cancel_.SetFocus();
    return CCtrlDialog::OnCreate();
}

// Starts the edit over from the store and drops unsaved changes; it serves the first opening, a
// reopening for another slot and the reset answer. look_ is copied first because the tab lists are
// built from it, and the lists must be built before ShowTab reads them. An invalid slot leaves
// things as they are.
void CMannequinWindow::LoadFromStore() {
    const MannequinStore& store = MannequinStore::Instance();
    if (!MannequinStore::ValidSlot(slot_)) return;
    look_ = store.Look(slot_);
    slider_.SetPos(look_.scale / 10, 0);
    // The position is read back so that Update sees no movement. Otherwise a stored scale of 1005,
    // shown as 100, would be rewritten as 1000 although nobody touched the slider.
    lastSlider_ = slider_.position;
    outfit_.LoadFromStore(store, slot_);
    BuildCandidateList();
    tabs_.Rebuild(look_, store.Pools());
    ShowTab();
    RefreshPlaceIcons();
    speech_.SetText(look_.speech.c_str());
}

// Renews the lists from the store's pools but keeps look_ and the outfit, so an edit under way
// survives, unlike in LoadFromStore.
void CMannequinWindow::Rebuild() {
    if (!IsCreated()) return;
    tabs_.Rebuild(look_, MannequinStore::Instance().Pools());
    ShowTab();
    RefreshPlaceIcons();
}

// Items the player wears are not offered as candidates, but they count toward the total, so their
// number is passed along.
void CMannequinWindow::BuildCandidateList() {
    const CItemManager& items = CItemManager::Instance();
    outfit_.BuildCandidates(items.GetStoreByKind(2), items.CountFilledEquipSlots());
    RefreshCandidateIcons();
}

// Hides the controls of the tabs and enables the arrows again, then shows what the selected tab
// needs. Starting from a blank state means no case has to know which tab was open before. The
// positions set here are also stored as last seen values, so Update doesn't mistake them for
// input.
void CMannequinWindow::ShowTab() {
    tab_ = tabStrip_.GetCurSel();
    for (vanta::CCtrlBase* c : {static_cast<vanta::CCtrlBase*>(&caption_), static_cast<vanta::CCtrlBase*>(&list_),
                                static_cast<vanta::CCtrlBase*>(&bar0_), static_cast<vanta::CCtrlBase*>(&slider_),
                                static_cast<vanta::CCtrlBase*>(&scaleNum_)})
        c->ShowWindow(0);
    bar0_.SetRange(0, 0);
    for (size_t k = 0; k < 3; ++k) {
        for (vanta::CCtrlBase* c : {static_cast<vanta::CCtrlBase*>(&selectTags_[k]), static_cast<vanta::CCtrlBase*>(&selectValues_[k]),
                                    static_cast<vanta::CCtrlBase*>(&selectLeft_[k]), static_cast<vanta::CCtrlBase*>(&selectRight_[k])})
            c->ShowWindow(0);
        selectLeft_[k].EnableWindow(1);
        selectRight_[k].EnableWindow(1);
    }
    for (CMannequinMotionIcon& icon : motionIcons_) icon.ShowWindow(0);
    bar1_.SetRange(0, 0);
    // With buttons false the row shows tag and value without arrows.
    const auto showRow = [this](int32_t row, const std::u16string& tag, bool buttons) {
        const auto k = static_cast<size_t>(row);
        selectTags_[k].SetText(tag.c_str());
        selectTags_[k].ShowWindow(1);
        selectValues_[k].ShowWindow(1);
        selectLeft_[k].ShowWindow(buttons ? 1 : 0);
        selectRight_[k].ShowWindow(buttons ? 1 : 0);
    };
    caption_.ShowWindow(1);
    switch (tab_) {
        case mannequin::kTabBase: {
            caption_.SetText(MannequinText("GAME_MANNEQUIN_BASE").c_str());
            showRow(0, MannequinText("GAME_MANNEQUIN_SEX_TAG"), true);
            showRow(1, MannequinText("GAME_MANNEQUIN_RACE_TAG"), true);
            // The third row of the base tab is the scale, set with the slider and shown in
            // scaleNum_, so it doesn't go through showRow.
            selectTags_[2].SetText(MannequinText("GAME_MANNEQUIN_SCALE_TAG").c_str());
            selectTags_[2].ShowWindow(1);
            scaleNum_.ShowWindow(1);
            slider_.ShowWindow(1);
            slider_.SetPos(look_.scale / 10, 0);
            lastSlider_ = slider_.position;
            const auto count = static_cast<int32_t>(tabs_.Motions().size());
            // Rounds up to whole rows of seven: 15 poses need (15 + 6) / 7 = 3 rows.
            bar1_.SetRange(0, (count + 6) / 7);
            bar1_.SetPos(0);
            lastBar1_ = 0;
            RefreshMotionIcons();
            break;
        }
        case mannequin::kTabFace:
        case mannequin::kTabHair: {
            const bool face = tab_ == mannequin::kTabFace;
            caption_.SetText(MannequinText(face ? "GAME_MANNEQUIN_FACE" : "GAME_MANNEQUIN_HAIR").c_str());
            list_.ShowWindow(1);
            bar0_.ShowWindow(1);
            // The first two rows follow the line chosen in the list, so just the third gets
            // arrows.
            for (int32_t row = 0; row < 3; ++row)
                showRow(row, LookupTextF(face ? "GAME_MANNEQUIN_FACE_TAG%d" : "GAME_MANNEQUIN_HAIR_TAG%d", row), row == 2);
            list_.ResetContent();
            for (const std::u16string& line : tabs_.ListLines(tab_, look_.sex)) list_.AddString(line.c_str(), kMannequinBlack);
            const int32_t count = list_.GetCount();
            bar0_.SetRange(0, count);
            const int32_t sel = face ? tabs_.FaceIndex() : tabs_.HairIndex();
            list_.SetCurSel(sel);
            // Scrolls to the selected line, but not past the last full page. With 40 lines and 12
            // visible, selection 35 gives top 28, while selection 5 gives top 5.
            list_.top = std::min(std::max(count - list_.visibleRows, 0), sel);
            bar0_.SetPos(list_.top);
            lastBar0_ = bar0_.position;
            lastListSel_ = sel;
            // With one emotion or none there is nothing to step through, so the arrows are shown
            // disabled. The next ShowTab enables them again.
            if (face && tabs_.Emotions().size() <= 1) {
                selectLeft_[2].EnableWindow(0);
                selectRight_[2].EnableWindow(0);
            }
            break;
        }
        case mannequin::kTabPrivilege: {
            caption_.SetText(MannequinText("GAME_MANNEQUIN_TRANS").c_str());
            // Race 0 has one selector and races 1 and 2 have three. Any other race shows the
            // caption alone.
            if (look_.race == 0) {
                showRow(0, MannequinText("GAME_TRANSMIGWND_PRIVILEGE"), true);
            } else if (look_.race == 1 || look_.race == 2) {
                showRow(0, MannequinText(look_.race == 1 ? "GAME_TRANSMIGWND_HEAD" : "GAME_TRANSMIGWND_TAIL"), true);
                showRow(1, MannequinText("GAME_TRANSMIGWND_FEATHER"), true);
                showRow(2, MannequinText("GAME_TRANSMIGWND_FEATHERCOLOR"), true);
            }
            break;
        }
        default: break;
    }
    // Must follow the switch, because RefreshSelectors hides some of the rows that showRow has
    // just shown.
    RefreshSelectors();
    UpdatePreview();
}

// Fills the three value texts and corrects what ShowTab made visible. On the base tab the third
// text goes to scaleNum_ instead; on the face tab the second row disappears while its text is
// empty.
void CMannequinWindow::RefreshSelectors() {
    const std::array<std::u16string, 3> texts = tabs_.SelectorTexts(tab_, look_);
    for (size_t k = 0; k < 3; ++k) selectValues_[k].SetText(texts[k].c_str());
    if (tab_ == mannequin::kTabBase) {
        scaleNum_.SetText(texts[2].c_str());
        selectValues_[2].ShowWindow(0);
    }
    if (tab_ == mannequin::kTabFace) {
        const bool eye = !texts[1].empty();
        selectTags_[1].ShowWindow(eye ? 1 : 0);
        selectValues_[1].ShowWindow(eye ? 1 : 0);
    }
}

void CMannequinWindow::RefreshMotionIcons() {
    const std::vector<int32_t>& motions = tabs_.Motions();
    // The bar counts rows, so position 2 starts at pose 14.
    const size_t first = static_cast<size_t>(7 * std::max(bar1_.position, 0));
    for (size_t i = 0; i < motionIcons_.size(); ++i) {
        CMannequinMotionIcon& icon = motionIcons_[i];
        const size_t at = first + i;
        if (tab_ != mannequin::kTabBase || at >= motions.size()) {
            icon.ShowWindow(0);
            continue;
        }
        icon.motion = motions[at];
        if (icon.motion == mannequin::kResetMotion) {
            icon.SetNamedPicture("EM_4501_OFF.TGA");
        } else if (const MotionEntry* row = CMotionContainer::Instance().FindByNumber(icon.motion)) {
            icon.SetEmotionIcon(row->iconId);
        }
        icon.badgeValue = 1;
        // A shown pose takes the double click that chooses it.
        icon.hasContent = 1;
        icon.ShowWindow(1);
    }
}

// Clears the icons, then fills them in two passes: first the shadows that worn items cast on other
// places, then the items themselves. The second pass writes over the first, so a real item wins
// over a shadow on the same icon. Among shadows, the one from the later place stays.
void CMannequinWindow::RefreshPlaceIcons() {
    for (CMannequinIcon& icon : placeIcons_) {
        icon.SetItemId(0, 0, 0);
        icon.halfTint = 0;
        icon.SetDragEnabled(1);
        icon.shadowSource = -1;
    }
    // Indexes 9 and 8 are places 15 and 14. Their skins depend on the kinds worn, so the defaults
    // return before the loop chooses again.
    placeIcons_[9].SetSkin(1124);
    placeIcons_[8].SetSkin(1120);
    // The icon keeps its own place number, 6 or 8. That still takes off the right item, because
    // Outfit::TakeOff empties 7 along with 6 and 9 along with 8.
    const auto iconOf = [this](int32_t place) -> CMannequinIcon& {
        // Places 7 and 9 show on the icons of 6 and 8.
        if (place == 7) place = 6;
        if (place == 9) place = 8;
        return placeIcons_[static_cast<size_t>(place - MannequinStore::kFirstPlace)];
    };
    const MannequinStore& store = MannequinStore::Instance();
    for (int32_t i = 0; i < MannequinStore::kPlaces; ++i) {
        const ItemRecord* item = store.FindItemBySerial(outfit_.Serial(MannequinStore::kFirstPlace + i));
        const ItemMasterRecord* row = item != nullptr ? FindKnownItem(static_cast<int32_t>(item->ItemId)) : nullptr;
        if (row == nullptr) continue;
        for (int32_t place : ShadowPlaces(row->kind, *row)) {
            CMannequinIcon& shadow = placeIcons_[static_cast<size_t>(place - MannequinStore::kFirstPlace)];
            if (shadow.serial != 0 && shadow.shadowSource < 0) continue;
            shadow.SetItemId(static_cast<int32_t>(item->Serial), row->id, mannequin::LookItemOf(*item));
            shadow.halfTint = 1;
            shadow.SetDragEnabled(0);
            // Holds the index of the wearing place, 0 to 13. Being 0 or more is what makes OnDrop
            // and Use ignore the icon.
            shadow.shadowSource = i;
        }
        if (row->kind == 102) placeIcons_[8].SetSkin(1137);
        if ((row->kind >= 103 && row->kind <= 105) || row->kind == 117) placeIcons_[9].SetSkin(1136);
    }
    for (int32_t i = 0; i < MannequinStore::kPlaces; ++i) {
        const ItemRecord* item = store.FindItemBySerial(outfit_.Serial(MannequinStore::kFirstPlace + i));
        const ItemMasterRecord* row = item != nullptr ? FindKnownItem(static_cast<int32_t>(item->ItemId)) : nullptr;
        if (row == nullptr) continue;
        CMannequinIcon& icon = iconOf(MannequinStore::kFirstPlace + i);
        icon.SetItemId(static_cast<int32_t>(item->Serial), row->id, mannequin::LookItemOf(*item));
        icon.halfTint = 0;
        icon.SetDragEnabled(1);
        icon.shadowSource = -1;
    }
    RefreshCandidateIcons();
}

// Shows the page of candidates chosen by the bar, five to a row: 12 candidates give (12 + 4) / 5 =
// 3 rows. Update calls this when the bar moves, and storing the position here keeps it from being
// called again for the same one.
void CMannequinWindow::RefreshCandidateIcons() {
    const std::vector<int32_t>& candidates = outfit_.Candidates();
    bar2_.SetRange(0, (static_cast<int32_t>(candidates.size()) + 4) / 5);
    lastBar2_ = bar2_.position;
    const MannequinStore& store = MannequinStore::Instance();
    size_t next = static_cast<size_t>(5 * std::max(bar2_.position, 0));
    for (CHaveItemIcon& icon : haveIcons_) {
        // Serials the store can't find are skipped, so the icons close up without holes. Once the
        // candidates run out, the remaining icons are emptied.
        const ItemRecord* item = nullptr;
        while (next < candidates.size() && item == nullptr) item = store.FindItemBySerial(candidates[next++]);
        if (item == nullptr) {
            icon.SetItemId(0, 0, 0);
            continue;
        }
        icon.SetItemId(static_cast<int32_t>(item->Serial), static_cast<int32_t>(item->ItemId), mannequin::LookItemOf(*item));
    }
}

void CMannequinWindow::RefreshInfoRows() {
    const std::array<std::u16string, 9> rows = mannequin::LookTabs::InfoRows(look_);
    for (size_t k = 0; k < rows.size(); ++k) infoValues_[k].SetText(rows[k].c_str());
}

// Dresses the figure in a fixed order: the look, then the items, then the finishing step, then
// pose and show flag. The current tab's selection is applied to a copy, so drawing a preview
// doesn't change look_.
void CMannequinWindow::UpdatePreview() {
    if (!IsCreated()) return;
    MannequinLook shown = look_;
    tabs_.Apply(tab_, shown);
    // Race 0 has a single privilege and race 3 has none. Values left in the other entries are
    // cleared from the shown copy and remain in look_.
    if (shown.race == 0) shown.privileges[1] = shown.privileges[2] = 0;
    if (shown.race == 3) shown.privileges = {};
    if (CClientBaseChara* chara = preview_.Chara()) {
        chara->SetLive(true);
        DressMannequinLook(*chara, shown);
        mannequin::Outfit::Records records{};
        // Passing records asks for the resulting items without changing the outfit's serials or
        // candidates. The result isn't needed, as the records hold the suitable places even after
        // a refusal.
        outfit_.Resolve(look_, &records, nullptr);
        std::array<int32_t, MannequinStore::kPlaces> worn{};
        for (size_t i = 0; i < records.size(); ++i) {
            const int32_t lookId = mannequin::LookItemOf(records[i]);
            // An item with a look item is shown as that look item; without one its own id is used.
            worn[i] = lookId > 0 ? lookId : static_cast<int32_t>(records[i].ItemId);
        }
        DressPreviewItems(*chara, worn);
        FinishMannequinPreview(*chara);
        chara->SetMotionParams(static_cast<int16_t>(look_.motion > 0 ? look_.motion : mannequin::kIdleMotion), 1);
        chara->SetShowFlag(kMannequinShowFlag);
    }
    RefreshInfoRows();
}

// Writes the tab's selection into look_ before resolving, since the outfit is checked against the
// look. The serials may change, so the place icons follow.
void CMannequinWindow::ApplySelection() {
    tabs_.Apply(tab_, look_);
    outfit_.Resolve(look_, nullptr, nullptr);
    RefreshPlaceIcons();
}

// Called after look_ and the outfit are settled. The tab lists depend on sex and race and are
// rebuilt first, because the selector texts and the preview read them.
void CMannequinWindow::AfterBaseChange() {
    tabs_.RebuildForBase(look_, MannequinStore::Instance().Pools());
    RefreshSelectors();
    UpdatePreview();
    RefreshPlaceIcons();
}

// Row and direction come from OnCommand. On the base tab a change is tried on look_ and taken back
// if the outfit refuses it, for example when items that no longer suit would push the total past
// the limit. On the other tabs the selection moves and is then written to look_.
void CMannequinWindow::StepSelector(int32_t row, bool right) {
    const int32_t delta = right ? 1 : -1;
    if (tab_ == mannequin::kTabBase) {
        if (row == 0) {
            // Limits how often the sex can change; a press during the half second is dropped, not
            // kept for later.
            if (sexCooldown_ > 0.0f) return;
            const int8_t before = look_.sex;
            // Switches between 0 and 1, so both arrows do the same. The cooldown below starts even
            // if the change is refused.
            look_.sex = static_cast<int8_t>(1 - look_.sex);
            if (!outfit_.Resolve(look_, nullptr, nullptr)) look_.sex = before;
            sexCooldown_ = kMannequinSexCooldown;
            AfterBaseChange();
        } else if (row == 1) {
            const int8_t before = look_.race;
            look_.race = static_cast<int8_t>(mannequin::WrapLookIndex(look_.race, delta, 4));
            // The privileges belong to the race, so they are cleared once the new race is accepted
            // and kept when the old one returns.
            if (outfit_.Resolve(look_, nullptr, nullptr))
                look_.privileges = {};
            else
                look_.race = before;
            AfterBaseChange();
        }
        return;
    }
    tabs_.Step(tab_, row, delta);
    ApplySelection();
    RefreshSelectors();
    UpdatePreview();
}

// Plays the pose straight on the figure, so it needs no new dressing. It is stored in look_ too,
// because UpdatePreview sets the motion from there and would otherwise drop the choice. Without a
// figure nothing is chosen.
void CMannequinWindow::ChoosePose(int32_t motion) {
    CClientBaseChara* chara = preview_.Chara();
    if (chara == nullptr) return;
    if (motion == mannequin::kResetMotion) {
        PlayMannequinPose(*chara, mannequin::kIdleMotion);
        look_.motion = mannequin::kIdleMotion;
    } else if (motion > 0) {
        PlayMannequinPose(*chara, motion);
        look_.motion = static_cast<int16_t>(motion);
    }
}

// A refused item leaves the outfit as it was, so icons and figure need no refresh; the log text
// comes from the outfit.
void CMannequinWindow::PutOnItem(int32_t serial) {
    if (outfit_.PutOn(serial, look_)) {
        UpdatePreview();
        RefreshPlaceIcons();
    }
}

void CMannequinWindow::TakeOffItem(int32_t place) {
    if (place < MannequinStore::kFirstPlace || place >= MannequinStore::kFirstPlace + MannequinStore::kPlaces) return;
    outfit_.TakeOff(place);
    UpdatePreview();
    RefreshPlaceIcons();
}

// Gathers the edit and sends it without touching the store. The return value is true when the send
// call reports more than 0.
bool CMannequinWindow::SendLook() {
    ApplySelection();
    const char16_t* text = speech_.GetText();
    look_.speech = text != nullptr ? text : u"";
    const std::array<int32_t, MannequinStore::kPlaces> changes = outfit_.ChangeValues(MannequinStore::Instance(), slot_);
    std::array<uint32_t, MannequinStore::kPlaces> values{};
    // The cast turns the -1 of an emptied place into 0xFFFFFFFF; 0 still means no change.
    for (size_t i = 0; i < changes.size(); ++i) values[i] = static_cast<uint32_t>(changes[i]);
    const std::string speech = platform::WideToMultiByte(platform::kCodePageUtf8, look_.speech).text;
    // A speech too long for the record is not sent; the edit stays as it is.
    if (speech.size() + 1 > kMannequinSpeechBytes) return false;
    // The bytes point into speech, which lives until the call has returned. The length sent
    // includes the terminator.
    const auto* bytes = reinterpret_cast<const uint8_t*>(speech.c_str());
    const bool sent =
        SendMannequinLook(slot_, look_.race, look_.sex, look_.scale, look_.motion, look_.face, look_.emotion,
                          look_.hairStyle, look_.hairVariant, look_.hairColour, look_.privileges[0], look_.privileges[1],
                          look_.privileges[2], bytes, static_cast<int32_t>(speech.size() + 1), values.data(),
                          static_cast<int32_t>(values.size())) > 0;
    // Only a request that left makes the next item message clear the
    // places emptied here.
    if (sent) sendPending_ = true;
    return sent;
}

// Empties the store's records for places that are empty in the edit. It works once per send: the
// flag is cleared at the end, and without a send before it nothing happens, so places emptied but
// not yet sent stay filled in the store.
void CMannequinWindow::ClearEmptiedPlaces(int32_t slot) {
    if (!sendPending_ || !MannequinStore::ValidSlot(slot)) return;
    MannequinStore& store = MannequinStore::Instance();
    for (int32_t i = 0; i < MannequinStore::kPlaces; ++i) {
        if (outfit_.Serial(MannequinStore::kFirstPlace + i) <= 0) store.Item(slot, i) = ItemRecord{};
    }
    sendPending_ = false;
}

void CMannequinWindow::CommitToStore() {
    ClearEmptiedPlaces(slot_);
    MannequinStore& store = MannequinStore::Instance();
    // Starts from the store's current look and replaces speech and motion, so the other fields
    // keep what the store holds rather than what was edited here.
    MannequinLook look = store.Look(slot_);
    look.speech = look_.speech;
    look.motion = look_.motion;
    store.SetLook(slot_, look);
    // Comes after SetLook, so the manager window draws the new values.
    RefreshMannequinMngWindow();
}

// Asks first; the send happens when the answer returns through the relay to OnMessage. The window
// stays open at this point.
void CMannequinWindow::OnOK() {
    ShowMsgBox(u"", MannequinText("GAME_MANNEQUIN_OK_CONFIRM").c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_,
               kMannequinOkAnswer);
}

void CMannequinWindow::OnCancel() {
    ShowMsgBox(u"", MannequinText("GAME_MANNEQUIN_CANCEL_CONFIRM").c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_,
               kMannequinCancelAnswer);
}

// The caption's close icon asks the same question as the cancel button instead of closing at once.
int32_t CMannequinWindow::OnButtonIcon(int32_t type) {
    if (type == kMannequinCloseIcon) {
        OnCancel();
        return 1;
    }
    return CCtrlDialog::OnButtonIcon(type);
}

int32_t CMannequinWindow::OnCommand(int32_t command) {
    if (command >= kMannequinSelectFirst && command < kMannequinSelectFirst + 6) {
        const int32_t offset = command - kMannequinSelectFirst;
        // Offset 3, for example, is row 1 to the right.
        StepSelector(offset / 2, offset % 2 == 1);
        return 1;
    }
    switch (command) {
        case kMannequinReset:
            ShowMsgBox(u"", MannequinText("GAME_MANNEQUIN_RESET_CONFIRM").c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_,
                       kMannequinResetAnswer);
            return 1;
        case kMannequinEx: OpenMannequinExWindow(slot_); return 1;
        default: break;
    }
    return CCtrlDialog::OnCommand(command);
}

int32_t CMannequinWindow::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == vanta::kTabSelectionMessage) {
        ShowTab();
        return 1;
    }
    // A bag item dropped on the window (or on a place icon) is put on.
    if (message == kIconDropMessage && (wParam & 0xFFFF) == static_cast<uint64_t>(kInventoryIconId)) {
        PutOnItem(static_cast<int32_t>(lParam));
        return 1;
    }
    if (message == platform::WM_COMMAND && lParam == kMsgBoxCtrlId) {
        // Any other answer, such as a declined question, is consumed without effect, so the edit
        // simply goes on.
        switch (static_cast<int32_t>(wParam)) {
            case kMannequinOkAnswer: SendLook(); return 1;
            case kMannequinCancelAnswer: Destroy(); return 1;
            case kMannequinResetAnswer: LoadFromStore(); return 1;
            default: return 1;
        }
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CMannequinWindow::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (preview_.OnMouse(message, x, y)) return 1;
    return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
}

// This frame's wheel while the window is active, whichever control holds
// the focus: over the preview it zooms, over the motion icons (base tab)
// and over the candidates it scrolls their bars.
void CMannequinWindow::PollWheel() {
    const int32_t wheel = GetMouseWheelDelta();
    if (wheel == 0 || vanta::CCtrlBase::GetActiveWindow() != this) return;
    preview_.PollWheel(false);
    platform::Point cursor{};
    GetMousePos(&cursor);
    const Rect abs = GetAbsRect();
    // The rectangles below are in window coordinates, so the window's corner is taken off the
    // cursor position.
    const vanta::Point at{cursor.x - abs.left, cursor.y - abs.top};
    if (Rect{15, 70, 300, 200}.Contains(at) && tab_ == mannequin::kTabBase) {
        // One notch is 120. The sign is turned because the wheel reports rolling forward as
        // positive, while that should move the bar toward its start: 240 scrolls by -2. Less than
        // a full notch scrolls nothing.
        bar1_.Scroll(-(wheel / 120));
    } else if (Rect{800, 50, 1000, 410}.Contains(at)) {
        bar2_.Scroll(-(wheel / 120));
    }
}

// Finds the user's changes by comparing each control with its last seen value. Code that sets a
// control itself must update that value as well, or the change is handled here a second time as
// input.
int32_t CMannequinWindow::Update() {
    if (!IsCreated()) return CCtrlDialog::Update();
    const float seconds = GetFrameDeltaTime();
    // Runs down to just below 0 and stops there; StepSelector accepts a change of sex from 0 on.
    if (sexCooldown_ >= 0.0f) sexCooldown_ -= seconds;
    preview_.Zoom(zoomIn_.GetCheck() == 1, zoomOut_.GetCheck() == 1);
    preview_.ShowStage();
    PollWheel();
    // Keeps bar and list together in both directions. A moved bar takes precedence; otherwise a
    // list that scrolled by itself moves the bar, and the last value follows so the next frame
    // sees no change.
    if (bar0_.position != lastBar0_) {
        lastBar0_ = bar0_.position;
        list_.top = bar0_.position;
    } else if (list_.top != bar0_.position) {
        bar0_.SetPos(list_.top);
        lastBar0_ = bar0_.position;
    }
    if (tab_ == mannequin::kTabBase && bar1_.position != lastBar1_) {
        lastBar1_ = bar1_.position;
        RefreshMotionIcons();
    }
    if (bar2_.position != lastBar2_) RefreshCandidateIcons();
    if (tab_ == mannequin::kTabBase && slider_.position != lastSlider_) {
        lastSlider_ = slider_.position;
        // Position 85 becomes scale 850 and a figure scale of 0.85. Just the scale is changed on
        // the figure, which saves dressing it again for every step of the slider.
        look_.scale = slider_.position * 10;
        scaleNum_.SetText(DecimalText(slider_.position).c_str());
        if (CClientBaseChara* chara = preview_.Chara()) {
            chara->StartScaleChange(static_cast<float>(look_.scale) * 0.001f, 0);
            const float scale = chara->GetCurrentScale();
            chara->SetScaleVec(scale, scale, scale);
        }
        RefreshInfoRows();
    }
    // A negative selection means no line is chosen and is ignored. A new line goes to the tabs
    // first, then into look_ and the outfit, and last to the texts and the figure.
    if ((tab_ == mannequin::kTabFace || tab_ == mannequin::kTabHair) && list_.GetCurSel() >= 0 &&
        list_.GetCurSel() != lastListSel_) {
        lastListSel_ = list_.GetCurSel();
        tabs_.SelectLine(tab_, lastListSel_);
        ApplySelection();
        RefreshSelectors();
        UpdatePreview();
    }
    return CCtrlDialog::Update();
}

// Draws the dialog first and puts frames, lines, figure and item count on top. DrawMannequinFrame
// skips hidden controls, so rows of other tabs leave no empty frames.
void CMannequinWindow::Draw() {
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    const Rect abs = GetAbsRect();
    for (const vanta::CStatic& s : selectValues_) DrawMannequinFrame(*this, s, 2);
    for (const vanta::CStatic& s : infoValues_) DrawMannequinFrame(*this, s, 1);
    DrawMannequinFrame(*this, scaleNum_, 1);
    for (size_t i = 0; i < lines_.size(); ++i) {
        vanta::ImageRecord image;
        if (vanta::LookupUiSpriteImage(i < 3 ? 1079 : 1078, &image) != 0) {
            const Rect& l = lines_[i];
            vanta::DrawImageStretched(image, abs.left + l.left, abs.top + l.top, abs.left + l.right, abs.top + l.bottom, 1.0f,
                                      0xFFFFFFFF);
        }
    }
    preview_.Draw();
    const int32_t x = abs.left + itemNum_.left, y = abs.top + itemNum_.top;
    // Reads as total, separator glyph, limit. The total comes from the outfit, so it follows the
    // edit before anything is sent.
    UINumberImage::DrawNumberEx(x, y, outfit_.Total(), 3, 4, UINumberImage::kLeftAligned, false);
    UINumberImage::DrawGlyph(x + 24, y, 10, 4);
    UINumberImage::DrawNumberEx(x + 32, y, mannequin::kItemLimit, 3, 4, UINumberImage::kLeftAligned, false);
}

// Runs for every way of closing, so the server is told after a cancel as well as after a commit.
void CMannequinWindow::OnClose() {
    preview_.Release();
    SendMannequinClose();
    CCtrlDialog::OnClose();
}

// ---- openers ----

void OpenMannequinWindow(int32_t slot) {
    CMannequinWindow& window = CMannequinWindow::Instance();
    if (window.IsCreated()) {
        window.Activate();
        window.SetSlot(slot);
        window.LoadFromStore();
        return;
    }
    // The slot must be set before the window is created, since OnCreate loads the slot it finds.
    window.SetSlot(slot);
    CreateCentredMannequinWindow(window, MannequinLayout(), "GAME_MANNEQUIN_TITLE", kMannequinCommand, false);
}

// Closes without the confirmation that the cancel button asks for.
void CloseMannequinWindow() {
    if (IsMannequinWindowOpen()) CMannequinWindow::Instance().Destroy();
}

bool IsMannequinWindowOpen() { return CMannequinWindow::Instance().IsCreated(); }

void RebuildMannequinWindow() {
    if (IsMannequinWindowOpen()) CMannequinWindow::Instance().Rebuild();
}

void ClearMannequinEmptiedPlaces(int32_t slot) {
    if (IsMannequinWindowOpen()) CMannequinWindow::Instance().ClearEmptiedPlaces(slot);
}

// The store is written before the window is destroyed, and closing doesn't undo it. With no window
// open there is no edit to commit.
void CommitMannequinWindow() {
    if (!IsMannequinWindowOpen()) return;
    CMannequinWindow::Instance().CommitToStore();
    CMannequinWindow::Instance().Destroy();
}

void RegisterMannequinWindow() {
    RegisterMannequinFamilyWindow("MannequinWindow", CloseMannequinWindow, IsMannequinWindowOpen, kMannequinCloseOrder);
}
