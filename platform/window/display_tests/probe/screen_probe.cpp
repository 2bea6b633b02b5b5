// vyr_screen_probe: the display tests' look at the client window, in one small
// process where ImageMagick's import and convert took two large ones (their
// start alone costs a tenth of a second of CPU, and a gallery looks hundreds
// of times).
//
//   vyr_screen_probe capture <window id> <png>
//       writes the window's picture (as import -window does)
//   vyr_screen_probe share <png> <x> <y> <w> <h> <#rrggbb> [fuzz%]
//       prints the share (0..1) of the box in the colour, the measure the
//       tests' checks were written against with ImageMagick (the box's pixels
//       near the colour filled white, all others not near white filled
//       black, and the mean grey): a pixel within the fuzz (default 6 %) of
//       the colour counts 1, one within the fuzz of white its grey level
//       (white text counts as the colour), any other 0. "Within the fuzz" is
//       ImageMagick's: the root of the mean squared channel difference.
//       A box is cut to the picture; an empty cut has no share (0).
//   vyr_screen_probe grey <png> <x> <y> <w> <h>
//       prints the mean grey level (0..1) of the box, as ImageMagick's
//       -colorspace Gray gives it; an empty cut has none (0).
//   vyr_screen_probe crop <png> <x> <y> <w> <h> <out png>
//       writes the box of the picture (cut to it) as a picture of its own
//
// Errors (a bad argument, a window or file that cannot be read) are said on
// standard error with exit status 1.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Picture {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgb;  // width * height * 3
};

struct Box {
    int64_t x = 0;
    int64_t y = 0;
    int64_t w = 0;
    int64_t h = 0;
};

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what); }

// Places and sizes beyond this are no screen's: refused, so that sums of them
// cannot overflow.
constexpr int64_t kLargest = int64_t{1} << 30;

int64_t Number(std::string_view text, const char* what) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < -kLargest || value > kLargest) {
        Fail(std::string("not a number for ") + what + ": " + std::string(text));
    }
    return value;
}

Box BoxOf(char** args) {
    Box box{Number(args[0], "x"), Number(args[1], "y"), Number(args[2], "width"), Number(args[3], "height")};
    if (box.w < 0 || box.h < 0) Fail("a box has no negative size");
    return box;
}

// The box cut to the picture: x0, y0 inclusive, x1, y1 exclusive.
struct Cut {
    uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    uint64_t Pixels() const { return uint64_t{x1 - x0} * (y1 - y0); }
};

Cut CutOf(const Picture& picture, const Box& box) {
    auto clamp = [](int64_t v, uint32_t limit) { return static_cast<uint32_t>(v < 0 ? 0 : (v > limit ? limit : v)); };
    Cut cut{clamp(box.x, picture.width), clamp(box.y, picture.height), clamp(box.x + box.w, picture.width),
            clamp(box.y + box.h, picture.height)};
    if (cut.x1 < cut.x0) cut.x1 = cut.x0;
    if (cut.y1 < cut.y0) cut.y1 = cut.y0;
    return cut;
}

struct Colour {
    uint8_t r = 0, g = 0, b = 0;
};

Colour ColourOf(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') Fail("a colour is #rrggbb: " + std::string(text));
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data() + 1, text.data() + 7, value, 16);
    if (error != std::errc() || end != text.data() + 7) Fail("a colour is #rrggbb: " + std::string(text));
    return {static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
}

// A fuzz such as "6%" as a distance in 8-bit channel units: ImageMagick
// measures it on its 16-bit scale (a share of 65536) where a channel of
// value v stands at v * 257.
double FuzzOf(std::string_view text) {
    if (text.empty() || text.back() != '%') Fail("a fuzz is a percentage: " + std::string(text));
    text.remove_suffix(1);
    const std::string number(text);
    char* end = nullptr;
    const double percent = std::strtod(number.c_str(), &end);
    if (number.empty() || end != number.c_str() + number.size() || !(percent >= 0) || percent > 100) Fail("a fuzz is a percentage: " + number + "%");
    return percent / 100.0 * 65536.0 / 257.0;
}

// --- PNG files -------------------------------------------------------------

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

File Open(const std::string& path, const char* mode) {
    File file(std::fopen(path.c_str(), mode));
    if (!file) Fail("cannot open " + path + ": " + std::strerror(errno));
    return file;
}

void PngError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}
void PngWarning(png_structp, png_const_charp) {}

// Reads any PNG as 8-bit RGB (palettes expanded, grey spread, alpha dropped).
Picture ReadPng(const std::string& path) {
    File file = Open(path, "rb");
    std::string error;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, PngError, PngWarning);
    if (!png) Fail("out of memory");
    png_infop info = png_create_info_struct(png);
    Picture picture;
    std::vector<png_bytep> rows;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        Fail(path + " is no readable PNG: " + (error.empty() ? "out of memory" : error));
    }
    png_init_io(png, file.get());
    png_set_user_limits(png, 16384, 16384);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    picture.width = png_get_image_width(png, info);
    picture.height = png_get_image_height(png, info);
    if (png_get_rowbytes(png, info) != size_t{picture.width} * 3) png_error(png, "unexpected row layout");
    picture.rgb.resize(size_t{picture.width} * picture.height * 3);
    rows.resize(picture.height);
    for (uint32_t y = 0; y < picture.height; ++y) rows[y] = picture.rgb.data() + size_t{y} * picture.width * 3;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return picture;
}

// Writes 8-bit RGB with fast compression: the pictures are looked at once.
void WritePng(const std::string& path, const Picture& picture, const Cut& cut) {
    File file = Open(path, "wb");
    std::string error;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, PngError, PngWarning);
    if (!png) Fail("out of memory");
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        Fail("cannot write " + path + ": " + (error.empty() ? "out of memory" : error));
    }
    png_init_io(png, file.get());
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, cut.x1 - cut.x0, cut.y1 - cut.y0, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (uint32_t y = cut.y0; y < cut.y1; ++y) {
        png_write_row(png, picture.rgb.data() + (size_t{y} * picture.width + cut.x0) * 3);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    if (std::fflush(file.get()) != 0) Fail("cannot write " + path + ": " + std::strerror(errno));
}

// --- The window ------------------------------------------------------------

struct DisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};
struct ImageDestroyer {
    void operator()(XImage* i) const { XDestroyImage(i); }
};

bool g_xError = false;
int NoteXError(Display*, XErrorEvent*) {
    g_xError = true;
    return 0;
}

// The channel of a pixel under a mask, spread to 8 bits.
uint8_t Channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    const unsigned long max = mask >> shift;
    return static_cast<uint8_t>(((pixel & mask) >> shift) * 255 / max);
}

Picture Capture(std::string_view windowText) {
    const auto window = static_cast<Window>(Number(windowText, "window id"));
    std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (!display) Fail("cannot open the X display");
    XSetErrorHandler(NoteXError);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display.get(), window, &attributes) || g_xError) Fail("no window " + std::string(windowText));
    if (attributes.map_state != IsViewable) Fail("window " + std::string(windowText) + " is not shown");
    std::unique_ptr<XImage, ImageDestroyer> image(
        XGetImage(display.get(), window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap));
    XSync(display.get(), False);
    if (!image || g_xError) Fail("the picture of window " + std::string(windowText) + " cannot be read");
    Picture picture;
    picture.width = static_cast<uint32_t>(image->width);
    picture.height = static_cast<uint32_t>(image->height);
    picture.rgb.resize(size_t{picture.width} * picture.height * 3);
    uint8_t* out = picture.rgb.data();
    for (uint32_t y = 0; y < picture.height; ++y) {
        for (uint32_t x = 0; x < picture.width; ++x) {
            const unsigned long pixel = XGetPixel(image.get(), static_cast<int>(x), static_cast<int>(y));
            *out++ = Channel(pixel, image->red_mask);
            *out++ = Channel(pixel, image->green_mask);
            *out++ = Channel(pixel, image->blue_mask);
        }
    }
    return picture;
}

bool Near(const uint8_t* p, Colour colour, double limit) {
    const double dr = p[0] - colour.r, dg = p[1] - colour.g, db = p[2] - colour.b;
    return dr * dr + dg * dg + db * db <= limit;
}

// The grey level (0..1) ImageMagick's -colorspace Gray gives a pixel.
double Grey(const uint8_t* p) { return (0.212656 * p[0] + 0.715158 * p[1] + 0.072186 * p[2]) / 255.0; }

double MeanGrey(const Picture& picture, const Box& box) {
    const Cut cut = CutOf(picture, box);
    if (cut.Pixels() == 0) return 0;
    double sum = 0;
    for (uint32_t y = cut.y0; y < cut.y1; ++y) {
        const uint8_t* p = picture.rgb.data() + (size_t{y} * picture.width + cut.x0) * 3;
        for (uint32_t x = cut.x0; x < cut.x1; ++x, p += 3) sum += Grey(p);
    }
    return sum / static_cast<double>(cut.Pixels());
}

double Share(const Picture& picture, const Box& box, Colour colour, double fuzz) {
    const Cut cut = CutOf(picture, box);
    if (cut.Pixels() == 0) return 0;
    const double limit = 3 * fuzz * fuzz;  // the summed squares of three channels
    const Colour white{255, 255, 255};
    double sum = 0;
    for (uint32_t y = cut.y0; y < cut.y1; ++y) {
        const uint8_t* p = picture.rgb.data() + (size_t{y} * picture.width + cut.x0) * 3;
        for (uint32_t x = cut.x0; x < cut.x1; ++x, p += 3) {
            if (Near(p, colour, limit)) {
                sum += 1;
            } else if (Near(p, white, limit)) {
                sum += Grey(p);
            }
        }
    }
    return sum / static_cast<double>(cut.Pixels());
}

int Usage() {
    std::fputs("usage: vyr_screen_probe capture <window id> <png>\n"
               "       vyr_screen_probe share <png> <x> <y> <w> <h> <#rrggbb> [fuzz%]\n"
               "       vyr_screen_probe grey <png> <x> <y> <w> <h>\n"
               "       vyr_screen_probe crop <png> <x> <y> <w> <h> <out png>\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string_view command = argv[1];
    try {
        if (command == "capture" && argc == 4) {
            const Picture picture = Capture(argv[2]);
            WritePng(argv[3], picture, Cut{0, 0, picture.width, picture.height});
        } else if (command == "share" && (argc == 8 || argc == 9)) {
            const Picture picture = ReadPng(argv[2]);
            const double share = Share(picture, BoxOf(argv + 3), ColourOf(argv[7]), FuzzOf(argc == 9 ? argv[8] : "6%"));
            std::printf("%.6g\n", share);
        } else if (command == "grey" && argc == 7) {
            std::printf("%.6g\n", MeanGrey(ReadPng(argv[2]), BoxOf(argv + 3)));
        } else if (command == "crop" && argc == 8) {
            const Picture picture = ReadPng(argv[2]);
            const Cut cut = CutOf(picture, BoxOf(argv + 3));
            if (cut.Pixels() == 0) throw std::runtime_error("the box lies outside the picture");
            WritePng(argv[7], picture, cut);
        } else {
            return Usage();
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vyr_screen_probe: %s\n", error.what());
        return 1;
    }
    return 0;
}
