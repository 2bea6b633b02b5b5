#pragma once
// What the sessions show and tell above them: the character selection task,
// the login dialog, the guest-id window and the sessions' message boxes.
// Those belong to the login windows, which install the views at start-up;
// without them the sessions show nothing and no selection runs.
#include <cstdint>
#include <string>

// Notifications (task messages of type 0x8000) the selection task takes.
constexpr int32_t kCharaSelectMsgList = 1110;
constexpr int32_t kCharaSelectMsgEquipment = 1111;
constexpr int32_t kCharaSelectMsgEnter = 1112;
constexpr int32_t kCharaSelectMsgConnectionLost = 1113;
constexpr int32_t kCharaSelectMsgCreate = 1114;
constexpr int32_t kCharaSelectMsgGameConnecting = 1117;
constexpr int32_t kCharaSelectMsgGameLoggedIn = 1118;
constexpr int32_t kCharaSelectMsgCreated = 1119;
constexpr int32_t kCharaSelectMsgCreateLeft = 1120;
constexpr int32_t kCharaSelectMsgShow = 1121;

struct SessionViews {
    // The character selection: started after the lobby login; whether it
    // runs; one of the notifications above.
    void (*createCharaSelect)() = nullptr;
    bool (*charaSelectRunning)() = nullptr;
    void (*notifyCharaSelect)(int32_t message) = nullptr;
    // The login dialog: whether it is open; its server list read again.
    bool (*loginDialogOpen)() = nullptr;
    void (*refreshServerList)() = nullptr;
    // The title pictures of the login screen, read again (after a guest login).
    void (*loadTitleImages)() = nullptr;
    // The guest-id window: the issued id and password, or back to its input.
    void (*guestIdIssued)(const std::u16string& id, const std::u16string& password) = nullptr;
    void (*guestIdInput)() = nullptr;
    // A message box with the text, modal or not, shown for lifeMs (0: until
    // answered).
    void (*showBox)(const std::u16string& text, bool modal, uint32_t lifeMs) = nullptr;
};
void SetSessionViews(const SessionViews& views);

void CreateCharaSelect();
bool IsCharaSelectRunning();
// Tells the running selection; false when none runs.
bool NotifyCharaSelect(int32_t message);
bool IsLoginDialogOpen();
void RefreshLoginServerList();
void LoadLoginTitleImages();
void ShowGuestIdIssued(const std::u16string& id, const std::u16string& password);
void ShowGuestIdInput();
void ShowSessionMsgBox(const std::u16string& text, bool modal, uint32_t lifeMs);
