// Seats, riding, carried and linked characters of a client character, the
// tests built on them that decide what is shown, the model reload job, and
// releasing and leaving.
#include <cmath>
#include <cstdio>

#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/chara_world.h"
#include "chara/client_chara.h"
#include "chara/partner_tables.h"
#include "core/thread/job_manager.h"
#include "core/thread/lock_manager.h"
#include "effect/effect_manager.h"
#include "engine3d/model_queries.h"
#include "field/camera.h"
#include "field/ingame_view.h"

namespace {

// Added to the owner's object id by link slot, so an owner with id 25 gets 430025 for slot 2. The
// steps of 10000 keep the four slots of one owner apart.
constexpr int32_t kTranceBase[4] = {410000, 420000, 430000, 440000};

bool HasBone(const dxModel* model, const std::string& name) {
    return model != nullptr && !name.empty() && model->skeleton.FindBone(name) >= 0;
}

// The world position of a bone of the character's body, or false without it.
bool BonePoint(const CClientBaseChara* chara, const std::string& bone, Vector3* out) {
    // On failure the output is left untouched. GetOverheadPoint relies on this: it fills in a
    // fallback point first and can then ignore the result.
    if (chara == nullptr || !HasBone(chara->GetModel(), bone)) return false;
    BoneTransform pose;
    GetModelBoneTransform(pose, *chara->GetModel(), bone.c_str());
    *out = pose.position;
    return true;
}

// Where a passenger's overhead point sits beside a host that has no seat
// bone for it: across the screen and up, by seat 0..3.
constexpr float kPassengerSide[4] = {-100.0f, 100.0f, 100.0f, -100.0f};
constexpr float kPassengerHeight[4] = {112.0f, 112.0f, 48.0f, 48.0f};

// The camera's right on the ground plane (the view's first column).
Vector3 CameraRight() {
    const Matrix4& view = GetMainCamera().GetViewMatrix();
    const Vector3 right{view.m[0][0], 0.0f, view.m[2][0]};
    const float length = std::sqrt(right.x * right.x + right.z * right.z);
    // The length is zero when the right axis has no ground part. The fixed X axis then avoids a
    // division by zero.
    return length > 0.0f ? Vector3{right.x / length, 0.0f, right.z / length} : Vector3{1.0f, 0.0f, 0.0f};
}

}  // namespace

// Turns a zero-based seat into a one-based bone name: 0 gives s_chara1 and 3 gives s_chara4. Any
// other index, such as the 255 of an empty seat, gives an empty name, which HasBone reports as
// missing.
std::string CClientBaseChara::CharaSeatBone(int32_t index) {
    if (index < 0 || index > 3) return std::string();
    return "s_chara" + std::to_string(index + 1);
}

// Numbered differently from CharaSeatBone: seat 0 is the plain s_chara and seat 2 is s_chara2, not
// s_chara3. The highest seat is 4 on ride-type furniture and 9 on the rest.
std::string CClientBaseChara::FurnitureSeatBone(bool rideType, int32_t index) {
    if (index < 0 || index > (rideType ? 4 : 9)) return std::string();
    return index == 0 ? std::string("s_chara") : "s_chara" + std::to_string(index);
}

// ---- riding ----

bool CClientBaseChara::IsRiding() const {
    // Looks only at the stored id and state, not at whether the ride exists, so callers still have
    // to check what FindClientChara returns.
    return !CharaModes().ridingOff && ridePetId_ >= 1 && baseInfo_.ridingState != 3;
}

// Goes by the ride id directly rather than through IsRiding, so a riding state of 3 does not
// switch this test off.
bool CClientBaseChara::RidePetHidesRider() const {
    if (CharaModes().ridingOff) return false;
    const CClientBaseChara* ride = FindClientChara(ridePetId_);
    return ride != nullptr && ride->HidesRider();
}

bool CClientBaseChara::IsRidePetWaitingResult() const {
    if (!IsRiding()) return false;
    const CClientBaseChara* ride = FindClientChara(ridePetId_);
    return ride != nullptr && ride->GetActionState() == 5;
}

// One numbered seat bone is enough for true. Each seat still has to be checked by itself before
// something is attached to it.
bool CClientBaseChara::RidePetHasSeats() const {
    const CClientBaseChara* ride = IsRiding() ? FindClientChara(ridePetId_) : nullptr;
    if (ride == nullptr) return false;
    for (int32_t i = 0; i < 4; ++i)
        if (HasBone(ride->GetModel(), CharaSeatBone(i))) return true;
    return false;
}

bool CClientBaseChara::HasOwnSeats() const {
    for (int32_t i = 0; i < 4; ++i)
        if (HasBone(GetModel(), CharaSeatBone(i))) return true;
    return false;
}

// A rider also counts as attacking while the result of its ride is pending, even if it has none of
// its own.
bool CClientBaseChara::IsAttacking() const {
    if (resultPending_) return true;
    const CClientBaseChara* ride = IsRiding() ? FindClientChara(ridePetId_) : nullptr;
    return ride != nullptr && ride->IsResultPending();
}

// The result is an angle in radians, not a length: the ride's turn about the vertical axis, or 0
// without a ride. For a rotation about y alone, y = w = 0.7071 gives 2 * atan2(0.7071, 0.7071),
// about 1.571, a quarter turn.
float CClientBaseChara::GetRideHeight() const {
    const CClientBaseChara* ride = IsRiding() ? FindClientChara(ridePetId_) : nullptr;
    if (ride == nullptr) return 0.0f;
    const Quaternion& q = ride->GetCurrentRotation();
    return 2.0f * std::atan2(q.y, q.w);
}

// The same angle as in GetRideHeight, taken from the furniture the character sits on.
float CClientBaseChara::GetSeatHeight() const {
    const CClientBaseChara* furniture = IsSeated() ? FindClientChara(furnitureId_) : nullptr;
    if (furniture == nullptr) return 0.0f;
    const Quaternion& q = furniture->GetCurrentRotation();
    return 2.0f * std::atan2(q.y, q.w);
}

Vector3 CClientBaseChara::GetAnchorPosition() const {
    const CClientBaseChara* furniture = IsSeated() ? FindClientChara(furnitureId_) : nullptr;
    return furniture != nullptr ? furniture->GetPosition() : GetPosition();
}

// ---- the overhead point ----

Vector3 CClientBaseChara::GetOverheadPoint(float offset) const {
    // The character's own position is the fallback for each case below in which no bone is found.
    Vector3 p = GetPosition();
    if (IsSeatedOnCharacter()) {
        const CClientBaseChara* host = FindClientChara(seatHostId_);
        const CClientBaseChara* ride =
            host != nullptr && host->IsRiding() ? FindClientChara(host->GetRidePetId()) : nullptr;
        // A passenger is looked up through its host: first its own seat bone on the host's ride,
        // then the ride's s_chara, and without a ride its own position.
        if (BonePoint(ride, CharaSeatBone(seatIndex_), &p)) return Vector3{p.x, p.y + offset, p.z};
        BonePoint(ride, "s_chara", &p);
        // This must come before the table lookups below, which have four entries, while an empty
        // seat is stored as 255.
        if (seatIndex_ > 3) return Vector3{p.x, p.y + offset, p.z};
        // Spreads passengers that share one base point, using the camera's right so that they stay
        // apart on screen from any view. With a camera right of (1, 0, 0), seat 2 lands 100 along
        // x and 48 up. The height from the table takes the place of the offset here.
        const Vector3 side = CameraRight() * kPassengerSide[seatIndex_];
        return Vector3{p.x + side.x, p.y + kPassengerHeight[seatIndex_], p.z + side.z};
    }
    if (IsSeated()) {
        const CClientBaseChara* furniture = FindClientChara(furnitureId_);
        if (furniture != nullptr) BonePoint(furniture, FurnitureSeatBone(furniture->IsRideTypeFurniture(), furnitureSeat_), &p);
    } else if (IsRiding()) {
        BonePoint(FindClientChara(ridePetId_), "s_chara", &p);
    }
    return Vector3{p.x, p.y + offset, p.z};
}

Vector3 CClientBaseChara::GetOverheadScreenPos(float offset) const { return WorldToScreen(GetOverheadPoint(offset)); }

// ---- seats on characters ----

void CClientBaseChara::SitOnCharacter(int32_t hostId, int32_t seatIndex) {
    seated_ = true;
    seatHostId_ = hostId;
    // The seat is kept in one byte, so an index of -1 becomes 255, the same value
    // LeaveCharacterSeat writes for no seat.
    seatIndex_ = static_cast<uint8_t>(seatIndex);
}

void CClientBaseChara::LeaveCharacterSeat() {
    seated_ = false;
    seatHostId_ = -1;
    seatIndex_ = 255;
}

// Follows two steps, from passenger to host and from host to the host's ride, and needs this
// passenger's seat bone on that last model. True therefore guarantees that both host and ride were
// found, which IsDrawReady depends on.
bool CClientBaseChara::OnHostRidePetSeat() const {
    if (!IsSeatedOnCharacter() || CharaModes().ridingOff) return false;
    const CClientBaseChara* host = FindClientChara(seatHostId_);
    const CClientBaseChara* ride = host != nullptr && host->IsRiding() ? FindClientChara(host->GetRidePetId()) : nullptr;
    return ride != nullptr && HasBone(ride->GetModel(), CharaSeatBone(seatIndex_));
}

// Unlike OnHostRidePetSeat, this looks for the seat bone on the host's own body.
bool CClientBaseChara::OnHostSeatBone() const {
    if (!IsSeatedOnCharacter()) return false;
    const CClientBaseChara* host = FindClientChara(seatHostId_);
    return host != nullptr && HasBone(host->GetModel(), CharaSeatBone(seatIndex_));
}

bool CClientBaseChara::HostIsCarrier() const {
    if (!IsSeatedOnCharacter()) return false;
    const CClientBaseChara* host = FindClientChara(seatHostId_);
    return host != nullptr && host->IsCarrierForm();
}

// ---- furniture ----

bool CClientBaseChara::SitOnFurniture(int32_t furnitureId, int32_t seatIndex) {
    // A negative seat is the request to stand up. Unknown furniture or a missing seat bone takes
    // the same path, so a failed attempt to sit also ends an earlier seat, and false covers all of
    // these cases.
    const CClientBaseChara* furniture = seatIndex >= 0 ? FindClientChara(furnitureId) : nullptr;
    if (furniture != nullptr) {
        const std::string bone = FurnitureSeatBone(furniture->IsRideTypeFurniture(), seatIndex);
        if (HasBone(furniture->GetModel(), bone)) {
            furnitureId_ = furnitureId;
            furnitureSeat_ = seatIndex;
            PlayMotion(1, true);
            return true;
        }
    }
    // Remembered before the fields are cleared, so that a character who was not on furniture does
    // not have its motion restarted.
    const bool was = furnitureId_ != 0;
    furnitureId_ = 0;
    furnitureSeat_ = 0;
    if (was) {
        PlayMotion(1, true);
        RemoveMotionEventEffects();
    }
    return false;
}

void CClientBaseChara::AttachSeats() {
    // The cases run in a fixed order and the first that fits wins: furniture, ride, passenger,
    // carrier, then none. A rider or carrier also attaches its passengers here, so a passenger's
    // place depends on the call made for its host.
    CClientBaseChara* furniture = IsSeated() ? FindClientChara(furnitureId_) : nullptr;
    if (furniture != nullptr) {
        const bool ride = furniture->IsRideTypeFurniture();
        std::string bone = FurnitureSeatBone(ride, furnitureSeat_);
        // Ride-type furniture without any of the bones s_chara1 to s_chara4 puts its higher seats
        // on the shared s_chara bone.
        if (ride && furnitureSeat_ > 0 && !furniture->HasOwnSeats()) bone = "s_chara";
        if (HasBone(furniture->GetModel(), bone)) furniture->GetModel()->AttachChild(bone, GetModel());
        return;
    }
    if (CClientBaseChara* ride = IsRiding() ? FindClientChara(ridePetId_) : nullptr) {
        ride->GetModel()->AttachChild("s_chara", GetModel());
        if (!RidePetHasSeats()) return;
        for (int32_t i = 0; i < 4; ++i) {
            CClientBaseChara* passenger = FindClientChara(carried_[static_cast<size_t>(i)]);
            // The slot in carried_ picks the bone, so slot 0 goes to s_chara1. Passengers that do
            // not confirm a seat on this ride are skipped.
            if (passenger == nullptr || !passenger->OnHostRidePetSeat()) continue;
            ShowCharaAgain(passenger);
            ride->GetModel()->AttachChild(CharaSeatBone(i), passenger->GetModel());
        }
        return;
    }
    // These passengers are attached by the host's own call. Going on would reach the detach at the
    // end and undo that.
    if (OnHostRidePetSeat() || HostIsCarrier()) return;
    if (IsCarrierForm()) {
        for (int32_t i = 0; i < 4; ++i) {
            CClientBaseChara* passenger = FindClientChara(carried_[static_cast<size_t>(i)]);
            if (passenger == nullptr || !passenger->OnHostSeatBone()) continue;
            GetModel()->AttachChild(CharaSeatBone(i), passenger->GetModel());
            // Passengers of a dead carrier stay attached but are hidden. The next call after it is
            // alive again shows them.
            if (IsDead()) HideChara(passenger);
            else ShowCharaAgain(passenger);
        }
        return;
    }
    // Reached when no seat, ride or carrier case applies, so a parent still set here is left over
    // from an earlier one.
    if (GetModel()->parent != nullptr) GetModel()->Detach();
}

// ---- carried and linked characters ----

void CClientBaseChara::SetCarriedId(int32_t index, int32_t id) {
    if (index >= 0 && index < 4) carried_[static_cast<size_t>(index)] = id;
}

// Returns 0 both for an empty slot and for an index outside 0 to 3.
int32_t CClientBaseChara::GetCarriedId(int32_t index) const {
    return index >= 0 && index < 4 ? carried_[static_cast<size_t>(index)] : 0;
}

int32_t CClientBaseChara::GetLinkId(int32_t index) const {
    return index >= 0 && index < 4 ? linkIds_[static_cast<size_t>(index)] : 0;
}

void CClientBaseChara::SetLinkEntry(int32_t index, int32_t id, uint32_t key1, uint32_t key2) {
    if (index < 0 || index >= 4) return;
    linkIds_[static_cast<size_t>(index)] = id;
    linkKey1_[static_cast<size_t>(index)] = key1;
    linkKey2_[static_cast<size_t>(index)] = key2;
}

// A negative index searches all four slots; otherwise only the given slot can match. Both keys
// must agree.
bool CClientBaseChara::HasLink(uint32_t key1, uint32_t key2, int32_t index) const {
    for (int32_t i = 0; i < 4; ++i) {
        const size_t n = static_cast<size_t>(i);
        if (linkKey1_[n] == key1 && linkKey2_[n] == key2 && (index < 0 || i == index)) return true;
    }
    return false;
}

bool CClientBaseChara::HasLinks() const {
    for (size_t i = 0; i < 4; ++i)
        if (carried_[i] != 0 || linkIds_[i] != 0) return true;
    return false;
}

// The manager creates (or refreshes) the link's trance character, which
// takes the owner, its index and the cell in front of the owner.
void CClientBaseChara::UpdateLink(int32_t index, int32_t partnerId, uint32_t b, uint32_t c) {
    if (index < 0 || index >= 4) return;
    const size_t n = static_cast<size_t>(index);
    // Governs only the appear and vanish effects. The trance character itself is created even if
    // its owner is not shown.
    const bool shown = !IsSeatedOnCharacter() && !IsHiddenByState() && IsSeatSelectable() && !RidePetHidesRider();
    const bool ownLink = CCharaMngForCli::GetMyPlayer() == this;
    // Mode 0 plays the effect for everyone's links, mode 2 only for those of the local player, and
    // other modes for none.
    const bool effectOn = CharaModes().linkEffectMode == 0 || (CharaModes().linkEffectMode == 2 && ownLink);
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    if (linkIds_[n] != 0) {
        CClientBaseChara* trance = FindClientChara(linkIds_[n]);
        // An unchanged link is left alone, so repeated updates neither rebuild the character nor
        // replay the effect. If the character has disappeared, the code goes on and creates it
        // again.
        if (trance != nullptr && linkPartner_[n] == partnerId && linkValueB_[n] == b && linkValueC_[n] == c) return;
        if (trance != nullptr && shown && effectOn)
            CEffectManager::Instance().PlayEffectWithTarget(8014, trance->GetPosition(), -1, -1, 1, -1.0f, true,
                                                            nullptr);
        // The old character must go before the new one is made, because both use the same id for
        // this slot. The effect above has to come earlier still, as it needs the old position.
        if (manager != nullptr) manager->RemoveChara(linkIds_[n], kKindTranceCharas);
        linkIds_[n] = 0;
    }
    // Cleared before the early returns, so that HasLink no longer finds the old partner if the
    // link ends, creation fails or the new partner has no keys.
    linkKey1_[n] = 0;
    linkKey2_[n] = 0;
    if (partnerId <= 0) return;
    const int32_t tranceId = GetObjectIdSigned() + kTranceBase[n];
    // Values b and c are the trance look's picture override and item.
    if (manager != nullptr)
        manager->CreateTranceChara(tranceId, partnerId, static_cast<int32_t>(b), static_cast<int32_t>(c));
    CClientBaseChara* trance = FindClientChara(tranceId);
    // The slot id is still 0 here, so a later call with the same values tries again instead of
    // taking the link as unchanged.
    if (trance == nullptr) return;
    uint32_t k1 = 0;
    uint32_t k2 = 0;
    if (PartnerLinkKeys(partnerId, &k1, &k2)) {
        linkKey1_[n] = k1;
        linkKey2_[n] = k2;
    }
    linkIds_[n] = tranceId;
    linkPartner_[n] = partnerId;
    linkValueB_[n] = b;
    linkValueC_[n] = c;
    trance->SetDirection(GetDirection());
    trance->SetPetId(GetObjectIdSigned());
    const CharaWorld& world = GetCharaWorld();
    // The direction is in degrees; the factor is pi / 180.
    const float a = GetDirection() * 0.017453292f;
    // Steps one cell forward and lets the cast cut off the fraction; the 0.6 makes diagonals reach
    // the next cell. From cell (10, 10), direction 0 gives (10.6, 9.6), so (10, 9), and direction
    // 45 gives about (11.31, 9.89), so (11, 9).
    RouteCell cell{static_cast<int32_t>(static_cast<float>(GetCellX()) + std::sin(a) + 0.6f),
                 static_cast<int32_t>(static_cast<float>(GetCellY()) + 0.6f - std::cos(a))};
    if (!world.IsCellWalkable(cell.x, cell.y, false)) {
        // The first walkable side neighbour is taken, in this order. If all four are blocked, the
        // cell in front is kept although it is not walkable.
        const RouteCell around[4] = {{cell.x + 1, cell.y}, {cell.x - 1, cell.y}, {cell.x, cell.y + 1}, {cell.x, cell.y - 1}};
        for (const RouteCell& c2 : around)
            if (world.IsCellWalkable(c2.x, c2.y, false)) {
                cell = c2;
                break;
            }
    }
    Vector3 p = world.CellToWorld(cell.x, cell.y);
    p.y = world.GetHeightAt(p);
    trance->SetPosition(p);
    trance->SetCellPos(cell.x, cell.y);
    if (auto* follower = dynamic_cast<CTranceChara*>(trance)) {
        follower->SetOwnerLink(GetObjectIdSigned(), index);
        follower->SetTargetCell(cell.x, cell.y);
    }
    if (shown && effectOn)
        CEffectManager::Instance().PlayEffectWithTarget(8014, p, -1, -1, 1, -1.0f, true, nullptr);
}

// ---- visibility ----

bool CClientBaseChara::IsDrawReady() const {
    // Moves from a character to whatever carries it until one can answer for the whole chain. A
    // passenger on its host's ride, for example, is as ready as that ride. The limit of eight
    // steps ends the walk with false if the ids form a loop.
    const CClientBaseChara* c = this;
    for (int guard = 0; guard < 8 && c != nullptr; ++guard) {
        if (c->alwaysVisible_) return true;
        if (c->IsSeated()) return c->IsSeatSelectable();
        if (c->IsRiding()) {
            const CClientBaseChara* ride = FindClientChara(c->ridePetId_);
            // While its ride cannot be found, the rider is judged by its own range and screen
            // flags.
            if (ride == nullptr) return c->inRange_ != 0 && c->onScreen_;
            c = ride;
            continue;
        }
        if (c->OnHostRidePetSeat()) {
            const CClientBaseChara* host = FindClientChara(c->seatHostId_);
            // The host needs no null check, since OnHostRidePetSeat has just found it.
            c = FindClientChara(host->GetRidePetId());
            continue;
        }
        if (c->IsCarrierForm() || !c->OnHostSeatBone()) return c->onScreen_ && c->inRange_ != 0;
        c = FindClientChara(c->seatHostId_);
    }
    return false;
}

// Asks for near_ where IsDrawReady asks for inRange_, and follows furniture and rides but not the
// hosts of passengers.
bool CClientBaseChara::IsSelectable() const {
    if (alwaysVisible_) return true;
    if (IsSeated()) return IsSeatSelectable();
    if (IsRiding()) {
        const CClientBaseChara* ride = FindClientChara(ridePetId_);
        if (ride != nullptr) return ride->IsSelectable();
    }
    return onScreen_ && near_ != 0;
}

bool CClientBaseChara::IsSeatSelectable() const {
    // True for a character that is not seated, so callers can apply this test to everyone. Missing
    // furniture does not block either; hidden furniture, a missing seat bone or furniture that is
    // not ready to draw does.
    if (!IsSeated()) return true;
    const CClientBaseChara* furniture = FindClientChara(furnitureId_);
    if (furniture == nullptr) return true;
    if ((furniture->GetModel()->flags & dxModel::kHidden) != 0) return false;
    const std::string bone = FurnitureSeatBone(furniture->IsRideTypeFurniture(), furnitureSeat_);
    return HasBone(furniture->GetModel(), bone) && furniture->IsDrawReady();
}

void CClientBaseChara::UpdateShowState(bool request) {
    bool shown = request;
    if (!IsDrawReady() || IsHiddenByState() || !IsSeatSelectable()) {
        shown = false;
    } else if (seated_) {
        // For a seated character the seat decides alone and the request is not consulted. Being on
        // the host's own body counts only for the local player.
        shown = OnHostRidePetSeat() || (IsOwnSeatHost() && CCharaMngForCli::GetMyPlayer() == this);
    } else if (RidePetHidesRider()) {
        shown = false;
    }
    shown_ = shown;
    SetEffectsVisible(shown);
}

// The part models carry their own hidden flags, so hiding the body alone would not mark them.
void HideChara(CClientBaseChara* chara) {
    if (chara == nullptr) return;
    chara->GetModel()->flags |= dxModel::kHidden;
    for (int32_t p = 0; p < kCharaPartCount; ++p) chara->GetPartModel(p)->flags |= dxModel::kHidden;
    chara->UpdateShowState(false);
}

void ShowCharaAgain(CClientBaseChara* chara) {
    if (chara == nullptr) return;
    // A passenger with no bone to sit on stays hidden, as does a rider whose ride hides it.
    // Callers can therefore ask for showing without checking first.
    if (chara->IsSeatedOnCharacter() && !chara->OnHostRidePetSeat() && !chara->OnHostSeatBone()) return;
    if (chara->RidePetHidesRider()) return;
    chara->GetModel()->flags &= ~dxModel::kHidden;
    for (int32_t p = 0; p < kCharaPartCount; ++p) chara->GetPartModel(p)->flags &= ~dxModel::kHidden;
    chara->UpdateShowState(true);
    // Runs after the loop, which has just cleared the hidden flag on every part and would undo any
    // such flag set earlier.
    chara->UpdateWeaponParts();
}

void CClientBaseChara::UpdateHiddenState() {
    if (IsLive() || GetServerHidden()) {
        if (IsHiddenByState()) {
            HideChara(this);
        } else {
            // This block only hides and never clears a hidden flag; showing again is left to
            // ShowCharaAgain.
            const bool seatShows = !seated_ || OnHostRidePetSeat() || OnHostSeatBone();
            if (!seatShows || (!seated_ && RidePetHidesRider())) HideChara(this);
        }
    } else {
        RemoveAllEffects();
    }
    // Plays a motion that was stored for later. With flag 1, id 20 goes to PlayMotion; with flag 0
    // it goes to PlayAction, except that id 111 becomes motion 1. Both fields are then cleared so
    // that it starts only once.
    if (pendingMotionFlag_ >= 1) {
        PlayMotion(pendingMotionId_, true);
    } else if (pendingMotionId_ != 0) {
        if (pendingMotionId_ == 111) PlayMotion(1, true);
        else PlayAction(pendingMotionId_, 1, true, true, false);
    }
    pendingMotionId_ = 0;
    pendingMotionFlag_ = 0;
}

// ---- the model ----

bool CClientBaseChara::CommitLoadedModel() {
    // Held until the method returns, so the base class commit and the adjustments that follow it
    // happen under one lock.
    LockKeeper_Draw lock;
    if (!CCharacter::CommitLoadedModel()) return false;
    AdjustHeadGearScale();
    UpdateWeaponParts();
    UpdateBodyTransform();
    // Comes after the commit so that the hidden flags and any stored motion are applied to the new
    // model.
    UpdateHiddenState();
    return true;
}

bool CClientBaseChara::LoadPlaceholderModel(uint32_t mask) {
    if (GetModelName(1).empty()) return false;
    UpdateBodyTransform();
    for (int32_t p = 0; p < kCharaPartCount; ++p) GetPartModel(p)->Clear();
    // The body description is loaded only if one of bits 0 to 2 or bit 31 is set. The parts are
    // cleared in either case, and stay so if loading fails.
    if ((mask & (0x7u | 0x80000000u)) != 0) {
        if (!GetModel()->LoadDescriptionFile(GetDefaultModelFile())) return false;
    }
    AddCollisionBox(GetModel());
    GetModel()->local.position = GetPosition();
    GetModel()->local.rotation = GetRotation();
    GetModel()->local.scale = GetScaleVec();
    AdjustHeadGearScale();
    UpdateWeaponParts();
    UpdateBodyTransform();
    UpdateHiddenState();
    SetPlaceholderShown(true);
    return true;
}

void CClientBaseChara::Release() {
    RemoveAllEffects();
    pendingSkills_.clear();
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    // Iterates by reference so that each slot is really emptied, even without a manager. A second
    // call then finds nothing left to remove.
    for (int32_t& id : linkIds_) {
        if (id != 0 && manager != nullptr) manager->RemoveChara(id, kKindTranceCharas);
        id = 0;
    }
    CCharacter::Release();
}

void CClientBaseChara::OnRemove() {
    leaving_ = kLeaving;
    SetLive(false);
    RemoveAllEffects();
    // In these two cases AttachSeats may have hung passengers on the ride or on this body, so
    // their models are detached before they leave. Each passenger then runs its own OnRemove and
    // queues its own deletion.
    const bool detach = RidePetHasSeats() || IsCarrierForm();
    for (int32_t id : carried_) {
        CClientBaseChara* passenger = FindClientChara(id);
        if (passenger == nullptr) continue;
        if (detach) passenger->GetModel()->Detach();
        passenger->OnRemove();
        passenger->fallTime_ = fallTime_;
    }
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) {
        const int32_t self = GetObjectIdSigned();
        // Deletion is left to a job, so the object is not destroyed inside its own method. The job
        // captures the id instead of the object and fetches the manager again, as either may be
        // gone by the time it runs.
        PostJob([self](int32_t) {
            if (CCharaMngForCli* m = CCharaMngForCli::Get()) m->DeleteById(self, kKindAll);
        }, JobManager::JOB_TYPE_OTHER, nullptr, true, "DeleteChara");
        (void)manager;
    }
}
