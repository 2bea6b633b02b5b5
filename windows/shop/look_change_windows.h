#pragma once
// The look change window ("LookChangeWin") and its two extension windows
// (face and hair, hair alone) as the look change messages reach them. Least
// version: open states, forgotten message boxes and rebuilds are recorded
// until the windows are built. Main thread only.
#include <cstdint>

class CLookChangeWnd {
public:
    static constexpr const char* kLayout = "LookChangeWin";
    static constexpr const char* kTitleKey = "GAME_LOOKCHANGEWND_TITLE";

    static CLookChangeWnd& Instance();
    void Reset() { *this = CLookChangeWnd(); }
    void Open() {
        open_ = true;
        ++opens_;
    }
    void Close() { open_ = false; }
    bool IsOpen() const { return open_; }
    int32_t Opens() const { return opens_; }
    // Drops its references to the message boxes it opened.
    void ForgetMsgBoxes() { ++forgets_; }
    int32_t MsgBoxForgets() const { return forgets_; }
    void Rebuild() { ++rebuilds_; }
    int32_t Rebuilds() const { return rebuilds_; }

private:
    bool open_ = false;
    int32_t opens_ = 0;
    int32_t forgets_ = 0;
    int32_t rebuilds_ = 0;
};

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

inline void OpenLookChangeWnd() { CLookChangeWnd::Instance().Open(); }
