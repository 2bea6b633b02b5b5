// The hair try-on window: the three rows (item, style, variant), the list
// of candidates, the message of the chosen entry, the preview of the own
// character with the chosen hair and the confirmation sent to the server.
#include <algorithm>
#include <string>

#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/own_player_info.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "game/server_events.h"
#include "platform/window/messages.h"
#include "session/game_send.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/partner/partner_protect_ui.h"
#include "windows/shop/try_on_preview.h"
#include "windows/shop/try_on_windows.h"
#include "windows/status/status_statics.h"

namespace {

// Drives the hair try-on dialog from opening to the server request. Open creates the window and
// ApplyMode hands the mode to HairTryOnModel, lays the controls out, collects bag ids and fills
// the list; row buttons and list picks then change an index in the model. ApplySelection turns the
// model's choice into preview, names, message and button states, so it has to run after an index
// change. OnOK asks first and Confirmed sends the choice, while OnClose reports an empty choice if
// requestSent_ is still false. The tracker members hold the last list and scroll positions seen,
// so code-made changes are not taken for user input.
constexpr int32_t kHairLayoutId = 58;  // "UI_HAIRTRYON"
constexpr uint32_t kHairWindowStyle = 0x12C00000;
constexpr uint32_t kHairControlStyle = 0x10000000;
constexpr uint32_t kHairListStyle = 0x30000000;
constexpr int32_t kHairTextId = 16;
constexpr uint32_t kHairTextColour = 0xFF86411F;
constexpr uint32_t kHairSameColour = 0xFFFF0033;
constexpr uint32_t kHairListBackground = 0xFF000000;
constexpr int32_t kHairMessagePage = 3;
constexpr int32_t kHairAppearanceSlots = 5;
constexpr int32_t kHairFirstWornPlace = 1;  // the head (place 0) stays bare
constexpr int32_t kHairLastWornPlace = 13;
constexpr int32_t kHairAngelRace = 1;
constexpr int32_t kHairNoItem = -1;
// The 16-bit form of -1, the value a missing second part has in the model.
constexpr uint16_t kHairNoPart = 0xFFFF;
constexpr size_t kHairConfirmChars = 1024;

WindowParamId HairLayout() { return PreviewLayout(u"UI_HAIRTRYON", kHairLayoutId); }

vanta::Rect HairPart(const char16_t* part) { return PreviewLayoutPart(HairLayout(), part); }

// A layout value that can't be read counts as 0, so a missing offset leaves the controls where the
// base layout puts them.
int32_t HairParamInt(const char16_t* path) {
    int32_t value = 0;
    return GetWindowParamInt(&value, HairLayout(), path) ? value : 0;
}

void HairButton(vanta::CButton& b, vanta::CCtrlBase* parent, const vanta::Rect& r, int32_t id,
                const std::array<int32_t, 5>& images) {
    CreatePreviewButton(b, parent, r, id, images);
}

// Takes the rectangle by value, so the layout part passed in stays unmoved and the offset applies
// to the returned copy.
vanta::Rect HairMoved(vanta::Rect r, int32_t dx, int32_t dy) {
    r.Offset(dx, dy);
    return r;
}

void PlaceHairCtrl(vanta::CCtrlBase& c, const vanta::Rect& r) {
    if (c.IsCreated()) c.SetWindowPos(0, r.left, r.top, r.Width(), r.Height(), 0);
}

// Null when there is no own character or it is of another class; callers test for this before they
// read the look.
const CClientBaseChara* OwnHairChara() {
    return dynamic_cast<const CClientBaseChara*>(CCharaMngForCli::GetMyPlayer());
}

// Finds the preview character by its fixed id 310000. The result is null without a manager or
// before the character exists, so it is looked up afresh at each use instead of being stored.
CClientBaseChara* HairPreviewChara() {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    return m != nullptr ? dynamic_cast<CClientBaseChara*>(m->FindWindowCharaById(310000)) : nullptr;
}

HairOwnLook OwnHairLook(const CClientBaseChara& own) {
    const CharaBaseInfo& info = own.GetBaseInfo();
    return HairOwnLook{info.sex, info.hairStyle, info.secondHairStyle};
}

// Gives "-" for a key of 0 or below and for an item that is not known, the same text the rows show
// when nothing is chosen.
std::u16string HairItemName(int32_t key) {
    const ItemMasterRecord* item = key > 0 ? FindKnownItem(key) : nullptr;
    return item != nullptr ? item->name : std::u16string(u"-");
}

// A label without text yields a null pointer, from which a string must not be built, so it becomes
// an empty string.
std::u16string HairText(const vanta::CStatic& s) { return s.GetText() != nullptr ? s.GetText() : u""; }

}  // namespace

// Scrolls the list just while the pointer is over it; elsewhere the wheel is reported as unhandled
// with 0. The right and bottom edges count as outside.
int32_t CHairListBox::OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) {
    const vanta::Rect r = GetAbsRect();
    if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) return 0;
    return vanta::CListBox::OnMouseWheel(keys, delta, x, y);
}

CHairTryOnWindow& CHairTryOnWindow::Instance() {
    static CHairTryOnWindow window;
    return window;
}

// Closing comes first because OnClose reads model_ and requestSent_ to decide whether to send an
// empty choice; clearing them earlier would lose that answer.
void CHairTryOnWindow::Reset() {
    Close();
    ResetState();
    model_ = HairTryOnModel{};
    requestSent_ = false;
}

// Opens the window or reuses the open one. With a bag item or hairdresser use in progress, a
// second call just brings the window forward and its new parameters are dropped; the catalogue and
// the preview are switched over to the new mode in place.
void CHairTryOnWindow::Open(int32_t mode, int32_t a, int32_t b) {
    if (IsCreated()) {
        Activate();
        if (model_.Mode() == hair_mode::kCatalogue || model_.Mode() == hair_mode::kPreview) {
            SetText(LookupTextF("GAME_HAIRTRYON_TITLE%d", mode).c_str());
            ApplyMode(mode, a, b);
        }
    } else {
        // The other two try-on windows are closed before this one creates its own preview
        // character and stage.
        CTryOnWindow::Instance().Close();
        CPartTryOnWindow::Instance().Close();
        vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
        if (desktop == nullptr) return;
        const LayoutBox base = GetLayoutBox(HairLayout(), u"BASE");
        if (Create(LookupTextF("GAME_HAIRTRYON_TITLE%d", mode).c_str(), kHairWindowStyle,
                   vanta::Rect{0, 0, base.cx, base.cy}, desktop, kWindowId) == 0)
            return;
        CenterWindow();
        // Must follow Create: OnCreate puts a fresh model in place, which would wipe a mode set
        // earlier.
        ApplyMode(mode, a, b);
    }
    ShowPreviewPair(*this, GetSelector());
}

// Does nothing when the window is not open, so repeated calls are harmless. The preview characters
// are released after the window that shows them is gone.
void CHairTryOnWindow::Close() {
    if (!IsCreated()) return;
    Destroy();
    if (CCharaMngForCli* m = CCharaMngForCli::Get()) m->ReleaseTryOnCharas();
}

// Builds the controls once for all modes at their base places, then sets up camera, preview
// character, worn items and stage. No mode is known yet, so sizes, visibility and list contents
// are left to ApplyMode.
int32_t CHairTryOnWindow::OnCreate() {
    preview_ = HairPart(u"TRYCHRTEX");
    CreatePreviewTarget(PreviewView().Target(), preview_.Width(), preview_.Height());
    baseW_ = HairParamInt(u"BASE/CODE[@KEY='cx']");
    baseH_ = HairParamInt(u"BASE/CODE[@KEY='cy']");
    addX_ = HairParamInt(u"BASE/CODE[@KEY='addx']");
    addY_ = HairParamInt(u"BASE/CODE[@KEY='addy']");
    rowStep_ = HairParamInt(u"BTN_L/CODE[@KEY='addy']");

    // Automatic focus is held off while the controls are created and must be resumed below on the
    // same path.
    vanta::SuspendAutoFocus();
    HairButton(ok_, this, HairPart(u"OKBTN"), 1, {2110, 2113, 2111, 2112, 2114});
    ok_.EnableWindow(0);
    HairButton(cancel_, this, HairPart(u"CANCELBTN"), 2, {862, 864, 863, 865, 866});
    HairButton(reset_, this, HairPart(u"EQRESETBTN"), kReset, {1040, 1043, 1041, 1042, 1044});
    HairButton(motion_, this, HairPart(u"MOTIONCHGBTN"), kMotion, {1045, 1048, 1046, 1047, 1049});
    HairButton(zoomIn_, this, HairPart(u"CAMZOOMINBTN"), kZoomIn, {2115, 2118, 2116, 2117, -1});
    HairButton(zoomOut_, this, HairPart(u"CAMZOOMOUTBTN"), kZoomOut, {2120, 2123, 2121, 2122, -1});
    comment_.Create(kHairControlStyle, HairPart(u"COMMENT"), this, kComment);
    comment_.SetImage(2125);
    // The rows share one layout part, shifted down by rowStep_ per row: with a step of 20, row 2
    // sits 40 lower. The button ids run on from kRowLeft and kRowRight, and OnCommand subtracts
    // these to get the row back.
    for (int32_t r = 0; r < kRows; ++r) {
        const auto k = static_cast<size_t>(r);
        const int32_t dy = r * rowStep_;
        HairButton(rowLeft_[k], this, HairMoved(HairPart(u"BTN_L"), 0, dy), kRowLeft + r, {937, 940, 938, 939, 941});
        rowLeft_[k].EnableWindow(0);
        HairButton(rowRight_[k], this, HairMoved(HairPart(u"BTN_R"), 0, dy), kRowRight + r, {942, 945, 943, 944, 946});
        rowRight_[k].EnableWindow(0);
        CreateStatusStatic(tags_[k], this, HairMoved(HairPart(u"STC_TAG"), 0, dy),
                           LookupTextF("GAME_HAIRTRYON_TAG%d", r).c_str(), kHairTextId, 1, 0, 1, kHairTextColour);
        CreateStatusStatic(names_[k], this, HairMoved(HairPart(u"STC_NAME"), 0, dy), u"", kHairTextId, 1, 0x20, 3,
                           kHairTextColour);
    }
    CreateStatusStatic(message_, this, HairPart(u"STC_MESSAGE"), u"", kHairTextId, 1, 0, 6, kHairTextColour);
    CreateStatusStatic(same_, this, HairPart(u"STC_SAME"), LookupTextF("GAME_HAIRTRYON_SAME_HAIR").c_str(), kHairTextId,
                       1, 0x20, 1, kHairSameColour);
    same_.ShowWindow(0);
    messageBar_.Create(kHairControlStyle, HairPart(u"SCR_BAR"), this, kScroll);
    messageBar_.SetImages(97);
    messageBar_.page = kHairMessagePage;
    messageBar_.SetRange(0, 0);
    messageBar_.SetPos(0);
    list_.Create(kHairListStyle, HairPart(u"ITEM_LIST"), this, kHairTextId);
    list_.SetFont(vanta::GetTexFont(1));
    list_.fillColour = kHairListBackground;
    listBar_.Create(kHairControlStyle, HairPart(u"SCR_BAR2"), this, kScroll);
    listBar_.SetImages(97);
    // Needs list_ to exist already, as the page is its number of visible rows. At least 1 keeps
    // the page from being empty.
    listBar_.page = std::max(1, list_.visibleRows);
    listBar_.SetRange(0, 0);
    listBar_.SetPos(0);
    // A control without size or picture of its own; OnOK hands it to the message box as the one to
    // be told the answer.
    relay_.Create(0, vanta::kKindPicture, u"", 0, vanta::Rect{0, 0, 0, 0}, this, 0);
    vanta::ResumeAutoFocus();
    // The tip numbers are the row numbers, which GetToolTip relies on.
    for (int32_t r = 0; r < kRows; ++r) pp_ui::AddTip(this, names_[static_cast<size_t>(r)].GetAbsRect(), r);

    // The camera: an angel's head sits higher.
    const CClientBaseChara* own = OwnHairChara();
    const bool angel = own != nullptr && own->GetBaseInfo().race == kHairAngelRace;
    PreviewCameraSetup camera;
    camera.mode = 10;
    // Radians: 5 degrees for an angel, 10 for the others. The point looked at is 133 high instead
    // of 112.
    camera.pitch = angel ? 0.08726646f : 0.17453292f;
    camera.target = angel ? Vector3{0.0f, 133.0f, 0.0f} : Vector3{0.0f, 112.0f, 0.0f};
    SetUpPreviewCamera(GetCamera(), static_cast<int32_t>(CCharaMngForCli::PreviewTargetSide(preview_.Width())),
                       static_cast<int32_t>(CCharaMngForCli::PreviewTargetSide(preview_.Height())), camera);

    CTryOnWindow::Instance().previewHairColours = {255, 255};
    CountOpening();
    CCharaMngForCli* m = CCharaMngForCli::Get();
    if (m != nullptr) m->CreateTryOnChara();
    CItemManager& items = CItemManager::Instance();
    for (int32_t i = 0; i < kHairAppearanceSlots; ++i) {
        const ItemRecord* r = items.GetExtraSlot(i);
        // An empty slot, or a record with serial 0, clears the appearance slot, so nothing from an
        // earlier use stays on the preview.
        items.SetAppearanceSlot(r != nullptr && r->Serial != 0 ? FindKnownItem(static_cast<int32_t>(r->ItemId)) : nullptr, i);
    }
    // Place 0 is emptied by hand because the range read next starts at 1 and would leave an old
    // head item in it, hiding the hair.
    SetWornPlace(0, LookPlace{});
    ReadWornPlaces(kHairFirstWornPlace, kHairLastWornPlace);
    // Needs the preview character created above. The saved look is what ApplySelection goes back
    // to when nothing is chosen and where the reset button takes the hair colours from.
    if (own != nullptr && HairPreviewChara() != nullptr) SaveOwnLook();
    if (m != nullptr) m->CreateTryOnSeat();
    if (CGroundModelForCli* ground = GetGroundModel()) ground->LoadStage(CGroundModelForCli::Stage::TryOn);
    SetMotionIndex(0);
    SetSelector(0);
    model_ = HairTryOnModel{};
    requestSent_ = false;
    messageTop_ = listSelTracker_ = listTopTracker_ = 0;
    return CCtrlDialog::OnCreate();
}

// Sizes the window and places its controls for the current mode. The item and catalogue modes are
// wider by addX_ to make room for the list, and the item mode is also taller by addY_ for the
// message; the other two keep the base size. Places are worked out from the layout and not from
// the current position, so repeated calls don't add up.
void CHairTryOnWindow::LayOut() {
    const int32_t mode = model_.Mode();
    const bool wide = mode == hair_mode::kItem || mode == hair_mode::kCatalogue;
    const int32_t dx = wide ? addX_ : 0;
    const int32_t width = baseW_ + dx;
    const int32_t height = baseH_ + (mode == hair_mode::kItem ? addY_ : 0);
    // The window keeps its upper left corner, so a change of mode doesn't move it from where the
    // player put it.
    const vanta::Rect at = GetAbsRect();
    SetWindowPos(0, at.left, at.top, width, height, 0);
    PlaceHairCtrl(reset_, HairMoved(HairPart(u"EQRESETBTN"), dx, 0));
    PlaceHairCtrl(motion_, HairMoved(HairPart(u"MOTIONCHGBTN"), dx, 0));
    PlaceHairCtrl(zoomIn_, HairMoved(HairPart(u"CAMZOOMINBTN"), dx, 0));
    PlaceHairCtrl(zoomOut_, HairMoved(HairPart(u"CAMZOOMOUTBTN"), dx, 0));
    PlaceHairCtrl(comment_, HairMoved(HairPart(u"COMMENT"), dx, 0));
    for (int32_t r = 0; r < kRows; ++r) {
        const auto k = static_cast<size_t>(r);
        const int32_t dy = r * rowStep_;
        PlaceHairCtrl(rowLeft_[k], HairMoved(HairPart(u"BTN_L"), dx, dy));
        PlaceHairCtrl(rowRight_[k], HairMoved(HairPart(u"BTN_R"), dx, dy));
        PlaceHairCtrl(tags_[k], HairMoved(HairPart(u"STC_TAG"), dx, dy));
        PlaceHairCtrl(names_[k], HairMoved(HairPart(u"STC_NAME"), dx, dy));
        // A tip is tied to the rectangle it was added with, so it is taken off and added again
        // once its name label has moved.
        pp_ui::RemoveTip(this, r);
        pp_ui::AddTip(this, names_[k].GetAbsRect(), r);
    }
    PlaceHairCtrl(message_, HairMoved(HairPart(u"STC_MESSAGE"), dx, 0));
    PlaceHairCtrl(messageBar_, HairMoved(HairPart(u"SCR_BAR"), dx, 0));
    message_.ShowWindow(mode == hair_mode::kItem ? 1 : 0);
    messageBar_.ShowWindow(mode == hair_mode::kItem ? 1 : 0);
    const int32_t listGrow = mode == hair_mode::kItem ? addY_ : 0;
    vanta::Rect list = HairPart(u"ITEM_LIST");
    list.bottom += listGrow;
    PlaceHairCtrl(list_, list);
    vanta::Rect bar = HairPart(u"SCR_BAR2");
    bar.bottom += listGrow;
    PlaceHairCtrl(listBar_, bar);
    // The item and hairdresser modes show the OK button, as these two can send a request; the
    // default case covers catalogue and preview and leaves just the cancel button.
    switch (mode) {
        case hair_mode::kItem:
            PlaceHairCtrl(ok_, HairMoved(HairPart(u"OKBTN"), dx, 0));
            PlaceHairCtrl(cancel_, HairMoved(HairPart(u"CANCELBTN"), dx, 0));
            PlaceHairCtrl(same_, HairMoved(HairPart(u"STC_SAME"), dx, addY_));
            ok_.ShowWindow(1);
            break;
        case hair_mode::kSalon:
            PlaceHairCtrl(ok_, HairPart(u"OKBTN2"));
            PlaceHairCtrl(cancel_, HairPart(u"CANCELBTN3"));
            PlaceHairCtrl(same_, HairPart(u"STC_SAME"));
            ok_.ShowWindow(1);
            break;
        default:
            PlaceHairCtrl(cancel_, HairMoved(HairPart(u"CANCELBTN2"), dx, 0));
            PlaceHairCtrl(same_, HairMoved(HairPart(u"STC_SAME"), dx, 0));
            ok_.ShowWindow(0);
            break;
    }
    // Takes back a range left from the item mode, because ApplySelection fills this bar in that
    // mode alone.
    if (mode != hair_mode::kItem) messageBar_.SetRange(0, 0);
}

// Starts a use of the window from its parameters; also the way the reset button starts it over.
// SetMode comes first since LayOut and FillList read the mode from the model, and the candidates
// must exist before the list is filled and the selection applied.
void CHairTryOnWindow::ApplyMode(int32_t mode, int32_t a, int32_t b) {
    model_.SetMode(mode, a, b);
    listBar_.SetRange(0, 0);
    listSelTracker_ = listTopTracker_ = 0;
    LayOut();
    const CClientBaseChara* own = OwnHairChara();
    // Without an own character there is no sex or hair to choose candidates by; the window is laid
    // out but keeps its old contents.
    if (own == nullptr) return;
    std::vector<int32_t> bagIds;
    // Ids are collected store by store in this order, which the model keeps for its candidates. A
    // store that isn't there is skipped.
    for (int32_t kind : {2, 3, 4, 5}) {
        if (const ItemStore* store = CItemManager::Instance().GetStoreByKind(kind)) {
            for (const ItemRecord& r : *store) bagIds.push_back(static_cast<int32_t>(r.ItemId));
        }
    }
    model_.BuildCandidates(CHairInfoContainer::Instance(), OwnHairLook(*own), bagIds);
    FillList();
    ApplySelection();
}

// Shows the list in the item and catalogue modes and hides it in the others, whose candidates are
// reached by the row buttons.
void CHairTryOnWindow::FillList() {
    const bool listed = model_.Mode() == hair_mode::kItem || model_.Mode() == hair_mode::kCatalogue;
    list_.ShowWindow(listed ? 1 : 0);
    list_.EnableWindow(listed ? 1 : 0);
    listBar_.ShowWindow(listed ? 1 : 0);
    if (!listed) return;
    list_.ResetContent();
    // The first row is "-" and takes the place of candidate 0, so the loop starts at 1.
    list_.AddString(u"-", 0xFFFFFFFF);
    const std::vector<int32_t>& candidates = model_.Candidates();
    for (size_t i = 1; i < candidates.size(); ++i) {
        if (const ItemMasterRecord* item = FindKnownItem(candidates[i])) list_.AddString(item->name.c_str(), 0xFFFFFFFF);
    }
    // Matches the tracker that ApplyMode set to 0, so Update sees no new pick.
    list_.SetCurSel(0);
    listBar_.page = std::max(1, list_.visibleRows);
    listBar_.SetRange(0, list_.GetCount());
    listBar_.SetPos(0);
}

// Puts a hair on the preview character: the two codes go into its base info first, then the item
// manager dresses it from the current look set and the motion is started again. The hair colours
// are not touched.
void CHairTryOnWindow::DressPreview(int32_t style, int32_t secondPart) {
    CClientBaseChara* preview = HairPreviewChara();
    if (preview == nullptr) return;
    CharaBaseInfo& info = preview->GetBaseInfo();
    info.hairStyle = static_cast<int16_t>(style);
    info.secondHairStyle = static_cast<int16_t>(secondPart);
    CItemManager::Instance().TryOnItem(0, 0, GetLookSet());
    PlayCurrentMotion();
}

// Brings the whole window in line with the model after a change of index or mode. Select works out
// the entries for the own sex, and the rest follows from Selected: with no entry the preview goes
// back to the saved look, the names show "-" and OK is off.
void CHairTryOnWindow::ApplySelection() {
    const CClientBaseChara* own = OwnHairChara();
    if (HairPreviewChara() == nullptr || own == nullptr) return;
    const HairOwnLook look = OwnHairLook(*own);
    model_.Select(CHairInfoContainer::Instance(), look.sex);
    const HairInfoData* chosen = model_.Selected();
    if (chosen == nullptr) {
        DressPreview(SavedLook().hairStyle, SavedLook().secondHairStyle);
        for (vanta::CStatic& name : names_) name.SetText(u"-");
        messageLines_.clear();
        message_.SetText(u"");
        same_.ShowWindow(0);
        ok_.EnableWindow(0);
        messageBar_.SetRange(0, 0);
    } else {
        // The entry's colour field is the code of the second hair part and not a colour; Confirmed
        // and ShowHairChangeTalk use it the same way.
        DressPreview(chosen->style, chosen->colour);
        names_[0].SetText(HairItemName(chosen->itemId).c_str());
        names_[1].SetText(chosen->styleName.c_str());
        names_[2].SetText(chosen->colourName.c_str());
        messageLines_ = HairMessageLines(chosen->text3);
        // A new entry starts at its first line. The top and the bar go to 0 together, or the next
        // scroll message would take the difference for a scroll.
        messageTop_ = 0;
        if (model_.Mode() == hair_mode::kItem) {
            messageBar_.SetRange(0, static_cast<int32_t>(messageLines_.size()));
            messageBar_.SetPos(0);
        }
        ShowMessagePage();
        // The note about having this hair already is held back in the catalogue and the preview,
        // where nothing is bought; OK is switched off for the own hair in every mode.
        const bool same = model_.SameAsOwn(look) && model_.Mode() != hair_mode::kCatalogue &&
                          model_.Mode() != hair_mode::kPreview;
        ok_.EnableWindow(model_.SameAsOwn(look) ? 0 : 1);
        same_.ShowWindow(same ? 1 : 0);
    }
    // Comes last because the number of choices per row is known just after Select.
    for (int32_t r = 0; r < kRows; ++r) {
        rowLeft_[static_cast<size_t>(r)].EnableWindow(model_.RowEnabled(r) ? 1 : 0);
        rowRight_[static_cast<size_t>(r)].EnableWindow(model_.RowEnabled(r) ? 1 : 0);
    }
}

// Shows up to three lines from messageTop_: with five lines and a top of 1, these are the lines
// with index 1, 2 and 3.
void CHairTryOnWindow::ShowMessagePage() {
    message_.SetText(HairMessagePage(messageLines_, messageTop_).c_str());
}

// The name as the label shows it, reused for the question in OnOK and for the tips. The row must
// be from 0 to kRows - 1, as it isn't checked here.
std::u16string CHairTryOnWindow::RowName(int32_t row) const { return HairText(names_[static_cast<size_t>(row)]); }

std::u16string CHairTryOnWindow::MessageText() const { return HairText(message_); }

int32_t CHairTryOnWindow::OnCommand(int32_t command) {
    switch (command) {
        // Marked as handled without doing anything: Update passes the zoom buttons to
        // UpdatePreviewCamera, which works the camera.
        case kZoomIn:
        case kZoomOut: return 1;
        case kReset:
            ReadWornPlaces(kHairFirstWornPlace, kHairLastWornPlace);
            // Feeds the mode its own parameters again, which puts the indexes back to 0. The
            // hairdresser's pair is kept as style and second part, that of the other modes as item
            // and group.
            ApplyMode(model_.Mode(), model_.Mode() == hair_mode::kSalon ? model_.StyleParam() : model_.ItemParam(),
                      model_.Mode() == hair_mode::kSalon ? model_.SecondParam() : model_.GroupParam());
            SetMotionIndex(0);
            if (CClientBaseChara* preview = HairPreviewChara()) {
                // Restored separately, since DressPreview writes the style codes but not the
                // colours.
                preview->GetBaseInfo().hairColour = SavedLook().hairColour;
                preview->GetBaseInfo().secondHairColour = SavedLook().secondHairColour;
            }
            PlayCurrentMotion();
            ShowPreviewPair(*this, GetSelector());
            return 1;
        case kMotion: NextMotion(); return 1;
        default: break;
    }
    // The offset from the first id is the row: kRowLeft + 1 gives row 1 and steps the style group
    // back by one.
    if (command >= kRowLeft && command < kRowLeft + kRows) {
        const int32_t row = command - kRowLeft;
        if (row == 0) model_.StepItem(-1);
        if (row == 1) model_.StepGroup(-1);
        if (row == 2) model_.StepVariant(-1);
    } else if (command >= kRowRight && command < kRowRight + kRows) {
        const int32_t row = command - kRowRight;
        if (row == 0) model_.StepItem(1);
        if (row == 1) model_.StepGroup(1);
        if (row == 2) model_.StepVariant(1);
    } else {
        return CCtrlDialog::OnCommand(command);
    }
    // Just the item row has a counterpart in the list. Moving the tracker along with the list's
    // selection keeps Update from applying the same choice a second time.
    if (command == kRowLeft || command == kRowRight) {
        list_.SetCurSel(model_.ItemIndex());
        listSelTracker_ = model_.ItemIndex();
    }
    ApplySelection();
    return 1;
}

// Sends the choice after the player has agreed: the bag item's serial in the item mode, -1 in its
// place at the hairdresser.
void CHairTryOnWindow::Confirmed() {
    const HairInfoData* chosen = model_.Selected();
    if (chosen == nullptr) return;
    // The codes go out as unsigned 16-bit values, so a second part of -1 is sent as 65535, the
    // same as kHairNoPart.
    const auto style = static_cast<int32_t>(static_cast<uint16_t>(chosen->style));
    const auto part = static_cast<int32_t>(static_cast<uint16_t>(chosen->colour));
    if (model_.Mode() == hair_mode::kItem) {
        // An item no longer in the bags sends nothing (the request still counts).
        if (const ItemRecord* item = CItemManager::Instance().FindBagItemById(chosen->itemId))
            SendHairTryOn(static_cast<int32_t>(item->Serial), style, part);
    } else if (model_.Mode() == hair_mode::kSalon) {
        SendHairTryOn(kHairNoItem, style, part);
    }
    // Tells OnClose that the choice is settled, so no empty choice follows when the window closes.
    requestSent_ = true;
}

// Takes the scroll messages and the answer of the message box; the rest goes to the dialog.
int32_t CHairTryOnWindow::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == vanta::kWmVScroll) {
        // The message is not used to tell which bar moved, as both have the id kScroll. Each bar's
        // position is compared with the last one seen, and just the one that differs is acted on.
        if (messageBar_.position != messageTop_) {
            messageTop_ = messageBar_.position;
            ShowMessagePage();
        }
        if (listBar_.position != listTopTracker_) {
            listTopTracker_ = listBar_.position;
            list_.top = listBar_.position;
        }
        return 1;
    }
    // An answer from the message box ends here whatever it is. Confirming needs the agreed answer
    // and a choice that still stands at this moment, as the box was opened earlier.
    if (IsCreated() && message == platform::WM_COMMAND && lParam == kMsgBoxCtrlId) {
        if (wParam == static_cast<uint64_t>(kConfirmAnswer) && model_.Selected() != nullptr) Confirmed();
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

// Asks before anything is sent; the request itself waits for the answer in OnMessage. A preview
// has nothing to ask and simply closes as a dialog does.
void CHairTryOnWindow::OnOK() {
    const HairInfoData* chosen = model_.Selected();
    if (chosen == nullptr) return;
    if (model_.Mode() == hair_mode::kPreview) {
        CCtrlDialog::OnOK();
        return;
    }
    std::u16string text;
    // The item mode names item, style and variant; otherwise the question leaves out the item and
    // takes two names.
    if (model_.Mode() == hair_mode::kItem) {
        text = FillTextArguments(LookupTextF("GAME_HAIRTRYON_CONFIRM_0"),
                                 {TextArgument::Text(RowName(0).c_str()), TextArgument::Text(RowName(1).c_str()),
                                  TextArgument::Text(RowName(2).c_str())},
                                 kHairConfirmChars);
    } else {
        text = FillTextArguments(LookupTextF("GAME_HAIRTRYON_CONFIRM_1"),
                                 {TextArgument::Text(RowName(1).c_str()), TextArgument::Text(RowName(2).c_str())},
                                 kHairConfirmChars);
    }
    ShowMsgBox(u"", text.c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_, kConfirmAnswer);
}

// Polls the list each frame for scrolling and picks made in the control itself. The modes without
// a list stop after the camera.
int32_t CHairTryOnWindow::Update() {
    if (CCtrlDialog::Update() == 0) return 0;
    UpdatePreviewCamera(GetCamera(), &zoomIn_, &zoomOut_, *this);
    const int32_t mode = model_.Mode();
    if (mode != hair_mode::kItem && mode != hair_mode::kCatalogue) return 1;
    // The opposite way to OnMessage: the list was scrolled directly, for example by the wheel, and
    // the bar follows. Both ways set the tracker, so the two don't keep answering each other.
    if (list_.top != listTopTracker_) {
        listTopTracker_ = list_.top;
        listBar_.SetPos(list_.top);
    }
    // A selection below 0 means no row is picked and leaves the current choice alone.
    if (list_.GetCurSel() >= 0 && list_.GetCurSel() != listSelTracker_) {
        listSelTracker_ = list_.GetCurSel();
        model_.SetItemIndex(listSelTracker_);
        ApplySelection();
    }
    return 1;
}

// The drag handler sees the message before the dialog does, so the camera can be turned. The
// dialog's result is dropped and the mouse counts as handled.
int32_t CHairTryOnWindow::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    drag_.OnMouse(message, *this, GetCamera());
    CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
    return 1;
}

// Answers with the full name for a row's tip, and leaves it to the dialog when nothing is chosen,
// as the label then holds just "-".
int32_t CHairTryOnWindow::GetToolTip(int32_t index, void* out, int32_t size) {
    if (index >= 0 && index < kRows && model_.Selected() != nullptr) {
        return pp_ui::AnswerTip(out, RowName(index)) ? 1 : 0;
    }
    return CCtrlDialog::GetToolTip(index, out, size);
}

// Draws the preview over the finished dialog. The picture is no control that LayOut could move, so
// the addX_ shift of the wide modes is repeated here.
void CHairTryOnWindow::Draw() {
    CCtrlDialog::Draw();
    const vanta::Rect abs = GetAbsRect();
    const bool wide = model_.Mode() == hair_mode::kItem || model_.Mode() == hair_mode::kCatalogue;
    DrawPreviewTarget(PreviewView().Target(), HairMoved(preview_, wide ? addX_ : 0, 0), abs);
    vanta::FrameImageSet* frames = vanta::GetFrameImageSet(1);
    if (frames == nullptr) return;
    // The frame lies one pixel outside the label on each side, so it doesn't cover the text.
    const auto frame = [&](const vanta::CStatic& s) {
        const vanta::Rect r = s.GetAbsRect();
        vanta::DrawFrameImages(this, r.left - 1, r.top - 1, r.right + 1, r.bottom + 1, *frames, 0xFFFFFFFF, false, 0);
    };
    for (const vanta::CStatic& name : names_) frame(name);
    if (model_.Mode() == hair_mode::kItem) frame(message_);
}

// Undoes what OnCreate set up: appearance slots, stage, render target, camera drag and tips.
void CHairTryOnWindow::OnClose() {
    for (int32_t i = 0; i < kHairAppearanceSlots; ++i) CItemManager::Instance().SetAppearanceSlot(nullptr, i);
    if (CGroundModelForCli* ground = GetGroundModel()) ground->ReleaseStage(CGroundModelForCli::Stage::TryOn);
    PreviewView().Target().Release();
    drag_.Release(GetCamera());
    for (int32_t r = 0; r < kRows; ++r) pp_ui::RemoveTip(this, r);
    // In the two modes that expect a choice, closing without one sends -1 with both parts 0xFFFF.
    // A confirmed request has set the flag, so it isn't followed by this.
    if (!requestSent_ && (model_.Mode() == hair_mode::kItem || model_.Mode() == hair_mode::kSalon)) {
        SendHairTryOn(kHairNoItem, kHairNoPart, kHairNoPart);
    }
    requestSent_ = true;
    CCtrlDialog::OnClose();
}

void OpenHairTryOnWindow(int32_t mode, int32_t a, int32_t b) { CHairTryOnWindow::Instance().Open(mode, a, b); }

void CloseHairTryOnWindow() { CHairTryOnWindow::Instance().Close(); }

// Closes the window and has the talk window speak the entry's line for the new hair. With an item
// id the item's entries are searched and the first with the right style, second part and sex is
// taken, where an entry of sex 2 suits either; without one the style itself is looked up. No match
// means no talk.
void ShowHairChangeTalk(int32_t /*ignored*/, int32_t itemId, int32_t style, int32_t secondPart) {
    // The window goes with its preview characters (the closer that follows
    // finds it closed).
    CHairTryOnWindow::Instance().Close();
    const CClientBaseChara* own = OwnHairChara();
    if (own == nullptr) return;
    const int32_t sex = own->GetBaseInfo().sex;
    const CHairInfoContainer& table = CHairInfoContainer::Instance();
    const HairInfoData* entry = nullptr;
    if (itemId > 0) {
        for (const HairInfoData& h : table.Find(itemId)) {
            if (h.style == style && h.colour == secondPart && (h.sex == sex || h.sex == 2)) {
                entry = &h;
                break;
            }
        }
    } else {
        entry = table.FindStyle(style, secondPart, sex);
    }
    if (entry == nullptr) return;
    EventWorld& world = GetEventWorld();
    world.OpenTalkWindow(u"");
    ReservedMessage line;
    line.index = 0;
    // Longer text is cut so that the copy leaves at least the last unit of the fixed buffer
    // unwritten.
    const size_t n = std::min(entry->text4.size(), ReservedMessage::kTextUnits - 1);
    std::copy_n(entry->text4.begin(), n, line.text.begin());
    world.TalkLine(line);
    ReservedMessage end;
    // The entry with index -1 closes the sequence after the one spoken line.
    end.index = -1;
    world.TalkLine(end);
}
