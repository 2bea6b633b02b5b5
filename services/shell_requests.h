#pragma once
// What the windows ask of the shell: the client's exit, closing every game
// window, the in-game start-up after the character selection, the shop
// buttons of the desktop, the posting screenshot and the streamed music. The
// shell installs its answers when it builds the task tree
// (InstallShellRequests); before that nothing of it runs and the posting
// screenshot is not taken.
#include <cstdint>

struct ShellRequests {
    // Posts the quit command to the main window, which ends the client.
    void (*postExit)() = nullptr;
    // Closes every game window; with keepSystemWindows 0 also the popup
    // menus and the system window.
    void (*closeAllWindows)(int32_t keepSystemWindows) = nullptr;
    // The in-game start-up, once the game server accepted the log-in.
    void (*startInGame)() = nullptr;
    // Closes the charge-shop and the lottery buttons of the desktop.
    void (*closeShopButtons)() = nullptr;
    // Whether the posting screenshot task runs.
    bool (*postScreenshotActive)() = nullptr;
    // Stops the streamed music at once.
    void (*stopMusic)() = nullptr;
};
void SetShellRequests(const ShellRequests& requests);

void RequestClientExit();
void CloseEveryGameWindow(int32_t keepSystemWindows);
void RequestInGameStart();
void CloseShopButtons();
bool IsPostScreenshotRunning();
void StopStreamedMusic();
