// The local page server's request reader on any bytes: a complete request's
// path and body lie inside what was read, and a request is never both
// complete and longer than its bytes.
// fuzz-deps: platform_web
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/web/page_server.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    platform::web::PageRequest request;
    const platform::web::PageRequestState state = platform::web::ParsePageRequest(bytes, &request);
    if (state == platform::web::PageRequestState::kComplete) {
        if (request.head.size() + 4 + request.body.size() > bytes.size()) std::abort();
        if (request.path.size() > request.head.size() || request.method.size() > request.head.size()) std::abort();
    }
    return 0;
}
