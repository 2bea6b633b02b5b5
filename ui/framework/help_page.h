#pragma once
// The help page of the tool bar's and the shortcut menu's help entries: the
// address, title and size come from the text table ("GAME_HELP_URL",
// "GAME_HELP_TITLE", "GAME_HELP_WIDTH", "GAME_HELP_HEIGHT"); the page window
// is centred.

// Opens the help page.
void OpenHelpPage();
// Closes the page window while it shows the help page, else opens it.
void ToggleHelpPage();
// The same for a window's own help page, its address the text of the key.
void ToggleHelpPageOf(const char* addressKey);
