#pragma once
// The recycle windows. `CRecycleWnd` shows the town's recycle gauge with
// its percentage, the advantages and end time of a running campaign and
// the player's points; its place is kept in memory and in the settings
// ("RecycleWin"). `CRecycleDeliveryWnd` is where items are handed in: the
// recyclable items of the bag on the left, the delivery box on the right,
// moved by double click or drag and drop (the quantity dialog for part of
// a stack); OK asks, asks again when the points would pass the limit, and
// sends the box (8822); every close ends the delivery (8821). Both read
// `RecycleState`. Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "ui/framework/content_icons.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/tab_ctrl2.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/item/recycle_state.h"

constexpr int32_t kRecycleWndId = 10200;
constexpr int32_t kRecycleDeliveryWndId = 10225, kRecycleBagIconId = 10226, kRecycleBoxIconId = 10227;
constexpr int32_t kRecycleBagBarId = 10228, kRecycleBoxBarId = 10229, kRecycleDeliveryOkId = 10230;
constexpr int32_t kRecycleDeliveryAnswer = 10231;
constexpr int32_t kRecycleBagRows = 7, kRecycleBoxRows = 9, kRecycleColumns = 5;
constexpr int32_t kRecycleBagIcons = kRecycleBagRows * kRecycleColumns;
constexpr int32_t kRecycleBoxIcons = kRecycleBoxRows * kRecycleColumns;

class CRecycleWnd : public CCtrlDialog {
public:
    static CRecycleWnd& Instance();

    int32_t OnCreate() override;
    void DrawAlt() override;
    void OnClose() override;
    int32_t OnButtonIcon(int32_t type) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;

    bool IsOpen() const { return IsCreated(); }
    void Refresh();
    // Places the point row relative to the window's height.
    void PlacePointRow();

    // What a test reads.
    std::u16string PointText() const { return pointValue_.GetText(); }
    std::u16string EndTimeText() const { return endTime_.GetText(); }
    bool EndTimeShown() const { return endTime_.IsVisible(); }
    const vanta::CStatic& AdvantageValue(int32_t i) const { return values_[static_cast<size_t>(i)]; }
    const vanta::CStatic& AdvantageTag(int32_t i) const { return tags_[static_cast<size_t>(i)]; }
    int32_t GaugeShown() const { return gaugeShown_; }

private:
    vanta::CStatic gaugeTag_, endTimeTag_, endTime_;
    std::array<vanta::CStatic, recycle::kAdvantageRows> tags_, values_;
    vanta::CStatic pointTag_, pointValue_;
    int32_t gaugeShown_ = 0;
    std::u16string tip_;
};

// A grid icon: a double click moves its whole stack to the other grid; a
// drop remembers the control it landed on and tells the window.
class CRecycleDeliveryIcon : public CItemIcon {
public:
    void OnDrop(int32_t screenX, int32_t screenY, vanta::CCtrlBase* target) override;
    void Use() override;
    int32_t droppedOn = -1;
};

class CRecycleDeliveryWnd : public CCtrlDialog {
public:
    static CRecycleDeliveryWnd& Instance();
    // The record the windows read (the handlers' callers keep this name).
    RecycleState& State() { return RecycleState::Instance(); }

    int32_t OnCreate() override;
    void DrawAlt() override;
    int32_t Update() override;
    void OnClose() override;
    int32_t OnButtonIcon(int32_t type) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnCommand(int32_t command) override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;

    bool IsOpen() const { return IsCreated(); }
    void Refresh();
    // OK: unless a question is open, asks whether to deliver.
    void AskDeliver();
    // A double click on a grid icon (its whole stack).
    void UseIcon(const CRecycleDeliveryIcon& icon);
    // A grid icon dropped: the icon of that grid with the serial whose
    // target was the other grid moves (one piece, or the quantity dialog).
    void DropFrom(int32_t gridId, uint32_t serial);
    // The quantity dialog's answer (27 into the box, 28 back).
    void MoveCount(int32_t count, uint32_t serial, bool back);
    void SelectTab(int32_t tab);

    // What a test reads.
    const CRecycleDeliveryIcon& BagIcon(int32_t i) const { return bag_[static_cast<size_t>(i)]; }
    const CRecycleDeliveryIcon& BoxIcon(int32_t i) const { return box_[static_cast<size_t>(i)]; }
    CRecycleDeliveryIcon& BagIcon(int32_t i) { return bag_[static_cast<size_t>(i)]; }
    CRecycleDeliveryIcon& BoxIcon(int32_t i) { return box_[static_cast<size_t>(i)]; }
    const vanta::CScrollBar& BagBar() const { return bagBar_; }
    const vanta::CScrollBar& BoxBar() const { return boxBar_; }
    bool OkEnabled() const { return ok_.IsEnabled(); }
    std::u16string ItemCountText() const { return itemCount_.GetText(); }
    bool QuestionOpen() const;

private:
    // A move that asks first (state flag 0x800): the move waits for the answer.
    void AskWaitingMove(const ItemRecord& entry);
    // The piece of the serial on the side it leaves; null when it is not
    // there or when it waits for the player's answer first (asked now).
    const ItemRecord* PieceToMove(uint32_t serial, bool fromBag);
    void Answered(int32_t answer);

    vanta::ImageRecord line_{}, column_{};
    CPosTabCtrl tabs_;
    std::array<CRecycleDeliveryIcon, kRecycleBagIcons> bag_;
    std::array<CRecycleDeliveryIcon, kRecycleBoxIcons> box_;
    vanta::CScrollBar bagBar_, boxBar_;
    int32_t lastBag_ = 0, lastBox_ = 0;
    vanta::CStatic itemCountTag_, itemCount_;
    vanta::CButton ok_;
    CMsgBoxAnswerRelay relay_;
    CMsgBox* question_ = nullptr;
    bool excessConfirmed_ = false;
    bool moveWaiting_ = false;
    uint32_t waitingSerial_ = 0;
    int16_t waitingCount_ = -1;
    int32_t waitingTab_ = -1;
};

// Opens the point window (or moves, resizes and refreshes the open one).
void OpenRecycleWnd();
void CloseRecycleWnd();
bool IsRecycleWndOpen();
// The campaign messages: the open window takes the new values.
void RefreshRecycleWndIfOpen();
void ResetRecycleWndPos();
// The delivery opening (8820): the point window too; a new window collects
// the bag; an open one keeps its lists.
void OpenRecycleDeliveryWnd();
void CloseRecycleDeliveryWnd();
bool IsRecycleDeliveryWndOpen();
// The delivery's answer (8823) with result 0: gauge and points stored, the
// point window refreshed, the delivery window closed.
void FinishRecycleDelivery(int32_t gauge, int64_t points);
// The shell's close orders, the position reset and the quantity dialog's
// kinds 27 and 28.
void RegisterRecycleWindows();
