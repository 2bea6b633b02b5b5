#pragma once
// The item delivery window: the player's deliverable items (four bag lists,
// one per tab) on the left, the items chosen for delivery on the right, the
// material points the delivery is worth, and OK, which sends the chosen
// serials and counts. The server opens it (8300) and closes it (8303).
// Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "services/util/item_record.h"
#include "ui/framework/content_icons.h"
#include "ui/framework/tab_ctrl2.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"

constexpr int32_t kItemDeliveryWndId = 8810;
constexpr int32_t kItemDeliveryLeftIconId = 8815;
constexpr int32_t kItemDeliveryRightIconId = 8816;
constexpr int32_t kItemDeliveryLeftIcons = 30;
constexpr int32_t kItemDeliveryRightIcons = 20;
constexpr int32_t kItemDeliveryTabs = 4;
constexpr int32_t kMaterialPointsMax = 200000;
constexpr int32_t kItemDeliveryEntriesMax = 100;

// The lists of the window: the source lists of bag stores 2..5 and the
// delivery list, with the moves between them.
class ItemDeliveryLists {
public:
    // Fills the source lists from the bag stores: items with a master record,
    // instance flags below 64, not in a story-field unit, not in use, with a
    // delivery row. The delivery list empties.
    void Fill();
    const std::vector<ItemRecord>& Source(int32_t tab) const;
    const std::vector<ItemRecord>& Delivery() const { return delivery_; }

    // Moves count pieces (all when count covers the entry) of a source
    // entry of the tab to the delivery list, or of a delivery entry back to
    // its store's list. False when there is no such entry.
    bool ToDelivery(int32_t tab, uint32_t serial, int32_t count);
    bool Back(uint32_t serial, int32_t count);
    // The delivery's worth: points per row x count (below 1 counts 1).
    int32_t Points() const;

    // What OK does with the player's current points.
    enum class Confirm { kNothing, kFull, kSend, kWarn };
    Confirm Decide(int32_t currentPoints) const;

    // Test set-up: an entry added to a source list as it stands.
    void AddSource(int32_t tab, const ItemRecord& record);

private:
    std::array<std::vector<ItemRecord>, kItemDeliveryTabs> sources_;
    std::vector<ItemRecord> delivery_;
};

class CItemDeliveryIcon : public CItemIcon {
public:
    void OnDrop(int32_t screenX, int32_t screenY, vanta::CCtrlBase* target) override;
    void Use() override;
    int32_t droppedOn = -1;  // the control id of the last drop target
};

// A hidden control that takes a message box's answer (message 273).
class CBoxAnswerSink : public vanta::CCtrl {
public:
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    std::function<void(int32_t)> answered;
};

class CItemDeliveryWnd : public CCtrlDialog {
public:
    static CItemDeliveryWnd& Instance();
    bool IsOpen() const { return IsCreated(); }

    ItemDeliveryLists& Lists() { return lists_; }
    // The quantity dialog's answer: direction 0 to the delivery list, 1 back.
    void MoveCount(int32_t count, uint32_t serial, int32_t direction);
    // A whole entry moved by a double click on its icon.
    void MoveWhole(uint32_t serial, bool toDelivery);
    // A drag from one grid onto the other: a stack of 2 or more asks how many.
    void DragMove(uint32_t serial, bool toDelivery);
    void SelectTab(int32_t tab);
    void ShowGrids();
    void Confirm();  // OK
    void SendDelivery();

    int32_t CurrentTab() const { return tab_; }
    const CItemDeliveryIcon& LeftIcon(int32_t i) const { return left_[static_cast<size_t>(i)]; }
    const CItemDeliveryIcon& RightIcon(int32_t i) const { return right_[static_cast<size_t>(i)]; }
    std::u16string PointsText() const;

    int32_t OnCreate() override;
    int32_t Update() override;
    void DrawAlt() override;
    void OnClose() override;
    int32_t OnCommand(int32_t command) override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
    void OnCancel() override;

private:
    ItemDeliveryLists lists_;
    std::array<CTextButton, kItemDeliveryTabs> tabs_;  // the bag lists 1..4
    vanta::CButton ok_, cancel_;
    vanta::CScrollBar left_bar_, right_bar_;
    std::array<CItemDeliveryIcon, kItemDeliveryLeftIcons> left_;
    std::array<CItemDeliveryIcon, kItemDeliveryRightIcons> right_;
    vanta::CStatic title_, pointsLabel_, points_;
    CBoxAnswerSink warning_;
    int32_t tab_ = 0;
    int32_t lastLeft_ = -1, lastRight_ = -1;
};

// The server's opening (8300): activates an open window, else creates it
// centred with freshly filled lists.
void OpenItemDeliveryWnd();
// Destroys the window (its close sends 8301).
void CloseItemDeliveryWnd();
bool IsItemDeliveryWndOpen();
