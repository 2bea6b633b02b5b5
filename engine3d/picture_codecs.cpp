#include "engine3d/picture_codecs.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

// The functions below that call setjmp hold no object with a destructor and
// read no local written after the setjmp once the jump has come back: the
// libraries' error handlers end a decoding by jumping there.

namespace {

constexpr size_t kPngChunkLimit = size_t{8} << 20;  // largest ancillary chunk held in memory
constexpr uint32_t kPngChunkCacheLimit = 256;     // ancillary chunks kept of one file
constexpr long kJpegMemoryLimit = 512L << 20;       // the library's working memory
constexpr int kJpegScanLimit = 256;               // scans of a progressive file

// The RGBA rows as ARGB words. The rows are decoded into memory that is not
// cleared first: a damaged file is mostly refused before its first row, and
// clearing up to 64 MiB for it would cost more than the decoding.
std::vector<uint32_t> RgbaToArgb(const uint8_t* rgba, size_t pixels) {
    std::vector<uint32_t> words(pixels);
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* p = rgba + i * 4;
        words[i] = uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    }
    return words;
}

bool SideFits(uint32_t width, uint32_t height) {
    return width != 0 && height != 0 && width <= kMaxImageSide && height <= kMaxImageSide;
}

// ---- PNG ----

struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t at;
};

void PngReadBytes(png_structp png, png_bytep out, size_t length) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > reader->size - reader->at) png_error(png, "file ends early");
    std::memcpy(out, reader->data + reader->at, length);
    reader->at += length;
}

[[noreturn]] void PngFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

class PngDecoder {
public:
    explicit PngDecoder(std::span<const uint8_t> file) : reader_{file.data(), file.size(), 0} {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngWarning);
        if (png_) info_ = png_create_info_struct(png_);
    }
    ~PngDecoder() { png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr); }
    PngDecoder(const PngDecoder&) = delete;
    PngDecoder& operator=(const PngDecoder&) = delete;

    // Reads the header and sets the output to 8-bit RGBA rows.
    bool ReadHeader(uint32_t* width, uint32_t* height) {
        if (!png_ || !info_) return false;
        if (setjmp(png_jmpbuf(png_))) return false;
        png_set_read_fn(png_, &reader_, PngReadBytes);
        png_set_user_limits(png_, kMaxImageSide, kMaxImageSide);
        png_set_chunk_malloc_max(png_, kPngChunkLimit);
        png_set_chunk_cache_max(png_, kPngChunkCacheLimit);
        png_read_info(png_, info_);
        *width = png_get_image_width(png_, info_);
        *height = png_get_image_height(png_, info_);
        if (!SideFits(*width, *height)) return false;
        png_set_expand(png_);  // palette, grey below 8 bits and transparency
        png_set_strip_16(png_);
        png_set_gray_to_rgb(png_);
        png_set_filler(png_, 0xFF, PNG_FILLER_AFTER);
        png_set_interlace_handling(png_);
        png_read_update_info(png_, info_);
        return png_get_rowbytes(png_, info_) == size_t{*width} * 4;
    }

    bool ReadRows(png_bytepp rows) {
        if (setjmp(png_jmpbuf(png_))) return false;
        png_read_image(png_, rows);
        return true;
    }

private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    MemoryReader reader_;
};

// ---- JPEG ----

struct JpegError {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void JpegFail(j_common_ptr common) { std::longjmp(reinterpret_cast<JpegError*>(common->err)->jump, 1); }
// Warnings pass, except the one for a file that ends before its picture
// does: a cut file is refused rather than shown with grey rows.
void JpegMessage(j_common_ptr common, int level) {
    if (level < 0 && common->err->msg_code == JWRN_JPEG_EOF) JpegFail(common);
}
void JpegOutput(j_common_ptr) {}

// A progressive file of very many scans costs a pass over the picture each.
void JpegProgress(j_common_ptr common) {
    if (reinterpret_cast<j_decompress_ptr>(common)->input_scan_number > kJpegScanLimit) JpegFail(common);
}

class JpegDecoder {
public:
    JpegDecoder() {
        std::memset(&info_, 0, sizeof info_);
        info_.err = jpeg_std_error(&error_.base);
        error_.base.error_exit = JpegFail;
        error_.base.emit_message = JpegMessage;
        error_.base.output_message = JpegOutput;
        progress_.progress_monitor = JpegProgress;
    }
    ~JpegDecoder() { jpeg_destroy_decompress(&info_); }
    JpegDecoder(const JpegDecoder&) = delete;
    JpegDecoder& operator=(const JpegDecoder&) = delete;

    // Reads the header and starts decoding to 8-bit RGBA rows.
    bool Start(std::span<const uint8_t> file, uint32_t* width, uint32_t* height) {
        if (setjmp(error_.jump)) return false;
        jpeg_create_decompress(&info_);
        info_.mem->max_memory_to_use = kJpegMemoryLimit;
        info_.progress = &progress_;
        jpeg_mem_src(&info_, file.data(), static_cast<unsigned long>(file.size()));
        if (jpeg_read_header(&info_, TRUE) != JPEG_HEADER_OK) return false;
        if (!SideFits(info_.image_width, info_.image_height)) return false;
        info_.out_color_space = JCS_EXT_RGBA;
        if (!jpeg_start_decompress(&info_)) return false;
        *width = info_.output_width;
        *height = info_.output_height;
        return SideFits(*width, *height) && info_.output_components == 4;
    }

    bool ReadRows(uint8_t* rgba) {
        if (setjmp(error_.jump)) return false;
        while (info_.output_scanline < info_.output_height) {
            JSAMPROW row = rgba + size_t{info_.output_scanline} * info_.output_width * 4;
            if (jpeg_read_scanlines(&info_, &row, 1) != 1) return false;
        }
        return true;
    }

private:
    jpeg_decompress_struct info_;
    JpegError error_{};
    jpeg_progress_mgr progress_{};
};

}  // namespace

bool IsPngFile(std::span<const uint8_t> file) {
    return file.size() >= 8 && png_sig_cmp(file.data(), 0, 8) == 0;
}

bool IsJpegFile(std::span<const uint8_t> file) {
    return file.size() >= 3 && file[0] == 0xFF && file[1] == 0xD8 && file[2] == 0xFF;
}

bool DecodePng(std::span<const uint8_t> file, DecodedImage* image) {
    if (!IsPngFile(file)) return false;
    PngDecoder decoder(file);
    uint32_t width = 0, height = 0;
    if (!decoder.ReadHeader(&width, &height)) return false;
    const size_t pixels = size_t{width} * height;
    const auto rgba = std::make_unique_for_overwrite<uint8_t[]>(pixels * 4);
    std::vector<png_bytep> rows(height);
    for (uint32_t y = 0; y < height; ++y) rows[y] = rgba.get() + size_t{y} * width * 4;
    if (!decoder.ReadRows(rows.data())) return false;
    *image = DecodedImage{width, height, RgbaToArgb(rgba.get(), pixels)};
    return true;
}

bool DecodeJpeg(std::span<const uint8_t> file, DecodedImage* image) {
    if (!IsJpegFile(file)) return false;
    JpegDecoder decoder;
    uint32_t width = 0, height = 0;
    if (!decoder.Start(file, &width, &height)) return false;
    const size_t pixels = size_t{width} * height;
    const auto rgba = std::make_unique_for_overwrite<uint8_t[]>(pixels * 4);
    if (!decoder.ReadRows(rgba.get())) return false;
    *image = DecodedImage{width, height, RgbaToArgb(rgba.get(), pixels)};
    return true;
}
