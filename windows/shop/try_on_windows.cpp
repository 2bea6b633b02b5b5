/*
 * Runs the try-on dialogs: where they open, the preview they share, how a reset brings the own
 * look back, and how they are entered in the window registry and the preview list. An opener
 * registered under a type supplies a rect callback, which places the dialog, and a refresh
 * callback, which runs after a reset or a close. OpenDialog creates a window once; the OnCreate
 * handlers then build the controls, create the outfit character and the seat, and record what the
 * own player wears. The windows share characters 310000 and 310001, so the preview callbacks
 * follow the first open window in a fixed order.
 */
#include "windows/shop/try_on_windows.h"

#include <map>
#include <utility>

#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "services/util/item_record.h"
#include "services/window_registry.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "windows/shop/binder_windows.h"
#include "windows/shop/try_on_preview.h"
#include "windows/shop/face_change_view.h"
#include "windows/status/status_feature_windows.h"

namespace {

constexpr int32_t kTryOnLayoutId = 54;  // "UI_TEST2"
constexpr uint32_t kTryOnStyle = 0x16C00000;
constexpr uint32_t kTryOnControlStyle = 0x10000000;
constexpr int32_t kTryOnSeparatorSprite = 1267;
constexpr int32_t kTryOnPlaces = 14;
// Added to a place index to get the equipment slot: the 14 places, 0 to 13, read slots 6 to 19.
constexpr int32_t kTryOnFirstPlace = 6;
constexpr int32_t kTryOnMapChangeOrder = window_order::kMapChangeAfterFieldWindows + 18;
constexpr int32_t kAppearanceSlots = 5;
constexpr const char* kItemInfoPlaceSection = "TryOnWin_ItemInfo";

CCharaMngForCli* Manager() { return CCharaMngForCli::Get(); }

WindowParamId TryOnLayout() { return PreviewLayout(u"UI_TEST2", kTryOnLayoutId); }

vanta::Rect TryOnPart(const char16_t* part) { return PreviewLayoutPart(TryOnLayout(), part); }

void TryOnButton(vanta::CButton& b, vanta::CCtrlBase* parent, const char16_t* part, int32_t id,
                 const std::array<int32_t, 5>& images) {
    CreatePreviewButton(b, parent, TryOnPart(part), id, images);
}

// Held in a function so the map is built on first use; a registration that runs during static
// initialisation elsewhere still finds it ready.
std::map<int32_t, TryOnOpener>& TryOnOpeners() {
    static std::map<int32_t, TryOnOpener> openers;
    return openers;
}

// Null when there is no manager, no character under the id, or one of another class, so callers
// check the result before use.
CClientBaseChara* TryOnWindowChara(int32_t id) {
    CCharaMngForCli* m = Manager();
    return m != nullptr ? dynamic_cast<CClientBaseChara*>(m->FindWindowCharaById(id)) : nullptr;
}

CGroundModelForCli* TryOnGround() { return GetGroundModel(); }

}  // namespace

// ---- openers and placement ----

void RegisterTryOnOpener(int32_t type, TryOnOpener opener) { TryOnOpeners()[type] = std::move(opener); }

// Reaches the five shop types alone: an opener registered under another type, such as the browser,
// is not refreshed here. Looking up with find keeps unregistered types from being added to the map
// as empty entries.
void RefreshTryOnOpeners() {
    for (int32_t type : {try_on_opener::kShopBuy, try_on_opener::kGolemSellShop, try_on_opener::kStallSell,
                         try_on_opener::kChargeShop, try_on_opener::kPointShop}) {
        const auto it = TryOnOpeners().find(type);
        if (it != TryOnOpeners().end() && it->second.refresh) it->second.refresh();
    }
}

// The rect callback doubles as the open test: true means the shop is open, and the rect it fills
// is thrown away here. The type passed in is skipped, so a shop can ask about the others while it
// is still open itself.
bool OtherTryOnShopOpen(int32_t type) {
    for (int32_t shop : {try_on_opener::kShopBuy, try_on_opener::kGolemSellShop, try_on_opener::kStallSell,
                         try_on_opener::kChargeShop, try_on_opener::kPointShop}) {
        if (shop == type) continue;
        const auto it = TryOnOpeners().find(shop);
        vanta::Rect rect{};
        if (it != TryOnOpeners().end() && it->second.rect && it->second.rect(&rect)) return true;
    }
    return false;
}

// The try-on windows are shared by the shops, so they stay while a shop other than type is open.
// The hair window is closed only on request.
void CloseShopTryOnWindows(int32_t type, bool withHair) {
    if (OtherTryOnShopOpen(type)) return;
    CTryOnWindow::Instance().Close();
    CPartTryOnWindow::Instance().Close();
    CMotionTryWindow::Instance().Close();
    if (withHair) CloseHairTryOnWindow();
}

// Works from its arguments alone, and the order of the tests matters: centring needs no opener,
// and a saved item information place wins even when the opener is closed. A 300 by 400 window
// centred on a 1024 by 768 desktop lands at 362, 184.
platform::Point TryOnWindowPlace(int32_t type, const vanta::Rect* opener, int32_t w, int32_t h, int32_t desktopWidth,
                                 int32_t desktopHeight, platform::Point itemInfoCache) {
    using namespace try_on_opener;
    if (type == kCentred) return platform::Point{desktopWidth / 2 - w / 2, desktopHeight / 2 - h / 2};
    // The saved place of the item information's try-on holds wherever that window is.
    if (type == kItemInfo && itemInfoCache.x != -1) return itemInfoCache;
    // Reached with null when the opener is closed or not registered; the window then goes to the
    // desktop's top left corner.
    if (opener == nullptr) return platform::Point{0, 0};
    const vanta::Rect& r = *opener;
    switch (type) {
        case kShopBuy: return platform::Point{r.left - 16, r.top + 16};
        case kGolemSellShop:
        case kStallSell: return platform::Point{r.left, r.top + 16};
        case kChargeShop:
        case kPointShop: return platform::Point{r.left + 12, r.top + 44};
        // Goes to the left of the browser, or to its right when the browser starts less than 50
        // from the edge. With w at 300, a browser at left 400 gives x 100, while one at left 40
        // gives its right edge.
        case kBrowser: return platform::Point{r.left >= 50 ? r.left - w : r.right, r.top};
        case kItemInfo: return platform::Point{r.left + 12, r.top + 44};
        default: return platform::Point{0, 0};
    }
}

// An x of -1 means no place is known yet. OpenDialog fills it from the settings and the equipment
// window's OnClose updates it, both through this reference.
platform::Point& TryOnItemInfoPlace() {
    static platform::Point place{-1, -1};
    return place;
}

// ---- the shared preview state ----

void CTryOnPreviewWindow::OpenWith(int32_t mode, bool partsOutfit) {
    // The mode changes on every call, even for a window that is already open. The rest runs once
    // per opening, so a second call keeps the look set and the characters as they are.
    mode_ = mode;
    if (open_) return;
    open_ = true;
    ++opens_;
    lookSet_ = LookSet{};
    if (CCharaMngForCli* m = Manager()) {
        if (partsOutfit) {
            m->CreateTryOnPartsChara();
        } else {
            m->CreateTryOnChara();
        }
        m->CreateTryOnSeat();
    }
}

void CTryOnPreviewWindow::CloseAndRelease() {
    // The release takes no window argument, so a window that is not open must return here;
    // otherwise it would drop the characters another try-on window is using.
    if (!open_) return;
    open_ = false;
    if (CCharaMngForCli* m = Manager()) m->ReleaseTryOnCharas();
}

// Clears the bookkeeping only and releases no characters, which is why the Reset methods close
// their window first. The saved look is left as it was.
void CTryOnPreviewWindow::ResetState() {
    open_ = false;
    mode_ = 0;
    motionIndex_ = 0;
    opens_ = 0;
    lookSet_ = LookSet{};
    wornSet_ = LookSet{};
    view_->selector = 0;
}

// Both ends are included. An empty slot, or a record whose serial is 0, still writes a default
// place, so an item taken off since the last reading does not linger in the worn set.
void CTryOnPreviewWindow::ReadWornPlaces(int32_t first, int32_t last) {
    const CItemManager& items = CItemManager::Instance();
    for (int32_t i = first; i <= last; ++i) {
        const ItemRecord* r = items.GetEquipSlot(kTryOnFirstPlace + i);
        LookPlace place;
        if (r != nullptr && r->Serial != 0) {
            place.itemId = static_cast<int32_t>(r->ItemId);
            place.lookId = static_cast<int32_t>(r->Value0);
        }
        SetWornPlace(static_cast<size_t>(i), place);
    }
}

// Taken at opening so that ResetPreview can bring the hair colours, and in the equipment window
// the face, back after items have changed them. Without an own player the previously saved look
// stays.
void CTryOnPreviewWindow::SaveOwnLook() {
    if (const auto* own = dynamic_cast<const CClientBaseChara*>(CCharaMngForCli::GetMyPlayer())) {
        savedLook_ = own->GetBaseInfo();
    }
}

void CTryOnPreviewWindow::PlayCurrentMotion() {
    // Both characters of the pair get the motion, the hidden one too, so switching the selector
    // shows one that is already in step. A missing one is skipped.
    for (int32_t id : {310000, 310001}) {
        CClientBaseChara* chara = TryOnWindowChara(id);
        if (chara == nullptr) continue;
        chara->SetForceMotion(true);
        chara->PlayMotion(GetMotion(), true);
    }
}

void CTryOnPreviewWindow::NextMotion() {
    // The remainder wraps the index: from the last motion, size - 1, the next step gives 0.
    motionIndex_ = (motionIndex_ + 1) % static_cast<int32_t>(kTryOnMotions.size());
    PlayCurrentMotion();
    ShowPreviewPair(*this, GetSelector());
}

// ---- the dialogs ----

bool CTryOnDialogBase::OpenDialog(int32_t type) {
    // A window that already exists is only brought forward: it is not placed again and its worn
    // items are not read again. True still lets the caller set the new mode.
    if (IsCreated()) {
        Activate();
        return true;
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return false;
    const LayoutBox base = GetLayoutBox(TryOnLayout(), u"BASE");
    vanta::Rect openerRect{};
    const auto it = TryOnOpeners().find(type);
    // A registered opener counts only if its callback reports true; otherwise the placement gets
    // null, not the empty rect.
    const bool openerOpen = it != TryOnOpeners().end() && it->second.rect && it->second.rect(&openerRect);
    platform::Point& cache = TryOnItemInfoPlace();
    // The settings are read only while no place is known. The default of -1 leaves it unknown if
    // nothing was stored, and the normal placement beside the opener applies.
    if (type == try_on_opener::kItemInfo && cache.x == -1) {
        cache.x = ReadSettingInt(kItemInfoPlaceSection, "px", -1);
        cache.y = ReadSettingInt(kItemInfoPlaceSection, "py", -1);
    }
    const vanta::Rect desk = desktop->GetAbsRect();
    const platform::Point at = TryOnWindowPlace(type, openerOpen ? &openerRect : nullptr, base.cx, base.cy,
                                                desk.Width(), desk.Height(), cache);
    return CreateEx(vanta::kExStyleTopmost, u"", kTryOnStyle, vanta::Rect{at.x, at.y, at.x + base.cx, at.y + base.cy},
                    desktop, kWindowId) != 0;
}

void CTryOnDialogBase::CloseDialog() {
    // Returning here also leaves alone characters that belong to another try-on window when this
    // dialog was never created.
    if (!IsCreated()) return;
    Destroy();
    if (CCharaMngForCli* m = Manager()) m->ReleaseTryOnCharas();
}

void CTryOnDialogBase::BuildPreviewAndControls() {
    preview_ = TryOnPart(u"TRYCHRTEX");
    separator_ = TryOnPart(u"HLINE");
    BuildPreview(PreviewView().Target(), GetCamera(), preview_, PreviewCameraSetup{});
    // Creating the controls must not move the focus, so automatic focus is held off until all are
    // made. The resume below has to be reached on every path through this method.
    vanta::SuspendAutoFocus();
    TryOnButton(ok_, this, u"OKBTN", 1, {862, 864, 863, 865, 866});
    TryOnButton(reset_, this, u"EQRESETBTN", kReset, {1040, 1043, 1041, 1042, 1044});
    TryOnButton(motion_, this, u"MOTIONCHGBTN", kMotion, {1045, 1048, 1046, 1047, 1049});
    TryOnButton(zoomIn_, this, u"CAMZOOMINBTN", kZoomIn, {2115, 2118, 2116, 2117, -1});
    TryOnButton(zoomOut_, this, u"CAMZOOMOUTBTN", kZoomOut, {2120, 2123, 2121, 2122, -1});
    comment_.Create(kTryOnControlStyle, TryOnPart(u"COMMENT"), this, kComment);
    comment_.SetImage(2125);
    vanta::ResumeAutoFocus();
}

// Shared end of both dialogs' OnClose. The openers are refreshed last, once the working set is
// restored, so they do not pick up the tried-on state.
void CTryOnDialogBase::ClosePreview() {
    if (CGroundModelForCli* ground = TryOnGround()) ground->ReleaseStage(CGroundModelForCli::Stage::TryOn);
    PreviewView().Target().Release();
    drag_.Release(GetCamera());
    RestoreWorkingSet();
    RefreshTryOnOpeners();
}

int32_t CTryOnDialogBase::OnCommand(int32_t command) {
    // Reset goes to the derived window's own ResetPreview. The zoom buttons have no case here
    // because Update hands them to the camera code directly; OK, with id 1, falls through to the
    // dialog class.
    switch (command) {
        case kReset: ResetPreview(); return 1;
        case kMotion: NextMotion(); return 1;
        default: return CCtrlDialog::OnCommand(command);
    }
}

int32_t CTryOnDialogBase::Update() {
    // When the dialog class reports 0 the camera is left alone for this round.
    if (CCtrlDialog::Update() == 0) return 0;
    UpdatePreviewCamera(GetCamera(), &zoomIn_, &zoomOut_, *this);
    return 1;
}

int32_t CTryOnDialogBase::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    // The drag sees the message before the dialog does, and the result is 1 whatever the dialog
    // answers.
    drag_.OnMouse(message, *this, GetCamera());
    CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
    return 1;
}

void CTryOnDialogBase::Draw() {
    CCtrlDialog::Draw();
    const vanta::Rect abs = GetAbsRect();
    // The preview is drawn after the dialog and so lies over its background. Its rect is relative
    // to the window, hence the absolute rect passed along.
    DrawPreviewTarget(PreviewView().Target(), preview_, abs);
    DrawPreviewSprite(kTryOnSeparatorSprite, separator_, abs);
}

// ---- the equipment try-on window ----

CTryOnWindow& CTryOnWindow::Instance() {
    static CTryOnWindow window;
    return window;
}

void CTryOnWindow::Open(int32_t type) {
    // The mode is set after creation because OnCreate puts it to -1. It is also replaced on a
    // window that was already open, which decides whether OnClose saves the place.
    if (OpenDialog(type)) SetMode(type);
}

void CTryOnWindow::Reset() {
    // Closing comes first because OnClose looks at the mode, which ResetState sets to 0.
    Close();
    ResetState();
    previewHairColours = {255, 255};
}

// Both colours must be chosen; 255 and -1 each stand for none. A pair of 3 and 255 therefore gives
// false.
bool CTryOnWindow::HasPreviewHairColours() const {
    const auto set = [](int32_t c) { return c != 255 && c != -1; };
    return set(previewHairColours[0]) && set(previewHairColours[1]);
}

int32_t CTryOnWindow::OnCreate() {
    BuildPreviewAndControls();
    previewHairColours = {255, 255};
    CountOpening();
    // The outfit character is created before the own look is read, and the seat and the stage
    // follow. Each step is skipped on its own if its manager or ground model is missing.
    if (CCharaMngForCli* m = Manager()) m->CreateTryOnChara();
    ReadWornPlaces(0, kTryOnPlaces - 1);
    SaveOwnLook();
    if (CCharaMngForCli* m = Manager()) m->CreateTryOnSeat();
    if (CGroundModelForCli* ground = TryOnGround()) ground->LoadStage(CGroundModelForCli::Stage::TryOn);
    SetMotionIndex(0);
    SetSelector(0);
    // Holds until Open sets the real type after creation.
    SetMode(-1);
    return CCtrlDialog::OnCreate();
}

void CTryOnWindow::ResetPreview() {
    // The worn places are read afresh, so equipment changed since the opening counts, while the
    // face and hair colours come from the look saved at opening.
    ReadWornPlaces(0, kTryOnPlaces - 1);
    previewHairColours = {255, 255};
    SetMotionIndex(0);
    if (CClientBaseChara* outfit = TryOnWindowChara(310000); outfit != nullptr) {
        CharaBaseInfo& info = outfit->GetBaseInfo();
        info.face = SavedLook().face;
        info.hairColour = SavedLook().hairColour;
        info.secondHairColour = SavedLook().secondHairColour;
    }
    // Called with item 0 once the places and colours are back, so the character is dressed from
    // the restored values.
    CItemManager::Instance().TryOnItem(0, 0, GetLookSet());
    ShowPreviewPair(*this, GetSelector());
    RefreshTryOnOpeners();
}

void CTryOnWindow::OnClose() {
    // Only the item information's try-on remembers its place; beside a shop or the browser the
    // place follows the opener. It is stored in memory for the next opening and in the settings
    // for the next start.
    if (GetMode() == try_on_opener::kItemInfo) {
        const vanta::Rect r = GetAbsRect();
        TryOnItemInfoPlace() = platform::Point{r.left, r.top};
        WriteSettingInt(kItemInfoPlaceSection, "px", r.left);
        WriteSettingInt(kItemInfoPlaceSection, "py", r.top);
    }
    ClosePreview();
    CCtrlDialog::OnClose();
}

// ---- the appearance try-on window ----

CPartTryOnWindow& CPartTryOnWindow::Instance() {
    static CPartTryOnWindow window;
    return window;
}

void CPartTryOnWindow::Open(int32_t type) {
    if (OpenDialog(type)) SetMode(type);
}

void CPartTryOnWindow::Reset() {
    Close();
    ResetState();
}

namespace {

// The own appearance slots put back into the try-on appearance slots; the
// pairs fill places 0, 5, 6, 7 and 8 (the last also 9) of both sets.
void PutOwnAppearanceSlots(std::array<LookPlace, kAppearanceSlots>* pairs) {
    CItemManager& items = CItemManager::Instance();
    for (int32_t i = 0; i < kAppearanceSlots; ++i) {
        const ItemRecord* r = items.GetExtraSlot(i);
        const int32_t id = r != nullptr && r->Serial != 0 ? static_cast<int32_t>(r->ItemId) : 0;
        // The slot is emptied before the own item goes in, and stays empty when nothing is worn
        // there.
        items.SetAppearanceSlot(nullptr, i);
        items.SetAppearanceSlot(id != 0 ? FindKnownItem(id) : nullptr, i);
        // The same id serves as item and look, unlike the equipment places, which take the look
        // from the record's Value0.
        if (pairs != nullptr) (*pairs)[static_cast<size_t>(i)] = LookPlace{id, id};
    }
}

}  // namespace

int32_t CPartTryOnWindow::OnCreate() {
    BuildPreviewAndControls();
    CountOpening();
    if (CCharaMngForCli* m = Manager()) m->CreateTryOnPartsChara();
    std::array<LookPlace, kAppearanceSlots> pairs{};
    PutOwnAppearanceSlots(&pairs);
    // Index i of the pairs goes to kPlaces[i]: slot 1 fills place 5 and slot 4 fills place 8, with
    // place 9 added below. Places 1 to 4 are not written.
    constexpr size_t kPlaces[kAppearanceSlots] = {0, 5, 6, 7, 8};
    for (size_t i = 0; i < kAppearanceSlots; ++i) SetWornPlace(kPlaces[i], pairs[i]);
    SetWornPlace(9, pairs[4]);
    SaveOwnLook();
    if (CCharaMngForCli* m = Manager()) m->CreateTryOnSeat();
    if (CGroundModelForCli* ground = TryOnGround()) ground->LoadStage(CGroundModelForCli::Stage::TryOn);
    SetMotionIndex(0);
    SetSelector(0);
    return CCtrlDialog::OnCreate();
}

void CPartTryOnWindow::ResetPreview() {
    // The working set is restored before the own appearance slots are put back into it. The face
    // is not touched here, only the hair colours.
    RestoreWorkingSet();
    PutOwnAppearanceSlots(nullptr);
    // The preview hair colours live in the equipment window's instance, so this window clears them
    // there.
    CTryOnWindow::Instance().previewHairColours = {255, 255};
    if (CClientBaseChara* outfit = TryOnWindowChara(310000); outfit != nullptr) {
        CharaBaseInfo& info = outfit->GetBaseInfo();
        info.hairColour = SavedLook().hairColour;
        info.secondHairColour = SavedLook().secondHairColour;
    }
    PlayCurrentMotion();
    CItemManager::Instance().TryOnItem(0, 0, GetLookSet());
    ShowPreviewPair(*this, GetSelector());
    RefreshTryOnOpeners();
}

void CPartTryOnWindow::OnClose() {
    // The slots belong to the item manager, which outlives the window, so they are emptied here;
    // otherwise the tried appearance would remain in them.
    for (int32_t i = 0; i < kAppearanceSlots; ++i) CItemManager::Instance().SetAppearanceSlot(nullptr, i);
    ClosePreview();
    CCtrlDialog::OnClose();
}

void CloseTryOnWindow() { CTryOnWindow::Instance().Close(); }

void RegisterTryOnWindows() {
    // Closed by the close-all routine only; a map change keeps them.
    const std::pair<const char*, void (*)()> windows[] = {{"CTryOnWindow", CloseTryOnWindow},
                                                         {"CPartTryOnWindow", ClosePartTryOnWindow}};
    for (const auto& [name, close] : windows) {
        GameWindowEntry entry;
        entry.name = name;
        entry.close = close;
        // The close function tells the two windows apart, and std::function gives the two lambdas
        // one common type.
        entry.isOpen = close == CloseTryOnWindow ? std::function<bool()>([] { return CTryOnWindow::Instance().IsOpen(); })
                                                 : std::function<bool()>([] { return CPartTryOnWindow::Instance().IsOpen(); });
        entry.blocksActions = [] { return false; };
        entry.closeOrder = window_order::kItemDetail + 4;
        RegisterGameWindow(std::move(entry));
    }
    // The hair try-on closes with every window and before a map load; in its
    // mode 2 it keeps the own player from acting.
    GameWindowEntry hair;
    hair.name = "HairTryOnWindow";
    hair.close = CloseHairTryOnWindow;
    hair.isOpen = [] { return CHairTryOnWindow::Instance().IsOpen(); };
    hair.blocksActions = [] { return CHairTryOnWindow::Instance().Model().Mode() == 2; };
    hair.closeOrder = window_order::kItemDetail + 4;
    hair.mapChangeCloseOrder = kTryOnMapChangeOrder;
    RegisterGameWindow(std::move(hair));
    // The face change view also closes with the field windows.
    GameWindowEntry face;
    face.name = "FaceChangeViewWnd";
    face.close = CloseFaceChangeViewWnd;
    face.isOpen = [] { return CFaceChangeViewWnd::Instance().IsOpen(); };
    face.closeOrder = window_order::kItemDetail + 4;
    face.fieldCloseOrder = window_order::kItemDetail + 4;
    face.mapChangeCloseOrder = kTryOnMapChangeOrder;
    RegisterGameWindow(std::move(face));
}

void ClosePartTryOnWindow() { CPartTryOnWindow::Instance().Close(); }

void TryOnItemFromBrowser(int32_t itemId) {
    // An id of 0 or below, or one the item table lacks, leaves an open try-on window untouched.
    if (itemId <= 0 || FindKnownItem(itemId) == nullptr) return;
    CloseTryOnWindow();
    OpenTryOnWindow(try_on_opener::kBrowser, itemId);
}

CMotionTryPreview& CMotionTryPreview::Instance() {
    static CMotionTryPreview window;
    return window;
}

// The visible window is CMotionTryWindow; this object adds the mode, look set and characters the
// shared preview needs, with the normal outfit character instead of the parts one.
void CMotionTryPreview::Open(int32_t mode, int32_t itemId) {
    CMotionTryWindow::Instance().Open(static_cast<uint32_t>(itemId), LookupTextF("GAME_MOTIONTRY_TITLE"));
    OpenWith(mode, false);
}

bool CMotionTryPreview::IsOpen() const { return CMotionTryWindow::Instance().open; }

// The order of the list decides when several are open: equipment, appearance, motion, then hair.
// Null means none is open.
CTryOnPreviewWindow* OpenTryOnWindowForLookSet() {
    for (CTryOnPreviewWindow* w : {static_cast<CTryOnPreviewWindow*>(&CTryOnWindow::Instance()),
                                   static_cast<CTryOnPreviewWindow*>(&CPartTryOnWindow::Instance()),
                                   static_cast<CTryOnPreviewWindow*>(&CMotionTryPreview::Instance()),
                                   static_cast<CTryOnPreviewWindow*>(&CHairTryOnWindow::Instance())}) {
        if (w->IsOpen()) return w;
    }
    return nullptr;
}

// Falls back to the hair window when none is open, because the preview callbacks must return a
// reference.
CTryOnPreviewWindow& ActiveTryOnWindow() {
    CTryOnPreviewWindow* open = OpenTryOnWindowForLookSet();
    return open != nullptr ? *open : CHairTryOnWindow::Instance();
}

WindowPreviewView& LookChangePreviewView() {
    static WindowPreviewView view(19);
    return view;
}

WindowPreviewView& FaceChangePreviewView() {
    static WindowPreviewView view(9);
    return view;
}

WindowPreviewEntry TryOnPreviewEntry() {
    WindowPreviewEntry entry;
    // The window is looked up on each call, not at registration, so this one entry serves all four
    // try-on windows.
    entry.view = [](int32_t) -> WindowPreviewView& { return ActiveTryOnWindow().PreviewView(); };
    entry.camera = [](int32_t) -> CCamera& { return ActiveTryOnWindow().GetCamera(); };
    entry.charaId = 310000;
    entry.selectorAdds = true;
    entry.shadow = PreviewShadow::Character;
    entry.floor = CGroundModelForCli::Stage::TryOn;
    return entry;
}

void RegisterShopPreviews() {
    RegisterWindowPreview(TryOnPreviewEntry());
    // Four slots for each binder: hair uses characters 320000 to 320003 and faces 320008 to
    // 320011.
    for (int32_t i = 0; i < 4; ++i) {
        WindowPreviewEntry hair;
        hair.view = CHairBinderWnd::SlotView;
        hair.camera = CHairBinderWnd::GetSlotCamera;
        hair.slot = i;
        hair.charaId = 320000 + i;
        hair.shadow = PreviewShadow::FloorOnly;
        hair.floor = CGroundModelForCli::Stage::HairBinder;
        RegisterWindowPreview(hair);
        // Starts as a copy to take over the slot and the shadow; the view, camera, character and
        // floor must each be replaced, or the face would show the hair binder's.
        WindowPreviewEntry face = hair;
        face.view = CFaceBinderWnd::SlotView;
        face.camera = CFaceBinderWnd::GetSlotCamera;
        face.charaId = 320008 + i;
        face.floor = CGroundModelForCli::Stage::TryOn;  // the face binder stands on the try-on pair
        RegisterWindowPreview(face);
    }
    WindowPreviewEntry faceChange;
    faceChange.view = [](int32_t) -> WindowPreviewView& { return FaceChangePreviewView(); };
    faceChange.camera = [](int32_t) -> CCamera& { return FaceChangePreviewView().camera; };
    faceChange.charaId = 320007;
    faceChange.shadow = PreviewShadow::Character;
    faceChange.floor = CGroundModelForCli::Stage::TryOn;  // the view loads the try-on pair
    RegisterWindowPreview(faceChange);
    WindowPreviewEntry lookChange;
    lookChange.view = [](int32_t) -> WindowPreviewView& { return LookChangePreviewView(); };
    lookChange.camera = [](int32_t) -> CCamera& { return LookChangePreviewView().camera; };
    lookChange.charaId = 320018;
    lookChange.shadow = PreviewShadow::Character;
    lookChange.floor = CGroundModelForCli::Stage::LookChange;
    RegisterWindowPreview(lookChange);
}
