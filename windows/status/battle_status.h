#pragma once
// The battle status strip ("BtlStatusWin"): the own player's current states
// as a row of 24 x 24 state pictures ordered by the status-icon priorities,
// opened by every state change of the own player and closed by itself when
// no state is left; dragged by any point. One global window, main thread.
#include <cstdint>
#include <functional>
#include <list>
#include <memory>

#include "ui/toolkit/ctrl_dialog.h"
#include "windows/status/state_list_box.h"

constexpr int32_t kBattleStatusWndId = 932;
constexpr int32_t kBattleStatusBoxId = 933;

// One shown state bit.
struct BattleStateSlot {
    std::unique_ptr<CStateListBox> box;
    bool stale = false;
    int32_t word = 0;
    uint32_t mask = 0;
    int32_t priority = 0;
    uint32_t addedTick = 0;
};

class CBattleStatusWnd : public CCtrlDialog {
public:
    static CBattleStatusWnd& Instance();
    ~CBattleStatusWnd() override;

    // The state bits the strip watches, by word.
    static uint32_t WatchedBits(int32_t word);
    // Order of the slots: higher priority first; equal priorities by age
    // when the time setting is on, else by word, then bit.
    static bool CompareBattleStateSlots(const BattleStateSlot& a, const BattleStateSlot& b, bool byTime);

    int32_t OnCreate() override;
    void OnClose() override;
    void Draw() override;
    int32_t HitTest(int32_t screenX, int32_t screenY) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;

    void Refresh(bool force);
    bool AddOrRefreshSlot(int32_t word, uint32_t mask);
    void Relayout();

    const std::list<BattleStateSlot>& Slots() const { return slots_; }

private:
    void RemoveSlotsIf(bool (*drop)(const BattleStateSlot&), bool* removed);

    ImageRecord barImage_{};
    std::list<BattleStateSlot> slots_;
};

// The time-priority setting of the selected character (1: older states
// first among equal priorities); the status-icon settings install it.
std::function<int32_t()>& BattleStatusTimePriority();

void OpenBattleStatusWnd();
void CloseBattleStatusWnd();
bool IsBattleStatusWndOpen();
void ResetBattleStatusWndPos();
void RegisterBattleStatusWnd();
