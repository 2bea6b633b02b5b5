#pragma once
// The event choice window: the server's question as a list of up to 64
// answers with OK and (when allowed) Cancel, an optional confirmation box
// and an optional time limit. A chosen entry sends its answer code + 1 as
// game message 1527; Cancel and the time limit send 0xFF. The choice
// message's handler fills the table; the event run opens the window and
// waits until it is gone. One heap window at a time.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/popup_menu.h"
#include "windows/guide/npc_talk_picture.h"

struct ChoiceEntry {
    std::u16string text;  // at most kChoiceTextChars characters
    uint8_t flag = 0;  // the answer code
};

struct ChoiceTable {
    std::u16string title;
    std::u16string caption;  // the confirmation format ("%s" the entry), empty for none
    std::vector<ChoiceEntry> entries;  // at most kChoiceEntriesMax
    bool option = false;  // Cancel allowed
    int32_t fills = 0;  // times the server filled the table
};

constexpr size_t kChoiceTextChars = 64;
constexpr size_t kChoiceEntriesMax = 64;
inline constexpr int32_t kNpcChoiceWindowId = 46;
inline constexpr int32_t kNpcChoiceCommand = 52;

class CChoiceWin : public CClientChoiceWin {
public:
    static ChoiceTable& Table();
    static void ResetTable();

    ~CChoiceWin() override;
    int32_t OnCreate() override;
    int32_t Update() override;
    void OnOK() override;
    void OnCancel() override;
    // The list's Enter and double click choose as OK does.
    int32_t OnCommand(int32_t id) override;
    void OnDestroy() override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    // The display device was lost or restored.
    void ReleasePicture() { portrait_.Release(); }
    void ReloadPicture() { portrait_.Reload(); }
    const NpcTalkPortrait& Portrait() const { return portrait_; }

    // The entries shown (the table as it was when the window opened).
    const std::vector<ChoiceEntry>& Entries() const { return entries_; }
    bool ConfirmationPending() const { return pendingBox_ != nullptr; }
    void CloseConfirmation();

    uint32_t timeLimitMs = 0;
    uint32_t openedTick = 0;

    // The owner of the confirmation box: its answer goes to the window.
    CMsgBoxAnswerRelay relay;

private:
    // Sends one answer byte and closes the window.
    void Answer(uint8_t byte);

    std::vector<ChoiceEntry> entries_;
    std::u16string confirmation_;
    NpcTalkPortrait portrait_;
    CMsgBox* pendingBox_ = nullptr;
    int32_t pendingEntry_ = -1;
};

// Opens the window on the table (nothing when one is open or the table is
// empty); 0 = no time limit.
void OpenChoiceWin(int32_t timeLimitMs);
void CloseChoiceWin();
bool IsChoiceWinOpen();
CChoiceWin* GetChoiceWin();
