// The window characters: copies of the own character (or blank figures)
// that windows show in their previews, kept in the window-character map
// under fixed ids, re-initialised and dressed on each opening of their
// window and deactivated when it closes.
#include <array>
#include <new>

#include "services/device_formats.h"
#include "services/util/item_record.h"
#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/own_look_copy.h"
#include "chara/window_preview_view.h"
#include "data/item_container.h"
#include "engine3d/device_wrapper.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"

namespace gfx = platform::gfx;

namespace {

constexpr int32_t kTryOnCharaId = 310000;
constexpr int32_t kTryOnSeatId = 310001;
constexpr int32_t kHairBinderFirst = 320000;
constexpr int32_t kEquipLookId = 320004;
constexpr int32_t kPartsLookId = 320005;
constexpr int32_t kMigrationId = 320006;
constexpr int32_t kFaceChangeId = 320007;
constexpr int32_t kFaceBinderFirst = 320008;
constexpr int32_t kLoadingId = 320013;

bool IsBlankCharaId(int32_t id) { return id == 320012 || (id >= 320014 && id <= 320018); }
bool IsBinderIndex(int32_t index) { return index >= 0 && index < 4; }

// The item id's picture id; 0 stays empty and an id the table lacks stays as it is.
uint32_t PictureOf(int32_t itemId) {
    if (itemId <= 0) return 0;
    const ItemMasterRecord* entry = FindKnownItem(itemId);
    return static_cast<uint32_t>(entry != nullptr ? entry->pictureNo : itemId);
}

// The stored window character, active or not.
CClientBaseChara* StoredWindowChara(const CCharacterManager::CharaMap& map, int32_t id) {
    CCharacter* found = nullptr;
    return FindCharaInMap(map, id, &found) ? dynamic_cast<CClientBaseChara*>(found) : nullptr;
}

int32_t RecordItemId(const ItemRecord* record) { return record != nullptr ? static_cast<int32_t>(record->ItemId) : 0; }

// What dresses a character from an item list: the item ids (for the weapon
// look) and their picture ids (for the equipment).
struct DressList {
    std::array<int32_t, kEquipSlots> items{};
    std::array<uint32_t, kEquipSlots> pictures{};
};

DressList ExtraSlotList() {
    DressList list;
    for (int32_t i = 0; i < 5; ++i) {
        list.items[static_cast<size_t>(i)] = RecordItemId(CItemManager::Instance().GetExtraSlot(i));
        list.pictures[static_cast<size_t>(i)] = PictureOf(list.items[static_cast<size_t>(i)]);
    }
    return list;
}

// Equipment places 6..19: the look item when set, else the item.
DressList EquipSlotList() {
    DressList list;
    for (int32_t i = 0; i < kEquipSlots; ++i) {
        const ItemRecord* record = CItemManager::Instance().GetEquipSlot(6 + i);
        int32_t id = RecordItemId(record);
        if (record != nullptr && record->Value0 != 0) id = static_cast<int32_t>(record->Value0);
        list.items[static_cast<size_t>(i)] = id;
        list.pictures[static_cast<size_t>(i)] = PictureOf(id);
    }
    return list;
}

}  // namespace

std::array<uint32_t, kEquipSlots> OwnEquipmentPictures() { return EquipSlotList().pictures; }

// ---- common steps ----

namespace {

// The window character under id of class T (a new one entered when the id
// is free; the stored one reused), re-initialised: effects stopped, state
// reset, alive, active and always visible, fully opaque.
template <typename T>
T* PrepareWindowChara(CCharacterManager::CharaMap& map, int32_t id, bool unload) {
    T* chara = GetOrCreateInMap<T>(map, id);
    if (chara == nullptr) return nullptr;
    chara->RemoveAllEffects();
    chara->InitState();
    if (unload) chara->UnloadModels();
    chara->SetDead(false);
    chara->SetLive(true);
    chara->SetAlwaysVisible(true);
    chara->SetObjectId(static_cast<uint32_t>(id));
    chara->SetAlpha(1.0f);
    return chara;
}

// The own player's base information, type id and look values A and C..H on
// the window character; look value B set (or kept for a negative b), the
// byte after D cleared when asked. False without an own player.
bool CopyOwnBase(const CMyPlayerChara* own, CClientBaseChara& chara, int32_t b, bool clearExpression) {
    if (own == nullptr) return false;
    chara.SetBaseInfoRaw(own->GetBaseInfo());
    chara.SetTypeId(own->GetTypeId());
    CharaBaseInfo& info = chara.GetBaseInfo();
    CopyOwnLookValues(own->Look(), info);
    if (b >= 0) info.form = static_cast<uint8_t>(b);
    if (clearExpression) info.expression = 0;
    return true;
}

void WearOwnEquipment(const CMyPlayerChara* own, CClientBaseChara& chara) {
    if (own == nullptr) return;
    const std::array<uint32_t, kEquipSlots> worn = own->GetCurrentEquipment();
    chara.ApplyEquipment(worn.data(), kEquipSlots, false, true, 0, false);
}

}  // namespace

bool CCharaMngForCli::CreateBlankChara(int32_t id) {
    if (!IsBlankCharaId(id)) return false;
    return PrepareWindowChara<CPlayer>(Map(kWindowCharas), id, false) != nullptr;
}

bool CCharaMngForCli::CreateMappedPreviewChara(int32_t key) {
    const PreviewSlot* slot = GetPreviewSlot(key);
    if (slot == nullptr || ObjectIdToKindMask(slot->objectId) != kKindWindowCharas) return false;
    return PrepareWindowChara<CPlayer>(Map(kWindowCharas), slot->objectId, false) != nullptr;
}

bool CCharaMngForCli::CreateLoadingChara() {
    CPlayer* chara = PrepareWindowChara<CPlayer>(Map(kWindowCharas), kLoadingId, false);
    if (chara == nullptr) return false;
    chara->Release();
    chara->SetBlankLook();
    return true;
}

bool CCharaMngForCli::CreateOwnLookChara(int32_t id) {
    if (id != kMigrationId && id != kFaceChangeId) return false;
    CPlayer* chara = PrepareWindowChara<CPlayer>(Map(kWindowCharas), id, false);
    if (chara == nullptr) return false;
    CopyOwnBase(myPlayer_, *chara, 0, true);
    return true;
}

bool CCharaMngForCli::CreateTryOnChara() {
    CPlayer* chara = PrepareWindowChara<CPlayer>(Map(kWindowCharas), kTryOnCharaId, true);
    if (chara == nullptr) return false;
    if (CopyOwnBase(myPlayer_, *chara, 0, true)) WearOwnEquipment(myPlayer_, *chara);
    return true;
}

bool CCharaMngForCli::CreatePlayerPreview() {
    CPlayer* chara = PrepareWindowChara<CPlayer>(Map(kWindowCharas), kTryOnCharaId, true);
    if (chara == nullptr) return false;
    if (CopyOwnBase(myPlayer_, *chara, -1, false)) {
        // The own state words come along; the copy stands whatever the own
        // character's life.
        chara->GetStatusInfo() = myPlayer_->GetStatusInfo();
        for (int32_t word = 2; word <= 10; ++word) chara->SetStatusWord(word, myPlayer_->GetStatusWord(word));
        chara->SetDead(false);
        // The worn looks applied in full: the parts are rebuilt and the
        // model is loaded, so the copy stands in its window.
        const std::array<uint32_t, kEquipSlots> worn = myPlayer_->GetCurrentEquipment();
        chara->ApplyEquipment(worn.data(), kEquipSlots, true, true, 0, false);
    }
    chara->SetShowFlag(1);
    return true;
}

bool CCharaMngForCli::CreateHairBinderChara(int32_t index, int16_t hairStyle, int16_t secondHairStyle) {
    if (!IsBinderIndex(index)) return false;
    CPlayer* chara = PrepareWindowChara<CPlayer>(Map(kWindowCharas), kHairBinderFirst + index, false);
    if (chara == nullptr) return false;
    if (!CopyOwnBase(myPlayer_, *chara, -1, true)) return true;
    chara->GetBaseInfo().hairStyle = hairStyle;
    chara->GetBaseInfo().secondHairStyle = secondHairStyle;
    WearOwnEquipment(myPlayer_, *chara);
    return true;
}

bool CCharaMngForCli::CreateFaceBinderChara(int32_t index, int16_t face) {
    if (!IsBinderIndex(index)) return false;
    CPlayer* chara = PrepareWindowChara<CPlayer>(Map(kWindowCharas), kFaceBinderFirst + index, false);
    if (chara == nullptr) return false;
    if (!CopyOwnBase(myPlayer_, *chara, -1, true)) return true;
    chara->GetBaseInfo().face = face < 0 ? myPlayer_->Look().d : face;
    WearOwnEquipment(myPlayer_, *chara);
    return true;
}

namespace {

// Dresses a window character from an item list as the DEM previews show
// it: the list's weapon look, the own base information with look value B,
// the parts rebuilt, the list's pictures worn, the model reloaded.
void DressFromList(const CMyPlayerChara* own, CClientBaseChara& chara, const DressList& list, int32_t b,
                   int32_t motionArgument) {
    if (own == nullptr) return;
    WeaponLook weapons;
    GetWeaponLookOfSet(list.items, weapons);
    chara.SetLeftWeaponType(weapons.types[1]);
    chara.SetRightWeaponType(weapons.types[0]);
    chara.SetLeftWeaponMotionTable(0, weapons.firstGraphic[1]);
    chara.SetLeftWeaponMotionTable(1, weapons.firstGraphic[1]);
    chara.SetRightWeaponMotionTable(0, weapons.firstGraphic[0]);
    chara.SetRightWeaponMotionTable(1, weapons.secondGraphic[0]);
    chara.SetRidingMotionTable(0, weapons.riding[0]);
    chara.SetRidingMotionTable(1, weapons.riding[1]);
    CopyOwnBase(own, chara, b, false);
    chara.RebuildParts();
    chara.ApplyEquipment(list.pictures.data(), kEquipSlots, true, true, motionArgument, false);
    chara.SetAlpha(1.0f);
    chara.ReloadModel(0xFFFFFFFFu);
}

}  // namespace

bool CCharaMngForCli::CreatePartsLookChara(bool keepRotation) {
    const CCharacter* existing = StoredWindowChara(Map(kWindowCharas), kPartsLookId);
    const Quaternion rotation = existing != nullptr ? existing->GetRotation() : Quaternion{0, 0, 0, 1};
    CPlayer* chara = PrepareWindowChara<CPlayer>(Map(kWindowCharas), kPartsLookId, false);
    if (chara == nullptr) return false;
    if (keepRotation && existing != nullptr) chara->SetCharaRotation(rotation, false);
    DressFromList(myPlayer_, *chara, ExtraSlotList(), 1, 0);
    chara->SetShowFlag(4);
    return true;
}

bool CCharaMngForCli::CreateTryOnPartsChara() {
    CPlayer* chara = PrepareWindowChara<CPlayer>(Map(kWindowCharas), kTryOnCharaId, false);
    if (chara == nullptr) return false;
    DressFromList(myPlayer_, *chara, ExtraSlotList(), 1, 1);
    return true;
}

bool CCharaMngForCli::CreateEquipLookChara() {
    CPlayer* chara = PrepareWindowChara<CPlayer>(Map(kWindowCharas), kEquipLookId, false);
    if (chara == nullptr) return false;
    if (myPlayer_ != nullptr) {
        DressFromList(myPlayer_, *chara, EquipSlotList(), 0, 0);
        chara->GetBaseInfo().expression = 0;
    }
    chara->SetShowFlag(3);
    return true;
}

bool CCharaMngForCli::CreateTryOnSeat() {
    return PrepareWindowChara<CFurniture>(Map(kWindowCharas), kTryOnSeatId, true) != nullptr;
}

// ---- release ----

void CCharaMngForCli::ReleaseWindowChara(int32_t id) {
    if (ObjectIdToKindMask(id) != kKindWindowCharas) return;
    CClientBaseChara* chara = StoredWindowChara(Map(kWindowCharas), id);
    if (chara == nullptr) return;
    chara->OnHitEvent(0.0f, true);
    chara->SetLive(false);
    chara->RemoveAllEffects();
}

void CCharaMngForCli::ReleaseMappedPreviewChara(int32_t key) {
    if (const PreviewSlot* slot = GetPreviewSlot(key)) ReleaseWindowChara(slot->objectId);
}

void CCharaMngForCli::ReleaseTryOnCharas() {
    ReleaseWindowChara(kTryOnCharaId);
    ReleaseWindowChara(kTryOnSeatId);
    if (CClientBaseChara* seat = StoredWindowChara(Map(kWindowCharas), kTryOnSeatId)) seat->InitState();
}

void CCharaMngForCli::ShowPreviewPair(bool seat) {
    CClientBaseChara* outfit = StoredWindowChara(Map(kWindowCharas), kTryOnCharaId);
    CClientBaseChara* furniture = StoredWindowChara(Map(kWindowCharas), kTryOnSeatId);
    HideChara(seat ? outfit : furniture);
    ShowCharaAgain(seat ? furniture : outfit);
}

// ---- render targets ----

uint32_t CCharaMngForCli::PreviewTargetSide(int32_t extent) {
    uint32_t side = 1;
    while (static_cast<int64_t>(side) < extent) side <<= 1;
    return side;
}

bool CCharaMngForCli::SetPreviewRenderTarget(int32_t key, const platform::Rect& rect) {
    if (key < 0 || key >= kPreviewSlots) return false;
    PreviewSlot& slot = previewSlots_[key];
    if (GetEngineDevice() == nullptr) return false;
    if (slot.target == nullptr) slot.target = std::make_shared<dxRenderTarget>();
    return CreatePreviewTarget(*slot.target, rect.Width(), rect.Height());
}

bool CreatePreviewTarget(dxRenderTarget& target, int32_t width, int32_t height) {
    target.Release();
    gfx::Device* device = GetEngineDevice();
    if (device == nullptr) return false;
    const gfx::Format adapter = GetBackBufferSurfaceDesc().format;
    return target.Create(device, CCharaMngForCli::PreviewTargetSide(width), CCharaMngForCli::PreviewTargetSide(height),
                         RenderTargetTextureFormatFor(adapter), DepthStencilFormatFor(adapter));
}
