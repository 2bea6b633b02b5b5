#pragma once
// The screenshot command.
#include <string_view>

// A call while no screenshot is pending marks one as pending; a call while
// one is pending takes the picture and clears the mark.
void RunScreenshotCommand(std::u16string_view command);
bool IsScreenshotPending();
