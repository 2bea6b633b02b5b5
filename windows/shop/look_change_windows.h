#pragma once
// The look change window's two extension windows (face and hair, hair
// alone) as the look change messages reach them. Least version: their open
// states are recorded until the windows are built (the look change window is
// windows/appearance/look_change_window.h). Main thread only.
#include <cstdint>

// The face-and-hair and the hair extension windows.
class CLookChgExtendWnds {
public:
    static CLookChgExtendWnds& Instance();
    void Reset() { *this = CLookChgExtendWnds(); }
    void OpenExtend() { extendOpen_ = true; }
    void OpenHairExtend() { hairExtendOpen_ = true; }
    bool ExtendOpen() const { return extendOpen_; }
    bool HairExtendOpen() const { return hairExtendOpen_; }
    void CloseBoth() { extendOpen_ = hairExtendOpen_ = false; }

private:
    bool extendOpen_ = false;
    bool hairExtendOpen_ = false;
};

