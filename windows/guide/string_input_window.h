#pragma once
// The event text input window: a line of text or an amount that the
// server's event asks for, sent back as game message 1525 on OK (an empty
// text on Cancel). The input type picks the field, its character limit and
// whether banned words are refused. One heap window at a time; the event run
// waits until it is gone.
#include <cstdint>
#include <string>

#include "ui/framework/msg_box.h"
#include "ui/framework/num_edit.h"
#include "ui/toolkit/ctrl_edit.h"
#include "windows/guide/npc_answers.h"

inline constexpr int32_t kStringInputWindowId = 48;
inline constexpr int32_t kStringInputCommand = 54;
inline constexpr int32_t kStringInputEditId = 16;

// The edit line of the window: Escape cancels as Enter confirms.
class CStringInputEdit : public vanta::CEditLine {
public:
    int32_t OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
};

// The amount field: Enter confirms the window.
class CStrMoneyEdit : public CMoneyEdit {
public:
    int32_t OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
};

class CEventStringWin : public CCtrWinPtr {
public:
    ~CEventStringWin() override;
    int32_t OnCreate() override;
    void OnOK() override;
    void OnCancel() override;
    int32_t Update() override;

    // Selects the field, its limit and tests for an input type.
    void SetInputType(int32_t type);
    const StringInputRule& Rule() const { return rule_; }

    // The field the input type uses: the amount field for money, else the line.
    vanta::CCtrlBase& ActiveField();
    // The text the OK sends: the typed digits of an amount, else the line.
    std::u16string Answer() const;

    CStringInputEdit edit;
    CStrMoneyEdit moneyEdit;
    vanta::CButton okButton;
    vanta::CButton cancelButton;

private:
    StringInputRule rule_ = StringInputRuleOf(0);
    bool focusGiven_ = false;
};

// Opens the window with the title (a second request replaces an open one
// without an answer from the older).
void OpenStringWin(const std::u16string& title);
void CloseStringWin();
bool IsStringWinOpen();
CEventStringWin* GetStringWin();
