/*
 * Turns ".spr" text and the TGA files it names into one flat block of bytes, and reads such a
 * block back under bounds checks. CompileSpr drives the writing side: ParseSprText splits the
 * text, the caller's reader fetches each file, LoadTgaImage decodes it and BuildEfiData lays
 * everything out. ParseEfiData is the counterpart and expects the same field offsets, so a change
 * to a record must be made in both. Failures return false and leave a reason in the error string
 * if the caller passed one.
 */
#include "effect/efi_data.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "effect/effect_bytes.h"

namespace {

void FailEfi(std::string* error, const std::string& what) {
    if (error) *error = what;
}

// Stores the low 16 bits, low byte first whatever the host's byte order: 0x1234 becomes 34 12. The
// vector must already reach past at + 1, since nothing grows here.
void Put16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    Put16(out, at, v & 0xFFFF);
    Put16(out, at + 2, v >> 16);
}

// Characters before the first letter or digit are skipped, so "./a.tga" yields the token "a.tga".
bool IsTokenStart(uint8_t c) { return std::isalnum(c) != 0; }
// A carriage return doesn't close a token. With CRLF lines it stays on the end of a line's last
// token, where atoi stops before it and the prefix tests for the blend words don't look.
bool IsTokenEnd(uint8_t c) { return c == ' ' || c == '\n' || c == '\t'; }

}  // namespace

int32_t EfiBytesPerPixel(int32_t format) {
    switch (format) {
    case 1:
    case 2: return 2;
    case 3: return 4;
    default: return 0;
    }
}

// The output is reset first and filled as records pass, so after a false return it may hold the
// blend mode and the images before the bad one; use it only on true.
bool ParseEfiData(std::span<const uint8_t> data, EfiDefinitionData* out, std::string* error) {
    const EffectBytes b(data);
    *out = {};
    if (!b.Has(0, kEfiHeaderBytes)) {
        FailEfi(error, "definition shorter than its header");
        return false;
    }
    out->blendMode = b.I16(0);
    const int32_t count = b.I16(2);
    if (count < 0) {
        FailEfi(error, "negative image count");
        return false;
    }
    // One check covers the whole record table, which lets the loop read the fields of each record
    // without a check of its own.
    if (!b.Has(kEfiHeaderBytes, static_cast<size_t>(count) * kEfiImageBytes)) {
        FailEfi(error, "image records run past the definition");
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        const size_t at = kEfiHeaderBytes + static_cast<size_t>(i) * kEfiImageBytes;
        EfiImage image;
        image.ticks = b.I16(at + 2);
        image.format = b.I16(at + 4);
        image.width = b.I16(at + 16);
        image.height = b.I16(at + 18);
        image.pixelOffset = b.U32(at + 24);
        const int32_t bpp = EfiBytesPerPixel(image.format);
        // Tested before the byte count is worked out: a negative side cast to size_t would become
        // a huge number.
        if (bpp == 0 || image.width < 1 || image.height < 1) {
            FailEfi(error, "image " + std::to_string(i) + " has no pixel size");
            return false;
        }
        // A 64 x 32 image of format 3 takes 64 * 32 * 4 = 8192 bytes, all of which must lie inside
        // the data from pixelOffset on.
        const size_t bytes = static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * bpp;
        if (!b.Has(image.pixelOffset, bytes)) {
            FailEfi(error, "pixels of image " + std::to_string(i) + " run past the definition");
            return false;
        }
        out->images.push_back(image);
    }
    return true;
}

// The output is written only after every check has passed, so a refused file leaves it as it was.
bool LoadTgaImage(std::span<const uint8_t> file, TgaImage* out, std::string* error) {
    const EffectBytes b(file);
    if (!b.Has(0, 18)) {
        FailEfi(error, "TGA shorter than its header");
        return false;
    }
    const uint8_t idLength = b.U8(0);
    const uint8_t type = b.U8(2);
    const int32_t width = b.U16(12);
    const int32_t height = b.U16(14);
    const uint8_t depth = b.U8(16);
    const uint8_t descriptor = b.U8(17);
    // Types 9, 10 and 11 are the run-length coded variants; the row copy below needs plain pixels.
    if (type == 9 || type == 10 || type == 11) {
        FailEfi(error, "run-length coded TGA");
        return false;
    }
    // The low four bits of the descriptor give the number of alpha bits per pixel.
    if ((depth != 16 && depth != 32) || (descriptor & 0x0F) == 0) {
        FailEfi(error, "TGA without alpha");
        return false;
    }
    if (width < 1 || height < 1) {
        FailEfi(error, "empty TGA");
        return false;
    }
    const size_t bpp = depth / 8;
    const size_t row = static_cast<size_t>(width) * bpp;
    // An id field of up to 255 bytes may sit between the 18-byte header and the pixels.
    const size_t start = 18 + static_cast<size_t>(idLength);
    if (!b.Has(start, row * static_cast<size_t>(height))) {
        FailEfi(error, "TGA pixels run past the file");
        return false;
    }
    // Both 16-bit formats have the same depth, so the alpha bits decide: 4 means A4R4G4B4, any
    // other nonzero count is taken as A1R5G5B5.
    out->format = depth == 32 ? 3 : ((descriptor & 0x0F) == 4 ? 2 : 1);
    out->width = width;
    out->height = height;
    out->pixels.resize(row * static_cast<size_t>(height));
    const bool topDown = (descriptor & 0x20) != 0;
    for (int32_t y = 0; y < height; ++y) {
        // Bit 0x20 marks rows stored from the top. Otherwise they run from the bottom and are
        // flipped: with height 4, output row 0 comes from stored row 3.
        const size_t source = start + row * static_cast<size_t>(topDown ? y : height - 1 - y);
        std::memcpy(out->pixels.data() + row * static_cast<size_t>(y), file.data() + source, row);
    }
    return true;
}

// Works in two passes, text to tokens and tokens to meaning. "add a.tga 3 b.tga 5" followed by a
// line feed gives blend mode 1 and two images; without that line feed the open "5" is dropped, and
// b.tga with it.
SprSource ParseSprText(std::span<const uint8_t> text) {
    // Tokens: an alphanumeric character opens one, a space, line feed or tab
    // closes it; 0x1A (or the end of the text) ends the text and drops an
    // open token.
    std::vector<std::string> tokens;
    std::string token;
    bool open = false;
    for (uint8_t c : text) {
        if (c == 0x1A) break;
        if (open) {
            if (IsTokenEnd(c)) {
                tokens.push_back(token);
                token.clear();
                open = false;
            } else {
                token.push_back(static_cast<char>(c));
            }
        } else if (IsTokenStart(c)) {
            open = true;
            token.push_back(static_cast<char>(c));
        }
    }
    SprSource source;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const std::string& t = tokens[i];
        // Tested before the blend words, so a file called "add.tga" is an image. The match is
        // case-sensitive.
        if (t.find(".tga") != std::string::npos) {
            // The last token has no tick number after it: the image is left out.
            if (i + 1 >= tokens.size()) break;
            // The next token is taken as the tick count whatever it holds; atoi turns one that
            // isn't a number into 0. Skipping it keeps it from being read as a word of its own.
            source.images.emplace_back(t, std::atoi(tokens[i + 1].c_str()));
            ++i;
        } else if (t.rfind("add", 0) == 0) {
            source.blendMode = EFI_BLEND_ADD;
        } else if (t.rfind("sub", 0) == 0) {
            source.blendMode = EFI_BLEND_SUB;
        } else if (t.rfind("mul", 0) == 0) {
            source.blendMode = EFI_BLEND_MUL;
        }
    }
    return source;
}

std::vector<uint8_t> BuildEfiData(int32_t blendMode, const std::vector<TgaImage>& images,
                                  const std::vector<int32_t>& ticks) {
    size_t total = kEfiHeaderBytes + kEfiImageBytes * images.size();
    for (const TgaImage& image : images) total += image.pixels.size();
    // Zero-filled, which leaves the record bytes written by no field below (6 to 15 and 20 to 23)
    // at 0.
    std::vector<uint8_t> out(total, 0);
    Put16(out, 0, static_cast<uint32_t>(blendMode));
    Put16(out, 2, static_cast<uint32_t>(images.size()));
    // Pixel blocks follow the record table back to back. With two images of 8192 bytes the first
    // starts at 4 + 2 * 28 = 60 and the second at 8252.
    size_t pixels = kEfiHeaderBytes + kEfiImageBytes * images.size();
    for (size_t i = 0; i < images.size(); ++i) {
        const size_t at = kEfiHeaderBytes + kEfiImageBytes * i;
        Put16(out, at, static_cast<uint32_t>(i));
        // An image without a tick entry gets 1.
        Put16(out, at + 2, static_cast<uint32_t>(i < ticks.size() ? ticks[i] : 1));
        Put16(out, at + 4, static_cast<uint32_t>(images[i].format));
        Put16(out, at + 16, static_cast<uint32_t>(images[i].width));
        Put16(out, at + 18, static_cast<uint32_t>(images[i].height));
        Put32(out, at + 24, static_cast<uint32_t>(pixels));
        std::memcpy(out.data() + pixels, images[i].pixels.data(), images[i].pixels.size());
        pixels += images[i].pixels.size();
    }
    return out;
}

// The output is assigned only at the very end, so any failure leaves it untouched. A name that
// occurs twice is read and stored twice.
bool CompileSpr(std::span<const uint8_t> text, const SprImageReader& readImage, std::vector<uint8_t>* out,
                std::string* error) {
    const SprSource source = ParseSprText(text);
    if (source.images.empty()) {
        FailEfi(error, "no image named");
        return false;
    }
    std::vector<TgaImage> images;
    std::vector<int32_t> ticks;
    for (const auto& [name, tick] : source.images) {
        std::vector<uint8_t> bytes;
        TgaImage image;
        if (!readImage || !readImage(name, &bytes)) {
            FailEfi(error, "missing image " + name);
            return false;
        }
        if (!LoadTgaImage(bytes, &image, error)) return false;
        // A TGA side can reach 65535, but ParseEfiData rejects sides below 1 after reading them as
        // signed 16-bit values, and 32768 would come back negative.
        if (image.width > 0x7FFF || image.height > 0x7FFF) {
            FailEfi(error, "image too large " + name);
            return false;
        }
        images.push_back(std::move(image));
        ticks.push_back(tick);
    }
    *out = BuildEfiData(source.blendMode, images, ticks);
    return true;
}
