#pragma once
// Posting to the outside social network service: the posting window
// (CPostWin) with the body, the attached screenshot's preview and the
// account controls; the information and warning notices shown before it
// (CPostInfoWin, CPostWarningWin), each with a "show next time" box; and the
// posting icon (CPostIcon) whose double click starts the flow.
//
// The posting client's network calls (CTwitterMng) run on one worker thread,
// one job at a time; a job leaves its results in a locked record that the
// window's per-frame update applies, so no control is touched off the main
// thread. Closing the window waits a short while for a running job and then
// leaves it to finish on its own; its result is dropped. The authorisation
// outlives the window until logout.
#include <cstdint>
#include <memory>
#include <string>

#include "engine3d/texture_file.h"
#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_edit.h"

// The body edit: while it shows its hint the text counts as empty; taking
// the focus clears a hint.
class CPostBodyEdit : public vanta::CEdit {
public:
    void SetHint(const std::u16string& hint);
    bool HintShown() const { return hintShown_; }
    // The typed text; empty while the hint shows.
    std::u16string Body() const;
    void OnSetFocus(vanta::CCtrlBase* previous) override;

private:
    bool hintShown_ = false;
};

// The code edit: Enter submits the code.
class CPINEditLine : public vanta::CEditLine {
public:
    int32_t OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
};

class CPostWin : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 11400;
    static constexpr int32_t kSizeButton = 11403;
    static constexpr int32_t kPostButton = 11404;
    static constexpr int32_t kCancelButton = 11405;
    static constexpr int32_t kPictureButton = 11406;
    static constexpr int32_t kAuthoriseButton = 11407;
    static constexpr int32_t kWarningAnswer = 11412;
    static constexpr int32_t kCodeButton = 11413;

    ~CPostWin() override;
    int32_t OnCreate() override;
    void Draw() override;
    int32_t Update() override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    void OnClose() override;

    // The code typed by the player goes to the client, then the access-token job.
    void SubmitPin(const std::string& code);
    // The code edit's text is submitted and the edit emptied.
    void SubmitCodeEdit();
    void LoadPicture();
    // Called by the screenshot routine before the flow starts.
    static void SetPicturePath(const std::string& path);
    void DropPicture();
    static void RememberPictureHash();
    // False (the picture dropped, the change reported) when the attached
    // file is gone or no longer the one shot.
    bool VerifyPictureHash();
    void ApplyLayout(bool large);
    void ClearAuthorisation();
    // The device's lost and restored steps.
    void ReleasePicture();
    void ReloadPicture();

    bool PictureAttached() const;
    bool LargeLayout() const { return large_; }
    bool HasPreview() const { return preview_ != nullptr; }
    int32_t Remaining() const { return remaining_; }
    const std::u16string& AccountName() const { return accountName_; }

    vanta::CButton sizeButton, postButton, cancelButton, pictureButton, codeButton, authoriseButton;
    vanta::CStatic codeCaption, countStatic, infoStatic, nameTag, nameStatic;
    CPostBodyEdit body;
    CPINEditLine codeEdit;
    CMsgBoxAnswerRelay answers;

private:
    void ShowWarningBox(const char* key);
    void SetAuthoriseImages();
    void StartAuthorisation();
    void ApplyJobResults();
    void MoveButton(vanta::CButton& button, const char16_t* box, int32_t up);
    void MoveStatic(vanta::CStatic& stat, const char16_t* box, int32_t up);
    void DrawLine(const char16_t* box, int32_t up);

    std::unique_ptr<CTextureFile> preview_;
    // The warning box the window asked with last (it answers to the window).
    const CBaseMsgBox* warningBox_ = nullptr;
    ImageRecord frameImage_{}, lineImage_{};
    bool large_ = true;
    bool authorisationRunning_ = false;
    bool hintShown_ = false;
    bool warningPending_ = false;
    bool shownAuthorised_ = false;
    std::u16string accountName_;
    int32_t remaining_ = 0;
    int32_t lastRemaining_ = -100000;
    int32_t heightLarge_ = 0, heightSmall_ = 0;
    uint32_t generation_ = 0;
};

class CPostInfoWin : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 11422;
    static constexpr int32_t kCheckButton = 11423;
    int32_t OnCreate() override;
    void OnOK() override;

    vanta::CButton okButton, checkButton;
    vanta::CStatic titleStatic, textStatic, nextStatic;
};

class CPostWarningWin : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 11424;
    static constexpr int32_t kCheckButton = 11425;
    int32_t OnCreate() override;
    void OnOK() override;

    vanta::CButton okButton, cancelButton, checkButton;
    vanta::CStatic titleStatic, textStatic, nextStatic;
};

class CPostIcon : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 11420;
    int32_t OnCreate() override;
    void Draw() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    void OnClose() override;

    ImageRecord image{};
};

void OpenSnsPostFlow();
void OpenSnsPostWarning();
void OpenPostWin();
void OpenPostIconWnd();
void ClosePostIconWnd();
void ClosePostInfoWin();
void ClosePostWarningWin();
void ClosePostWin();
CPostWin* GetPostWin();
CPostInfoWin* GetPostInfoWin();
CPostWarningWin* GetPostWarningWin();
CPostIcon* GetPostIcon();

// At logout: the authorisation is forgotten, in the window and the client.
void ForgetSnsAuthorisation();
bool IsSnsAuthorised();
// True while a job of the posting client runs.
bool IsPostJobRunning();
// How long closing the window waits for a running job (tests shorten it).
void SetPostJobCloseWait(uint32_t milliseconds);

// The posting feature is on ("SNS" 0): the icon opens while the game runs.
void ApplyPostIconOption(bool inGame);
void RegisterPostWindows();
