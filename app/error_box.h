#pragma once
// The client's error boxes: titled with the window caption, topmost, with the
// error icon.
#include <cstdint>

// Shows a text unchanged.
void ShowErrorBox(const char16_t* text);
// Shows the text given, or the text the code stands for.
void ShowDirect3DError(int32_t code, const char16_t* text);

constexpr int32_t kE_FAIL = static_cast<int32_t>(0x80004005u);
constexpr int32_t kErrNoDeviceInit = static_cast<int32_t>(0x82000001u);
constexpr int32_t kErrNoDirect3DDevice = static_cast<int32_t>(0x82000003u);
constexpr int32_t kErrNoWindowedDevice = static_cast<int32_t>(0x82000004u);
