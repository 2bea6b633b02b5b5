#pragma once
// The item quantity dialog: the one dialog that asks how many pieces of a
// stack a move takes. Its caller passes a mode, and OK runs that mode's
// operation with the chosen count. Windows of other families register the
// operations of their modes; an operation of a window that is not open (or
// not built) is skipped. Main thread only.
#include <cstdint>
#include <functional>

#include "ui/framework/content_icons.h"
#include "ui/framework/num_edit.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

struct ItemMasterRecord;

constexpr int32_t kMoveItemDialogId = 185;
constexpr int32_t kMoveItemModes = 29;
constexpr int32_t kMoveItemMaxCount = 9999;

// What OK hands to a mode's operation.
struct MoveItemRequest {
    int32_t mode = 0;
    uint32_t serial = 0;
    int32_t held = 0;
    int32_t count = 0;   // the chosen count, 1..9999
    int32_t target = 0;  // the caller's destination (place, slot, list index)
};
using MoveItemOperation = std::function<void(const MoveItemRequest&)>;

// Registers (a null operation removes) the operation of a mode 1..29.
void SetMoveItemOperation(int32_t mode, MoveItemOperation operation);
// Runs the mode's operation; false when the mode has none (nothing is done).
bool RunMoveItemOperation(const MoveItemRequest& request);
// The operations of the item manager's own modes (drop 1, move 2, equip 3,
// the card holder 19, the EP increment 20); the other modes belong to the
// windows that open the dialog in them.
void RegisterItemManagerMoveOperations();

// The count rules of the dialog (no controls).
namespace move_count {
// Up: after the held count it wraps to 1; nothing for held 0.
int32_t Up(int32_t chosen, int32_t held);
// Down: below 1 it wraps to the held count; nothing for held 0.
int32_t Down(int32_t chosen, int32_t held);
// A typed number: capped at the held count.
int32_t Typed(int64_t number, int32_t held);
// Enter on a typed number: the held count at or above it, 1 for 0.
int32_t Entered(int64_t number, int32_t held);
// The question text key of a mode.
const char* QuestionKey(int32_t mode);
}  // namespace move_count

class CMoveItem : public CCtrlDialog {
public:
    static constexpr int32_t kUpButtonId = 182;
    static constexpr int32_t kDownButtonId = 183;
    static constexpr int32_t kEditId = 184;
    static constexpr int32_t kIconId = 186;

    // The layout parts and arrow ids a form of the dialog draws and answers
    // with; the EP dialog has its own.
    struct Form {
        const char16_t* heldBox = u"HAVENUM";
        const char16_t* frameLeftBox = u"FRAME_LEFT";
        int32_t upId = kUpButtonId;
        int32_t downId = kDownButtonId;
    };

    CMoveItem() = default;
    explicit CMoveItem(const Form& form) : form_(form) {}
    static CMoveItem& Instance();
    // Back to idle, and the window closed (tests, logout).
    void Reset();

    // Stores the request; the chosen count starts at the held count (at 1 in
    // modes 20 and 29).
    void Setup(uint32_t serial, const ItemMasterRecord* master, int32_t held, int32_t mode, int32_t target,
               int32_t attachedItemId);
    // Cancels the request when it is for that serial (the item changed or went).
    void CancelFor(uint32_t serial);

    // The buttons and keys (also reached by the controls).
    void CountUp();
    void CountDown();
    void TakeTypedText(const std::u16string& text);
    void EnterTypedText(const std::u16string& text);
    void PressKeypadDigit(int32_t digit);
    void Confirm();  // OK
    void Cancel();   // Cancel

    int32_t Mode() const { return mode_; }
    uint32_t Serial() const { return serial_; }
    int32_t Held() const { return held_; }
    int32_t Chosen() const { return chosen_; }
    int32_t Target() const { return target_; }
    bool IsSetUp() const { return mode_ != 0; }

    // Window.
    int32_t OnCreate() override;
    int32_t Update() override;
    void DrawAlt() override;
    void OnOK() override { Confirm(); }
    void OnCancel() override { Cancel(); }
    int32_t OnCommand(int32_t command) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;

    vanta::CButton okButton;
    vanta::CButton cancelButton;
    vanta::CButton upButton;
    vanta::CButton downButton;
    CItemIcon icon;
    CNumRtnEdit edit;

private:
    void Idle();
    void Hide();

    Form form_{};
    int32_t mode_ = 0;
    uint32_t serial_ = 0;
    int32_t held_ = 0;
    int32_t chosen_ = 0;
    int32_t target_ = 0;
    const ItemMasterRecord* master_ = nullptr;
    int32_t attached_ = 0;
    bool justOpened_ = false;
};

// Opens (or re-uses) the dialog centred on the desktop for the item.
void OpenMoveItem(uint32_t serial, const ItemMasterRecord* master, int32_t held, int32_t mode, int32_t target,
                  int32_t attachedItemId);
void CloseMoveItem();
// Whether the dialog is shown (typed digits then belong to it, not the chat line).
bool IsItemQuantityDialogOpen();
