#pragma once
// The screenshot command ("/scrshot" and the main window's screenshot key):
// the first call arms a shot, the frame renderer's second call (after the 2D
// interface is drawn) takes it: the back buffer is copied, converted to a
// 32-bit picture and saved as JPEG under "<base>/data/scrshot/" with a
// time-stamped name that never replaces an existing file.
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A copied back buffer: rows top-down, pitch bytes apart, in a surface format
// (the numbers of the device's formats).
struct CapturedSurface {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t pitch = 0;
    uint32_t format = 0;
    std::vector<uint8_t> bytes;
};

// Surface formats a shot may come in.
enum ScreenshotFormat : uint32_t {
    kShotR8G8B8 = 20,
    kShotA8R8G8B8 = 21,
    kShotX8R8G8B8 = 22,
    kShotR5G6B5 = 23,
    kShotX1R5G5B5 = 24,
    kShotA1R5G5B5 = 25,
    kShotA4R4G4B4 = 26,
    kShotA8R3G3B2 = 29,
    kShotX4R4G4B4 = 30,
};

// Converts to 32-bit BGRA pixels, rows top-down; nothing for an unknown
// format or a surface whose bytes are short.
std::optional<std::vector<uint8_t>> ConvertShotToBgra(const CapturedSurface& surface);

// The shot's file name in the folder for the local time: "ssYYYYMMDD_hhmmss.jpg",
// else the same with "_00".."_99" before ".jpg"; nothing when all 101 exist.
std::optional<std::string> FreeScreenshotName(const std::string& folder, const std::tm& local,
                                              const std::function<bool(const std::string&)>& exists);

// Encodes BGRA pixels as JPEG (quality 100); empty on failure.
std::string EncodeJpeg(const std::vector<uint8_t>& bgra, uint32_t width, uint32_t height, int quality);

// Where the shot comes from and what the clock says; the shell installs the
// device's back-buffer copy.
struct ScreenshotHooks {
    std::function<std::optional<CapturedSurface>()> capture;
    std::function<std::tm()> localTime;
    std::function<void(const std::string& path)> postToSocialWindow;  // when that window asked and "SNS" is 0
    std::function<bool()> socialWindowAsked;
};
ScreenshotHooks& GetScreenshotHooks();

// A call while no shot is pending arms one; a call while one is pending
// takes it. Returns the saved path when a shot was saved.
std::optional<std::string> RunScreenshotCommand(std::u16string_view command = {});
bool IsScreenshotPending();
