#include "windows/shop/try_on_windows.h"

#include "chara/chara_manager.h"
#include "core/text/text_table.h"
#include "windows/shop/face_change_view.h"
#include "windows/status/status_feature_windows.h"

namespace {

CCharaMngForCli* Manager() { return CCharaMngForCli::Get(); }

}  // namespace

void CTryOnPreviewWindow::OpenWith(int32_t mode, bool partsOutfit) {
    mode_ = mode;
    if (open_) return;
    open_ = true;
    ++opens_;
    lookSet_ = LookSet{};
    if (CCharaMngForCli* m = Manager()) {
        if (partsOutfit) {
            m->CreateTryOnPartsChara();
        } else {
            m->CreateTryOnChara();
        }
        m->CreateTryOnSeat();
    }
}

void CTryOnPreviewWindow::CloseAndRelease() {
    if (!open_) return;
    open_ = false;
    if (CCharaMngForCli* m = Manager()) m->ReleaseTryOnCharas();
}

void CTryOnPreviewWindow::ResetState() {
    open_ = false;
    mode_ = 0;
    motion_ = 1;
    opens_ = 0;
    lookSet_ = LookSet{};
    view_->selector = 0;
}

CTryOnWindow& CTryOnWindow::Instance() {
    static CTryOnWindow window;
    return window;
}

void CTryOnWindow::Reset() {
    ResetState();
    previewHairColours = {255, 255};
}

bool CTryOnWindow::HasPreviewHairColours() const {
    const auto set = [](int32_t c) { return c != 255 && c != -1; };
    return set(previewHairColours[0]) && set(previewHairColours[1]);
}

CPartTryOnWindow& CPartTryOnWindow::Instance() {
    static CPartTryOnWindow window;
    return window;
}

CHairTryOnWindow& CHairTryOnWindow::Instance() {
    static CHairTryOnWindow window;
    return window;
}

HairTryOnWindow& GetHairTryOnWindow() {
    static HairTryOnWindow window;
    return window;
}

void CHairTryOnWindow::Open(int32_t mode, int32_t hairSet, int32_t second) {
    CTryOnWindow::Instance().Close();
    CPartTryOnWindow::Instance().Close();
    CMotionTryWindow::Instance().Close();
    CFaceChangeViewWnd::Instance().open = false;
    HairTryOnWindow& record = GetHairTryOnWindow();
    record.open = true;
    record.hairSet = hairSet;
    record.first = mode;
    record.second = second;
    OpenWith(mode, false);
}

void CHairTryOnWindow::Close() {
    GetHairTryOnWindow().open = false;
    CloseAndRelease();
}

void OpenHairTryOnWindow(int32_t hairSet, int32_t a, int32_t b) { CHairTryOnWindow::Instance().Open(a, hairSet, b); }

void CloseHairTryOnWindow() { CHairTryOnWindow::Instance().Close(); }

bool CHairTryOnWindow::IsOpen() const { return GetHairTryOnWindow().open; }

CMotionTryPreview& CMotionTryPreview::Instance() {
    static CMotionTryPreview window;
    return window;
}

void CMotionTryPreview::Open(int32_t mode, int32_t itemId) {
    CMotionTryWindow::Instance().Open(static_cast<uint32_t>(itemId), LookupTextF("GAME_MOTIONTRY_TITLE"));
    OpenWith(mode, false);
}

bool CMotionTryPreview::IsOpen() const { return CMotionTryWindow::Instance().open; }

CTryOnPreviewWindow* OpenTryOnWindowForLookSet() {
    for (CTryOnPreviewWindow* w : {static_cast<CTryOnPreviewWindow*>(&CTryOnWindow::Instance()),
                                   static_cast<CTryOnPreviewWindow*>(&CPartTryOnWindow::Instance()),
                                   static_cast<CTryOnPreviewWindow*>(&CMotionTryPreview::Instance()),
                                   static_cast<CTryOnPreviewWindow*>(&CHairTryOnWindow::Instance())}) {
        if (w->IsOpen()) return w;
    }
    return nullptr;
}

CTryOnPreviewWindow& ActiveTryOnWindow() {
    CTryOnPreviewWindow* open = OpenTryOnWindowForLookSet();
    return open != nullptr ? *open : CHairTryOnWindow::Instance();
}

CHairBinderWnd& CHairBinderWnd::Instance() {
    static CHairBinderWnd window;
    return window;
}

void CHairBinderWnd::Open(const std::array<Entry, 4>& entries) {
    table_ = entries;
    open_ = true;
    if (CCharaMngForCli* m = Manager()) {
        for (int32_t i = 0; i < 4; ++i) m->CreateHairBinderChara(i, table_[static_cast<size_t>(i)].e, table_[static_cast<size_t>(i)].g);
    }
}

void CHairBinderWnd::Close() {
    if (!open_) return;
    open_ = false;
    if (CCharaMngForCli* m = Manager()) {
        for (int32_t i = 0; i < 4; ++i) m->ReleaseHairBinderChara(i);
    }
}

WindowPreviewView& CHairBinderWnd::SlotView(int32_t index) {
    static std::array<WindowPreviewView, 4> views{WindowPreviewView(2), WindowPreviewView(3), WindowPreviewView(4),
                                                  WindowPreviewView(5)};
    return views[static_cast<size_t>(index & 3)];
}

CFaceBinderWnd& CFaceBinderWnd::Instance() {
    static CFaceBinderWnd window;
    return window;
}

void CFaceBinderWnd::Open(const std::array<int16_t, 4>& faces) {
    table_ = faces;
    open_ = true;
    if (CCharaMngForCli* m = Manager()) {
        for (int32_t i = 0; i < 4; ++i) m->CreateFaceBinderChara(i, table_[static_cast<size_t>(i)]);
    }
}

void CFaceBinderWnd::Close() {
    if (!open_) return;
    open_ = false;
    if (CCharaMngForCli* m = Manager()) {
        for (int32_t i = 0; i < 4; ++i) m->ReleaseFaceBinderChara(i);
    }
}

WindowPreviewView& CFaceBinderWnd::SlotView(int32_t index) {
    static std::array<WindowPreviewView, 4> views{WindowPreviewView(10), WindowPreviewView(11), WindowPreviewView(12),
                                                  WindowPreviewView(13)};
    return views[static_cast<size_t>(index & 3)];
}

WindowPreviewView& LookChangePreviewView() {
    static WindowPreviewView view(19);
    return view;
}

WindowPreviewView& FaceChangePreviewView() {
    static WindowPreviewView view(9);
    return view;
}

CCamera& CFaceChangeViewWnd::GetCamera() { return FaceChangePreviewView().camera; }

WindowPreviewEntry TryOnPreviewEntry() {
    WindowPreviewEntry entry;
    entry.view = [](int32_t) -> WindowPreviewView& { return ActiveTryOnWindow().PreviewView(); };
    entry.camera = [](int32_t) -> CCamera& { return ActiveTryOnWindow().GetCamera(); };
    entry.charaId = 310000;
    entry.selectorAdds = true;
    entry.shadow = PreviewShadow::Character;
    entry.floor = CGroundModelForCli::Stage::TryOn;
    return entry;
}

void RegisterShopPreviews() {
    RegisterWindowPreview(TryOnPreviewEntry());
    for (int32_t i = 0; i < 4; ++i) {
        WindowPreviewEntry hair;
        hair.view = CHairBinderWnd::SlotView;
        hair.camera = CHairBinderWnd::GetSlotCamera;
        hair.slot = i;
        hair.charaId = 320000 + i;
        hair.shadow = PreviewShadow::FloorOnly;
        hair.floor = CGroundModelForCli::Stage::HairBinder;
        RegisterWindowPreview(hair);
        WindowPreviewEntry face = hair;
        face.view = CFaceBinderWnd::SlotView;
        face.camera = CFaceBinderWnd::GetSlotCamera;
        face.charaId = 320008 + i;
        RegisterWindowPreview(face);
    }
    WindowPreviewEntry faceChange;
    faceChange.view = [](int32_t) -> WindowPreviewView& { return FaceChangePreviewView(); };
    faceChange.camera = [](int32_t) -> CCamera& { return FaceChangePreviewView().camera; };
    faceChange.charaId = 320007;
    faceChange.shadow = PreviewShadow::Character;
    RegisterWindowPreview(faceChange);
    WindowPreviewEntry lookChange;
    lookChange.view = [](int32_t) -> WindowPreviewView& { return LookChangePreviewView(); };
    lookChange.camera = [](int32_t) -> CCamera& { return LookChangePreviewView().camera; };
    lookChange.charaId = 320018;
    lookChange.shadow = PreviewShadow::Character;
    lookChange.floor = CGroundModelForCli::Stage::LookChange;
    RegisterWindowPreview(lookChange);
}
