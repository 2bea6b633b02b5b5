// The whole client on the X display of the caller (the test script runs it
// under Xvfb with the local realm): once the login dialog's user-id edit has
// the input method's focus, a composition ("かな", being typed) arrives
// through the window layer as an input method sends it; the screen must show
// it in the edit, and after the composition is cancelled it must be gone and
// the edit still empty. Screenshots are kept in the output folder.
// Usage: vyr_ime_display_test <data dir> <out dir>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/client_entry.h"
#include "services/shell_state.h"
#include "platform/os/unicode.h"
#include "platform/window/display_backend.h"
#include "platform/window/messages.h"
#include "platform/window/window_directory.h"
#include "platform/window/window_system.h"
#include "ui/toolkit/ctrl_edit.h"
#include "ui/toolkit/imm_wnd.h"

namespace {

// Frames the login dialog keeps the focus before the first picture (its fade-in).
constexpr uint64_t kSettleFrames = 90;
// Frames between posting a change and taking its picture.
constexpr uint64_t kDrawFrames = 20;
// Frames the test waits for the login dialog at most.
constexpr uint64_t kMaxFrames = 20000;
// Bright pixels the two composed glyphs add at least (the caret alone is a
// thin line that comes and goes).
constexpr long kGlyphPixels = 40;

std::string Run(const std::string& command) {
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof(buffer), pipe)) output += buffer;
        ::pclose(pipe);
    }
    return output;
}

class CompositionDriver {
public:
    explicit CompositionDriver(std::string out) : out_(std::move(out)) {}

    void Step(uint64_t frame) {
        if (done_) return;
        if (frame > kMaxFrames) return Finish("the login dialog's edit never had the input method's focus");
        switch (stage_) {
            case Stage::WaitForEdit: return WaitForEdit(frame);
            case Stage::Composing: return Composing(frame);
            case Stage::Cancelled: return Cancelled(frame);
        }
    }

    bool Passed() const { return passed_; }

private:
    enum class Stage { WaitForEdit, Composing, Cancelled };

    vanta::CEdit* TargetEdit() const {
        auto* edit = dynamic_cast<vanta::CEdit*>(vanta::CIMMWnd::GetTargetCtrl());
        return edit && edit->IsVisible() ? edit : nullptr;
    }

    void WaitForEdit(uint64_t frame) {
        vanta::CEdit* edit = TargetEdit();
        if (!edit) {
            focusSince_ = 0;
            return;
        }
        if (focusSince_ == 0) focusSince_ = frame;
        if (frame - focusSince_ < kSettleFrames) return;
        before_ = BrightPixels(*edit, "before");
        platform::WindowSystem& windows = platform::GetWindowSystem();
        const platform::WindowHandle main = GetShellState().mainWindow;
        platform::ImeComposition typing;
        typing.text = u"\u304b\u306a";  // かな
        typing.attributes = {platform::ATTR_INPUT, platform::ATTR_INPUT};
        typing.clauses = {0, 2};
        typing.cursor = 2;
        windows.PostMessage(main, platform::WM_IME_STARTCOMPOSITION, 0, 0);
        windows.PostImeComposition(
            main, platform::GCS_COMPSTR | platform::GCS_COMPATTR | platform::GCS_COMPCLAUSE | platform::GCS_CURSORPOS,
            std::move(typing));
        stage_ = Stage::Composing;
        since_ = frame;
    }

    void Composing(uint64_t frame) {
        if (frame - since_ < kDrawFrames) return;
        vanta::CEdit* edit = TargetEdit();
        if (!edit || !vanta::CIMMWnd::IsComposing()) return Finish("the edit lost the composition");
        during_ = BrightPixels(*edit, "composing");
        platform::WindowSystem& windows = platform::GetWindowSystem();
        const platform::WindowHandle main = GetShellState().mainWindow;
        windows.PostImeComposition(
            main, platform::GCS_COMPSTR | platform::GCS_COMPATTR | platform::GCS_COMPCLAUSE | platform::GCS_CURSORPOS,
            {});
        windows.PostMessage(main, platform::WM_IME_ENDCOMPOSITION, 0, 0);
        stage_ = Stage::Cancelled;
        since_ = frame;
    }

    void Cancelled(uint64_t frame) {
        if (frame - since_ < kDrawFrames) return;
        vanta::CEdit* edit = TargetEdit();
        if (!edit) return Finish("the edit went away");
        after_ = BrightPixels(*edit, "cancelled");
        std::printf("bright pixels in the edit: before %ld, composing %ld, cancelled %ld\n", before_, during_, after_);
        if (during_ - before_ < kGlyphPixels) return Finish("the composition is not drawn in the edit");
        if (during_ - after_ < kGlyphPixels) return Finish("the cancelled composition is still drawn");
        if (edit->GetTextLength() != 0) return Finish("the cancelled composition went into the edit's text");
        passed_ = true;
        Finish("");
    }

    // Pixels brighter than half in the edit's area (widened to the right,
    // where the composition may run past a narrow edit), from a screenshot
    // of the whole screen kept as <out>/ime_<name>.png.
    long BrightPixels(const vanta::CEdit& edit, const char* name) const {
        const platform::Rect area = edit.GetAbsRect();
        platform::Point origin{area.left, area.top};
        platform::GetWindowSystem().ClientToScreen(GetShellState().mainWindow, origin);
        const int width = area.right - area.left + 60;
        const int height = area.bottom - area.top + 4;
        const std::string shot = out_ + "/ime_" + name + ".png";
        Run("import -window root '" + shot + "'");
        const std::string crop = std::to_string(width) + "x" + std::to_string(height) + "+" +
                                 std::to_string(origin.x) + "+" + std::to_string(origin.y - 2);
        Run("convert '" + shot + "' -crop " + crop + " +repage '" + out_ + "/ime_" + name + "_edit.png'");
        const std::string count = Run("convert '" + shot + "' -crop " + crop +
                                      " +repage -colorspace Gray -threshold 50% -format '%[fx:mean*w*h]' info:");
        return std::strtol(count.c_str(), nullptr, 10);
    }

    void Finish(const std::string& why) {
        done_ = true;
        if (!why.empty()) std::fprintf(stderr, "FAIL: %s\n", why.c_str());
        platform::GetWindowSystem().PostMessage(GetShellState().mainWindow, platform::WM_CLOSE, 0, 0);
    }

    std::string out_;
    Stage stage_ = Stage::WaitForEdit;
    uint64_t focusSince_ = 0;
    uint64_t since_ = 0;
    long before_ = 0, during_ = 0, after_ = 0;
    bool done_ = false;
    bool passed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <data dir> <out dir>\n", argv[0]);
        return 2;
    }
    std::unique_ptr<platform::WindowBackend> backend = platform::CreateDisplayWindowBackend();
    if (!backend) {
        std::fprintf(stderr, "FAIL: no display reachable\n");
        return 1;
    }
    platform::WindowSystem windows(std::move(backend),
                                   platform::WindowSystemOptions{platform::WindowDirectory::DefaultRoot()});
    platform::ScopedWindowSystem installed(windows);
    CompositionDriver driver(argv[2]);
    ClientRunOptions options;
    options.afterFrame = [&driver](uint64_t frame) { driver.Step(frame); };
    const std::vector<std::u16string> args{u"vyr", u"-tarrow", u"/path", platform::Utf8ToUtf16(argv[1]).text};
    const int code = RunClient(args, options);
    if (code != 0) std::fprintf(stderr, "FAIL: the client ended with %d\n", code);
    if (driver.Passed() && code == 0) std::printf("input method composition test passed\n");
    return driver.Passed() && code == 0 ? 0 : 1;
}
