#pragma once
// The character deletion window: a masked key edit with OK and Cancel that
// the selection dialog's Delete opens. OK hands the typed key to the
// selection scene, which sends the delete request; Cancel brings the
// selection dialog back.
#include <cstdint>

#include "ui/framework/string_win.h"

constexpr int32_t kCharaDeleteWindowId = 52;
constexpr int32_t kCharaDeleteEditId = 16;
constexpr int32_t kCharaDeleteKeyLimit = 129;

class CCharaDelStrWin : public CStringWin {
public:
    ~CCharaDelStrWin() override;
    int32_t OnCreate() override;
    void OnOK() override;
    void OnCancel() override;
};

// Hides the selection dialog for good while the window is open, then opens
// the window with the prompt as its caption (nothing more when one is open).
void OpenCharaDeleteInput(const char16_t* prompt);
// The open deletion window, or null.
CCharaDelStrWin* GetCharaDeleteInput();
bool IsCharaDeleteInputOpen();
// Closes the window without an answer (the scene ends).
void CloseCharaDeleteInput();
