#include "media/sns_manager.h"

namespace {

std::string& PostingScreenshot() {
    static std::string path;
    return path;
}

}  // namespace

void SetPostingScreenshotPath(std::string path) { PostingScreenshot() = std::move(path); }
const std::string& GetPostingScreenshotPath() { return PostingScreenshot(); }
