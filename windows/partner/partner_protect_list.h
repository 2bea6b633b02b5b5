#pragma once
// The partner-protect room list (CPartnerProtectListWnd, "UI_PARTNERPROTECT_LIST_WND"):
// one page of up to 15 rooms with their stage, name, master and members, and
// comment; create, search, refresh, reset and page buttons; each row's join
// button leaves the own room, asks for a password or views the room's
// members. Its filter (stage and difficulty) lives across openings. Main
// thread only.
#include <array>
#include <cstdint>

#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

inline constexpr int32_t kPPListRows = 15;
inline constexpr int32_t kPPListId = 13100;
inline constexpr int32_t kPPListCreate = 13101;
inline constexpr int32_t kPPListUpdate = 13102;
inline constexpr int32_t kPPListLeft = 13103;
inline constexpr int32_t kPPListRight = 13104;
inline constexpr int32_t kPPListSearch = 13105;
inline constexpr int32_t kPPListFirstJoin = 13106;  // 13106..13120
inline constexpr int32_t kPPListReset = 13121;
inline constexpr int32_t kPPOwnRoomAnswer = 9;

class CPartnerProtectListWnd : public CCtrlDialog {
public:
    static CPartnerProtectListWnd& Instance();

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    void Draw() override;
    void OnClose() override;

    void Refresh();
    int32_t OwnRoomRow() const { return ownRoomRow_; }
    // The filter: an index into the stage table's stages and a difficulty (-1: none).
    int32_t stageFilter = -1;
    int32_t difficultyFilter = -1;
    // The stage number the filter sends (-1 any).
    int32_t FilterStageNumber() const;

    struct Row {
        vanta::CStatic level, room, members, comment;
        vanta::CButton join;
        vanta::CPicBox key, difficulty;
    };
    std::array<Row, kPPListRows> rows;
    vanta::CStatic searchLine, pageLine;

private:
    vanta::CButton create_, search_, update_, reset_, left_, right_;
    std::array<vanta::CStatic, 4> headers_;
    CMsgBoxAnswerRelay relay_;
    int32_t ownRoomRow_ = -1;
    int32_t rowStep_ = 20;
};

void OpenPartnerProtectList();
void ClosePartnerProtectList();
bool IsPartnerProtectListOpen();
