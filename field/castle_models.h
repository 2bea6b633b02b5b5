#pragma once
// The flying castle's and the flying garden's part models. On castle maps
// (kinds 12 to 15) and garden maps (kinds 9 and 10) the owner's castle or
// garden is part of the ground: a set of part models whose files follow
// from the furniture the owner placed, each playing its own looping motion
// whose events start effects and sounds. The sets are members of the ground
// model, which loads, updates and draws them; the castle and garden
// messages set their furniture, variants and load masks, and the castle's
// trigger areas report when the own player walks into them.
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine3d/game_model.h"

// One part model: its motion's events are queued as they fire and run by
// the set's update, oldest first.
class CCastleModel : public CVyrBaseModel {
public:
    struct Event {
        float time = 0.0f;
        std::string text;
    };

    void OnMotionEvent(float time, const std::string& text) override { QueueEvent(time, text); }
    void QueueEvent(float time, const std::string& text);
    bool PopEvent(Event* out);
    // Splits the text into commands ("SE 101 102,EFF 5") and runs each.
    void RunEventText(float time, const std::string& text);
    // "SE": a sound per further token; "DELEFF": the part's effects go;
    // "EFF": an effect per further token; anything else: nothing.
    virtual void RunEventCommand(float time, const std::vector<std::string>& tokens);
    virtual void PlaySoundCommand(float time, const std::string& token);
    virtual void RemoveEffectsCommand(float time);
    virtual void PlayEffectCommand(float time, const std::string& token);
    // Releases the model data; the queued events go with it.
    void Clear() override;
    bool HasGeometry() const { return !parts.empty(); }

    std::deque<Event> events;
};

class CGardenModel : public CCastleModel {};

// A castle trigger area: a square around a centre in world units.
struct CastleTriggerArea {
    int32_t key = 0;
    int32_t effectInstance = -1;
    int32_t x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    int32_t centreX = 0, centreZ = 0;
    bool inside = false;
};

// What the part sets share: names, variants, the motion every part plays.
template <typename Model, int32_t kParts, int32_t kOwnerBase, int32_t kSlots>
class CPartModelSet {
public:
    static constexpr int32_t kPartCount = kParts;
    static constexpr int32_t kFurnitureSlots = kSlots;
    static constexpr int32_t kMotionIdle = 111;

    Model& GetPart(int32_t index);
    const Model& GetPart(int32_t index) const;
    static int32_t OwnerIdOf(int32_t index) { return kOwnerBase - index; }
    // The part of an owner id, or null.
    Model* FindByOwnerId(int32_t ownerId);
    const std::string& GetPartName(int32_t index) const { return names_[Slot(index)]; }
    int32_t GetPartVariant(int32_t index) const { return variants_[Slot(index)]; }
    // The part's name up to its second "_" and n % 1000 name the motion,
    // which then loops on the part ("5020_01_00_00.txt", 111: "5020_01_111").
    void LoadPartMotion(int32_t index, int32_t n);
    // Motion events of every part that has geometry run after its update.
    void Update(float seconds);
    // The furniture the messages deliver for a slot, and its variant byte.
    void SetFurniture(int32_t itemId, uint8_t value, int32_t slot);
    int32_t GetFurnitureId(int32_t slot) const;
    int32_t loadMask = 0;

protected:
    static size_t Slot(int32_t index) { return index >= 0 && index < kParts ? static_cast<size_t>(index) : 0; }
    // Stops the owner's effects (every kind, or only the model effects) and
    // releases the part's model data.
    void ReleasePart(int32_t index, int32_t effectMask);
    // Owner id, model description, then the idle motion (tried even when the
    // model did not load).
    void LoadPart(int32_t index);
    void ApplyVariantTo(int32_t index);

    std::array<Model, kParts> parts_;
    std::array<std::string, kParts> names_;
    std::array<int32_t, kParts> variants_{};
    std::array<int32_t, kSlots> furnitureIds_{};
    std::array<uint8_t, kSlots> furnitureBytes_{};
};

// The motion file of a part name ("5020_01_00_00.txt", 111 gives
// "5020_01_111"); empty when the name has fewer than two "_" after its
// first character.
std::string PartMotionName(const std::string& partName, int32_t n);
// The name with the two characters after its last "_" replaced by the
// variant ("%02d"), when that "_" lies before the name's last "."; the
// name as it is otherwise.
std::string ApplyPartVariant(const std::string& name, int32_t variant);

class CCastleModelSet : public CPartModelSet<CCastleModel, 6, -30000, 6> {
public:
    // Load mask bits.
    static constexpr int32_t kMaskBody = 1;     // parts 0 and 1 (kind 12)
    static constexpr int32_t kMaskRooms = 2;    // parts 2 and 3 (kind 13)
    static constexpr int32_t kMaskFarm = 4;     // part 4 (kind 14)
    static constexpr int32_t kMaskFarm2 = 8;    // part 5 (kind 15)
    static constexpr int32_t kMaskAll = 15;

    // Releases the parts the load mask selects, fills the names from the
    // furniture, loads the parts of the current map's kind; clears the mask.
    bool Load();
    // Every part's effects and model data; the trigger areas' effects stop
    // (the areas stay).
    void Release();
    // The name given, or the part's default when it is empty; part 5 then
    // takes the name of its style.
    void SetPartName(int32_t type, const std::string& name);
    void SetPartVariant(int32_t type, int32_t value);
    void ApplyVariants();
    // Message entry 1 goes to slot 2, entry 2 to slot 3, others to slot 1.
    static int32_t PartSlotOfIndex(int32_t index);
    void SetPart5Style(int32_t style) { part5Style_ = style; }
    int32_t GetPart5Style() const { return part5Style_; }

    void AddTriggerArea(int32_t key, int32_t effectId, int16_t centreX, int16_t centreZ, int16_t half);
    void RemoveTriggerArea(int32_t key);
    // Empties the list without stopping the effects (game scene teardown).
    void ClearTriggerAreas() { areas_.clear(); }
    // Reports an area the player (x, z) walked into: its own position, then
    // the area's key.
    void CheckTriggerAreas(float x, float y, float z, int32_t direction);
    const std::vector<CastleTriggerArea>& TriggerAreas() const { return areas_; }
    int32_t GetLastTriggerKey() const { return lastTriggerKey_; }

    // The castle owner's character id (the castle information message).
    void SetOwnerCharaId(int32_t id) { ownerCharaId_ = id; }
    int32_t GetOwnerCharaId() const { return ownerCharaId_; }

private:
    std::string DefaultName(int32_t type) const;

    int32_t lastTriggerKey_ = 0;
    int32_t part5Style_ = 0;
    int32_t ownerCharaId_ = 0;
    std::vector<CastleTriggerArea> areas_;
};

class CGardenModelSet : public CPartModelSet<CGardenModel, 13, -20000, 8> {
public:
    static constexpr int32_t kMaskGarden = 1;  // parts 0..10 (kind 9)
    static constexpr int32_t kMaskRoom = 2;    // parts 11 and 12 (kind 10)
    static constexpr int32_t kMaskAll = 3;
    static constexpr int32_t kSailSound = 2231;

    bool Load();
    void Release();
    void SetPartName(int32_t type, const std::string& name);
    void SetPartVariant(int32_t type, int32_t value);
    void ApplyVariants();
    // The one-piece sail's sound plays at its next load.
    void SetSoundPending(bool on) { soundPending_ = on; }
    bool IsSoundPending() const { return soundPending_; }
    // The hidden-furniture notice, once until the game scene ends.
    void ShowFurnitureHiddenNoticeOnce();
    void ClearHideNoticeShown() { hideNoticeShown_ = false; }
    bool IsHideNoticeShown() const { return hideNoticeShown_; }

    // The server-change flight sets the parts moving (loop: the motion
    // loops); the last one asked for stays for parts loaded later.
    void PlayMotion(int32_t motion, bool loop);
    int32_t GetMotion() const { return motion_; }
    bool IsMotionLooping() const { return motionLoops_; }

private:
    bool soundPending_ = false;
    bool hideNoticeShown_ = false;
    int32_t motion_ = 0;
    bool motionLoops_ = false;
};

// The ground model's sets; null before the field is created.
CCastleModelSet* GetCastleModels();
CGardenModelSet* GetGardenModels();
// Plays the motion on the garden models (nothing without them); loop 1 loops.
void PlayGardenModelMotion(CGardenModelSet* models, int32_t loop, int32_t motion);
// On castle maps (kinds 12, 13) of the own castle: a log line when any
// furniture of the field is hidden.
void ShowFurnitureHiddenNotice();
