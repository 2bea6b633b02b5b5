#pragma once
// The loading screen model: while it is shown, it alone draws the 3D passes.
#include <cstdint>

class CLoadingModel {
public:
    bool IsShown() const { return shown_; }
    void SetShown(bool shown) { shown_ = shown; }
    // Draws itself for passes 4 and 6.
    void Draw(int32_t pass);

private:
    bool shown_ = false;
};

CLoadingModel& GetLoadingModel();
