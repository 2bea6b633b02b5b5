// The desktop start-up and the hooks the client installs in the UI toolkit.
#include <array>
#include <string>

#include "app/desktop/desktop.h"
#include "services/settings/client_settings.h"
#include "services/shell_state.h"
#include "core/text/text_table.h"
#include "core/ui/ui_sprite.h"
#include "engine3d/image_draw.h"
#include "engine3d/primitives.h"
#include "game/slash_commands.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "ui/framework/client_image_groups.h"
#include "ui/framework/icon_image.h"
#include "ui/framework/interface_slash_commands.h"
#include "ui/framework/number_image.h"
#include "ui/toolkit/cand_list.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_list.h"
#include "ui/toolkit/ctrl_slider.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/imm_wnd.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "ui/toolkit/ui_state.h"
#include "windows/guide/speech_balloons.h"

namespace desktop_parts {

namespace {

constexpr int32_t kDrawPrimKind = 5;
constexpr int32_t kCandidateWindowId = 11;
constexpr intptr_t kInsertTopmost = -1;
constexpr uint32_t kDefaultTipTextColour = 0xffffffff;
constexpr uint32_t kValueTextColour = 0xff86411f;
constexpr uint32_t kLabelColour = 0xffc0c0c0;
constexpr uint32_t kLabelColour2 = 0xffcfc0c0;
constexpr uint32_t kLabelReplacement = 0xff5a280f;
constexpr uint32_t kListFocusedColour = 0xe0cbc9ca;
constexpr uint32_t kListUnfocusedColour = 0xb0659ce1;
// Pixels a text drawn with the extra-spacing flag adds at every line break.
constexpr int32_t kExtraLineSpacing = 3;

// Caption icon pictures of the normal and the slim frame, in the toolkit's
// order: help, second help, pass-through off and on, type 8, type 9, type 4, close.
constexpr std::array<int32_t, vanta::kCaptionIconImages> kNormalCaptionIcons = {2487, 169, 177, 181,
                                                                               185,  173, 137, 165};
constexpr std::array<int32_t, vanta::kCaptionIconImages> kSlimCaptionIcons = {2483, 145, 153, 157,
                                                                             129,  149, 137, 133};
constexpr int32_t kScrollBarLargeImages = 97;
constexpr int32_t kScrollBarSmallImages = 105;
constexpr int32_t kSliderImages = 94;
constexpr int32_t kTabPageImage = 1078;

CDrawPrim* g_drawPrim = nullptr;
CCandList g_candidateList;
bool g_gripHovered = false;
bool g_gripCursorShown = false;

bool SnapEnabled() { return IsWindowSnapEnabled() != 0; }

// The pointer over a window's size grip shows the sizing cursor for that frame.
void GripHover(int32_t) {
    g_gripHovered = true;
    if (g_gripCursorShown) return;
    platform::GetWindowSystem().SetCursorShape(platform::SystemCursor::kSizeNwse);
    g_gripCursorShown = true;
}

void CreateDrawPrim() {
    if (g_drawPrim) return;
    g_drawPrim = new CDrawPrim();  // owned by the draw-object list, deleted at exit
    g_drawPrim->Setup(kDrawPrimKind);
}

// The icon manager joins the draw objects with its first picture, after the
// device's first restore: its world icon list (the ground items' icons) is
// made here as that restore would have made it.
void RestoreIconManager() {
    CIconManager& icons = CIconManager::Instance();
    if (!icons.WorldIcons().IsCreated()) icons.RestoreDeviceObjects();
}

void CreateCandidateList(CDesktop& desktop) {
    if (g_candidateList.IsCreated()) return;
    if (!g_candidateList.Create(nullptr, 0, vanta::Rect{80, 200, 240, 440}, &desktop, kCandidateWindowId)) return;
    g_candidateList.SetWindowPos(kInsertTopmost, 0, 0, 0, 0, vanta::kNoSize | vanta::kNoMove | vanta::kNoActivate);
    vanta::CIMMWnd::SetCandidateWindow(&g_candidateList);
}

}  // namespace

CDrawPrim* GetDrawPrim() { return g_drawPrim; }

void InstallToolkitHooks() {
    vanta::SetGripHoverCallback(GripHover);
    vanta::SetHelpCallback(HelpIconCallback);
    vanta::SetSnapEnabledCallback(SnapEnabled);
    vanta::SetCaptionIconImageIds(0, kNormalCaptionIcons);
    vanta::SetCaptionIconImageIds(1, kSlimCaptionIcons);
    vanta::SetScrollBarImageBases(kScrollBarLargeImages, kScrollBarSmallImages);
    vanta::SetSliderImageBase(kSliderImages);
    vanta::SetTabPageImageId(kTabPageImage);
}

void SetToolkitTexts() { vanta::SetGripToolTipText(LookupTextF("GAME_WINDOW_TIP_SIZECHANGE")); }

void BeginGripHoverFrame() { g_gripHovered = false; }

void EndGripHoverFrame() {
    if (g_gripHovered || !g_gripCursorShown) return;
    platform::GetWindowSystem().SetCursorShape(platform::SystemCursor::kArrow);
    g_gripCursorShown = false;
}

void StartDesktop() {
    CreateDrawPrim();
    RestoreIconManager();
    LoadUiSprites(true);
    vanta::LoadFrameImageSets();
    LoadClientImageGroups();
    LoadBalloonFrameSets();
    vanta::SetToolTipFrameSet(&DefaultBalloonFrameSet());
    RegisterSlashCommand(u"/ssmode", ToggleScreenshotMode);
    RegisterInterfaceSlashCommands();
    CDesktop& desktop = GetDesktop();
    desktop.SetRect(GetShellState().clientRect);
    desktop.SetCreated(true);
    if (vanta::CToolTip* tip = desktop.ToolTip()) tip->SetTextColor(kDefaultTipTextColour);
    vanta::SetDefaultStaticTextColour(kValueTextColour);
    CreateCandidateList(desktop);
    desktop.SetToolTipsEnabled((GetClientSettings().block.SettingsFlags & kSettingsToolTip) == 0);
    UINumberImage::Load();
    ResetUiFadeColours();
    ResetUiColours();
}

void ResetUiFadeColours() { vanta::SetListSelectionColours(kListFocusedColour, kListUnfocusedColour); }

void ResetUiColours() {
    vanta::SetColourSubstitution(1, kLabelColour, kLabelColour2, kLabelReplacement);
    vanta::AddNoShadowColor(kValueTextColour);
    vanta::AddNoShadowColor(kLabelReplacement);
    vanta::GetUIState().extraLineSpacing = kExtraLineSpacing;
}

void SetDesktopToolTipsEnabled(bool on) {
    CDesktop& desktop = GetDesktop();
    if (desktop.IsCreated()) desktop.SetToolTipsEnabled(on);
}

void SetImeDefaults() {
    vanta::CIMMWnd::SetInputMode(0, 1, 0, 0);
    // Native full-width romaji input (25) with phrase prediction.
    constexpr uint32_t kConversion = platform::IME_CMODE_NATIVE | platform::IME_CMODE_FULLSHAPE | platform::IME_CMODE_ROMAN;
    vanta::CIMMWnd::SetConversionMode(kConversion, platform::IME_SMODE_PHRASEPREDICT);
}

void DestroyCandidateList() {
    vanta::CCtrlBase* previous = vanta::CIMMWnd::SetCandidateWindow(nullptr);
    if (previous != &g_candidateList) vanta::CIMMWnd::SetCandidateWindow(previous);
    if (g_candidateList.IsCreated()) g_candidateList.Destroy();
}

}  // namespace desktop_parts
