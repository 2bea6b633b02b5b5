#pragma once
// `CAAVisitorListWnd`: the second step of entering an ancient arch. It lists
// the party members who enter with the player, greying those who fail one
// of the capture's conditions (a tooltip names them). OK sends the chosen
// capture (8106), straight away when every member is clear, else after a
// confirmation box; Cancel goes back to the capture window. One global
// window; main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"

class CAAVisitorListWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 8700;
    static constexpr int32_t kListId = 8701;
    static constexpr int32_t kOkId = 8702;
    static constexpr int32_t kCancelId = 8703;
    static constexpr int32_t kTipFirstKey = 8704;
    static constexpr int32_t kConfirmAnswer = 8712;
    static constexpr uint32_t kClearColour = 0xFFFFFFFF;
    static constexpr uint32_t kFailedColour = 0xFF505050;

    static CAAVisitorListWnd& Instance();
    ~CAAVisitorListWnd() override;

    // The server's list (8104): member ids and their condition words.
    void FillVisitors(int32_t captureId, const std::vector<int32_t>& memberIds, const std::vector<uint16_t>& conditions);
    // The party changed: the rows are drawn again.
    void RefreshVisitors();

    int32_t CaptureId() const { return captureId_; }
    bool AllClear() const { return allClear_; }
    int32_t Rows() const { return list_.GetCount(); }
    std::u16string RowText(int32_t row) const;
    uint32_t RowColour(int32_t row) const;
    bool ConfirmShown() const { return confirmShown_; }
    // The tooltip text of a row (the failed conditions), empty when clear.
    std::u16string RowTip(int32_t row) const;

    int32_t OnCreate() override;
    void DrawAlt() override;
    void OnClose() override;
    int32_t OnCommand(int32_t command) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;

private:
    void SendAndClose();

    vanta::CListBox list_;
    vanta::CButton ok_, cancel_;
    vanta::CStatic static_, warning_, warning2_;
    std::map<int32_t, int32_t> members_;      // row -> character id
    std::map<int32_t, uint16_t> conditions_;  // row -> condition word
    std::vector<uint32_t> colours_;           // row colours, as drawn
    int32_t captureId_ = 0;
    bool allClear_ = true;
    CMsgBoxAnswerRelay answerRelay_;
    bool confirmShown_ = false;  // the confirmation box is up
    std::u16string tip_;
};

void OpenAAVisitorListWnd();
// The party changed (6621, 6625, 6630, 6640): the open list is drawn again.
void RefreshAAVisitorListWnd();
void CloseAAVisitorListWnd();
bool IsAAVisitorListWndOpen();
