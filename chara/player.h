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

private:
    std::u16string partyName_;
    std::u16string ringName_;
    std::u16string subName_;
    int32_t ringId_ = 0;
    int32_t charaId_ = 0;
    uint8_t bondValue_ = 0;
    int32_t rank_ = -1;
    int32_t serverValue_ = -1;
    int32_t boardToggle_ = 0;
    BoardRect boardRect_;
};

#include "chara/my_player.h"
