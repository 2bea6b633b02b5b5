#pragma once
// The posting time-stamp window (CPostTimeStamp): while the posting
// screenshot is taken it shows the local date and time, so that the picture
// carries when it was taken. Least version: the open state and the text the
// window shows; its drawing comes with the posting windows.
#include <ctime>
#include <string>

class CPostTimeStamp {
public:
    // Opens (or refreshes) the window with the given local time.
    static void Open(const std::tm& local);
    static void Close();
    static bool IsOpen();
    // "YYYY/MM/DD hh:mm:ss" of the time it was opened with; empty when closed.
    static const std::u16string& Text();
};
