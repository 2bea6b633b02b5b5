/*
 * Runs the window that asks for the deletion key, of which at most one is registered at a time
 * through the pointer behind Current. Opening hides the selection dialog and creates the window on
 * the login desktop. OK stores the key in the selection scene's work data and then notifies its
 * task, while Cancel shows the dialog again. Both end in Close, which destroys the window, so
 * nothing may touch the object afterwards.
 */
#include "windows/login/chara_delete_window.h"

#include <algorithm>

#include "windows/login/chara_select.h"
#include "windows/login/scene_images.h"

using vanta::Rect;

namespace {

constexpr uint32_t kWindowStyle = 0x10C00000;
constexpr uint32_t kEditStyle = 0x30002020;
constexpr uint32_t kButtonStyle = 0x30000000;
constexpr int32_t kClientWidth = 468;
constexpr int32_t kClientHeight = 71;
constexpr uint32_t kEditBackground = 0xFF000000;
constexpr int32_t kMessageBoxId = 9;

CCharaDelStrWin*& Current() {
    static CCharaDelStrWin* window = nullptr;
    return window;
}

void SetImages(vanta::CButton& b, int32_t normal, int32_t pressed, int32_t hover, int32_t focus) {
    b.SetImages(normal, pressed, hover);
    b.SetFocusAndDisabledImages(focus, -1);
}

// Destroys the window (which deletes itself) and forgets it.
void Close(CCharaDelStrWin* window) {
    // Cleared before Destroy, so that code running during destruction already finds no open
    // window.
    Current() = nullptr;
    window->Destroy();
}

}  // namespace

CCharaDelStrWin::~CCharaDelStrWin() {
    // Covers destruction that does not go through Close. The comparison keeps a window that is no
    // longer registered from clearing the entry of another.
    if (Current() == this) Current() = nullptr;
}

int32_t CCharaDelStrWin::OnCreate() {
    edit.Create(kEditStyle, vanta::kInputAny, Rect{6, 22, 462, 44}, this, kCharaDeleteEditId);
    edit.SetLimitText(kCharaDeleteKeyLimit);
    edit.backMode = kEditBackground;
    okButton.Create(kButtonStyle, Rect{186, 49, 242, 65}, this, kIdOk);
    SetImages(okButton, 857, 859, 858, 860);
    cancelButton.Create(kButtonStyle, Rect{250, 49, 306, 65}, this, kIdCancel);
    SetImages(cancelButton, 862, 864, 863, 865);
    edit.SetFocus();
    return CCtrlDialog::OnCreate();
}

void CCharaDelStrWin::OnOK() {
    if (Current() != this) return;
    if (CharaSelectWork* work = GetCharaSelectWork()) {
        const std::u16string key = EditText();
        const size_t n = std::min<size_t>(key.size(), kDeleteKeyChars);
        // Cleared in full first, so a short key does not keep the tail of a longer one entered
        // before.
        std::fill(std::begin(work->deleteKey), std::end(work->deleteKey), u'\0');
        std::copy_n(key.begin(), n, work->deleteKey);
        // Sent after the key is stored, so that the receiver finds it in the work data.
        if (TaskNode* task = FindCharaSelectTask()) Task_SendMessage(task, 0, kTaskMsgDialogResult, kIdOk, kMessageBoxId);
    }
    if (CCharaSelectManager* manager = GetCharaSelectManager()) manager->HideDialogForAction();
    Close(this);
}

void CCharaDelStrWin::OnCancel() {
    if (Current() != this) return;
    if (CCharaSelectManager* manager = GetCharaSelectManager()) manager->ShowDialog(true);
    Close(this);
}

void OpenCharaDeleteInput(const char16_t* prompt) {
    if (CCharaSelectManager* manager = GetCharaSelectManager()) manager->SetDialogHidden(true);
    if (Current() != nullptr) return;
    vanta::CCtrlDesktop* desktop = GetLoginDesktop();
    if (desktop == nullptr) return;
    auto* window = new CCharaDelStrWin();
    // Registered before Create, so that handlers run during creation already see this window as
    // the current one.
    Current() = window;
    if (window->Create(prompt != nullptr ? prompt : u"", kWindowStyle, Rect{0, 0, kClientWidth, kClientHeight},
                       desktop, kCharaDeleteWindowId) == 0) {
        // A failed creation must not leave a pointer to the discarded window, or later calls would
        // take it as open.
        Current() = nullptr;
        CCtrWinPtr::Discard(window);
        return;
    }
    window->CenterWindow();
}

CCharaDelStrWin* GetCharaDeleteInput() { return Current(); }
bool IsCharaDeleteInputOpen() { return Current() != nullptr; }

void CloseCharaDeleteInput() {
    if (CCharaDelStrWin* window = Current()) Close(window);
}
