#include "chara/chara_manager.h"

#include "chara/chara_mng_services.h"

#include <unordered_set>

#include "chara/chara_context_cache.h"
#include "chara/chara_field_pass.h"
#include "chara/chara_kinds.h"
#include "chara/log_speaker_queries.h"
#include "chara/chara_pass_hooks.h"
#include "chara/own_player_info.h"
#include "chara/own_player_values.h"
#include "chara/own_status_points.h"
#include "chara/partner_tables.h"
#include "game/player_actions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "core/fs/client_log.h"
#include "services/device_resource_hooks.h"
#include "core/thread/lock_manager.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/model_draw.h"
#include "platform/gfx/d3d_constants.h"
#include "data/monster_npc_tables.h"
#include "field/camera.h"
#include "field/scene_script.h"
#include "field/map_object_manager.h"
#include "field/map_env_record.h"
#include "field/ground_attribute.h"

namespace {


constexpr float kRangeUnit = 100.0f;
constexpr float kCharaManagerFadeInSeconds = 0.7f;
constexpr float kDirectionStep = 45.0f;

// The maps in the order of FindChara.
constexpr CCharacterManager::MapIndex kFindOrder[] = {
    CCharacterManager::kPlayers,    CCharacterManager::kNpcs,         CCharacterManager::kMonsters,
    CCharacterManager::kPets,       CCharacterManager::kGolems,       CCharacterManager::kFurniture,
    CCharacterManager::kRidePets,   CCharacterManager::kCombatNpcs,   CCharacterManager::kSoulCharas,
    CCharacterManager::kTranceCharas, CCharacterManager::kWindowCharas};

bool IsLive(const CCharacter& chara) {
    const auto* client = dynamic_cast<const CClientBaseChara*>(&chara);
    return client == nullptr || client->IsLive();
}

}  // namespace

// ---- CCharaMngForCli ----

bool CCharaMngForCli::Create() {
    if (Instance() != nullptr) return false;
    Instance() = new CCharaMngForCli();
    InstallLogSpeakerQueries();
    // The device's loss and reset reach the characters while the manager lives.
    SetDeviceResourceHooks(DeviceResourceOwner::kCharaManager,
                           DeviceResourceHooks{[] {
                                                   if (CCharaMngForCli* manager = Get())
                                                       manager->InvalidateDeviceObjects();
                                               },
                                               [] {
                                                   if (CCharaMngForCli* manager = Get())
                                                       manager->RestoreDeviceObjects();
                                               }});
    return true;
}

void CCharaMngForCli::Destroy() {
    SetDeviceResourceHooks(DeviceResourceOwner::kCharaManager, {});
    delete Instance();
    Instance() = nullptr;
}

CCharaMngForCli::CCharaMngForCli()
    : placementFurniture_(std::make_unique<CFurniture>()), embeddedCombatNpc_(std::make_unique<CCombatNPC>()) {
    placementFurniture_->SetObjectId(static_cast<uint32_t>(kPlacementFurnitureId));
    embeddedCombatNpc_->SetObjectId(static_cast<uint32_t>(kEmbeddedCombatNpcId));
    BuildPreviewSlots();
    GetCharaHoverPulse() = CharaHoverPulse{};
}

CCharaMngForCli::~CCharaMngForCli() {
    if (myPlayer_ != nullptr && GetMyPlayer() == myPlayer_) SetMyPlayer(nullptr);
    DeleteAll();
    FreeMonsterModelCache();
    FreeCombatNpcModelCache();
    CancelCharaJobs(placementFurniture_.get(), true);
    CancelCharaJobs(embeddedCombatNpc_.get(), true);
    CharaContextCache().clear();
}


CClientBaseChara* CCharaMngForCli::FindLive(MapIndex index, int32_t id) const {
    CCharacter* found = nullptr;
    if (!FindCharaInMap(Map(index), id, &found)) return nullptr;
    auto* chara = dynamic_cast<CClientBaseChara*>(found);
    return chara != nullptr && chara->IsLive() ? chara : nullptr;
}

CCharacter* CCharaMngForCli::FindChara(int32_t id) const {
    for (MapIndex index : kFindOrder) {
        CCharacter* found = nullptr;
        if (!FindCharaInMap(Map(index), id, &found)) continue;
        return IsLive(*found) ? found : nullptr;
    }
    if (id == kPlacementFurnitureId) return placementFurniture_.get();
    if (id == kEmbeddedCombatNpcId) return embeddedCombatNpc_.get();
    return nullptr;
}

CCharacter* CCharaMngForCli::FindCharaVirtual(int32_t id, uint32_t mask) const {
    if (id == kPlacementFurnitureId) return placementFurniture_.get();
    if (id == kEmbeddedCombatNpcId) return embeddedCombatNpc_.get();
    return FindByIdAndMask(id, mask);
}

CPlayer* CCharaMngForCli::FindPlayer(int32_t id) const { return dynamic_cast<CPlayer*>(FindLive(kPlayers, id)); }

CPlayer* CCharaMngForCli::FindOtherPlayer(int32_t id) const {
    return id == myPlayerId_ ? nullptr : FindPlayer(id);
}

CClientBaseChara* CCharaMngForCli::FindFurniture(int32_t id) const {
    CCharacter* found = nullptr;
    if (!FindCharaInMap(Map(kFurniture), id, &found)) return nullptr;
    auto* furniture = dynamic_cast<CFurniture*>(found);
    if (furniture == nullptr) return nullptr;
    return furniture->IsLive() || furniture->IsFindableWhileInactive() ? furniture : nullptr;
}

CPlayer* CCharaMngForCli::FindPlayerByCharaId(int32_t charaId) const {
    for (const auto& [id, chara] : Map(kPlayers)) {
        auto* player = dynamic_cast<CPlayer*>(chara.get());
        if (player != nullptr && player->IsLive() && player->GetCharaId() == charaId) return player;
    }
    return nullptr;
}

CPet* CCharaMngForCli::FindPetOfOwner(int32_t ownerId, uint8_t petKind) const {
    for (const auto& [id, chara] : Map(kPets)) {
        auto* pet = dynamic_cast<CPet*>(chara.get());
        if (pet == nullptr || id <= 0 || !pet->IsLive()) continue;
        if ((pet->GetOwnerId() == ownerId || pet->GetOwnerCharaId() == ownerId) && pet->GetPetKind() == petKind)
            return pet;
    }
    return nullptr;
}

CCharacter* CCharaMngForCli::FindWindowCharaById(int32_t id) const {
    CCharacter* found = nullptr;
    if (!FindCharaInMap(Map(kWindowCharas), id, &found)) return nullptr;
    return IsLive(*found) ? found : nullptr;
}

CPlayer* CCharaMngForCli::GetOrCreatePlayer(CharaMap& map, int32_t id) { return GetOrCreateInMap<CPlayer>(map, id); }
CNPC* CCharaMngForCli::GetOrCreateNpc(CharaMap& map, int32_t id) { return GetOrCreateInMap<CNPC>(map, id); }
CMonster* CCharaMngForCli::GetOrCreateMonster(CharaMap& map, int32_t id) { return GetOrCreateInMap<CMonster>(map, id); }
CPet* CCharaMngForCli::GetOrCreatePet(CharaMap& map, int32_t id) { return GetOrCreateInMap<CPet>(map, id); }
CRidePet* CCharaMngForCli::GetOrCreateRidePet(CharaMap& map, int32_t id) { return GetOrCreateInMap<CRidePet>(map, id); }
CGolem* CCharaMngForCli::GetOrCreateGolem(CharaMap& map, int32_t id) { return GetOrCreateInMap<CGolem>(map, id); }
CTranceChara* CCharaMngForCli::GetOrCreateTranceChara(CharaMap& map, int32_t id) {
    return GetOrCreateInMap<CTranceChara>(map, id);
}

namespace {

// Places the character on the centre of its cell (the origin without a grid).
void PlaceOnCell(CClientBaseChara& chara, int32_t cellX, int32_t cellY) {
    chara.SetCellPos(cellX, cellY);
    float x = 0;
    float z = 0;
    CGroundAttribute::CellToWorld(cellX, cellY, &x, &z);
    chara.SetPosition(x, 0.0f, z);
}

// Resets a character for a record: effects, state, dead flag, live, id.
void ResetForRecord(CClientBaseChara& chara, int32_t id) {
    chara.InitState();
    chara.SetDead(false);
    chara.SetLive(true);
    chara.SetObjectId(static_cast<uint32_t>(id));
}

}  // namespace

bool CCharaMngForCli::AddPlayer(int32_t id, const std::u16string& name, uint8_t race, uint8_t form, uint8_t sex,
                                int16_t hair, int8_t hairColour, int16_t secondHair, uint8_t secondHairColour,
                                int16_t face, int32_t cellX, int32_t cellY, int32_t direction, int32_t, int32_t) {
    if (ObjectIdToKindMask(id) != kKindPlayers) return false;
    CPlayer* player = GetOrCreatePlayer(Map(kPlayers), id);
    if (player == nullptr) return false;
    ResetForRecord(*player, id);
    player->SetBaseInfo(name, race, form, sex, face, hair, hairColour, secondHair, secondHairColour);
    player->SetName(name.substr(0, 18));
    player->PlayMotion(1, true, 0, true, false, false);
    PlaceOnCell(*player, cellX, cellY);
    const float degrees = static_cast<float>(static_cast<int8_t>(direction)) * kDirectionStep;
    player->SetCharaDirection(degrees, false);
    player->Update(0.0f);
    player->StartFade(1, kCharaManagerFadeInSeconds);
    return true;
}

bool CCharaMngForCli::CreateMyPlayer(int32_t id, const std::u16string& name, const std::array<uint8_t, 12>& c8,
                                     const std::array<int16_t, 12>& c16, uint32_t valueA, uint32_t valueB,
                                     uint8_t byte, int32_t cellX, int32_t cellY) {
    // No attack of the character before this one waits on an answer.
    SetAwaitingAttackResult(0);
    SetContinuousAttack(0);
    if (myPlayerId_ >= 0) return true;
    CharaMap& players = Map(kPlayers);
    if (players.contains(id)) return false;
    auto made = std::make_unique<CMyPlayerChara>();
    CMyPlayerChara* me = made.get();
    players.emplace(id, std::move(made));
    myPlayerId_ = id;
    myPlayer_ = me;
    SetMyPlayer(me);
    // The current-partner record belongs to this character: nothing of the
    // one before it carries over.
    GetCurrentPartner().InitCurrent();
    me->SetLive(true);
    CharaBaseInfo& info = me->GetBaseInfo();
    info.name = name.substr(0, 18);
    // Codes 1..12: A, B, C (8-bit), E (16), F (8), G (16), H (8), D (16),
    // the late look word (8, sign-extended), the three trailing look bytes.
    info.race = c8[0];
    info.form = c8[1];
    info.sex = c8[2];
    info.hairStyle = c16[3];
    info.hairColour = static_cast<int8_t>(c8[4]);
    info.secondHairStyle = c16[5];
    info.secondHairColour = c8[6];
    info.face = c16[7];
    info.lateLook = static_cast<int16_t>(static_cast<int8_t>(c8[8]));
    for (size_t i = 0; i < 3; ++i) info.privileges[i] = c8[9 + i];
    MyPlayerLook& look = me->Look();
    look.a = c8[0];
    look.b = c8[1];
    look.c = c8[2];
    look.e = c16[3];
    look.f = c8[4];
    look.g = c16[5];
    look.h = c8[6];
    look.d = c16[7];
    for (size_t i = 0; i < 3; ++i) look.trailing[i] = c8[9 + i];
    me->SetEntryValues(valueA, valueB, byte);
    me->SetObjectId(static_cast<uint32_t>(id));
    me->SetName(info.name);
    me->SetTypeId(c8[0] * 2 + c8[2]);
    PlaceOnCell(*me, cellX, cellY);
    me->SetInRange(true, true);
    me->SetLastSentCell(cellX, cellY);
    SetReservedAction(0);
    me->SetActionState(0);
    me->SetDead(false);
    return true;
}

void CCharaMngForCli::DeleteById(int32_t id, uint32_t mask) {
    if (id == myPlayerId_ && (mask & kKindPlayers) != 0) {
        DeleteMyPlayer();
        return;
    }
    CCharacterManager::DeleteById(id, mask);
}

void CCharaMngForCli::DeleteMyPlayer() {
    if (myPlayerId_ < 0) return;
    const int32_t id = myPlayerId_;
    if (GetMyPlayer() == myPlayer_) SetMyPlayer(nullptr);
    myPlayer_ = nullptr;
    myPlayerId_ = -1;
    CCharacterManager::DeleteById(id, kKindPlayers);
    // The partner record goes with the character (its lists released), so no
    // partner of the character left behind reads as active.
    GetCurrentPartner().InitCurrent();
    // A monster guide search asked for by this character is not the next one's.
    GetMonsterGuideSearch() = MonsterGuideSearch{};
}

void CCharaMngForCli::RemoveAllPlayers() { EraseFrom(Map(kPlayers), myPlayerId_); }

void CCharaMngForCli::MapChangeReset(int32_t serverChange) {
    // A map change keeps the own player's ride pet; a server change does not.
    DeleteAllMonsters();
    DeleteAllNpcs();
    DeleteAllOtherPlayers();
    DeleteAllPets();
    DeleteAllGolems();
    DeleteAllFurniture();
    DeleteAllRidePets(serverChange != 0);
    DeleteAllCombatNpcs();
    DeleteAllSoulCharas();
    DeleteAllTranceCharas();
    hiddenKindMask_ = 0;
    FreeMonsterModelCache();
    FreeCombatNpcModelCache();
    ClearHoverPick();
    ClearVisibleList();
}

namespace {
int32_t g_logoutResets = 0;
}  // namespace

// The shell's reset at logout (kept beside the manager: whoever calls it
// links the manager anyway).
void ResetCharaMng() {
    ++g_logoutResets;
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) manager->ResetForLogout();
}
int32_t GetCharaMngResets() { return g_logoutResets; }

void CCharaMngForCli::ResetForLogout() {
    MapChangeReset(1);
    DeleteMyPlayer();
    StopGuideMarker1();
    // The next character logged in has no board text of its own yet.
    OwnSignBoardText().clear();
    ClearTimedItemList();
    heldTimedItem_ = 0;
    levelSyncId_ = 0;
    petLevelSync_ = 0;
    GetOwnPlayerInfo().levelSyncId = 0;
    ResetLoadOverShown();
    ResetOwnPlayerValues();
    ResetOwnStatusPoints();
}

void CCharaMngForCli::InitDisplayResources() {
    LoadOverheadSprites();
    hoverTargetId_ = -1;
    GetCharaHoverPulse() = CharaHoverPulse{};
    ClearTimedItemList();
    heldTimedItem_ = 0;
    levelSyncId_ = 0;
    petLevelSync_ = 0;
    // Both placement previews blink from full strength, and the guardian
    // preview stands free of anything blocking it.
    furniturePulse_ = guardianPulse_ = PreviewPulse{1.0f, 1};
    guardianBlocked_ = false;
    // The ten preview slots start over with their rows (object id, effect
    // group, clear colour, floor), ready before any window attaches to one.
    BuildPreviewSlots();
}

bool CCharaMngForCli::PlaceMyPlayer(int32_t cellX, int32_t cellY, int32_t directionCode) {
    if (myPlayer_ == nullptr) return false;
    myPlayer_->SetActionState(0);
    myPlayer_->ReturnToIdle();
    // A return warp's rise belongs to the map left behind: the player stands
    // on the new map's ground.
    myPlayer_->SetHeightOffsetMode(0);
    myPlayer_->SetForceMotion(true);
    myPlayer_->PlayMotion(1, true);
    // On the grid's cell centre; without a grid, cells count from the origin.
    float x = 0;
    float z = 0;
    if (!CGroundAttribute::CellToWorld(cellX, cellY, &x, &z)) {
        x = static_cast<float>(cellX) * kRangeUnit + kRangeUnit / 2;
        z = static_cast<float>(cellY) * kRangeUnit + kRangeUnit / 2;
    }
    myPlayer_->SetPosition(x, 0.0f, z);
    myPlayer_->SetCharaDirection(static_cast<float>(directionCode) * kDirectionStep, false);
    myPlayer_->SetCellPos(cellX, cellY);
    myPlayer_->DispatchMotionEvent(0.0f, "DELEFF");
    myPlayer_->Update(0.0f);
    return true;
}

bool& CharaFrameRunning() {
    static bool running = false;
    return running;
}

void CCharaMngForCli::AddToVisibleList(CCharacter& chara) {
    if (myPlayer_ == nullptr) return;
    const float d = Length(chara.GetPosition() - myPlayer_->GetPosition());
    if (d < renderMin_ * kRangeUnit || d > renderMax_ * kRangeUnit || visibleCount_ >= kVisibleMax) return;
    visible_[static_cast<size_t>(visibleCount_++)] = &chara;
}

void CCharaMngForCli::UpdateKind(MapIndex index, float seconds) {
    for (auto& [id, chara] : Map(index)) {
        auto* client = dynamic_cast<CClientBaseChara*>(chara.get());
        if (client == nullptr || !client->IsLive() || client == myPlayer_) continue;
        if (!client->IsDead()) AddToVisibleList(*client);
        client->FrameUpdate(seconds);
    }
}

void CCharaMngForCli::UpdateWindowCharas(float seconds) {
    const auto update = [&](int32_t id) {
        if (auto* client = dynamic_cast<CClientBaseChara*>(FindChara(id))) client->FrameUpdate(seconds);
    };
    for (int32_t id = 310000; id <= 310001; ++id) update(id);
    for (int32_t id = 320000; id <= 320003; ++id) update(id);
    for (int32_t id : {320004, 320005, 320006, 320007})
        if (CCharacter* chara = FindChara(id)) chara->Update(seconds);
    for (int32_t id = 320008; id <= 320011; ++id) update(id);
    for (int32_t id : {320012, 320014, 320015, 320016, 320017, 320018})
        if (CCharacter* chara = FindChara(id)) chara->Update(seconds);
    // The preview slots' figures (partner catalogue, mannequins, free shop).
    for (const auto& [slot, preview] : previewSlots_)
        if (auto* client = dynamic_cast<CClientBaseChara*>(FindWindowChara(slot))) client->FrameUpdate(seconds);
}

// A marked target that left (gone, not live or dead) is dropped with the
// attack state that waits on it.
void CCharaMngForCli::CheckMarkedTarget() {
    const int32_t target = GetMarkedTargetId();
    if (target == -1 || myPlayer_ == nullptr) return;
    const auto* chara = dynamic_cast<const CClientBaseChara*>(FindChara(target));
    if (chara != nullptr && chara->IsLive() && !chara->IsDead()) return;
    // A target gone or dead ends the fight with it: no attack waits for it,
    // none follows, and its markers go.
    SetAwaitingAttackResult(0);
    SetContinuousAttack(0);
    ClearMarkedTarget();
}

namespace {

// The visible characters nearest the centre first, those as far away as
// each other in the order they were listed. Each distance is worked out
// once, and nothing is allocated.
void SortVisibleNearestFirst(std::span<CCharacter*> list, const Vector3& centre) {
    struct DistanceKey {
        float distance;
        uint32_t index;
    };
    constexpr size_t kMax = CCharaMngForCli::kVisibleMax;
    if (list.size() > kMax) return;
    std::array<DistanceKey, kMax> keys;
    for (size_t i = 0; i < list.size(); ++i) {
        keys[i] = DistanceKey{Length(list[i]->GetPosition() - centre), static_cast<uint32_t>(i)};
    }
    std::sort(keys.begin(), keys.begin() + static_cast<ptrdiff_t>(list.size()),
              [](const DistanceKey& a, const DistanceKey& b) {
                  return a.distance < b.distance || (!(b.distance < a.distance) && a.index < b.index);
              });
    std::array<CCharacter*, kMax> sorted;
    for (size_t i = 0; i < list.size(); ++i) sorted[i] = list[keys[i].index];
    std::copy(sorted.begin(), sorted.begin() + static_cast<ptrdiff_t>(list.size()), list.begin());
}

}  // namespace

void CCharaMngForCli::ControlMyPlayer(float seconds) {
    CharaFrameRunning() = true;
    visible_.fill(nullptr);
    visibleCount_ = 0;
    UpdateFurniture(seconds);
    for (MapIndex index : {kGolems, kPets, kMonsters, kNpcs}) UpdateKind(index, seconds);
    UpdateCombatNpcs(seconds);
    for (MapIndex index : {kSoulCharas, kTranceCharas, kPlayers}) UpdateKind(index, seconds);
    if (myPlayer_ != nullptr) {
        myPlayer_->SetLive(true);
        myPlayer_->FrameUpdate(seconds);
    }
    UpdateCharaHoverPulse(*this, seconds);
    UpdateWindowCharas(seconds);
    UpdateGuideMarkers();
    const Vector3 centre = myPlayer_ != nullptr ? myPlayer_->GetPosition() : Vector3{};
    SortVisibleNearestFirst(std::span<CCharacter*>(visible_.data(), static_cast<size_t>(visibleCount_)), centre);
    CheckMarkedTarget();
    UpdateTimedItemTexts();
    CCharaLoadManager::Instance().Pump();
}

template <typename Fn>
void CCharaMngForCli::ForEachExtra(Fn&& fn) {
    fn(*placementFurniture_);
    fn(*embeddedCombatNpc_);
    for (auto& chara : monsterCache_.charas) fn(*chara);
    for (auto& chara : combatNpcCache_.charas) fn(*chara);
}

void CCharaMngForCli::CommitLoadedModels() {
    bool committed = false;
    ForEachChara([&committed](CCharacter& chara) { committed |= chara.CommitLoadedModel(); });
    committed |= placementFurniture_->CommitLoadedModel();
    committed |= embeddedCombatNpc_->CommitLoadedModel();
    if (committed) KeepRenderContexts();
}

void CCharaMngForCli::SetPlayerMotionFlags(uint32_t mask) {
    if (mask == hiddenKindMask_) return;
    hiddenKindMask_ = mask;
    const auto replay = [](CClientBaseChara& chara, bool own) {
        if (chara.GetMotion() == 1 && !chara.GetIdleOverride().empty()) {
            const int32_t number = std::atoi(chara.GetIdleOverride().c_str());
            if (own) static_cast<CPlayer&>(chara).PlayActionWithRide(number, 1, true, false);
            else chara.PlayAction(number, 1, true, false, false);
            return;
        }
        chara.PlayMotion(chara.GetMotion(), (chara.GetAnimFlags() & 2) != 0, 0, true, false, false);
    };
    if (myPlayer_ != nullptr) replay(*myPlayer_, true);
    for (auto& [id, chara] : Map(kPlayers))
        if (auto* client = dynamic_cast<CClientBaseChara*>(chara.get())) replay(*client, false);
}

int32_t CCharaMngForCli::RestoreDeviceObjects() {
    ForEachChara([](CCharacter& chara) { chara.RestoreRenderContexts(); });
    ReloadModels(kKindAll);
    placementFurniture_->ReloadIfCardFrame();
    embeddedCombatNpc_->RestoreRenderContexts();
    embeddedCombatNpc_->ReloadModel(kKindAll);
    for (auto& chara : monsterCache_.charas) chara->RestoreRenderContexts();
    for (auto& chara : combatNpcCache_.charas) chara->RestoreRenderContexts();
    static constexpr std::pair<int32_t, int32_t> kShowCodes[] = {
        {310000, 1}, {310001, 1}, {320000, 2}, {320001, 2}, {320002, 2}, {320003, 2}, {320004, 3},
        {320005, 4}, {320006, 5}, {320007, 6}, {320008, 7}, {320009, 8}, {320010, 9}, {320011, 10},
        {320012, 11}, {320013, 16}, {320015, 13}, {320016, 14}, {320018, 17}};
    for (const auto& [id, code] : kShowCodes)
        if (CCharacter* chara = FindByIdAndMask(id, kKindWindowCharas)) chara->SetShowFlag(code);
    // Both try-on characters now carry the preview's code: the one the
    // active try-on window does not show is hidden again.
    ShowPreviewPair(TryOnPair().activeShowsSeat && TryOnPair().activeShowsSeat());
    ringEmblems_.ReloadLoaded();
    return 1;
}

int32_t CCharaMngForCli::InvalidateDeviceObjects() {
    ForEachChara([](CCharacter& chara) { chara.ReleaseRenderContexts(); });
    CharaContextCache().clear();
    // Furniture on the field drops its card picture (the restore's reload
    // brings it back); furniture out of it has only its contexts to lose.
    for (auto& [id, chara] : Map(kFurniture)) {
        auto* furniture = dynamic_cast<CFurniture*>(chara.get());
        if (furniture == nullptr) continue;
        if (furniture->IsLive() || (furniture->GetValues().placed != 0 && furniture->IsHidden()))
            furniture->ReleaseIrisTexture();
        else
            furniture->ReleaseRenderContexts();
    }
    if (auto* seat = dynamic_cast<CFurniture*>(FindByIdAndMask(310001, kKindWindowCharas)))
        seat->ReleaseIrisTexture();
    placementFurniture_->ReleaseIrisTexture();
    ForEachExtra([](CCharacter& chara) { chara.ReleaseRenderContexts(); });
    // The long-range gauge's sprite is a draw object of its own and drops
    // its textures on the same broadcast.
    ringEmblems_.ReleaseTextures();
    CharaContextCache().clear();
    return 1;
}

int32_t CCharaMngForCli::DeleteDeviceObjects() {
    // Unloading touches the staging sets: no reload may run meanwhile.
    ScopedContainerLock lock;
    ForEachChara([](CCharacter& chara) { chara.CCharacter::Release(); });
    ForEachExtra([](CCharacter& chara) { chara.CCharacter::Release(); });
    CharaContextCache().clear();
    return 1;
}

namespace {
void UploadMainCameraConstants();
}  // namespace

void CCharaMngForCli::DrawCharacters(CharaDrawCollector collector, void* context) {
    // The window previews and the preview slots go first, into their own targets.
    DrawWindowPreviews();
    dxModelDrawList& list = CharaModelDrawList();
    const dxCamera& camera = GetMainCamera().GetViewRecord();
    // The translucent list is this pass's: a scene that draws no pass 5
    // must not leave models behind that a later scene's pass 5 would draw
    // after their characters are gone.
    CharaTranslucentDrawList().Clear();
    const CharaPassLists lists{list, CharaTranslucentDrawList(), camera.position};
    if (collector != nullptr) {
        collector(list, context);
    } else {
        QueueFieldCharacters(*this, lists);
        // The map's scene-script models join the pass.
        HscScriptList::Instance().Draw(1, camera.position,
                                       HscDrawLists{nullptr, &CharaTranslucentDrawList(), &list});
    }
    ::DrawCharacters();
    // The furniture of the second pass is shaded like the map's objects.
    QueueFieldFurniture(*this, lists, 1);
    if (list.Count() == 0) return;
    UploadMainCameraConstants();
    list.queue.callback = SetSceneryMipFilter;
    list.Flush(nullptr);
    list.queue.callback = nullptr;
    list.Clear();
}

void CCharaMngForCli::PrepareShadowPass(const Vector3& lightPoint) {
    CCamera& camera = GetMainCamera();
    Vector3 focus = myPlayer_ != nullptr ? myPlayer_->GetPosition() : camera.GetTargetPtr();
    camera.LiftShadowFocus(&focus);
    camera.SetupShadowCamera(focus, &lightPoint);
    shadowView_ = camera.shadowView;
    CShadowedModel::SetShadowViewMatrix(camera.shadowView);
    CShadowedModel::SetShadowProjMatrix(camera.shadowProj);
}

// Without a manager there is nothing to prepare; after the passes the
// finished loads are swapped in.
void CharaMngPreDraw() {}
void CharaMngPostDraw() {
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) manager->CommitLoadedModels();
}


namespace {
namespace gfx = platform::gfx;

dxModelDrawList MakeCharaDrawList() {
    dxModelDrawList made;
    made.Reserve(kCharaDrawListModels, kCharaDrawListLods);
    return made;
}

}  // namespace

dxModelDrawList& CharaModelDrawList() {
    static dxModelDrawList list = MakeCharaDrawList();
    return list;
}

dxModelDrawList& CharaTranslucentDrawList() {
    static dxModelDrawList list = MakeCharaDrawList();
    return list;
}

namespace {

// Outlines as the manager's outline mode asks (on without a manager).
bool OutlinesOn() {
    const CCharaMngForCli* manager = CCharaMngForCli::Get();
    return manager == nullptr || manager->GetOutlineMode() == 2;
}

void UploadMainCameraConstants() {
    const dxCamera& camera = GetMainCamera().GetViewRecord();
    SetCommonShaderConstants(camera.nearZ, camera.farZ);
}

}  // namespace

// The models the characters added this frame, nearest first, with the toon
// ramp, the outlines as set and the map's fog, under the field camera's
// depth range; the list is emptied for the next frame. The state is set
// even when nothing is queued.
void DrawCharacters() {
    dxModelDrawList& list = CharaModelDrawList();
    // Without a device the models still go through the list (its callback
    // sees them) but no state is set.
    const bool device = GetDeviceWrapper() != nullptr && GetEngineDevice() != nullptr;
    if (device) {
        SetToonStageStates();
        SetRenderStateCached(gfx::D3DRS_MULTISAMPLEANTIALIAS, 1);
        SetRenderStateCached(gfx::D3DRS_DITHERENABLE, 0);
        ApplyToonOutline(OutlinesOn());
        ApplyMapFog();
    }
    UploadMainCameraConstants();
    list.queue.callback = OpaqueCharaStateHook;
    list.queue.flags = 0;
    list.Flush(nullptr);
    list.queue.callback = nullptr;
    if (device) SetRenderStateCached(gfx::D3DRS_MULTISAMPLEANTIALIAS, 0);
    list.Clear();
}

// The translucent characters of this frame, drawn twice: their depth
// (no outlines, no fog), then their colour blended over what is behind them
// in the order of the depth pass; the list is emptied for the next frame.
void DrawCharactersTranslucent() {
    dxModelDrawList& list = CharaTranslucentDrawList();
    if (list.Count() == 0) return;
    ApplyToonOutline(false);
    SetRenderStateCached(gfx::D3DRS_FOGENABLE, 0);
    UploadMainCameraConstants();
    list.queue.callback = DepthOnlyPassHook;
    list.Flush(nullptr);
    ApplyToonOutline(OutlinesOn());
    list.queue.callback = TransColorPassHook;
    list.flags |= dxModelDrawList::kInsertionOrder;
    list.Flush(nullptr);
    list.flags &= ~dxModelDrawList::kInsertionOrder;
    list.queue.callback = nullptr;
    SetRenderStateCached(gfx::D3DRS_ZWRITEENABLE, 1);
    SetRenderStateCached(gfx::D3DRS_ALPHABLENDENABLE, 0);
    SetRenderStateCached(gfx::D3DRS_COLORWRITEENABLE, 0xF);
    list.Clear();
}
void DrawCharactersPass(int32_t) {}
bool CLogoutGolem::ReloadModel() {
    modelLoaded_ = !parts_.empty() && !GetModel()->parts.empty();
    if (!parts_.empty() && !modelLoaded_) WriteClientLog(u"golem model from its parts description: not built\n", 1, 0);
    return modelLoaded_;
}
