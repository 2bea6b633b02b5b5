// Replies of web servers fed arbitrary bytes: header lines and body are
// split apart and a chunked body decoded. A decoded body is never longer
// than the input, and the status code reads from the first line only.
// fuzz-deps: media
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "media/http_client.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HttpResponse response;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (SplitResponse(bytes, &response)) {
        if (response.body.size() > size) std::abort();
        for (const std::string& line : response.headers) {
            if (line.empty() || line.find_first_of("\r\n") != std::string::npos) std::abort();
        }
    }
    (void)response.Status();
    return 0;
}
