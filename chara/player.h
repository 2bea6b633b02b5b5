#pragma once
// Players: the other players of the field (and the selection scene's
// figures) and the own player with the look it received at game entry.
#include <cstdint>
#include <string>

#include "chara/client_chara.h"

class CPlayer : public CClientBaseChara {
public:
    CPlayer() = default;
    std::string GetDefaultModelFile() const override { return "default_0.txt"; }
    void InitState() override;

    const std::u16string& GetPartyName() const { return partyName_; }
    void SetPartyName(const std::u16string* name) {
        if (name) partyName_ = *name;
    }
    bool HasPartyName() const { return !partyName_.empty(); }
    const std::u16string& GetRingName() const { return ringName_; }
    void SetRingName(const std::u16string* name) {
        if (name) ringName_ = *name;
    }
    bool HasRingName() const { return !ringName_.empty(); }
    // The second name line under the name.
    const std::u16string& GetSubName() const { return subName_; }
    void SetSubName(const std::u16string& text) { subName_ = text; }
    // The three parts of the title the player shows (left part, connector,
    // right part) and the title shown over the player, composed from them.
    void SetTitles(uint32_t id1, uint32_t id2, uint32_t id3);
    const std::u16string& GetTitleText() const { return titleText_; }
    int32_t GetRingId() const { return ringId_; }
    void SetRingId(int32_t id) { ringId_ = id; }
    int32_t GetCharaId() const { return charaId_; }
    // The bond value (the server's value + 1; 0 none).
    uint8_t GetBondValue() const { return bondValue_; }
    void SetBondValue(uint8_t value) { bondValue_ = value; }
    void SetCharaId(int32_t id) { charaId_ = id; }
    int32_t GetRank() const { return rank_; }
    void SetRank(int32_t rank) { rank_ = rank; }
    bool IsRanked() const { return rank_ >= 1 && rank_ <= 10; }
    bool IsLevelWithin10(int8_t level) const;
    // PlayAction with the ride pet following (no ride pets yet).
    virtual int32_t PlayActionWithRide(int32_t number, int32_t motionId, bool loop, bool keepSame) {
        return PlayAction(number, motionId, loop, keepSame, false);
    }
    // The sign board: its toggle (1 shown) and its hit rectangle in screen
    // pixels, kept up to date by the board drawing.
    struct BoardRect {
        int32_t left = 0, top = 0, right = 0, bottom = 0;
    };
    int32_t GetBoardToggle() const { return boardToggle_; }
    void SetBoardToggle(int32_t toggle) { boardToggle_ = toggle; }
    const BoardRect& GetBoardRect() const { return boardRect_; }
    void SetBoardRect(const BoardRect& rect) { boardRect_ = rect; }
    int32_t GetServerValue() const { return serverValue_; }
    void SetServerValue(int32_t value) { serverValue_ = value; }
    // The stall board: its text and whether the stall is open.
    const std::u16string& GetStallText() const { return stallText_; }
    void SetStallText(const std::u16string& text) { stallText_ = text; }
    bool IsStallOpen() const { return stallOpen_ != 0; }
    uint8_t GetStallOpenFlag() const { return stallOpen_; }
    void SetStallOpen(uint8_t open) { stallOpen_ = open; }
    // When the boards last flipped (system milliseconds).
    uint32_t GetBoardTimeStamp() const { return boardStamp_; }
    void SetBoardTimeStamp(uint32_t ms) { boardStamp_ = ms; }
    int32_t GetExtraJobId() const { return extraJobId_; }
    void SetExtraJobId(int32_t id) { extraJobId_ = id; }
    // A job override: while its id is above 0 the player's job level is the
    // override's level.
    int16_t GetJobOverrideId() const { return jobOverrideId_; }
    int8_t GetJobOverrideLevel() const { return jobOverrideLevel_; }
    void SetJobOverride(int16_t id, int8_t level) {
        jobOverrideId_ = id;
        jobOverrideLevel_ = level;
    }
    int32_t GetJobLevel() const override;
    // The rank value behind the plate's rank marks and the PvP level the
    // plate compares with the own level.
    uint8_t GetPlateRankValue() const { return plateRankValue_; }
    void SetPlateRankValue(uint8_t value) { plateRankValue_ = value; }
    uint8_t GetPvpLevel() const { return pvpLevel_; }
    void SetPvpLevel(uint8_t level) { pvpLevel_ = level; }
    // The soul link: the item that gives the soul character and the soul
    // character's object id (the player's id + 400000; 0 none).
    int32_t GetSoulItemId() const { return soulItemId_; }
    int32_t GetSoulCharaId() const { return soulCharaId_; }
    // Replaces the soul character with the one of the item (none for an
    // item without a soul row).
    void SetSoulItem(int32_t itemId);
    // The soul character follows the player: it walks to its point beside
    // the player, jumps there from far away and turns with a standing player.
    void UpdateSoulChara();
    // Where the soul character stands: 50 units right and ahead of the
    // player as it faces, stepped back towards the player off walkable ground.
    Vector3 SoulPlacementPoint(Quaternion* rotation) const;
    // Effect 6035 while the field's mode is 2 and the player is ranked.
    void RefreshRankEffect();
    void FrameUpdate(float seconds) override;
    // Another player shows item 90000110's costume while forced, hidden by
    // the server, or (with the SimpleModel setting 0) having a character
    // id; its own equipment otherwise.
    bool RefreshLook(bool force) override;
    // The status effect looked up with the player's server value.
    int32_t PlayStatusEffect(int32_t word, uint32_t bit, bool variant) override;
    // The client base's release, then the soul character's deletion.
    void Release() override;

protected:
    // Not seated on another character, not hidden by state, selectable and
    // not hidden by its ride pet.
    bool IsVisibleForSoul() const;

private:
    // The soul character part of SetSoulItem.
    void ReplaceSoulChara(int32_t itemId);
    std::u16string partyName_;
    std::u16string ringName_;
    std::u16string subName_;
    std::u16string titleText_;
    int32_t ringId_ = 0;
    int32_t charaId_ = 0;
    uint8_t bondValue_ = 0;
    int32_t rank_ = -1;
    int32_t serverValue_ = -1;
    int32_t boardToggle_ = 0;
    BoardRect boardRect_;
    std::u16string stallText_;
    uint8_t stallOpen_ = 0;
    uint32_t boardStamp_ = 0;
    int32_t extraJobId_ = 0;
    uint8_t plateRankValue_ = 0;
    uint8_t pvpLevel_ = 0;
    int16_t jobOverrideId_ = 0;
    int8_t jobOverrideLevel_ = 0;
    int32_t soulItemId_ = 0;
    int32_t soulCharaId_ = 0;
};

#include "chara/my_player.h"
