#pragma once
// The windows that close an offence and defence war: `COfDeWarResultWnd`
// (the result picture and the CP, experience and job experience gained),
// `CRecoverResultWnd` (a recovery) and `CCaptureReceptionWnd` (whether to
// take part in the capture that follows; OK sends 7112). All three open
// centred and keep no place. Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "engine3d/image_draw.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

class COfDeWarResultWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 4100;
    static constexpr int32_t kDefence = 0;
    static constexpr int32_t kOffence = 1;

    static COfDeWarResultWnd& Instance();
    ~COfDeWarResultWnd() override;

    void SetAmounts(int64_t cp, int64_t experience, int64_t jobExperience, uint8_t grade);
    // The caption and the result text of the war kind.
    void SetResultKind(int32_t offence);
    // The picture of the grade and kind; an unknown pair keeps the picture.
    void UpdateResultPicture();
    int64_t Cp() const { return cp_; }
    int64_t Experience() const { return experience_; }
    int64_t JobExperience() const { return jobExperience_; }
    uint8_t Grade() const { return grade_; }
    int32_t Kind() const { return kind_; }
    int32_t ResultPicture() const { return resultPicture_; }
    std::u16string ResultText() const;
    // The digit set an amount is drawn in: 4 for 0, else 2.
    static int32_t AmountGlyphSet(int64_t amount) { return amount == 0 ? 4 : 2; }

    int32_t OnCreate() override;
    void OnClose() override;
    void Draw() override;

private:
    vanta::CStatic resultText_;
    std::array<vanta::CStatic, 3> frames_;
    std::array<ImageRecord, 3> icons_{};
    std::array<vanta::Rect, 3> iconRects_{};
    ImageRecord picture_{};
    vanta::Rect pictureRect_{};
    vanta::Rect plus_{};
    int32_t plusStep_ = 0;
    int64_t cp_ = 0, experience_ = 0, jobExperience_ = 0;
    uint8_t grade_ = 0;
    int32_t kind_ = -1;
    int32_t resultPicture_ = 0;
};

class CRecoverResultWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 4110;
    static CRecoverResultWnd& Instance();
    ~CRecoverResultWnd() override;
    std::u16string Text() const;
    int32_t OnCreate() override;
    void Draw() override;

private:
    vanta::CStatic text_;
    ImageRecord picture_{};
    vanta::Rect pictureRect_{};
};

class CCaptureReceptionWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 10825;
    static constexpr int32_t kOkId = 1;
    static constexpr int32_t kCancelId = 2;
    static CCaptureReceptionWnd& Instance();
    ~CCaptureReceptionWnd() override;
    std::u16string Text() const;
    bool ButtonsEnabled() const { return ok_.IsEnabled() && cancel_.IsEnabled(); }
    const vanta::CButton& OkButton() const { return ok_; }
    const vanta::CButton& CancelButton() const { return cancel_; }
    int32_t OnCreate() override;
    // The buttons' ids are the dialog's OK and Cancel: their clicks come
    // here, not to OnCommand. OK sends the answer, then closes.
    void OnOK() override;

private:
    vanta::CStatic text_;
    vanta::CButton ok_, cancel_;
};

void OpenDefenseResultWnd(int32_t offence);
void OpenRecoverResultWnd();
void OpenCaptureReceptionWnd();
void CloseDefenseResultWnd();
void CloseRecoverResultWnd();
void CloseCaptureReceptionWnd();
bool IsDefenseResultWndOpen();
bool IsRecoverResultWndOpen();
bool IsCaptureReceptionWndOpen();
// The close-all entries of the three windows (the shell's start-up).
void RegisterWarResultWindows();
