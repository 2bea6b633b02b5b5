#pragma once
// What the tests of the displays over the characters share: a csv row of
// given columns, and a front camera with the headless texture fonts.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "field/camera.h"
#include "ui/toolkit/tex_font.h"

namespace chara_test {

// A csv row of that many columns, the given ones filled.
inline std::string CsvRow(std::initializer_list<std::pair<int, std::string>> set, int columns) {
    std::vector<std::string> c(static_cast<size_t>(columns));
    for (const auto& [k, v] : set) c[static_cast<size_t>(k)] = v;
    std::string row;
    for (int k = 0; k < columns; ++k) row += (k ? "," : "") + c[static_cast<size_t>(k)];
    return row + "\n";
}

// The four font slots in the headless face and the main camera 800 units
// in front of the origin, 100 up, looking along +z on a 640 x 480 view.
inline void SetUpFrontView() {
    const std::u16string faces[4] = {u"Headless Sans", u"Headless Sans", u"Headless Sans", u"Headless Sans"};
    const int32_t sizes[4] = {12, 12, 12, 12};
    const bool bitmap[4] = {};
    vanta::CreateFontSlots(faces, sizes, bitmap);
    CCamera& camera = GetMainCamera();
    camera.Init();
    camera.SetMode(kCameraModeManual);
    camera.SetEyePosition(0, 100, -800);
    camera.SetOrientation(Quaternion{0, 0, 0, 1});
    camera.SetViewport(640, 480);
    camera.Apply();
}

// A preview camera 600 units in front of a figure at the origin, at half
// its height, on a 128 x 256 view (a preview slot's).
inline void SetUpPreviewCamera(CCamera& camera) {
    camera.Init();
    camera.SetMode(kCameraModeManual);
    camera.SetEyePosition(0, 82.5f, -600);
    camera.SetOrientation(Quaternion{0, 0, 0, 1});
    camera.SetViewport(128, 256);
}

}  // namespace chara_test
