/*
 * Opens, closes and toggles a single page window through function pointers held in one static
 * table. That table starts out with null pointers, so a pointer is checked before it is called.
 * Addresses travel as text-table keys and become text at the moment of use.
 */
#include "ui/framework/help_page.h"

#include "services/util/text_number.h"
#include "core/text/text_table.h"

namespace {

HelpPageBrowser& InstalledHelpPageBrowser() {
    static HelpPageBrowser browser;
    return browser;
}

std::u16string HelpText(const char* key) { return LookupTextF("%s", key); }

void OpenHelpPageOf(const char* addressKey) {
    const HelpPageBrowser& browser = InstalledHelpPageBrowser();
    if (browser.open == nullptr) return;
    browser.open(HelpText("GAME_HELP_TITLE"), HelpText(addressKey), TextToInt(HelpText("GAME_HELP_WIDTH")),
                 TextToInt(HelpText("GAME_HELP_HEIGHT")));
}

bool HelpPageShows(const char* addressKey) {
    const HelpPageBrowser& browser = InstalledHelpPageBrowser();
    // An open page window with a different address counts as not showing, so a toggle then opens
    // the wanted page instead of closing.
    return browser.isOpen != nullptr && browser.url != nullptr && browser.isOpen() && browser.url() == HelpText(addressKey);
}

}  // namespace

void SetHelpPageBrowser(const HelpPageBrowser& browser) { InstalledHelpPageBrowser() = browser; }

void ClosePageWindow() {
    const HelpPageBrowser& browser = InstalledHelpPageBrowser();
    if (browser.close != nullptr) browser.close();
}

void OpenHelpPage() { OpenHelpPageOf("GAME_HELP_URL"); }

void ToggleHelpPage() { ToggleHelpPageOf("GAME_HELP_URL"); }

void ToggleHelpPageOf(const char* addressKey) {
    const HelpPageBrowser& browser = InstalledHelpPageBrowser();
    if (HelpPageShows(addressKey) && browser.close != nullptr) {
        browser.close();
    } else {
        OpenHelpPageOf(addressKey);
    }
}
