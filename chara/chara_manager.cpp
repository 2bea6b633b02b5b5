#include "chara/chara_manager.h"

#include "chara/chara_mng_services.h"

#include <algorithm>
#include <cmath>

#include "core/fs/client_log.h"
#include "core/thread/lock_manager.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/model_draw.h"
#include "platform/gfx/d3d_constants.h"
#include "field/camera.h"
#include "field/ground_attribute.h"

namespace {


constexpr float kRangeUnit = 100.0f;
constexpr float kFadeInSeconds = 0.7f;
constexpr float kDirectionStep = 45.0f;

// The maps in the order of FindChara.
constexpr CCharacterManager::MapIndex kFindOrder[] = {
    CCharacterManager::kPlayers,    CCharacterManager::kNpcs,         CCharacterManager::kMonsters,
    CCharacterManager::kPets,       CCharacterManager::kGolems,       CCharacterManager::kFurniture,
    CCharacterManager::kRidePets,   CCharacterManager::kCombatNpcs,   CCharacterManager::kSoulCharas,
    CCharacterManager::kTranceCharas, CCharacterManager::kWindowCharas};

// The maps in the order of the masked search (window characters apart).
constexpr CCharacterManager::MapIndex kMaskOrder[] = {
    CCharacterManager::kPlayers,  CCharacterManager::kMonsters,   CCharacterManager::kNpcs,
    CCharacterManager::kPets,     CCharacterManager::kGolems,     CCharacterManager::kFurniture,
    CCharacterManager::kRidePets, CCharacterManager::kCombatNpcs, CCharacterManager::kSoulCharas,
    CCharacterManager::kTranceCharas};

// The maps a pick walks.
constexpr CCharacterManager::MapIndex kPickOrder[] = {
    CCharacterManager::kPlayers, CCharacterManager::kMonsters,   CCharacterManager::kNpcs,
    CCharacterManager::kPets,    CCharacterManager::kGolems,     CCharacterManager::kCombatNpcs,
    CCharacterManager::kSoulCharas, CCharacterManager::kTranceCharas};

bool IsLive(const CCharacter& chara) {
    const auto* client = dynamic_cast<const CClientBaseChara*>(&chara);
    return client == nullptr || client->IsLive();
}

bool InRange(int32_t id, int32_t low, int32_t high) { return id >= low && id <= high; }

}  // namespace

uint32_t ObjectIdToKindMask(int32_t id) {
    if (InRange(id, 1, 9999)) return kKindPlayers;
    if (InRange(id, 10000, 19999)) return kKindMonsters;
    if (InRange(id, 20000, 29999)) return kKindPets;
    if (InRange(id, 40000, 49999)) return kKindGolems;
    if (InRange(id, 110000, 119999)) return kKindCombatNpcs;
    if (InRange(id, 60000, 69999) || InRange(id, 80000, 89999)) return kKindFurniture;
    if (InRange(id, 300000, 309999)) return kKindRidePets;
    if (InRange(id, 310000, 329999)) return kKindWindowCharas;
    if (InRange(id, 400000, 409999)) return kKindSoulCharas;
    if (InRange(id, 410000, 449999)) return kKindTranceCharas;
    if (id == -1000) return kKindFurniture;
    if (id == -2000) return kKindCombatNpcs;
    if (id >= 10000000) return kKindNpcs;
    return 0;
}

// ---- CCharacterManager ----

uint32_t CCharacterManager::MapKindMask(MapIndex index) {
    static constexpr uint32_t kMasks[kMapCount] = {kKindPlayers,    kKindMonsters,      kKindNpcs,
                                                   kKindPets,       kKindGolems,        kKindFurniture,
                                                   kKindRidePets,   kKindCombatNpcs,    kKindSoulCharas,
                                                   kKindTranceCharas, kKindWindowCharas};
    return kMasks[index];
}

CCharacter* CCharacterManager::FindByIdAndMask(int32_t id, uint32_t mask) const {
    for (MapIndex index : kMaskOrder) {
        if ((MapKindMask(index) & mask) == 0) continue;
        const auto it = maps_[index].find(id);
        if (it != maps_[index].end()) return it->second.get();
    }
    const auto it = maps_[kWindowCharas].find(id);
    return it == maps_[kWindowCharas].end() ? nullptr : it->second.get();
}

void CCharacterManager::DeleteById(int32_t id, uint32_t mask) {
    LockKeeper_Container lock;
    for (MapIndex index : kMaskOrder) {
        if ((MapKindMask(index) & mask) == 0) continue;
        auto it = maps_[index].find(id);
        if (it == maps_[index].end()) continue;
        it->second->Release();
        maps_[index].erase(it);
        return;
    }
    auto it = maps_[kWindowCharas].find(id);
    if (it == maps_[kWindowCharas].end()) return;
    it->second->Release();
    maps_[kWindowCharas].erase(it);
}

void CCharacterManager::DeleteAll() {
    LockKeeper_Container lock;
    for (CharaMap& map : maps_) map.clear();
}

void CCharacterManager::EraseFrom(CharaMap& map, int32_t keep) {
    LockKeeper_Container lock;
    for (auto it = map.begin(); it != map.end();) it = it->first == keep ? std::next(it) : map.erase(it);
}

void CCharacterManager::ReloadModels(uint32_t mask) {
    for (int32_t i = 0; i < kMapCount; ++i) {
        if ((MapKindMask(static_cast<MapIndex>(i)) & mask) == 0) continue;
        for (auto& [id, chara] : maps_[static_cast<size_t>(i)]) chara->ReloadModel(0xFFFFFFFFu);
    }
}

bool CCharacterManager::RayTest(const CCharacter& chara, const Vector3& origin, const Vector3& direction,
                                float* distance, bool nearerOnly) const {
    const CToonModel* body = chara.GetModel();
    const dxRay ray{origin, direction};
    for (uint32_t i = 0; i < body->CollisionBoxCount(); ++i) {
        dxAABox box;
        dxRayHit hit;
        if (!body->GetCollisionBoxBounds(i, &box) || !IntersectRayBoxEntry(ray, box, &hit)) continue;
        if (nearerOnly && !(hit.distance < *distance)) return false;
        *distance = hit.distance;
        return true;
    }
    return false;
}

CCharacter* CCharacterManager::PickChara(const Vector3& origin, const Vector3& direction, uint32_t mask,
                                         uint32_t* kind, float* distance) const {
    CCharacter* best = nullptr;
    uint32_t bestKind = 0;
    float nearest = 0;
    for (MapIndex index : kPickOrder) {
        if ((MapKindMask(index) & mask) == 0) continue;
        for (const auto& [id, chara] : maps_[index]) {
            if (!RayTest(*chara, origin, direction, &nearest, best != nullptr)) continue;
            best = chara.get();
            bestKind = MapKindMask(index);
        }
    }
    if (kind) *kind = bestKind;
    if (distance && best) *distance = nearest;
    return best;
}

// ---- CCharaMngForCli ----

bool CCharaMngForCli::Create() {
    if (Instance() != nullptr) return false;
    Instance() = new CCharaMngForCli();
    return true;
}

void CCharaMngForCli::Destroy() {
    delete Instance();
    Instance() = nullptr;
}

CCharaMngForCli::~CCharaMngForCli() {
    if (myPlayer_ != nullptr && GetMyPlayer() == myPlayer_) SetMyPlayer(nullptr);
    DeleteAll();
}


CClientBaseChara* CCharaMngForCli::FindLive(MapIndex index, int32_t id) const {
    const CharaMap& map = Map(index);
    const auto it = map.find(id);
    if (it == map.end()) return nullptr;
    auto* chara = dynamic_cast<CClientBaseChara*>(it->second.get());
    return chara != nullptr && chara->IsLive() ? chara : nullptr;
}

CCharacter* CCharaMngForCli::FindChara(int32_t id) const {
    for (MapIndex index : kFindOrder) {
        const auto it = Map(index).find(id);
        if (it == Map(index).end()) continue;
        return IsLive(*it->second) ? it->second.get() : nullptr;
    }
    return nullptr;
}

CPlayer* CCharaMngForCli::FindPlayer(int32_t id) const { return dynamic_cast<CPlayer*>(FindLive(kPlayers, id)); }

CPlayer* CCharaMngForCli::FindOtherPlayer(int32_t id) const {
    return id == myPlayerId_ ? nullptr : FindPlayer(id);
}

CPlayer* CCharaMngForCli::FindPlayerByCharaId(int32_t charaId) const {
    for (const auto& [id, chara] : Map(kPlayers)) {
        auto* player = dynamic_cast<CPlayer*>(chara.get());
        if (player != nullptr && player->IsLive() && player->GetCharaId() == charaId) return player;
    }
    return nullptr;
}

template <typename T>
T* CCharaMngForCli::GetOrCreate(MapIndex index, int32_t id) {
    CharaMap& map = Map(index);
    auto it = map.find(id);
    if (it != map.end()) return dynamic_cast<T*>(it->second.get());
    auto made = std::make_unique<T>();
    T* raw = made.get();
    map.emplace(id, std::move(made));
    return raw;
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
    CPlayer* player = GetOrCreate<CPlayer>(kPlayers, id);
    if (player == nullptr) return false;
    ResetForRecord(*player, id);
    player->SetBaseInfo(name, race, form, sex, face, hair, hairColour, secondHair, secondHairColour);
    player->SetName(name.substr(0, 18));
    player->PlayMotion(1, true, 0, true, false, false);
    PlaceOnCell(*player, cellX, cellY);
    const float degrees = static_cast<float>(static_cast<int8_t>(direction)) * kDirectionStep;
    player->SetCharaDirection(degrees, false);
    player->Update(0.0f);
    player->StartFade(1, kFadeInSeconds);
    return true;
}

bool CCharaMngForCli::CreateMyPlayer(int32_t id, const std::u16string& name, const std::array<uint8_t, 12>& c8,
                                     const std::array<int16_t, 12>& c16, uint32_t valueA, uint32_t valueB,
                                     uint8_t byte, int32_t cellX, int32_t cellY) {
    if (myPlayerId_ >= 0) return true;
    CharaMap& players = Map(kPlayers);
    if (players.contains(id)) return false;
    auto made = std::make_unique<CMyPlayerChara>();
    CMyPlayerChara* me = made.get();
    players.emplace(id, std::move(made));
    myPlayerId_ = id;
    myPlayer_ = me;
    SetMyPlayer(me);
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
}

void CCharaMngForCli::RemoveAllPlayers() { EraseFrom(Map(kPlayers), myPlayerId_); }

void CCharaMngForCli::MapChangeReset(int32_t) {
    ClearHoverPick();
    RemoveAllPlayers();
    for (MapIndex index : {kMonsters, kNpcs, kPets, kGolems, kFurniture, kRidePets, kCombatNpcs, kSoulCharas,
                           kTranceCharas})
        EraseFrom(Map(index), -1);
    visible_.fill(nullptr);
    visibleCount_ = 0;
    hiddenKindMask_ = 0;
}

namespace {
int32_t g_logoutResets = 0;
}  // namespace

// The shell's reset at logout (kept beside the manager: whoever calls it
// links the manager anyway).
void ResetCharaMng() {
    ++g_logoutResets;
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) manager->ResetAtLogout();
}
int32_t GetCharaMngResets() { return g_logoutResets; }

void CCharaMngForCli::ResetAtLogout() {
    DeleteMyPlayer();
    MapChangeReset(0);
}

bool CCharaMngForCli::PlaceMyPlayer(int32_t cellX, int32_t cellY, int32_t directionCode) {
    if (myPlayer_ == nullptr) return false;
    myPlayer_->ReturnToIdle();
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

int32_t CCharaMngForCli::PickPlayer(const dxRay& ray) const {
    const CCharacter* hit = PickChara(ray.origin, ray.direction, kKindPlayers, nullptr, nullptr);
    return hit != nullptr ? hit->GetObjectIdSigned() : -1;
}

void CCharaMngForCli::AddToHoverPick(CCharacter* chara) {
    if (chara == nullptr || hoverCount_ >= kHoverMax) return;
    const auto end = hover_.begin() + hoverCount_;
    if (std::find(hover_.begin(), end, chara) != end) return;
    hover_[static_cast<size_t>(hoverCount_++)] = chara;
}

void CCharaMngForCli::TryPickChara(CCharacter& chara, const dxRay* ray) {
    auto* client = dynamic_cast<CClientBaseChara*>(&chara);
    if (client == nullptr || !client->IsLive() || client->IsDead() || !client->IsDrawReady() ||
        client->IsHiddenByState())
        return;
    if (ray != nullptr && !chara.GetModel()->IntersectRay(*ray)) return;
    AddToHoverPick(&chara);
}

CCharacter* CCharaMngForCli::GetHoverPick(int32_t index) const {
    return index >= 0 && index < hoverCount_ ? hover_[static_cast<size_t>(index)] : nullptr;
}

int32_t CCharaMngForCli::GetHoverPickId(int32_t index) const {
    const CCharacter* chara = GetHoverPick(index);
    return chara != nullptr ? chara->GetObjectIdSigned() : 0;
}

uint32_t CCharaMngForCli::KindOf(const CCharacter& chara) const {
    const int32_t id = chara.GetObjectIdSigned();
    const uint32_t mask = ObjectIdToKindMask(id);
    if (mask != kKindPlayers) return mask;
    return id == myPlayerId_ ? kKindOwnPlayer : kKindOtherPlayer;
}

int32_t CCharaMngForCli::FindPickedByKinds(uint32_t mask) const {
    for (int32_t i = 0; i < hoverCount_; ++i) {
        const CCharacter& chara = *hover_[static_cast<size_t>(i)];
        if ((KindOf(chara) & mask) != 0) return chara.GetObjectIdSigned();
    }
    return 0;
}

int32_t CCharaMngForCli::PickFirstUnderRay(const dxRay& ray) {
    ClearHoverPick();
    for (MapIndex index : {kPlayers, kNpcs, kMonsters, kPets, kGolems, kCombatNpcs})
        for (auto& [id, chara] : Map(index)) TryPickChara(*chara, &ray);
    const Vector3 eye = GetMainCamera().GetViewRecord().position;
    std::stable_sort(hover_.begin(), hover_.begin() + hoverCount_, [&](CCharacter* a, CCharacter* b) {
        return Length(a->GetPosition() - eye) < Length(b->GetPosition() - eye);
    });
    return hoverCount_ > 0 ? hover_[0]->GetObjectIdSigned() : -1;
}

void CCharaMngForCli::AddToVisibleList(CCharacter& chara) {
    if (myPlayer_ == nullptr) return;
    const float d = Length(chara.GetPosition() - myPlayer_->GetPosition());
    if (d < renderMin_ * kRangeUnit || d > renderMax_ * kRangeUnit || visibleCount_ >= kVisibleMax) return;
    visible_[static_cast<size_t>(visibleCount_++)] = &chara;
}

void CCharaMngForCli::ControlMyPlayer(float seconds) {
    visible_.fill(nullptr);
    visibleCount_ = 0;
    for (MapIndex index : {kFurniture, kGolems, kPets, kMonsters, kNpcs, kCombatNpcs, kSoulCharas, kTranceCharas,
                           kPlayers}) {
        for (auto& [id, chara] : Map(index)) {
            auto* client = dynamic_cast<CClientBaseChara*>(chara.get());
            if (client == nullptr || !client->IsLive() || client == myPlayer_) continue;
            if (!client->IsDead()) AddToVisibleList(*client);
            client->FrameUpdate(seconds);
        }
    }
    if (myPlayer_ != nullptr) {
        myPlayer_->SetLive(true);
        myPlayer_->FrameUpdate(seconds);
    }
    for (auto& [id, chara] : Map(kWindowCharas)) {
        auto* client = dynamic_cast<CClientBaseChara*>(chara.get());
        if (client != nullptr && client->IsLive()) client->FrameUpdate(seconds);
    }
    const Vector3 centre = myPlayer_ != nullptr ? myPlayer_->GetPosition() : Vector3{};
    std::stable_sort(visible_.begin(), visible_.begin() + visibleCount_, [&](CCharacter* a, CCharacter* b) {
        return Length(a->GetPosition() - centre) < Length(b->GetPosition() - centre);
    });
}

void CCharaMngForCli::CommitLoadedModels() {
    ForEachChara([](CCharacter& chara) { chara.CommitLoadedModel(); });
}

void CCharaMngForCli::QueueCharacter(CCharacter& chara, dxModelDrawList& list, const Vector3& eye) const {
    auto* client = dynamic_cast<CClientBaseChara*>(&chara);
    if (client == nullptr || !client->IsLive() || !client->IsDrawReady() || client->IsHiddenByState()) return;
    if (client->GetAlpha() < 0.001f) return;
    chara.AddToDrawList(client->GetAlpha() < kCharaTranslucentBelow ? CharaTranslucentDrawList() : list, eye);
}

void CCharaMngForCli::DrawCharacters(CharaDrawCollector collector, void* context) {
    dxModelDrawList& list = CharaModelDrawList();
    const dxCamera& camera = GetMainCamera().GetViewRecord();
    if (collector != nullptr) {
        collector(list, context);
    } else {
        constexpr uint32_t kHiddenBits[kMapCount] = {0x4, 0x10, 0x20, 0x8, 0x40, 0, 0x400, 0x200, 0x1, 0x8, 0};
        for (int32_t i = 0; i < kWindowCharas; ++i) {
            for (auto& [id, chara] : Map(static_cast<MapIndex>(i))) {
                const uint32_t bit = id == myPlayerId_ ? 0x1 : kHiddenBits[i];
                if ((hiddenKindMask_ & bit) == 0) QueueCharacter(*chara, list, camera.position);
            }
        }
    }
    ::DrawCharacters();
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
bool g_charaLoadingAllowed = true;
}  // namespace

// Models load on the main thread as they are asked for; stopping has no
// thread to wait for.
void CCharaLoadManager::StopAndWait() { g_charaLoadingAllowed = false; }
void CCharaLoadManager::AllowLoading() { g_charaLoadingAllowed = true; }
bool CCharaLoadManager::IsLoadingAllowed() { return g_charaLoadingAllowed; }

namespace {
namespace gfx = platform::gfx;

dxModelDrawList MakeCharaDrawList() {
    dxModelDrawList made;
    made.Reserve(kCharaDrawListModels, kCharaDrawListLods);
    return made;
}

// Pass set-ups of the translucent pass: depth only, then colour over it
// without writing depth.
void DepthOnlyPassHook(const dxContextPasses&, uint32_t, uint32_t) {
    SetRenderStateCached(gfx::D3DRS_COLORWRITEENABLE, 0);
}

void TransColourPassHook(const dxContextPasses&, uint32_t, uint32_t) {
    SetRenderStateCached(gfx::D3DRS_COLORWRITEENABLE, 0xF);
    SetRenderStateCached(gfx::D3DRS_ZWRITEENABLE, 0);
    SetRenderStateCached(gfx::D3DRS_ALPHABLENDENABLE, 1);
    SetRenderStateCached(gfx::D3DRS_SRCBLEND, gfx::D3DBLEND_SRCALPHA);
    SetRenderStateCached(gfx::D3DRS_DESTBLEND, gfx::D3DBLEND_INVSRCALPHA);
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

// The models the characters added this frame, nearest first, under the
// field camera's depth range; the list is emptied for the next frame.
void DrawCharacters() {
    dxModelDrawList& list = CharaModelDrawList();
    if (list.Count() == 0) return;
    const dxCamera& camera = GetMainCamera().GetViewRecord();
    SetCommonShaderConstants(camera.nearZ, camera.farZ);
    list.Flush(nullptr);
    list.Clear();
}

// The translucent characters of this frame, drawn twice: their depth, then
// their colour blended over what is behind them in the order of the depth
// pass; the list is emptied for the next frame.
void DrawCharactersTranslucent() {
    namespace gfx = platform::gfx;
    dxModelDrawList& list = CharaTranslucentDrawList();
    if (list.Count() == 0) return;
    const dxCamera& camera = GetMainCamera().GetViewRecord();
    SetCommonShaderConstants(camera.nearZ, camera.farZ);
    list.queue.callback = DepthOnlyPassHook;
    list.Flush(nullptr);
    list.queue.callback = TransColourPassHook;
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
void DrawNamePlates() {}

bool CGolem::ReloadModel() {
    modelLoaded_ = !parts_.empty() && !GetModel()->parts.empty();
    if (!parts_.empty() && !modelLoaded_) WriteClientLog(u"golem model from its parts description: not built\n", 1, 0);
    return modelLoaded_;
}
