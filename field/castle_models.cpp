/*
 * Builds and runs the part models of the castle (6 parts) and the garden (13 parts). Part names
 * and variants are set first; Load then releases the parts selected by loadMask, loads those that
 * belong to the current map kind and clears the mask. Update advances each part that has geometry
 * and runs its queued motion events, which play sounds and start or remove effects. Effects are
 * tied to a part by a negative owner id derived from its index, so releasing a part can find them
 * again. The castle set also watches square trigger areas and reports to the server when the
 * player enters one.
 */
#include "field/castle_models.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/task/task.h"
#include "services/task_roots.h"
#include "services/log/log_lines.h"
#include "chara/chara_kinds.h"
#include "chara/chara_load_parser.h"
#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/player.h"
#include "core/text/text_table.h"
#include "data/castle_tables.h"
#include "effect/effect_manager.h"
#include "field/field_map.h"
#include "field/ground_model.h"
#include "media/sound_se.h"
#include "session/game_send.h"

namespace {

constexpr int32_t kModelEffects = 2;   // kind mask of the effects a part's motion starts
// All bits are set, so as a mask it covers every effect kind.
constexpr int32_t kAllEffects = -1;
constexpr uint32_t kMotionLoop = dxMotionChannel::kPlaying | dxMotionChannel::kLoop;
constexpr int32_t kSoundMode = 28;
constexpr float kSoundNear = 100.0f;
constexpr float kSoundFar = 10000.0f;

int32_t CurrentMapKind() { return MapKindOfId(CFieldMap::Instance().GetCurrentMapId()); }

// The flags are written after the motion is loaded, so the caller's choice of looping or playing
// once is what channel 0 ends up with.
void PlayMotionOn(CCastleModel& part, const std::string& name, uint32_t flags) {
    CCharaLoadParser::Client().LoadMotion(name, &part, 0.0f, false);
    part.channels[0].flags = flags;
}

// -1 stands for no player yet, or a player object that is not a CPlayer.
int32_t OwnCharaId() {
    const auto* me = dynamic_cast<const CPlayer*>(CCharaMngForCli::GetMyPlayer());
    return me != nullptr ? me->GetCharaId() : -1;
}

// Stops at the first hidden piece; without a character manager nothing counts as hidden.
bool AnyFurnitureHidden() {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    if (manager == nullptr) return false;
    for (const auto& [id, chara] : manager->Map(CCharacterManager::kFurniture)) {
        const auto* furniture = dynamic_cast<const CFurniture*>(chara.get());
        if (furniture != nullptr && furniture->IsHidden()) return true;
    }
    return false;
}

void AddHiddenFurnitureLine() {
    AddLogMessage(0, LookupTextF("GAME_FURNITURELIST_HIDE_MSG").c_str());
}

}  // namespace

// ---- the part model ----

void CCastleModel::QueueEvent(float time, const std::string& text) { events.push_back({time, text}); }

// Takes the oldest event. On an empty queue *out is left as it was, so callers must check the
// result.
bool CCastleModel::PopEvent(Event* out) {
    if (events.empty()) return false;
    *out = std::move(events.front());
    events.pop_front();
    return true;
}

// One event text can hold several commands; they run in the order in which the split returns them.
void CCastleModel::RunEventText(float time, const std::string& text) {
    for (const std::vector<std::string>& command : SplitMotionEvent(text)) RunEventCommand(time, command);
}

// The first token picks the command and the rest are its arguments: {"SE", "12", "13"} plays
// sounds 12 and 13. DELEFF takes no arguments, and an unknown command is ignored.
void CCastleModel::RunEventCommand(float time, const std::vector<std::string>& tokens) {
    if (tokens.empty()) return;
    if (tokens[0] == "SE") {
        for (size_t i = 1; i < tokens.size(); ++i) PlaySoundCommand(time, tokens[i]);
    } else if (tokens[0] == "DELEFF") {
        RemoveEffectsCommand(time);
    } else if (tokens[0] == "EFF") {
        for (size_t i = 1; i < tokens.size(); ++i) PlayEffectCommand(time, tokens[i]);
    }
}

// The sound is placed where the part stands when the command runs and is not tied to the part
// afterwards by this call. A token that is not a number becomes 0 through atoi.
void CCastleModel::PlaySoundCommand(float, const std::string& token) {
    CCtrl_SndSE* sounds = GetEffectMngSEControl();
    if (sounds == nullptr) return;
    const Vector3& p = decomposed.position;
    sounds->Create3DAndPlay(std::atoi(token.c_str()), kSoundMode, p.x, p.y, p.z, kSoundNear, kSoundFar, kSoundFar,
                            1.0f);
}

// Uses the same owner id and kind as PlayEffectCommand, so it removes what EFF commands started
// and leaves this part's effects of other kinds alone.
void CCastleModel::RemoveEffectsCommand(float) { CEffectManager::Instance().RemoveEffectsOfOwner(ownerId, kModelEffects); }

void CCastleModel::PlayEffectCommand(float, const std::string& token) {
    CEffectManager::Instance().PlayEffectWithTarget(std::atoi(token.c_str()), decomposed.position, ownerId, ownerId,
                                                    kModelEffects, -1.0f, true, nullptr);
}

// Queued events go with the model, so none left from the old motion can run on the next model
// loaded into this part.
void CCastleModel::Clear() {
    CVyrBaseModel::Clear();
    events.clear();
}

// ---- names ----

std::string PartMotionName(const std::string& partName, int32_t n) {
    // Keeps the name up to and including its second "_" and adds n modulo 1000 without padding:
    // "5021_03_00_00.txt" with n = 1002 gives "5021_03_2". A name with fewer than two such
    // separators gives an empty string, which callers take as "no motion". The search starts at
    // position 1, so a leading "_" does not count.
    if (partName.size() < 2) return {};
    const size_t first = partName.find('_', 1);
    if (first == std::string::npos) return {};
    const size_t second = partName.find('_', first + 1);
    if (second == std::string::npos) return {};
    return partName.substr(0, second + 1) + std::to_string(n % 1000);
}

// Overwrites the two characters after the last "_": "5021_03_00_00.txt" with variant 7 becomes
// "5021_03_00_07.txt". Since it replaces rather than appends, applying the same variant twice
// changes nothing more. Names without a "_" before the last dot, the empty name among them, come
// back unchanged.
std::string ApplyPartVariant(const std::string& name, int32_t variant) {
    const size_t underscore = name.rfind('_');
    const size_t dot = name.rfind('.');
    if (underscore == std::string::npos || dot == std::string::npos || underscore > dot) return name;
    char digits[16];
    // At least two digits are always written, which the copy below relies on; of a longer number
    // such as 123 only "12" is used.
    std::snprintf(digits, sizeof digits, "%02d", variant);
    std::string out = name;
    // Two characters after the "_", as far as the name reaches.
    for (size_t i = 0; i < 2 && underscore + 1 + i < out.size(); ++i) out[underscore + 1 + i] = digits[i];
    return out;
}

// ---- what both sets share ----

template <typename Model, int32_t kParts, int32_t kOwnerBase, int32_t kSlots>
Model& CPartModelSet<Model, kParts, kOwnerBase, kSlots>::GetPart(int32_t index) {
    return parts_[Slot(index)];
}

template <typename Model, int32_t kParts, int32_t kOwnerBase, int32_t kSlots>
const Model& CPartModelSet<Model, kParts, kOwnerBase, kSlots>::GetPart(int32_t index) const {
    return parts_[Slot(index)];
}

// Owner ids count down from kOwnerBase, so the subtraction gives the index back: with base -30000,
// id -30003 is part 3. In a set of six, -30006 gives 6 and therefore null.
template <typename Model, int32_t kParts, int32_t kOwnerBase, int32_t kSlots>
Model* CPartModelSet<Model, kParts, kOwnerBase, kSlots>::FindByOwnerId(int32_t ownerId) {
    const int32_t index = kOwnerBase - ownerId;
    return index >= 0 && index < kParts ? &parts_[static_cast<size_t>(index)] : nullptr;
}

// Without a usable motion name the part keeps the motion it has.
template <typename Model, int32_t kParts, int32_t kOwnerBase, int32_t kSlots>
void CPartModelSet<Model, kParts, kOwnerBase, kSlots>::LoadPartMotion(int32_t index, int32_t n) {
    const std::string motion = PartMotionName(names_[Slot(index)], n);
    if (motion.empty()) return;
    PlayMotionOn(parts_[Slot(index)], motion, kMotionLoop);
}

// The queue is drained after the part's own update, so whatever is in it by then runs in this same
// call, oldest first. Parts without geometry are skipped and keep their queue.
template <typename Model, int32_t kParts, int32_t kOwnerBase, int32_t kSlots>
void CPartModelSet<Model, kParts, kOwnerBase, kSlots>::Update(float seconds) {
    for (Model& part : parts_) {
        if (!part.HasGeometry()) continue;
        part.Update(seconds, true, true);
        typename Model::Event event;
        while (part.PopEvent(&event)) part.RunEventText(event.time, event.text);
    }
}

// The owner id is computed from the index rather than read from the part, so this also works for a
// part that was never loaded.
template <typename Model, int32_t kParts, int32_t kOwnerBase, int32_t kSlots>
void CPartModelSet<Model, kParts, kOwnerBase, kSlots>::ReleasePart(int32_t index, int32_t effectMask) {
    Model& part = parts_[Slot(index)];
    CEffectManager::Instance().RemoveEffectsOfOwner(OwnerIdOf(index), effectMask);
    part.Clear();
}

// The name must be final before this call, since both the model and the idle motion are derived
// from it. The owner id is set here because the part's effect commands use it.
template <typename Model, int32_t kParts, int32_t kOwnerBase, int32_t kSlots>
void CPartModelSet<Model, kParts, kOwnerBase, kSlots>::LoadPart(int32_t index) {
    Model& part = parts_[Slot(index)];
    part.ownerId = OwnerIdOf(index);
    CCharaLoadParser::Client().LoadModel(&part, names_[Slot(index)], false, 0, 0, false);
    LoadPartMotion(index, kMotionIdle);
    // A step of zero seconds runs the update once right after loading, without moving the motion's
    // time on.
    part.Update(0.0f, true, false);
}

// The result is stored back into names_, so later model and motion loads use the varied name.
template <typename Model, int32_t kParts, int32_t kOwnerBase, int32_t kSlots>
void CPartModelSet<Model, kParts, kOwnerBase, kSlots>::ApplyVariantTo(int32_t index) {
    names_[Slot(index)] = ApplyPartVariant(names_[Slot(index)], variants_[Slot(index)]);
}

// A slot out of range is ignored here and reads as 0 in GetFurnitureId.
template <typename Model, int32_t kParts, int32_t kOwnerBase, int32_t kSlots>
void CPartModelSet<Model, kParts, kOwnerBase, kSlots>::SetFurniture(int32_t itemId, uint8_t value, int32_t slot) {
    if (slot < 0 || slot >= kSlots) return;
    furnitureIds_[static_cast<size_t>(slot)] = itemId;
    furnitureBytes_[static_cast<size_t>(slot)] = value;
}

template <typename Model, int32_t kParts, int32_t kOwnerBase, int32_t kSlots>
int32_t CPartModelSet<Model, kParts, kOwnerBase, kSlots>::GetFurnitureId(int32_t slot) const {
    return slot >= 0 && slot < kSlots ? furnitureIds_[static_cast<size_t>(slot)] : 0;
}

// The member templates are defined in this source file, so other files can link only to the
// instances listed here; a change to a set's template arguments must be repeated in these lines.
// The owner ids run from -30000 to -30005 for the castle and from -20000 to -20012 for the garden,
// so the two sets never share one.
template class CPartModelSet<CCastleModel, 6, -30000, 6>;
template class CPartModelSet<CGardenModel, 13, -20000, 8>;

// ---- the castle ----

std::string CCastleModelSet::DefaultName(int32_t type) const {
    char name[64];
    const int32_t base = MapThousandBase(CFieldMap::Instance().GetCurrentMapId());
    // Without a foundation record for the map's thousand base, variant 0 is used.
    const FoundationRecord* foundation = CFCastleFoundationContainer::Instance().FindByNumber(base);
    switch (type) {
        case 0:
            // The indices cross over: part 0 takes the second variant and part 1 the first. A
            // secondPartVariant of 3 gives "5021_03_00_00.txt".
            std::snprintf(name, sizeof name, "5021_%02d_00_00.txt", foundation ? foundation->secondPartVariant : 0);
            return name;
        case 1:
            std::snprintf(name, sizeof name, "5020_%02d_00_00.txt", foundation ? foundation->firstPartVariant : 0);
            return name;
        case 2: return "5023_00_00_00.txt";
        case 3: return "5024_00_00_00.txt";
        case 4: return "5027_00_00_00.txt";
        default: return "5031_00_00_00.txt";
    }
}

void CCastleModelSet::SetPartName(int32_t type, const std::string& name) {
    if (type < 0 || type >= kPartCount) return;
    std::string chosen = name.empty() ? DefaultName(type) : name;
    // For part 5 a style from 0 to 2 wins even over a name passed in: style 2 gives
    // "5031_02_00_00.txt". Any other style leaves the chosen name.
    if (type == 5 && part5Style_ >= 0 && part5Style_ <= 2) {
        char styled[32];
        std::snprintf(styled, sizeof styled, "5031_%02d_00_00.txt", part5Style_);
        chosen = styled;
    }
    names_[static_cast<size_t>(type)] = chosen;
}

// Part 5 is left out; its look is chosen by part5Style_ in SetPartName.
void CCastleModelSet::SetPartVariant(int32_t type, int32_t value) {
    if (type >= 0 && type <= 4) variants_[static_cast<size_t>(type)] = value;
}

// Only the last number group of a name is replaced, so the style of part 5 and the foundation
// variants of parts 0 and 1, which sit in the second group, are kept.
void CCastleModelSet::ApplyVariants() {
    for (int32_t i = 0; i < kPartCount; ++i) ApplyVariantTo(i);
}

int32_t CCastleModelSet::PartSlotOfIndex(int32_t index) {
    if (index == 1) return 2;
    if (index == 2) return 3;
    return 1;
}

// Releasing goes by the mask alone, while loading also needs the matching map kind. With the body
// and rooms bits set on kind 12, parts 0 to 3 are released but only 1 and 0 are loaded. Effects of
// kinds other than kModelEffects outlive the reload.
bool CCastleModelSet::Load() {
    static constexpr int32_t kMaskOfPart[kPartCount] = {kMaskBody, kMaskBody, kMaskRooms, kMaskRooms, kMaskFarm, kMaskFarm2};
    for (int32_t i = 0; i < kPartCount; ++i) {
        if ((loadMask & kMaskOfPart[i]) != 0) ReleasePart(i, kModelEffects);
    }
    // Must come before the LoadPart calls, which work from names_ as they stand at that moment.
    CFieldMap::Instance().FillCastlePartNames(furnitureIds_.data(), kFurnitureSlots, furnitureBytes_.data());
    switch (CurrentMapKind()) {
        case 12:
            if ((loadMask & kMaskBody) != 0) {
                LoadPart(1);
                LoadPart(0);
            }
            break;
        case 13:
            if ((loadMask & kMaskRooms) != 0) {
                LoadPart(2);
                LoadPart(3);
            }
            break;
        case 14:
            if ((loadMask & kMaskFarm) != 0) LoadPart(4);
            break;
        case 15:
            if ((loadMask & kMaskFarm2) != 0) LoadPart(5);
            break;
        default: break;
    }
    // The request is used up even when the map kind loads nothing, so the bits must be set again
    // before a later Load.
    loadMask = 0;
    return true;
}

void CCastleModelSet::Release() {
    // Unlike Load, this takes the effects of every kind and ignores the mask.
    for (int32_t i = 0; i < kPartCount; ++i) ReleasePart(i, kAllEffects);
    for (const CastleTriggerArea& area : areas_) CEffectManager::Instance().StopEffect(area.effectInstance);
}

void CCastleModelSet::AddTriggerArea(int32_t key, int32_t effectId, int16_t centreX, int16_t centreZ, int16_t half) {
    CastleTriggerArea area;
    area.key = key;
    area.centreX = centreX;
    area.centreZ = centreZ;
    area.x0 = centreX - half;
    area.x1 = centreX + half;
    area.z0 = centreZ - half;
    area.z1 = centreZ + half;
    // A player already standing in the new area is marked as inside, so the area does not fire
    // until the player has left and come back.
    if (const CCharacter* me = CCharaMngForCli::GetMyPlayer()) {
        const Vector3& p = me->GetPosition();
        // The borders are outside: centre 100 with half 20 covers 80 to 120, and x = 80 does not
        // count.
        area.inside = static_cast<float>(area.x0) < p.x && p.x < static_cast<float>(area.x1) &&
                      static_cast<float>(area.z0) < p.z && p.z < static_cast<float>(area.z1);
    }
    Vector3 at{static_cast<float>(centreX), 0.0f, static_cast<float>(centreZ)};
    // The height comes from the navigation mesh at the centre, so the effect follows the ground
    // there.
    at.y = CFieldMap::Instance().NaviMesh().GetHeightAt(at);
    area.effectInstance = CEffectManager::Instance().PlayEffect(effectId, &at, -1.0f, true, nullptr);
    areas_.push_back(area);
}

void CCastleModelSet::RemoveTriggerArea(int32_t key) {
    for (const CastleTriggerArea& area : areas_) {
        // The effect is stopped before the record goes, because the record holds its instance
        // number. A negative number means there is no effect to stop.
        if (area.key == key && area.effectInstance >= 0) CEffectManager::Instance().StopEffect(area.effectInstance);
    }
    for (auto it = areas_.begin(); it != areas_.end(); ++it) {
        if (it->key == key) {
            areas_.erase(it);
            // erase invalidates the iterator, so the loop must end here.
            return;
        }
    }
}

// Fires on entry only: for an area from 80 to 120, x positions of 79, 90 and 95 send once, at 90.
// Leaving resets the mark and arms the area again. Height is ignored.
void CCastleModelSet::CheckTriggerAreas(float x, float, float z, int32_t direction) {
    for (CastleTriggerArea& area : areas_) {
        const bool inside = static_cast<float>(area.x0) < x && x < static_cast<float>(area.x1) &&
                            static_cast<float>(area.z0) < z && z < static_cast<float>(area.z1);
        if (!inside) {
            area.inside = false;
        } else if (!area.inside) {
            // The position is sent before the area's key, so the two messages leave in that order.
            // The casts drop the fraction: 90.7 is sent as 90.
            SendMove(static_cast<int16_t>(static_cast<int32_t>(x)), static_cast<int16_t>(static_cast<int32_t>(z)),
                     direction, 1);
            SendCastleStateLog(area.key);
            area.inside = true;
            // When several areas are entered in one call, each sends its messages and the one
            // latest in the list is remembered.
            lastTriggerKey_ = area.key;
        }
    }
}

// ---- the garden ----

void CGardenModelSet::SetPartName(int32_t type, const std::string& name) {
    // Types 3 to 5 have an empty default, so an empty name for them leaves their part without a
    // name.
    static const char* const kDefaults[kFurnitureSlots] = {
        "5002_01_00_00.txt", "5003_00_00_00.txt", "5001_00_50_00.txt", "", "", "", "5005_01_09_00.txt",
        "5004_00_09_00.txt"};
    if (type < 0 || type >= kFurnitureSlots) return;
    const std::string chosen = name.empty() ? kDefaults[type] : name;
    if (type == 1) {
        for (size_t i = 1; i <= 6; ++i) names_[i] = chosen;
    } else {
        // Types 0, 2..7 name parts 0, 7..12.
        names_[type == 0 ? 0 : static_cast<size_t>(type) + 5] = chosen;
    }
}

// Uses the same mapping from type to parts as SetPartName; the two must stay in step, or a variant
// would land on another part's name.
void CGardenModelSet::SetPartVariant(int32_t type, int32_t value) {
    if (type < 0 || type >= kFurnitureSlots) return;
    if (type == 1) {
        for (size_t i = 1; i <= 6; ++i) variants_[i] = value;
    } else {
        variants_[type == 0 ? 0 : static_cast<size_t>(type) + 5] = value;
    }
}

void CGardenModelSet::ApplyVariants() {
    const bool onePiece = CFieldMap::Instance().IsOnePieceGarden();
    for (int32_t i = 0; i < kPartCount; ++i) {
        // In a one-piece garden parts 1 to 6 keep their names exactly as set.
        if (onePiece && i >= 1 && i <= 6) continue;
        ApplyVariantTo(i);
    }
}

bool CGardenModelSet::Load() {
    for (int32_t i = 0; i < kPartCount; ++i) {
        // Parts 0 to 10 follow the garden bit, 11 and 12 the room bit.
        const int32_t bit = i <= 10 ? kMaskGarden : kMaskRoom;
        if ((loadMask & bit) != 0) ReleasePart(i, kModelEffects);
    }
    CFieldMap& field = CFieldMap::Instance();
    field.FillGardenPartNames(furnitureIds_.data(), kFurnitureSlots, furnitureBytes_.data());
    const int32_t kind = CurrentMapKind();
    if (kind == 9 && (loadMask & kMaskGarden) != 0) {
        LoadPart(7);
        // Part 0 must be loaded before the attachments below, since the nodes they name belong to
        // it.
        LoadPart(0);
        if (field.IsOnePieceGarden()) {
            // The one-piece form loads part 1 alone and does not attach it to part 0.
            LoadPart(1);
            if (soundPending_) {
                // Cleared before playing, so the sound is tried once per request even when there
                // is no sound control.
                soundPending_ = false;
                if (CCtrl_SndSE* sounds = GetUiSoundControl()) sounds->CreateAndPlay(kSailSound, 0, 1.0f, 0.0f);
            }
        } else {
            for (int32_t i = 1; i <= 6; ++i) {
                LoadPart(i);
                char node[24];
                // Parts 1 to 6 hang on the nodes "ssail_00" to "ssail_05", hence i - 1.
                std::snprintf(node, sizeof node, "ssail_%02d", i - 1);
                parts_[0].AttachChild(node, &parts_[static_cast<size_t>(i)]);
            }
        }
        LoadPart(8);
        parts_[0].AttachChild("center_00", &parts_[8]);
    }
    if (kind == 10 && (loadMask & kMaskRoom) != 0) {
        LoadPart(11);
        LoadPart(12);
    }
    loadMask = 0;
    // LoadPart starts the idle motion, so a motion chosen earlier has to be started again on the
    // new parts. 0 means there is none to restore.
    if (motion_ != 0) PlayMotion(motion_, motionLoops_);
    return true;
}

void CGardenModelSet::Release() {
    for (int32_t i = 0; i < kPartCount; ++i) {
        // Detaching undoes the links made by AttachChild in Load before the part itself is
        // cleared.
        parts_[static_cast<size_t>(i)].Detach();
        ReleasePart(i, kAllEffects);
    }
}

// The choice is stored even when no part is loaded yet, so that the next Load can apply it. Each
// part gets its own motion file: "5002_01_00_00.txt" with motion 3 plays "5002_01_3".
void CGardenModelSet::PlayMotion(int32_t motion, bool loop) {
    motion_ = motion;
    motionLoops_ = loop;
    const uint32_t flags = loop ? kMotionLoop : dxMotionChannel::kPlaying;
    for (int32_t i = 0; i < kPartCount; ++i) {
        CGardenModel& part = parts_[static_cast<size_t>(i)];
        const std::string name = PartMotionName(names_[static_cast<size_t>(i)], motion);
        if (part.HasGeometry() && !name.empty()) PlayMotionOn(part, name, flags);
    }
}

// The mark is set only once the line has been added, so a call made before the castle is known, or
// for a character who is not the owner, does not use up the notice. The furniture itself is not
// examined here.
void CGardenModelSet::ShowFurnitureHiddenNoticeOnce() {
    if (hideNoticeShown_) return;
    const CCastleModelSet* castle = GetCastleModels();
    if (castle == nullptr || castle->GetOwnerCharaId() != OwnCharaId()) return;
    AddHiddenFurnitureLine();
    hideNoticeShown_ = true;
}

// ---- the sets of the field ----

CCastleModelSet* GetCastleModels() {
    // The set lives inside the ground model, so the pointer is valid only as long as that model
    // is; null means there is no ground model.
    CGroundModelForCli* ground = GetGroundModel();
    return ground != nullptr ? &ground->GetCastleModels() : nullptr;
}

CGardenModelSet* GetGardenModels() {
    CGroundModelForCli* ground = GetGroundModel();
    return ground != nullptr ? &ground->GetGardenModels() : nullptr;
}

// Note the argument order: loop comes before motion here, the reverse of PlayMotion. The field's
// own set goes through the ground model, any other set is played directly.
void PlayGardenModelMotion(CGardenModelSet* models, int32_t loop, int32_t motion) {
    if (models == nullptr) return;
    CGroundModelForCli* ground = GetGroundModel();
    if (ground != nullptr && &ground->GetGardenModels() == models) {
        ground->PlayGardenMotion(motion, loop != 0);  // a map load may be filling the parts
    } else {
        models->PlayMotion(motion, loop != 0);
    }
}

// Only the owner sees the line, and only on map kinds 12 and 13. The search through the furniture
// comes last, so it is skipped for everyone else.
void ShowFurnitureHiddenNotice() {
    const int32_t kind = CurrentMapKind();
    if (kind != 12 && kind != 13) return;
    const CCastleModelSet* castle = GetCastleModels();
    if (castle == nullptr || castle->GetOwnerCharaId() != OwnCharaId()) return;
    if (AnyFurnitureHidden()) AddHiddenFurnitureLine();
}
