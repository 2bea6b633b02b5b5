// Instance initialisation and the shutdown routine.
#include <algorithm>
#include <cstdlib>

#include "app/client_entry.h"
#include "app/desktop/desktop.h"
#include "app/device3d.h"
#include "app/error_box.h"
#include "app/game_init.h"
#include "app/main_wnd_proc.h"
#include "services/settings/client_settings.h"
#include "services/shell_state.h"
#include "services/util/name_tables.h"
#include "media/sound_options.h"
#include "services/util/option_accessors.h"
#include "core/archive/data_archive.h"
#include "core/fs/base_directory.h"
#include "core/fs/file_loader.h"
#include "core/fs/read_buffer.h"
#include "core/task/task.h"
#include "core/text/text_table.h"
#include "field/camera.h"
#include "media/bgm_stream.h"
#include "nmw/core.h"
#include "platform/os/clock.h"
#include "platform/window/window_frame.h"
#include "platform/window/window_system.h"
#include "protocol/answer_senders.h"
#include "session/sessions.h"
#include "ui/toolkit/ui_manager_globals.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_base.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/imm_wnd.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"

namespace {

constexpr uint32_t kReadBufferBytes = 2'097'152;
constexpr int32_t kCodeNotFoundData = 5;
constexpr int32_t kCodeWindowFailed = 2;
constexpr int32_t kServerContextConnections = 2;
constexpr int32_t kTextTableArchive = 1;

// A size below 1024 x 768 must be one of the device's display modes.
// The music, sound-effect and voice volumes kept in the settings.
void ApplySavedVolumes() {
    const SettingsBlock& s = GetClientSettings().block;
    SetBgmVolume(s.BGMVol);
    SetSoundEffectVolume(s.SEVol);
    SetVoiceVolume(s.VCVol);
}

// Takes a size that reaches 1024 in width and 768 in height without asking the device; a smaller
// one stays only if the device lists it. An unlisted 1280 x 720 fails the height test and becomes
// 1024 x 768. The caller's variables are changed in place, so the window is built from the
// corrected size.
void FitSizeToDisplayModes(int32_t& width, int32_t& height) {
    if (width >= 1024 && height >= 768) return;
    if (DeviceHasDisplayMode(width, height)) return;
    width = 1024;
    height = 768;
    SettingsBlock& s = GetClientSettings().block;
    // Only windowed mode stores the replacement; in full screen the saved window size stays as it
    // was.
    if (!(s.SettingsFlags & kSettingsFullScreenOn)) {
        s.WinX = width;
        s.WinY = height;
    }
}

// Full screen covers the whole mode from 0, 0 and ignores the requested size. Otherwise the
// requested size is the client area, centred by the work area's size: 1024 x 768 in 1920 x 1040
// gives dx 448 and dy 136, so 448, 136 to 1472, 904 before the frame is added.
platform::Rect InitialWindowRect(uint32_t style, int32_t width, int32_t height, bool menu) {
    platform::WindowSystem& ws = platform::GetWindowSystem();
    if (GetClientSettings().block.SettingsFlags & kSettingsFullScreenOn) {
        int32_t fullWidth = 0;
        int32_t fullHeight = 0;
        GetFullScreenModeSize(&fullWidth, &fullHeight);
        return platform::Rect{0, 0, fullWidth, fullHeight};
    }
    platform::Rect work = ws.WorkArea();
    // Clamped at 0 so that a window larger than the work area does not start at a negative offset.
    int32_t dx = std::max(0, (work.Width() - width) / 2);
    int32_t dy = std::max(0, (work.Height() - height) / 2);
    platform::Rect rect{dx, dy, dx + width, dy + height};
    // Grows the rectangle by frame and menu, so the client area keeps the requested width and
    // height.
    platform::AdjustWindowRectEx(rect, style, menu, 0);
    return rect;
}

}  // namespace

// Returns 1 once everything is up. Each failure runs ShutdownClient itself before returning 0,
// with a code that selects the error message.
int32_t InitInstance(uint32_t style, int32_t width, int32_t height, bool menu) {
    ShellState& shell = GetShellState();
    platform::WindowSystem& ws = platform::GetWindowSystem();
    ReserveReadBuffer(kReadBufferBytes);
    std::srand(platform::TimeGetTime());
    LogBootDirectories();

    if (!OpenAllArchives()) {
        ShutdownClient(kCodeNotFoundData, nullptr);
        return 0;
    }
    LoadTextTable(kTextTableArchive, "strtable.csv");
    SetToolTipTextCallback(GetMainTipText);
    SetOwnerTaskMessenger(SendToOwnerTask);
    InstallSessionAnswerSender();
    GetMainCamera().Init();
    if (!CreateDirect3D(true)) {
        ShutdownClient(kCodeWindowFailed, nullptr);
        return 0;
    }
    FitSizeToDisplayModes(width, height);

    platform::Rect rect = InitialWindowRect(style, width, height, menu);
    shell.mainWindow = ws.CreateWindowEx(0, shell.className, shell.caption, style, rect, {}, menu);
    if (!shell.mainWindow) {
        ShutdownClient(kCodeWindowFailed, nullptr);
        return 0;
    }
    SetDeviceWindow(shell.mainWindow);
    vanta::SetMainWindow(shell.mainWindow.id);
    SetClientRegion(shell.mainWindow);
    vanta::CIMMWnd::SetImeAllowed(1);
    vanta::CIMMWnd::Attach(shell.mainWindow.id);
    desktop_parts::SetImeDefaults();

    const bool fullScreen = GetClientSettings().block.SettingsFlags & kSettingsFullScreenOn;
    ws.GetWindowRect(shell.mainWindow, shell.windowRect);
    if (fullScreen) {
        // The full-screen client size comes from the requested width and height, not from the
        // window, which was created at the size of the full-screen mode.
        shell.clientRect = platform::Rect{0, 0, width, height};
    } else {
        ws.GetClientRect(shell.mainWindow, shell.clientRect);
    }
    shell.savedWindowRect = shell.windowRect;
    shell.savedClientRect = shell.clientRect;
    ws.EnableCloseMenuItem(shell.mainWindow, false);

    int32_t deviceResult = CreateDevice3D();
    // The negative device result is passed on as the shutdown code, which lands in the Direct3D
    // error branch there.
    if (deviceResult < 0) {
        ShutdownClient(deviceResult, nullptr);
        return 0;
    }

    nmw_initialize();
    CreateAccountServerContext(kServerContextConnections);
    CreateLobbyServerContext(kServerContextConnections);
    CreateGameServerContext(kServerContextConnections);
    CreateBgmPlayer();
    LoadWindowParamCsv();
    CreateFonts();
    desktop_parts::StartDesktop();
    InitGameTasks();
    ApplySavedVolumes();
    // Switches only when the settings ask for full screen and the device is not in it yet;
    // toggling unconditionally would leave it again.
    if ((GetClientSettings().block.SettingsFlags & kSettingsFullScreenOn) && !IsFullScreen()) ToggleScreenMode();
    if (shell.alarmInterval != 0) {
        ws.SetTimer(shell.mainWindow, kAlarmTimerId, static_cast<uint32_t>(shell.alarmInterval));
    }
    return 1;
}

// Code 0 is a normal exit and the only one that saves window places and settings; text is used
// only for Direct3D errors. InitInstance also calls this half-way through start-up, so a step
// added here may run before the network contexts, fonts or window exist.
void ShutdownClient(int32_t code, const char16_t* text) {
    ShellState& shell = GetShellState();
    if (shell.shutdownDone) return;
    // Set before any other work, so a second call, even one made during the teardown, returns at
    // once.
    shell.shutdownDone = true;
    platform::WindowSystem& ws = platform::GetWindowSystem();

    if (code == 0) {
        // The windows still open go with the root task below, after the settings are saved.
        WindowPlacement::WriteOpenPlaces();
        SaveSettingsIni();
    } else if (code == kCodeNotFoundData) {
        ShowErrorBox(kNotFoundDataText);
    } else {
        ShowDirect3DError(code, text);
    }
    DestroyBgmPlayer();

    LogoutGameServer();
    CloseLobbySession();
    CloseAccountSession();
    // One poll follows the logouts and another the disconnects, both while the server contexts
    // still exist; the contexts must go before nmw_finalize.
    nmw_poll();
    DisconnectGameServer();
    DisconnectLobbyServer();
    DisconnectAccountServer();
    nmw_poll();
    DestroyAccountServerContext();
    DestroyLobbyServerContext();
    DestroyGameServerContext();
    nmw_finalize();

    // Runs before the device is released, since ending the root task closes the windows and the
    // game task.
    KillRootTask();

    ReleaseDirect3D();
    vanta::CIMMWnd::Detach();
    vanta::DestroyFontSlots();

    if (shell.mainWindow) {
        ws.SetWindowRegion(shell.mainWindow, std::nullopt);
        platform::WindowHandle window = shell.mainWindow;
        // The shared handle is cleared first, so code that runs during DestroyWindow already finds
        // no main window.
        shell.mainWindow = {};
        vanta::SetMainWindow(0);
        ws.DestroyWindow(window);
    }

    GetTextTable().Clear();
    CloseAllArchives();
    FreeReadBuffer();

    vanta::DestroyUIAnimationManager();
    vanta::DestroyUILayoutManager();
    vanta::DestroyUIPartsManager();
    vanta::vntFileLoader::Destroy();
}
