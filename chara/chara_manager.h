#pragma once
// The character manager as the frame uses it.
#include <cstdint>
#include <optional>
#include <string>

class CCharacter {
public:
    void GetPosition(float* x, float* y, float* z) const {
        *x = x_;
        *y = y_;
        *z = z_;
    }
    void SetPosition(float x, float y, float z) {
        x_ = x;
        y_ = y;
        z_ = z;
    }
    // The server's object id of the character.
    uint32_t GetObjectId() const { return objectId_; }
    void SetObjectId(uint32_t id) { objectId_ = id; }
    // The sign-board text and the second short text shown with the character.
    const std::u16string& GetSignBoardText() const { return signBoardText_; }
    void SetSignBoardText(const std::u16string& text) { signBoardText_ = text; }
    const std::u16string& GetSubText() const { return subText_; }
    void SetSubText(const std::u16string& text) { subText_ = text; }

    // Movement and action state the own player's senders consult: the
    // move-lock byte, the current state's flag word (0x400: no moving), the
    // trade flag, and the action command with the tick of its last change.
    uint8_t GetMoveLock() const { return moveLock_; }
    void SetMoveLock(uint8_t lock) { moveLock_ = lock; }
    uint32_t GetStateFlags() const { return stateFlags_; }
    void SetStateFlags(uint32_t flags) { stateFlags_ = flags; }
    bool GetTradeFlag() const { return tradeFlag_; }
    void SetTradeFlag(bool on) { tradeFlag_ = on; }
    uint32_t GetActionCommandTick() const { return actionCommandTick_; }
    void SetActionCommandTick(uint32_t tick) { actionCommandTick_ = tick; }
    int32_t GetActionCommand() const { return actionCommand_; }
    void SetActionCommand(int32_t command) { actionCommand_ = command; }
    // The instance id of the effect the player last asked for (-1 none).
    int32_t GetEffectId() const { return effectId_; }
    void SetEffectId(int32_t id) { effectId_ = id; }

    // The active weapon type, and whether equipment slot 14 holds an item
    // whose master record has flag 0x10.
    int32_t GetWeaponType() const { return weaponType_; }
    void SetWeaponType(int32_t type) { weaponType_ = type; }
    bool HasFlaggedSlot14Item() const { return flaggedSlot14_; }
    void SetFlaggedSlot14Item(bool flagged) { flaggedSlot14_ = flagged; }
    // The partner-portal flag byte of the base information record.
    uint8_t GetPortalFlag() const { return portalFlag_; }
    void SetPortalFlag(uint8_t flag) { portalFlag_ = flag; }

    // Action state (0 idle, 4 standing still; others busy) and death.
    int32_t GetActionState() const { return actionState_; }
    void SetActionState(int32_t state) { actionState_ = state; }
    bool IsDead() const { return dead_; }
    void SetDead(bool dead) { dead_ = dead; }
    // Facing in degrees and the map cell stood on.
    float GetDirection() const { return direction_; }
    void SetDirection(float degrees) { direction_ = degrees; }
    void SetCellPos(int32_t x, int32_t y) {
        cellX_ = x;
        cellY_ = y;
    }
    int32_t GetCellX() const { return cellX_; }
    int32_t GetCellY() const { return cellY_; }
    // The motion playing and whether it loops.
    void PlayMotion(int32_t motion, bool loop) {
        motion_ = motion;
        motionLoops_ = loop;
    }
    int32_t GetMotion() const { return motion_; }
    bool IsMotionLooping() const { return motionLoops_; }
    // Drops the pending action and stands idle (motion 1, looping).
    void ReturnToIdle() {
        actionState_ = 0;
        PlayMotion(1, true);
    }
    // Fades the character: type 1 in, 2 out. The fade value is 1 when fully
    // shown; this character reaches the fade's end at once.
    void StartFade(int32_t type, float seconds) {
        fadeValue_ = type == 2 ? 0.0f : 1.0f;
        lastFadeSeconds_ = seconds;
    }
    float GetFadeValue() const { return fadeValue_; }
    float GetLastFadeSeconds() const { return lastFadeSeconds_; }
    // Tells the own player that the map change has ended.
    void EndMapChange() { ++mapChangesEnded_; }
    int32_t GetMapChangesEnded() const { return mapChangesEnded_; }

private:
    int32_t weaponType_ = 0;
    bool flaggedSlot14_ = false;
    uint8_t portalFlag_ = 0;
    int32_t actionState_ = 0;
    bool dead_ = false;
    float direction_ = 0;
    int32_t cellX_ = 0;
    int32_t cellY_ = 0;
    int32_t motion_ = 0;
    bool motionLoops_ = false;
    float fadeValue_ = 1.0f;
    float lastFadeSeconds_ = 0;
    int32_t mapChangesEnded_ = 0;
    uint32_t objectId_ = 0;
    uint8_t moveLock_ = 0;
    uint32_t stateFlags_ = 0;
    bool tradeFlag_ = false;
    uint32_t actionCommandTick_ = 0;
    int32_t actionCommand_ = 0;
    int32_t effectId_ = -1;
    std::u16string signBoardText_;
    std::u16string subText_;
    float x_ = 0;
    float y_ = 0;
    float z_ = 0;
};

class CCombatNPCContainer;
class CFurnitureContainer;
class CItemContainer;
class CMonsterContainer;
class CNPCContainer;
class CPictContainer;

// The game data tables the character code reaches through the manager; set
// while the tables are loaded at start-up.
struct CharaTableRefs {
    const CCombatNPCContainer* combatNpcTable = nullptr;
    const CItemContainer* itemTable = nullptr;
    const CMonsterContainer* monsterTable = nullptr;
    const CNPCContainer* npcTable = nullptr;
    const CPictContainer* pictureTable = nullptr;
    const CFurnitureContainer* furnitureTable = nullptr;
};

class CCharaMngForCli {
public:
    static CharaTableRefs& Tables() {
        static CharaTableRefs tables;
        return tables;
    }
    // The own player, or null before it exists and after logout.
    static CCharacter* GetMyPlayer();
    static void SetMyPlayer(CCharacter* player);
    // The own player's sign-board text, kept by the manager.
    static std::u16string& OwnSignBoardText() {
        static std::u16string text;
        return text;
    }
    // Ring emblems settled at a version (the name plates then use the file
    // of that version); a later version replaces the earlier one.
    static void SetRingEmblem(uint32_t ring_id, uint32_t version);
    // The settled version of the ring's emblem, or nothing.
    static std::optional<uint32_t> RingEmblemVersion(uint32_t ring_id);
    static void ClearRingEmblems();
};

// The character manager's steps before and after the 3D passes.
void CharaMngPreDraw();
void CharaMngPostDraw();

// The background character loader: stopped (its thread waited for) while
// the device is being reset, allowed to load again afterwards.
class CCharaLoadManager {
public:
    static void StopAndWait();
    static void AllowLoading();
    static bool IsLoadingAllowed();
};

// The characters' model draw list: the models to draw in the next character
// pass with their distances to the camera.
inline constexpr uint32_t kCharaDrawListModels = 100;
inline constexpr uint32_t kCharaDrawListLods = 1000;
class dxModelDrawList;
dxModelDrawList& CharaModelDrawList();

// The characters' share of the in-game draw passes.
void DrawCharacters();             // pass 4
void DrawCharactersTranslucent();  // pass 5
void DrawCharactersPass(int32_t pass);  // passes 3 and 10
void DrawNamePlates();             // pass 10, outside loading

// The golem character the logout shows hopping out of the player: a model
// built from a picture's parts description.
class CGolem : public CCharacter {
public:
    void ApplyPartsDesc(const std::u16string& parts) { parts_ = parts; }
    // Builds the model from the parts description; false without one.
    bool ReloadModel() {
        modelLoaded_ = !parts_.empty();
        return modelLoaded_;
    }
    // Lets go of the model.
    void Release() { modelLoaded_ = false; }
    bool IsModelLoaded() const { return modelLoaded_; }
    void SetScale(float scale) { scale_ = scale; }
    float GetScale() const { return scale_; }
    void SetYawDegrees(float degrees) { yaw_ = degrees; }
    float GetYawDegrees() const { return yaw_; }
    // Per-frame update of the model's animation.
    void Update(float) {}

private:
    std::u16string parts_;
    bool modelLoaded_ = false;
    float scale_ = 1.0f;
    float yaw_ = 0;
};
