/*
 * Boots the client, runs its message loop and applies what the text table configures. RunClient
 * resets the shell state, builds the engine singletons, installs the hooks and reads the command
 * line and settings before it opens the window, and later steps rely on what earlier ones stored.
 * The functions pass much of their data through the shared ShellState and settings block rather
 * than through parameters. LoadTextTable is a second way in: a successful load refills the text
 * caches, the toolkit texts and the local switches, so these follow the table.
 */
#include "app/client_entry.h"
#include "app/command_line.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

#include "app/desktop/desktop.h"
#include "app/device3d.h"
#include "app/error_box.h"
#include "app/frame_tick.h"
#include "app/game_init.h"
#include "app/logout_sequence.h"
#include "services/log/chat_log_file.h"
#include "app/main_wnd_proc.h"
#include "app/server_change.h"
#include "services/settings/client_settings.h"
#include "services/shell_state.h"
#include "platform/web/browser_view.h"
#include "services/util/name_tables.h"
#include "core/archive/data_archive.h"
#include "core/fs/base_directory.h"
#include "core/fs/client_log.h"
#include "core/fs/code_page.h"
#include "core/fs/file_loader.h"
#include "core/fs/read_buffer.h"
#include "core/text/text_table.h"
#include "core/thread/frame_timer.h"
#include "core/thread/job_manager.h"
#include "core/thread/lock_manager.h"
#include "data/chara_state_table.h"
#include "game/emotion_manager.h"
#include "game/right_menu_texts.h"
#include "effect/effect_files.h"
#include "engine3d/model_queries.h"
#include "field/camera.h"
#include "game/server_events.h"
#include "media/sound_options.h"
#include "media/sound_rom.h"
#include "media/wmv_recorder.h"
#include "nmw/core.h"
#include "platform/os/message_box.h"
#include "platform/os/process.h"
#include "protocol/lobby_emblem.h"
#include "platform/os/unicode.h"
#include "platform/text/code_page.h"
#include "platform/window/accelerator.h"
#include "platform/window/window_frame.h"
#include "platform/window/window_system.h"
#include "field/model_visibility.h"
#include "session/sessions.h"
#include "ui/framework/ui_factory_cli.h"
#include "ui/framework/ui_managers.h"
#include "ui/toolkit/ctrl_base.h"
#include "ui/toolkit/tex_font.h"
#include "windows/card/dem_part_kinds.h"
#include "windows/golem/golem_hock_set.h"
#include "windows/golem/golem_search_list.h"
#include "windows/golem/golem_shop.h"
#include "windows/minigame/minigame_type_menu.h"
#include "windows/login/login_session_views.h"
#include "windows/shop/stall_categories.h"
#include "windows/social/friend_menus.h"
#include "windows/social/recruit_menu.h"
#include "windows/status/skill_targets.h"

namespace {

constexpr uint32_t kAcceleratorPaste = 57637;
constexpr uint32_t kAcceleratorCopy = 57639;
constexpr uint32_t kAcceleratorCut = 57638;
constexpr char16_t kFallbackFontFace[] = u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF";

// A reference, so ApplyLocalSystemSwitches writes into the object that EditLocalSystemSwitches
// hands out, not into a copy kept here.
LocalSystemSwitches& g_switches = EditLocalSystemSwitches();

// The first character alone decides: "1" and "10" are on, while "0", " 1" and an empty text are
// off.
bool SwitchOn(const char* key) {
    std::u16string text = LookupTextF("%s", key);
    return !text.empty() && text[0] == u'1';
}

// Singletons of the engine that the entry creates first and the exit path
// destroys last; also released when start-up stops early.
class EngineSingletons {
public:
    // The destructor undoes these steps in exact reverse, so a step added here needs its
    // counterpart at the mirrored place there.
    EngineSingletons() {
        LockManager::Create();
        // The worker thread starts only when the manager was created; if Create fails, start-up
        // goes on without it.
        if (JobManager::Create()) JobManager::GetInstance()->StartThreads(1);
        vanta::vntFileLoader::Create();
        CreateUIPartsManagerForCli();
        CreateUILayoutManagerForCli();
        CreateUIAnimationManagerForCli();
        vanta::SetImageProvider(ProvideUiImage);
    }
    ~EngineSingletons() {
        // The provider is taken out first, so that no image request is routed to ProvideUiImage
        // while the managers behind it go away.
        vanta::SetImageProvider(nullptr);
        vanta::DestroyUIAnimationManager();
        vanta::DestroyUILayoutManager();
        vanta::DestroyUIPartsManager();
        vanta::vntFileLoader::Destroy();
        JobManager::Destroy();
        LockManager::Destroy();
    }
    // A copy would run the teardown a second time when it is destroyed.
    EngineSingletons(const EngineSingletons&) = delete;
    EngineSingletons& operator=(const EngineSingletons&) = delete;
};

// The sound tables come from the table archive.
int32_t ReadSoundTable(const char* name, uint32_t* size) { return ReadTableArchiveFile(name, size) ? 1 : 0; }

// RunClient calls this before it reads the command line and opens the window, so a file error met
// in those steps already has its log callback.
void InstallEngineHooks() {
    SetFileErrorCallback(WriteClientLog);
    SetArchiveHeaderNames(DefaultArchiveHeaderNames());
    SetArchiveDataNames(nullptr);  // the client's own record file names
    SetTableReadCallback(ReadSoundTable);
    SetSoundEffectPackPath("data\\effect\\EFFECT.SPP");
    SetModelPartVisibilityTest(IsModelPartInView);
    desktop_parts::InstallToolkitHooks();
    SetEffectFileArchive(kEffectArchive);
}

// What the shared services tell the world and the windows (the characters
// install the log lines' speaker queries with their manager).
void InstallServiceHooks() {
    InstallSoundOptionHooks();
    InstallLogoutRequests();
    InstallServerChangeView();
    InstallSessionViews();
    InstallLobbyEmblemSender();
}

platform::AcceleratorTable MainAccelerators() {
    // FVIRTKEY makes the letters virtual-key codes instead of characters, so, as in Win32, the
    // state of Caps Lock does not matter.
    constexpr uint8_t kCtrl = platform::FVIRTKEY | platform::FCONTROL;
    return platform::AcceleratorTable({{kCtrl, 'V', kAcceleratorPaste},
                                       {kCtrl, 'C', kAcceleratorCopy},
                                       {kCtrl, 'X', kAcceleratorCut}});
}

// Keeps the window within the screen: a windowed size larger than the
// screen falls back to 1024 x 768.
void FitWindowSizeToScreen() {
    SettingsBlock& s = GetClientSettings().block;
    platform::Rect screen = platform::GetWindowSystem().ScreenRect();
    // One side too large resets both: 1280 x 1024 on a 1280 x 800 screen becomes 1024 x 768. A
    // size equal to the screen is kept. The new size goes into the settings block itself, where
    // RunClient reads it for InitInstance.
    if (!(s.SettingsFlags & kSettingsFullScreenOn) && (screen.Width() < s.WinX || screen.Height() < s.WinY)) {
        s.WinX = 1024;
        s.WinY = 768;
    }
    // Comes after the fallback, so that the wide-screen flag is worked out from the size the
    // window will really get.
    if (s.SettingsFlags & kSettingsFullScreenOn) {
        UpdateWideScreenFlag(s.FullX, s.FullY);
    } else {
        UpdateWideScreenFlag(s.WinX, s.WinY);
    }
}

int RunMessageLoop(const ClientRunOptions& options) {
    platform::WindowSystem& ws = platform::GetWindowSystem();
    platform::Message msg;
    // Gives msg its first value for the loop condition without taking anything from the queue. A
    // quit message that is already waiting ends the loop before any frame runs.
    ws.PeekMessage(msg, {}, 0, 0, platform::PM_NOREMOVE);
    uint64_t frames = 0;
    while (msg.message != platform::WM_QUIT) {
        if (platform::TerminationRequested()) {
            // A termination signal ends the client like a close of its window.
            platform::ClearTerminationRequest();
            // The request was cleared before this post, so one signal gives one WM_CLOSE rather
            // than another on each turn of the loop.
            ShellState& shell = GetShellState();
            if (shell.mainWindow) ws.PostMessage(shell.mainWindow, platform::WM_CLOSE, 0, 0);
        }
        // Messages go first: a frame runs when the queue is found empty, one frame a turn, so a
        // long run of messages holds the frames back.
        if (ws.PeekMessage(msg, {}, 0, 0, platform::PM_REMOVE)) {
            if (msg.message == platform::WM_QUIT) break;
            DispatchLoopMessage(msg);
        } else {
            platform::web::PumpBrowserViews();
            FrameTick();
            if (options.afterFrame) options.afterFrame(++frames);
        }
    }
    return static_cast<int>(msg.wParam);
}

}  // namespace

void DispatchLoopMessage(const platform::Message& msg) {
    platform::WindowSystem& ws = platform::GetWindowSystem();
    // Built at the first message and kept for all later ones.
    static const platform::AcceleratorTable accelerators = MainAccelerators();
    // A matched accelerator ends here. Translating it as well would also produce a control
    // character, such as 0x16 for Ctrl+V, for the focused window.
    if (ws.TranslateAccelerator(GetShellState().mainWindow, accelerators, msg)) return;
    ws.TranslateMessage(msg);
    ws.DispatchMessage(msg);
}



int RunClient(const std::vector<std::u16string>& args, const ClientRunOptions& options) {
    // Drops what an earlier run in the same process left behind; a shutdownDone still set, for
    // example, would skip the shutdown at the end.
    GetShellState() = ShellState{};
    // A local object, so each return below releases the singletons too, and at the normal end they
    // outlive ShutdownClient.
    EngineSingletons singletons;
    InstallEngineHooks();
    InstallServiceHooks();

    ShellState& shell = GetShellState();
    // FindRunningClient compares both names and RegisterMainWindowClass registers the class name,
    // so they are set ahead of either call.
    shell.caption = kCaption;
    shell.className = kClassName;
    SetClientLogCaption(shell.caption);

    // Checked before the settings and the window are touched: a second start just brings the
    // running client forward and ends with 0.
    if (FindRunningClient()) return 0;

    ParseCommandLine(args);
    if (!shell.handOverSeen) {
        platform::MessageBox(kStartFromLauncherText, shell.caption, platform::MB_TOPMOST | platform::MB_ICONERROR);
        return 0;
    }

    // Follows ParseCommandLine, which supplies both the account id used here and the settings
    // path.
    InitClientSettings(shell.launcher.accountId);
    RegisterMainWindowClass();
    FitWindowSizeToScreen();
    const SettingsBlock& s = GetClientSettings().block;
    if (!InitInstance(kMainWindowStyle, s.WinX, s.WinY, false)) return 0;

    GetFrameTimer().Reset();
    StartFrameClock();
    int exitCode = RunMessageLoop(options);
    // Covers a loop that ended without the shutdown having run; if closing the window already did
    // it, it is not repeated.
    if (!shell.shutdownDone) ShutdownClient(0, nullptr);
    return exitCode;
}

// Searches in two stages: first a window of the client's class by direct lookup, then the children
// of the top-level windows, which finds a client that is embedded in another window. In the second
// stage the caption has to match as well, and the class may also be the streaming host's.
bool FindRunningClient() {
    platform::WindowSystem& ws = platform::GetWindowSystem();
    const ShellState& shell = GetShellState();
    std::optional<platform::RemoteWindow> found = ws.FindWindow(shell.className);
    if (!found) {
        ws.EnumWindows([&](const platform::RemoteWindow& top) {
            ws.EnumChildWindows(top, [&](const platform::RemoteWindow& child) {
                // Caption and class are compared by their first 100 characters, so a shell caption
                // longer than that would not match here.
                const std::u16string caption = child.Caption().substr(0, 100);
                const std::u16string cls = child.ClassName().substr(0, 100);
                if (caption == shell.caption && (cls == shell.className || cls == kStreamingHostClass)) {
                    found = child;
                    // False stops the walk over the children; the outer callback then sees that
                    // found is set and stops the walk over the top-level windows too.
                    return false;
                }
                return true;
            });
            return !found;
        });
    }
    if (!found) return false;
    ws.RequestRestoreAndForeground(*found);
    return true;
}

void ParseCommandLine(const std::vector<std::u16string>& args) {
    ShellState& shell = GetShellState();
    CommandLine line = ParseCommandLineArgs(args);
    shell.exePath = line.exePath;
    shell.handOverSeen = line.handOverSeen;
    shell.openPartnerCatalog = line.partnerCatalog;
    shell.launcher = line.launcher;
    if (!line.basePath.empty()) SetBaseDirectory(line.basePath.c_str());
    // The "/path" value wins. Without it a base directory set earlier stays, and an empty one
    // falls back to the program's own directory.
    if (GetBaseDirectory().empty()) SetBaseDirectory(shell.exePath.c_str());
    // Read back after the fallback, since both file paths are built on it: a base of D:\game gives
    // D:\game\vyr.ini.
    const std::string base = GetBaseDirectory();
    shell.serverListPath = base + "\\server.lst";
    shell.settingsPath = base + "\\vyr.ini";
    SetSettingsPath(shell.settingsPath);
    SettingsStore::Init(nullptr, "vyrwnd");
}

bool RegisterMainWindowClass() {
    platform::WindowClass wc;
    wc.name = GetShellState().className;
    // Without CS_DBLCLKS a quick second press would arrive as a plain button-down;
    // CDesktop::OnOwnMouse accepts the double-click message as a press.
    wc.style = platform::CS_DBLCLKS;
    wc.proc = MainWndProc;
    return platform::GetWindowSystem().RegisterClass(wc);
}

// The paths are in the system ANSI page, not the client code page that
// WriteClientLogF widens with, so they are widened here.
static void WriteAnsiPathToClientLog(const std::string& path) {
    const std::u16string wide = platform::MultiByteToWide(platform::kCodePageAnsi, path).text;
    WriteClientLog(wide.c_str(), 1, 0);
}

// Logs the directories that ParseCommandLine stored, so it belongs after that call.
void LogBootDirectories() {
    const ShellState& shell = GetShellState();
    WriteClientLogF(1, 0, "%s", "\n");
    WriteClientLogF(1, 0, "%s", "[boot dir]\n");
    WriteAnsiPathToClientLog(shell.exePath);
    WriteClientLogF(1, 0, "%s", "\n");
    WriteClientLogF(1, 0, "%s", "[resource dir]\n");
    WriteAnsiPathToClientLog(GetBaseDirectory());
    WriteClientLogF(1, 0, "%s", "\n");
    WriteClientLogF(1, 0, "%s", "\n");
    WriteChatLogBootMark();
    WriteJobChatLogBootMark();
}

int32_t LoadTextTable(int32_t archive, const char* name) {
    // Held to the end of the function, because the file's bytes sit in the shared read buffer and
    // may be parsed from there twice.
    LockKeeper_Load load;
    uint32_t size = 0;
    // A failed read leaves before the Container lock and before any change to the table, so the
    // texts loaded earlier stay in use.
    if (!ReadArchiveFileToBuffer(archive, name, &size)) return 0;
    LockKeeper_Container container;
    CTextTable& table = GetTextTable();
    table.Load(GetReadBuffer(), size);
    // The table names its own code page. The first load, made under the page set so far, serves to
    // find this text; the same bytes are then loaded again under the named page. When the text is
    // empty the first load stands.
    std::u16string codePage = LookupTextF("CLIENT_DATA_CODE_PAGE");
    if (!codePage.empty()) {
        SetClientCodePage(static_cast<uint32_t>(TextToInt(codePage)));
        table.Load(GetReadBuffer(), size);
    }
    // These three take their values from the table, so they wait for the final load; after the
    // first one they could pick up texts read in the wrong code page.
    FillTextCaches();
    desktop_parts::SetToolkitTexts();
    ApplyLocalSystemSwitches();
    return 1;
}

namespace {

// The menus and labels the client's modules keep from the text table, in
// the order they are filled.
constexpr void (*kTextCacheFillers[])() = {
    BuildGolemListMenu,           // golem search list menu
    InitFriendMenuTexts,          // party, friend, ring, block, bond, team and partner rows
    ResolveRightMenuTexts,        // possession, ride and option sub-menus
    BuildSkillTargetTexts,        // skill targets by type and area
    BuildGolemHockCategoryMenu,   // the three golem category tables
    BuildGolemCategoryMenu,
    BuildStallCategoryNames,
    BuildJobNameTable,            // job, race, creation comment, rise status and main tooltip texts
    InitRecruitTypeMenu,          // recruitment types
    ResolveCharaStateTexts,       // character state names
    InitMinigameTypeMenu,         // minigame types
    [] { CEmotionManager::Instance().RebuildCommandList(); },  // emotion and action command names
    BuildDemPartKindNames,        // DEM part kinds
};

}  // namespace

void FillTextCaches() {
    for (auto fill : kTextCacheFillers) fill();
}

int32_t AlarmIntervalFromMinutes(int32_t minutes) {
    if (minutes <= 0) return 0;
    // Limited before the multiplication, so the product cannot overflow: INT32_MAX / 60000 is
    // 35791, so 40000 minutes give 35791 * 60000 = 2147460000 ms.
    return std::min(minutes, INT32_MAX / kAlarmMsPerMinute) * kAlarmMsPerMinute;
}


void ApplyLocalSystemSwitches() {
    // Back to the defaults first, so a field that is not assigned below does not keep a value from
    // the previous table.
    g_switches = LocalSystemSwitches{};
    g_switches.shopItemIconChange = SwitchOn("LOCAL_SYSTEM_CHGSHOPITEMICON_ENABLE");
    g_switches.alarmTimer = SwitchOn("LOCAL_SYSTEM_ENABLE_ALARM_TIMER");
    // The minutes count only while the switch is on: 30 minutes then give 1800000 ms, and with the
    // switch off the interval is 0.
    GetShellState().alarmInterval =
        g_switches.alarmTimer ? AlarmIntervalFromMinutes(TextToInt(LookupTextF("LOCAL_SYSTEM_ALARM_TIMER_MINUTE"))) : 0;
    g_switches.kphLogin = SwitchOn("LOCAL_SYSTEM_KPH_LOGIN_ENABLE");
    g_switches.guestId = SwitchOn("GAME_GUESTID_ENABLE");
    g_switches.singleSignOn = SwitchOn("LOCAL_SYSTEM_SINGLESIGNON_ENABLE");
    g_switches.virtualKeyboard = SwitchOn("LOCAL_SYSTEM_VIRTUAL_KEYBOARD_ENABLE");
    // The low byte is kept and read as signed: 200 becomes -56 and ends as country 0, as 6 does,
    // while 258 keeps its low byte 2 and passes.
    auto country = static_cast<int8_t>(TextToInt(LookupTextF("LOCAL_SYSTEM_COUNTRY")) & 0xFF);
    g_switches.country = (country < 0 || country > 5) ? 0 : static_cast<uint8_t>(country);
    g_switches.npcGraphDraw = SwitchOn("LOCAL_SYSTEM_NPCGRAPH_DRAW_ON");
    g_switches.kphSingleSignOn = SwitchOn("LOCAL_SYSTEM_KPH_SINGLESIGNON_ENABLE");
    g_switches.newYear = SwitchOn("LOCAL_SYSTEM_NEWYEAR_ENABLE");
}

// Picks a face, a size and a bitmap flag for each of the four slots, writes faces and flags back
// to the settings block and then creates the slots. The settings and the text table have to be
// loaded by then.
void CreateFonts() {
    SettingsBlock& s = GetClientSettings().block;
    std::u16string faces[4];
    bool bitmap[4];
    bool anyMissing = false;
    for (int i = 0; i < 4; ++i) {
        const char16_t* stored = s.fontname[i];
        if (stored[0] != 0) {
            faces[i] = stored;
            bitmap[i] = s.OptionValues[i] != 0;
        } else {
            faces[i] = LookupTextF("FONT_DEFAULT_%d", i);
            // Last resort for a slot with neither a stored face nor a default in the table; the
            // installed check below covers this face too.
            if (faces[i].empty()) faces[i] = kFallbackFontFace;
            bitmap[i] = TextToInt(LookupTextF("FONT_DEFAULT_BITMAP_%d", i)) > 0;
        }
        if (!vanta::IsFontInstalled(faces[i])) anyMissing = true;
    }
    // One missing face moves all four slots to the substitutes, even those whose face is
    // installed. A substitute that is missing as well gives way to the fallback face, drawn as a
    // bitmap font.
    if (anyMissing) {
        for (int j = 0; j < 4; ++j) {
            faces[j] = LookupTextF("FONT_SUB_%d", j);
            bitmap[j] = TextToInt(LookupTextF("FONT_SUB_BITMAP_%d", j)) > 0;
            if (!vanta::IsFontInstalled(faces[j])) {
                faces[j] = kFallbackFontFace;
                bitmap[j] = true;
            }
        }
    }
    int32_t sizes[4] = {10, 12, 14, 16};
    for (int i = 0; i < 4; ++i) {
        std::u16string size = LookupTextF("LOCAL_FONTSZ_%d", i);
        // A size in the table overrides the built-in one slot by slot: "15" for slot 2 replaces 14
        // and leaves the others alone.
        if (!size.empty()) sizes[i] = TextToInt(size);
        std::u16string face = faces[i].substr(0, 255);
        // Clears the whole array first, or the tail of a longer old name would stay behind the new
        // one; the cut to 255 characters bounds the copy.
        std::fill(std::begin(s.fontname[i]), std::end(s.fontname[i]), u'\0');
        std::copy(face.begin(), face.end(), s.fontname[i]);
        // With face and flag stored, the next call takes them from the settings and does not ask
        // the table for its defaults.
        s.OptionValues[i] = bitmap[i] ? 1 : 0;
    }
    vanta::CreateFontSlots(faces, sizes, bitmap);
}
