#pragma once
// `CStoryVisitorListWnd` ("UI_STORYFIELDVISITOR_WND"): the server's answer
// to the story field window's choice (7354). It lists the party members who
// would enter, greying those something keeps out (their tooltip tells why),
// and lets the player enter anyway or go back: OK sends the entry (7356 with
// the chosen field and the nine formation serials of `StoryFieldEntryState`)
// and closes both windows, after a question when a member is greyed; Cancel
// closes the list and gives the story field window back. One global window;
// main thread only.
#include <cstdint>
#include <map>
#include <string>

#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"

class CStoryVisitorListWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 16350;
    static constexpr int32_t kListId = 16351;
    static constexpr int32_t kOkId = 16352;
    static constexpr int32_t kCancelId = 16353;
    static constexpr int32_t kTipFirstKey = 16354;
    static constexpr int32_t kEnterAnswer = 16362;
    static constexpr int32_t kTipRows = 8;
    static constexpr uint32_t kClearColour = 0xFFFFFFFF;
    static constexpr uint32_t kFlaggedColour = 0xFF505050;

    static CStoryVisitorListWnd& Instance();
    ~CStoryVisitorListWnd() override;

    void SetVisitors(int32_t fieldId, const int32_t* ids, const int16_t* flags, int32_t count);
    // The stored members again: those who left the party, went off line or
    // to another map go.
    void Refresh();

    int32_t FieldId() const { return fieldId_; }
    bool AllClear() const { return allClear_; }
    int32_t Rows() const { return list_.GetCount(); }
    std::u16string RowText(int32_t row) const;
    uint32_t RowColour(int32_t row) const;
    // The tooltip of a row: the reasons of its flags, empty for none.
    std::u16string RowTip(int32_t row) const;

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    void OnClose() override;
    void DrawAlt() override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;

private:
    void AddRow(const std::u16string& name, uint16_t flags);
    void Enter();

    vanta::CListBox list_;
    vanta::CButton ok_, cancel_;
    vanta::CStatic caption_;
    CMsgBoxAnswerRelay relay_;
    std::map<int32_t, int32_t> ids_;     // row -> character id
    std::map<int32_t, uint16_t> flags_;  // row -> flags
    std::map<int32_t, uint32_t> colours_;
    int32_t fieldId_ = 0;
    bool allClear_ = true;
    std::u16string tip_;
};

bool IsStoryVisitorListWndOpen();
// Creates the window (title "GAME_STORYFIELDVISITOR_TITLE") when it is
// closed; then, open before or not, refreshes and centres it.
void OpenStoryVisitorListWnd();
void CloseStoryVisitorListWnd();
