#pragma once
// The posting time stamp (CPostTimeStamp): a window without a frame that,
// while the posting screenshot is taken, draws the stamp picture
// ("ss_COPY.tga" of resource pack 6) and the local date and time in the
// bottom-right corner of the screen, so that the picture carries when it was
// taken. It draws in the desktop's second window pass, over every other
// window. Main thread only.
#include <ctime>
#include <memory>
#include <string>

#include "engine3d/texture_file.h"
#include "ui/toolkit/ctrl_dialog.h"

class CPostTimeStamp : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 11421;

    int32_t OnCreate() override;
    void Draw() override;
    void OnClose() override;

    // Opens the window (when not open) showing the given local time, and
    // gives the keyboard focus back to the window that had it.
    static void Open(const std::tm& local);
    static void Close();
    static bool IsOpen();
    // The shown date and time ("GAME_SNS_POSTWND_TIME" as the format); empty when closed.
    static const std::u16string& Text();
    // The stamp picture, when it could be read.
    const CTextureFile* Picture() const { return picture_.get(); }

private:
    std::unique_ptr<CTextureFile> picture_;
};

// The stamp's text for a local time: the format's six numbers are year,
// month (1..12), day, hour, minute and second.
std::u16string PostTimeStampText(const std::u16string& format, const std::tm& local);
