/*
 * Sends each message box through one process-wide backend pointer held in an atomic. While that
 * pointer is null, a headless backend built on first use answers instead.
 */
#include "platform/os/message_box.h"

#include <atomic>
#include <string>

#include "platform/os/unicode.h"

namespace platform {
namespace {

HeadlessMessageBox& DefaultBackend() {
    static HeadlessMessageBox backend;
    return backend;
}

std::atomic<MessageBoxBackend*>& InstalledBackend() {
    static std::atomic<MessageBoxBackend*> backend{nullptr};
    return backend;
}

}  // namespace

int HeadlessMessageBox::Show(std::u16string_view text, std::u16string_view title, uint32_t) {
    std::string line = Utf16ToUtf8(title).text + ": " + Utf16ToUtf8(text).text + "\n";
    std::fwrite(line.data(), 1, line.size(), out_);
    std::fflush(out_);
    return IDOK;
}

int MessageBox(std::u16string_view text, std::u16string_view title, uint32_t style) {
    // This acquire load pairs with the release store in SetMessageBoxBackend: a thread that sees a
    // new backend also sees what was written before it was installed.
    MessageBoxBackend* backend = InstalledBackend().load(std::memory_order_acquire);
    return (backend ? *backend : DefaultBackend()).Show(text, title, style);
}

void SetMessageBoxBackend(MessageBoxBackend* backend) {
    InstalledBackend().store(backend, std::memory_order_release);
}

}  // namespace platform
