// The SDL2 backend on a real X server (Xvfb, started by the test's command):
// keys, text and mouse input sent with xdotool, input-method and close events
// injected through SDL's own queue, the clipboard, the OpenGL surface and
// display modes.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/unicode.h"
#include "platform/window/headless_window_backend.h"
#include "platform/window/display_backend.h"
#include "platform/window/sdl/sdl_window_backend.h"
#include "platform/window/window_frame.h"
#include "platform/window/window_system.h"

namespace {

// The display library loads the X server's software GL driver with each GL
// window and unloads it after; an allocation the driver keeps for the
// process then belongs to no module the leak checker can name, and the
// pass-over of the driver's allocations (system_libraries.supp) cannot
// apply. The driver is held loaded for the test's life.
struct HeldGlDriver {
    HeldGlDriver() {
        for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib64/dri/swrast_dri.so",
                                 "/usr/lib/dri/swrast_dri.so"}) {
            if (dlopen(path, RTLD_NOW | RTLD_NODELETE) != nullptr) return;
        }
    }
};
const HeldGlDriver kHeldGlDriver;


using namespace platform;

constexpr uint32_t kCaptionStyle = 0x00CA0000;  // caption, system menu, minimise box
constexpr Rect kClient{100, 100, 740, 580};

// SDL's video stays up for the whole run, as in the client, which starts it
// once: each test's backend then only adds a use of it. (Starting SDL's X11
// video again in one process now and then fails to find the display.)
class VideoForTheRun : public ::testing::Environment {
public:
    void SetUp() override { video_ = SdlVideo::Start(); }
    void TearDown() override { video_.reset(); }

private:
    std::unique_ptr<SdlVideo> video_;
};

const ::testing::Environment* const kVideo = ::testing::AddGlobalTestEnvironment(new VideoForTheRun);

struct Received {
    uint32_t message;
    WParam wParam;
    LParam lParam;
};

class DisplayWindow : public ::testing::Test {
protected:
    void SetUp() override {
        std::unique_ptr<WindowBackend> backend = CreateDisplayWindowBackend();
        ASSERT_TRUE(backend) << "no display reachable: this test runs under Xvfb";
        sdl_ = static_cast<SdlWindowBackend*>(backend.get());
        char pattern[] = "/tmp/vyr-display-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        directory_ = pattern;
        system_ = std::make_unique<WindowSystem>(std::move(backend), WindowSystemOptions{directory_});
        WindowClass cls;
        cls.name = u"VYRTEST";
        cls.style = CS_DBLCLKS;
        cls.proc = [this](WindowHandle w, uint32_t m, WParam wp, LParam lp) -> LResult {
            received_.push_back({m, wp, lp});
            if (hook_) {
                LResult result = 0;
                if (hook_(m, wp, lp, result)) return result;
            }
            return system_->DefWindowProc(w, m, wp, lp);
        };
        ASSERT_TRUE(system_->RegisterClass(cls));
        static int serial = 0;
        caption_ = "vyr display test " + std::to_string(++serial);
        Rect rect = kClient;
        AdjustWindowRectEx(rect, kCaptionStyle, false, 0);
        window_ = system_->CreateWindowEx(0, u"VYRTEST", Utf8ToUtf16(caption_).text, kCaptionStyle, rect);
        ASSERT_TRUE(window_);
        system_->ShowWindow(window_, SW_SHOW);
        Pump();
        // Mapped and given the keyboard by the X server itself (no window manager runs).
        ASSERT_EQ(Xdotool("search --sync --onlyvisible --name '^" + caption_ + "$' windowfocus --sync %1"), 0);
        ASSERT_TRUE(PumpUntil([&] { return SDL_GetKeyboardFocus() == Native(); })) << "focus never arrived";
        received_.clear();
    }

    void TearDown() override {
        if (system_ && system_->IsWindow(window_)) system_->DestroyWindow(window_);
        system_.reset();
        std::error_code ec;
        if (!directory_.empty()) std::filesystem::remove_all(directory_, ec);
    }

    // The windows whose names match, bottom of the stacking order first.
    std::vector<std::string> StackedWindowNames(const std::string& pattern) {
        std::vector<std::string> names;
        FILE* out = ::popen(("timeout 30 xdotool search --name '" + pattern + "' getwindowname %@").c_str(), "r");
        if (!out) return names;
        char line[256];
        while (std::fgets(line, sizeof(line), out)) {
            std::string name(line);
            while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
            names.push_back(name);
        }
        ::pclose(out);
        return names;
    }

    // Runs xdotool with the arguments; "%W" stands for our window.
    int Xdotool(std::string args) {
        const std::string search = "search --name '^" + caption_ + "$' ";
        for (size_t at = args.find("%W"); at != std::string::npos; at = args.find("%W")) args.replace(at, 2, "%1");
        if (args.find("%1") != std::string::npos && args.rfind("search", 0) != 0) args = search + args;
        // xdotool's --sync waits have no end of their own.
        return std::system(("timeout 30 xdotool " + args).c_str());
    }

    void Pump() {
        Message msg;
        while (system_->PeekMessage(msg, {}, 0, 0, PM_REMOVE)) {
            system_->TranslateMessage(msg);
            system_->DispatchMessage(msg);
        }
    }

    // Runs xdotool while this thread keeps reading the display's events, as a
    // program reads them while the user types. Keys that xdotool types by
    // binding a spare key code for a moment (characters outside the layout)
    // must be read before it takes the binding back.
    int XdotoolWhilePumping(const std::string& args) {
        std::atomic<int> status{-1};
        std::atomic<bool> done{false};
        std::thread typist([&] {
            status = Xdotool(args);
            done = true;
        });
        while (!done) Pump();
        typist.join();
        return status;
    }

    // Reads and dispatches messages until done() holds or thirty seconds pass (a loaded machine is slow).
    bool PumpUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            Pump();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }

    void PumpFor(std::chrono::milliseconds span) {
        const auto end = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < end) {
            Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    size_t Count(uint32_t message) const {
        size_t n = 0;
        for (const Received& r : received_) n += r.message == message ? 1 : 0;
        return n;
    }

    std::vector<Received> Only(std::initializer_list<uint32_t> messages) const {
        std::vector<Received> out;
        for (const Received& r : received_) {
            if (std::find(messages.begin(), messages.end(), r.message) != messages.end()) out.push_back(r);
        }
        return out;
    }

    std::u16string Typed() const {
        std::u16string text;
        for (const Received& r : received_) {
            if (r.message == WM_CHAR) text.push_back(static_cast<char16_t>(r.wParam));
        }
        return text;
    }

    SDL_Window* Native() const { return sdl_->NativeWindow(window_); }

    SdlWindowBackend* sdl_ = nullptr;
    std::filesystem::path directory_;
    std::unique_ptr<WindowSystem> system_;
    std::string caption_;
    WindowHandle window_;
    std::vector<Received> received_;
    std::function<bool(uint32_t, WParam, LParam, LResult&)> hook_;
};

// Keys of the layout are typed on the X server; text from outside the layout
// arrives as the display's text input (xdotool would bind a spare key code
// for each such character only for a moment, which a loaded machine can read
// too late).
TEST_F(DisplayWindow, TypedTextReachesTheCharacterMessagesAsUtf16) {
    const std::u16string expected = u"Hi, there! \u043f\u0440\u0438\u0432\u0435\u0442 \u65e5\u672c \U0001F600";
    ASSERT_EQ(XdotoolWhilePumping("type --delay 120 'Hi, there! '"), 0);
    ASSERT_TRUE(PumpUntil([&] { return Typed().size() >= 11; }));
    SDL_Event text{};
    text.text.type = SDL_TEXTINPUT;
    text.text.windowID = SDL_GetWindowID(Native());
    for (const char* piece : {"\xd0\xbf\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 ", "\xe6\x97\xa5\xe6\x9c\xac ",
                              "\xf0\x9f\x98\x80"}) {
        SDL_strlcpy(text.text.text, piece, sizeof(text.text.text));
        ASSERT_EQ(SDL_PushEvent(&text), 1);
    }
    EXPECT_TRUE(PumpUntil([&] { return Typed().size() >= expected.size(); }));
    EXPECT_EQ(Utf16ToUtf8(Typed()).text, Utf16ToUtf8(expected).text);
    // The emoji arrives as a surrogate pair, high unit first.
    const std::u16string typed = Typed();
    ASSERT_GE(typed.size(), 2u);
    EXPECT_EQ(typed[typed.size() - 2], 0xD83D);
    EXPECT_EQ(typed[typed.size() - 1], 0xDE00);
}

TEST_F(DisplayWindow, KeysGiveTheirCodesAndLParamBits) {
    struct Case {
        const char* keys;
        std::vector<Received> expected;
    };
    const Case cases[] = {
        {"a", {{WM_KEYDOWN, 'A', 0x001E0001}, {WM_CHAR, 'a', 0x001E0001}, {WM_KEYUP, 'A', 0xC01E0001}}},
        {"Return", {{WM_KEYDOWN, VK_RETURN, 0x001C0001}, {WM_CHAR, '\r', 0x001C0001}, {WM_KEYUP, VK_RETURN, 0xC01C0001}}},
        {"KP_Enter",
         {{WM_KEYDOWN, VK_RETURN, 0x011C0001}, {WM_CHAR, '\r', 0x011C0001}, {WM_KEYUP, VK_RETURN, 0xC11C0001}}},
        {"Right", {{WM_KEYDOWN, VK_RIGHT, 0x014D0001}, {WM_KEYUP, VK_RIGHT, 0xC14D0001}}},
        {"BackSpace", {{WM_KEYDOWN, VK_BACK, 0x000E0001}, {WM_CHAR, 8, 0x000E0001}, {WM_KEYUP, VK_BACK, 0xC00E0001}}},
        {"F10", {{WM_SYSKEYDOWN, VK_F10, 0x00440001}, {WM_SYSKEYUP, VK_F10, 0xC0440001}}},
        // xdotool lets the keys go in the order it pressed them.
        {"shift+a",
         {{WM_KEYDOWN, VK_SHIFT, 0x002A0001},
          {WM_KEYDOWN, 'A', 0x001E0001},
          {WM_CHAR, 'A', 0x001E0001},
          {WM_KEYUP, VK_SHIFT, 0xC02A0001},
          {WM_KEYUP, 'A', 0xC01E0001}}},
        {"ctrl+c",
         {{WM_KEYDOWN, VK_CONTROL, 0x001D0001},
          {WM_KEYDOWN, 'C', 0x002E0001},
          {WM_CHAR, 3, 0x002E0001},
          {WM_KEYUP, VK_CONTROL, 0xC01D0001},
          {WM_KEYUP, 'C', 0xC02E0001}}},
        {"alt+x",
         {{WM_SYSKEYDOWN, VK_MENU, 0x20380001},
          {WM_SYSKEYDOWN, 'X', 0x202D0001},
          {WM_SYSCHAR, 'x', 0x202D0001},
          {WM_SYSKEYUP, VK_MENU, 0xC0380001},
          {WM_KEYUP, 'X', 0xC02D0001}}},
    };
    const auto keyMessages = {WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_CHAR, WM_SYSCHAR};
    // A slow machine can hold a key past the server's repeat delay; repeats
    // (the previous-state bit on a key-down or character) are another test's.
    const auto pressed = [&] {
        std::vector<Received> out = Only(keyMessages);
        std::erase_if(out, [](const Received& r) {
            return r.message != WM_KEYUP && r.message != WM_SYSKEYUP && (r.lParam & 0x40000000) != 0;
        });
        return out;
    };
    for (const Case& c : cases) {
        received_.clear();
        ASSERT_EQ(Xdotool(std::string("key --delay 20 ") + c.keys), 0) << c.keys;
        PumpUntil([&] { return pressed().size() >= c.expected.size(); });
        const std::vector<Received> got = pressed();
        ASSERT_EQ(got.size(), c.expected.size()) << c.keys;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].message, c.expected[i].message) << c.keys << " #" << i;
            EXPECT_EQ(got[i].wParam, c.expected[i].wParam) << c.keys << " #" << i;
            EXPECT_EQ(static_cast<uint32_t>(got[i].lParam), static_cast<uint32_t>(c.expected[i].lParam))
                << c.keys << " #" << i;
        }
    }
}

TEST_F(DisplayWindow, KeyStateTableFollowsTheMessagesRead) {
    int16_t shiftAtA = 0;
    int16_t shiftAfter = -1;
    hook_ = [&](uint32_t m, WParam wp, LParam, LResult&) {
        if (m == WM_KEYDOWN && wp == 'A') shiftAtA = system_->GetKeyState(VK_SHIFT);
        if (m == WM_KEYUP && wp == VK_SHIFT) shiftAfter = system_->GetKeyState(VK_SHIFT);
        return false;
    };
    ASSERT_EQ(Xdotool("key --delay 20 shift+a"), 0);
    ASSERT_TRUE(PumpUntil([&] { return shiftAfter != -1; }));
    EXPECT_LT(shiftAtA, 0) << "Shift reads as down while its key-down was the last one read";
    EXPECT_GE(shiftAfter, 0);
}

TEST_F(DisplayWindow, MouseButtonsDoubleClicksAndWheelInClientCoordinates) {
    const auto mouse = {WM_LBUTTONDOWN, WM_LBUTTONUP,   WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONUP,
                        WM_MBUTTONDOWN, WM_MBUTTONUP,   WM_MOUSEWHEEL,    WM_XBUTTONDOWN, WM_XBUTTONUP};
    ASSERT_EQ(Xdotool("mousemove --window %W 30 40"), 0);
    ASSERT_TRUE(PumpUntil([&] { return Count(WM_MOUSEMOVE) > 0; }));
    EXPECT_EQ(received_.back().lParam, MakeLParam(30, 40));

    // Each click is made well after the last one (the presses of a double
    // click lie 500 ms apart at most), so it stays single. Each gives its
    // count of messages (the wheel one, on press).
    struct Click {
        const char* keys;
        size_t messages;
    };
    const Click clicks[] = {{"click 1", 2}, {"click 3", 2}, {"click 2", 2}, {"click 4", 1}, {"click 5", 1},
                            {"click 8", 2}, {"keydown shift click 1 keyup shift", 2},
                            {"click --repeat 2 --delay 60 1", 4}};
    size_t total = 0;
    for (const Click& click : clicks) {
        ASSERT_EQ(Xdotool(click.keys), 0) << click.keys;
        total += click.messages;
        ASSERT_TRUE(PumpUntil([&] { return Only(mouse).size() >= total; })) << click.keys;
        PumpFor(std::chrono::milliseconds(600));
    }
    const LParam at = MakeLParam(30, 40);
    const LParam screen = MakeLParam(kClient.left + 30, kClient.top + 40);
    const std::vector<Received> expected = {
        {WM_LBUTTONDOWN, MK_LBUTTON, at},
        {WM_LBUTTONUP, 0, at},
        {WM_RBUTTONDOWN, MK_RBUTTON, at},
        {WM_RBUTTONUP, 0, at},
        {WM_MBUTTONDOWN, MK_MBUTTON, at},
        {WM_MBUTTONUP, 0, at},
        {WM_MOUSEWHEEL, MakeWParam(0, WHEEL_DELTA), screen},
        {WM_MOUSEWHEEL, MakeWParam(0, static_cast<uint32_t>(-WHEEL_DELTA)), screen},
        {WM_XBUTTONDOWN, MakeWParam(MK_XBUTTON1, XBUTTON1), at},
        {WM_XBUTTONUP, MakeWParam(0, XBUTTON1), at},
        {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, at},
        {WM_LBUTTONUP, MK_SHIFT, at},
        {WM_LBUTTONDOWN, MK_LBUTTON, at},
        {WM_LBUTTONUP, 0, at},
        {WM_LBUTTONDBLCLK, MK_LBUTTON, at},
        {WM_LBUTTONUP, 0, at},
    };
    const std::vector<Received> got = Only(mouse);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].message, expected[i].message) << "#" << i;
        EXPECT_EQ(got[i].wParam, expected[i].wParam) << "#" << i;
        EXPECT_EQ(got[i].lParam, expected[i].lParam) << "#" << i;
    }
}

// A program that draws slowly reads input a frame at a time. A double click
// is still one when its two presses are read far apart, and two clicks made
// far apart stay single when they are read together.
TEST_F(DisplayWindow, DoubleClicksGoByWhenThePressesWereMadeNotWhenRead) {
    // (Away from where the other mouse tests leave the pointer, so it moves.)
    ASSERT_EQ(Xdotool("mousemove --window %W 60 50"), 0);
    ASSERT_TRUE(PumpUntil([&] { return Count(WM_MOUSEMOVE) > 0; }));
    const auto presses = [&] { return Only({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}); };

    // Made 0.7 s apart, read in one go.
    ASSERT_EQ(Xdotool("click 1 sleep 0.7 click 1"), 0);
    ASSERT_TRUE(PumpUntil([&] { return presses().size() >= 2; }));
    EXPECT_EQ(presses()[1].message, WM_LBUTTONDOWN);

    // Made 0.15 s apart, the second read 0.8 s after the first.
    PumpFor(std::chrono::milliseconds(600));
    std::thread hand([&] { Xdotool("click 1 sleep 0.15 click 1"); });
    ASSERT_TRUE(PumpUntil([&] { return presses().size() >= 3; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    hand.join();
    ASSERT_TRUE(PumpUntil([&] { return presses().size() >= 4; }));
    EXPECT_EQ(presses()[2].message, WM_LBUTTONDOWN);
    EXPECT_EQ(presses()[3].message, WM_LBUTTONDBLCLK);
}

TEST_F(DisplayWindow, CapturedMouseReportsPointsOutsideTheWindow) {
    ASSERT_EQ(Xdotool("mousemove --window %W 10 10"), 0);
    ASSERT_TRUE(PumpUntil([&] { return Count(WM_MOUSEMOVE) > 0; }));
    system_->SetCapture(window_);
    received_.clear();
    ASSERT_EQ(Xdotool("mousemove 20 30"), 0);  // screen point left of and above the window
    ASSERT_TRUE(PumpUntil([&] { return Count(WM_MOUSEMOVE) > 0; }));
    EXPECT_EQ(received_.back().lParam, MakeLParam(20 - kClient.left, 30 - kClient.top));
    EXPECT_EQ(Count(WM_SETCURSOR), 0u) << "no cursor request while captured";

    system_->ReleaseCapture();
    received_.clear();
    ASSERT_EQ(Xdotool("mousemove 25 35"), 0);
    PumpFor(std::chrono::milliseconds(300));  // nothing may come
    EXPECT_EQ(Count(WM_MOUSEMOVE), 0u);
}

TEST_F(DisplayWindow, InputMethodEditingDrivesTheCompositionMessages) {
    std::vector<std::u16string> compositions;
    std::u16string result;
    hook_ = [&](uint32_t m, WParam, LParam lp, LResult&) {
        if (m != WM_IME_COMPOSITION) return false;
        const ImeComposition c = system_->ImmGetComposition(window_);
        if (lp & GCS_COMPSTR) compositions.push_back(c.text);
        if (lp & GCS_RESULTSTR) result = c.result;
        return true;
    };
    const uint32_t id = SDL_GetWindowID(Native());
    SDL_Event edit{};
    edit.edit.type = SDL_TEXTEDITING;
    edit.edit.windowID = id;
    SDL_strlcpy(edit.edit.text, "\xe3\x81\x8b", sizeof(edit.edit.text));  // か
    edit.edit.start = 1;
    ASSERT_EQ(SDL_PushEvent(&edit), 1);
    SDL_strlcpy(edit.edit.text, "\xe3\x81\x8b\xe3\x81\xaa", sizeof(edit.edit.text));  // かな
    edit.edit.start = 2;
    ASSERT_EQ(SDL_PushEvent(&edit), 1);
    SDL_Event commit{};
    commit.text.type = SDL_TEXTINPUT;
    commit.text.windowID = id;
    SDL_strlcpy(commit.text.text, "\xe4\xbb\xae\xe5\x90\x8d", sizeof(commit.text.text));  // 仮名
    ASSERT_EQ(SDL_PushEvent(&commit), 1);
    ASSERT_TRUE(PumpUntil([&] { return Count(WM_IME_ENDCOMPOSITION) > 0; }));

    const std::vector<Received> ime = Only({WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, WM_IME_ENDCOMPOSITION});
    ASSERT_EQ(ime.size(), 5u);  // start, two compositions, the result, end
    EXPECT_EQ(ime[0].message, WM_IME_STARTCOMPOSITION);
    EXPECT_EQ(ime[4].message, WM_IME_ENDCOMPOSITION);
    EXPECT_EQ(compositions, (std::vector<std::u16string>{u"\u304b", u"\u304b\u306a"}));
    EXPECT_EQ(result, u"\u4eee\u540d");
    EXPECT_EQ(Count(WM_CHAR), 0u) << "finished text reaches the window as the composition's result only";
}

// A window that gains the focus gets its input context set (all of the
// input method's interface allowed); a new keyboard layout is an input
// language change for the window in front.
TEST_F(DisplayWindow, FocusSetsTheInputContextAndALayoutChangeIsAnInputLanguageChange) {
    SDL_Event focus{};
    focus.window.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    focus.window.windowID = SDL_GetWindowID(Native());
    ASSERT_EQ(SDL_PushEvent(&focus), 1);
    ASSERT_TRUE(PumpUntil([&] { return Count(WM_IME_SETCONTEXT) > 0; }));
    const std::vector<Received> context = Only({WM_IME_SETCONTEXT});
    EXPECT_EQ(context[0].wParam, 1u);
    EXPECT_EQ(static_cast<uint32_t>(context[0].lParam), 0xC000000Fu);

    SDL_Event layout{};
    layout.type = SDL_KEYMAPCHANGED;
    ASSERT_EQ(SDL_PushEvent(&layout), 1);
    EXPECT_TRUE(PumpUntil([&] { return Count(WM_INPUTLANGCHANGE) > 0; }));
}

TEST_F(DisplayWindow, ClipboardRoundTrip) {
    const std::u16string text = u"copy \u30b3\u30d4\u30fc \U0001F600";
    ASSERT_TRUE(system_->SetClipboardText(text));
    EXPECT_EQ(system_->GetClipboardText(), text);
    ASSERT_TRUE(system_->SetClipboardText(u""));
    const std::optional<std::u16string> empty = system_->GetClipboardText();
    EXPECT_TRUE(!empty || empty->empty());
}

// The seam with the drawing device: the window hands out an OpenGL 3.3
// context that draws into it.
TEST_F(DisplayWindow, GlSurfaceDrawsIntoTheWindow) {
    GlSurface* surface = system_->Backend().GetGlSurface(window_);
    ASSERT_NE(surface, nullptr);
    ASSERT_TRUE(surface->MakeCurrent());
    EXPECT_EQ(surface->DrawableSize(), (Size{kClient.Width(), kClient.Height()}));
    using ClearColor = void (*)(float, float, float, float);
    using Clear = void (*)(unsigned);
    using ReadPixels = void (*)(int, int, int, int, unsigned, unsigned, void*);
    using GetString = const unsigned char* (*)(unsigned);
    auto clearColor = reinterpret_cast<ClearColor>(surface->GetProcAddress("glClearColor"));
    auto clear = reinterpret_cast<Clear>(surface->GetProcAddress("glClear"));
    auto readPixels = reinterpret_cast<ReadPixels>(surface->GetProcAddress("glReadPixels"));
    auto getString = reinterpret_cast<GetString>(surface->GetProcAddress("glGetString"));
    ASSERT_TRUE(clearColor && clear && readPixels && getString);
    const std::string version = reinterpret_cast<const char*>(getString(0x1F02));  // GL_VERSION
    EXPECT_GE(version.substr(0, 3), "3.3") << version;
    clearColor(1.0f, 0.0f, 0.0f, 1.0f);
    clear(0x00004000);  // GL_COLOR_BUFFER_BIT
    unsigned char pixel[4] = {};
    readPixels(5, 5, 1, 1, 0x1908, 0x1401, pixel);  // GL_RGBA, GL_UNSIGNED_BYTE
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    surface->SwapBuffers();
    EXPECT_EQ(system_->Backend().GetGlSurface(window_), surface) << "one surface per window";
}

// What the shell does to go to full screen and back: popup style over the
// whole screen in a full-screen display mode, then the caption style at the
// old place with the desktop's mode.
TEST_F(DisplayWindow, FullScreenToggleAndBackLeavesTheWindowWhereItWas) {
    const ScreenMode desktop = system_->DesktopDisplayMode();
    const std::vector<ScreenMode> modes = system_->EnumDisplayModes();
    ASSERT_FALSE(modes.empty());
    EXPECT_NE(std::find(modes.begin(), modes.end(), desktop), modes.end());
    EXPECT_FALSE(system_->ChangeDisplaySettings(Size{777, 555})) << "a mode the screen does not list";

    Rect saved;
    ASSERT_TRUE(system_->GetWindowRect(window_, saved));
    system_->SetWindowStyle(window_, WS_POPUP | WS_VISIBLE | WS_SYSMENU);
    system_->SetWindowPos(window_, ZOrder::kTop, 0, 0, desktop.width, desktop.height, SWP_NOZORDER);
    ASSERT_TRUE(system_->ChangeDisplaySettings(Size{desktop.width, desktop.height}));
    Pump();
    EXPECT_TRUE(SDL_GetWindowFlags(Native()) & SDL_WINDOW_FULLSCREEN);
    EXPECT_EQ(system_->ScreenRect(), (Rect{0, 0, desktop.width, desktop.height}));

    ASSERT_TRUE(system_->ChangeDisplaySettings(std::nullopt));
    system_->SetWindowStyle(window_, kCaptionStyle | WS_VISIBLE);
    system_->SetWindowPos(window_, ZOrder::kNoTopMost, saved.left, saved.top, saved.Width(), saved.Height(), 0);
    Pump();
    EXPECT_FALSE(SDL_GetWindowFlags(Native()) & SDL_WINDOW_FULLSCREEN);
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    SDL_GetWindowPosition(Native(), &x, &y);
    SDL_GetWindowSize(Native(), &w, &h);
    EXPECT_EQ((Rect{x, y, x + w, y + h}), kClient);
    Rect now;
    ASSERT_TRUE(system_->GetWindowRect(window_, now));
    EXPECT_EQ(now, saved);
    EXPECT_TRUE(SDL_GetWindowFlags(Native()) & SDL_WINDOW_SHOWN);
}

// The close button and the window manager's close key arrive as the close
// system command, which the window procedure may refuse.
TEST_F(DisplayWindow, CloseAsksTheWindowProcedure) {
    bool refuse = true;
    hook_ = [&](uint32_t m, WParam wp, LParam, LResult& result) {
        if (m == WM_SYSCOMMAND && (wp & 0xFFF0) == SC_CLOSE && refuse) {
            result = 1;
            return true;
        }
        return false;
    };
    system_->EnableCloseMenuItem(window_, false);
    SDL_Event close{};
    close.window.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(Native());
    ASSERT_EQ(SDL_PushEvent(&close), 1);
    ASSERT_TRUE(PumpUntil([&] { return Count(WM_SYSCOMMAND) > 0; }));
    EXPECT_TRUE(system_->IsWindow(window_)) << "refused";
    EXPECT_EQ(Count(WM_CLOSE), 0u);

    // Alt+F4 typed into the window takes the same road; accepted, it closes.
    refuse = false;
    ASSERT_EQ(Xdotool("key --delay 20 alt+F4"), 0);
    ASSERT_TRUE(PumpUntil([&] { return !system_->IsWindow(window_); }));
    EXPECT_EQ(Count(WM_CLOSE), 1u);
    EXPECT_EQ(Count(WM_DESTROY), 1u);
}

TEST_F(DisplayWindow, ColourCursorAndHiddenSystemCursor) {
    CursorImage image{16, 16, {3, 2}, std::vector<uint32_t>(256, 0xFF20C040u)};
    EXPECT_TRUE(system_->SetCursorImage(image));
    image.pixels.pop_back();
    EXPECT_FALSE(system_->SetCursorImage(image));
    system_->ShowSystemCursor(false);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    // The class cursor comes back over the client area.
    ASSERT_EQ(Xdotool("mousemove --window %W 50 60"), 0);
    ASSERT_TRUE(PumpUntil([&] { return Count(WM_SETCURSOR) > 0; }));
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

}  // namespace

namespace {

// A second start of the client finds the running one's window and asks for it:
// the real window comes back from minimised and goes above the others.
TEST_F(DisplayWindow, RunningClientSearchBringsTheWindowToTheFront) {
    Rect rect = kClient;
    AdjustWindowRectEx(rect, kCaptionStyle, false, 0);
    const std::string coverCaption = caption_ + " cover";
    const WindowHandle cover =
        system_->CreateWindowEx(0, u"VYRTEST", Utf8ToUtf16(coverCaption).text, kCaptionStyle, rect);
    ASSERT_TRUE(cover);
    system_->ShowWindow(window_, SW_MINIMIZE);
    system_->ShowWindow(cover, SW_SHOW);
    Pump();
    ASSERT_EQ(Xdotool("search --sync --onlyvisible --name '^" + coverCaption + "$'"), 0);
    std::vector<std::string> stacked = StackedWindowNames("^" + caption_);
    ASSERT_EQ(stacked.size(), 2u);
    ASSERT_EQ(stacked.back(), coverCaption);

    WindowSystem second(std::make_unique<HeadlessWindowBackend>(), WindowSystemOptions{directory_});
    std::optional<RemoteWindow> found;
    second.EnumWindows([&](const RemoteWindow& w) {
        if (Utf16ToUtf8(w.Caption()).text == caption_) found = w;
        return !found;
    });
    ASSERT_TRUE(found);
    ASSERT_TRUE(second.RequestRestoreAndForeground(*found));
    received_.clear();
    ASSERT_TRUE(PumpUntil([&] { return Count(WM_ACTIVATE) > 0; }));
    EXPECT_FALSE(system_->IsIconic(window_));
    EXPECT_EQ(system_->GetForegroundWindow(), window_);
    EXPECT_FALSE(SDL_GetWindowFlags(Native()) & SDL_WINDOW_MINIMIZED);
    // The server restacks in its own time.
    EXPECT_TRUE(PumpUntil([&] {
        stacked = StackedWindowNames("^" + caption_);
        return stacked.size() == 2u && stacked.back() == caption_;
    })) << "the found window is on top";
    ASSERT_EQ(stacked.size(), 2u);
    EXPECT_EQ(stacked.back(), caption_);
    system_->DestroyWindow(cover);
}

}  // namespace

namespace {

// Clipping keeps the pointer in the rectangle; freeing it lets it go.
TEST_F(DisplayWindow, CursorClipKeepsThePointerInside) {
    ASSERT_EQ(Xdotool("mousemove --window %W 50 50"), 0);
    ASSERT_TRUE(PumpUntil([&] { return Count(WM_MOUSEMOVE) > 0; }));
    system_->ClipCursor(Rect{kClient.left + 10, kClient.top + 10, kClient.left + 200, kClient.top + 150});
    Pump();
    // A moving mouse is held at the edge (a jump of the pointer is not a move).
    received_.clear();
    ASSERT_EQ(Xdotool("mousemove_relative 700 700"), 0);
    ASSERT_TRUE(PumpUntil([&] { return Count(WM_MOUSEMOVE) > 0; }));
    PumpFor(std::chrono::milliseconds(200));
    Point at = system_->GetCursorPos();
    EXPECT_GE(at.x, kClient.left + 10);
    EXPECT_LT(at.x, kClient.left + 200);
    EXPECT_GE(at.y, kClient.top + 10);
    EXPECT_LT(at.y, kClient.top + 150);

    system_->ClipCursor(std::nullopt);
    Pump();
    ASSERT_EQ(Xdotool("mousemove_relative 700 700"), 0);
    EXPECT_TRUE(PumpUntil([&] { return system_->GetCursorPos().x >= kClient.left + 200; }));
}

}  // namespace

namespace {

// A held key repeats: later key-downs carry the previous-state bit, one
// key-up ends it.
TEST_F(DisplayWindow, HeldKeyRepeatsWithThePreviousStateBit) {
    ASSERT_EQ(Xdotool("keydown Left sleep 1 keyup Left"), 0);
    ASSERT_TRUE(PumpUntil([&] { return Count(WM_KEYUP) > 0; }));
    const std::vector<Received> keys = Only({WM_KEYDOWN, WM_KEYUP});
    ASSERT_GE(keys.size(), 3u) << "the X server repeats a held key";
    EXPECT_EQ(static_cast<uint32_t>(keys.front().lParam), 0x014B0001u);
    for (size_t i = 1; i + 1 < keys.size(); ++i) {
        EXPECT_EQ(keys[i].message, WM_KEYDOWN);
        EXPECT_EQ(static_cast<uint32_t>(keys[i].lParam), 0x414B0001u) << i;
    }
    EXPECT_EQ(keys.back().message, WM_KEYUP);
    EXPECT_EQ(static_cast<uint32_t>(keys.back().lParam), 0xC14B0001u);
}

}  // namespace
