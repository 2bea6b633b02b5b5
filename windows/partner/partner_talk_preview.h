#pragma once
// The partner talk editor `CPartnerTalkWnd`: the player picks one of the
// situations the summoned partner's item offers, sets how likely the partner
// says its line (six probability levels), writes the line and saves it in the
// talk store (which writes the file and only then reports the percentage);
// the test shows the line as a balloon over the partner's 3D preview. The
// preview (window character 320017) is drawn through the window's camera
// into its render target. Opened from the own partner's right-click menu.
// One global window; main thread only.
#include <array>
#include <optional>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "chara/window_preview_view.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/num_edit.h"
#include "ui/framework/popup_menu.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_edit.h"

inline constexpr int32_t kPartnerTalkWndId = 10900;
inline constexpr int32_t kPartnerTalkPercentId = 10901;
inline constexpr int32_t kPartnerTalkEditId = 10902;
inline constexpr int32_t kPartnerTalkCloseId = 10903;
inline constexpr int32_t kPartnerTalkSaveId = 10904;
inline constexpr int32_t kPartnerTalkTestId = 10905;
inline constexpr int32_t kPartnerTalkSituationId = 10906;
inline constexpr int32_t kPartnerTalkProbabilityId = 10907;
inline constexpr int32_t kPartnerTalkExpandId = 10908;
inline constexpr int32_t kPartnerTalkResetId = 10909;
// Message box answers.
inline constexpr int32_t kPartnerTalkResetAnswer = 10910;
inline constexpr int32_t kPartnerTalkCloseAnswer = 10911;
inline constexpr int32_t kPartnerTalkChangeAnswer = 10912;
inline constexpr int32_t kPartnerTalkPreviewChara = 320017;
inline constexpr int32_t kPartnerTalkLevels = 6;
// The line's limits: bytes in the system code page, lines.
inline constexpr int32_t kPartnerTalkEditBytes = 124;
inline constexpr int32_t kPartnerTalkEditLines = 5;

class CPartnerTalkWnd;

// The line's edit: every change the player makes tells the window.
class CPartnerTalkEdit : public vanta::CEdit {
public:
    void InputChar(const char16_t* text) override;
    void DeleteBack() override;
    void DeleteForward() override;
    CPartnerTalkWnd* window = nullptr;
};

class CPartnerTalkWnd : public CCtrlDialog {
public:
    static CPartnerTalkWnd& Instance();
    // The camera and render target its preview character is drawn through.
    static WindowPreviewView& PreviewView();
    static CCamera& GetCamera() { return PreviewView().camera; }
    ~CPartnerTalkWnd() override;

    int32_t OnCreate() override;
    void Draw() override;
    int32_t Update() override;
    void OnClose() override;
    int32_t OnButtonIcon(int32_t type) override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnCommand(int32_t id) override;
    void OnOK() override {}

    // The worn partner's name, preview and situations (also after a new
    // partner record while open).
    void SetupPreview();
    void BuildSituationList();
    void SelectSituation(int32_t index);
    void SetProbabilityLevel(int32_t level);
    void SetExpanded(bool expanded);
    void ResetCamera();
    void ResetAll();
    void Save();
    void Test();
    // The edit's text changed by the player.
    void OnTextChanged();

    // What the tests and the gallery read.
    const std::vector<std::pair<int32_t, std::u16string>>& Situations() const { return situations_; }
    int32_t Selected() const { return selected_; }
    int32_t Level() const { return level_; }
    int32_t Percent() const { return percent_; }
    int32_t TalkSetId() const { return talkSetId_; }
    bool Dirty() const { return dirty_; }
    bool Expanded() const { return expanded_; }
    bool TestBalloon() const { return testActive_; }
    uint32_t TestEnd() const { return testEnd_; }
    const std::u16string& TestText() const { return testText_; }
    // Where the test balloon stands on the screen: the test text measured in
    // the balloon font, over the preview partner's head; nothing without a
    // font or a text.
    std::optional<vanta::Rect> BalloonBox() const;
    CPartnerTalkEdit& TalkEdit() { return edit_; }
    const vanta::CStatic& SituationText() const { return situation_; }
    const vanta::CStatic& ProbabilityText() const { return probability_; }
    const vanta::CStatic& NameText() const { return name_; }
    bool PopupOpen() const { return popupOpen_; }
    int32_t PopupKind() const { return popupKind_; }

private:
    void CreateControls();
    void OpenSituationPopup();
    void OpenProbabilityPopup();
    void ClosePopup();
    void DrawBalloon() const;
    // The partner's head in the preview target's pixels (its middle when no
    // partner stands there).
    platform::Point HeadInPreviewTarget(int32_t targetWidth, int32_t targetHeight) const;
    // The preview target's size (the size it is made in before it exists).
    platform::Size PreviewTargetSize() const;
    std::u16string EditText() const;
    void SetEditText(const std::u16string& text);

    vanta::CStatic situationTag_, probabilityTag_, percentTag_, editTag_, comment_, name_, situation_, probability_;
    CNumEdit percent_edit_;
    CPartnerTalkEdit edit_;
    vanta::CButton situationButton_, probabilityButton_, close_, save_, test_, expand_, reset_;
    std::array<vanta::CButton, 7> previewButtons_;
    vanta::CPicBox note_;
    CMsgBoxAnswerRelay relay_;

    std::vector<std::pair<int32_t, std::u16string>> situations_;
    int32_t selected_ = -1;
    int32_t level_ = 0;
    int32_t percent_ = 0;
    int32_t talkSetId_ = -1;
    bool expanded_ = false;
    bool popupOpen_ = false;
    int32_t popupKind_ = 0;
    std::vector<std::u16string> popupTexts_;
    std::vector<PopupMenuItem> popupItems_;
    bool testActive_ = false;
    uint32_t testEnd_ = 0;
    std::u16string testText_;
    bool dirty_ = false;
    bool ignoreNextChange_ = false;
    vanta::Rect previewRect_{};
    vanta::Rect lineRect_{};
    int32_t fullWidth_ = 0;
    int32_t compactWidth_ = 0;
    std::u16string tip_;
};

void OpenPartnerTalkWnd();
void ClosePartnerTalkWnd();
bool IsPartnerTalkWndOpen();
// The close-all entry and the right-click menu's routine.
void RegisterPartnerTalkWnd();
// Gives the preview passes the talk editor's partner.
void RegisterPartnerTalkPreview();
