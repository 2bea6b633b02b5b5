// The try-on windows' side of the item manager's try-on: which window an
// item's preview opens, dressing the outfit character from a look set, and
// the furniture seat with what sits on it.
#include "windows/shop/try_on_preview.h"

#include <array>

#include "services/util/item_record.h"
#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/own_player_info.h"
#include "chara/partner_tables.h"
#include "data/castle_tables.h"
#include "data/iris_tables.h"
#include "data/item_container.h"
#include "data/look_soul_tables.h"
#include "data/motion_tables.h"
#include "data/monster_npc_tables.h"
#include "data/picture_table.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "windows/shop/face_change_view.h"
#include "windows/shop/try_on_windows.h"
#include "windows/status/status_feature_windows.h"

namespace {

// The window character that wears the tried outfit. It and the seat character below are looked up
// by these ids on each use and never kept, so a character that is gone is simply skipped.
constexpr int32_t kOutfitCharaId = 310000;
constexpr int32_t kSeatCharaId = 310001;
// Tested before the partner flag in SetupFurniturePreview, so an occupant row with both flags
// shows the own player's figure.
constexpr uint32_t kMonsterFlagOwnLook = 0x20000;
constexpr uint32_t kMonsterFlagPartner = 0x2000000;
constexpr int32_t kFurnitureKind = 20;
// Kinds above this are appearance items, tried on in the appearance try-on.
constexpr int32_t kLastEquipmentTryOnKind = 117;


// The character manager's picture table comes first. The container's own instance stands in while
// that pointer is null, so callers always get a table.
const CPictContainer& Pictures() {
    const CPictContainer* table = CCharaMngForCli::Tables().pictureTable;
    return table != nullptr ? *table : CPictContainer::Instance();
}

// Null when there is no manager, no character of that id, or one of another class. Callers must
// check before use.
CClientBaseChara* WindowChara(int32_t id) {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    return m != nullptr ? dynamic_cast<CClientBaseChara*>(m->FindWindowCharaById(id)) : nullptr;
}

// Picture 0 stands for an empty place. An id the item table lacks is used as the picture number
// itself: an unknown 5003 gives picture 5003, while a known item gives its pictureNo.
uint32_t PictureOf(int32_t itemId) {
    if (itemId <= 0) return 0;
    const ItemMasterRecord* entry = FindKnownItem(itemId);
    return static_cast<uint32_t>(entry != nullptr ? entry->pictureNo : itemId);
}

// The motion the try-on preview plays: the equipment try-on window's, else
// the part try-on window's.
int32_t TryOnMotion() {
    // The equipment window wins when both are open. With neither open its stored motion is still
    // used, so a character can be dressed without a try-on window on screen.
    if (CTryOnWindow::Instance().IsOpen()) return CTryOnWindow::Instance().GetMotion();
    if (CPartTryOnWindow::Instance().IsOpen()) return CPartTryOnWindow::Instance().GetMotion();
    return CTryOnWindow::Instance().GetMotion();
}

// Callers pass false for the window they are about to use. Closing the equipment window puts its
// look set back to the worn one, so a needless true there would lose the items tried so far.
void CloseWindows(bool part, bool faceChange, bool motion, bool equipment, bool hair) {
    if (part) CPartTryOnWindow::Instance().Close();
    if (faceChange) CloseFaceChangeViewWnd();
    if (motion) CMotionTryWindow::Instance().Close();
    if (equipment) CTryOnWindow::Instance().Close();
    if (hair) CHairTryOnWindow::Instance().Close();
}

// The hair colours the outfit character shows: the tried item's, else the
// remembered preview colours when both are set, else the own player's.
void ApplyHairColours(CClientBaseChara& chara, const ItemMasterRecord* tried) {
    CTryOnWindow& window = CTryOnWindow::Instance();
    CharaBaseInfo& info = chara.GetBaseInfo();
    // A preview colour of 0 means the item brings no colour of its own, and the choice falls
    // through to the remembered pair.
    if (tried != nullptr && tried->previewColour != 0) {
        info.hairColour = static_cast<int8_t>(tried->previewColour);
        info.secondHairColour = tried->previewColour;
        // Remembered only while the equipment window is open. A later dressing with an item that
        // has no colour, or with no item at all, then keeps this one through the branch below.
        if (window.IsOpen()) window.previewHairColours = {tried->previewColour, tried->previewColour};
        return;
    }
    if (window.HasPreviewHairColours()) {
        info.hairColour = static_cast<int8_t>(window.previewHairColours[0]);
        info.secondHairColour = static_cast<uint8_t>(window.previewHairColours[1]);
        return;
    }
    // Last choice: without an own player the character's colours stay as they were.
    if (const CCharacter* own = CCharaMngForCli::GetMyPlayer()) {
        if (const auto* client = dynamic_cast<const CClientBaseChara*>(own)) {
            info.hairColour = client->GetBaseInfo().hairColour;
            info.secondHairColour = client->GetBaseInfo().secondHairColour;
        }
    }
}

}  // namespace

int32_t GetFaceChangePreviewItem() { return GetFaceChangeItem(); }

// Selector 0 shows the outfit character and 1 the seat. Call this after dressing either one,
// because DressTryOnCharacter and SetupFurniturePreview both end by showing their character
// whatever the selector says. The manager is told the same choice, so that the pair can be shown
// rightly again after a device reset.
void ShowPreviewPair(CTryOnPreviewWindow& window, uint8_t selector) {
    window.SetSelector(selector);
    if (CClientBaseChara* outfit = WindowChara(kOutfitCharaId)) outfit->SetShowFlag(selector == 0 ? 1 : 0);
    if (CClientBaseChara* seat = WindowChara(kSeatCharaId)) seat->SetShowFlag(selector == 1 ? 1 : 0);
    if (CCharaMngForCli* m = CCharaMngForCli::Get()) m->ShowPreviewPair(selector != 0);
}

void DressTryOnCharacter(const LookSet& outfit, const ItemMasterRecord* tried) {
    std::array<int32_t, 14> drawn{};
    // A place's look item covers the item itself: itemId 5003 with lookId 6102 draws 6102, and
    // with lookId 0 it draws 5003. The array has 14 places, so the look set must not have more.
    for (size_t p = 0; p < outfit.size(); ++p) drawn[p] = outfit[p].lookId != 0 ? outfit[p].lookId : outfit[p].itemId;
    WeaponLook weapons;
    // The weapon look is worked out from item ids, before the ids are turned into pictures below.
    GetWeaponLookOfSet(drawn, weapons);
    std::array<uint32_t, kEquipSlots> pictures{};
    for (size_t p = 0; p < drawn.size(); ++p) pictures[p] = PictureOf(drawn[p]);
    CClientBaseChara* chara = WindowChara(kOutfitCharaId);
    if (chara == nullptr) return;
    ApplyHairColours(*chara, tried);
    // In the weapon look, index 0 is the right hand and index 1 the left.
    chara->SetLeftWeaponType(weapons.types[1]);
    chara->SetLeftWeaponGraphic(0, weapons.firstGraphic[1]);
    chara->SetLeftWeaponGraphic(1, weapons.firstGraphic[1]);
    chara->SetRightWeaponType(weapons.types[0]);
    chara->SetRightWeaponGraphic(0, weapons.firstGraphic[0]);
    chara->SetRightWeaponGraphic(1, weapons.secondGraphic[0]);
    chara->SetRidingMotionTable(0, weapons.riding[0]);
    chara->SetRidingMotionTable(1, weapons.riding[0]);
    // Colours, weapon types and graphics are set by now. The parts are rebuilt first, then the
    // equipment pictures go on, and only then is the model reloaded and the motion started on it.
    chara->RebuildParts();
    chara->ApplyEquipment(pictures.data(), kEquipSlots, true, true, 0, false);
    chara->RefreshPictEffect(true);
    chara->ReloadModel(0xFFFFFFFFu);
    chara->SetForceMotion(true);
    chara->PlayMotion(TryOnMotion(), true);
    chara->SetShowFlag(1);
}

namespace {

// The equipment try-on window (open, or opened in the mode) with the item
// put on its outfit character.
void TryOnInEquipmentWindow(int32_t itemId, int32_t mode) {
    CTryOnWindow& tryOn = CTryOnWindow::Instance();
    // On a window that is already open this only changes the opener, so the new item joins the
    // outfit tried so far.
    tryOn.Open(mode);
    CItemManager::Instance().TryOnItem(itemId, 0, tryOn.GetLookSet());
    // Brings the outfit character back when the seat was showing, as when a helm is tried after a
    // sofa.
    ShowPreviewPair(tryOn, 0);
}

}  // namespace

void OpenTryOnWindow(int32_t mode, int32_t itemId) {
    // An unknown item returns before anything is closed, so the windows on screen stay as they
    // are.
    if (FindKnownItem(itemId) == nullptr) return;
    CloseWindows(true, true, true, false, true);
    TryOnInEquipmentWindow(itemId, mode);
}

void PreviewItem(const ItemMasterRecord* item, int32_t requester) {
    if (item == nullptr) return;
    CTryOnWindow& tryOn = CTryOnWindow::Instance();
    // The preview kind picks the window. Each case closes the windows it does not share the
    // preview with, and a kind not listed here does nothing.
    const int32_t kind = GetPreviewKind(item, 0);
    switch (kind) {
        case 1:
        case 4:
            // Kind 4 also closes the equipment window, so its item goes onto the worn set again.
            // Kind 1 leaves the window open and adds to the outfit already tried.
            CloseWindows(true, true, true, kind == 4, true);
            TryOnInEquipmentWindow(item->id, requester);
            break;
        case 2: {
            // The appearance window is left out of the close, so appearance items add up in it.
            CloseWindows(false, true, true, true, true);
            CPartTryOnWindow& part = CPartTryOnWindow::Instance();
            part.Open(requester);
            CItemManager::Instance().TryOnItem(item->id, 0, part.GetLookSet());
            ShowPreviewPair(part, 0);
            break;
        }
        case 3:  // closes the other try-on windows itself
            CHairTryOnWindow::Instance().Open(3, item->id, -1);
            break;
        case 5:
        case 7:
            CloseWindows(true, true, true, true, true);
            // The item is set before the view opens. Kind 5 opens the view with 0 and kind 7 with
            // 1.
            SetFaceChangeItem(item->id);
            OpenFaceChangeViewWnd(kind == 5 ? 0 : 1, true);
            break;
        case 6:
            CMotionTryPreview::Instance().Open(1, item->id);
            break;
        case 8:
            // The equipment window also hosts the seat, so it stays open. Occupant 0 below means
            // the piece of furniture itself is shown.
            CloseWindows(true, true, true, false, true);
            tryOn.Open(requester);
            SetupFurniturePreview(item->id, 0);
            ShowPreviewPair(tryOn, 1);
            break;
        default:
            break;
    }
}

namespace {

// The seat with nothing on it: no look.
void ResetSeat(CClientBaseChara& seat) {
    // Clears what the last occupant left. The picture branches of SetupFurniturePreview do not
    // touch these base values, so an own player's face or hair would otherwise carry over to the
    // next furniture.
    seat.Release();
    CharaBaseInfo& info = seat.GetBaseInfo();
    info.race = info.sex = 255;
    info.hairColour = -1;
    info.secondHairColour = 255;
    info.face = info.hairStyle = -1;
    info.secondHairStyle = -1;
    seat.RebuildParts();
}

void ApplyPicture(CClientBaseChara& chara, int32_t pictureId) {
    // A missing picture leaves the parts as they are, yet the id is still recorded on the
    // character.
    if (const CharaPartsDesc* desc = Pictures().Find(static_cast<uint32_t>(pictureId))) chara.ApplyPartsDesc(*desc, false);
    chara.SetCurrentPictureId(pictureId);
}

// The own player's figure on the seat: look, weapons and the worn items
// (each place's look item when set) by picture.
void DressAsOwnPlayer(CClientBaseChara& seat) {
    const auto* own = dynamic_cast<const CMyPlayerChara*>(CCharaMngForCli::GetMyPlayer());
    // Without an own player the seat stays as ResetSeat left it.
    if (own == nullptr) return;
    seat.SetBaseInfoRaw(own->GetBaseInfo());
    seat.SetTypeId(own->GetTypeId());
    seat.SetLeftWeaponType(own->GetLeftWeaponType());
    seat.SetRightWeaponType(own->GetRightWeaponType());
    for (int32_t i = 0; i < 2; ++i) {
        seat.SetLeftWeaponGraphic(i, own->GetLeftWeaponGraphic(i));
        seat.SetRightWeaponGraphic(i, own->GetRightWeaponGraphic(i));
    }
    std::array<uint32_t, kEquipSlots> worn{};
    for (int32_t i = 0; i < kEquipSlots; ++i) {
        // The worn items start at slot 6, so place 0 reads slot 6 and place 3 reads slot 9. A
        // non-zero Value0 is the look item and goes before the item's own id.
        const ItemRecord* r = CItemManager::Instance().GetEquipSlot(6 + i);
        const int32_t id = r == nullptr ? 0 : static_cast<int32_t>(r->Value0 != 0 ? r->Value0 : r->ItemId);
        worn[static_cast<size_t>(i)] = PictureOf(id);
    }
    seat.RebuildParts();
    seat.ApplyEquipment(worn.data(), kEquipSlots, true, true, 0, false);
    seat.StartScaleChange(own->GetCurrentScale(), 0.0f);
}

// The own partner on the seat; false when none is worn or its row is missing.
bool DressAsPartner(CClientBaseChara& seat) {
    const ItemRecord* worn = CItemManager::Instance().GetEquipSlot(kEquipPet);
    // Each step of this chain may come up empty: no item worn, an item without a table entry, or
    // no partner row. All of them end in the one null check on the row.
    const ItemMasterRecord* entry = worn != nullptr ? FindKnownItem(static_cast<int32_t>(worn->ItemId)) : nullptr;
    const PartnerTableRow* row = entry != nullptr ? CPartnerTables::Instance().FindPartner(entry->partnerNo) : nullptr;
    if (row == nullptr) return false;
    ApplyPicture(seat, row->pictureId);
    // A scale of 0 or less counts as unset and becomes 1, while 0.8 stays 0.8.
    seat.StartScaleChange(row->scale > 0.0f ? row->scale : 1.0f, 0.0f);
    seat.SetRightWeaponGraphic(0, row->rightMotionTable);
    seat.RefreshPictEffect(true);
    return true;
}

}  // namespace

void SetupFurniturePreview(int32_t furnitureItemId, int32_t occupantId) {
    CClientBaseChara* seat = WindowChara(kSeatCharaId);
    if (seat == nullptr) return;
    // Runs before the furniture is looked up, so an unknown furniture id ends with an empty seat
    // and not with the previous one.
    ResetSeat(*seat);
    const CFurnitureContainer* furnitureTable = CCharaMngForCli::Tables().furnitureTable;
    const CFurnitureContainer& furniture = furnitureTable != nullptr ? *furnitureTable : CFurnitureContainer::Instance();
    if (const FurnitureRecord* row = furniture.Find(furnitureItemId)) {
        const IrisCardRecord* card = occupantId > 0 ? CIrisCardContainer::Instance().Find(occupantId) : nullptr;
        // The card table can answer with its default record, so a hit on that record's address
        // counts as no card.
        const bool isCard = card != nullptr && card != &CIrisCardContainer::DefaultRecord();
        const MonsterMasterRecord* monster = occupantId > 0 ? CMonsterContainer::Instance().Find(occupantId) : nullptr;
        // The furniture's own picture is shown for no occupant, or for a card when the row's
        // value6 is set. Any other occupant id is tried as a monster row, and one that matches
        // nothing leaves the seat empty.
        if (occupantId <= 0 || (isCard && row->value6 != 0)) {
            ApplyPicture(*seat, row->pictureId);
            seat->StartScaleChange(row->scale > 0.0f ? row->scale : 1.0f, 0.0f);
        } else if (monster != nullptr && (monster->flags & kMonsterFlagOwnLook) != 0) {
            DressAsOwnPlayer(*seat);
        } else if (monster != nullptr && (monster->flags & kMonsterFlagPartner) != 0) {
            if (!DressAsPartner(*seat)) {
                // Without a partner to show, the seat is hidden and the model load and motion
                // below are skipped.
                HideChara(seat);
                return;
            }
        } else if (monster != nullptr) {
            ApplyPicture(*seat, monster->pictureId);
            seat->StartScaleChange(monster->scale > 0.0f ? monster->scale : 1.0f, 0.0f);
            seat->RefreshPictEffect(true);
        }
    }
    // The branches above set the scale through StartScaleChange. It is read back here and put on
    // all three axes before the model loads, so this has to stay behind them.
    const float scale = seat->GetCurrentScale();
    seat->SetScaleVec(scale, scale, scale);
    seat->ReloadModel(0xFFFFFFFFu);
    seat->SetForceMotion(true);
    seat->PlayMotion(TryOnMotion(), true);
    seat->SetShowFlag(1);
}

void TryOnShopGoods(const ItemMasterRecord& item, int32_t linkedId, int32_t requester, bool withHair) {
    CloseHairTryOnWindow();
    // Only an item with rows in the hair table takes the hair road. With withHair false a hair
    // ticket goes through the kind check below like other goods.
    if (withHair && !CHairInfoContainer::Instance().Find(item.id).empty()) {
        CTryOnWindow::Instance().Close();
        CMotionTryWindow::Instance().Close();
        OpenHairTryOnWindow(3, item.id, -1);
        return;
    }
    CMotionTryWindow::Instance().Close();
    CTryOnDialogBase* window = nullptr;
    // Kind 117 still goes to the equipment window and 118 to the appearance one. Furniture, kind
    // 20, therefore always lands in the equipment window. The unused window is closed before the
    // other opens.
    if (item.kind > kLastEquipmentTryOnKind) {
        CTryOnWindow::Instance().Close();
        CPartTryOnWindow::Instance().Open(requester);
        window = &CPartTryOnWindow::Instance();
    } else {
        CPartTryOnWindow::Instance().Close();
        CTryOnWindow::Instance().Open(requester);
        window = &CTryOnWindow::Instance();
    }
    const bool furniture = item.kind == kFurnitureKind;
    if (furniture) {
        SetupFurniturePreview(item.id, linkedId);
    } else if (!CMotionContainer::Instance().HasMotion(item.id)) {
        window->SetLookSet(CItemManager::Instance().TryOnItem(item.id, linkedId, window->GetLookSet()));
    }
    ShowPreviewPair(*window, furniture ? 1 : 0);
}

bool OwnPlayerMayWearHair(int32_t itemId) {
    // The player check comes first and stops the expression, so the own player's info is not read
    // before there is one.
    return OwnPlayerExists() && CHairInfoContainer::Instance().IsAllowed(itemId, GetOwnPlayerInfo().base.sex);
}

// The outfit a preview's wearing checks read (they wear the joint job its
// joint symbol grants): that of the first open try-on window, while the
// equipment, motion-try or hair try-on window is open.
std::optional<std::array<uint32_t, 14>> PreviewedOutfitItems() {
    // The appearance window alone does not count as previewing. No outfit is returned then, and
    // the wearing checks go by the player's own jobs.
    const bool previewing = CTryOnWindow::Instance().IsOpen() || CMotionTryPreview::Instance().IsOpen() ||
                            CHairTryOnWindow::Instance().IsOpen();
    const CTryOnPreviewWindow* window = previewing ? OpenTryOnWindowForLookSet() : nullptr;
    if (window == nullptr) return std::nullopt;
    std::array<uint32_t, 14> items{};
    // Takes the item ids and not the look ids that DressTryOnCharacter draws, so a joint symbol
    // counts only when it is the item in its place, not when it merely covers another.
    for (size_t i = 0; i < items.size(); ++i) items[i] = static_cast<uint32_t>(window->GetLookSet()[i].itemId);
    return items;
}

// Connects the item manager and the character manager to these windows. The functions hold no
// window pointers and ask for the open window at each call, so they stay valid as windows open and
// close.
void InstallTryOnWindowHooks() {
    TryOnHooks& hooks = GetTryOnHooks();
    hooks.partTryOnOpen = [] { return CPartTryOnWindow::Instance().IsOpen(); };
    hooks.storeLookSet = [](const LookSet& set) {
        // With no try-on window open the set is dropped.
        if (CTryOnPreviewWindow* window = OpenTryOnWindowForLookSet()) window->SetLookSet(set);
    };
    hooks.dressCharacter = DressTryOnCharacter;
    GetItemWindowHooks().previewLookSet = PreviewedOutfitItems;
    // Lets the character manager ask which of the pair the active window chose, instead of keeping
    // its own copy.
    CCharaMngForCli::TryOnPair().activeShowsSeat = [] { return ActiveTryOnWindow().GetSelector() != 0; };
    hooks.openTryOnWindow = [](int32_t mode, int32_t itemId) {
        // The browser's items take their own road. Every other mode opens the equipment window
        // with the item.
        if (mode == try_on_opener::kBrowser) {
            TryOnItemFromBrowser(itemId);
        } else {
            OpenTryOnWindow(mode, itemId);
        }
    };
}
