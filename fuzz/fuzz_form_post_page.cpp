// The page server's form post over arbitrary bytes: the first zero byte
// splits the action address from the posted form data. Every name and value
// is decoded and escaped: the page holds exactly its own form and script.
// fuzz-deps: platform_web
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/web/webkit_view.h"

namespace {
size_t Occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const size_t split = bytes.find('\0');
    const std::string url = bytes.substr(0, split);
    const std::string post = split == std::string::npos ? std::string() : bytes.substr(split + 1);
    const std::string page = platform::web::FormPostPage(url, post);
    if (Occurrences(page, "<script>") != 1 || Occurrences(page, "</form>") != 1) std::abort();
    return 0;
}
