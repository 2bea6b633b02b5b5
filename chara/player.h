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
    int32_t GetRingId() const { return ringId_; }
    void SetRingId(int32_t id) { ringId_ = id; }
    int32_t GetCharaId() const { return charaId_; }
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

private:
    std::u16string partyName_;
    std::u16string ringName_;
    int32_t ringId_ = 0;
    int32_t charaId_ = 0;
    int32_t rank_ = -1;
    int32_t serverValue_ = -1;
    int32_t boardToggle_ = 0;
    BoardRect boardRect_;
};

// The own player's look as received at game entry.
struct MyPlayerLook {
    uint8_t a = 0, b = 0, c = 0;
    int16_t d = 0, e = 0;
    uint8_t f = 0;
    int16_t g = 0;
    uint8_t h = 0;
    uint8_t trailing[3] = {0, 0, 0};
};

class CMyPlayerChara : public CPlayer {
public:
    MyPlayerLook& Look() { return look_; }
    const MyPlayerLook& Look() const { return look_; }
    // The two 32-bit own-player values and the byte of the entry record.
    void SetEntryValues(uint32_t a, uint32_t b, uint8_t c) {
        entryValueA_ = a;
        entryValueB_ = b;
        entryByte_ = c;
    }
    uint32_t GetEntryValueA() const { return entryValueA_; }
    uint32_t GetEntryValueB() const { return entryValueB_; }
    uint8_t GetEntryByte() const { return entryByte_; }
    void SetLastSentCell(int32_t x, int32_t y) {
        lastSentCellX_ = x;
        lastSentCellY_ = y;
    }
    int32_t GetLastSentCellX() const { return lastSentCellX_; }
    int32_t GetLastSentCellY() const { return lastSentCellY_; }
    void SetInRange(bool inRange, bool nearFlag) {
        inRange_ = inRange;
        near_ = nearFlag;
    }
    bool IsInRange() const { return inRange_; }
    bool IsNear() const { return near_; }

private:
    MyPlayerLook look_;
    uint32_t entryValueA_ = 0;
    uint32_t entryValueB_ = 0;
    uint8_t entryByte_ = 0;
    int32_t lastSentCellX_ = -1;
    int32_t lastSentCellY_ = -1;
    bool inRange_ = false;
    bool near_ = false;
};
