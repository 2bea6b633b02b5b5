#pragma once
// The character kinds beside the players: NPCs, pets and ride pets,
// furniture, monsters, combat NPCs, golems and trance characters. Each adds
// the values only its kind has and the few operations it answers its own way.
#include <cstdint>
#include <string>
#include <vector>

#include "chara/client_chara.h"
#include "chara/player.h"
#include "engine3d/texture.h"

struct MonsterMasterRecord;
struct CombatNpcRecord;

// A kind word that names a player (either player bit).
inline constexpr bool IsPlayerKindFlags(uint32_t kindFlags) { return (kindFlags & 0x3) != 0; }

// The status word 1 bit of the mark flag.
inline constexpr uint32_t kStatusMarkFlag = 0x40;
// The status word 0 bit while a character spins.
inline constexpr uint32_t kStatusSpinning = 0x40;

class CNPC : public CClientBaseChara {
public:
    std::string GetDefaultModelFile() const override { return "default_3.txt"; }
    void InitState() override;
    void FrameUpdate(float seconds) override;
    void OnMotionFinished() override;
    void UpdateTimedExpression(float seconds) override;
    float FadeCeiling() const override { return maxAlpha_; }
    // Only while the NPC table lets it be selected (its display flag).
    bool IsSelectable() const override;
    // Without the weapon-hiding bit of the hidden-kind mask an NPC always
    // shows its four weapon parts and their effects.
    void UpdateWeaponParts() override;

    int32_t GetNpcType() const { return npcType_; }
    void SetNpcType(int32_t type) { npcType_ = type; }
    // The three further values of the NPC table row.
    int32_t GetTableValue(int32_t index) const { return values_[static_cast<size_t>(index % 3)]; }
    void SetTableValue(int32_t index, int32_t value) { values_[static_cast<size_t>(index % 3)] = value; }
    uint8_t GetNotSelectable() const { return notSelectable_; }
    void SetNotSelectable(uint8_t flag) { notSelectable_ = flag; }
    uint8_t GetDisplayFlag() const { return displayFlag_; }
    void SetDisplayFlag(uint8_t flag) { displayFlag_ = flag; }
    float GetMaxAlpha() const { return maxAlpha_; }
    void SetMaxAlpha(float alpha) { maxAlpha_ = alpha; }
    // The action played whenever a one-shot motion ends.
    uint16_t GetIdleAction() const { return idleAction_; }
    void SetIdleAction(uint16_t action) { idleAction_ = action; }
    const std::string& GetExtraText() const { return headPartName_; }
    void SetExtraText(const std::string& text) { SetHeadPartName(text); }
    // The picture's head part name (body code, part, face field, face
    // number, as in 01_02_00_05): the NPC then plays emotions by swapping
    // its face part file. An unusable name leaves the codes at -1.
    void SetHeadPartName(const std::string& name);
    const std::string& GetHeadPartName() const { return headPartName_; }
    int32_t GetBodyCode() const { return bodyCode_; }
    int32_t GetFaceKind() const { return faceKind_; }
    int32_t GetHeadId() const { return headId_; }
    int32_t GetEmotion() const { return emotion_; }
    // The face part name of an emotion (empty when the codes give none).
    std::string FaceNameOf(int32_t emotion) const;
    void PlayEmotion(uint8_t emotion);
    // A scripted move to world (x, z); the arrival action plays once there.
    void StartEventMove(int16_t x, int16_t z, int32_t runSpeed, int16_t direction, int16_t moveKind, int32_t action,
                        bool keepDirection, float motionSpeed);
    // The action the event command plays once the scripted move arrives
    // (-1 none).
    int16_t GetArrivalAction() const { return arrivalAction_; }
    void SetArrivalAction(int16_t action) { arrivalAction_ = action; }
    // The cell the NPC was registered on in the ground's NPC layer.
    void SetRegisteredCell(int32_t x, int32_t y) {
        registeredX_ = x;
        registeredY_ = y;
    }
    int32_t GetRegisteredCellX() const { return registeredX_; }
    int32_t GetRegisteredCellY() const { return registeredY_; }

private:
    void ResolveFaceField(const std::string& field, const std::string& number);
    int32_t registeredX_ = -1;
    int32_t registeredY_ = -1;
    int32_t npcType_ = 0;
    std::array<int32_t, 3> values_{};
    uint8_t notSelectable_ = 0;
    uint8_t displayFlag_ = 0;
    float maxAlpha_ = 1.0f;
    uint16_t idleAction_ = 111;
    int32_t bodyCode_ = -1;
    int32_t faceKind_ = -1;
    int32_t headId_ = -1;
    int32_t emotion_ = -1;
    int16_t arrivalAction_ = -1;
    std::string headPartName_;
};

// The pet kind whose picture the equipment window's pet place shows while
// it is the own pet.
inline constexpr uint8_t kPetPlacePetKind = 14;

class CPet : public CPlayer {
public:
    void InitState() override;
    uint8_t GetPetKind() const { return petKind_; }
    void SetPetKind(uint8_t kind) { petKind_ = kind; }
    int32_t GetOwnerId() const { return ownerId_; }
    int32_t GetOwnerCharaId() const { return ownerCharaId_; }
    void SetOwner(int32_t objectId, int32_t charaId) {
        ownerId_ = objectId;
        ownerCharaId_ = charaId;
    }
    uint8_t GetOwnerLevel() const { return ownerLevel_; }
    int32_t GetOwnerRank() const { return ownerRank_; }
    uint8_t GetPetValue() const { return petValue_; }
    // The four values of the pet record: the owner's character id, level
    // and rank, and the further pet value.
    void SetPetValues(int32_t ownerCharaId, uint8_t ownerLevel, int32_t ownerRank, uint8_t value) {
        ownerCharaId_ = ownerCharaId;
        SetOwnerValues(ownerLevel, ownerRank, value);
    }
    std::array<int32_t, 4> GetPetValues() const { return {ownerCharaId_, ownerLevel_, ownerRank_, petValue_}; }
    // The three values the server renews on a loaded pet: the owner's level
    // and rank, and the further pet value.
    void SetOwnerValues(uint8_t ownerLevel, int32_t ownerRank, uint8_t value) {
        ownerLevel_ = ownerLevel;
        ownerRank_ = ownerRank;
        petValue_ = value;
    }

private:
    uint8_t petKind_ = 0xFF;
    int32_t ownerId_ = 0;
    int32_t ownerCharaId_ = 0;
    uint8_t ownerLevel_ = 0;
    int32_t ownerRank_ = 0;
    uint8_t petValue_ = 0;
};

class CRidePet : public CPet {
public:
    // The ride class of the pet or partner row (0, 1 or -1).
    int8_t GetRideClass() const { return rideClass_; }
    void SetRideClass(int8_t rideClass) { rideClass_ = rideClass; }
    // A ride pet whose rider is hidden by state loads nothing.
    bool LoadPlaceholderModel(uint32_t mask) override;
    // After the swap the rider is put back on: hidden with it, seated with
    // it, placed, faded in, shown or hidden by the pet and its motion replayed.
    bool CommitLoadedModel() override;

private:
    int8_t rideClass_ = 0;
};

// A placed object of a house, garden or flying castle: it stands still on
// its three angles, plays its idle action between one-shot actions, may
// carry seats and may show an Iris card picture on a mesh of its model.
class CFurniture : public CClientBaseChara {
public:
    std::string GetDefaultModelFile() const override { return "default_2.txt"; }
    void InitState() override;
    // Rebuilds the rotation from the three angles each frame; no ground
    // following, falling or turning.
    void UpdatePosition(float seconds) override;
    // Back to the idle action.
    void OnMotionFinished() override;
    // A swapped-in model gets the card picture again.
    bool CommitLoadedModel() override;
    bool IsPassable() const override;
    // A ride-pet figure: seats "s_chara" and "s_chara1".."s_chara4".
    bool IsRideTypeFurniture() const override { return values_.seatSource != 0; }

    bool IsHidden() const { return hidden_; }
    // Taken up (1) or put back (0); putting back reloads the model and the
    // picture effect.
    void SetHidden(bool hidden);
    void SetHiddenFlag(bool hidden) { SetHidden(hidden); }
    bool IsFindableWhileInactive() const { return findableWhileInactive_; }
    void SetFindableWhileInactive(bool on) { findableWhileInactive_ = on; }
    bool IsSelectable() const { return selectable_; }
    void SetSelectable(bool on) { selectable_ = on; }

    // The furniture's own values, as its creator dresses it: the placed
    // item and what the furniture.csv row and the item kind say of it.
    struct Values {
        int32_t itemId = 0;
        int32_t cardId = 0;  // an Iris card or monster id shown
        int32_t ownerValue = 0;
        int32_t colourNumber = 0;
        int32_t motionId = 111;  // the action the creator last played
        int32_t freeRotation = 0;  // non-zero: angles X and Z are used
        int8_t stackType = 0;  // 0 rests on nothing, 2 carries nothing, 3 rests on type 3 only
        uint8_t passMode = 0;  // 0 by the flags, 1 always passable, else never
        uint8_t drawPass = 0;  // 1: the second furniture pass, no character shadow
        uint16_t idleAction = 111;
        uint8_t castleFlag = 0;
        uint8_t boothFlag = 0;
        uint8_t attractionFlag = 0;
        uint8_t figureFlag = 0;  // a pet or partner figure
        // A ride-pet figure: its seats come with the ride pet's model, not
        // from furniture_ride.csv.
        uint8_t seatSource = 0;
        uint8_t rideable = 0;  // furniture_ride.csv lists it, or a ride-pet figure
        uint8_t passThrough = 0;
        uint8_t placed = 1;
    };
    Values& GetValues() { return values_; }
    const Values& GetValues() const { return values_; }
    int8_t GetStackType() const { return values_.stackType; }
    bool IsAlwaysPassable() const { return values_.passMode == 1; }
    bool IsDrawPassOne() const { return values_.drawPass == 1; }
    void SetIdleAction(uint16_t action) { values_.idleAction = action; }

    // ---- the Iris card frame ----
    void SetCardFrame(int32_t itemId, int32_t cardId, int32_t frameKind);
    int32_t GetCardFrameId() const { return frameCardId_; }
    int32_t GetCardFrameKind() const { return frameKind_; }
    int32_t GetShownCardSize() const { return shownSize_; }
    const dxMHTexCache& GetCardTexture() const { return cardTexture_; }
    // The card's picture (size 1 small, 2 large) on the "iris_s" or
    // "iris_l" mesh; a missing picture falls back to the default card's.
    void ShowIrisCard(int32_t cardId, int32_t size);
    // Device lost: the card texture goes. True.
    bool ReleaseIrisTexture();
    // Device restored: a furniture with a card frame reloads. True.
    bool ReloadIfCardFrame();

private:
    Values values_;
    bool hidden_ = false;
    bool findableWhileInactive_ = false;
    bool selectable_ = true;
    int32_t frameCardId_ = -1;
    int32_t shownSize_ = 0;
    int32_t frameKind_ = 0;
    dxMHTexCache cardTexture_;
};

// The furniture rotation: Rz(angle Z) x Ry(direction) x Rx(angle X), each
// in degrees (X applied first).
Quaternion PlacementRotation(float angleX, float direction, float angleZ);

// Monsters and combat NPCs read their table row.
class CTableChara : public CClientBaseChara {
public:
    std::string GetDefaultModelFile() const override { return "default_1.txt"; }
    // The base answer (status word 1 bit 0x40), else the row's mark byte.
    bool HasMarkFlag() const;
    bool TestDataFlag28() const { return HasRowFlag(0x10000000u); }
    bool TestDataFlag29() const { return HasRowFlag(0x20000000u); }
    bool TestDataFlag30() const { return HasRowFlag(0x40000000u); }
    bool IsNotAttackable() const { return HasRowFlag(0x800u); }
    bool HasNoHpBar() const { return HasRowFlag(0x8000800u); }
    // Does nothing for these kinds.
    void SignalPet() {}
    // One turn a second while status word 0 has the spin bit; 0 otherwise.
    void UpdateSpin(float seconds);
    float GetSpinAngle() const { return spin_; }
    // The effect the row's flag 14 attaches (one instance at a time).
    void StartMarkEffect(int32_t effect);
    void StopMarkEffect();
    int32_t GetMarkEffect() const { return markEffect_; }
    ~CTableChara() override { StopMarkEffect(); }

protected:
    virtual uint32_t RowFlags() const = 0;
    virtual uint8_t RowMark() const = 0;
    virtual bool HasRow() const = 0;
    bool HasRowFlag(uint32_t bits) const { return HasRow() && (RowFlags() & bits) != 0; }

private:
    float spin_ = 0;
    int32_t markEffect_ = -1;
};

class CMonster : public CTableChara {
public:
    const MonsterMasterRecord* GetRow() const { return row_; }
    void SetRow(const MonsterMasterRecord* row) { row_ = row; }
    bool IsMarkMonster() const { return HasRowFlag(0x1000u); }
    bool IsSmarkMonster() const { return HasRowFlag(0x10000u); }

protected:
    uint32_t RowFlags() const override;
    uint8_t RowMark() const override;
    bool HasRow() const override { return row_ != nullptr; }

private:
    const MonsterMasterRecord* row_ = nullptr;
};

// One marked cell of a combat NPC's range.
struct CellMark {
    int32_t x = 0;
    int32_t y = 0;
    uint32_t colour = 0;
    int32_t blink = 0;
    bool operator==(const CellMark&) const = default;
};

// The table values of a combat NPC's range marks.
struct CombatNpcRange {
    int32_t shape = 0;
    int32_t size = 0;
    int32_t colourType = 0;
    int32_t extentX = 0;
    int32_t extentY = 0;
    int32_t blink = 0;
};
// Where the range marks go each frame (the navigation mesh installs it).
using CellMarkSink = void (*)(const CellMark& mark);
CellMarkSink& CombatNpcCellMarkSink();

class CCombatNPC : public CTableChara {
public:
    void InitState() override;
    void FrameUpdate(float seconds) override;
    int32_t GetSide() const { return side_; }
    void SetSide(int32_t side) { side_ = side; }
    const CombatNpcRecord* GetRow() const { return row_; }
    void SetRow(const CombatNpcRecord* row) { row_ = row; }
    bool IsOnSideOne() const { return side_ == 1; }
    bool IsSmarkListed() const;
    uint32_t GetRangeColour(int32_t colourType) const;
    // The row's range values (all 0 without a row).
    CombatNpcRange GetRange() const;
    // The cells the range marks, in marking order.
    std::vector<CellMark> CollectRangeMarks() const;

protected:
    uint32_t RowFlags() const override;
    uint8_t RowMark() const override;
    bool HasRow() const override { return row_ != nullptr; }

private:
    int32_t side_ = 0;
    const CombatNpcRecord* row_ = nullptr;
};

class CGolem : public CClientBaseChara {
public:
    std::string GetDefaultModelFile() const override { return "default_0.txt"; }
    void InitState() override;
    int32_t GetGolemValue() const { return value_; }
    void SetGolemValue(int32_t value) { value_ = value; }
    const std::u16string& GetShopComment() const { return comment_; }
    void SetShopComment(const std::u16string& comment) { comment_ = comment; }
    uint8_t GetGolemKind() const { return kind_; }
    void SetGolemKind(uint8_t kind) { kind_ = kind; }
    // The base's range test, then hidden and out of range while the golem
    // render type is 3 (shown again otherwise).
    void UpdateInRange() override;

private:
    int32_t value_ = 0;
    std::u16string comment_;
    uint8_t kind_ = 0xFF;
};

class CTranceChara : public CClientBaseChara {
public:
    void InitState() override;
    void FrameUpdate(float seconds) override;
    int32_t GetPartnerId() const { return partnerId_; }
    int32_t GetPictureId() const { return pictureId_; }
    int32_t GetItemId() const { return itemId_; }
    int32_t GetOwnerId() const { return ownerId_; }
    int32_t GetLinkIndex() const { return linkIndex_; }
    void SetOwnerLink(int32_t ownerId, int32_t linkIndex) {
        ownerId_ = ownerId;
        linkIndex_ = linkIndex;
    }
    int32_t GetTargetCellX() const { return targetX_; }
    int32_t GetTargetCellY() const { return targetY_; }
    void SetTargetCell(int32_t x, int32_t y) {
        targetX_ = x;
        targetY_ = y;
    }
    // Blank look, then the picture (the override, else the partner's) and
    // the item's picture.
    void ApplyTranceLook(int32_t partnerId, int32_t pictureOverride, int32_t itemId);
    void ChooseTargetCell();
    // Whether the trance character may stand on the cell (the target cell
    // when none is given).
    bool IsCellFree(const int32_t* cell = nullptr) const;

private:
    CCharacter* FindOwner() const;
    int32_t partnerId_ = 0;
    int32_t pictureId_ = 0;
    int32_t itemId_ = 0;
    int32_t ownerId_ = -1;
    int32_t linkIndex_ = 0;
    int32_t targetX_ = 0;
    int32_t targetY_ = 0;
    float followTimer_ = 0;
};

// Walkability of a field cell as the character cell tests ask it: the
// current ground grid's answer (not strict), unless a test installs its own.
using CellWalkableFn = bool (*)(int32_t x, int32_t y);
CellWalkableFn& CharaCellWalkableTest();
bool IsCharaCellWalkable(int32_t x, int32_t y);
