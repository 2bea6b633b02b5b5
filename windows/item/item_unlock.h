#pragma once
// The item unlock (an item's hidden properties): the server offers some of
// the player's own items (a choice list of kind 2); the list window shows them, the player
// picks one, confirms it in a small window when the server asks for that,
// and the choice goes back (1530 with the serial; -1 cancels). The server
// closes the window (1531). Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "services/util/item_record.h"
#include "ui/framework/client_list_box.h"
#include "windows/item/choice_window_parts.h"
#include "ui/framework/content_icons.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"

constexpr int32_t kItemUnlockWndId = 11180;
constexpr int32_t kItemUnlockListId = 11181;
constexpr int32_t kItemUnlockConfirmId = 11182;

class CItemUnlockManager {
public:
    static CItemUnlockManager& Instance();
    void Reset() { *this = CItemUnlockManager(); }

    void SetTitle(std::u16string title) { title_ = std::move(title); }
    void Clear() { items_.clear(); }
    // Copies the owned item with that serial; an unknown serial adds nothing.
    void AddItem(uint32_t serial);
    void SetConfirm(uint8_t confirm) { confirm_ = confirm; }
    void SetMessage(std::u16string message) { message_ = std::move(message); }

    const std::vector<ItemRecord>& Items() const { return items_; }
    const std::u16string& Title() const { return title_; }
    const std::u16string& Message() const { return message_; }
    bool Confirm() const { return confirm_ != 0; }

private:
    std::vector<ItemRecord> items_;
    std::u16string title_;
    std::u16string message_;
    uint8_t confirm_ = 0;
};

// The list enables its window's OK exactly while a row is selected.
class CUnlockIconListBox : public CIconListBox {
public:
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
    vanta::CButton* okButton = nullptr;

private:
    void FollowSelection();
};

class CItemUnlockWnd : public CCtrlDialog {
public:
    static CItemUnlockWnd& Instance();
    // Rows from the manager's items; OK disabled.
    void Fill();
    CUnlockIconListBox& List() { return list_; }
    bool OkEnabled() const { return ok_.IsEnabled(); }

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t command) override;
    int32_t Update() override;
    void OnOK() override;
    void OnCancel() override;
    void OnClose() override;

private:
    CUnlockIconListBox list_;
    vanta::CButton ok_, cancel_;
    vanta::CScrollBar bar_;
    int32_t lastBar_ = -1;
};

class CItemUnlockConfirmWnd : public CCtrlDialog {
public:
    static CItemUnlockConfirmWnd& Instance();
    void Show(const ItemRecord& item);
    const ItemRecord& Item() const { return item_; }

    int32_t OnCreate() override;
    void OnOK() override;

private:
    ItemRecord item_{};
    ItemConfirmControls controls_;
};

void OpenItemUnlockWnd();
void CloseItemUnlockWnd();
bool IsItemUnlockWndOpen();
void OpenItemUnlockConfirmWnd(const ItemRecord& item);
void CloseItemUnlockConfirmWnd();
bool IsItemUnlockConfirmWndOpen();
