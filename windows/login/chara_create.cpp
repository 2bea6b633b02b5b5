// The creation task, its manager (figures, room, camera) and the page logic.
#include "windows/login/chara_create.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "services/desktop_view.h"
#include "services/task_roots.h"
#include "services/shell_requests.h"
#include "services/input_snapshot.h"
#include "chara/chara_load_parser.h"
#include "chara/chara_manager.h"
#include "chara/player.h"
#include "core/archive/data_archive.h"
#include "core/thread/frame_timer.h"
#include "core/thread/lock_manager.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "data/picture_table.h"
#include "engine3d/game_model.h"
#include "engine3d/render_queue.h"
#include "field/camera.h"
#include "protocol/lobby_chara.h"
#include "windows/login/chara_select.h"
#include "windows/login/chara_select_view.h"
#include "windows/login/scene_images.h"

namespace {

constexpr const char* kCreateRoomModel = "C_MAK_ROOM.TXT";
constexpr const char* kSampleFile = "sample_chara.csv";
constexpr int32_t kSampleArchive = 1;
// The three preview figures take this id plus their index, so 320021, 320022 and 320023.
constexpr int32_t kFirstFigureId = 320021;
constexpr uint32_t kRoomQueueEntries = 10000;
constexpr float kShowFadeSeconds = 0.7f;
constexpr float kSelectBlendMs = 300.0f;
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
// Half a degree per pixel, so a drag of 90 pixels turns the figure by 45 degrees.
constexpr float kDragDegreesPerPixel = 0.5f;
constexpr float kZoomStep = 0.1f;
constexpr uint32_t kReloadAll = 0xFFFFFFFFu;
constexpr int32_t kMouseLeft = 1;
constexpr int32_t kRightButton = 2;
constexpr int32_t kOutlineArchive = 113;
constexpr const char* kOutlineName = "CS_OUTLINE.TGA";
// The two ends of the zoom: the near pair is used at zoom 0, the far pair at zoom 1, and values
// between blend the two.
inline constexpr Vector3 kEyeNear{0.0f, 100.0f, -400.0f};
inline constexpr Vector3 kTargetNear{0.0f, 70.0f, 0.0f};
inline constexpr Vector3 kEyeFar{0.0f, 100.0f, -800.0f};
inline constexpr Vector3 kTargetFar{0.0f, 120.0f, 0.0f};
inline constexpr Vector3 kFigurePlaces[3] = {{-100.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 0.0f}};

struct CreateModule {
    std::unique_ptr<CCharaCreateManager> manager;
};

// A function-local static holds the manager, created by the task's init and reset by its kill.
// Outside that span the pointer is null, which is why the task callbacks test it first.
CreateModule& Module() {
    static CreateModule module;
    return module;
}

// Valid only for the creation task, whose work pointer is set to a CharaCreateWork in
// CreateCharaCreateTask; the cast itself checks nothing.
CharaCreateWork& Work(TaskNode* task) { return *static_cast<CharaCreateWork*>(task->work); }

bool FadeOver() { return GetScreenFadeMode() == 0; }
void FadeOut() { StartScreenFade(2, 1.0f, 0, 0); }

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// r applied after q.
Quaternion Multiply(const Quaternion& r, const Quaternion& q) {
    return {r.w * q.x + r.x * q.w + r.y * q.z - r.z * q.y, r.w * q.y - r.x * q.z + r.y * q.w + r.z * q.x,
            r.w * q.z + r.x * q.y - r.y * q.x + r.z * q.w, r.w * q.w - r.x * q.x - r.y * q.y - r.z * q.z};
}

// A unit quaternion uses half the angle: a quarter turn gives y and w of about 0.707, and 0
// radians gives the identity.
Quaternion TurnAboutY(float radians) { return {0.0f, std::sin(radians / 2.0f), 0.0f, std::cos(radians / 2.0f)}; }

// The item ids as the graphic ids the figure wears (0 for an unknown item).
std::array<uint32_t, kCreateOutfitSlots> OutfitGraphics(const std::array<int32_t, kCreateOutfitSlots>& items) {
    std::array<uint32_t, kCreateOutfitSlots> graphics{};
    const CItemContainer& table = CItemContainer::Instance();
    for (size_t i = 0; i < items.size(); ++i) {
        // Ids of zero or below skip the table lookup, and an id the table lacks also ends as
        // graphic 0, so the array keeps one entry per slot.
        const ItemMasterRecord* record = items[i] > 0 ? table.Find(items[i]) : nullptr;
        graphics[i] = record != nullptr ? static_cast<uint32_t>(record->modelNo) : 0;
    }
    return graphics;
}

void LoadFigureParts(CPlayer& f) {
    CharaPartsDesc desc;
    f.BuildPartsDesc(&desc);
    f.ApplyPartsDesc(desc, false);
}

int32_t CharaCreateTaskInit(TaskNode* task) {
    CharaCreateWork& work = Work(task);
    work.outlineTexture = std::make_unique<CTextureFile>();
    // The outline is optional: if it cannot be opened the pointer becomes null, and the interface
    // pass hands that null on to DrawSceneOutline.
    if (!work.outlineTexture->OpenFromPack(kOutlineArchive, kOutlineName)) work.outlineTexture.reset();
    Module().manager = std::make_unique<CCharaCreateManager>(work.slot);
    Module().manager->LoadSampleTable();
    // The page opened by LoadSampleTable has just created its windows; this hides the two dialogs
    // until SetBusy(false) is called, which CreateCharaCreateTask does once the task is started.
    Module().manager->SetBusy(true);
    return 0;
}

// Called on each frame once the work state is done or left. Until the fade is over and the
// selection task is found it returns without changing anything, so the next frame tries again.
// Then the selection runs again, learns how the scene ended through code and value, and this task
// is killed.
void LeaveTo(TaskNode* task, int32_t code, intptr_t value) {
    TaskNode* select = FindCharaSelectTask();
    if (select == nullptr || !FadeOver()) return;
    Task_SetStopped(select, 0);
    Task_SendMessage(select, 0, kTaskMsgNotification, code, value);
    Task_Kill(task);
}

int32_t CharaCreateTaskExec(TaskNode* task) {
    CCharaCreateManager* m = GetCharaCreateManager();
    if (m == nullptr) return 0;
    platform::Point p{};
    // A click reaches the figures only when the mouse is free for the game, its position is known
    // and no request or fade holds the scene busy. The per-frame update below runs even while
    // busy, so figures keep moving behind a fade.
    if (IsMouseFreeForGame() && GetMousePos(&p) != 0 && IsKeyPressed(kMouseLeft) != 0 && !m->busy) m->OnClick(p.x, p.y);
    m->UpdateFrame(GetFrameDeltaTime());
    CharaCreateWork& work = Work(task);
    if (work.state == kCreateDone) LeaveTo(task, kCharaSelectMsgCreated, work.slot);
    if (work.state == kCreateLeft) LeaveTo(task, kCharaSelectMsgCreateLeft, 0);
    return 0;
}

int32_t CharaCreateTaskDraw(TaskNode* task, int32_t pass, int32_t) {
    CCharaCreateManager* m = GetCharaCreateManager();
    if (m == nullptr) return 0;
    switch (pass) {
        case kScenePassRoom: m->DrawRoomWithShadows(); break;
        case kScenePassFigures: m->DrawPreviews(); break;
        case kScenePassEffects: m->DrawEffects(); break;
        case kScenePassInterface: DrawSceneOutline(Work(task).outlineTexture.get()); break;
        default: break;
    }
    return 0;
}

// Success and -99 both start the fade and leave the scene busy, so no further input is taken while
// the task waits for LeaveTo. The other listed codes keep the scene running and show the dialog
// again.
void OnCreateResult(CharaCreateWork& work, CCharaCreateManager& m, int32_t result) {
    switch (result) {
        case 0:
            work.state = kCreateDone;
            m.SetBusy(true);
            FadeOut();
            break;
        case -99:
            work.state = kCreateLeft;
            FadeOut();
            break;
        case -100: case -98: case -97: case -96: case -90: case -89: case -88: case -87: case -86:
            m.SetBusy(false);
            break;
        default:
            // Codes the lobby gives without a reason: the dialog comes back
            // rather than leaving the scene waiting for nothing.
            if (result != -85) m.SetBusy(false);
            break;
    }
}

void SendCreateRequest(CharaCreateWork& work, CCharaCreateManager& m) {
    CPlayer* f = m.CopyNameToPreview();
    if (f == nullptr) return;
    const CharaBaseInfo& info = f->GetBaseInfo();
    // Hides the dialogs before the request goes out, so OK cannot be pressed twice; they come back
    // through OnCreateResult or the failure branch below.
    m.SetBusy(true);
    const int32_t sent = SendLobbyCharaCreate(work.slot, info.name.c_str(), info.race, info.sex, info.hairStyle,
                                              static_cast<uint8_t>(info.hairColour), static_cast<uint16_t>(info.face));
    // A request that cannot go out gets no answer: the dialog comes back.
    if (sent < 0) m.SetBusy(false);
}

int32_t CharaCreateTaskMessage(TaskNode* task, int32_t message, intptr_t a, intptr_t b) {
    CCharaCreateManager* m = GetCharaCreateManager();
    // For a notification, a holds the message code and b its value; the lobby's result code
    // arrives in b. Without a manager there is nothing to act on and the message is dropped.
    if (m == nullptr || message != kTaskMsgNotification) return 0;
    CharaCreateWork& work = Work(task);
    switch (a) {
        case kCharaCreateMsgCancel:
            work.state = kCreateLeft;
            m->SetBusy(true);
            FadeOut();
            break;
        case kCharaCreateMsgSend:
            SendCreateRequest(work, *m);
            break;
        case kCharaCreateMsgResult:
            OnCreateResult(work, *m, static_cast<int32_t>(b));
            break;
        default:
            break;
    }
    return 0;
}

// The page is closed and the manager destroyed first, then the main camera goes back to the shared
// scene position, because Zoom has moved it for this scene and the selection scene carries on with
// the same camera.
void CharaCreateTaskKill(TaskNode* task) {
    CharaCreateWork& work = Work(task);
    if (Module().manager) Module().manager->ClosePage();
    Module().manager.reset();
    CCamera& camera = GetMainCamera();
    camera.SetTarget(kSceneCameraTarget);
    camera.SetEyePosition(kSceneCameraEye);
    camera.SetOrientation(SceneCameraOrientation(kSceneCameraEye));
    camera.Update();
    // The work was built with placement new in task memory, so its destructor has to be called by
    // hand to free the outline texture; the memory itself is not released here.
    work.~CharaCreateWork();
}

}  // namespace

// Creates the room model, the queue and three empty figures, but opens no page: windows and looks
// appear only when LoadSampleTable or SetPage is called.
CCharaCreateManager::CCharaCreateManager(int32_t slot)
    : slot_(slot), room_(std::make_unique<CShadowedModel>()), renderQueue_(std::make_unique<dxRenderQueue>()) {
    SetOwned(false);
    renderQueue_->Reserve(kRoomQueueEntries);
    for (int32_t k = 0; k < 3; ++k) {
        figures_[static_cast<size_t>(k)] = std::make_unique<CPlayer>();
        figures_[static_cast<size_t>(k)]->SetObjectId(static_cast<uint32_t>(kFirstFigureId + k));
    }
}

CCharaCreateManager::~CCharaCreateManager() { ClosePage(); }

bool CCharaCreateManager::InitDeviceObjects() {
    // Only figures already live are reloaded, so a figure that has not been given a look stays
    // empty.
    ReloadShownFigures();
    CCharaLoadParser::Client().LoadModel(room_.get(), kCreateRoomModel, true, 0, 0, false);
    return true;
}

// Moves the windows back to their places relative to the desktop's edges, using the same offsets
// as SetPage. On a 1024 by 768 desktop the race description goes to 741, 539 and the turn buttons
// to 452, 691.
bool CCharaCreateManager::RestoreDeviceObjects() {
    const vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return true;
    const vanta::Rect d = desktop->rect;
    if (commentDialog.IsCreated()) commentDialog.SetWindowPos(0, d.right - 283, d.bottom - 229, 0, 0, vanta::kNoSize);
    // Uses the dialog's current height rather than the one it was created with, so the gap of 22
    // pixels below it holds if its height has changed.
    if (dialog.IsCreated()) dialog.SetWindowPos(0, 22, d.bottom - dialog.Height() - 22, 0, 0, vanta::kNoSize);
    if (rotationDialog.IsCreated()) rotationDialog.SetWindowPos(0, (d.Width() - 120) / 2, d.bottom - 77, 0, 0, vanta::kNoSize);
    if (page == 2) figures_[0]->SetShowFlag(1);
    return true;
}

// Drops the models but keeps the figure and room objects, so InitDeviceObjects can load into them
// again.
bool CCharaCreateManager::DeleteDeviceObjects() {
    for (auto& f : figures_) f->Release();
    room_->Clear();
    return true;
}

void CCharaCreateManager::ReloadShownFigures() {
    // Page 1 shows three figures; the other pages use figure 0 alone.
    for (int32_t k = 0; k < (page == 1 ? 3 : 1); ++k) {
        if (figures_[static_cast<size_t>(k)]->IsLive()) figures_[static_cast<size_t>(k)]->ReloadModel(kReloadAll);
    }
}

void CCharaCreateManager::LoadSampleTable() {
    {
        // The lock covers reading the file and parsing it, and its scope ends before SetPage,
        // which loads models and creates windows.
        LockKeeper_LoadAndContainer lock;
        uint32_t size = 0;
        const ArchiveBlock block = LoadArchiveFile(kSampleArchive, kSampleFile, &size);
        // A missing file is passed on as empty text, so the table is still loaded and the page
        // still opens.
        LoadSampleText(block ? std::string_view(reinterpret_cast<const char*>(block.get()), size) : std::string_view());
    }
    // For slot 3 SetPage turns this into page 0.
    SetPage(1);
}

void CCharaCreateManager::LoadSampleText(std::string_view text) { samples_.Load(text); }

// Keeps a pointer to the record, not a copy, so the record must stay in place while it is
// selected. The figure changes only when ApplySample runs.
void CCharaCreateManager::SelectSample(int32_t race, int32_t sex, int32_t n) { currentSample = &samples_.Get(race, sex, n); }

// The last step of a look change, called after base info, parts and equipment are set, so that the
// full reload works from the finished look. It also marks the figure live, which drawing, clicking
// and device reloads all test.
void CCharaCreateManager::ShowFigure(CPlayer& f) {
    f.ReloadModel(kReloadAll);
    f.StartFade(0, kShowFadeSeconds);
    f.SetModelScale(1.0f);
    f.SetLive(true);
    f.UpdateBodyTransform();
}

// Puts the selected sample on figure 0, the only figure page 2 shows; without a selection the
// figure keeps its look.
void CCharaCreateManager::ApplySample() {
    if (currentSample == nullptr) return;
    CPlayer& f = *figures_[0];
    CharaBaseInfo& info = f.GetBaseInfo();
    info.race = static_cast<uint8_t>(currentSample->race);
    info.sex = static_cast<uint8_t>(currentSample->sex);
    info.face = static_cast<int16_t>(currentSample->face);
    info.hairStyle = static_cast<int16_t>(currentSample->hair);
    info.hairColour = static_cast<int8_t>(currentSample->hairColor);
    info.secondHairStyle = static_cast<int16_t>(currentSample->hair2);
    info.secondHairColour = static_cast<uint8_t>(currentSample->hairColor2);
    // Packs race and sex into one number: race 2 with sex 1 gives 5. The base info is written
    // first so that the rebuild below sees the new look.
    f.SetTypeId(info.sex + 2 * info.race);
    f.RebuildParts();
    LoadFigureParts(f);
    // A sample without graphics skips this call, so the equipment already on the figure is left
    // alone.
    if (!currentSample->graphics.empty()) {
        std::vector<uint32_t> ids(currentSample->graphics.begin(), currentSample->graphics.end());
        f.ApplyEquipment(ids.data(), static_cast<int32_t>(ids.size()), true, true, 0, false);
    }
    ShowFigure(f);
}

// Turns the dialog's choices into the codes the figure stores, rebuilds and re-dresses it, then
// updates the race description and value texts. Both windows are skipped if not created, so it
// also works without a desktop.
void CCharaCreateManager::ApplyLook(int32_t k, int32_t race, int32_t form, int32_t sex, int32_t faceChoice,
                                    int32_t hairChoice, int32_t colourChoice) {
    if (k < 0) k = currentPreview;
    if (k > 2) return;
    CPlayer& f = *figures_[static_cast<size_t>(k)];
    CharaBaseInfo& info = f.GetBaseInfo();
    // Must come before info.sex is overwritten, since it compares the old sex with the new one; a
    // change of sex drops the part names of the previous body.
    if (info.sex != sex) f.ClearPartNames();
    info.race = static_cast<uint8_t>(race);
    info.form = static_cast<uint8_t>(form);
    info.sex = static_cast<uint8_t>(sex);
    info.face = static_cast<int16_t>(GetFaceCode(faceChoice));
    // Hair codes depend on the sex and colour codes on the race, so the same choice number can
    // give different codes after either changes.
    info.hairStyle = static_cast<int16_t>(GetHairCode(sex, hairChoice));
    info.hairColour = static_cast<int8_t>(GetHairColorCode(race, colourChoice));
    // Clears the second hair style that an earlier sample may have left on figure 0.
    info.secondHairStyle = -1;
    f.SetTypeId(sex + 2 * race);
    f.RebuildParts();
    LoadFigureParts(f);
    if (commentDialog.IsCreated()) commentDialog.SetRaceComment(race);
    const std::array<uint32_t, kCreateOutfitSlots> graphics = OutfitGraphics(GetStarterOutfit(page, race, sex));
    f.SetObjectId(static_cast<uint32_t>(kFirstFigureId + k));
    f.ApplyEquipment(graphics.data(), kCreateOutfitSlots, true, true, 0, false);
    ShowFigure(f);
    // The arguments are mixed on purpose: face and colour go in as stored codes, hair as the
    // choice number, as ShowLookTexts expects.
    if (dialog.IsCreated()) dialog.ShowLookTexts(race, sex, info.face, hairChoice, info.hairColour);
}

// A negative set keeps the current look set; zero or above replaces it for later calls too, so the
// other figures follow when they are next shown.
void CCharaCreateManager::ShowSampleLook(int32_t k, int32_t set) {
    if (set >= 0) lookSet = set;
    const PreviewLook look = GetPreviewLook(lookSet, k);
    ApplyLook(k, look.race, look.form, look.sex, look.face, look.hair, look.colour);
}

void CCharaCreateManager::PlacePreviews() {
    if (page == 1) {
        for (int32_t k : {1, 2, 0}) ShowSampleLook(k, -1);
        for (int32_t k = 0; k < 3; ++k) {
            figures_[static_cast<size_t>(k)]->SetPosition(kFigurePlaces[k]);
            figures_[static_cast<size_t>(k)]->UpdateBodyTransform();
        }
        // Passes false because the index equals currentPreview, and true would return at once. It
        // applies the selected figure's look again, so the dialog texts end up showing that figure
        // and not the last one of the loop above.
        SelectRacePreview(currentPreview, false);
        return;
    }
    CPlayer& f = *figures_[0];
    // Page 0 applies no look here; figure 0 goes on with the one it already has.
    if (page == 2) ApplySample();
    f.ReloadModel(kReloadAll);
    f.SetPosition(Vector3{0.0f, 0.0f, 0.0f});
    f.UpdateBodyTransform();
    f.SetMotionName("111", 0.0f);
    if (page == 2) f.SetShowFlag(1);
}

// Puts all figures on motion "111" and then the chosen one on "113", blended over 300 ms. The look
// is applied in between, so its model reload comes before the final motion is set. An index
// outside 0 to 2 is ignored.
void CCharaCreateManager::SelectRacePreview(int32_t k, bool onlyWhenOther) {
    if (k > 2 || k < 0 || (onlyWhenOther && k == currentPreview)) return;
    for (auto& f : figures_) f->SetMotionName("111", kSelectBlendMs);
    currentPreview = k;
    ShowSampleLook(k, -1);
    figures_[static_cast<size_t>(k)]->SetMotionName("113", kSelectBlendMs);
}

void CCharaCreateManager::OnClick(int32_t x, int32_t y) {
    if (page != 1) return;
    const dxRay ray = SceneRay(x, y);
    for (int32_t k = 0; k < 3; ++k) {
        CPlayer& f = *figures_[static_cast<size_t>(k)];
        // IsLive is tested first, so no model is asked for on a figure without a look. Figures are
        // tried in index order and the first one hit takes the click, even if it is already
        // selected.
        if (!f.IsLive() || !f.GetModel()->IntersectRay(ray)) continue;
        if (k != currentPreview) {
            SelectRacePreview(k, false);
            dialog.RefreshPreview();
        }
        return;
    }
}

CPlayer* CCharaCreateManager::ShownFigure() const { return figures_[static_cast<size_t>(page == 1 ? currentPreview : 0)].get(); }

void CCharaCreateManager::UpdateFrame(float seconds) {
    UpdateSceneCamera();
    platform::Point p{};
    GetMousePos(&p);
    // The press frame only records the position, so a new drag does not start with a jump from
    // where the last one ended.
    if (IsKeyPressed(kRightButton)) {
        rightDownX_ = p.x;
    } else if (IsKeyDown(kRightButton) && p.x != rightDownX_) {
        // Moving from x 100 to x 90 gives 10 pixels, so a turn of 5 degrees. The start is then
        // moved to the current position, so the next frame adds only the new movement.
        RotatePreview(static_cast<float>(rightDownX_ - p.x) * kDragDegreesPerPixel * kDegreesToRadians);
        rightDownX_ = p.x;
    }
    room_->Update(seconds, true, false);
    // Only the wheel's direction counts: a frame changes the zoom by one step of 0.1 however far
    // the wheel turned.
    const int32_t wheel = GetMouseWheelDelta();
    if (wheel < 0) Zoom(-kZoomStep);
    if (wheel > 0) Zoom(kZoomStep);
    for (auto& f : figures_) {
        // A model loaded for a look takes the place the figure had when the
        // look was asked for; the figure may have been placed since.
        if (f->CommitLoadedModel()) {
            f->SetPosition(f->GetPosition());
            f->SetCharaRotation(f->GetRotation(), false);
        }
        f->Update(seconds);
    }
}

void CCharaCreateManager::RotatePreview(float radians) {
    CPlayer* f = ShownFigure();
    if (f == nullptr) return;
    // The new turn is applied after the existing rotation, so the figure spins about the scene's
    // vertical axis whatever its present orientation.
    f->SetCharaRotation(Multiply(TurnAboutY(radians), f->GetRotation()), false);
    f->UpdateBodyTransform();
}

// Clamps the zoom to 0 to 1 and places the camera from it. At 0.5 the eye is at height 100 and
// depth -600 and looks at height 95. A step of 0 simply applies the current value again.
void CCharaCreateManager::Zoom(float step) {
    zoom = std::clamp(zoom + step, 0.0f, 1.0f);
    const Vector3 eye = Lerp(kEyeNear, kEyeFar, zoom);
    const Vector3 target = Lerp(kTargetNear, kTargetFar, zoom);
    CCamera& camera = GetMainCamera();
    camera.SetTarget(target);
    camera.SetEyePosition(eye);
    camera.SetOrientation(SceneCameraOrientation(Vector3{eye.x - target.x, eye.y - target.y, eye.z - target.z}));
    camera.Update();
}

Vector3 CCharaCreateManager::CameraEye() const { return SceneCameraEye(); }

CPlayer* CCharaCreateManager::CopyNameToPreview() {
    CPlayer* f = ShownFigure();
    const std::u16string name = dialog.NameText();
    // Names of up to 18 UTF-16 units, an empty one included, are copied; a longer one leaves the
    // figure's name as it was. The figure is returned in both cases.
    if (f != nullptr && name.size() <= 18) f->GetBaseInfo().name = name;
    return f;
}

void CCharaCreateManager::SetBusy(bool on) {
    busy = on;
    dialog.ShowWindow(on ? 0 : 1);
    // The race description stays hidden on page 2 even when the scene is not busy. The turn
    // buttons are not touched here.
    commentDialog.ShowWindow(on || page == 2 ? 0 : 1);
    if (!on && dialog.IsCreated()) dialog.Activate();
}

// Opens a page from scratch: windows first, then rotations, figures, camera and room. The order
// matters because ApplyLook, reached through PlacePreviews, writes its texts only into windows
// that already exist.
void CCharaCreateManager::SetPage(int32_t p) {
    // The DEM slot has no race page, so a request for page 1 becomes page 0, while page 2 stays
    // allowed.
    if (p != 2 && slot_ == kCharaCreateDemSlot) p = 0;
    page = p;
    if (CCharaSelectManager* select = GetCharaSelectManager()) select->SetDialogHidden(true);
    renderQueue_->Reserve(kRoomQueueEntries);
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    // Without a desktop no windows are made, but the figures, camera and room are still set up.
    if (desktop != nullptr) {
        const vanta::Rect d = desktop->rect;
        vanta::WindowCreateParams params;
        params.ownerTaskId = kCharaSelectTaskId;
        params.ownerTaskTag = kTagSirk;
        params.skinId = -1;
        const std::u16string raceTitle = LookupTextF("GAME_CHRMAKE_RACE_CHARACTERISTIC");
        commentDialog.Create(raceTitle.c_str(), 0x10C00000, vanta::Rect{d.right - 283, d.bottom - 229, d.right - 22, d.bottom - 22},
                             desktop, 170, &params);
        if (page == 2) commentDialog.ShowWindow(0);
        const std::u16string title = LookupTextF("GAME_CHRMAKE_TITLE");
        dialog.Create(title.c_str(), 0x10C00000, vanta::Rect{22, d.bottom - 279, 283, d.bottom - 22}, desktop, 173,
                      &params);
        dialog.SetPageControls(page);
        // Centres the window of 120 pixels: a desktop 1024 wide puts it from 452 to 572.
        const int32_t left = (d.Width() - 120) / 2;
        rotationDialog.Create(u"", 0x10000000, vanta::Rect{left, d.bottom - 77, left + 120, d.bottom - 22}, desktop,
                              173, &params);
    }
    for (auto& f : figures_) f->SetCharaRotation(Quaternion{}, false);
    PlacePreviews();
    // Starts the page fully zoomed out; the zero step makes Zoom move the camera there.
    zoom = 1.0f;
    Zoom(0.0f);
    CCharaLoadParser::Client().LoadModel(room_.get(), kCreateRoomModel, true, 0, 0, false);
}

// Runs from the task's kill and again from the destructor, so windows are destroyed only if they
// still exist. The figures lose their models and live state but not their objects, so a page can
// be opened again.
void CCharaCreateManager::ClosePage() {
    renderQueue_->Clear();
    for (auto& f : figures_) {
        f->Release();
        f->SetLive(false);
    }
    if (dialog.IsCreated()) dialog.Destroy();
    if (commentDialog.IsCreated()) commentDialog.Destroy();
    if (rotationDialog.IsCreated()) rotationDialog.Destroy();
}

void CCharaCreateManager::DrawPreviews() {
    ApplySceneLight();
    UpdateSceneCamera();
    CCharaMngForCli* characters = CCharaMngForCli::Get();
    if (characters == nullptr) return;
    characters->PrepareShadowPass(kCreateShadowLight);
    // The callback captures nothing and gets the manager through the context argument, so this
    // must stay valid until the characters are drawn.
    characters->DrawCharacters(
        [](dxModelDrawList& list, void* context) {
            auto* self = static_cast<CCharaCreateManager*>(context);
            const Vector3 eye = self->CameraEye();
            for (int32_t k = 0; k < 3; ++k) {
                CPlayer* f = self->Figure(k);
                // Page 1 can leave figures 1 and 2 live, so the other pages have to skip them
                // here.
                if (self->page != 1 && k != 0) continue;
                if (f->IsLive()) f->AddToDrawList(list, eye);
            }
        },
        this);
}

void CCharaCreateManager::DrawEffects() { DrawSceneEffects(); }

// Builds the work block in task memory and starts the task with it. Both failure returns come
// before the task exists, so a null result leaves nothing running.
TaskNode* CreateCharaCreateTask(int32_t slot) {
    TaskNode* game = GetGameTask();
    if (game == nullptr) return nullptr;
    void* memory = TaskAllocWork(sizeof(CharaCreateWork));
    if (memory == nullptr) return nullptr;
    auto* work = new (memory) CharaCreateWork();
    // An out-of-range slot is pulled to the nearest valid one: -1 becomes 0.
    work->slot = std::clamp(slot, 0, kCharaSelectSlots - 1);
    TaskDesc desc;
    desc.parent = game;
    desc.tag = kTagSirk;
    desc.id = kCharaCreateTaskId;
    desc.init = CharaCreateTaskInit;
    desc.exec = CharaCreateTaskExec;
    desc.kill = CharaCreateTaskKill;
    desc.draw = CharaCreateTaskDraw;
    desc.message = CharaCreateTaskMessage;
    desc.work = memory;
    TaskNode* task = Task_CreateStarted(desc);
    // Shows the dialogs that init left hidden; if there is no manager, nothing is done.
    if (CCharaCreateManager* m = GetCharaCreateManager()) m->SetBusy(false);
    return task;
}

CCharaCreateManager* GetCharaCreateManager() { return Module().manager.get(); }

CharaCreateWork* GetCharaCreateWork() {
    TaskNode* task = FindCharaCreateTask();
    return task != nullptr ? &Work(task) : nullptr;
}
