/*
 * Hands out one process-wide clipboard, keeping text in memory while no other backend is
 * installed.
 */
#include "platform/window/clipboard.h"

namespace platform {

namespace {

class HeadlessClipboard final : public ClipboardBackend {
public:
    bool SetText(std::u16string_view text) override {
        text_ = std::u16string(text);
        return true;
    }
    std::optional<std::u16string> GetText() override { return text_; }

private:
    // Unset until the first SetText; an empty string set later reads back as empty text, not as
    // nothing.
    std::optional<std::u16string> text_;
};

ClipboardBackend* g_installed = nullptr;

}  // namespace

std::unique_ptr<ClipboardBackend> CreateHeadlessClipboard() { return std::make_unique<HeadlessClipboard>(); }

ClipboardBackend& GetClipboard() {
    // Outlives any installed backend, so its old text reappears after a reset to null.
    static std::unique_ptr<ClipboardBackend> fallback = CreateHeadlessClipboard();
    return g_installed ? *g_installed : *fallback;
}

void SetClipboard(ClipboardBackend* clipboard) { g_installed = clipboard; }

}  // namespace platform
