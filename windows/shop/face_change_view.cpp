/*
 * Runs the face change dialog around a preview copy of the player's own character. Opening stores
 * the kind, and creation then builds the preview, the controls and the choice list. A row button
 * moves index_, and ApplyChoice writes the texts and lets PutFace dress the preview again. OK asks
 * through a message box, whose answer comes back to OnMessage, which sends the request and
 * destroys the window. OnClose releases the preview and sends the close notice that belongs to
 * kind_, so kind_ must stay unchanged until then.
 */
#include "windows/shop/face_change_view.h"

#include <algorithm>

#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "data/motion_tables.h"
#include "game/emotion_manager.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "platform/window/messages.h"
#include "session/game_send.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/frame.h"
#include "windows/login/chara_look_names.h"
#include "windows/shop/try_on_windows.h"
#include "windows/status/status_statics.h"

namespace {

constexpr int32_t kFaceLayoutId = 108;  // "UI_FACECHANGEVIEWWND"
constexpr uint32_t kFaceWindowStyle = 0x16C00000;
constexpr uint32_t kFaceControlStyle = 0x10000000;
constexpr int32_t kFaceTextId = 16;
constexpr uint32_t kFaceLearnedColour = 0xFFFF0033;
constexpr uint32_t kFaceTextColour = 0xFF86411F;
constexpr int32_t kFaceShowFlag = 6;
constexpr int32_t kFaceFirstPlace = 6;
constexpr int32_t kFaceAngelRace = 1;
constexpr int32_t kFaceEmotionList = 1;
constexpr int32_t kFacePreviewCancelX = 102, kFacePreviewCancelY = 495;

int32_t g_faceChangeItem = 0;
int32_t g_learnedEmotionValue = 0;

WindowParamId FaceLayout() { return PreviewLayout(u"UI_FACECHANGEVIEWWND", kFaceLayoutId); }

vanta::Rect FaceLayoutPart(const char16_t* part) { return PreviewLayoutPart(FaceLayout(), part); }

void FaceButton(vanta::CButton& b, vanta::CCtrlBase* parent, const char16_t* part, int32_t id,
                const std::array<int32_t, 5>& images) {
    CreatePreviewButton(b, parent, FaceLayoutPart(part), id, images);
}

// Null when there is no own player or it is not a client character, so callers test it.
const CClientBaseChara* OwnFaceChara() { return dynamic_cast<const CClientBaseChara*>(CCharaMngForCli::GetMyPlayer()); }

// Looks the preview character up afresh on each call, so no pointer to it is kept that could
// outlive it.
CClientBaseChara* FacePreviewChara() {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    return m != nullptr ? dynamic_cast<CClientBaseChara*>(m->FindWindowCharaById(CFaceChangeViewWnd::kPreviewCharaId))
                        : nullptr;
}

// The own worn looks shown on the preview: none at places 6..9 and 18.
std::array<uint32_t, 14> FaceEquipmentGraphics() {
    std::array<uint32_t, 14> graphics{};
    const CItemManager& items = CItemManager::Instance();
    // Index i stands for equipment place 6 + i, so the 14 entries cover places 6 to 19. A skipped
    // or empty place keeps the value 0.
    for (int32_t i = 0; i < 14; ++i) {
        if (i <= 3 || i == 12) continue;
        const ItemRecord* r = items.GetEquipSlot(kFaceFirstPlace + i);
        if (r == nullptr || r->Serial == 0) continue;
        const ItemMasterRecord* item = FindKnownItem(static_cast<int32_t>(r->ItemId));
        if (item == nullptr || !items.CanEquip(item, true, 0)) continue;
        // A nonzero Value0 names another item whose picture replaces that of the worn one. When
        // that item is unknown, the worn item's own picture is used.
        const ItemMasterRecord* look = r->Value0 != 0 ? FindKnownItem(static_cast<int32_t>(r->Value0)) : nullptr;
        graphics[static_cast<size_t>(i)] = static_cast<uint32_t>((look != nullptr ? look : item)->pictureNo);
    }
    return graphics;
}

std::u16string FaceEmotionName(int32_t emotionId) {
    // The emotion manager's entry goes first; the motion table is asked when it has none, and the
    // name is empty when neither knows the id.
    if (const EmotionEntry* e = CEmotionManager::Instance().Find(emotionId)) return e->name;
    const MotionEntry* m = CEmotionContainer::Instance().FindByIconId(kFaceEmotionList, emotionId);
    return m != nullptr ? m->name : std::u16string();
}

bool FaceEmotionOwned(int32_t emotionId) {
    // The choices carry icon ids while ownership is kept by emotion value, so the id is translated
    // first.
    return CEmotionManager::Instance().IsEmotionOwned(CEmotionContainer::Instance().GetValue(emotionId));
}

}  // namespace

int32_t GetFaceChangeItem() { return g_faceChangeItem; }
void SetFaceChangeItem(int32_t item) { g_faceChangeItem = item; }
int32_t GetLearnedEmotionValue() { return g_learnedEmotionValue; }

CFaceChangeViewWnd& CFaceChangeViewWnd::Instance() {
    static CFaceChangeViewWnd window;
    return window;
}

CCamera& CFaceChangeViewWnd::GetCamera() { return FaceChangePreviewView().camera; }

void CFaceChangeViewWnd::Open(int32_t kind, bool previewOnly) {
    // A second call while the window is open changes nothing, not even the kind or the
    // preview-only flag.
    if (IsCreated()) return;
    // The other try-on windows close before the desktop is looked up, so they are gone even when
    // this window cannot be created.
    CPartTryOnWindow::Instance().Close();
    CTryOnWindow::Instance().Close();
    CHairTryOnWindow::Instance().Close();
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    // Both values must be set before Create, because OnCreate chooses the list, the labels and the
    // visible buttons by them.
    kind_ = kind;
    previewOnly_ = previewOnly;
    const LayoutBox base = GetLayoutBox(FaceLayout(), u"BASE");
    if (Create(u"", kFaceWindowStyle, vanta::Rect{0, 0, base.cx, base.cy}, desktop, kWindowId) == 0) return;
    CenterWindow();
}

void CFaceChangeViewWnd::Close() {
    if (IsCreated()) Destroy();
    // The character is released even when the window was not open, so calling this twice or after
    // Cancel also lets it go.
    if (CCharaMngForCli* m = CCharaMngForCli::Get()) m->ReleaseWindowChara(kPreviewCharaId);
}

void CFaceChangeViewWnd::Reset() {
    // Has to come before kind_ is cleared: OnClose picks its message by kind_, and a kind 1 window
    // would otherwise send the notice of kind 0.
    Close();
    kind_ = 0;
    previewOnly_ = false;
    choices_ = FaceChoices{};
    index_ = 0;
}

int32_t CFaceChangeViewWnd::OnCreate() {
    // The window object is reused between openings, so the index left from the last one must go
    // back to the first choice.
    index_ = 0;
    preview_ = FaceLayoutPart(u"TRYCHRTEX");
    const CClientBaseChara* own = OwnFaceChara();
    const bool angel = own != nullptr && own->GetBaseInfo().race == kFaceAngelRace;
    PreviewCameraSetup camera;
    camera.mode = 19;
    // The pitch is in radians: 0.17453292 is 10 degrees. The angel race also gets a target 20
    // units higher than the other races.
    camera.pitch = angel ? 0.17453292f : 0.0f;
    camera.target = angel ? Vector3{0.0f, 120.00001f, 0.0f} : Vector3{0.0f, 100.0f, 0.0f};
    BuildPreview(FaceChangePreviewView().Target(), GetCamera(), preview_, camera);
    CCharaMngForCli* m = CCharaMngForCli::Get();
    // Must run before FacePreviewChara below, which finds the character by this id.
    if (m != nullptr) m->CreateOwnLookChara(kPreviewCharaId);
    // Taken once at creation and used again by PutFace for each choice, so equipment changed while
    // the window is open does not reach the preview.
    graphics_ = FaceEquipmentGraphics();
    if (CClientBaseChara* preview = FacePreviewChara()) {
        // The parts are rebuilt before the equipment goes on, and the model is reloaded after both
        // so that it picks up the result.
        preview->RebuildParts();
        preview->ApplyEquipment(graphics_.data(), static_cast<int32_t>(graphics_.size()), true, true, 0, false);
        preview->ReloadModel(0xFFFFFFFFu);
        preview->SetShowFlag(kFaceShowFlag);
    }
    if (CGroundModelForCli* ground = GetGroundModel()) ground->LoadStage(CGroundModelForCli::Stage::TryOn);

    FaceButton(zoomIn_, this, u"CAMZOOMINBTN", kZoomIn, {2115, 2118, 2116, 2117, -1});
    FaceButton(zoomOut_, this, u"CAMZOOMOUTBTN", kZoomOut, {2120, 2123, 2121, 2122, -1});
    comment_.Create(kFaceControlStyle, FaceLayoutPart(u"COMMENT"), this, kComment);
    comment_.SetImage(2125);
    FaceButton(ok_, this, u"OK_BTN", kOk, {857, 859, 858, 860, 861});
    FaceButton(cancel_, this, u"CANCEL_BTN", kCancel, {862, 864, 863, 865, 866});
    CreateStatusStatic(label1_, this, FaceLayoutPart(u"PRIVILEGE1"), u"", kFaceTextId, 1, 0, 1, kFaceTextColour);
    CreateStatusStatic(label2_, this, FaceLayoutPart(u"PRIVILEGE2"), LookupTextF("GAME_FACECHANGEVIEW_EYE").c_str(),
                       kFaceTextId, 1, 0, 1, kFaceTextColour);
    // Has to run before the row buttons are created, since the layout it sets decides their
    // command ids.
    BuildChoices();
    const bool oneRow = choices_.layout == 1;
    // With one row these buttons send 9955 and 9956, which move by one entry; with two rows they
    // send 9951 and 9952, which jump to another model.
    FaceButton(row1Right_, this, u"PRIVILEGECHG_BTN_1_R", oneRow ? kCycleRight : kRow1Right, {942, 945, 943, 944, 946});
    FaceButton(row1Left_, this, u"PRIVILEGECHG_BTN_1_L", oneRow ? kCycleLeft : kRow1Left, {937, 940, 938, 939, 941});
    FaceButton(row2Right_, this, u"PRIVILEGECHG_BTN_2_R", kRow2Right, {942, 945, 943, 944, 946});
    FaceButton(row2Left_, this, u"PRIVILEGECHG_BTN_2_L", kRow2Left, {937, 940, 938, 939, 941});
    // Stands in both text fields until ApplyChoice replaces it, and stays there when the choice
    // list is empty.
    const std::u16string leader = LookupTextF("FONT_3POINT_LEADER");
    CreateStatusStatic(text1_, this, FaceLayoutPart(u"PRIVILEGETEXT1"), leader.c_str(), kFaceTextId, 1, 0x20, 1,
                       kFaceTextColour);
    CreateStatusStatic(text2_, this, FaceLayoutPart(u"PRIVILEGETEXT2"), leader.c_str(), kFaceTextId, 1, 0x20, 1,
                       kFaceTextColour);
    CreateStatusStatic(learned_, this, FaceLayoutPart(u"STC_LEARN"), LookupTextF("GAME_FACECHANGEVIEW_LEARN").c_str(),
                       kFaceTextId, 1, 0x20, 1, kFaceLearnedColour);
    // Starts hidden; ApplyChoice shows it for an owned emotion, and for kind 0 nothing shows it.
    learned_.ShowWindow(0);
    // An empty rectangle is enough, as this control is there to take the message box answer for
    // Confirm and not to be seen.
    relay_.Create(0, vanta::kKindPicture, u"", 0, vanta::Rect{0, 0, 0, 0}, this, 0);
    if (previewOnly_) {
        // Hiding lasts even though ApplyChoice may later enable the button for kind 1, because
        // that call does not show it. Cancel keeps its size and moves to a fixed place.
        ok_.ShowWindow(0);
        cancel_.SetWindowPos(0, kFacePreviewCancelX, kFacePreviewCancelY, cancel_.Width(), cancel_.Height(), 0);
    }
    label1_.SetText(LookupTextF(kind_ == 0 ? "GAME_FACECHANGEVIEW_TAIL" : "GAME_FACECHANGEVIEW_EXPRESS").c_str());
    // The second row has no use when choices simply cycle. Draw tests visibility, so the frame
    // around the hidden text disappears too.
    if (oneRow) {
        for (vanta::CCtrlBase* c : {static_cast<vanta::CCtrlBase*>(&label2_), static_cast<vanta::CCtrlBase*>(&row2Right_),
                                    static_cast<vanta::CCtrlBase*>(&row2Left_), static_cast<vanta::CCtrlBase*>(&text2_)})
            c->ShowWindow(0);
    }
    // The first row is disabled when its buttons could change nothing: fewer than two entries with
    // one row, or a single model with two rows.
    const int32_t enabled = FaceRowOneEnabled(choices_) ? 1 : 0;
    row1Right_.EnableWindow(enabled);
    row1Left_.EnableWindow(enabled);
    // Comes after the texts, OK and the learned mark exist, because it writes to them; it also
    // puts the first face on the preview.
    ApplyChoice();
    cancel_.SetFocus();
    return CCtrlDialog::OnCreate();
}

void CFaceChangeViewWnd::BuildChoices() {
    if (kind_ == 0) {
        int32_t item = g_faceChangeItem;
        // The stored value may be the serial of an owned item or an item id. An owned item is
        // translated to its item id, and anything not found is taken as an item id already.
        if (const ItemRecord* owned = CItemManager::Instance().FindItem(item)) item = static_cast<int32_t>(owned->ItemId);
        choices_ = FaceChoicesOfItem(CFaceChangeContainer::Instance().Rows(), item);
    } else {
        choices_ = EmotionChoices(CEmotionContainer::Instance().IconIdsOfList(kFaceEmotionList));
    }
}

void CFaceChangeViewWnd::ApplyChoice() {
    // Covers the empty list, and PutFace relies on it because it indexes the list without a test
    // of its own.
    if (index_ < 0 || index_ >= static_cast<int32_t>(choices_.list.size())) return;
    const FaceChoice& c = choices_.list[static_cast<size_t>(index_)];
    if (kind_ == 0) {
        text1_.SetText(GetFaceName(static_cast<uint16_t>(c.face)).c_str());
        text2_.SetText(LookupTextF("GAME_CHARABASE_EYE_%d", static_cast<int32_t>(c.variant)).substr(0, 255).c_str());
    } else {
        text1_.SetText(FaceEmotionName(c.emotionId).c_str());
        // An emotion already owned shows the learned mark and disables OK; stepping on to one not
        // owned reverses both.
        const bool owned = FaceEmotionOwned(c.emotionId);
        learned_.ShowWindow(owned ? 1 : 0);
        ok_.EnableWindow(owned ? 0 : 1);
    }
    PutFace();
}

void CFaceChangeViewWnd::PutFace() {
    CClientBaseChara* preview = FacePreviewChara();
    const CClientBaseChara* own = OwnFaceChara();
    if (preview == nullptr || own == nullptr) return;
    const FaceChoice& c = choices_.list[static_cast<size_t>(index_)];
    const CharaBaseInfo& info = own->GetBaseInfo();
    // Clears the names set for the previous choice, so that a part missing from the new look does
    // not linger. The new names go in after the equipment, and the reload comes last to show them
    // together.
    preview->ClearPartNames();
    preview->RebuildParts();
    preview->ApplyEquipment(graphics_.data(), static_cast<int32_t>(graphics_.size()), false, true, 0, false);
    // An emotion changes the expression and keeps the character's own face; an item choice brings
    // its own face and has expression 0.
    const int32_t f = kind_ == 0 ? c.face : info.face;
    const FaceLook look{info.race, info.sex, info.hairStyle, info.hairColour, info.secondHairStyle};
    preview->SetPartName(1, FaceHairPartName(look), true);
    if (look.secondHairStyle != -1) preview->SetPartName(4, FaceSecondHairPartName(look), true);
    facePart_ = FacePartName(f, c.expression, info.race, CFaceTypeContainer::Instance().Find(f),
                             CFaceChangeContainer::Instance().Find(f));
    preview->SetPartName(0, facePart_, true);
    // An angel wears its wings; nothing else goes there.
    preview->SetPartName(2, info.race == kFaceAngelRace ? std::string("05_16_00") : std::string(), true);
    preview->ReloadModel(0xFFFFFFFFu);
    preview->SetShowFlag(kFaceShowFlag);
}

std::u16string CFaceChangeViewWnd::RowText(int32_t row) const {
    const vanta::CStatic& s = row == 0 ? text1_ : text2_;
    // Text that was not set reads as an empty string, since a string cannot be built from a null
    // pointer.
    return s.GetText() != nullptr ? s.GetText() : u"";
}

void CFaceChangeViewWnd::Confirm() {
    if (choices_.list.empty()) return;
    // The index is in range whenever the list has entries: it starts at 0 and StepFaceChoice keeps
    // it inside.
    const FaceChoice& c = choices_.list[static_cast<size_t>(index_)];
    const CClientBaseChara* own = OwnFaceChara();
    if (kind_ == 0) {
        // Choosing the face already worn gets a plain notice without a relay, so no answer follows
        // and nothing is sent.
        if (own != nullptr && c.face == own->GetBaseInfo().face) {
            ShowMsgBox(u"", LookupTextF("GAME_FACECHANGEVIEW_ERROR2_STRING").c_str(), true, kMsgBoxOk, 0, 0, 0, nullptr,
                       1);
        } else {
            // Nothing is sent yet. The request waits for kFaceAnswer to reach OnMessage, and the
            // choice is read again there.
            ShowMsgBox(u"", LookupTextF("GAME_CAUTION_STRING").c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_,
                       kFaceAnswer);
        }
    } else if (FaceEmotionOwned(c.emotionId)) {
        ShowMsgBox(u"", LookupTextF("GAME_FACECHANGEVIEW_ERROR_STRING").c_str(), true, kMsgBoxOk, 0, 0, 0, nullptr, 1);
    } else {
        ShowMsgBox(u"", LookupTextF("GAME_FACECHANGEVIEW_CAUTION_STRING").c_str(), true, kMsgBoxOkCancel, 0, 0, 0,
                   &relay_, kEmotionAnswer);
    }
}

int32_t CFaceChangeViewWnd::OnCommand(int32_t command) {
    switch (command) {
        case kRow1Right:
        case kRow1Left:
        case kRow2Right:
        case kRow2Left:
        case kCycleRight:
        case kCycleLeft:
            // With nothing to step through, the command still counts as handled.
            if (choices_.list.empty()) return 1;
            index_ = StepFaceChoice(choices_.list, index_, command);
            ApplyChoice();
            return 1;
        case kOk:
            Confirm();
            return 1;
        case kCancel:
            // Destroys the window without a request; OnClose still sends its close notice.
            Destroy();
            return 1;
        default: return CCtrlDialog::OnCommand(command);
    }
}

int32_t CFaceChangeViewWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // Takes over each command from the message box while the window exists. It returns 1 even when
    // the answer matches neither id, so the base dialog does not see it.
    if (IsCreated() && message == platform::WM_COMMAND && lParam == kMsgBoxCtrlId) {
        // The answer comes some time after the question, so the character and the list are tested
        // again.
        if (OwnFaceChara() != nullptr && !choices_.list.empty()) {
            const FaceChoice& c = choices_.list[static_cast<size_t>(index_)];
            if (wParam == static_cast<uint64_t>(kFaceAnswer) && kind_ == 0) {
                // Must be sent before Destroy: c refers into choices_, which OnClose empties. The
                // answer id has to match the kind as well, so an answer meant for the other kind
                // sends nothing.
                SendFaceChangeView(g_faceChangeItem, c.face);
                Destroy();
            } else if (wParam == static_cast<uint64_t>(kEmotionAnswer) && kind_ == 1) {
                // Kept beyond the window's life so that GetLearnedEmotionValue can still return it
                // after Destroy.
                g_learnedEmotionValue = CEmotionContainer::Instance().GetValue(c.emotionId);
                SendFaceChangeUse(g_faceChangeItem, g_learnedEmotionValue);
                Destroy();
            }
        }
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CFaceChangeViewWnd::Update() {
    // When the base dialog reports 0 the camera is left alone for this update.
    if (CCtrlDialog::Update() == 0) return 0;
    UpdatePreviewCamera(GetCamera(), &zoomIn_, &zoomOut_, *this);
    return 1;
}

int32_t CFaceChangeViewWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    // The drag sees the message before the controls do. The base result is dropped and the mouse
    // message is reported as handled.
    drag_.OnMouse(message, *this, GetCamera());
    CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
    return 1;
}

void CFaceChangeViewWnd::Draw() {
    CCtrlDialog::Draw();
    // Drawn after the dialog so that its background does not cover the preview; the text frames
    // follow.
    DrawPreviewTarget(FaceChangePreviewView().Target(), preview_, GetAbsRect());
    vanta::FrameImageSet* frames = vanta::GetFrameImageSet(1);
    if (frames == nullptr) return;
    for (const vanta::CStatic* s : {&text1_, &text2_}) {
        if (!s->IsCreated() || !s->IsVisible()) continue;
        const vanta::Rect r = s->GetAbsRect();
        // The frame lies one pixel outside the text on each side: a text from 100 to 200 gets a
        // frame from 99 to 201.
        vanta::DrawFrameImages(this, r.left - 1, r.top - 1, r.right + 1, r.bottom + 1, *frames, 0xFFFFFFFF, false, 0);
    }
}

void CFaceChangeViewWnd::OnClose() {
    // Gives back what OnCreate set up, the render target and the stage, and ends a drag that may
    // still be under way.
    FaceChangePreviewView().Target().Release();
    if (CGroundModelForCli* ground = GetGroundModel()) ground->ReleaseStage(CGroundModelForCli::Stage::TryOn);
    drag_.Release(GetCamera());
    // References into the list end here, so code that calls Destroy must finish with its choice
    // first.
    choices_ = FaceChoices{};
    graphics_ = {};
    // Also sent after a confirmed choice, where it follows the request from OnMessage.
    if (kind_ == 0) {
        SendFaceChangeViewClose();
    } else {
        SendFaceChangeViewClose1();
    }
    CCtrlDialog::OnClose();
}

void OpenFaceChangeViewWnd(int32_t kind, bool previewOnly) { CFaceChangeViewWnd::Instance().Open(kind, previewOnly); }

void CloseFaceChangeViewWnd() { CFaceChangeViewWnd::Instance().Close(); }
