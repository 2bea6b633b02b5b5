#pragma once
// The face change view (layout "UI_FACECHANGEVIEWWND"): a close preview of
// the own character (window character 320007) on which the player chooses a
// new face from a face change item (kind 0) or a new extra emotion (kind
// 1), confirmed to the server (7412 or 7433); the shops and the item
// previews open it preview-only, without its OK button. Every close tells
// the server (7414 or 7432). Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "windows/shop/face_change_model.h"
#include "windows/shop/preview_pane.h"

class CCamera;

class CFaceChangeViewWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 9950, kPreviewCharaId = 320007;
    static constexpr int32_t kZoomIn = 3501, kZoomOut = 3502, kComment = 3505;
    static constexpr int32_t kRow1Right = 9951, kRow1Left = 9952, kRow2Right = 9953, kRow2Left = 9954;
    static constexpr int32_t kCycleRight = 9955, kCycleLeft = 9956, kOk = 9959, kCancel = 9960;
    static constexpr int32_t kFaceAnswer = 9961, kEmotionAnswer = 9962;
    static CFaceChangeViewWnd& Instance();
    // Its preview's camera (window character 320007).
    static CCamera& GetCamera();

    // OpenFaceChangeViewWnd: nothing while open.
    void Open(int32_t kind, bool previewOnly);
    // CloseFaceChangeViewWnd: destroyed when open, its character let go.
    void Close();
    bool IsOpen() const { return IsCreated(); }
    // The state of a fresh start: closed.
    void Reset();

    int32_t Kind() const { return kind_; }
    bool PreviewOnly() const { return previewOnly_; }
    const FaceChoices& Choices() const { return choices_; }
    int32_t ChoiceIndex() const { return index_; }
    std::u16string RowText(int32_t row) const;
    bool OkShown() const { return ok_.IsCreated() && ok_.IsVisible(); }
    bool OkEnabled() const { return OkShown() && ok_.IsEnabled(); }
    bool LearnedShown() const { return learned_.IsCreated() && learned_.IsVisible(); }
    bool RowTwoShown() const { return text2_.IsCreated() && text2_.IsVisible(); }
    // The face part the preview wears (after the last choice applied).
    const std::string& FacePart() const { return facePart_; }

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t command) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t Update() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    void Draw() override;
    void OnClose() override;

private:
    void BuildChoices();
    void ApplyChoice();
    void PutFace();
    void Confirm();

    vanta::CButton zoomIn_, zoomOut_, ok_, cancel_, row1Right_, row1Left_, row2Right_, row2Left_;
    vanta::CPicBox comment_;
    vanta::CStatic label1_, label2_, text1_, text2_, learned_;
    CMsgBoxAnswerRelay relay_;
    vanta::Rect preview_{};
    PreviewDrag drag_;
    FaceChoices choices_;
    std::array<uint32_t, 14> graphics_{};
    std::string facePart_;
    int32_t kind_ = 0;
    int32_t index_ = 0;
    bool previewOnly_ = false;
};

// The item whose faces the view offers (an owned item's serial or an item
// id), set by whoever starts the view; the last confirmed emotion value.
int32_t GetFaceChangeItem();
void SetFaceChangeItem(int32_t item);
int32_t GetLearnedEmotionValue();
void OpenFaceChangeViewWnd(int32_t kind, bool previewOnly);
void CloseFaceChangeViewWnd();
