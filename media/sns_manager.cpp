/*
 * Keeps the path and the flag in function-local statics, so each is built on first use and one
 * value serves the whole process.
 */
#include "media/sns_manager.h"

namespace {

std::string& PostingScreenshot() {
    static std::string path;
    return path;
}

bool& PostingCapture() {
    static bool capturing = false;
    return capturing;
}

}  // namespace

void SetPostingScreenshotPath(std::string path) { PostingScreenshot() = std::move(path); }
const std::string& GetPostingScreenshotPath() { return PostingScreenshot(); }

void SetPostingCapture(bool on) { PostingCapture() = on; }
bool IsPostingCapture() { return PostingCapture(); }
