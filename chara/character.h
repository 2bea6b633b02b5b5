#pragma once
// The root of the character class tree. A character owns its 3D models (a
// body with 27 part models, and a second set of the same 28 models that a
// load fills before the frame swaps it in), its world transform, the motion
// it plays, a timed scale change, its opacity and the file names its models
// load from. It also keeps the action and movement state the shell and the
// own player's senders read.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>

#include "core/math/vector_types.h"
#include "engine3d/game_model.h"

struct CharaPartsDesc;
class dxModelDrawList;

inline constexpr int32_t kCharaPartCount = 27;
inline constexpr int32_t kCharaExtraModelNames = 4;

class CCharacter {
public:
    // The change-mask bits of ApplyPartsDesc and ReloadModel.
    static constexpr uint32_t kModelNameBit = 0x1;
    static constexpr uint32_t kSubModel1Bit = 0x2;
    static constexpr uint32_t kSubModel2Bit = 0x4;
    static constexpr uint32_t kBodyIdBit = 0x80000000u;
    static constexpr uint32_t PartBit(int32_t part) { return 1u << (3 + part); }
    static constexpr uint32_t kAllPartBits = 0x3FFFFFF8u;

    CCharacter();
    virtual ~CCharacter();
    CCharacter(const CCharacter&) = delete;
    CCharacter& operator=(const CCharacter&) = delete;

    // ---- loading (the client class loads through the load parser) ----
    virtual bool LoadModel(dxModel* model);
    virtual bool LoadPart(int32_t part, dxModel* model);
    virtual bool ApplyMotion(float blendMs);
    virtual bool LoadPlaceholderModel(uint32_t mask);
    // Adds the default box (centre (0, 70, 0), size 70 x 140 x 70) to a
    // model (the body when null) that has none.
    virtual void AddCollisionBox(dxModel* model);
    virtual std::string GetDefaultModelFile() const { return "default_4.txt"; }
    virtual int32_t GetWeaponType() const { return weaponType_; }
    // Makes name the current motion and plays it, blending over blendMs;
    // the previous motion stays current when it cannot be played. True.
    virtual bool SetMotionName(const std::string& name, float blendMs);
    virtual void RestartMotion() { SetMotionName(requestedMotion_, motionBlend_); }
    // The oldest pending motion event of the body, else of parts 0..26.
    virtual bool PopModelEvent(CToonModel::Event* out);
    // Queues the body and every part holding meshes with their distances
    // from eye.
    virtual void AddToDrawList(dxModelDrawList& list, const Vector3& eye);
    // Stores the code and gives it to the effects attached to the body and
    // the parts (of the staging models where they hold meshes).
    virtual void SetShowFlag(int32_t code);
    // Gives the show code to the effects attached to the body and the parts
    // (the loading job's part of SetShowFlag: the character's own effects
    // keep the code they were given on the main thread).
    void ShowModelEffects();
    virtual void Reset();
    virtual void ClearPartNames();
    virtual void Release();
    virtual void UnloadModels();
    // Loads the changed files into the staging set (the client kinds queue it).
    virtual void ReloadModel(uint32_t mask);
    virtual void ReleaseRenderContexts();
    virtual void RestoreRenderContexts();
    virtual void Update(float seconds);
    virtual void UpdateBodyTransform();
    virtual void UpdatePartTransforms();
    virtual void AnimateBody(float seconds, bool updateBones);
    virtual void AnimateParts(float seconds, bool updateBones);
    virtual bool IsRiding() const { return false; }
    virtual float GetRideHeight() const { return 0.0f; }
    virtual bool IsSeated() const { return false; }
    virtual float GetSeatHeight() const { return 0.0f; }
    virtual Vector3 GetAnchorPosition() const { return position_; }
    // Swaps a complete staging set in (under the Draw lock); false when
    // there was none.
    virtual bool CommitLoadedModel();

    // ---- placement ----
    void GetPosition(float* x, float* y, float* z) const {
        *x = position_.x;
        *y = position_.y;
        *z = position_.z;
    }
    const Vector3& GetPosition() const { return position_; }
    void SetPosition(float x, float y, float z);
    void SetPosition(const Vector3& p) { SetPosition(p.x, p.y, p.z); }
    const Quaternion& GetRotation() const { return targetRotation_; }
    const Quaternion& GetCurrentRotation() const { return currentRotation_; }
    // Smooth: the character turns towards it in its updates.
    void SetCharaRotation(const Quaternion& q, bool smooth);
    // Unless keepRotation, also turns the character about the vertical axis.
    void SetCharaDirection(float degrees, bool keepRotation);
    float GetDirection() const { return direction_; }
    void SetDirection(float degrees) { direction_ = degrees; }
    float GetAngleX() const { return angleX_; }
    void SetAngleX(float degrees) { angleX_ = degrees; }
    float GetAngleZ() const { return angleZ_; }
    void SetAngleZ(float degrees) { angleZ_ = degrees; }
    void SetScaleVec(float x, float y, float z);
    const Vector3& GetScaleVec() const { return scale_; }
    void SetModelScale(float scale) { SetScaleVec(scale, scale, scale); }
    void SetCellPos(int32_t x, int32_t y) {
        cellX_ = x;
        cellY_ = y;
    }
    int32_t GetCellX() const { return cellX_; }
    int32_t GetCellY() const { return cellY_; }
    void SetSecondCell(int32_t x, int32_t y) {
        secondCellX_ = x;
        secondCellY_ = y;
    }
    int32_t GetSecondCellX() const { return secondCellX_; }
    int32_t GetSecondCellY() const { return secondCellY_; }

    // ---- ids and names ----
    uint32_t GetObjectId() const { return static_cast<uint32_t>(objectId_); }
    int32_t GetObjectIdSigned() const { return objectId_; }
    void SetObjectId(uint32_t id) { objectId_ = static_cast<int32_t>(id); }
    void SetTypeId(int32_t id) { typeId_ = id; }
    int32_t GetTypeId() const { return typeId_; }
    int32_t GetBodyId() const { return bodyId_; }
    const std::u16string& GetName() const { return name_; }
    void SetName(const std::u16string& name) { name_ = name; }

    // ---- models and file names ----
    CToonModel* GetModel() { return &body_; }
    const CToonModel* GetModel() const { return &body_; }
    CToonModel* GetPartModel(int32_t part);
    CToonModel* GetStagingModel() { return &stagingBody_; }
    const std::string& GetPartName(int32_t part) const;
    // Sets part n's file name as ApplyPartsDesc does; the part's change bit
    // when it changed, else 0.
    uint32_t SetPartName(int32_t part, const std::string& name, bool force);
    void AssignPartName(int32_t part, const std::string& name);
    const std::string& GetModelFileName() const { return modelNames_[0]; }
    // Model names 1..7: 1 the body, 2 and 3 the sub-models, 4..7 the extra ones.
    const std::string& GetModelName(int32_t number) const;
    void SetModelName(int32_t number, const std::string& name);
    // Copies what differs; the change mask of the copied names.
    uint32_t ApplyPartsDesc(const CharaPartsDesc& desc, bool force);
    void ClearModelNames();

    // ---- motion ----
    const std::string& GetMotionName() const { return motionName_; }
    const std::string& GetRequestedMotionName() const { return requestedMotion_; }
    float GetMotionBlend() const { return motionBlend_; }
    float GetMotionSpeed() const { return motionSpeed_; }
    void SetMotionSpeed(float speed) { motionSpeed_ = speed; }
    int32_t GetMotionMode() const { return motionMode_; }
    // Mode 3 loops, 1 plays once: written into the models' animation flags.
    void SetMotionMode(int32_t mode);
    uint32_t GetAnimFlags() const;

    // ---- scale change and opacity ----
    void StartScaleChange(float target, float durationMs);
    void AdvanceScaleChange(float seconds);
    float GetCurrentScale() const;
    void SetAlpha(float alpha);
    float GetAlpha() const { return alpha_; }

    // ---- staging ----
    // The transform a staging load gives the staging body, taken on the
    // main thread when the load is asked for.
    struct StagingTransform {
        int32_t objectId = -1;
        Vector3 position{};
        Quaternion rotation{0, 0, 0, 1};
        Vector3 scale{1, 1, 1};
    };
    void SetStagingReady(bool ready);
    bool IsStagingReady() const { return stagingReady_.load(); }
    // The staging load the reload runs (main thread): the active models'
    // share first, then the staging set.
    void LoadIntoStaging(uint32_t mask);
    // The main thread's share of a load: the object id into the active
    // models and the default box on the active body.
    void PrepareActiveForLoad();
    StagingTransform SnapshotTransform() const;
    // The staging set alone (worker or main thread): touches nothing the
    // draws read.
    void LoadIntoStaging(uint32_t mask, const StagingTransform& transform);
    // Noted (main thread) when a job of the character is posted, so that
    // its destruction drops what is still queued.
    void NoteJobPosted() { jobPosted_ = true; }
    bool IsPlaceholderShown() const { return placeholderShown_; }
    int32_t GetShowCode() const { return showCode_; }

    // ---- state the shell and the own player's senders read ----
    // The sign-board text and the second short text shown with the character.
    const std::u16string& GetSignBoardText() const { return signBoardText_; }
    void SetSignBoardText(const std::u16string& text) { signBoardText_ = text; }
    // The sign shown mark and the millisecond tick it was set at.
    void MarkSignShown(uint32_t tick) {
        signShown_ = true;
        signShownTick_ = tick;
    }
    void ClearSignShown() { signShown_ = false; }
    bool IsSignShown() const { return signShown_; }
    uint32_t GetSignShownTick() const { return signShownTick_; }
    const std::u16string& GetSubText() const { return subText_; }
    void SetSubText(const std::u16string& text) { subText_ = text; }
    // The move-lock byte, the current state's flag word (0x400: no moving),
    // the trade flag, and the action command with the tick of its last change.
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
    void SetWeaponType(int32_t type) { weaponType_ = type; }
    // Whether equipment slot 14 holds an item whose master record has flag 0x10.
    bool HasFlaggedSlot14Item() const { return flaggedSlot14_; }
    void SetFlaggedSlot14Item(bool flagged) { flaggedSlot14_ = flagged; }
    // The partner-portal flag byte of the base information record.
    uint8_t GetPortalFlag() const { return portalFlag_; }
    void SetPortalFlag(uint8_t flag) { portalFlag_ = flag; }
    // Action state and death. The state is 0 while the character is free to
    // act; the own player's action rules hold it at 1 while a skill's target
    // is chosen and 2 once the use is sent; the skill answers set 3 (cast),
    // 4 (an item acting as a skill) and 5 (the result motion runs), and bring
    // it back to 0 with the answer or the motion's end.
    int32_t GetActionState() const { return actionState_; }
    void SetActionState(int32_t state) { actionState_ = state; }
    virtual bool IsDead() const { return dead_; }
    virtual void SetDead(bool dead) { dead_ = dead; }
    // Plays a motion id (the client kinds name its files through their
    // tables); the id and the loop flag are kept.
    virtual void PlayMotion(int32_t motion, bool loop) {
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
    // Fades the character: type 1 in, 2 out, 0 shown at once. This class
    // reaches the fade's end at once; the client kinds fade over time.
    virtual void StartFade(int32_t type, float seconds) {
        alpha_ = type == 2 ? 0.0f : 1.0f;
        lastFadeSeconds_ = seconds;
    }
    virtual float GetFadeValue() const { return alpha_; }
    float GetLastFadeSeconds() const { return lastFadeSeconds_; }
    // Tells the own player that the map change has ended.
    void EndMapChange() { ++mapChangesEnded_; }
    int32_t GetMapChangesEnded() const { return mapChangesEnded_; }

protected:
    // Adds an upright 70 x 140 x 70 box at that height to a model without boxes.
    static void AddStandingBox(dxModel* model, float centreHeight);
    // Plays the current motion name; restores the previous one on failure.
    bool ApplyMotionWithRollback(float blendMs);
    int32_t& MotionId() { return motion_; }
    bool& MotionLoops() { return motionLoops_; }
    void SetPlaceholderShown(bool shown) { placeholderShown_ = shown; }
    CToonModel& StagingPart(int32_t part) { return stagingParts_[static_cast<size_t>(part)]; }
    float lastFadeSeconds_ = 0;
    float alpha_ = 1.0f;

private:
    void LoadStagingPart(int32_t part, uint32_t mask);
    template <typename Fn>
    void ForEachModel(Fn&& fn);

    int32_t objectId_ = -1;
    int32_t typeId_ = -1;
    int32_t bodyId_ = 0;
    CToonModel body_;
    std::array<CToonModel, kCharaPartCount> parts_;
    CToonModel stagingBody_;
    std::array<CToonModel, kCharaPartCount> stagingParts_;
    int32_t showCode_ = 0;
    Vector3 position_{};
    Quaternion targetRotation_{0, 0, 0, 1};
    Quaternion currentRotation_{0, 0, 0, 1};
    Vector3 scale_{1, 1, 1};
    int32_t cellX_ = 0;
    int32_t cellY_ = 0;
    int32_t secondCellX_ = 0;
    int32_t secondCellY_ = 0;
    float angleX_ = 0;
    float direction_ = 0;
    float angleZ_ = 0;
    float scaleTarget_ = 1;
    float scaleStart_ = 1;
    float scaleElapsed_ = 1;
    float scaleDuration_ = 1;
    std::string motionName_ = "111";
    std::string requestedMotion_;
    float motionBlend_ = 0;
    float motionSpeed_ = 1.0f;
    std::array<int32_t, 3> motionCounters_{};
    int32_t motionMode_ = 3;
    bool signShown_ = false;
    uint32_t signShownTick_ = 0;
    std::u16string name_;
    // 0 the body, 1 and 2 the sub-models, 3..6 the extra sub-models.
    std::array<std::string, 3 + kCharaExtraModelNames> modelNames_;
    std::array<std::string, kCharaPartCount> partNames_;
    int32_t weaponType_ = 0;
    std::atomic<bool> stagingReady_{false};
    bool placeholderShown_ = false;
    bool stagingLoaded_ = false;
    bool jobPosted_ = false;

    bool flaggedSlot14_ = false;
    uint8_t portalFlag_ = 0;
    int32_t actionState_ = 0;
    bool dead_ = false;
    int32_t motion_ = 0;
    bool motionLoops_ = false;
    int32_t mapChangesEnded_ = 0;
    uint8_t moveLock_ = 0;
    uint32_t stateFlags_ = 0;
    bool tradeFlag_ = false;
    uint32_t actionCommandTick_ = 0;
    int32_t actionCommand_ = 0;
    int32_t effectId_ = -1;
    std::u16string signBoardText_;
    std::u16string subText_;
};

// The part's attachment bone on the body: "s%02d".
std::string PartBoneName(int32_t part);
// The quaternion of a turn about the vertical axis by degrees.
Quaternion YawQuaternion(float degrees);
