#include "ui/framework/help_page.h"

#include "services/util/text_number.h"
#include "core/text/text_table.h"
#include "windows/social/browser_window.h"

namespace {

std::u16string HelpText(const char* key) { return LookupTextF("%s", key); }

}  // namespace

namespace {

void OpenHelpPageOf(const char* addressKey) {
    OpenBrowserWindow(HelpText("GAME_HELP_TITLE"), HelpText(addressKey), TextToInt(HelpText("GAME_HELP_WIDTH")),
                      TextToInt(HelpText("GAME_HELP_HEIGHT")), -1, -1, 0);
}

}  // namespace

void OpenHelpPage() { OpenHelpPageOf("GAME_HELP_URL"); }

void ToggleHelpPage() { ToggleHelpPageOf("GAME_HELP_URL"); }

void ToggleHelpPageOf(const char* addressKey) {
    if (IsBrowserWindowOpen() && GetBrowserWindowUrl() == HelpText(addressKey)) {
        CloseBrowserWindow();
    } else {
        OpenHelpPageOf(addressKey);
    }
}
