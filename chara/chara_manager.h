#pragma once
// The character manager as the frame uses it.
#include <cstdint>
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

private:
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

class CCharaMngForCli {
public:
    // The own player, or null before it exists and after logout.
    static CCharacter* GetMyPlayer();
    static void SetMyPlayer(CCharacter* player);
    // The own player's sign-board text, kept by the manager.
    static std::u16string& OwnSignBoardText() {
        static std::u16string text;
        return text;
    }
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
