/*
 * Collects the inputs and markers asked for, watches the player's keys and mouse, and reports once
 * when everything requested is done. Requests append codes to the manager and set the row position
 * in the window; the desktop's mouse observer feeds OnMouse, which gathers wheel and drag
 * progress. Update runs the timers down, copies the wheel total to the manager and only then
 * checks the inputs. Success sends the message and starts a half second in which the row stays
 * lit, after which the inputs are cleared and chat is enabled. Draw reads the same state and loads
 * key pictures when they are first needed.
 */
#include "windows/login/tutorial_guide.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "services/desktop_view.h"
#include "services/device_resource_hooks.h"
#include "services/input_snapshot.h"
#include "core/thread/frame_timer.h"
#include "engine3d/image_draw.h"
#include "platform/window/messages.h"
#include "session/game_send.h"
#include "windows/login/system_windows.h"
#include "windows/social/chat_input.h"

using vanta::Rect;

namespace {

constexpr uint32_t kTutorialGuidePinnedExStyle = 8;
constexpr uint32_t kTutorialGuideVisibleStyle = 0x10000000;
constexpr ArchiveId kTutorialGuidePictureArchive = 11;
constexpr int32_t kTutorialGuideFrameFirstSprite = 3008;
constexpr int32_t kSymbolFirstSprite = 3017;
constexpr int32_t kArrowSprite = 3020;
constexpr int32_t kMarkerKinds = 5;
constexpr int32_t kRowAboveBottom = 200;
constexpr int32_t kRowGap = 2;
// A standard wheel notch is 120, so this is five notches in one direction.
constexpr int32_t kTutorialGuideWheelStep = 600;
// Codes up to this one count as mouse buttons, which is what ties them to the drag flag.
constexpr int32_t kLastMouseButton = 4;
constexpr double kIdleSeconds = 1.0;
constexpr double kDragSeconds = 1.0;
constexpr double kCompletionSeconds = 0.5;
constexpr float kDegree = 0.017453292f;
constexpr uint32_t kTutorialGuideWhite = 0xFFFFFFFF;
constexpr int32_t kTutorialPlace = 5;

dxMHTexCache LoadPicture(const std::string& name) {
    return dxMHTexCache::LoadColorKeyed(kTutorialGuidePictureArchive, name, false);
}

// Gives null both for an empty handle and for a cache object whose texture did not load, so
// callers need a single test before drawing. The pointer leads into the cache object and is used
// only within the current draw.
const dxTexture* TextureOf(const dxMHTexCache& handle) {
    const dxTexCacheObj* object = handle.Get();
    return object != nullptr && object->texture.GetTexture() != nullptr ? &object->texture : nullptr;
}

void DrawAtOwnSize(const dxTexture& t, int32_t x, int32_t y) {
    const int32_t w = static_cast<int32_t>(t.width);
    const int32_t h = static_cast<int32_t>(t.height);
    DrawTextureStretched(t.GetTexture(), w, h, ImageRect{0, 0, w, h},
                         FloatRect{static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + w),
                                   static_cast<float>(y + h)},
                         0.0f, kTutorialGuideWhite, 0.0f, false, false);
}

// The server's values can be any 32-bit numbers: the arrow's centre is kept
// within the integers.
int32_t ClampToInt(double v) {
    // Both limits are exact in a double, so the clamped value fits and the cast cannot overflow.
    return static_cast<int32_t>(std::clamp(v, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

bool IsWheelCode(int32_t code) { return code >= kTutorialWheelUp && code <= kTutorialWheelEither; }

// Wheel up needs +600 and wheel down -600. For the either code the sign is ignored, so a total of
// -600 satisfies it too.
bool WheelSatisfied(int32_t code, int32_t total) {
    if (code == kTutorialWheelUp) return total >= kTutorialGuideWheelStep;
    if (code == kTutorialWheelDown) return total <= -kTutorialGuideWheelStep;
    return std::abs(total) >= kTutorialGuideWheelStep;
}

}  // namespace

// Manager.
CTutorialMng& CTutorialMng::Instance() {
    static CTutorialMng manager;
    return manager;
}

// The loop does not stop at the first unsatisfied input, because DrawKeyRow lights each key from
// its own flag and all flags must be refreshed. Wheel codes are judged by the running total, all
// others by whether the key is down now, so keys have to be held together.
bool CTutorialMng::CheckInputs() {
    if (!active || inputs.empty()) return false;
    bool all = true;
    for (auto& [code, satisfied] : inputs) {
        satisfied = IsWheelCode(code) ? WheelSatisfied(code, wheelTotal) : IsKeyDown(code) == 1;
        all = all && satisfied;
    }
    return all;
}

bool CTutorialMng::HasMouseButtonInput() const {
    for (const auto& input : inputs) {
        if (input.first <= kLastMouseButton) return true;
    }
    return false;
}

// Window.
CTutorialGuideWnd& CTutorialGuideWnd::Instance() {
    static CTutorialGuideWnd window;
    return window;
}

CTutorialGuideWnd::~CTutorialGuideWnd() {
    if (IsCreated()) DestroyCtrl();
}

void CTutorialGuideWnd::LoadPlusAndDrag() {
    plus_ = LoadPicture("plus.png");
    plusLit_ = LoadPicture("plus_on.png");
    drag_ = LoadPicture("drag.png");
    dragLit_ = LoadPicture("drag_on.png");
}

// The range check guards the two 256-entry arrays. Code 65, for example, loads key_65.png and
// key_on_65.png into entry 65.
void CTutorialGuideWnd::LoadKey(int32_t code) {
    if (code <= 0 || code > 255) return;
    const size_t k = static_cast<size_t>(code);
    keys_[k] = LoadPicture("key_" + std::to_string(code) + ".png");
    keysLit_[k] = LoadPicture("key_on_" + std::to_string(code) + ".png");
}

int32_t CTutorialGuideWnd::OnCreate() {
    // This is only the default place, centred and 200 above the bottom edge. RequestTutorialInputs
    // sets its own position after opening, which replaces it.
    if (vanta::CCtrlBase* desktop = GetDesktop()) {
        rowX = desktop->Width() / 2;
        rowY = desktop->Height() - kRowAboveBottom;
    }
    LoadPlusAndDrag();
    for (int32_t i = 0; i < 9; ++i) vanta::LookupUiSpriteImage(kTutorialGuideFrameFirstSprite + i, &frame_.images[i]);
    // The middle one of the nine images is emptied after the loop has filled it, so frame markers
    // are drawn without it.
    frame_.images[4] = vanta::ImageRecord{};
    for (int32_t i = 0; i < 3; ++i) {
        vanta::LookupUiSpriteImage(kSymbolFirstSprite + i, &symbols_[static_cast<size_t>(i)]);
    }
    vanta::LookupUiSpriteImage(kArrowSprite, &arrow_);
    wheelTotal = 0;
    wheelIdle = 0;
    completionTimer = 0;
    return CCtrlDialog::OnCreate();
}

// The drag flag is cleared on every message and only a mouse move can set it again, so a button or
// wheel message withdraws it until the next move. The position arguments are not used.
int32_t CTutorialGuideWnd::OnMouse(uint32_t message, int32_t, int32_t, uint64_t wParam, int64_t) {
    dragSatisfied = 0;
    if (message == platform::WM_MOUSEMOVE) {
        // Each move adds the length of the current frame, so with one move per frame of 0.02
        // seconds about fifty moves make up the required second.
        dragTime += GetFrameDeltaTime();
        dragIdle = kIdleSeconds;
        if (dragTime >= kDragSeconds) dragSatisfied = 1;
    } else if (message == platform::WM_MOUSEWHEEL) {
        // The wheel distance is the signed high word of wParam: 0xFF88 there becomes -120. Without
        // the 16-bit cast it would read as a large positive number.
        const int32_t delta = static_cast<int16_t>((wParam >> 16) & 0xFFFF);
        // Turning the other way starts a new count. A total of 240 followed by -120 gives -120,
        // not 120.
        if ((delta > 0 && wheelTotal < 0) || (delta < 0 && wheelTotal > 0)) wheelTotal = 0;
        wheelTotal += delta;
        wheelIdle = kIdleSeconds;
    }
    return 1;
}

// The timers run first so that stale drag and wheel progress is dropped before the inputs are
// judged in the same frame.
int32_t CTutorialGuideWnd::Update() {
    CTutorialMng& mng = CTutorialMng::Instance();
    const double d = GetFrameDeltaTime();
    // The inputs outlive the success message until this timer ends, so that the row can be shown
    // fully lit. Only then is the chat input enabled.
    if (completionTimer > 0) {
        completionTimer -= d;
        if (completionTimer <= 0) {
            completionTimer = 0;
            mng.inputs.clear();
            mng.wheelTotal = 0;
            SetChatInputEnabled(1);
        }
    }
    // A second without a mouse move discards the collected drag time, so short moves with long
    // pauses do not add up.
    if (dragIdle > 0) {
        dragIdle -= d;
        if (dragIdle <= 0) {
            dragSatisfied = 0;
            dragTime = 0;
            dragIdle = 0;
        }
    }
    if (wheelIdle > 0) {
        wheelIdle -= d;
        if (wheelIdle < 0) {
            wheelIdle = 0;
            wheelTotal = 0;
        }
    }
    mng.wheelTotal = wheelTotal;
    // The drag flag matters only if a mouse button is among the inputs. While the drag is
    // outstanding, CheckInputs is not called and the satisfied flags keep their last values.
    const bool waitingForDrag = mng.HasMouseButtonInput() && mng.mouseDrag && !dragSatisfied;
    // The timer test keeps the message from being sent again while the finished inputs are still
    // on display. Afterwards the list is empty and CheckInputs returns false.
    if (completionTimer <= 0 && !waitingForDrag && mng.CheckInputs()) {
        SendTutorialGuide();
        completionTimer = kCompletionSeconds;
    }
    return CCtrlDialog::Update();
}

void CTutorialGuideWnd::DrawMarkers() {
    // The map is ordered by id, so where markers overlap the higher id is drawn on top.
    for (const auto& [id, m] : markers) {
        if (m.kind == 0) {
            if (!arrow_.texture) continue;
            const int32_t w = arrow_.source.Width();
            const int32_t h = arrow_.source.Height();
            // The arrow is shortened by cutting its source from the left: for a sprite 100 wide
            // and a length of 40, only the rightmost 40 columns are drawn. A longer request is
            // limited to the sprite's width. The stored position is the arrow's centre, hence the
            // half lengths on both sides.
            const int32_t a = std::clamp(m.a, 0, w);
            ImageRecord part = arrow_;
            part.source.left = arrow_.source.right - a;
            part.width = a;
            ::DrawImageStretched(part,
                                 FloatRect{static_cast<float>(m.x - a / 2), static_cast<float>(m.y - h / 2),
                                           static_cast<float>(m.x + a / 2), static_cast<float>(m.y + h / 2)},
                                 0.0f, kTutorialGuideWhite, m.angle, false, false);
        } else if (m.kind == 1) {
            vanta::DrawFrameImages(this, m.x, m.y, m.x + m.a, m.y + m.b, frame_, kTutorialGuideWhite, false, 1);
        } else {
            // Kinds 2 to 4 map to symbols 0 to 2. AddTutorialMarker refuses kinds outside 0 to 4,
            // which keeps this index in range.
            const vanta::ImageRecord& symbol = symbols_[static_cast<size_t>(m.kind - 2)];
            if (!symbol.texture) continue;
            vanta::DrawImageStretched(symbol, m.x, m.y, m.x + symbol.source.Width(), m.y + symbol.source.Height(),
                                      1.0f, kTutorialGuideWhite);
        }
    }
}

void CTutorialGuideWnd::DrawKeyRow() {
    const CTutorialMng& mng = CTutorialMng::Instance();
    int32_t x = rowX;
    const int32_t y = rowY;
    for (size_t i = 0; i < mng.inputs.size(); ++i) {
        const auto [code, satisfied] = mng.inputs[i];
        // During the completion time every key is lit, even if the player has already let go.
        const bool lit = satisfied != 0 || completionTimer > 0;
        const size_t k = static_cast<size_t>(code);
        // Pictures are loaded only while reloadTextures is set, and Draw clears it afterwards. A
        // missing picture is thus not looked for again in each frame.
        if ((keys_[k].IsEmpty() || keysLit_[k].IsEmpty()) && reloadTextures) LoadKey(code);
        const dxTexture* key = TextureOf(lit ? keysLit_[k] : keys_[k]);
        int32_t step = 0;
        if (TextureOf(keys_[k]) != nullptr && TextureOf(keysLit_[k]) != nullptr && key != nullptr) {
            const int32_t kw = static_cast<int32_t>(key->width);
            const int32_t kh = static_cast<int32_t>(key->height);
            int32_t keyX = x;
            step = kw;
            const dxTexture* drag = TextureOf(lit && dragTime > 0 ? dragLit_ : drag_);
            const bool dragged = code <= kLastMouseButton && mng.mouseDrag && drag != nullptr;
            if (dragged) {
                const int32_t dw = static_cast<int32_t>(drag->width);
                DrawAtOwnSize(*drag, x, y);
                // Centres the key on the wider drag picture: with widths 60 and 40 the key moves
                // right by 10, and the row then advances by 60. The key is drawn second so that it
                // lies over the drag picture.
                keyX += dw / 2 - kw / 2;
                step = dw;
            }
            DrawAtOwnSize(*key, keyX, y);
            drawnKeys.push_back(DrawnKey{code, Rect{keyX, y, keyX + kw, y + kh}, lit, dragged});
        }
        x += step + kRowGap;
        if (i + 1 == mng.inputs.size()) break;
        // A plus takes its lit state from the key to its left.
        if (const dxTexture* plus = TextureOf(lit ? plusLit_ : plus_)) {
            DrawAtOwnSize(*plus, x, y);
            const int32_t pw = static_cast<int32_t>(plus->width);
            drawnPlus.push_back(Rect{x, y, x + pw, y + static_cast<int32_t>(plus->height)});
            x += pw + kRowGap;
        }
    }
}

void CTutorialGuideWnd::Draw() {
    drawnKeys.clear();
    drawnPlus.clear();
    DrawMarkers();
    if (!CTutorialMng::Instance().inputs.empty()) DrawKeyRow();
    // Cleared even when no row was drawn; AddTutorialKey and RestoreTextures set it again.
    reloadTextures = 0;
}

void CTutorialGuideWnd::ReleaseTextures() {
    for (dxMHTexCache& t : keys_) t.Release();
    for (dxMHTexCache& t : keysLit_) t.Release();
    plus_.Release();
    plusLit_.Release();
    drag_.Release();
    dragLit_.Release();
}

// Only the plus and drag pictures are loaded at once. Key pictures wait for the next DrawKeyRow,
// which loads just those of the requested codes.
void CTutorialGuideWnd::RestoreTextures() {
    if (plus_.IsEmpty() || plusLit_.IsEmpty() || drag_.IsEmpty() || dragLit_.IsEmpty()) LoadPlusAndDrag();
    reloadTextures = 1;
}

// Closing drops unfinished inputs without telling the server. Chat must be enabled here because
// Update, which otherwise does it, no longer gets to finish the request.
void CTutorialGuideWnd::OnClose() {
    ReleaseTextures();
    CTutorialMng& mng = CTutorialMng::Instance();
    mng.inputs.clear();
    mng.wheelTotal = 0;
    SetChatInputEnabled(1);
    markers.clear();
    CCtrlDialog::OnClose();
}

void OpenTutorialGuideWnd() {
    CTutorialGuideWnd& window = CTutorialGuideWnd::Instance();
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    // The window's own rectangle is empty; the row and the markers are placed by their own
    // coordinates.
    if (!window.vanta::CCtrlWindow::Create(kTutorialGuidePinnedExStyle, vanta::kKindWindow, u"", kTutorialGuideVisibleStyle, Rect{0, 0, 0, 0},
                                           desktop, kTutorialGuideWndId, nullptr)) {
        return;
    }
    window.OnCreate();
    window.layer = 1;
}

void CloseTutorialGuideWnd() {
    if (IsTutorialGuideWndOpen()) CTutorialGuideWnd::Instance().Destroy();
}

bool IsTutorialGuideWndOpen() { return CTutorialGuideWnd::Instance().IsCreated(); }

void SetTutorialKeyRowPosition(int32_t x, int32_t y) {
    CTutorialGuideWnd::Instance().rowX = x;
    CTutorialGuideWnd::Instance().rowY = y;
}

// Codes above 255 have no key pictures and no key state: they are refused.
void AddTutorialKey(int32_t code) {
    if (code <= 0 || code > 255) return;
    // Codes are appended without a check for duplicates, so a repeated code is shown twice and
    // satisfied by the same key.
    CTutorialMng::Instance().inputs.emplace_back(code, 0);
    CTutorialGuideWnd::Instance().reloadTextures = 1;
    SetChatInputEnabled(0);
}

void AddTutorialMarker(int32_t id, int32_t kind, int32_t x, int32_t y, int32_t a, int32_t b) {
    if (kind < 0 || kind >= kMarkerKinds) return;
    TutorialMarker m{kind, x, y, a, b, 0.0f};
    if (kind == 0) {
        // For an arrow, b counts steps of 45 degrees and (x, y) is its starting point, which is
        // moved half a length to get the centre. With b = 2 and a = 100 the centre lies at (x, y -
        // 50), because y grows downwards on the screen.
        m.angle = static_cast<float>(b) * 45.0f * kDegree;
        m.x = ClampToInt(x + std::cos(m.angle) * static_cast<float>(a) * 0.5f);
        m.y = ClampToInt(y - std::sin(m.angle) * static_cast<float>(a) * 0.5f);
    }
    // An id already in use has its marker replaced.
    CTutorialGuideWnd::Instance().markers[id] = m;
}

void RemoveTutorialMarker(int32_t id) { CTutorialGuideWnd::Instance().markers.erase(id); }

void RequestTutorialInputs(int32_t x, int32_t y, int32_t mouseDrag, const std::vector<int32_t>& codes) {
    // Opening comes first because OnCreate writes the default row position, which would overwrite
    // the requested one.
    OpenTutorialGuideWnd();
    SetTutorialKeyRowPosition(x, y);
    CTutorialMng::Instance().mouseDrag = mouseDrag;
    for (int32_t code : codes) AddTutorialKey(code);
}

void RequestTutorialMarker(int32_t show, int32_t id, int32_t kind, int32_t x, int32_t y, int32_t a, int32_t b) {
    OpenTutorialGuideWnd();
    if (show != 0) {
        AddTutorialMarker(id, kind, x, y, a, b);
    } else {
        RemoveTutorialMarker(id);
    }
}

void PassMouseToTutorialGuide(uint32_t message, uint64_t wParam) {
    if (IsTutorialGuideWndOpen()) CTutorialGuideWnd::Instance().OnMouse(message, 0, 0, wParam, 0);
}

void RegisterTutorialGuide() {
    RegisterSystemWindowEntry("TutorialGuideWnd", CloseTutorialGuideWnd, IsTutorialGuideWndOpen, kTutorialPlace);
    SetDeviceResourceHooks(DeviceResourceOwner::kTutorialGuideWnd,
                           {[] { CTutorialGuideWnd::Instance().ReleaseTextures(); },
                            [] {
                                // A closed guide needs no restore, since OnCreate loads the plus
                                // and drag pictures when it next opens.
                                if (IsTutorialGuideWndOpen()) CTutorialGuideWnd::Instance().RestoreTextures();
                            }});
    SetDesktopMouseObserver(PassMouseToTutorialGuide);
}
