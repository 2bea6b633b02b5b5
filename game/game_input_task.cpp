/*
 * Turns the mouse and keyboard state of a frame into walking, attacks, item and skill use,
 * furniture placing, camera turns and menus. GameInputExec reads the mouse and runs GameInputMouse
 * before GameInputKeys, both working on the shared g_input. The mouse half shoots rays through the
 * cursor, keeps the resulting pick in g_input, and DispatchClick hands the click to one handler by
 * a fixed precedence. Held buttons carry state from frame to frame, so the order of clearing and
 * reading the flags matters. GameInputInit has to run first, as it resets that state, creates the
 * markers and installs the hooks; menu and message box answers come back later through
 * GameInputMessage.
 */
#include "game/game_input_task.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "services/desktop_view.h"
#include "services/server_change_view.h"
#include "core/task/task.h"
#include "services/task_roots.h"
#include "services/input_snapshot.h"
#include "services/log/log_lines.h"
#include "field/map_change_request.h"
#include "services/settings/client_settings.h"
#include "services/window_registry.h"
#include "ui/toolkit/ui_state.h"
#include "chara/chara_hover_target.h"
#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/chara_relations.h"
#include "chara/my_player.h"
#include "chara/own_player.h"
#include "chara/player.h"
#include "chara/window_preview_view.h"
#include "effect/effect.h"
#include "effect/effect_manager.h"
#include "data/partner_tables.h"
#include "field/camera.h"
#include "field/camera_work.h"
#include "field/field_map.h"
#include "field/map_object.h"
#include "field/mouse_cursor.h"
#include "game/chara_screen_places.h"
#include "game/efi_sprites.h"
#include "game/furniture_placement.h"
#include "game/ground_items.h"
#include "game/input_draw.h"
#include "game/item_manager.h"
#include "game/player_actions.h"
#include "game/right_menu_commands.h"
#include "game/right_menu_queries.h"
#include "game/right_menus.h"
#include "game/save_point_prompt.h"
#include "game/skill_use.h"
#include "game/slash_commands.h"
#include "game/targeted_actions.h"
#include "game/partner_protect.h"
#include "core/text/text_table.h"
#include "core/thread/frame_timer.h"
#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "session/game_send.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/shortcut_slots.h"
#include "ui/framework/shortcut_wnd.h"
#include "ui/framework/window_actions.h"
#include "ui/toolkit/ctrl_window.h"

namespace {

constexpr intptr_t kAnswerReturnToSavePoint = 1;
constexpr int32_t kDestinationMarkerEffect = 9921;
constexpr int32_t kTargetMarkerEffects[2] = {9922, 9904};
// A left button held longer than this after a ground click switches the walk to following the
// mouse, which then goes on after the button is let go.
constexpr uint32_t kMouseFollowMs = 1500;
// Radians in one degree: multiply degrees by it to get radians, divide radians by it to get
// degrees.
constexpr float kDegree = 0.017453292f;
// Pick ray offsets around the mouse.
constexpr int32_t kRayOffsets[5][2] = {{0, 0}, {-12, -12}, {12, -12}, {-12, 12}, {12, 12}};

// Virtual keys.
constexpr int32_t kVkLButton = 1, kVkRButton = 2, kVkMButton = 4;
constexpr int32_t kVkShift = 16, kVkControl = 17, kVkMenu = 18;
constexpr int32_t kVkPrior = 33, kVkNext = 34, kVkEnd = 35, kVkHome = 36;
constexpr int32_t kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40;
constexpr int32_t kVkInsert = 45, kVkDelete = 46, kVkReturn = 13, kVkF1 = 0x70, kVkNumpad1 = 0x61;
// The chat macro keys in their order: '0' to '9', then 'A' to 'Z'.
constexpr auto kMacroKeys = [] {
    // The virtual key codes of digits and letters equal their character codes, so 48 to 57 fill
    // the first ten entries and 65 to 90 the other 26.
    std::array<int32_t, 36> keys{};
    for (int32_t i = 0; i < 10; ++i) keys[static_cast<size_t>(i)] = '0' + i;
    for (int32_t i = 0; i < 26; ++i) keys[static_cast<size_t>(10 + i)] = 'A' + i;
    return keys;
}();

// Cursor shapes the field asks of the game cursor.
constexpr int32_t kCursorSetFollow = 1, kCursorSetCharaTarget = 3, kCursorSetGroundTarget = 4, kCursorSetGroundTarget2 = 5;
// These shapes go to RequestKind while the kCursorSet values go to SetCursorSet, so a 5 in both
// groups means two different things.
constexpr int32_t kCursorItem = 5;
constexpr int32_t kCursorTalk = 6, kCursorMapObject = 7, kCursorSpecial = 8, kCursorBlocked = 9, kCursorWalk = 10;
constexpr int32_t kCursorAttack = 4;

GameInputState g_input;
// While this is empty, GameInputMouse falls back to DefaultInputPick.
InputPicker g_picker;
InputOptions g_options;

struct MoveKeys {
    int32_t up = kVkUp, down = kVkDown, left = kVkLeft, right = kVkRight;
};
// Walking, the castle flight camera and the stage view all read their four direction keys from
// here, whereas CameraKeys is bound to the arrow keys themselves.
MoveKeys g_moveKeys;

uint32_t Now() { return platform::GetClock().Milliseconds(); }
bool Pressed(int32_t vk) { return IsKeyPressed(vk) != 0; }
bool Held(int32_t vk) { return IsKeyDown(vk) != 0; }
bool Released(int32_t vk) { return IsKeyReleased(vk) != 0; }

int32_t InputMapKind() { return GetCharaWorld().GetMapKind(); }

// The client's main window is the foreground window.
bool GameWindowActive() {
    const platform::WindowHandle main = platform::WindowHandle{vanta::GetUIState().mainWindow};
    return main == platform::GetWindowSystem().GetForegroundWindow();
}

// The camera of the active window's preview model, or null: the one the
// window's drag started on (a window may show several), else its first.
CCamera* ActivePreviewCamera() {
    const CCharaMngForCli* m = CCharaMngForCli::Get();
    const vanta::CCtrlBase* active = vanta::CCtrlBase::GetActiveWindow();
    if (m == nullptr || active == nullptr) return nullptr;
    if (CCamera* dragged = FindPreviewDragCamera(active)) return dragged;
    for (int32_t slot = 0; slot < CCharaMngForCli::kPreviewSlots; ++slot) {
        const CCharaMngForCli::PreviewSlot* entry = m->GetPreviewSlot(slot);
        if (entry != nullptr && entry->owner == active && entry->camera != nullptr) return entry->camera;
    }
    return nullptr;
}

// The gait code given to MoveTo as its last argument: 7 with the run style on, 6 with it off.
int32_t MoveCode(const CClientBaseChara& c) { return c.GetRunStyle() ? 7 : 6; }

// ---- picking ----

RouteCell RayToCell(const dxRay& ray, Vector3* point) {
    const CharaWorld& world = GetCharaWorld();
    // A miss returns {-1, -1} and leaves *point untouched, so callers have to test cell.x before
    // they rely on the point.
    if (!world.HasGrid()) return {-1, -1};
    // The map's ground picking: its picking octree, else the navigation mesh
    // round the own player's cell.
    const CFieldMap& field = CFieldMap::Instance();
    if (field.HasGroundPicking()) {
        const CCharacter* me = CCharaMngForCli::GetMyPlayer();
        RouteCell cell{-1, -1};
        Vector3 hit;
        if (!field.PickGroundCell(ray.origin, ray.direction, me != nullptr ? me->GetCellX() : 0,
                                  me != nullptr ? me->GetCellY() : 0, &cell.x, &cell.y, &hit)) {
            return {-1, -1};
        }
        *point = hit;
        return cell;
    }
    const float len = std::sqrt(ray.direction.x * ray.direction.x + ray.direction.y * ray.direction.y +
                                ray.direction.z * ray.direction.z);
    // A ray without a direction cannot be normalised; going on would divide by zero.
    if (len <= 0.0f) return {-1, -1};
    // With a direction of length 1 the march distance t is in world units, so the step and reach
    // below hold for any ray.
    const Vector3 d{ray.direction.x / len, ray.direction.y / len, ray.direction.z / len};
    // March along the ray in quarter cells over at most 127 cells; the first
    // point below the ground height is the hit.
    constexpr float kStep = 25.0f;
    constexpr float kReach = 12700.0f;
    // Both ends count, so t takes at most 509 values: 0, 25, 50 and so on up to 12700.
    for (float t = 0.0f; t <= kReach; t += kStep) {
        const Vector3 p{ray.origin.x + d.x * t, ray.origin.y + d.y * t, ray.origin.z + d.z * t};
        if (p.y > world.GetHeightAt(p)) continue;
        // The first point at or below the ground ends the march even when it lies off the map;
        // there it is a miss, and nothing further along the ray is tried.
        if (!world.IsXInRange(p.x) || !world.IsZInRange(p.z)) return {-1, -1};
        *point = Vector3{p.x, world.GetHeightAt(p), p.z};
        return world.WorldToCell(p);
    }
    return {-1, -1};
}

// The map object under the ray whose current state has an event; it shows
// its balloon while hovered when it has one.
void PickMapObject(const dxRay& ray, InputPick* pick) {
    // PickObject takes the direction before the origin, the reverse of PickGroundCell; swapping
    // the two still compiles.
    CMapObject* object = CFieldMap::Instance().MapObjects().PickObject(ray.direction, ray.origin, GameMapObjectView());
    if (object == nullptr) return;
    pick->mapObjectId = object->id;
    // An object without an event keeps its id in the pick. UpdateMouseCursor shows the object
    // cursor for the id alone, while DispatchClick asks for an event above 0 as well.
    pick->mapObjectEventId = MapObjectEventId(*object);
    object->balloonHover = pick->mapObjectEventId > 0 && !object->balloon.empty() ? 1 : 0;
}

// A pick ray meets the furniture in hand (a press on it puts it down, a
// right drag turns it).
bool RaysHitPlacingFurniture(CCharaMngForCli& m) {
    const dxModel* model = m.GetPlacementFurniture().GetModel();
    // Reads the rays of the current frame, so DefaultInputPick has to fill g_input.rays before it
    // calls this.
    for (const dxRay& ray : g_input.rays)
        if (model->IntersectRay(ray)) return true;
    return false;
}

}  // namespace

// No interface window covers the client point: the window under it (found
// in screen coordinates, as the toolkit keeps its windows) is the desktop.
bool IsFieldUnderPoint(int32_t mouseX, int32_t mouseY) {
    const vanta::Point screen = vanta::ClientToScreen(vanta::Point{mouseX, mouseY});
    const vanta::CCtrlBase* under = vanta::WindowFromPoint(screen.x, screen.y, 0);
    return under == nullptr || under == GetDesktopWindow();
}

// Gathers what lies under the mouse: window or field first, then the characters, the furniture in
// hand, ground items, map objects and sign boards, and last the ground cell. Without a character
// manager it returns early with the rest at its defaults.
InputPick DefaultInputPick(int32_t mouseX, int32_t mouseY) {
    InputPick pick;
    pick.overField = IsFieldUnderPoint(mouseX, mouseY);
    CCharaMngForCli* m = CCharaMngForCli::Get();
    const CCamera& camera = GetMainCamera();
    // The rays stay in g_input because the helpers read them there. For a mouse at (400, 300) they
    // pass through (400, 300), (388, 288), (412, 288), (388, 312) and (412, 312).
    for (int i = 0; i < 5; ++i)
        g_input.rays[i] = camera.GetPickRay(mouseX + kRayOffsets[i][0], mouseY + kRayOffsets[i][1], true);
    if (m == nullptr) return pick;
    if (pick.overField) {
        // The primary ray starts the hover list and the four rays round it
        // widen it, so a character a few pixels off the cursor is still met.
        for (int i = 0; i < 5; ++i) m->CollectHoverPick(g_input.rays[i], i == 0);
        if (GetActionMode() == kModePlaceFurniture) pick.hitsPlacingFurniture = RaysHitPlacingFurniture(*m);
        const CClientBaseChara* me = m->GetMyPlayerChara();
        // This status bit takes ground items and map objects out of the pick, while characters and
        // ground cells can still be picked.
        const bool outOfBody = me != nullptr && (me->GetStatusWord(0) & 0x200000) != 0;
        if (GetActionMode() == kModeNormal && !outOfBody) {
            // The first two columns of the view matrix are the camera's right and up axes in world
            // space.
            const Vector3 right{camera.GetViewMatrix().m[0][0], camera.GetViewMatrix().m[1][0],
                                camera.GetViewMatrix().m[2][0]};
            const Vector3 up{camera.GetViewMatrix().m[0][1], camera.GetViewMatrix().m[1][1],
                             camera.GetViewMatrix().m[2][1]};
            // The ray through the cursor itself comes first, so an item right under it wins over
            // one met 12 pixels away.
            for (const dxRay& ray : g_input.rays) {
                pick.groundItem = PickGroundItem({ray.origin.x, ray.origin.y, ray.origin.z},
                                                 {ray.direction.x, ray.direction.y, ray.direction.z},
                                                 {right.x, right.y, right.z}, {up.x, up.y, up.z});
                if (pick.groundItem != nullptr) break;
            }
        }
        if (!outOfBody) PickMapObject(g_input.rays[0], &pick);
        // The picked player is the one whose board the mouse is on; a click on
        // a player's figure goes to the character under the rays (a stall,
        // an attack).
        const CPlayer* boardOwner = m->FindSignBoardPlayerAt(mouseX, mouseY, me != nullptr ? me->GetObjectIdSigned() : -1);
        pick.pickedPlayer = boardOwner != nullptr ? boardOwner->GetObjectIdSigned() : -1;
    } else {
        // An emptied list makes TakeHoverFromPickList report -1 as the first picked character
        // while a window covers the mouse.
        m->ClearHoverPick();
    }
    // Has to follow the collecting or clearing above, as it reads the finished list.
    TakeHoverFromPickList(&pick);
    // The cell is looked up even when a window covers the mouse; the furniture preview uses it
    // without asking for overField.
    pick.cell = RayToCell(g_input.rays[0], &pick.point);
    return pick;
}

void TakeHoverFromPickList(InputPick* pick) {
    const CCharaMngForCli* m = CCharaMngForCli::Get();
    if (m == nullptr) return;
    // The head of the list regardless of what the action mode may target; the middle button
    // prefers it to hoverId.
    pick->firstPickedId = m->GetHoverPickCount() > 0 ? m->GetHoverPickId(0) : -1;
    // What a left click acts on: the first listed character the action mode
    // may target (-1 none, 0 when none of those listed may be targeted).
    pick->hoverId = ChooseHoverTargetId(*m);
}

InputOptions& GetInputOptions() { return g_options; }
// Folds any number into 0 to 2, negatives included: 4 gives 1, and -1 gives -1 + 3 = 2.
void SetCursorSnapOption(int32_t value) { g_options.cursorSnap = ((value % 3) + 3) % 3; }

// One shared block, created at the first call. FreeCameraWindowKeys writes the key mask and the
// selected index into it and reads focusOnWindow and inputFlag from it.
FreeCameraKeyState& GetFreeCameraKeyState() {
    static FreeCameraKeyState state;
    return state;
}

// Passing an empty picker brings DefaultInputPick back.
void SetInputPicker(InputPicker picker) { g_picker = std::move(picker); }
GameInputState& GetGameInputState() { return g_input; }

// The mode alone does not walk: MoveMyPlayerToCell also wants leftHeldMove set unless it is called
// with force.
void SetMouseMoveMode(bool on) { g_input.mouseMoveMode = on ? 1 : 0; }
void SetLeftHeldMove(uint8_t on) { g_input.leftHeldMove = on; }
// While this is nonzero a right drag goes to the active window's preview camera, and the wheel no
// longer reaches the main camera.
void SetWindowModelDragging(int32_t on) { g_input.windowModelDragging = on; }

// ---- markers and the gauge ----

void ShowDestinationMarker(float x, float y, float z, bool show) {
    // No marker is placed while the walk follows the mouse, since MoveMyPlayerToCell hides it when
    // it switches that mode on.
    if (g_input.mouseMoveMode != 0) return;
    PlayerActionState& s = GetPlayerActionState();
    const CharaWorld& world = GetCharaWorld();
    // The marker lies on the ground at x and z; the given y serves only for the height lookup.
    const Vector3 at{x, world.GetHeightAt(Vector3{x, y, z}), z};
    if (CEffect* e = s.destinationMarker >= 0 ? CEffectManager::Instance().FindEffect(s.destinationMarker) : nullptr) {
        e->SetPosition(at);
        // With show false the marker is moved, but its visibility and the destinationShown flag
        // stay as they were.
        if (show) e->SetVisible(true);
    }
    if (show) s.destinationShown = true;
}

// The gauge's clock is the shell's gauge object, which the long-range
// answers of the server start and restart as well; the input reads it each
// frame into its phase and elapsed time.
void StartLongRangeGauge(int32_t durationMs) {
    // A negative duration counts as 0. Cast to unsigned without the max, -1 would become
    // 4294967295 milliseconds.
    GetLongAtkGauge().Start(static_cast<uint32_t>(std::max(durationMs, 0)), Now());
    g_input.gaugePhase = 1;
    g_input.gaugeFrame = 0;
}

void SetLongRangeGaugeTarget(int32_t target) { GetLongAtkGauge().targetId = target; }

void RestartLongRangeGaugeClock() { GetLongAtkGauge().RestartClock(Now()); }

void StopLongRangeGauge() {
    GetLongAtkGauge().active = false;
    g_input.gaugePhase = 0;
}

namespace {

// Phase 0 is no gauge, 1 a filling one and 2 a full one, whose frames then run in a loop.
void UpdateGauge() {
    CLongAtkGauge& gauge = GetLongAtkGauge();
    if (!gauge.active) {
        g_input.gaugePhase = 0;
        return;
    }
    g_input.gaugeTarget = gauge.targetId;
    g_input.gaugeDuration = static_cast<int32_t>(gauge.durationMs);
    // Once full, the gauge no longer looks at its elapsed time; phase 2 lasts until the gauge is
    // inactive or StartLongRangeGauge sets phase 1 again.
    if (g_input.gaugePhase == 2) {
        // The divisor is at least 1, because a frame count of 0 would make the remainder a
        // division by zero. With 4 frames, frame 3 is followed by 0.
        g_input.gaugeFrame = (g_input.gaugeFrame + 1) % std::max(GaugeFullFrameCount(), 1);
        return;
    }
    gauge.elapsedMs = Now() - gauge.startMs;
    // The shown time is cut at the duration: 1200 ms into a gauge of 1000 ms gives 1000 here and
    // phase 2 below.
    g_input.gaugeElapsed = static_cast<int32_t>(std::min(gauge.elapsedMs, gauge.durationMs));
    g_input.gaugePhase = gauge.elapsedMs >= gauge.durationMs ? 2 : 1;
    g_input.gaugeFrame = 0;
}

// The not-set sprite plays once: it stops when its frames have run.
void UpdateNotSetSprite(float seconds) {
    PlacementState& p = GetPlacementState();
    if (!p.notSetShown) return;
    p.notSetSeconds += seconds;
    // The frames run at 30 a second, so a sprite of 15 frames goes away once more than half a
    // second has passed.
    if (p.notSetSeconds > static_cast<float>(NotSetSpriteFrameCount()) / 30.0f) p.notSetShown = false;
}

// ---- the cursor ----

void RequestCursor(int32_t shape) {
    g_input.cursorShape = shape;
    // Shape 0 is noted in g_input but not asked of the cursor.
    if (CMouseCursor* cursor = GetMouseCursor(); cursor != nullptr && shape > 0) cursor->RequestKind(shape);
}

int32_t CursorForHover(const CClientBaseChara& me, int32_t hoverId) {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    const CCharacter* target = m != nullptr ? m->FindChara(hoverId) : nullptr;
    // Missing and dead characters get 0, so RequestCursor asks for no shape.
    if (target == nullptr || target->IsDead()) return 0;
    const uint32_t flags = GetObjectKindFlags(hoverId);
    // The tests run in order and the first match decides, so a character with flag 0x8 gets the
    // talk cursor even while a skill is looking for its target.
    if ((flags & 0x8) != 0 || (flags & 0x80) != 0) return kCursorTalk;
    if ((flags & 0x100) != 0) return 0;
    if ((flags & 0x20000) != 0) return kCursorTalk;
    const int32_t mode = GetActionMode();
    const bool other = hoverId != me.GetObjectIdSigned();
    const bool otherPlayer = (flags & 0x3) != 0;
    // In the two targeting modes whoever gets this far shows the attack cursor, the own character
    // included. Otherwise it takes another character that has flag 0x8000 or is no player, and a
    // weapon type other than 32.
    if (mode == kModeSkillChara || mode == kModeItemChara ||
        (other && me.GetWeaponType() != 32 && ((flags & 0x8000) != 0 || !otherPlayer)))
        return kCursorAttack;
    return kCursorWalk;
}

// The cursor's look (its sprite set) by what a click means now: the
// character and ground targets of a skill or item, the second ground target,
// the mouse-following walk; the plain pointer otherwise.
int32_t CursorSetForMode() {
    switch (GetActionMode()) {
        case kModeSkillChara:
        case kModeItemChara: return kCursorSetCharaTarget;
        case kModeSkillGround:
        case kModeItemGround: return kCursorSetGroundTarget;
        case kModeSkillGround2: return kCursorSetGroundTarget2;
        default: return g_input.mouseMoveMode == 1 ? kCursorSetFollow : 0;
    }
}

void UpdateMouseCursor(const CClientBaseChara& me, const InputPick& pick) {
    if (CMouseCursor* cursor = GetMouseCursor()) cursor->SetCursorSet(CursorSetForMode());
    // Stays 0 when a window covers the mouse, so no field shape is asked for there.
    int32_t shape = 0;
    if (pick.overField) {
        if (pick.groundItem != nullptr) {
            shape = kCursorItem;
        } else if (pick.hoverId <= 0) {
            // With no character to click, the nearest meaning wins: a map object, then a cell with
            // an event, then whether the cell can be walked on.
            if (pick.mapObjectId >= 0) {
                shape = kCursorMapObject;
            } else if (pick.cell.x >= 0) {
                const CharaWorld& world = GetCharaWorld();
                int32_t eventId = 0;
                // Both parts are needed: a cell may report an event id that is 0, which counts as
                // no event.
                const bool special = world.GetCellEventId(pick.cell.x, pick.cell.y, &eventId) && eventId > 0;
                shape = special ? kCursorSpecial
                                : (world.IsCellWalkable(pick.cell.x, pick.cell.y, false) ? kCursorWalk : kCursorBlocked);
            } else {
                shape = kCursorBlocked;
            }
        } else {
            shape = CursorForHover(me, pick.hoverId);
        }
    }
    RequestCursor(shape);
}

// ---- click-to-move ----

bool WalkTowardsMouse(CMyPlayerChara& me) {
    // Finds the ground point under the mouse and walks 100 units in its direction rather than to
    // the point itself; repeated calls while the button is held make a continuous walk.
    const CCamera& camera = GetMainCamera();
    Vector3 head = me.GetPosition();
    head.y += me.GetHeadHeight(0.0f);
    // The screen vector from the character's head to the mouse, turned by
    // the camera yaw into the ground plane.
    const dxRay centre = camera.GetPickRay(g_input.mouseX, g_input.mouseY, true);
    Vector3 dummy;
    const RouteCell cell = RayToCell(centre, &dummy);
    float dx = dummy.x - head.x;
    float dz = dummy.z - head.z;
    if (cell.x < 0) {
        // When the ray meets no ground, as with the mouse in the sky, the character walks along
        // the camera's yaw.
        dx = std::sin(camera.GetYaw());
        dz = std::cos(camera.GetYaw());
    }
    const float len = std::sqrt(dx * dx + dz * dz);
    // The mouse point is exactly at the character, so there is no direction to take.
    if (len <= 0.0f) return false;
    const Vector3& p = me.GetPosition();
    // A character at (1000, 2000) with the mouse point at (1300, 2400) has an offset of (300, 400)
    // and a length of 500, so the goal is (1060, 2080).
    const float gx = p.x + dx / len * 100.0f;
    const float gz = p.z + dz / len * 100.0f;
    const CharaWorld& world = GetCharaWorld();
    if (!world.IsXInRange(gx) || !world.IsZInRange(gz)) return false;
    me.MoveTo(static_cast<int16_t>(gx), static_cast<int16_t>(gz), -1, static_cast<int16_t>(MoveCode(me)));
    return true;
}

}  // namespace

// Mode 1 walks towards the mouse, other modes to the cell. With force the left button flag is not
// needed, and with always the walk is sent even to the cell the player already stands in. Returns
// whether a walk was started.
bool MoveMyPlayerToCell(int32_t cellX, int32_t cellY, int32_t mode, bool force, bool always) {
    CMyPlayerChara* me = OwnPlayerChara();
    if (me == nullptr || InputMapKind() == 17) return false;
    CharaWorld& world = GetCharaWorld();
    // The old route is dropped before the checks below, so even a refused call ends a walk in
    // progress.
    world.WorldRoute().continueFlag = false;
    me->StopRouteSearch(false);
    world.WorldRoute().Clear();
    if (!CanMyPlayerMove(me)) return false;
    if (g_input.leftHeldMove == 0 && !force) return false;
    // clickStart is set by a ground click and cleared when the left button is up, so this measures
    // one unbroken hold.
    if (g_input.clickStart != 0 && (GetClientSettings().block.SettingsFlags & kSettingsAutoMoveOff) == 0 &&
        Now() - g_input.clickTime > kMouseFollowMs) {
        g_input.mouseMoveMode = 1;
        HideDestinationMarker();
    }
    bool walked = false;
    if (mode == 1) {
        // The given cell is not used in this mode; WalkTowardsMouse picks its own direction.
        walked = WalkTowardsMouse(*me);
    } else if ((always || cellX != me->GetCellX() || cellY != me->GetCellY()) && cellX >= 0 && cellY >= 0) {
        // By default the goal is what CellToWorld gives for the cell. On map kinds 9 and 10 a walk
        // started with the mouse goes to the exact point picked, provided the pick is still in the
        // same cell.
        Vector3 goal = world.CellToWorld(cellX, cellY);
        const int32_t kind = InputMapKind();
        if ((kind == 9 || kind == 10) && g_input.leftHeldMove != 0 && g_input.pick.cell.x == cellX &&
            g_input.pick.cell.y == cellY)
            goal = g_input.pick.point;
        me->MoveTo(static_cast<int16_t>(goal.x), static_cast<int16_t>(goal.z), -1, static_cast<int16_t>(MoveCode(*me)));
        // The walk is sent for a blocked cell too, but the marker appears only on one that can be
        // walked on.
        if (world.IsCellWalkable(cellX, cellY, false)) ShowDestinationMarker(goal.x, goal.y, goal.z, true);
        walked = true;
    }
    // Reached also when no walk was started, so the motion lock is lifted either way.
    me->SetMotionLock(0);
    return walked;
}

void OnGroundClick(RouteCell cell) {
    CMyPlayerChara* me = OwnPlayerChara();
    if (me == nullptr) return;
    // Shift turns the character in place: nothing is stopped and no walk or skill follows.
    if (Held(kVkShift)) {
        const Vector3 centre = GetCharaWorld().CellToWorld(cell.x, cell.y);
        const Vector3& p = me->GetPosition();
        // The octant of the direction to the cell, 0 facing +z, clockwise.
        const float degrees = std::atan2(centre.x - p.x, centre.z - p.z) / kDegree;
        // The angle is rounded to the nearest of eight directions. A cell at -90 degrees becomes
        // 270 and octant 6; 350 degrees rounds to 8, which the mask folds back to 0.
        const int32_t octant = (static_cast<int32_t>(std::lround((degrees < 0 ? degrees + 360.0f : degrees) / 45.0f))) & 7;
        DispatchSlashCommand(u"/dir " + std::u16string(1, static_cast<char16_t>(u'0' + octant)));
        return;
    }
    StopMyPlayerActions(true);
    const int32_t mode = GetActionMode();
    if (mode == kModeSkillGround || mode == kModeSkillGround2) {
        UseSkillOnGround(cell.x, cell.y);
        return;
    }
    if (mode == kModeItemGround) {
        UseItemOnGround(cell.x, cell.y);
        return;
    }
    // Has to be set before the call below, because MoveMyPlayerToCell refuses an unforced walk
    // without it.
    g_input.leftHeldMove = 1;
    if (InputMapKind() == 17) {
        CPartnerProtectMng::UseStageGroundSkill(cell.x, cell.y);
        return;
    }
    MoveMyPlayerToCell(cell.x, cell.y, 0, false, false);
    g_input.mouseMoveMode = 0;
    // The hold is timed from here; later frames compare against it in MoveMyPlayerToCell while the
    // button stays down.
    g_input.clickTime = Now();
    g_input.clickStart = 1;
}

namespace {

// ---- click handlers ----

void ClearFollow() {
    // A click on something other than the ground ends both ways of walking by mouse; otherwise the
    // held button would walk the player on in the next frame.
    g_input.mouseMoveMode = 0;
    g_input.leftHeldMove = 0;
}

void AttackFromClick(int32_t id, bool doubleClick) {
    if (InputMapKind() == 17) {  // the partner-protect stage sends its unit
        CPartnerProtectMng::UseStageTargetSkill(id);
        return;
    }
    g_input.mouseMoveMode = 0;
    g_input.clickTime = Now();
    // With clickStart at 0, keeping the button down on the target never turns into following the
    // mouse.
    g_input.clickStart = 0;
    AttackTarget(id, doubleClick);
}

void OnCharacterClickWithDoubleClick(int32_t id) {
    const uint32_t flags = GetObjectKindFlags(id);
    // The two tests are independent, so a character with both flags is attacked and asked for its
    // stall.
    if ((flags & 0x8000) != 0) AttackFromClick(id, true);
    if ((flags & kRelOpenStall) != 0 && CanMyPlayerAccessNpc(OwnPlayerChara())) SendStallAccess(id);
}

void OnCharacterClick(int32_t id) {
    const uint32_t flags = GetObjectKindFlags(id);
    const int32_t mode = GetActionMode();
    CMyPlayerChara* me = OwnPlayerChara();
    // The targeting modes come before the kind flags, so a skill or item can be used on a
    // character that a plain click would talk to.
    if (mode == kModeSkillChara) {
        UseSkillOnCharacter(id);
    } else if (mode == kModeItemChara) {
        UseItemOnCharacter(id);
    } else if ((flags & 0x8) != 0) {
        TalkToNpc(id);
    } else if ((flags & 0xC0) != 0) {
        AccessGolem(id);
    } else if ((flags & 0x100) != 0) {
        // furniture: the right-click menu acts on it
    } else if ((flags & 0x20000) != 0) {
        AccessCropOrFurniture(id);
    } else if (me != nullptr && id != me->GetObjectIdSigned()) {
        // A click on the own character does nothing outside the targeting modes.
        AttackFromClick(id, false);
    }
}

void OnClickCharacter(int32_t id) {
    // The double click is tested first, so its second press is not handled as a single click as
    // well.
    if (g_input.leftDoubleClick != 0) {
        ClearFollow();
        OnCharacterClickWithDoubleClick(id);
    } else if (Pressed(kVkLButton)) {
        ClearFollow();
        OnCharacterClick(id);
    }
    // The right button's release over a character is left to the
    // right-click menu.
}

void OnClickGroundItem(const GroundItem* item) {
    if (Pressed(kVkLButton)) {
        ClearFollow();
        PickUpGroundItem(item);
    } else if (Pressed(kVkRButton) && OwnPlayerChara() != nullptr && GetClientSettings().block.OptionValues[8] == 0 &&
               IsPossessionId(item->id)) {
        SendTransRide(item->id, static_cast<int32_t>(item->itemId));
    }
}

void OnClickGround(RouteCell cell) {
    if (Pressed(kVkLButton)) {
        OnGroundClick(cell);
    } else if (Released(kVkLButton) && g_input.leftHeldMove != 0) {
        // While the button was held the walk aimed only 100 units ahead; letting go sends the cell
        // itself as the last goal. leftHeldMove is still set here because GameInputMouse clears it
        // after the dispatch.
        MoveMyPlayerToCell(cell.x, cell.y, 0, false, false);
    }
}

// A press on the furniture being placed: its release on the same point puts
// it down.
void OnClickNothing() {
    if (Pressed(kVkLButton)) {
        g_input.placementWarp = 1;
        g_input.placementWarpX = g_input.mouseX;
        g_input.placementWarpY = g_input.mouseY;
    } else if (Pressed(kVkRButton)) {
        // While this is set, GameInputMouse gives the horizontal mouse movement to
        // TurnPlacingFurniture and leaves the camera alone.
        g_input.rotationDrag = 1;
        g_input.rotationDragX = g_input.mouseX;
        g_input.rotationDragY = g_input.mouseY;
    }
}

void ShowCharacterSelectMenu() {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    if (m == nullptr) return;
    ClearRightMenu();
    RightMenuState& s = GetRightMenuState();
    // In this kind of menu an item's command is the character's id, which GameInputMessage passes
    // on to RightClickMenu.
    s.menuKind = 2;
    for (int32_t i = 0; i < m->GetHoverPickCount(); ++i) {
        const CCharacter* c = m->GetHoverPick(i);
        // Characters without a name are left out; when none remains, no menu is shown.
        if (c == nullptr || c->GetName().empty()) continue;
        const int32_t id = m->GetHoverPickId(i);
        s.items.push_back(RightMenuItem{GetRingOwnerLabel(id) + c->GetName(), static_cast<int32_t>(GetObjectKindFlags(id)),
                                        id});
    }
    if (!s.items.empty() && GetMenuQueries().show) GetMenuQueries().show(s);
}

void OnRightClickRelease() {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    // A right button released at the end of a camera drag is not a click, so no menu opens.
    if (m == nullptr || GetMainCamera().GetMode() == kCameraModeCastleFlight || g_input.cameraDragged != 0) return;
    const int32_t count = m->GetHoverPickCount();
    if (count == 1) {
        const int32_t id = m->GetHoverPickId(0);
        // A single character opens its menu at once, unless it has a ring owner label; then the
        // list comes first and shows that label before the name.
        if (GetRingOwnerLabel(id).empty())
            RightClickMenu(id);
        else
            ShowCharacterSelectMenu();
    } else if (count > 1) {
        ShowCharacterSelectMenu();
    }
}

// Puts the cursor on the character's overhead point (the top of its first
// collision box, 75 without boxes), kept in the client area; option 1 snaps
// once per character, option 2 every frame. Not with Shift held.
void SnapCursorToCharacter(int32_t id) {
    if (!GameWindowActive() || Held(kVkShift) || g_options.cursorSnap <= 0 || !g_input.overField) return;
    const CMyPlayerChara* me = OwnPlayerChara();
    if (me != nullptr && id == me->GetObjectIdSigned()) return;
    if (g_options.cursorSnap != 2 && id == g_input.lastSnapped) return;
    // Stored before the lookups, so with option 1 a character that is off the screen is not tried
    // every frame. The -1 of an empty hover is stored too, so coming back to the same character
    // snaps again.
    g_input.lastSnapped = id;
    CCharaMngForCli* m = CCharaMngForCli::Get();
    const CCharacter* c = m != nullptr ? m->FindChara(id) : nullptr;
    if (c == nullptr) return;
    float height = 75.0f;
    dxOrientedBox box;
    // The top is the box's centre plus half its height: a centre at 60 and a height of 100 give
    // 110.
    if (c->GetModel()->CollisionBoxCount() > 0 && c->GetModel()->GetCollisionBox(0, &box))
        height = box.centre.y + box.size.y / 2.0f;
    Vector3 top = c->GetPosition();
    top.y += height;
    float x = 0.0f, y = 0.0f;
    if (!ProjectToScreen(top, &x, &y)) return;
    platform::WindowSystem& windows = platform::GetWindowSystem();
    const platform::WindowHandle main = platform::WindowHandle{vanta::GetUIState().mainWindow};
    platform::Rect client;
    if (!windows.GetClientRect(main, client)) return;
    // The right and bottom edges lie just outside the client area, hence the -1: in a window 800
    // wide the cursor goes no further than 799.
    platform::Point at{std::clamp(static_cast<int32_t>(x), client.left, client.right - 1),
                       std::clamp(static_cast<int32_t>(y), client.top, client.bottom - 1)};
    // SetCursorPos works in screen coordinates, so the client point has to be converted first.
    if (!windows.ClientToScreen(main, at)) return;
    windows.SetCursorPos(at);
}

// The middle button: the information window of the character under the
// cursor, or of each hovered one; each that cannot open says so.
void OpenCharacterInfoUnderCursor(const InputPick& pick) {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    if (m == nullptr) return;
    std::vector<int32_t> ids;
    if (!g_options.multipleSelection) {
        // The character under the cursor, whatever the action mode may target.
        const int32_t id = pick.firstPickedId > 0 ? pick.firstPickedId : pick.hoverId;
        if (id > 0) ids.push_back(id);
    } else {
        for (int32_t i = 0; i < m->GetHoverPickCount(); ++i) ids.push_back(m->GetHoverPickId(i));
    }
    const MenuCommandHooks& hooks = GetMenuCommandHooks();
    for (int32_t id : ids) {
        if (!hooks.openCharaInfo || !hooks.openCharaInfo(id))
            AddLogMessage(-1, LookupTextF("%s", "GAME_CANT_OPEN_CHRINFO").c_str());
    }
}

// One target takes the click: the furniture in hand, a sign board, a ground item, a character, a
// map object with an event, or else the ground. A possessing player passes over ground items, and
// placed furniture (flag 0x100) lets the click through to what comes after it.
void DispatchClick(const InputPick& pick, const CMyPlayerChara& me) {
    if (pick.hitsPlacingFurniture) {
        OnClickNothing();
    } else if (pick.pickedPlayer > 0) {
        // A single click on a board has no effect, but it is still kept from the character or
        // ground behind it.
        if (g_input.leftDoubleClick != 0 && g_options.openWhisper) g_options.openWhisper(pick.pickedPlayer);
    } else if (pick.groundItem != nullptr && !me.IsPossessing()) {
        OnClickGroundItem(pick.groundItem);
    } else if (pick.hoverId > 0 && (GetObjectKindFlags(pick.hoverId) & 0x100) == 0) {
        OnClickCharacter(pick.hoverId);
    } else if (pick.mapObjectId >= 0 && pick.mapObjectEventId > 0) {
        if (Pressed(kVkLButton)) UseMapObject(pick.mapObjectId);
    } else {
        OnClickGround(pick.cell);
    }
    // This release may just have cancelled an action mode in GameInputMouse, which leaves the mode
    // normal again; rightClickConsumed keeps the same click from opening a menu as well.
    if (Released(kVkRButton) && GetActionMode() != kModePlaceFurniture && g_input.rightClickConsumed == 0)
        OnRightClickRelease();
    if (Released(kVkMButton)) {
        OpenCharacterInfoUnderCursor(pick);
        // The own partner (a partner pet of type 23) opens its window too.
        const MenuQueries& q = GetMenuQueries();
        const int32_t picked = pick.firstPickedId > 0 ? pick.firstPickedId : pick.hoverId;
        if ((GetObjectKindFlags(picked) & 0x40000) != 0 && q.ownPartnerPet && q.ownPartnerPet(picked))
            RunWindowAction("OpenPartnerDetailWnd");
    }
}

// A horizontal right drag on the furniture being placed turns it by the
// pixels moved: about x with Ctrl, about z with Shift, else its direction.
void TurnPlacingFurniture(int32_t dx) {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    if (dx == 0 || m == nullptr) return;
    const CFurniture& f = m->GetPlacementFurniture();
    float angleX = f.GetAngleX(), direction = f.GetDirection(), angleZ = f.GetAngleZ();
    const auto step = static_cast<float>(dx);
    if (Held(kVkControl))
        angleX += step;
    else if (Held(kVkShift))
        angleZ += step;
    else
        direction += step;
    m->SetPlacementFurnitureAngles(angleX, direction, angleZ);
    // Marks the right button as used for turning, so its release does not cancel the placement. A
    // press without sideways movement returns above and still cancels.
    g_input.furnitureRotated = 1;
}

void LongRangeCharge(CMyPlayerChara& me) {
    if (me.GetLongRangeState() != 2) return;
    // Letting go of the left button sends the attack whatever phase the gauge is in, then clears
    // the charge state and the gauge. A right press only sends the end request and changes nothing
    // here.
    if (Released(kVkLButton)) {
        SendAttackRequest(GetReservedTargetId());
        me.SetLongRangeState(0);
        StopLongRangeGauge();
    } else if (Pressed(kVkRButton)) {
        SendActionEnd4015();
    }
}

// Handles drags and the wheel first, then released buttons, then the new pick with everything that
// depends on it, and the click last. The wheel therefore still sees the overField value of the
// frame before.
void GameInputMouse(float seconds) {
    CMyPlayerChara* me = OwnPlayerChara();
    if (me == nullptr) return;
    LongRangeCharge(*me);
    if (GameWindowActive()) {
        if (g_input.rotationDrag != 0) {
            TurnPlacingFurniture(g_input.mouseX - g_input.rotationDragX);
            // Moving the start along makes the next frame turn by the new movement only.
            g_input.rotationDragX = g_input.mouseX;
        } else if (g_input.windowModelDragging == 0) {
            OnMouseWheel(GetMouseWheelDelta(), seconds);
            DragCamera(GetMainCamera(), false, seconds);
        } else if (CCamera* preview = ActivePreviewCamera()) {
            DragCamera(*preview, true, seconds);
        }
    }
    if (!Held(kVkLButton)) {
        g_input.clickStart = 0;
        // The furniture is put down only if the button comes up on the very pixel where it went
        // down; any movement in between gives the attempt up.
        if (g_input.placementWarp != 0 && g_input.mouseX == g_input.placementWarpX &&
            g_input.mouseY == g_input.placementWarpY)
            PlaceHeldFurniture();
        g_input.placementWarp = 0;
    }
    if (!Held(kVkRButton)) g_input.rotationDrag = 0;
    if (g_input.mouseInside) {
        InputPick pick = g_picker ? g_picker(g_input.mouseX, g_input.mouseY) : DefaultInputPick(g_input.mouseX, g_input.mouseY);
        // Whatever the picker found, a window over the point keeps the click.
        if (pick.overField && !IsFieldUnderPoint(g_input.mouseX, g_input.mouseY)) pick.overField = false;
        g_input.pick = pick;
        // SnapCursorToCharacter and, in the next frame, OnMouseWheel read this copy.
        g_input.overField = pick.overField;
        if (CCharaMngForCli* m = CCharaMngForCli::Get()) m->SetHoverTargetId(pick.hoverId);
        SetHoveredGroundItem(pick.groundItem != nullptr ? pick.groundItem->id : 0);
        if (pick.overField && pick.groundItem == nullptr) {
            if (pick.hoverId > 0) {
                ShowHoverRangeOnCharacter(pick.hoverId);
            } else if (pick.mapObjectId < 0 || pick.mapObjectEventId <= 0) {
                ShowHoverRangeOnGround(pick.cell.x, pick.cell.y);
            }
        }
        SnapCursorToCharacter(pick.hoverId);
        // A new left press resets the action state while a skill is still the reserved action,
        // before the press itself is dispatched below.
        if (Pressed(kVkLButton) && (GetReservedAction() == kReserveSkillChara || GetReservedAction() == kReserveSkillGround))
            me->SetActionState(0);
        if (Pressed(kVkRButton)) {
            // Both flags are cleared at the press and set by a camera drag or a furniture turn, so
            // at the release they tell a plain click from a drag.
            g_input.cameraDragged = 0;
            g_input.furnitureRotated = 0;
        } else if (Released(kVkRButton) && g_input.cameraDragged == 0 && g_input.furnitureRotated == 0 &&
                   GetActionMode() != kModeNormal) {
            // A plain right click leaves the current action mode, for example while a skill target
            // is chosen or furniture is placed.
            ResetMyPlayerActionState();
            g_input.rightClickConsumed = 1;
        }
        if (g_input.mouseMoveMode == 1) {
            MoveMyPlayerToCell(pick.cell.x, pick.cell.y, 1, false, false);
        } else if (g_input.leftHeldMove != 0 && Held(kVkLButton) && !Pressed(kVkLButton)) {
            // The frame of the press itself is left out, since OnGroundClick handles it; from the
            // next frame on the walk follows the mouse.
            MoveMyPlayerToCell(pick.cell.x, pick.cell.y, 1, false, false);
            // A held walk has no fixed goal, so the marker of the first click goes away.
            HideDestinationMarker();
        }
        // A right double click turns the camera behind the character over
        // a fifth of a second, unless a camera work holds the camera.
        if (g_input.rightDoubleClick != 0 && !CameraWorkPlayer::IsActive())
            GetMainCamera().StartTurn(1, (me->GetDirection() + 180.0f) * kDegree, CCamera::kTurnMs);
        UpdateMouseCursor(*me, pick);
        // The furniture follows the mouse over ground only; over an item or a character that can
        // be clicked it stays where it was.
        if (GetActionMode() == kModePlaceFurniture && pick.groundItem == nullptr && pick.hoverId <= 0 && pick.cell.x >= 0)
            UpdatePlacementPreview(pick.point);
        if (GameWindowActive() && pick.overField) DispatchClick(pick, *me);
    }
    // Comes after DispatchClick, because the release handling in OnClickGround still needs the
    // flag. It is kept while the walk follows the mouse or an action is reserved.
    if (Released(kVkLButton) && g_input.mouseMoveMode == 0 && GetReservedAction() == kReserveNone)
        g_input.leftHeldMove = 0;
    g_input.rightClickConsumed = 0;
}

// ---- keyboard ----

float KeyAngle(bool up, bool down, bool left, bool right, bool* any) {
    *any = true;
    // The angle runs clockwise from straight ahead, in radians. Diagonals are tested first, or two
    // held keys would count as one; of two opposite keys, up beats down and left beats right.
    if (up && left) return -0.785398f;
    if (up && right) return 0.785398f;
    if (down && left) return -2.356194f;
    if (down && right) return 2.356194f;
    if (up) return 0.0f;
    if (down) return 3.14159265f;
    if (left) return -1.5707963f;
    if (right) return 1.5707963f;
    *any = false;
    return 0.0f;
}

void KeyboardWalk() {
    CMyPlayerChara* me = OwnPlayerChara();
    if (me == nullptr) return;
    bool any = false;
    const float angle = KeyAngle(Held(g_moveKeys.up), Held(g_moveKeys.down), Held(g_moveKeys.left),
                                 Held(g_moveKeys.right), &any);
    if (!any) return;
    // Runs before the movement check, so a movement key stops the current actions even when the
    // character cannot walk.
    StopMyPlayerActions(false);
    if (!CanMyPlayerMove(me)) return;
    // Adding the camera yaw makes the up key walk away from the camera. With yaw 0 and the right
    // key the angle is a quarter turn, so the goal lies 100 units further along x.
    const float a = angle + GetMainCamera().GetYaw();
    const Vector3& p = me->GetPosition();
    const float gx = p.x + std::sin(a) * 100.0f;
    const float gz = p.z + std::cos(a) * 100.0f;
    const CharaWorld& world = GetCharaWorld();
    if (!world.IsXInRange(gx) || !world.IsZInRange(gz)) return;
    me->MoveTo(static_cast<int16_t>(gx), static_cast<int16_t>(gz), -1, static_cast<int16_t>(MoveCode(*me)));
}

// Ctrl with an arrow, Home or End turns, tilts or zooms the camera; the
// first held key in that order acts. Nothing while a camera work runs.
void CameraKeys(float seconds) {
    if (CameraWorkPlayer::IsActive()) return;
    CCamera& camera = GetMainCamera();
    if (Held(kVkLeft)) {
        // The rates are per second, so the speed does not depend on the frame rate: yaw turns by 3
        // radians a second, or 0.05 in a frame of a sixtieth.
        camera.SetYaw(camera.GetYaw() - 3.0f * seconds);
    } else if (Held(kVkRight)) {
        camera.SetYaw(camera.GetYaw() + 3.0f * seconds);
    } else if (Held(kVkUp)) {
        camera.SetPitch(camera.GetPitch() + 2.0f * seconds);
    } else if (Held(kVkDown)) {
        camera.SetPitch(camera.GetPitch() - 2.0f * seconds);
    } else if (Held(kVkHome)) {
        camera.SetZoom(camera.GetZoom() - 2.0f * seconds);
    } else if (Held(kVkEnd)) {
        camera.SetZoom(camera.GetZoom() + 2.0f * seconds);
    }
}

// Camera mode 18: the keys of the window that owns the mode, as a mask.
void FreeCameraWindowKeys() {
    FreeCameraKeyState& k = GetFreeCameraKeyState();
    const bool shift = Held(kVkShift);
    // While the window has the focus its keys are not taken; the mask is emptied so that no key
    // stays held from before.
    if (k.focusOnWindow) {
        k.keyMask = 0;
        g_input.shiftWasHeld = shift;
        return;
    }
    // The frame in which Shift is let go reports no keys at all, which separates the mask with
    // Shift from the one without.
    if (g_input.shiftWasHeld && !shift) {
        k.keyMask = 0;
        g_input.shiftWasHeld = false;
        return;
    }
    g_input.shiftWasHeld = shift;
    uint32_t mask = 0;
    if (!shift && !k.inputFlag) {
        const bool home = Held(kVkHome), end = Held(kVkEnd);
        // Home and End held together cancel each other out.
        if (home != end) mask |= home ? 0x1u : 0x2u;
    }
    struct Arrow {
        int32_t key;
        uint32_t bit, opposite;
    };
    static constexpr Arrow kArrows[] = {{kVkLeft, 0x4, 0x8}, {kVkRight, 0x8, 0x4}, {kVkUp, 0x10, 0x20}, {kVkDown, 0x20, 0x10}};
    for (const Arrow& a : kArrows) {
        if (!Held(a.key)) continue;
        // Opposite arrows cancel out: with left and right held, left sets 0x4, then right finds
        // that bit, clears it and does not set its own 0x8.
        if ((mask & a.opposite) != 0)
            mask &= ~a.opposite;
        else
            mask |= a.bit;
    }
    if (Held(kVkPrior)) mask |= 0x40;
    if (Held(kVkNext)) mask |= 0x80;
    if (Held(kVkDelete)) mask |= 0x100;
    if (Held(kVkReturn)) mask |= 0x200;
    if (Held(kVkInsert)) mask |= 0x400;
    k.keyMask = mask;
    // The number pad picks an index only without Shift.
    if (shift) return;
    // Keys 1 to 9 give index 0 to 8; the lowest key pressed in this frame wins, and the counter
    // starts again.
    for (int32_t i = 0; i < 9; ++i) {
        if (!Pressed(kVkNumpad1 + i)) continue;
        k.selectedIndex = i;
        k.counter = 0;
        break;
    }
}

void FreeCameraKeys() {
    bool any = false;
    const float angle = KeyAngle(Held(g_moveKeys.up), Held(g_moveKeys.down), Held(g_moveKeys.left),
                                 Held(g_moveKeys.right), &any);
    if (!any) return;
    CCamera& camera = GetMainCamera();
    const float a = angle + camera.GetYaw();
    const Vector3 step{std::sin(a) * 100.0f, 0.0f, std::cos(a) * 100.0f};
    Vector3 target = camera.GetTargetPtr();
    // The camera's target is kept within 3250 units of the origin along x and 4100 along z.
    target.x = std::fmin(std::fmax(target.x + step.x, -3250.0f), 3250.0f);
    target.z = std::fmin(std::fmax(target.z + step.z, -4100.0f), 4100.0f);
    camera.SetTarget(target);
    const Vector3 eye = camera.GetViewRecord().position;
    camera.SetEyePosition(eye.x + step.x, eye.y, eye.z + step.z);
}

// The movement keys pan the partner-protect stage's free view by 2000
// units a second, turned by its yaw.
void StageViewKeys(float seconds) {
    bool any = false;
    const float angle = KeyAngle(Held(g_moveKeys.up), Held(g_moveKeys.down), Held(g_moveKeys.left),
                                 Held(g_moveKeys.right), &any);
    if (!any) return;
    const float a = angle + CPartnerProtectMng::GetFreeViewYaw();
    const float step = 2000.0f * seconds;
    CPartnerProtectMng::PanFreeView(std::sin(a) * step, std::cos(a) * step);
}

}  // namespace

// Acts like a left click on the character without reading the mouse, so the current action mode
// decides what happens.
void ClickCharacter(int32_t objectId) {
    if (OwnPlayerChara() == nullptr || objectId <= 0) return;
    OnCharacterClick(objectId);
}

// The character pointed at counts only while a skill or item is waiting for a target; otherwise
// the marked target is used, and -1 means there is none.
int32_t FindActionTarget(int32_t pointedId) {
    if (OwnPlayerChara() == nullptr) return -1;
    const int32_t mode = GetActionMode();
    if ((mode == kModeSkillChara || mode == kModeItemChara) && pointedId > 0) return pointedId;
    const int32_t marked = GetMarkedTargetId();
    return marked > 0 ? marked : -1;
}

namespace {

// The shortcut bar's keys: the held page, the bar's page keys, the chat
// macros on Alt or Ctrl with a letter or digit, F1 to F12; true when a key
// was taken.
bool ShortcutKeys() {
    ShortcutSlotData& slots = ShortcutSlotData::Instance();
    const bool alt = Held(kVkMenu);
    const bool ctrl = Held(kVkControl);
    // Alt holds page 1 and Ctrl page 2; with both down Alt wins, and with neither the held page is
    // 0.
    slots.SetHeldPage(alt ? 1 : (ctrl ? 2 : 0));
    // Page Up switches page 1 on and off, Page Down does the same for page 2. From page 2, Page Up
    // goes straight to 1.
    if (Pressed(kVkPrior))
        slots.SetPage(slots.selectedPage == 1 ? 0 : 1);
    else if (Pressed(kVkNext))
        slots.SetPage(slots.selectedPage == 2 ? 0 : 2);
    // Alt and Ctrl together, which is how Windows reports AltGr, run no macro.
    if (alt != ctrl && g_options.chatMacro) {
        for (int32_t key : kMacroKeys) {
            // The key is taken only if the macro hook says it used it; otherwise the search goes
            // on.
            if (Pressed(key) && g_options.chatMacro(alt, key)) return true;
        }
    }
    for (int32_t f = 0; f < 12; ++f) {
        if (Pressed(kVkF1 + f) && UseShortcutByIndex(f)) return true;
    }
    return false;
}

}  // namespace

// The keyboard after the mouse: the shortcut keys (whenever no edit box takes
// the keys, also while a window such as the inventory has the focus), then,
// with the keyboard free for the game, Insert sits down, Ctrl turns the
// camera, the movement keys walk (or move the free camera).
void GameInputKeys(float seconds) {
    if (!IsKeyboardFree()) return;
    if (ShortcutKeys()) return;
    if (!IsKeyboardFreeForGame()) return;
    CMyPlayerChara* me = OwnPlayerChara();
    if (Pressed(kVkInsert) && me != nullptr) {
        me->ReturnToIdle();
        const CharaWorld& world = GetCharaWorld();
        // The position sent is that of the character's cell instead of the exact place it stands,
        // and it goes out before the sit request.
        const RouteCell cell = world.WorldToCell(me->GetPosition());
        const Vector3 centre = world.CellToWorld(cell.x, cell.y);
        SendMove(static_cast<int16_t>(centre.x), static_cast<int16_t>(centre.z), static_cast<int32_t>(me->GetDirection()), 7);
        SendSkillAction5050();
    }
    const int32_t cameraMode = GetMainCamera().GetMode();
    // Only the free camera mode still takes keys while the client is not the foreground window.
    if (!GameWindowActive() && cameraMode != kCameraModeFree) return;
    const bool alt = Held(kVkMenu);
    if (vanta::CCtrlBase::GetFocus() == GetDesktopWindow()) {
        const std::function<void(int32_t)>& byKey = alt ? g_options.scrollChatLog : g_options.recallChatHistory;
        if (byKey && Pressed(kVkUp)) byKey(kVkUp);
        if (byKey && Pressed(kVkDown)) byKey(kVkDown);
    }
    if (Held(kVkControl)) {
        CameraKeys(seconds);
        // Leaves before the walking code, so Ctrl with an arrow moves the camera and never the
        // character as well.
        return;
    }
    const bool movePressed = Pressed(g_moveKeys.up) || Pressed(g_moveKeys.down) || Pressed(g_moveKeys.left) ||
                             Pressed(g_moveKeys.right);
    // The frame in which a movement key goes down only ends the walk by mouse; the key walk starts
    // in the next frame, when the key is held but no longer newly pressed.
    if (movePressed) {
        g_input.mouseMoveMode = 0;
        g_input.leftHeldMove = 0;
        return;
    }
    if (cameraMode == kCameraModeCastleFlight) {
        if (!CameraWorkPlayer::IsActive()) FreeCameraKeys();
        return;
    }
    if (cameraMode == kCameraModeFree) {
        FreeCameraWindowKeys();
        return;
    }
    // Outside stage view state 2 this camera mode falls through to the normal walk.
    if (cameraMode == kCameraModePartnerProtect && InputMapKind() == 17 && CPartnerProtectMng::GetState() == 2) {
        StageViewKeys(seconds);
        return;
    }
    // Alt is left out because Alt with up or down scrolls the chat log.
    if (!alt) KeyboardWalk();
}

namespace {

// The partner-protect skills 5612 and 5618 step their level with the wheel
// while their target is chosen, wrapping within the levels the current
// partner has for them; true when the wheel was used so.
bool StepPartnerSkillLevel(int32_t delta) {
    CMyPlayerChara* me = OwnPlayerChara();
    if (me == nullptr || me->GetActionState() != 1) return false;
    const int32_t skill = me->GetCurrentSkillId();
    if (skill != 5612 && skill != 5618) return false;
    const ItemRecord* partner = CItemManager::Instance().GetEquipSlot(kEquipPet);
    const int32_t partnerId = partner != nullptr ? static_cast<int32_t>(partner->ItemId) : 0;
    const PartnerProtectSkillEntry* entry = CPartnerProtectSkillContainer::Instance().FindEntry(partnerId, skill);
    // Without a usable level range the level stays as it is, but the wheel still counts as used,
    // so the camera does not zoom.
    if (entry == nullptr || entry->maxLevel < entry->minLevel) return true;
    const int32_t span = entry->maxLevel - entry->minLevel + 1;
    // One notch of the wheel is 120; a smaller movement gives no step.
    const int32_t steps = delta / 120;
    const int32_t from = std::clamp(me->GetCurrentSkillLevel(), entry->minLevel, entry->maxLevel) - entry->minLevel;
    // Adding the span before the second remainder keeps negative steps in range. With levels 1 to
    // 5, one notch up from 5 gives (4 + 1) % 5 = 0 and so level 1; one notch down from 1 gives 4
    // and so level 5.
    const int32_t level = entry->minLevel + ((from + steps) % span + span) % span;
    me->SetCurrentSkill(skill, level);
    return true;
}

}  // namespace

void OnMouseWheel(int32_t delta, float seconds) {
    if (delta == 0 || !g_input.overField) return;
    if (StepPartnerSkillLevel(delta)) return;
    CCamera& camera = GetMainCamera();
    if (CameraWorkPlayer::IsActive() || camera.GetMode() == kCameraModeCameraWork) return;
    // The zoom also scales with the frame time: one notch in a frame of 0.016 seconds adds 0.032.
    camera.SetZoom(camera.GetZoom() + seconds * 2.0f * (static_cast<float>(delta) / 120.0f));
}

namespace {

// On the partner-protect stage the main camera's drag moves the free view:
// Shift turns it; in view state 2 a plain drag pans it, turned by its yaw.
// True when the stage took the drag.
bool DragStageView(int32_t dx, int32_t dy) {
    if (InputMapKind() != 17) return false;
    const int32_t state = CPartnerProtectMng::GetState();
    if (state != 2 && state != 3) return false;
    if (Held(kVkShift)) {
        // The two minus signs cancel out, so a drag of 100 pixels to the right turns by 0.5.
        CPartnerProtectMng::TurnFreeView(static_cast<float>(-dx) * -0.005f);
    } else if (state == 2) {
        const float yaw = CPartnerProtectMng::GetFreeViewYaw();
        const float px = static_cast<float>(-dx) * 3.0f, pz = static_cast<float>(dy) * 3.0f;
        // Turns the drag from screen axes into the view's axes. With yaw 0, 10 pixels to the right
        // pan by -30 along x.
        CPartnerProtectMng::PanFreeView(px * std::cos(yaw) + pz * std::sin(yaw), pz * std::cos(yaw) - px * std::sin(yaw));
    }
    // State 3 without Shift moves nothing but still takes the drag, so the main camera does not
    // turn instead.
    return true;
}

// Yaw and pitch by the drag (directly, or the inertial turn speed), Ctrl
// with a vertical drag zooms.
void TurnByDrag(CCamera& camera, int32_t dx, int32_t dy, float seconds) {
    const int32_t mode = camera.GetMode();
    const bool near = mode == 9 || mode == 10 || mode == 11;
    if (g_options.cameraDragType == 1) {
        // Movements of 10 pixels or less leave the turn speed as it was; the sign of a larger one
        // gives the direction.
        if (std::abs(dx) > 10) camera.yawSpeed = static_cast<float>(dx) * kDegree * (near ? 0.05f : 0.02f);
    } else if (dx != 0) {
        // A drag of 20 pixels turns the camera by 10 degrees at factor 0.5 and by 4 degrees at
        // 0.2.
        camera.SetYaw(camera.GetYaw() + static_cast<float>(dx) * kDegree * ((near || mode == 19) ? 0.5f : 0.2f));
    }
    if (dy != 0) {
        if (Held(kVkControl))
            camera.SetZoom(camera.GetZoom() + 2.0f * seconds * (dy > 0 ? 1.0f : -1.0f));
        else
            camera.SetPitch(camera.GetPitch() + static_cast<float>(dy) * kDegree * (near ? 0.5f : 0.2f));
    }
}

}  // namespace

// The right-button drag of a camera: the camera keeps the drag state; in
// the inertial drag type whoever updates the camera turns it by the speed
// each frame while the button is held. A camera script holds the main
// camera, never a window's preview camera.
void DragCamera(CCamera& camera, bool preview, float seconds) {
    // The press only records where the drag starts; the camera moves from the next frame on.
    if (Pressed(kVkRButton)) {
        camera.dragX = g_input.mouseX;
        camera.dragY = g_input.mouseY;
        camera.dragActive = 1;
        return;
    }
    if (!Held(kVkRButton)) {
        camera.dragActive = 0;
        // The inertial turn ends together with the button.
        camera.yawSpeed = 0.0f;
        return;
    }
    // With dragActive at 0 this camera never saw the press, so a drag that began elsewhere does
    // not move it.
    if (camera.dragActive == 0 || (!preview && CameraWorkPlayer::IsActive())) return;
    const int32_t dx = g_input.mouseX - camera.dragX;
    const int32_t dy = g_input.mouseY - camera.dragY;
    if (dx == 0 && dy == 0) return;
    // A preview camera skips the stage view, since that belongs to the main camera.
    if (preview || !DragStageView(dx, dy)) TurnByDrag(camera, dx, dy, seconds);
    camera.dragX = g_input.mouseX;
    camera.dragY = g_input.mouseY;
    // Tells the release of the right button that it ends a drag, so it neither cancels an action
    // mode nor opens a menu.
    g_input.cameraDragged = 1;
}

// ---- the task ----

namespace {

void CreateMarkers() {
    PlayerActionState& s = GetPlayerActionState();
    CEffectManager& effects = CEffectManager::Instance();
    auto make = [&](int32_t effectId) {
        const int32_t id = effects.PlayEffect(effectId, nullptr, 0.0f, false, nullptr);
        // The markers are created once and start hidden; from then on they are moved and shown by
        // their stored ids.
        if (CEffect* e = id >= 0 ? effects.FindEffect(id) : nullptr) e->SetVisible(false);
        return id;
    };
    s.destinationMarker = make(kDestinationMarkerEffect);
    s.targetMarkers[0] = make(kTargetMarkerEffects[0]);
    s.targetMarkers[1] = make(kTargetMarkerEffects[1]);
}

void StopMarkers() {
    PlayerActionState& s = GetPlayerActionState();
    CEffectManager& effects = CEffectManager::Instance();
    // Setting the ids to -1 lets ShowDestinationMarker see that there is no effect to look up any
    // more.
    for (int32_t* id : {&s.destinationMarker, &s.targetMarkers[0], &s.targetMarkers[1]}) {
        if (*id >= 0) effects.StopEffect(*id);
        *id = -1;
    }
    s.markedTargetId = -1;
}

// The right-click menus open as the input task's popup menu.
void ShowMenu(const RightMenuState& state) {
    std::vector<PopupMenuItem> items;  // the menu copies the list
    for (const RightMenuItem& item : state.items) {
        // The text pointers reach into state, so its items must not change before the menu call
        // below has returned.
        items.push_back(PopupMenuItem{item.text.c_str(), item.kind, item.command});
    }
    // The call below gets no item count, so this empty item closes the list.
    items.push_back(PopupMenuItem{});
    ShowPopupMenuEx(g_input.mouseX, g_input.mouseY, items.data(), kGameInputTaskId, kTagPeld,
                    static_cast<int32_t>(kPopupMenuChannel), 2);
}

// The own player's arrival and frame hooks, and the slash commands' player
// and camera questions.
void InstallInputHooks() {
    MyPlayerInputHooks& own = GetMyPlayerInputHooks();
    own.arrived = RunReservedAction;
    own.eachFrame = ProcessReservedFrame;
    SlashHooks& slash = GetSlashHooks();
    // The lambdas look the own player up at each call and hold no pointer, so without a player
    // they answer 0, false or (-1, -1), or do nothing.
    slash.playerDirection = [] {
        const CMyPlayerChara* me = OwnPlayerChara();
        return me != nullptr ? static_cast<int32_t>(me->GetDirection()) : 0;
    };
    slash.turnPlayer = [](int32_t degrees) {
        CMyPlayerChara* me = OwnPlayerChara();
        if (me == nullptr) return;
        // Brings any angle into 0 to 359 degrees: -90 becomes 270 and 450 becomes 90.
        me->SetDirection(static_cast<float>(((degrees % 360) + 360) % 360));
        StopAndReportPosition();
    };
    slash.toggleRun = [] {
        CMyPlayerChara* me = OwnPlayerChara();
        if (me == nullptr) return false;
        me->SetRunStyle(!me->GetRunStyle());
        return me->GetRunStyle();
    };
    slash.playerCell = [] {
        const CMyPlayerChara* me = OwnPlayerChara();
        return me != nullptr ? std::make_pair(me->GetCellX(), me->GetCellY()) : std::make_pair(-1, -1);
    };
    slash.cameraMode = [] { return GetMainCamera().GetMode(); };
}

}  // namespace

int32_t GameInputInit(TaskNode*) {
    ResetPlayerActionStateBlock();
    // Drops held buttons, picks and drag states of an earlier run, so none of them acts in the
    // first frame.
    g_input = GameInputState{};
    GetLongAtkGauge().active = false;
    ClearRightMenu();
    CloseReturnToSavePointBox();
    CreateMarkers();
    LoadInputSprites();
    InstallRightMenuQueries();
    GetMenuQueries().show = ShowMenu;
    InstallInputHooks();
    return 0;
}

// Takes back what GameInputInit set up: the sprites, the marker effects, the menu and the hooks
// that call into this task.
void GameInputKill(TaskNode*) {
    ResetCharaScreenPlaceLog();
    ReleaseInputSprites();
    StopMarkers();
    ClearRightMenu();
    CloseReturnToSavePointBox();
    GetMenuQueries().show = nullptr;
    GetMyPlayerInputHooks() = MyPlayerInputHooks{};
}

namespace {

// Gives GameInputExec the length of the frame, so that function can also be called with a time of
// the caller's choice.
int32_t GameInputExecCallback(TaskNode* task) {
    GameInputExec(task, GetFrameDeltaTime());
    return 0;
}

constexpr int32_t kInputDrawPass = 10;

int32_t GameInputDraw(TaskNode*, int32_t pass, int32_t) {
    // The draw callback comes with a pass number, and the input's drawing belongs to one pass
    // alone.
    if (pass == kInputDrawPass) DrawInputPass();
    return 0;
}

}  // namespace

void GameInputExec(TaskNode*, float seconds) {
    // The gauge and the not-set sprite run on even while the input below is blocked.
    UpdateGauge();
    UpdateNotSetSprite(seconds);
    CMyPlayerChara* me = OwnPlayerChara();
    // During a map or server change the input rests, unless the own player is in a warp state.
    const bool allowed = (me != nullptr && me->GetWarpState() != 0) ||
                         (!IsMapChangeInProgress() && !IsServerChangeRunning());
    if (!allowed) {
        PlayerActionState& s = GetPlayerActionState();
        s.movingFurniture = 0;
        return;
    }
    platform::Point mouse;
    g_input.mouseInside = GetMousePos(&mouse) != 0 && IsMouseFreeForGame();
    g_input.mouseX = mouse.x;
    g_input.mouseY = mouse.y;
    RawInput& raw = GetRawInput();
    // The handlers read these copies, and both the raw flags and the copies are cleared at the
    // end, so a double click acts in one frame only.
    g_input.leftDoubleClick = raw.leftDoubleClick != 0 ? 1 : 0;
    g_input.rightDoubleClick = raw.rightDoubleClick != 0 ? 1 : 0;
    // The mouse comes first, so a movement key pressed in the same frame has the last word and
    // ends the walk by mouse.
    GameInputMouse(seconds);
    GameInputKeys(seconds);
    LogSettledCharaScreenPlaces(Now());
    raw.leftDoubleClick = 0;
    raw.rightDoubleClick = 0;
    g_input.leftDoubleClick = 0;
    g_input.rightDoubleClick = 0;
}

// Returns 1 for an answer it handled and 0 for anything else.
int32_t GameInputMessage(TaskNode*, int32_t message, intptr_t answer, intptr_t channel) {
    if (message != static_cast<int32_t>(platform::WM_COMMAND)) return 0;
    // An answer of -1 carries no command and falls through to the checks below.
    if (channel == kPopupMenuChannel && answer != -1) {
        const RightMenuState& s = GetRightMenuState();
        const int32_t command = static_cast<int32_t>(answer);
        // The kind of the menu decides how the number is read: a command for the menu's target in
        // kinds 0 and 1, a character id in kind 2.
        switch (s.menuKind) {
            case 0: RunRightMenuCommand(command, s.targetId); break;
            case 1: RunSubMenuCommand(command, s.targetId); break;
            case 2: RightClickMenu(command); break;
            default: break;
        }
        return 1;
    }
    if (channel == kMsgBoxChannel && answer == kAttractionAnswer) {
        ConfirmAttractionPlacement();
        return 1;
    }
    if (channel != kMsgBoxChannel || answer != kAnswerReturnToSavePoint) return 0;
    CloseReturnToSavePointBox();
    const CCharacter* player = CCharaMngForCli::GetMyPlayer();
    // The box may be answered after the player has come back to life, so the request is sent only
    // if the character is still dead.
    if (player && player->IsDead()) SendContextMenu4003();
    CloseGameWindow("LoginStampWnd");
    return 1;
}

TaskNode* CreateInputTask() {
    TaskNode* game = GetGameTask();
    // The task hangs below the game task, so without that one there is no input task and the
    // caller gets null.
    if (!game) return nullptr;
    const TaskDesc desc{.parent = game, .tag = kTagPeld, .id = kGameInputTaskId, .init = GameInputInit,
                        .exec = GameInputExecCallback, .kill = GameInputKill, .draw = GameInputDraw,
                        .message = GameInputMessage};
    return Task_CreateStarted(desc);
}
