#pragma once
// The monster search list: the monsters the game server offers to track
// (game message 1686), listed by name. A pick (double click, Enter or OK
// with a row selected) asks the server to track that monster (1687); every
// close of the window, a pick's included, tells the server the choice is
// over (1689). The server's answer (1688) marks the minimap. One global
// window; main thread only.
#include <cstdint>
#include <vector>

#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"

inline constexpr int32_t kMobSearchListWndId = 9800;
inline constexpr int32_t kMobSearchListId = 9801;
inline constexpr int32_t kMobSearchBarId = 9802;
// The most ids one offer carries (the message layer drops longer arrays).
inline constexpr int32_t kMobSearchIdsMax = 40;

// The ids of the last offer, in message order.
std::vector<uint32_t>& MobSearchIdList();
// Replaces the list; a non-empty list opens (or refills) the window.
void SetMobSearchList(const uint32_t* ids, int32_t count);

class CMobSearchListWnd : public CCtrlDialog {
public:
    static CMobSearchListWnd& Instance();

    int32_t OnCreate() override;
    int32_t Update() override;
    int32_t OnCommand(int32_t id) override;
    void OnOK() override;
    void OnCancel() override;
    void OnClose() override;

    // The list rows from MobSearchIdList: the monsters' names ("unknown
    // item" without a record); the scroll bar back to the top.
    void FillList();

    vanta::CListBox list;
    vanta::CScrollBar bar;
    vanta::CButton ok, cancel;
};

// Opens the window centred on the parent (an open one is refilled,
// centred and brought forward); the place is not kept.
void OpenMobSearchListWnd(vanta::CCtrlBase* parent);
void CloseMobSearchListWnd();
bool IsMobSearchListWndOpen();
// The window's entry in the close-all list.
void RegisterMobSearchListWnd();
