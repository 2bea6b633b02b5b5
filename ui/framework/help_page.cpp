#include "ui/framework/help_page.h"

#include "app/client_entry.h"
#include "core/text/text_table.h"
#include "windows/social/browser_window.h"

namespace {

std::u16string Text(const char* key) { return LookupTextF("%s", key); }

}  // namespace

namespace {

void OpenHelpPageOf(const char* addressKey) {
    OpenBrowserWindow(Text("GAME_HELP_TITLE"), Text(addressKey), TextToInt(Text("GAME_HELP_WIDTH")),
                      TextToInt(Text("GAME_HELP_HEIGHT")), -1, -1, 0);
}

}  // namespace

void OpenHelpPage() { OpenHelpPageOf("GAME_HELP_URL"); }

void ToggleHelpPage() { ToggleHelpPageOf("GAME_HELP_URL"); }

void ToggleHelpPageOf(const char* addressKey) {
    if (IsBrowserWindowOpen() && GetBrowserWindowUrl() == Text(addressKey)) {
        CloseBrowserWindow();
    } else {
        OpenHelpPageOf(addressKey);
    }
}
