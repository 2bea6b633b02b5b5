// Picking characters under the mouse ray, the hover list, and the cell
// line tests of the action rules.
#include "chara/chara_picking.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "services/log/log_lines.h"
#include "services/settings/client_settings.h"
#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/chara_relations.h"
#include "core/text/text_table.h"
#include "engine3d/math3d.h"
#include "field/camera.h"

namespace {

constexpr int32_t kLogSystem = -1;

// The maps a pick walks, with the kind they report.
constexpr CCharacterManager::MapIndex kPickOrder[] = {
    CCharacterManager::kPlayers, CCharacterManager::kMonsters,   CCharacterManager::kNpcs,
    CCharacterManager::kPets,    CCharacterManager::kGolems,     CCharacterManager::kCombatNpcs,
    CCharacterManager::kSoulCharas, CCharacterManager::kTranceCharas};

// The faces belong to the box, so a point exactly on one counts as inside.
bool Inside(const Vector3& p, const dxAABox& box) {
    return p.x >= box.min.x && p.x <= box.max.x && p.y >= box.min.y && p.y <= box.max.y && p.z >= box.min.z &&
           p.z <= box.max.z;
}

// A null ray counts as a hit, which lets a caller apply the state rules of the TryPick methods
// alone; the model is not touched then.
bool RayHits(const CCharacter& chara, const dxRay* ray) { return ray == nullptr || chara.GetModel()->IntersectRay(*ray); }

// The flag is looked for in the low byte of the status word only.
bool HasBlockB(const CClientBaseChara& chara) { return (chara.GetStatusWord(kPickBlockBWord) & 0xFF & kPickBlockB) != 0; }

bool StatusBlocks(const CClientBaseChara& chara, bool withB) {
    if ((chara.GetStatusWord(kPickBlockAWord) & kPickBlockA) != 0) return true;
    return withB && HasBlockB(chara);
}

}  // namespace

// ---- rays ----

bool CCharacterManager::RayTest(const CCharacter& chara, const Vector3& origin, const Vector3& direction,
                                float* distance, bool nearerOnly) const {
    // The boxes are tried in index order and the first one the ray meets settles the result; later
    // boxes are not compared with it. Boxes without bounds are skipped.
    const CToonModel* body = chara.GetModel();
    const dxRay ray{origin, direction};
    for (uint32_t i = 0; i < body->CollisionBoxCount(); ++i) {
        dxAABox box;
        if (!body->GetCollisionBoxBounds(i, &box)) continue;
        dxRayHit hit;
        // A ray that starts inside a box hits at distance 0, since there is no entry point ahead
        // of it to measure.
        if (Inside(origin, box)) hit.distance = 0;
        else if (!IntersectRayBoxEntry(ray, box, &hit)) continue;
        // The distance passed in is the best so far. An equal distance is refused, and the value
        // is left as it was, so the caller's best survives a refusal.
        if (nearerOnly && !(hit.distance < *distance)) return false;
        *distance = hit.distance;
        return true;
    }
    return false;
}

// Keeps the nearest hit over the maps chosen by the mask. Ties go to the character met first, by
// kPickOrder and then by map order. Furniture is not in kPickOrder, so it is found through the
// hover list and not here. With no hit the kind is 0 and the distance is not written.
CCharacter* CCharacterManager::PickChara(const Vector3& origin, const Vector3& direction, uint32_t mask,
                                         uint32_t* kind, float* distance) const {
    CCharacter* best = nullptr;
    uint32_t bestKind = 0;
    float nearest = 0;
    for (MapIndex index : kPickOrder) {
        if ((MapKindMask(index) & mask) == 0) continue;
        for (const auto& [id, chara] : maps_[index]) {
            // Until something is hit there is no best, so nearerOnly is false and the starting 0
            // in nearest is not compared; otherwise no hit could beat it.
            if (!RayTest(*chara, origin, direction, &nearest, best != nullptr)) continue;
            best = chara.get();
            bestKind = MapKindMask(index);
        }
    }
    if (kind) *kind = bestKind;
    if (distance && best) *distance = nearest;
    return best;
}

int32_t CCharaMngForCli::PickPlayer(const dxRay& ray) const {
    const CCharacter* hit = PickChara(ray.origin, ray.direction, kKindPlayers, nullptr, nullptr);
    return hit != nullptr ? hit->GetObjectIdSigned() : -1;
}

// ---- hover list ----

void CCharaMngForCli::AddToHoverPick(CCharacter* chara) {
    // The list has a fixed size and further characters are dropped once it is full. A character
    // already listed is not added again, which matters when picks are collected without a reset or
    // one character is tried twice. The entries are plain pointers and own nothing.
    if (chara == nullptr || hoverCount_ >= kHoverMax) return;
    const auto end = hover_.begin() + hoverCount_;
    if (std::find(hover_.begin(), end, chara) != end) return;
    hover_[static_cast<size_t>(hoverCount_++)] = chara;
}

// The own player's status can stop picks of others altogether. Without an own player nothing is
// blocked.
bool CCharaMngForCli::PickBlockedByOwnPlayer(bool blockB) const {
    return myPlayer_ != nullptr && StatusBlocks(*myPlayer_, blockB);
}

// Also used for combat NPCs. Unlike NPCs, golems and furniture, these are blocked by the own
// player's block B as well as block A. The ray test comes last, after the state checks.
void CCharaMngForCli::TryPickMonster(CClientBaseChara* chara, const dxRay* ray) {
    if (chara == nullptr || !chara->IsLive() || chara->IsDead() || !chara->IsDrawReady()) return;
    if (PickBlockedByOwnPlayer(true) || !RayHits(*chara, ray)) return;
    AddToHoverPick(chara);
}

void CCharaMngForCli::TryPickNpc(CNPC* npc, const dxRay* ray) {
    if (npc == nullptr || !npc->IsLive() || npc->IsDead() || !npc->IsDrawReady() || npc->GetNotSelectable() == 1)
        return;
    if (PickBlockedByOwnPlayer(false) || !RayHits(*npc, ray)) return;
    AddToHoverPick(npc);
}

void CCharaMngForCli::TryPickGolem(CGolem* golem, const dxRay* ray) {
    if (golem == nullptr || !golem->IsLive() || golem->IsDead() || !golem->IsDrawReady()) return;
    if (PickBlockedByOwnPlayer(false) || !RayHits(*golem, ray)) return;
    AddToHoverPick(golem);
}

void CCharaMngForCli::TryPickFurniture(CFurniture* furniture, const dxRay* ray) {
    if (furniture == nullptr || !furniture->IsSelectable() || !furniture->IsLive() || furniture->IsDead() ||
        !furniture->IsDrawReady())
        return;
    if (PickBlockedByOwnPlayer(false) || !RayHits(*furniture, ray)) return;
    AddToHoverPick(furniture);
}

void CCharaMngForCli::TryPickPet(CPet* pet, const dxRay* ray) {
    if (pet == nullptr || !pet->IsLive() || pet->IsDead() || !pet->IsDrawReady() || pet->IsHiddenByState()) return;
    // The pet's own block B hides it, apart from the own player's blocks tested below.
    if (HasBlockB(*pet)) return;
    const uint8_t kind = pet->GetPetKind();
    if (kind == 7 || kind == 16 || kind == 17 || kind == 20 || kind == 24) return;
    if (PickBlockedByOwnPlayer(true) || !RayHits(*pet, ray)) return;
    AddToHoverPick(pet);
}

void CCharaMngForCli::TryPickPlayer(CPlayer* player, const dxRay* ray) {
    // There is no test for death here, unlike the other kinds, so a dead player can still be
    // picked.
    if (player == nullptr || !player->IsLive() || !player->IsDrawReady()) return;
    // The own player is spared the hidden, seat and status tests; being seated on a character is
    // what rules it out.
    if (player == myPlayer_) {
        if (player->IsSeatedOnCharacter()) return;
    } else {
        if (player->IsSeatedOnCharacter() || player->IsHiddenByState() || !player->IsSeatSelectable() ||
            StatusBlocks(*player, true) || PickBlockedByOwnPlayer(true))
            return;
    }
    // A rider is picked by its ride pet's body, which carries it; its own
    // body counts only while the ride pet has no model.
    if (player->IsRiding()) {
        if (const CCharacter* ride = FindByIdAndMask(player->GetRidePetId(), kKindRidePets)) {
            if (RayHits(*ride, ray)) AddToHoverPick(player);
            // Returns whether or not the ride was hit, so a ray that misses the ride cannot pick
            // the rider by its own body. With no model parts the test goes on to the rider's body,
            // and a second add is dropped as a duplicate. A ride that is not found also leaves the
            // rider's body to decide.
            if (!ride->GetModel()->parts.empty()) return;
        }
    }
    if (!RayHits(*player, ray)) return;
    AddToHoverPick(player);
}

void CCharaMngForCli::AddHoverPickById(int32_t id, const dxRay* ray) {
    // The first matching kind in this order decides. If the object is gone or of another type, the
    // lookup or cast gives null, which the TryPick methods turn away.
    const uint32_t flags = GetObjectKindFlags(id);
    if ((flags & kKindPlayers) != 0) TryPickPlayer(FindPlayer(id), ray);
    else if ((flags & kKindNpcs) != 0) TryPickNpc(dynamic_cast<CNPC*>(FindNpc(id)), ray);
    else if ((flags & kKindMonsters) != 0) TryPickMonster(FindMonster(id), ray);
    else if ((flags & (kKindPets | 0x40000)) != 0) TryPickPet(dynamic_cast<CPet*>(FindPet(id)), ray);
    else if ((flags & kKindGolems) != 0) TryPickGolem(dynamic_cast<CGolem*>(FindGolem(id)), ray);
    else if ((flags & kKindFurniture) != 0) TryPickFurniture(dynamic_cast<CFurniture*>(FindFurniture(id)), ray);
    else if ((flags & kKindCombatNpcs) != 0) TryPickMonster(FindCombatNpc(id), ray);
}

void CCharaMngForCli::TryPickChara(CCharacter& chara, const dxRay* ray) {
    // The order of the casts matters. A pet that also passes as a CPlayer must go to the pet
    // rules, and CClientBaseChara must come last because players, pets and furniture are of that
    // type too and would fall under the monster rules.
    if (auto* player = dynamic_cast<CPlayer*>(&chara); player != nullptr && dynamic_cast<CPet*>(&chara) == nullptr)
        TryPickPlayer(player, ray);
    else if (auto* pet = dynamic_cast<CPet*>(&chara)) TryPickPet(pet, ray);
    else if (auto* npc = dynamic_cast<CNPC*>(&chara)) TryPickNpc(npc, ray);
    else if (auto* golem = dynamic_cast<CGolem*>(&chara)) TryPickGolem(golem, ray);
    else if (auto* furniture = dynamic_cast<CFurniture*>(&chara)) TryPickFurniture(furniture, ray);
    else if (auto* client = dynamic_cast<CClientBaseChara*>(&chara)) TryPickMonster(client, ray);
}

CCharacter* CCharaMngForCli::GetHoverPick(int32_t index) const {
    return index >= 0 && index < hoverCount_ ? hover_[static_cast<size_t>(index)] : nullptr;
}

// No entry gives 0 here, whereas PickPlayer and PickFirstUnderRay give -1.
int32_t CCharaMngForCli::GetHoverPickId(int32_t index) const {
    const CCharacter* chara = GetHoverPick(index);
    return chara != nullptr ? chara->GetObjectIdSigned() : 0;
}

// Returns the first match in list order, which is the one nearest the camera once CollectHoverPick
// has sorted the list; 0 when none matches.
int32_t CCharaMngForCli::FindPickedByKinds(uint32_t mask) const {
    for (int32_t i = 0; i < hoverCount_; ++i) {
        const CCharacter& chara = *hover_[static_cast<size_t>(i)];
        if ((GetObjectKindFlags(chara.GetObjectIdSigned()) & mask) != 0) return chara.GetObjectIdSigned();
    }
    return 0;
}

// Without reset the earlier entries stay and are sorted together with the new ones. The size limit
// applies while collecting, before the sort.
void CCharaMngForCli::CollectHoverPick(const dxRay& ray, bool reset) {
    if (reset) ClearHoverPick();
    for (MapIndex index : {kPlayers, kNpcs, kMonsters, kPets, kGolems, kFurniture, kCombatNpcs})
        for (auto& [id, chara] : Map(index)) TryPickChara(*chara, &ray);
    const Vector3 eye = GetMainCamera().GetViewRecord().position;
    // The order is by distance from the camera to the character's position, not to the point where
    // the ray meets its body. Equal distances keep the order of collection.
    std::stable_sort(hover_.begin(), hover_.begin() + hoverCount_, [&](CCharacter* a, CCharacter* b) {
        return Length(a->GetPosition() - eye) < Length(b->GetPosition() - eye);
    });
}

int32_t CCharaMngForCli::PickFirstUnderRay(const dxRay& ray) {
    CollectHoverPick(ray, true);
    return hoverCount_ > 0 ? hover_[0]->GetObjectIdSigned() : -1;
}

CPlayer* CCharaMngForCli::FindSignBoardPlayerAt(int32_t x, int32_t y, int32_t excludedId) const {
    if (GetClientSettings().block.SignBoardComment != 0) return nullptr;
    const CharaMap& players = Map(kPlayers);
    // Walks the map backwards, so where boards overlap the last player in map order is found.
    for (auto it = players.rbegin(); it != players.rend(); ++it) {
        auto* player = dynamic_cast<CPlayer*>(it->second.get());
        if (player == nullptr || player->GetSeatHostId() >= 0 || player->GetSignBoardText().empty() ||
            player->GetBoardToggle() != 1 || player->GetObjectIdSigned() == excludedId)
            continue;
        const CPlayer::BoardRect& r = player->GetBoardRect();
        // The edges do not count: a board from 10 to 50 is hit from 11 to 49, and an empty
        // rectangle is never hit.
        if (r.left < x && x < r.right && r.top < y && y < r.bottom) return player;
    }
    return nullptr;
}

// ---- cell tests ----

bool InRange(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t range) {
    return x1 - range <= x2 && x2 <= x1 + range && y1 - range <= y2 && y2 <= y1 + range;
}

bool CellLineWalkable(int32_t x0, int32_t y0, int32_t x1, int32_t y1, CellPos* out, bool testEnd, bool report) {
    const int32_t dx = std::abs(x1 - x0);
    const int32_t dy = std::abs(y1 - y0);
    const int32_t sx = x1 >= x0 ? 1 : -1;
    const int32_t sy = y1 >= y0 ? 1 : -1;
    const bool alongX = dx >= dy;
    const int32_t longer = alongX ? dx : dy;
    const int32_t shorter = alongX ? dy : dx;
    // The error starts at minus the longer side, and a side step is due when it rises above 0.
    // From (0,0) to (4,2) it starts at -4 and gains 4 a step: it is 0 after the first, then 4,
    // which moves y and takes off 8. The cells are (0,0), (1,0), (2,1), (3,1), (4,2).
    int32_t error = -longer;
    int32_t x = x0;
    int32_t y = y0;
    bool ok = true;
    for (int32_t step = 0; step <= longer; ++step) {
        const bool isEnd = step == longer;
        // The start cell is tested too, unless it is also the end and testEnd is false.
        if ((!isEnd || testEnd) && !IsCharaCellWalkable(x, y)) {
            ok = false;
            break;
        }
        // Written after the test, so a blocked cell is not reported; if the start itself is
        // blocked, out keeps the caller's value. With testEnd false the end cell is written
        // untested.
        if (out != nullptr) *out = CellPos{x, y};
        if (isEnd) break;
        error += 2 * shorter;
        if (error > 0) {
            error -= 2 * longer;
            if (alongX) y += sy;
            else x += sx;
        }
        if (alongX) x += sx;
        else y += sy;
    }
    if (!ok && report) AddLogMessage(kLogSystem, LookupTextF("%s", "GAME_SMSG_PHISBATTLE_LOOK_ERR").c_str());
    return ok;
}

bool FindApproachCell(int32_t sx, int32_t sy, int32_t tx, int32_t ty, int32_t range, int32_t width, int32_t height,
                      CellPos* out) {
    *out = CellPos{sx, sy};
    // Keyed by distance, so the first entry is the nearest cell, and a cell at an equal distance
    // replaces the earlier one.
    std::map<double, CellPos> candidates;
    for (int32_t x = tx - range; x <= tx + range; ++x) {
        for (int32_t y = ty - range; y <= ty + range; ++y) {
            if (x < 0 || x >= width || y < 0 || y >= height) continue;
            // The end cell is tested as well, since the character is to stand there. From (0,0) to
            // a target at (5,0) with range 1 on open ground, (4,0) wins at distance 4. A walkable
            // start already in range wins at distance 0.
            if (!CellLineWalkable(sx, sy, x, y, nullptr, true, false)) continue;
            const double d = std::sqrt(double(sx - x) * (sx - x) + double(sy - y) * (sy - y));
            candidates[d] = CellPos{x, y};
        }
    }
    if (candidates.empty()) return false;
    *out = candidates.begin()->second;
    return true;
}
