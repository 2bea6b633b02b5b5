#pragma once
// Window parameter tables and layout lookups: per window name, the boxes of
// its layout parts and its integer parameters by key path.
#include <cstdint>
#include <string>

struct LayoutBox {
    int32_t px = 0, py = 0, cx = 0, cy = 0;
};

// The box of a layout part; all zero when the window or part is unknown.
LayoutBox GetLayoutBox(const std::string& window, const std::string& part);
// An integer parameter ("PART/CODE[@KEY='name']"); 0 when absent.
int32_t GetWindowParamInt(const std::string& window, const std::string& key);

// Entries as the parameter table loader stores them.
void SetLayoutBox(const std::string& window, const std::string& part, const LayoutBox& box);
void SetWindowParamInt(const std::string& window, const std::string& key, int32_t value);
void ClearWindowParams();
