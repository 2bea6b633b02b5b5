#pragma once
// The help page of the tool bar's and the shortcut menu's help entries: the
// address, title and size come from the text table ("GAME_HELP_URL",
// "GAME_HELP_TITLE", "GAME_HELP_WIDTH", "GAME_HELP_HEIGHT"); the page window
// is centred.
#include <cstdint>
#include <string>

// The page window the help shows in, installed by the web-page window at
// start-up. Without it the help entries do nothing.
struct HelpPageBrowser {
    // Opens the page centred at the size (0 or less: the window's own).
    void (*open)(const std::u16string& title, const std::u16string& url, int32_t width, int32_t height) = nullptr;
    void (*close)() = nullptr;
    bool (*isOpen)() = nullptr;
    // The address the open page window shows.
    std::u16string (*url)() = nullptr;
};
void SetHelpPageBrowser(const HelpPageBrowser& browser);
// Closes the page window whatever it shows (nothing without one installed).
void ClosePageWindow();

// Opens the help page.
void OpenHelpPage();
// Closes the page window while it shows the help page, else opens it.
void ToggleHelpPage();
// The same for a window's own help page, its address the text of the key.
void ToggleHelpPageOf(const char* addressKey);
