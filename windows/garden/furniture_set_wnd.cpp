// The furniture set window of the placement mode.
#include "windows/garden/furniture_set_wnd.h"

#include <algorithm>
#include <cmath>

#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/chara_world.h"
#include "core/fs/settings_store.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/castle_tables.h"
#include "game/furniture_placement.h"
#include "game/player_actions.h"
#include "services/input_snapshot.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/image_button.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"

using vanta::Rect;

namespace {

// Lets the player set the turn, height and snap step of the piece held in placement mode. The
// number fields are the only store of these values: buttons and outside callers write into them,
// and the accessors read them back within their limits. Update trims the text and then
// FollowFields passes the values to the shared placement state and to the held piece. Relayout
// switches between a compact and an extended form of the same controls. Closing saves the position
// and form and releases the lock on the piece being set. The free functions at the end do nothing,
// or return a neutral value, while the window is not created.
constexpr const char16_t* kFurnSetLayout = u"UI_FURNITURESET";
constexpr const char* kFurnSetSection = "FurnitureSetWin";
constexpr uint32_t kFurnSetStyle = 0x12C00000u;
constexpr uint32_t kFurnSetCtrlStyle = 0x30000000u;
// Shared by the three turn fields and the height field; the code reaches fields by their index in
// edits_, not by this id.
constexpr int32_t kFurnSetTurnEditId = 200;
constexpr int32_t kFurnSetSnapEditId = 201;
constexpr uint32_t kFurnSetText = 0xFF86411F;
constexpr uint32_t kFurnSetHelp = 0xFFFF32FF;
constexpr uint32_t kFurnSetEditBack = 0xFF808080;
constexpr int32_t kFurnSetLineSprite = 1078;
// The separator is a thin rule whatever the height of the picture it takes.
constexpr int32_t kFurnSetLineHeight = 2;
constexpr int32_t kFurnSetButtonW = 56, kFurnSetButtonH = 16;
// Buttons 21 wide placed every 28 pixels leave a gap of 7 between them.
constexpr int32_t kFurnSetTurnW = 21, kFurnSetTurnH = 22, kFurnSetTurnStep = 28;
// Used for both the number fields and the labels drawn for them, so the columns stay lined up.
constexpr int32_t kFurnSetFieldStep = 60;

WindowPlacement& SetPlace() {
    static WindowPlacement place(kFurnSetSection);
    return place;
}

LayoutBox FurnSetBox(const char16_t* name) {
    return GetLayoutBox(WindowParamDoc::FindWindowId(kFurnSetLayout), name);
}

void FurnSetButton(vanta::CButton& b, vanta::CCtrlBase* parent, const Rect& r, int32_t id,
                   const std::array<int32_t, 5>& images) {
    CreateImageButton(b, kFurnSetCtrlStyle, r, parent, id, images);
}

// Draws directly onto the window, so box and dx are relative to its corner and abs moves them to
// the screen. Without the font nothing is drawn.
void FurnSetLabel(const char* key, const LayoutBox& box, const Rect& abs, int32_t dx, uint32_t colour) {
    CdxTexFont* f = vanta::GetTexFont(1);
    if (f == nullptr) return;
    const std::u16string text = LookupTextF("%s", key);
    f->DrawText(static_cast<float>(abs.left + box.px + dx), static_cast<float>(abs.top + box.py), 1.0f, colour,
                text.c_str(), 0);
}

void FurnSetRule(const Rect& abs, int32_t y) {
    vanta::ImageRecord image{};
    if (!vanta::GetImage(kFurnSetLineSprite, &image) || image.texture == nullptr) return;
    // A picture 8 high is drawn 2 high, one that is 1 high stays at 1, and one without a height
    // gets 2.
    const int32_t height = std::min(image.height > 0 ? image.height : kFurnSetLineHeight, kFurnSetLineHeight);
    vanta::DrawImageStretched(image, abs.left + 1, abs.top + y, abs.right - 1, abs.top + y + height, 1.0f, 0xFFFFFFFF);
}

// The manager hands out its placement piece by reference whether or not it is in use, so the
// action mode decides if there is one. The piece remains the manager's; callers must cope with
// null.
CFurniture* PlacingFurniture() {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    if (m == nullptr || GetActionMode() != kModePlaceFurniture) return nullptr;
    return &m->GetPlacementFurniture();
}

float GroundUnder(const CFurniture& f) { return GetCharaWorld().GetHeightAt(f.GetPosition()); }

bool FurnSetCreated() { return CFurnitureSetWnd::Instance().IsCreated(); }

}  // namespace

CFurnitureSetWnd& CFurnitureSetWnd::Instance() {
    static CFurnitureSetWnd window;
    return window;
}

vanta::CButton& CFurnitureSetWnd::Button(int32_t id) {
    switch (id) {
        case kOkId: return ok_;
        case kCancelId: return cancel_;
        case kResetId: return reset_;
        // Any id not named above, not just the toggle's own, ends here, so the caller always gets
        // a valid reference. Turn buttons are reached through TurnButton.
        default: return toggle_;
    }
}

// ---- the values ----

int32_t CFurnitureSetWnd::FieldValue(Field f) const {
    // Reads the number from the field's text each time, without limits; SnapStep, Turn and Height
    // apply those.
    return GetEditInt(edits_[static_cast<size_t>(f)]);
}

void CFurnitureSetWnd::SetFieldValue(Field f, int32_t value) {
    CNumEdit& e = edits_[static_cast<size_t>(f)];
    // A field that has not been created yet is left alone, so the value is dropped and not kept
    // for later.
    if (e.IsCreated()) SetCtrlTextNumber(e, value);
}

// The result is at least 1 even when the field holds 0, so the grid never has a step of zero.
int32_t CFurnitureSetWnd::SnapStep() const {
    const int32_t step = std::min(FieldValue(kSnap), kSnapMax);
    return step <= 0 ? 1 : step;
}

// Axes 0, 1 and 2 are added to kTurnX, so the three turn fields must stay consecutive in the order
// X, Y, Z. The clamp covers reads that happen before Update has trimmed the text.
int32_t CFurnitureSetWnd::Turn(int32_t axis) const {
    return std::clamp(FieldValue(static_cast<Field>(kTurnX + axis)), 0, kTurnMax);
}

int32_t CFurnitureSetWnd::Height() const { return std::clamp(FieldValue(kHeight), 0, kHeightMax); }

// Writes new angles into the fields and turns the held piece at once. An angle of -1 keeps the
// current one: with fields 0, 90, 0, a call with -1, 180, -1 gives 0, 180, 0.
void CFurnitureSetWnd::ApplyRotation(int32_t x, int32_t y, int32_t z) {
    if (freeTurn_ == 0) {
        // A piece that may not turn freely has X and Z forced to 0 even when the caller asks for
        // another angle; only Y is taken over.
        x = 0;
        z = 0;
    } else {
        x = x == -1 ? Turn(0) : x;
        z = z == -1 ? Turn(2) : z;
    }
    y = y == -1 ? Turn(1) : y;
    SetFieldValue(kTurnX, x);
    SetFieldValue(kTurnY, y);
    SetFieldValue(kTurnZ, z);
    if (CCharaMngForCli* m = CCharaMngForCli::Get(); m != nullptr && PlacingFurniture() != nullptr) {
        // Reads the angles back from the fields, so the piece gets the clamped values and not the
        // raw arguments.
        m->SetPlacementFurnitureAngles(static_cast<float>(Turn(0)), static_cast<float>(Turn(1)),
                                       static_cast<float>(Turn(2)));
    }
}

// Takes a height in the world and shows it relative to the ground under the piece. At height 130
// over ground at 100.7, the ground is cut to 100 and the field shows 30. With no piece being
// placed the ground counts as 0.
void CFurnitureSetWnd::SetHeightText(int32_t height) {
    const CFurniture* f = PlacingFurniture();
    const float ground = f != nullptr ? GroundUnder(*f) : 0.0f;
    SetFieldValue(kHeight, static_cast<int16_t>(height - static_cast<int32_t>(ground)));
}

std::u16string CFurnitureSetWnd::PositionText() const {
    const CFurniture* f = PlacingFurniture();
    const Vector3 at = f != nullptr ? f->GetPosition() : Vector3{};
    // The cast drops the fraction towards zero: 12.9 shows as 12 and -12.9 as -12.
    const auto whole = [](float v) { return TextArgument::Number(static_cast<int64_t>(v)); };
    return FillTextArguments(LookupTextF("%s", "GAME_FURNITURESETWND_NOWPOS"), {whole(at.x), whole(at.y), whole(at.z)});
}

// Passes the fields on to the placement. The shared step and angles are updated even without a
// held piece; the rest needs one.
void CFurnitureSetWnd::FollowFields() {
    PlacementState& state = GetPlacementState();
    state.gridStep = SnapStep();
    state.rotations = {Turn(0), Turn(1), Turn(2)};
    CCharaMngForCli* m = CCharaMngForCli::Get();
    CFurniture* f = PlacingFurniture();
    if (m == nullptr || f == nullptr) return;
    Vector3 at = f->GetPosition();
    // Built from the ground and the field on every call, not from the piece's current height, so a
    // lift from the previous call does not add up.
    const float base = GroundUnder(*f) + static_cast<float>(Height());
    at.y = base;
    m->SetPlacementFurniturePos(at);
    // The piece is brought up to date at its new position, with no time passing, before the
    // overlap test looks at it.
    f->Update(0.0f);
    TestFurnitureOverlap(*f);
    // The placement's own preview keeps the base under the lift.
    state.previewLift = f->GetPosition().y - base;
    m->SetPlacementFurnitureAngles(static_cast<float>(Turn(0)), static_cast<float>(Turn(1)),
                                   static_cast<float>(Turn(2)));
}

// ---- the window ----

int32_t CFurnitureSetWnd::OnCreate() {
    // Stays in force until ResumeAutoFocus below, while the child controls are created; a return
    // in between would skip that call.
    vanta::SuspendAutoFocus();
    const char16_t* rowBoxes[3] = {u"ROTXBTN", u"ROTYBTN", u"ROTZBTN"};
    for (int32_t axis = 0; axis < 3; ++axis) {
        const LayoutBox row = FurnSetBox(rowBoxes[axis]);
        for (int32_t k = 0; k < 4; ++k) {
            const int32_t x = row.px + kFurnSetTurnStep * k;
            // Ids count through the axes in groups of four, which OnCommand undoes by division and
            // remainder. Pictures come in blocks of five: button 2 takes 1947, 1950, 1948 and
            // 1949.
            FurnSetButton(TurnButton(axis, k), this, Rect{x, row.py, x + kFurnSetTurnW, row.py + kFurnSetTurnH},
                          kFirstTurnId + axis * 4 + k, {1937 + 5 * k, 1940 + 5 * k, 1938 + 5 * k, 1939 + 5 * k, -1});
        }
    }
    const LayoutBox exp = FurnSetBox(u"EXPBTN");
    FurnSetButton(toggle_, this, Rect{exp.px, exp.py, exp.px + 10, exp.py + 10}, kToggleId, {979, 981, 980, 982, -1});
    const LayoutBox dir = FurnSetBox(u"DIRED");
    const std::array<int32_t, 4> limits = {3, 3, 3, 4};
    for (size_t i = 0; i < kFieldCount; ++i) {
        // The snap field has its own box. The others share DIRED and differ only by their column,
        // so the height field, index 3, lies 180 pixels to the right of the first.
        const LayoutBox b = i == kSnap ? FurnSetBox(u"SNAPED") : dir;
        const int32_t dx = i == kSnap ? 0 : kFurnSetFieldStep * static_cast<int32_t>(i);
        CNumEdit& e = edits_[i];
        e.Create(kFurnSetCtrlStyle, vanta::kInputDigits, Rect{b.px + dx, b.py, b.px + dx + b.cx, b.py + b.cy}, this,
                 i == kSnap ? kFurnSetSnapEditId : kFurnSetTurnEditId);
        // limits has four entries, so the snap field must not index it. Turns take three digits
        // and the height four.
        e.SetLimitText(i == kSnap ? 3 : limits[i]);
        if (CdxTexFont* f = vanta::GetTexFont(1)) e.SetFont(f);
        e.backColour = kFurnSetEditBack;
        // Each new window starts with no turn, no height and a snap step of 1.
        SetCtrlTextNumber(e, i == kSnap ? 1 : 0);
    }
    // These three are created with empty rectangles; Relayout gives them their position and size.
    FurnSetButton(ok_, this, Rect{}, kOkId, {857, 859, 858, 860, 861});
    FurnSetButton(cancel_, this, Rect{}, kCancelId, {862, 864, 863, 865, 866});
    FurnSetButton(reset_, this, Rect{}, kResetId, {1040, 1043, 1041, 1042, 1044});
    // Any stored value other than 1 becomes 0. The toggle computes 1 - layoutType_ and relies on
    // the field holding one of these two.
    layoutType_ = ReadSettingInt(kFurnSetSection, "type", 0) == 1 ? 1 : 0;
    decorationFlags = 0;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    const int32_t result = CCtrlDialog::OnCreate();
    // Needs all the controls created above, and freeTurn_, which the opener sets before Create.
    Relayout();
    return result;
}

// Fits the controls and the window's size to the current form. It sets every state in full, so it
// can run again after each toggle. The general enabling must come before the freeTurn_ block,
// which takes some of it back.
void CFurnitureSetWnd::Relayout() {
    const bool extended = layoutType_ == 1;
    if (extended) {
        toggle_.SetImages(983, 985, 984);
        toggle_.SetFocusAndDisabledImages(986, -1);
    } else {
        toggle_.SetImages(979, 981, 980);
        toggle_.SetFocusAndDisabledImages(982, -1);
    }
    for (CNumEdit& e : edits_) {
        e.EnableWindow(extended ? 1 : 0);
        e.ShowWindow(extended ? 1 : 0);
    }
    // The compact form shows only the Y buttons and moves them up into the place of the hidden X
    // row.
    const LayoutBox yRow = FurnSetBox(extended ? u"ROTYBTN" : u"ROTXBTN");
    for (int32_t k = 0; k < 4; ++k) {
        for (int32_t axis : {0, 2}) {
            vanta::CButton& b = TurnButton(axis, k);
            b.EnableWindow(extended ? 1 : 0);
            b.ShowWindow(extended ? 1 : 0);
            b.SetImages(1937 + 5 * k, 1940 + 5 * k, 1938 + 5 * k);
        }
        TurnButton(1, k).SetWindowPos(0, yRow.px + kFurnSetTurnStep * k, yRow.py, 0, 0,
                                      vanta::kMoveOnly);
    }
    // For a piece that may not turn freely, X, Z and height are locked while Y and snap stay as
    // set above. One picture is used for all three button states, so the locked buttons do not
    // react to the pointer.
    if (freeTurn_ == 0) {
        for (Field f : {kTurnX, kTurnZ, kHeight}) edits_[static_cast<size_t>(f)].EnableWindow(0);
        for (int32_t k = 0; k < 4; ++k) {
            for (int32_t axis : {0, 2}) {
                TurnButton(axis, k).EnableWindow(0);
                TurnButton(axis, k).SetImages(1941 + 5 * k, 1941 + 5 * k, 1941 + 5 * k);
            }
        }
    }
    const std::array<std::pair<vanta::CButton*, std::pair<const char16_t*, const char16_t*>>, 3> buttons = {{
        {&ok_, {u"OKBTN", u"OKBTN2"}},
        {&cancel_, {u"CANCELBTN", u"CANCELBTN2"}},
        {&reset_, {u"RESETBTN", u"RESETBTN2"}},
    }};
    for (const auto& [button, boxes] : buttons) {
        const LayoutBox at = FurnSetBox(boxes.first);
        // Only the vertical place differs between the forms; the horizontal one always comes from
        // the first box.
        const int32_t y = extended ? FurnSetBox(boxes.second).py : at.py;
        button->SetWindowPos(0, at.px, y, kFurnSetButtonW, kFurnSetButtonH, vanta::kPlaceOnly);
    }
    const int32_t width = FurnSetBox(u"BASE").cx;
    const int32_t height = FurnSetBox(extended ? u"BASE2" : u"BASE").cy;
    // Changes the size only; the zeros are not a position, and the window stays where the player
    // put it.
    SetWindowPos(0, 0, 0, width, height, vanta::kSizeOnly);
}

void CFurnitureSetWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    const Rect abs = GetAbsRect();
    FurnSetLabel("GAME_FURNITURESETWND_DECIDE", FurnSetBox(u"POSSTR"), abs, 0, kFurnSetText);
    if (layoutType_ == 0) {
        FurnSetRule(abs, FurnSetBox(u"HLINE1").py);
        FurnSetLabel("GAME_FURNITURESETWND_HELP1", FurnSetBox(u"HELPSTR1"), abs, 0, kFurnSetHelp);
        FurnSetLabel("GAME_FURNITURESETWND_HELP3", FurnSetBox(u"HELPSTR2"), abs, 0, kFurnSetHelp);
        // The Y label is drawn in the X label's box because Relayout moves the Y buttons to that
        // row in this form.
        FurnSetLabel("GAME_FURNITURESETWND_ROTY", FurnSetBox(u"ROTXSTR"), abs, 0, kFurnSetText);
        return;
    }
    const char* help[4] = {"GAME_FURNITURESETWND_HELP1", "GAME_FURNITURESETWND_HELP2", "GAME_FURNITURESETWND_HELP3",
                           "GAME_FURNITURESETWND_HELP4"};
    const char16_t* helpBoxes[4] = {u"HELPSTR1", u"HELPSTR2", u"HELPSTR3", u"HELPSTR4"};
    for (size_t i = 0; i < 4; ++i) FurnSetLabel(help[i], FurnSetBox(helpBoxes[i]), abs, 0, kFurnSetHelp);
    const char* turns[4] = {"GAME_FURNITURESETWND_ROTX", "GAME_FURNITURESETWND_ROTY", "GAME_FURNITURESETWND_ROTZ",
                            "GAME_FURNITURESETWND_HEIGHT"};
    const char16_t* rowLabels[3] = {u"ROTXSTR", u"ROTYSTR", u"ROTZSTR"};
    const LayoutBox dir = FurnSetBox(u"DIR2STR");
    // The turn names appear twice, beside their button rows and with the number fields. The height
    // has no button row, so the fourth pass draws only the second label.
    for (size_t i = 0; i < 4; ++i) {
        if (i < 3) FurnSetLabel(turns[i], FurnSetBox(rowLabels[i]), abs, 0, kFurnSetText);
        FurnSetLabel(turns[i], dir, abs, kFurnSetFieldStep * static_cast<int32_t>(i), kFurnSetText);
    }
    FurnSetLabel("GAME_FURNITURESETWND_POSSNAP", FurnSetBox(u"SNAPSTR"), abs, 0, kFurnSetText);
    if (CdxTexFont* f = vanta::GetTexFont(1)) {
        const LayoutBox now = FurnSetBox(u"NOWPOSSTR");
        f->DrawText(static_cast<float>(abs.left + now.px), static_cast<float>(abs.top + now.py), 1.0f, kFurnSetText,
                    PositionText().c_str(), 0);
    }
    FurnSetRule(abs, FurnSetBox(u"HLINE1").py + 70);
    FurnSetRule(abs, FurnSetBox(u"HLINE2").py);
}

int32_t CFurnitureSetWnd::Update() {
    for (Field f : {kTurnX, kTurnY, kTurnZ}) {
        // The digit limit alone can allow numbers above the maximum. The text is rewritten only
        // when it is too large, so normal typing is not disturbed.
        if (FieldValue(f) > kTurnMax) SetFieldValue(f, kTurnMax);
    }
    if (FieldValue(kSnap) > kSnapMax) SetFieldValue(kSnap, kSnapMax);
    if (FieldValue(kHeight) > kHeightMax) SetFieldValue(kHeight, kHeightMax);
    // Follows the trimming, so the placement and the visible numbers agree.
    FollowFields();
    return CCtrlDialog::Update();
}

int32_t CFurnitureSetWnd::OnCommand(int32_t id) {
    if (id == kOkId) {
        PlaceHeldFurniture();
    } else if (id == kCancelId) {
        ResetMyPlayerActionState();
    } else if (id == kResetId) {
        // The snap step is kept. The piece itself follows at the next Update, when FollowFields
        // reads the zeros.
        for (Field f : {kTurnX, kTurnY, kTurnZ, kHeight}) SetFieldValue(f, 0);
    } else if (id >= kFirstTurnId && id < kFirstTurnId + 12) {
        // Undoes the numbering from OnCreate: offset 6 gives axis 1 and 90 * 2 = 180 degrees. The
        // other two axes are passed as -1 and keep their angles.
        const int32_t axis = (id - kFirstTurnId) / 4;
        const int32_t angle = 90 * ((id - kFirstTurnId) % 4);
        ApplyRotation(axis == 0 ? angle : -1, axis == 1 ? angle : -1, axis == 2 ? angle : -1);
    } else if (id == kToggleId) {
        layoutType_ = 1 - layoutType_;
        Relayout();
    } else {
        return CCtrlDialog::OnCommand(id);
    }
    return 1;
}

int32_t CFurnitureSetWnd::OnButtonIcon(int32_t type) {
    if (type == vanta::kIconTypeClose) {
        // Cancelling the placement closes this window through the rules.
        ResetMyPlayerActionState();
        // If the cancel has already closed the window, the base class must not handle the close
        // button for it a second time.
        if (!IsCreated()) return 1;
    }
    return CCtrlDialog::OnButtonIcon(type);
}

void CFurnitureSetWnd::OnClose() {
    SetPlace().Remember(rect.left, rect.top);
    WriteSettingInt(kFurnSetSection, "type", layoutType_);
    PlacementState& state = GetPlacementState();
    const int32_t locked = state.settingWindowFurnitureId;
    if (locked != 0) {
        // Cleared before the message goes out, so a further close finds no lock left to release.
        state.settingWindowFurnitureId = 0;
        // The message number only selects the matching send function here. Piece 80123 gives 8327
        // and goes to SendCastleLock; ids of neither castle group take the default.
        switch (FurnitureUnlockMessage(locked)) {
            case 8327: SendCastleLock(locked, 0); break;
            case 8420: SendCastleAttractionLock(locked, 0); break;
            default: SendGardenFurnitureLock(locked, 0); break;
        }
    }
    // Closed, the placement snaps to whole units and turns no more.
    state.gridStep = 1;
    CCtrlDialog::OnClose();
}

// ---- free functions ----

int32_t FurnitureUnlockMessage(int32_t furnitureId) {
    // The thousands of the id tell the groups apart: 80123 / 1000 is 80 and 85001 / 1000 is 85.
    // Everything else counts as garden furniture.
    const int32_t kind = furnitureId / 1000;
    return kind == 80 ? 8327 : kind == 85 ? 8420 : 8289;
}

// Opens the window for a piece, or only activates it when it is already open; the open window then
// keeps its current rule for free turning.
void OpenFurnitureSetWnd(int32_t furnitureId, int32_t x, int32_t y) {
    CFurnitureSetWnd& w = CFurnitureSetWnd::Instance();
    if (w.IsCreated()) {
        w.Activate();
        return;
    }
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || !desktop->IsCreated()) return;
    // OnCreate reads the same setting, but the height for this form is needed before the window
    // exists.
    const int32_t type = ReadSettingInt(kFurnSetSection, "type", 0) == 1 ? 1 : 0;
    const LayoutBox base = FurnSetBox(u"BASE");
    const int32_t cy = type == 1 ? FurnSetBox(u"BASE2").cy : base.cy;
    // Proposes a place centred on the given point: with x at 500 and a width of 200, the left edge
    // is 400.
    const Rect at = SetPlace().OpenRect(x - base.cx / 2, y - cy / 2, base.cx, cy);
    // A piece without a row turns freely; the window outlives its pieces, so
    // the last piece's rule must not carry over.
    const FurnitureRecord* row = CFurnitureContainer::Instance().Find(furnitureId);
    // Must be set before Create, because OnCreate runs Relayout, which reads it.
    w.freeTurn_ = row != nullptr ? row->value12 : 1;
    if (w.Create(LookupTextF("%s", "GAME_FURNITURESETWND").c_str(), kFurnSetStyle, at, desktop,
                 CFurnitureSetWnd::kWindowId)) {
        SetPlace().Track(&w);
    }
}

// Ends the placement first, and does so even when the window is not open.
void CloseFurnitureSetWnd() {
    if (CCharaMngForCli* m = CCharaMngForCli::Get()) m->EndFurniturePlacement();
    CFurnitureSetWnd& w = CFurnitureSetWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsFurnitureSetWndOpen() { return FurnSetCreated(); }

// Hiding leaves the window created: it still counts as open, its fields keep their values, and
// OnClose does not run, so a lock on the piece is kept.
void HideFurnitureSetWnd() {
    if (FurnSetCreated()) CFurnitureSetWnd::Instance().ShowWindow(0);
}

void ShowFurnitureSetWnd() {
    if (FurnSetCreated()) CFurnitureSetWnd::Instance().ShowWindow(1);
}

int32_t GetFurnitureSnapStep() { return FurnSetCreated() ? CFurnitureSetWnd::Instance().SnapStep() : 1; }

// The three getters can narrow the angle because Turn has already limited it to 0 through
// kTurnMax.
uint16_t GetFurnitureRotX() { return FurnSetCreated() ? static_cast<uint16_t>(CFurnitureSetWnd::Instance().Turn(0)) : 0; }
uint16_t GetFurnitureRotY() { return FurnSetCreated() ? static_cast<uint16_t>(CFurnitureSetWnd::Instance().Turn(1)) : 0; }
uint16_t GetFurnitureRotZ() { return FurnSetCreated() ? static_cast<uint16_t>(CFurnitureSetWnd::Instance().Turn(2)) : 0; }

void SetFurnitureRotation(int32_t x, int32_t y, int32_t z) {
    if (FurnSetCreated()) CFurnitureSetWnd::Instance().ApplyRotation(x, y, z);
}

void SetFurnitureHeightText(int32_t height) {
    if (FurnSetCreated()) CFurnitureSetWnd::Instance().SetHeightText(height);
}

void ResetFurnitureSetPlace() { SetPlace().Forget(); }

void RegisterFurnitureSetWindow() {
    // The placement rules open the window for the placing furniture where
    // the pointer stands.
    RegisterWindowAction("OpenFurnitureSetWnd", [] {
        CCharaMngForCli* m = CCharaMngForCli::Get();
        // The item id selects the table row that holds the turning rule. Without a manager it is
        // 0.
        const int32_t itemId = m != nullptr ? m->GetPlacementFurniture().GetValues().itemId : 0;
        platform::Point mouse{};
        GetMousePos(&mouse);
        OpenFurnitureSetWnd(itemId, mouse.x, mouse.y);
    });
    RegisterWindowAction("HideFurnitureSetWnd", HideFurnitureSetWnd);
    CCharaMngForCli::FurnitureWindowHooks& hooks = CCharaMngForCli::FurnitureWindows();
    // The hooks let the character manager write into the fields without knowing this window. The
    // fraction of the height is dropped here.
    hooks.placementHeight = [](float height) { SetFurnitureHeightText(static_cast<int32_t>(height)); };
    hooks.placementValues = [](int32_t x, int32_t y, int32_t z) { SetFurnitureRotation(x, y, z); };
    GameWindowEntry entry;
    entry.name = "FurnitureSetWnd";
    entry.close = CloseFurnitureSetWnd;
    entry.isOpen = IsFurnitureSetWndOpen;
    entry.blocksActions = [] { return false; };
    entry.closeOrder = window_order::kItemDetail + 7;
    entry.fieldCloseOrder = window_order::kItemDetail + 7;
    RegisterGameWindow(std::move(entry));
}
