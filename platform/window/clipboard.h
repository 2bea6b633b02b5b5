#pragma once
// The clipboard of the desktop session. The headless backend keeps the text
// in the process; a window backend with a real clipboard installs its own.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class ClipboardBackend {
public:
    virtual ~ClipboardBackend() = default;
    virtual bool SetText(std::u16string_view text) = 0;
    // Nothing when the clipboard holds no text or cannot be opened.
    virtual std::optional<std::u16string> GetText() = 0;
};

std::unique_ptr<ClipboardBackend> CreateHeadlessClipboard();

// The clipboard in use: a process-wide headless one unless another was installed.
ClipboardBackend& GetClipboard();
// Installs a clipboard (null restores the default); the caller keeps it alive.
void SetClipboard(ClipboardBackend* clipboard);

}  // namespace platform
