#pragma once
// The client-side character every visible actor derives from: its base
// information and status words, equipment and weapons, the look its
// appearance codes and equipment give (model and part file names), loading
// those files through the client load parser, motions and actions, fades and
// the per-frame update.
#include <array>
#include <deque>
#include <functional>
#include <cstdint>
#include <string>
#include <vector>

#include "chara/character.h"
#include "chara/chara_battle_info.h"
#include "chara/chara_detail.h"
#include "chara/own_player_info.h"
#include "chara/pending_results.h"
#include "chara/status_amb_ctrl.h"

struct CharaPartsDesc;

inline constexpr int32_t kEquipSlots = 14;

// What the appearance records set beside the look: the riding and seat
// motion tables, the ride item and the carrier's ride item, the two table
// values, the sit value and the base record's values C to F.
struct CharaFigureState {
    std::array<int32_t, 2> ridingMotion{};
    std::array<uint32_t, 4> seatMotion{};
    uint32_t rideItemId = 0;
    uint32_t carrierRideItemId = 0;
    std::array<int32_t, 2> tableValues{};
    int8_t sitValue = 0;
    uint32_t valueC = 0;
    uint32_t valueD = 0;
    uint8_t valueE = 0;
    uint32_t valueF = 0;
};

// The commands of a motion event text: spaces separate words, a word ending
// in ',' ends a command, and the text's last character ends the last word
// and command (a text ending in a space drops its last command).
std::vector<std::vector<std::string>> SplitMotionEvent(const std::string& text);

// Process-wide modes and switches the characters read (main thread).
struct CharaProcessModes {
    // Knight-war group effects from the group table (effects by group).
    bool knightWarMode = false;
    std::array<int32_t, 4> knightWarEffects{};
    // 0: partner link effects always play; 2: only for the own player's.
    int32_t linkEffectMode = 0;
    // Off with an empty body: motions are not applied.
    bool packedDataMode = true;
    // The manager's switches: riding off, collision off, animation on.
    bool ridingOff = false;
    bool collisionOff = false;
    bool animationOn = true;
    // The settings flags word (0x1000000 the weapon rule, 0x40000000 markers).
    uint32_t settingsFlags = 0x1000000;
    // The field's mode value (2 in PvP ranking fields), set by the field.
    int32_t fieldModeValue = 0;
    // The emotion loop switch copied by InitState.
    bool emotionLoop = false;
    // Whether a weather kind is active.
    std::function<bool(int32_t kind)> weatherActive;
};
CharaProcessModes& CharaModes();

// The examined range of each status word: bit values 1 up to this one.
uint32_t StatusWordLastBit(int32_t word);

class CClientBaseChara : public CCharacter {
public:
    static constexpr uint32_t kStatusDead = 0x200;       // status word 0
    static constexpr uint32_t kStatusHidden = 0x20;      // status word 1
    static constexpr uint32_t kStatusMotionLock = 0x100000;  // status word 0
    static constexpr int32_t kStatusWords = 11;
    static constexpr int32_t kStatusEffectSlots = kStatusWords * 32;
    // Move modes.
    static constexpr int32_t kStanding = 0, kWalking = 1, kRunning = 2;
    // Leaving states.
    static constexpr int32_t kLeavingNone = 0, kFallRequested = 1, kFalling = 2, kLeaving = 4;

    CClientBaseChara();
    ~CClientBaseChara() override;

    // ---- loading ----
    bool LoadModel(dxModel* model) override;
    bool LoadPart(int32_t part, dxModel* model) override;
    bool ApplyMotion(float blendMs) override;
    bool LoadPlaceholderModel(uint32_t mask) override;
    void AddCollisionBox(dxModel* model) override;
    int32_t GetWeaponType() const override;
    bool CommitLoadedModel() override;
    // Shows the placeholder (unless loading is immediate) and posts the
    // "ReloadModel" job (chara_loader.cpp).
    void ReloadModel(uint32_t mask) override;
    void Release() override;

    // ---- state ----
    virtual void InitState();
    bool IsLive() const { return live_; }
    void SetLive(bool live) { live_ = live; }
    CharaBaseInfo& GetBaseInfo() { return baseInfo_; }
    const CharaBaseInfo& GetBaseInfo() const { return baseInfo_; }
    // The level of the current job: the job level for a job of tier 0,
    // else the level of the job's tier.
    virtual int32_t GetJobLevel() const;
    // The dual job's level while one is set, else GetJobLevel.
    int32_t GetCurrentJobLevel() const;
    void SetBaseInfoRaw(const CharaBaseInfo& info) { baseInfo_ = info; }
    void SetBaseInfo(const std::u16string& name, uint8_t race, uint8_t form, uint8_t sex, int16_t face,
                     int16_t hairStyle, int8_t hairColour, int16_t secondHairStyle, uint8_t secondHairColour);
    CharaStatusInfo& GetStatusInfo() { return statusInfo_; }
    // Hit points current and maximum: 64-bit values over status words 0-1
    // and 2-3 (the appearance records' status values 1 and 2).
    void SetHitPoints(int64_t current, int64_t maximum);
    int64_t GetHitPoints() const { return StatusPair(0); }
    int64_t GetMaxHitPoints() const { return StatusPair(2); }
    CharaBattleInfo& GetBattleInfo() { return battleInfo_; }
    // The details the server last sent about the character.
    CharaDetailRecord& GetDetail() { return detail_; }
    const CharaDetailRecord& GetDetail() const { return detail_; }
    const CharaBattleInfo& GetBattleInfo() const { return battleInfo_; }
    // Status words 0..10 (0 and 1 live in the status record).
    uint32_t GetStatusWord(int32_t word) const;
    void SetStatusWord(int32_t word, uint32_t value);
    // Sets or clears one bit of a word (words above 10 are ignored).
    void SetStatusBit(int32_t word, uint32_t bit, bool on);
    void SetStatusInfo(const std::array<int32_t, 10>& values, uint32_t word0, uint32_t word1);
    bool IsDead() const override { return (GetStatusWord(0) & kStatusDead) != 0; }
    void SetDead(bool dead) override;
    // 1 sets and 0 clears the motion lock; other values change nothing.
    virtual void SetMotionLock(int32_t on);
    bool IsHiddenByState() const { return (GetStatusWord(1) & kStatusHidden) != 0; }
    bool HasMarkFlag() const { return (GetStatusWord(1) & 0x40) != 0; }
    bool HasAppearance() const;
    int32_t GetRunSpeed() const { return runSpeed_; }
    void SetRunSpeed(int32_t speed) { runSpeed_ = speed; }
    int32_t GetWalkSpeed() const { return walkSpeed_; }
    void SetWalkSpeed(int32_t speed) { walkSpeed_ = speed; }
    virtual bool CanAct() const { return true; }
    void ClearItemUseState() {
        itemInUse_ = -1;
        itemUseState_ = 0;
    }
    virtual void ClearItemUse() { ClearItemUseState(); }
    int32_t GetItemUseState() const { return itemUseState_; }
    void SetItemUseState(int32_t state) { itemUseState_ = state; }
    int32_t GetItemInUse() const { return itemInUse_; }
    void SetItemInUse(int32_t item) { itemInUse_ = item; }
    bool IsResultPending() const { return resultPending_; }
    void SetResultPending(bool on) { resultPending_ = on; }
    // The action rules' view of the character: the skill in use (its use
    // runs in the action state: 1 choosing a target, 2 sent to a target,
    // 3..5 casting or showing the result), possession and its host, the warp
    // state and the trading flag.
    int32_t GetCurrentSkillId() const { return currentSkillId_; }
    int32_t GetCurrentSkillLevel() const { return currentSkillLevel_; }
    void SetCurrentSkill(int32_t id, int32_t level) {
        currentSkillId_ = id;
        currentSkillLevel_ = level;
    }
    bool IsPossessing() const { return possessing_; }
    int32_t GetPossessionHostId() const { return possessionHostId_; }
    void SetPossession(bool on, int32_t hostId) {
        possessing_ = on;
        possessionHostId_ = hostId;
    }
    int32_t GetWarpState() const { return warpState_; }
    void SetWarpState(int32_t state) { warpState_ = state; }
    // The trade flag the character keeps (the trade request's sender and the
    // trade's answers set and clear it): one flag, whoever asks.
    bool IsTrading() const { return GetTradeFlag(); }
    void SetTrading(bool on) { SetTradeFlag(on); }
    // The result pending flag, or a ride pet that waits for its result.
    bool IsAttacking() const;
    uint8_t GetMotionModeFlag() const { return motionModeFlag_; }
    void SetMotionModeFlag(uint8_t flag) { motionModeFlag_ = flag; }
    void SetForceMotion(bool on) { forceMotion_ = on; }
    bool IsForceMotion() const { return forceMotion_; }
    // Whether a preview slot draws the character's shadow (InitState sets it).
    uint8_t GetPreviewShadow() const { return previewShadow_; }
    void SetPreviewShadow(uint8_t on) { previewShadow_ = on; }

    // ---- weapons ----
    void SetLeftWeaponType(int32_t type);
    void SetRightWeaponType(int32_t type);
    int32_t GetLeftWeaponType() const { return leftWeapon_; }
    int32_t GetRightWeaponType() const { return rightWeapon_; }
    bool UsesRightWeapon() const;
    // Graphic 0 and 1 of a hand's weapon (index 0 or 1).
    void SetLeftWeaponGraphic(int32_t index, int32_t graphic);
    void SetRightWeaponGraphic(int32_t index, int32_t graphic);
    int32_t GetLeftWeaponGraphic(int32_t index) const;
    int32_t GetRightWeaponGraphic(int32_t index) const;
    // The weapon motion tables are the hands' graphics 0 (normal) and 1
    // (costume).
    void SetLeftWeaponMotionTable(int32_t index, int32_t id) { SetLeftWeaponGraphic(index, id); }
    void SetRightWeaponMotionTable(int32_t index, int32_t id) { SetRightWeaponGraphic(index, id); }
    void SetRidingMotionTable(int32_t index, int32_t id) { figure_.ridingMotion[static_cast<size_t>(index & 1)] = id; }
    CharaFigureState& Figure() { return figure_; }
    const CharaFigureState& Figure() const { return figure_; }
    void SetTableValue(int32_t index, int32_t value) { figure_.tableValues[static_cast<size_t>(index & 1)] = value; }
    // The equipment ids the look shows now (14).
    const std::array<uint32_t, kEquipSlots>& GetCurrentEquipment() const { return currentEquip_; }
    const std::array<uint32_t, kEquipSlots>& GetSavedEquipment() const { return savedEquip_; }
    // The current picture id is the first current equipment id.
    void SetCurrentPictureId(int32_t id) { currentEquip_[0] = static_cast<uint32_t>(id); }
    // No appearance: look values A, C, F and H 255, D, E, G and the late
    // look word -1, and the parts rebuilt from that.
    void SetBlankLook();
    bool ShowsSubstituteLook() const { return substituteLook_; }
    void SetSubstituteLook(bool on) { substituteLook_ = on; }

    // ---- look ----
    // The default names of the base information.
    void BuildDefaultPartsDesc(CharaPartsDesc* desc) const;
    // The hair, second hair and face names under a costume that bares the
    // head (face name "31_50_00"), from the base information.
    void BuildBareHeadNames(std::string* hair, std::string* secondHair, std::string* face) const;
    void BuildPartsDesc(CharaPartsDesc* desc) const { BuildDefaultPartsDesc(desc); }
    // Builds the look from up to 14 picture ids (full: over the default
    // look, and reloads the model); false when an id is refused.
    virtual bool ApplyEquipment(const uint32_t* ids, int32_t count, bool full, bool save, int32_t motionArgument,
                                bool keepMotion);
    virtual bool RebuildParts();
    uint32_t GetPartId(int32_t slot) const;
    bool MakeModelFileName(const std::string& name, std::string* out, bool typePrefix) const;
    bool MakePartFileName(const std::string& name, std::string* out, bool* female) const;
    static void ApplyHairColour(std::string& name, int32_t colour);
    static void ApplyBodyNumber(int32_t number, std::string& a, std::string& b, std::string& c);
    // A hair part name whose style shows under a hat (the hat-hair table)
    // becomes the plain hair of that style in the own hair colour ("03_..").
    void ResolveHairPart(std::string& name) const;
    // Head gear sits a little smaller or larger over some hair styles.
    void AdjustHeadGearScale();
    bool LoadExtraModel(const std::string& name, dxModel* target);
    // Race 3, form 1 with a body file named without the sex prefix: carries
    // its linked characters at its seat bones.
    bool IsCarrierForm() const;
    // Form 1 wearing the form costume (slot 6's picture has a part-26 name).
    bool WearsFormCostume() const;

    // ---- motions ----
    // 1 when started, 0 when refused.
    int32_t PlayMotion(int32_t id, bool loop, int32_t variant, bool allowSame, bool noBlend, bool preview);
    void PlayMotion(int32_t id, bool loop) override { PlayMotion(id, loop, 0, false, false, false); }
    // Plays motion file number n as motion id; always 0.
    int32_t PlayAction(int32_t number, int32_t id, bool loop, bool keepSame, bool reuseSame);
    // The running motion, or its status-driven replacement.
    void PlayRunMotion(bool allowSame);
    // Plays motion file number on one part model; 0.
    int32_t PlayPartMotion(int32_t slot, int32_t number, int32_t ignored, bool loop);
    // Parts whose motion ended play the current motion's number again.
    void ReplayEndedPartMotions();
    // Replays the motion that fits the character's state after a look change.
    void RestartMotionForLook(bool preview);
    // Height of the overhead point above the feet: the top of the first
    // collision box (a third of its upper half while seated or riding), 160
    // without a box; plus the offset.
    virtual float GetHeadHeight(float offset) const;
    // The world point the overhead displays hang from, offset units up: the
    // seat bone of the furniture or ride pet the character sits on, the ride
    // pet's rider bone, else the feet. A passenger of a character without a
    // seat bone takes its seat's place beside the host (left or right on the
    // screen, high or low) in place of the offset.
    virtual Vector3 GetOverheadPoint(float offset) const;
    // That point on the screen (pixels, depth in z).
    Vector3 GetOverheadScreenPos(float offset) const;
    // A character standing idle takes the idle motion its state asks for.
    void UpdateIdleMotion();
    const std::string& GetIdleOverride() const { return idleOverride_; }
    bool ApplyBodyMotion(const std::string& name, float blendMs, dxModel* model);
    bool ApplyPartMotion(int32_t part, const std::string& name, float blendMs, dxModel* model);
    // The motion name the tables give a motion id (the idle and walk files
    // without the action table).
    static std::string MotionNameOf(int32_t id);
    virtual void SetMotionParams(int16_t id, uint8_t flag) {
        pendingMotionId_ = id;
        pendingMotionFlag_ = flag;
    }
    virtual void CancelAction();
    virtual void EndAction();
    virtual void OnMotionStarted();
    virtual void OnMotionFinished();
    // The character's pet plays motion 42.
    virtual void SignalPet();

    // ---- motion events ----
    // Pops every pending model event (body first, then parts 0..26) and
    // runs its commands.
    void ProcessMotionEvents();
    void DispatchMotionEvent(float value, const std::string& text);
    virtual void OnMotionEvent(float value, const std::vector<std::string>& words);
    // Shows pending results: every one (all) or the next one.
    virtual void OnHitEvent(float value, bool all);
    // Secondary result effects of the equipped items at the attack target.
    virtual void OnRefEvent();
    // A sound effect number at the character, a voice clip by name.
    virtual void OnSoundEvent(const std::string& word);
    virtual void OnVoiceEvent(const std::string& word);
    // The effects "EFF" events started and "DELEFF" has not removed.
    const std::vector<int32_t>& EventEffects() const { return eventEffects_; }
    // The kind of the effects motion events start ("EFF") and remove
    // ("DELEFF"), and the kinds a character takes away when it goes.
    static constexpr int32_t kMotionEventEffectKind = 2;
    static constexpr int32_t kAllButKind4Effects = -5;
    void RemoveMotionEventEffects();

    // ---- status effects, colours and results ----
    // Stores eleven new status words and plays, stops and applies what
    // changed.
    virtual void OnStatusChanged(const std::array<uint32_t, kStatusWords>& words);
    // Re-plays one set bit (word, bit number) or, with a negative argument,
    // every set bit.
    virtual void ApplyStateChange(int32_t word, int32_t bit);
    virtual void ApplyStatusFlags(const std::array<uint32_t, kStatusWords>& set);
    virtual void ApplyStatusChange(const std::array<uint32_t, kStatusWords>& cleared);
    // Plays the effect of one status bit; the instance id (-1 none).
    virtual int32_t PlayStatusEffect(int32_t word, uint32_t bit, bool variant);
    // Switches between the look the character should show and its own
    // before a reload (players: a substitute costume); true.
    virtual bool RefreshLook(bool /*force*/) { return true; }
    virtual bool IsNameVisible() const;
    // The own player writes its state-change lines.
    virtual void CollectStateTexts(const std::array<uint32_t, kStatusWords>&,
                                   const std::array<uint32_t, kStatusWords>&) {}
    // The instance of a status bit's effect (-1 none).
    int32_t GetStatusEffectId(int32_t word, uint32_t bit) const;
    CStatusAmbCtrl& AmbientColours() { return ambCtrl_; }
    const CStatusAmbCtrl& AmbientColours() const { return ambCtrl_; }
    void SetEffect4146(bool on);
    void SetEffect6034(bool on);
    void SetEffect6035(bool on);
    void SetEffect1800(bool on);
    // The event navigation's mark on its target NPC (effect 1800).
    void SetNaviMark(bool on) { SetEffect1800(on); }
    void SetKnightWarEffect(bool on);
    // The aura effect's instance id (-1 none); on: a new one for the look.
    int32_t GetAuraEffectId() const { return fixedEffects_[kAuraSlot]; }
    void RefreshAuraEffect(bool on);
    void RefreshPictEffect(bool on);
    void SetPictEffect(int32_t effectId, bool on);
    int32_t GetPictEffectId() const { return fixedEffects_[kPictSlot]; }
    void SetShowFlag(int32_t code) override;
    // Every status and other effect instance takes that visibility.
    void SetEffectsVisible(bool on);
    void RemoveAllEffects();
    virtual void UpdateWeatherEffect();
    // ---- results waiting for the motion's "HIT" event ----
    void QueuePendingHit(const PendingHit& hit) { pendingHits_.push_back(hit); }
    // The first waiting hit; a default one (kind byte 255) when none waits.
    PendingHit GetFrontPendingHit() const { return pendingHits_.empty() ? PendingHit{} : pendingHits_.front(); }
    void PopPendingHit();
    bool HasNoPendingHit() const { return pendingHits_.empty(); }
    const std::deque<PendingHit>& PendingHits() const { return pendingHits_; }
    void PendSkillResult(const SkillResult& result) { pendingSkills_.push_back(result); }
    // The first waiting skill result, or null.
    const SkillResult* GetFrontPendingSkillResult() const {
        return pendingSkills_.empty() ? nullptr : &pendingSkills_.front();
    }
    size_t PendingSkillResultCount() const { return pendingSkills_.size(); }
    // The hit the attack motion times itself by: the first waiting one, else
    // the last one shown.
    const PendingHit& GetCurrentHit();
    // The skill (or -1 for an item) and key the character acts with, and
    // the record's flag (1: the skill's flags have 0x2000).
    void SetActionTarget(int32_t skillId, int32_t key, int32_t flag) {
        actionTargetSkill_ = skillId;
        actionTargetKey_ = key;
        actionTargetFlag_ = flag;
    }
    int32_t GetActionTargetSkill() const { return actionTargetSkill_; }
    int32_t GetActionTargetKey() const { return actionTargetKey_; }
    int32_t GetActionTargetFlag() const { return actionTargetFlag_; }
    // Skill 2133's result: its key picks the variant, and the user stands still.
    void SetSkillVariant(uint8_t key) { skillVariant_ = key; }
    uint8_t GetSkillVariant() const { return skillVariant_; }
    void SetStandStill(bool on) { standStill_ = on; }
    bool IsStandingStill() const { return standStill_; }
    // The two bytes a skill start leaves: the first cleared, the second the
    // start's last byte.
    void SetSkillStartBytes(uint8_t first, uint8_t second) { skillStartBytes_ = {first, second}; }
    std::array<uint8_t, 2> GetSkillStartBytes() const { return skillStartBytes_; }

    // ---- the frame and movement ----
    virtual void FrameUpdate(float seconds);
    virtual void FrameUpdateLight(float seconds);
    virtual void UpdatePosition(float seconds);
    virtual void UpdatePositionLight(float seconds);
    // Moves towards world (x, z) (16-bit values); direction -1 faces the
    // move; kind 6 walks, 7 runs, 8 falls, 9..11 jump, 13..15, 18 and 23
    // teleport, 16 and 17 dash, 21 and 22 move without turning the report.
    void MoveTo(int16_t x, int16_t z, int16_t direction, int16_t kind);
    virtual bool UpdateMove(float seconds);
    virtual bool UpdateSlide(float seconds, bool wholeStep);
    virtual void UpdateGroundPosition(float seconds);
    virtual void ReturnToIdle();
    virtual void UpdateInRange();
    virtual void UpdateControl() {}
    virtual void ProcessReservedAction() {}
    virtual void ApplyHeightOffset() {}
    virtual void UpdateSpin(float) {}
    virtual bool IsFollowingRoute() const { return false; }
    virtual void ContinueRoute(bool) {}
    virtual bool TestDataFlag28() const { return false; }
    virtual bool TestDataFlag30() const { return false; }
    void StartFade(int32_t type, float seconds) override;
    // The opacity a fade-in ends at (NPCs keep their table's ceiling).
    virtual float FadeCeiling() const { return 1.0f; }
    float GetFadeValue() const override { return fadeAlpha_; }
    int32_t GetFadeMode() const { return fadeMode_; }
    float GetNearCameraAlpha() const { return nearCameraAlpha_; }
    void UpdateFade(float seconds);
    // Holds the character where it stands for half a second, shaken toward
    // the attacker.
    void StartHitHold(int32_t attackerId);
    bool IsHitHeld() const { return shakeActive_ != 0; }
    void UpdateShake();
    void UpdateJump();
    void StartFall(bool on, int32_t cellX, int32_t cellY);
    // The action gauge fills over the cast time (milliseconds).
    void StartCastGauge(uint32_t durationMs);
    uint32_t GetCastGaugeDuration() const { return gaugeDuration_; }
    float GetGaugeRatio() const;
    void ResetGaugeTimer() { gaugeElapsed_ = 0; }
    // The flag byte of the last motion parameters (1: the action shows its
    // gauge and charge marks).
    uint8_t GetMotionParamFlag() const { return pendingMotionFlag_; }
    float GetMoveSpeed() const;
    void StartTimedExpression(int32_t seconds);
    virtual void UpdateTimedExpression(float seconds);
    int32_t GetMoveMode() const { return moveMode_; }
    void SetMoveMode(int32_t mode) { moveMode_ = mode; }
    const Vector3& GetMoveTarget() const { return target_; }
    void SetMoveTarget(const Vector3& target) { target_ = target; }
    const Vector3& GetMoveDirection() const { return moveDir_; }
    bool HasArrived() const { return arrived_; }
    void SetArrived(bool on) { arrived_ = on; }
    float GetSpeedMultiplier() const { return speedMultiplier_; }
    void SetSpeedMultiplier(float multiplier) { speedMultiplier_ = multiplier; }
    float GetSpeedFactor() const { return speedFactor_; }
    float GetHeightOffset() const { return heightOffset_; }
    void SetHeightOffset(float offset) { heightOffset_ = offset; }
    int32_t GetJumpKind() const { return jumpKind_; }
    bool KeepsDirection() const { return keepDirection_; }
    void SetKeepDirection(bool on) { keepDirection_ = on; }
    bool GetRunStyle() const { return runStyle_; }
    void SetRunStyle(bool run) { runStyle_ = run; }
    bool GetMoveKind21() const { return moveKind21_; }
    int32_t GetLeavingState() const { return leaving_; }
    void SetLeavingState(int32_t state) { leaving_ = state; }
    float GetFallTime() const { return fallTime_; }
    bool IsInRange() const { return inRange_ != 0; }
    bool IsNear() const { return near_ != 0; }
    bool IsOnScreen() const { return onScreen_; }
    bool IsCameraNear() const { return cameraNear_; }
    void SetAlwaysVisible(bool on) { alwaysVisible_ = on; }
    void SetRangeFlags(bool inRange, bool nearFlag, bool onScreen) {
        inRange_ = inRange ? 1 : 0;
        near_ = nearFlag ? 1 : 0;
        onScreen_ = onScreen;
    }

    // ---- seats, riding and links ----
    bool IsRiding() const override;
    bool IsSeated() const override { return furnitureId_ > 0; }
    float GetRideHeight() const override;
    float GetSeatHeight() const override;
    Vector3 GetAnchorPosition() const override;
    int32_t GetRidePetId() const { return ridePetId_; }
    void SetRidePetId(int32_t id) { ridePetId_ = id; }
    int32_t GetPetId() const { return petId_; }
    void SetPetId(int32_t id) { petId_ = id; }
    // A ride pet that hides its rider answers true (ride pets set it).
    virtual bool HidesRider() const { return false; }
    // Furniture that carries its sitters as a ride answers true.
    virtual bool IsRideTypeFurniture() const { return false; }
    // Furniture that can be walked through answers true.
    virtual bool IsPassable() const { return false; }
    bool RidePetHidesRider() const;
    bool IsRidePetWaitingResult() const;
    bool RidePetHasSeats() const;
    bool HasOwnSeats() const;
    // A seat on another character (host and seat index 0..3).
    void SitOnCharacter(int32_t hostId, int32_t seatIndex);
    void LeaveCharacterSeat();
    bool IsSeatedOnCharacter() const { return seated_ && seatHostId_ != GetObjectIdSigned(); }
    bool IsOwnSeatHost() const { return seated_ && seatHostId_ == GetObjectIdSigned(); }
    // The seated flag alone (a ride pet under a seated rider).
    void SetSeatedFlag(bool on) { seated_ = on; }
    int32_t GetSeatHostId() const { return seated_ ? seatHostId_ : -1; }
    int32_t GetSeatIndex() const { return seatIndex_; }
    bool OnHostRidePetSeat() const;
    bool OnHostSeatBone() const;
    bool HostIsCarrier() const;
    // False (and the seat cleared) when the furniture or its seat bone is missing.
    bool SitOnFurniture(int32_t furnitureId, int32_t seatIndex);
    int32_t GetFurnitureId() const { return furnitureId_; }
    int32_t GetFurnitureSeat() const { return furnitureSeat_; }
    void SetCarriedId(int32_t index, int32_t id);
    int32_t GetCarriedId(int32_t index) const;
    virtual void UpdateLink(int32_t index, int32_t partnerId, uint32_t b, uint32_t c);
    int32_t GetLinkId(int32_t index) const;
    virtual bool HasLink(uint32_t key1, uint32_t key2, int32_t index) const;
    bool HasLinks() const;
    // Sets the link entry's keys and id directly (the record handlers).
    void SetLinkEntry(int32_t index, int32_t id, uint32_t key1, uint32_t key2);

    // ---- visibility ----
    // The record handlers' hold on the look: 1 while the base values are
    // being rewritten (the substitute look is wanted), 2 while the rest of
    // an appearance record is applied, 0 otherwise.
    uint32_t GetServerHidden() const { return serverHidden_; }
    void SetServerHidden(uint32_t value) { serverHidden_ = value; }
    bool IsDrawReady() const;
    virtual bool IsSelectable() const;
    virtual bool IsSeatSelectable() const;
    void UpdateShowState(bool request);
    bool GetShownState() const { return shown_; }
    virtual void UpdateHiddenState();
    virtual void UpdateWeaponParts();
    // Starts leaving the world and releases the carried characters.
    virtual void OnRemove();

protected:
    // The state table's effect for the state (keyA: the first key of the
    // transformation lookup) played at the character; its instance or -1.
    int32_t PlayStateEffect(int32_t word, uint32_t bit, bool variant, int32_t keyA);
    // Runs the timed expression's clock; true once it has run out.
    bool RunTimedExpression(float seconds);
    std::string MotionPrefix() const;
    bool MustWaitForMotion() const;
    bool CanSound() const;
    // Ends a jump on arrival (or clears the keep-direction flag).
    void EndJumpOnArrival();
    void MoveAlong(float seconds, bool ground);
    // The seat bone of furniture seat index (empty: none).
    static std::string FurnitureSeatBone(bool rideType, int32_t index);
    static std::string CharaSeatBone(int32_t index);
    const Vector3& MoveDirectionRef() const { return moveDir_; }
    void SetMoveDirection(const Vector3& d) { moveDir_ = d; }
    void AimAtTarget();
    float& SpeedFactor() { return speedFactor_; }

private:
    // Before any hit the attack motion runs at its normal speed.
    static PendingHit DefaultCurrentHit() {
        PendingHit hit;
        hit.delay = 2000;
        return hit;
    }
    // The last steps of ApplyEquipment: the defaults filled in and the model
    // reloaded (full), or the character's own names adjusted (incremental).
    void FinishFullLook(CharaPartsDesc& equipped);
    void FinishIncrementalLook(const CharaPartsDesc& equipped);

    int64_t StatusPair(size_t low) const {
        return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(statusInfo_.words[low + 1])) << 32) |
                                    static_cast<uint32_t>(statusInfo_.words[low]));
    }
    static constexpr int kEffect4146Slot = 0, kKnightWarSlot = 1, kSpare1Slot = 2, kSpare2Slot = 3,
                         kEffect6034Slot = 4, kEffect6035Slot = 5, kEffect1800Slot = 6, kAuraSlot = 7,
                         kPictSlot = 8, kFixedSlots = 9;
    void SetFixedEffect(int slot, int32_t effect, bool on, bool forOwner);
    void StopFixedEffect(int slot);
    void ReplayStatusBit(int32_t word, uint32_t bit);
    float AnimationStep(float seconds);
    void AttachSeats();
    void AnimatePassengers(float step, bool draw);
    void UpdateAlpha();

    std::vector<int32_t> eventEffects_;
    CharaDetailRecord detail_;
    bool live_ = false;
    std::string idleOverride_;
    int16_t pendingMotionId_ = 0;
    uint8_t pendingMotionFlag_ = 0;
    int32_t moveMode_ = 0;
    std::array<int32_t, kStatusEffectSlots> statusEffects_{};
    std::array<int32_t, kFixedSlots> fixedEffects_{};
    std::array<uint32_t, kEquipSlots> currentEquip_{};
    std::array<uint32_t, kEquipSlots> savedEquip_{};
    int32_t pictEffectId_ = 0;
    bool substituteLook_ = false;
    std::deque<PendingHit> pendingHits_;
    std::deque<SkillResult> pendingSkills_;
    PendingHit currentHit_ = DefaultCurrentHit();
    int32_t actionTargetSkill_ = -1;
    int32_t actionTargetKey_ = 1;
    int32_t actionTargetFlag_ = 0;
    uint8_t skillVariant_ = 0;
    bool standStill_ = false;
    std::array<uint8_t, 2> skillStartBytes_{};
    int32_t walkSpeed_ = 120;
    int32_t runSpeed_ = 330;
    CharaBaseInfo baseInfo_;
    CharaStatusInfo statusInfo_;
    CharaBattleInfo battleInfo_;
    std::array<uint32_t, 9> statusWords_{};  // words 2..10
    int32_t leftWeapon_ = 0;
    int32_t rightWeapon_ = 0;
    std::array<int32_t, 2> leftGraphic_{};
    std::array<int32_t, 2> rightGraphic_{};
    uint8_t motionModeFlag_ = 0;
    bool effectsVisible_ = true;
    bool costumePreview_ = false;
    int16_t actionSkill_ = -1;
    int32_t currentSkillId_ = 0;
    int32_t currentSkillLevel_ = 0;
    bool possessing_ = false;
    int32_t possessionHostId_ = -1;
    int32_t warpState_ = 0;
    uint8_t actionSkillLevel_ = 1;
    int32_t itemInUse_ = -1;
    int32_t itemUseState_ = 0;
    bool resultPending_ = false;
    // Movement.
    Vector3 target_{};
    Vector3 moveDir_{};
    float speedFactor_ = 1.0f;
    bool arrived_ = false;
    float speedMultiplier_ = 1.0f;
    float heightOffset_ = 0.0f;
    // Visibility.
    bool alwaysVisible_ = false;
    int32_t inRange_ = 0;
    int32_t near_ = 0;
    bool onScreen_ = true;
    bool forceMotion_ = false;
    uint8_t previewShadow_ = 1;
    bool shown_ = true;
    // Fade.
    int32_t fadeMode_ = 0;
    float fadeAlpha_ = 1.0f;
    float fadeRate_ = 2.0f;
    bool cameraNear_ = true;
    float nearCameraAlpha_ = 0.0f;
    // Shake and jump.
    Vector3 shakeBase_{};
    int32_t shakeActive_ = 0;
    float shakePhase_ = 0;
    int32_t shakeSource_ = -1;
    int32_t jumpKind_ = 0;
    float jumpDistance_ = 0;
    Quaternion jumpRotation_{0, 0, 0, 1};
    uint8_t jumpByte_ = 1;
    int32_t jumpBase_ = 0;
    bool keepDirection_ = false;
    bool runStyle_ = true;
    bool moveKind21_ = false;
    float spinAngle_ = 0;
    uint32_t exprDuration_ = 0;
    float exprElapsed_ = 0;
    int32_t exprLoop_ = 0;
    Vector3 savedPosition_{};
    int16_t bodyFormOverride_ = -1;
    CStatusAmbCtrl ambCtrl_;
    // Seats.
    bool seated_ = false;
    int32_t seatHostId_ = -1;
    uint8_t seatIndex_ = 255;
    std::array<int32_t, 4> carried_{};
    uint32_t weatherStamp_ = 0;
    int32_t petId_ = 0;
    int32_t ridePetId_ = 0;
    int32_t furnitureId_ = 0;
    int32_t furnitureSeat_ = 0;
    uint32_t gaugeDuration_ = 0;
    float gaugeElapsed_ = 0;
    int32_t leaving_ = 0;
    int32_t warpCellX_ = 0;
    int32_t warpCellY_ = 0;
    float fallTime_ = 0;
    std::array<int32_t, 4> linkIds_{};
    std::array<uint32_t, 4> linkKey1_{};
    std::array<uint32_t, 4> linkKey2_{};
    std::array<int32_t, 4> linkPartner_{};
    std::array<uint32_t, 4> linkValueB_{};
    std::array<uint32_t, 4> linkValueC_{};
    uint32_t serverHidden_ = 0;
    bool refreshingLook_ = false;  // inside the look refresh of a reload
    uint32_t reloadsPosted_ = 0;
    CharaFigureState figure_;
};


// The action number a form-1 costume plays for an action number.
int32_t CostumeActionNumber(int32_t number);
// The character of an object id as a client character (null when none).
CClientBaseChara* FindClientChara(int32_t id);
// Hides the body and its parts (hidden bits) and the effects.
void HideChara(CClientBaseChara* chara);
// Shows a character again unless its seat or ride keeps it hidden.
void ShowCharaAgain(CClientBaseChara* chara);
// The heading from one point to another on the ground plane in degrees
// (0 faces +z, 90 faces +x), as a whole number.
int32_t HeadingDegrees(const Vector3& from, const Vector3& to);
