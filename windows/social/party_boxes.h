#pragma once
// The party's small dialogs: the party name window (CPartyNameWnd, the
// leader renames the party: at most 16 columns, a two-byte character taking
// two) and the confirmation boxes (CPartyDecideMsgWin) before breaking the
// party up (kind 0), leaving it (1) or forcing a member out (2). Heap
// windows that delete themselves; one of each at a time. Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "ui/framework/msg_box.h"
#include "ui/framework/string_win.h"

class CPartyNameWnd : public CStringWin {
public:
    static constexpr int32_t kWindowId = 920;
    static constexpr int32_t kNameChars = 16;
    static constexpr uint32_t kNameColumns = 16;
    ~CPartyNameWnd() override;
    int32_t OnCreate() override;
    void OnOK() override;
    void OnCancel() override;
};

// The columns a UTF-8 name takes: one per single-byte character, two per
// longer one.
uint32_t PartyNameColumns(const std::u16string& name);

class CPartyDecideMsgWin : public CMsgBox {
public:
    ~CPartyDecideMsgWin() override;
    void OnOK() override;
    int32_t decideKind = 3;
    int32_t characterId = 0;
};

void OpenPartyNameWnd();
CPartyNameWnd* GetPartyNameWnd();
// Kinds above 2 do nothing; a box of the kind that is open stays alone.
void ShowPartyDecideBox(int32_t kind, int32_t characterId);
CPartyDecideMsgWin* GetPartyDecideBox(int32_t kind);
