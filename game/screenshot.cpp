/*
 * Turns a copied back buffer into a JPEG file over two calls of RunScreenshotCommand, with
 * g_pending carrying the state between them. The second call runs the capture hook, picks a free
 * file name, converts the surface to BGRA, encodes it and writes it, and returns no path as soon
 * as one step fails. The log line and the social window hook follow once the file is written.
 * Conversion, naming and encoding work on their arguments alone, so they can be used without a
 * device.
 */
#include "game/screenshot.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include "services/log/log_lines.h"
#include "services/settings/client_settings.h"
#include "core/fs/base_directory.h"
#include "core/text/text_table.h"
#include "platform/os/file_system.h"
#include "platform/os/unicode.h"

namespace {

bool g_pending = false;

// Stretches a channel of the given bit width to 0..255, rounding down: 31 of 5 bits gives 255, and
// 16 gives 16 * 255 / 31 = 131.
uint32_t Scale(uint32_t value, int bits) { return value * 255u / ((1u << bits) - 1u); }

// One pixel of a 16-bit or 8-bit-channel format to BGRA.
void Put(uint8_t* out, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    out[0] = static_cast<uint8_t>(b);
    out[1] = static_cast<uint8_t>(g);
    out[2] = static_cast<uint8_t>(r);
    out[3] = static_cast<uint8_t>(a);
}

// 0 marks a format that can't be converted; ConvertShotToBgra refuses it before any pixel is read.
uint32_t BytesPerPixel(uint32_t format) {
    switch (format) {
        case kShotA8R8G8B8:
        case kShotX8R8G8B8: return 4;
        case kShotR8G8B8: return 3;
        case kShotR5G6B5:
        case kShotX1R5G5B5:
        case kShotA1R5G5B5:
        case kShotA4R4G4B4:
        case kShotX4R4G4B4:
        case kShotA8R3G3B2: return 2;
        default: return 0;
    }
}

void ConvertPixel(uint32_t format, const uint8_t* in, uint8_t* out) {
    // Low byte first. Reading two bytes is within the pixel for each format BytesPerPixel accepts,
    // as the smallest takes 2.
    const uint32_t v = static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8;
    switch (format) {
        case kShotA8R8G8B8:
        // The fourth byte is copied as it is, for the X format too. Alpha values differ between
        // the formats, which does not show in the JPEG because EncodeJpeg skips that byte.
        case kShotX8R8G8B8: Put(out, in[2], in[1], in[0], in[3]); break;
        case kShotR8G8B8: Put(out, in[2], in[1], in[0], 255); break;
        case kShotR5G6B5: Put(out, Scale(v >> 11 & 31, 5), Scale(v >> 5 & 63, 6), Scale(v & 31, 5), 0); break;
        case kShotX1R5G5B5: Put(out, Scale(v >> 10 & 31, 5), Scale(v >> 5 & 31, 5), Scale(v & 31, 5), 255); break;
        case kShotA1R5G5B5:
            Put(out, Scale(v >> 10 & 31, 5), Scale(v >> 5 & 31, 5), Scale(v & 31, 5), (v & 0x8000) ? 255 : 0);
            break;
        // 17 is 255 / 15, so this gives the same values as Scale with 4 bits: 8 becomes 136.
        case kShotA4R4G4B4: Put(out, (v >> 8 & 15) * 17, (v >> 4 & 15) * 17, (v & 15) * 17, (v >> 12 & 15) * 17); break;
        case kShotX4R4G4B4: Put(out, Scale(v >> 8 & 15, 4), Scale(v >> 4 & 15, 4), Scale(v & 15, 4), 255); break;
        // Colour sits in the low byte and alpha in the high one: 0x80E3 has red 7, green 0 and
        // blue 3, which gives 255, 0, 255 and alpha 128.
        case kShotA8R3G3B2: Put(out, Scale(v >> 5 & 7, 3), Scale(v >> 2 & 7, 3), Scale(v & 3, 2), v >> 8); break;
        default: break;
    }
}

// The manager must stay the first member: libjpeg keeps a pointer to it, and OnJpegError casts
// that pointer back to the whole struct.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return, and its default ends the process. The jump
// goes back to the setjmp in EncodeJpeg instead.
void OnJpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

std::u16string Widen(const std::string& utf8) { return platform::Utf8ToUtf16(utf8).text; }

std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

}  // namespace

std::optional<std::vector<uint8_t>> ConvertShotToBgra(const CapturedSurface& s) {
    const uint32_t bpp = BytesPerPixel(s.format);
    // Compared in 64 bits, so a huge width can't wrap around and pass as a small row.
    if (bpp == 0 || s.width == 0 || s.height == 0 || s.pitch < static_cast<uint64_t>(s.width) * bpp) return std::nullopt;
    // The last row needs its pixels but not its padding: 2 x 2 pixels of 4 bytes with a pitch of
    // 16 need 16 + 8 = 24 bytes, not 32.
    if (static_cast<uint64_t>(s.pitch) * (s.height - 1) + static_cast<uint64_t>(s.width) * bpp > s.bytes.size()) {
        return std::nullopt;
    }
    std::vector<uint8_t> out(static_cast<size_t>(s.width) * s.height * 4);
    for (uint32_t y = 0; y < s.height; ++y) {
        const uint8_t* row = s.bytes.data() + static_cast<size_t>(y) * s.pitch;
        for (uint32_t x = 0; x < s.width; ++x) {
            ConvertPixel(s.format, row + static_cast<size_t>(x) * bpp, &out[(static_cast<size_t>(y) * s.width + x) * 4]);
        }
    }
    return out;
}

// The numbered names start at 0, so a third shot within one second, after the plain name and
// "_00", gets "_01". The exists callback decides what is taken and is asked with the full path.
std::optional<std::string> FreeScreenshotName(const std::string& folder, const std::tm& t,
                                              const std::function<bool(const std::string&)>& exists) {
    char stem[64];
    std::snprintf(stem, sizeof stem, "ss%04d%02d%02d_%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                  t.tm_min, t.tm_sec);
    std::string path = folder + stem + ".jpg";
    if (!exists(path)) return path;
    for (int i = 0; i <= 99; ++i) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "_%02d", i);
        path = folder + stem + suffix + ".jpg";
        if (!exists(path)) return path;
    }
    return std::nullopt;
}

std::string EncodeJpeg(const std::vector<uint8_t>& bgra, uint32_t width, uint32_t height, int quality) {
    if (width == 0 || height == 0 || bgra.size() < static_cast<size_t>(width) * height * 4) return {};
    jpeg_compress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnJpegError;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    // A libjpeg error lands here with a non-zero value. The row buffer is built above this point
    // because a jump that skips the destructor of a C++ object is undefined behaviour.
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline, which ends the loop.
    while (info.next_scanline < height) {
        const uint8_t* in = &bgra[static_cast<size_t>(info.next_scanline) * width * 4];
        for (uint32_t x = 0; x < width; ++x) {
            // BGRA to RGB, alpha dropped: the bytes 10, 20, 30, 255 become 30, 20, 10.
            row[x * 3] = in[x * 4 + 2];
            row[x * 3 + 1] = in[x * 4 + 1];
            row[x * 3 + 2] = in[x * 4];
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The buffer pointer and size are final after jpeg_finish_compress. libjpeg allocated the
    // memory with malloc, so it is copied out and then released with free.
    std::string out(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return out;
}

ScreenshotHooks& GetScreenshotHooks() {
    static ScreenshotHooks hooks;
    return hooks;
}

std::optional<std::string> RunScreenshotCommand(std::u16string_view) {
    if (!g_pending) {
        g_pending = true;
        return std::nullopt;
    }
    // Disarmed before anything can fail, so after a failed shot the next call arms a new one and
    // does not retry.
    g_pending = false;
    const ScreenshotHooks& hooks = GetScreenshotHooks();
    const std::optional<CapturedSurface> surface = hooks.capture ? hooks.capture() : std::nullopt;
    if (!surface) return std::nullopt;
    // Without a base directory the folder is relative, never the disk's root.
    const std::string base = GetBaseDirectory().empty() ? std::string(".") : GetBaseDirectory();
    const std::string folder = base + "/data/scrshot/";
    platform::CreateDirectory(base + "/data");
    platform::CreateDirectory(folder);
    const std::tm local = hooks.localTime ? hooks.localTime() : LocalNow();
    const std::optional<std::string> path =
        FreeScreenshotName(folder, local, [](const std::string& p) { return platform::PathExists(p); });
    if (!path) {
        AddLogMessage(-1, u"Could'nt save screenshot");
        return std::nullopt;
    }
    const std::optional<std::vector<uint8_t>> pixels = ConvertShotToBgra(*surface);
    if (!pixels) return std::nullopt;
    const std::string jpeg = EncodeJpeg(*pixels, surface->width, surface->height, 100);
    // An empty string is how EncodeJpeg reports failure; without this test an empty file would be
    // written.
    if (jpeg.empty() || !platform::WriteNewFile(*path, jpeg)) return std::nullopt;
    AddLogMessage(-1, (Widen(*path) + LookupTextF("%s", "GAME_MADE_SCRNSHOT")).c_str());
    // The hooks are optional, and calling an empty std::function throws, so each is tested before
    // its call.
    if (hooks.socialWindowAsked && hooks.socialWindowAsked() && GetClientSettings().block.OptionValues[43] == 0 &&
        hooks.postToSocialWindow) {
        hooks.postToSocialWindow(*path);
    }
    return path;
}

bool IsScreenshotPending() { return g_pending; }
