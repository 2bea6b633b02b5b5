#include "windows/social/post_model.h"

#include <array>
#include <cstdio>
#include <fstream>

#include "core/util/md5.h"

PostCount CountPostBody(int32_t bodyLength, bool hintShown, bool picture, bool authorised) {
    const int32_t limit = picture ? kPostBodyLimitWithPicture : kPostBodyLimit;
    PostCount count;
    count.remaining = limit - (hintShown ? 0 : bodyLength);
    count.postEnabled = authorised && count.remaining >= 0 && (count.remaining < limit || picture);
    count.colour = count.remaining <= 10 ? kPostCountLowColour : kPostCountColour;
    return count;
}

PostLayout ComputePostLayout(bool large, bool authorised, int32_t cy, int32_t cySmall) {
    const int32_t b = authorised ? kPostCodeRowHeight : 0;
    PostLayout layout;
    layout.pictureUp = b;
    layout.pictureShown = large;
    if (large) {
        layout.height = cy - b;
        layout.buttonsUp = b;
    } else {
        layout.height = cySmall - b;
        layout.buttonsUp = b + (cy - cySmall);
    }
    return layout;
}

std::optional<std::string> PostPictureDigest(const std::string& path, uint64_t maxBytes) {
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    Md5Context md5;
    Md5Init(&md5);
    std::array<char, 65536> block{};
    std::array<char, 65536> kept{};
    uint64_t total = 0;
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const std::streamsize got = in.gcount();
        if (got <= 0) break;
        total += static_cast<uint64_t>(got);
        if (total > maxBytes) return std::nullopt;
        size_t n = 0;
        for (std::streamsize i = 0; i < got; ++i) {
            if (block[static_cast<size_t>(i)] != 0) kept[n++] = block[static_cast<size_t>(i)];
        }
        Md5Update(&md5, kept.data(), n);
    }
    if (in.bad()) return std::nullopt;
    uint8_t digest[16];
    Md5Final(digest, &md5);
    std::string hex;
    char two[3];
    for (uint8_t byte : digest) {
        std::snprintf(two, sizeof(two), "%02x", byte);
        hex += two;
    }
    return hex;
}

PostFlowStep FirstPostFlowStep(bool skipInfo, bool skipWarning, bool warningOpen) {
    if (skipInfo) return skipWarning ? PostFlowStep::PostWindow : PostFlowStep::WarningWindow;
    if (warningOpen) return PostFlowStep::Nothing;
    return PostFlowStep::InfoWindow;
}
