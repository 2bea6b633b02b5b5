#include "ui/framework/help_page.h"

#include "app/client_entry.h"
#include "core/text/text_table.h"
#include "windows/social/browser_window.h"

namespace {

std::u16string Text(const char* key) { return LookupTextF("%s", key); }

}  // namespace

void OpenHelpPage() {
    OpenBrowserWindow(Text("GAME_HELP_TITLE"), Text("GAME_HELP_URL"), TextToInt(Text("GAME_HELP_WIDTH")),
                      TextToInt(Text("GAME_HELP_HEIGHT")), -1, -1, 0);
}

void ToggleHelpPage() {
    if (IsBrowserWindowOpen() && GetBrowserWindowUrl() == Text("GAME_HELP_URL")) {
        CloseBrowserWindow();
    } else {
        OpenHelpPage();
    }
}
