#pragma once
// The character creation scene ("SIRK", 16), started by the selection scene
// for an empty slot while the selection stays stopped underneath. Three
// windows (the creation dialog, the race description and the turn buttons)
// over a small room with up to three preview figures. Page 1 shows one figure
// per race to choose race and sex, page 0 edits one figure's looks, page 2
// shows a ready-made sample look. OK sends the creation request; the lobby's
// answer ends the scene (the new character is entered at once) or gives the
// dialog back. Slot 3 is the DEM race's slot: page 0 only, race 3 fixed.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math/vector_types.h"
#include "core/task/task.h"
#include "engine3d/draw_object.h"
#include "engine3d/texture_file.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_edit.h"
#include "windows/login/chara_create_looks.h"

constexpr int32_t kCharaCreateMsgCancel = 1130;
constexpr int32_t kCharaCreateMsgSend = 1131;
constexpr int32_t kCharaCreateDemSlot = 3;
// The light the room's shadows are cast from, looking at the origin.
inline constexpr Vector3 kCreateShadowLight{1.0f, 1000.0f, 0.0f};

// Dialog control ids.
constexpr int32_t kCreateNameEditId = 70;
constexpr int32_t kCreateRaceNextId = 76;   // then 77 race back, 78/79 sex, 80/81 face, 82/83 hair, 84/85 colour
constexpr int32_t kCreatePageButtonId = 11000;
constexpr int32_t kCreateMaleId = 11001;
constexpr int32_t kCreateFemaleId = 11002;
constexpr int32_t kCreateSampleId = 11003;  // 11003..11005
constexpr int32_t kCreateTurnLeftId = 175;
constexpr int32_t kCreateTurnRightId = 176;

enum CharaCreateState : int32_t { kCreateRunning = 0, kCreateDone = 1, kCreateLeft = 2 };

struct CharaCreateWork {
    int32_t state = kCreateRunning;
    int32_t slot = 0;
    std::unique_ptr<CTextureFile> outlineTexture;
};

class CCharaCreateDlg : public CCtrlDialog {
public:
    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    void OnOK() override;
    void OnCancel() override;
    void Draw() override;

    // Store the choice wrapped into its range (below 0 gives the top, past
    // the top gives 0) and show it on the figures.
    void SetRace(int32_t v);
    void SetSex(int32_t v);
    void SetFace(int32_t v);
    void SetHair(int32_t v);
    void SetHairColor(int32_t v);
    void RefreshPreview();
    void SetPageControls(int32_t page);
    // Writes the five value texts of the figure's look.
    void ShowLookTexts(int32_t race, int32_t sex, int32_t faceCode, int32_t hairChoice, int32_t colourCode);
    std::u16string NameText() const;

    int32_t race = 0, sex = 0, face = 0, hair = 2, hairColor = 0, form = 0;
    vanta::CEditLine nameEdit;
    std::array<vanta::CStatic, 5> values;  // race, sex, face, hair, colour
    std::array<vanta::CButton, 10> arrows;  // ids 76..85
    vanta::CButton ok, cancel, pageButton, male, female;
    std::array<vanta::CButton, kCreateSamples> sampleButtons;
    vanta::CStatic maleText, femaleText, sexComment, sampleLabel, sampleText;
};

class CCharaCommentDlg : public CCtrlDialog {
public:
    int32_t OnCreate() override;
    void SetRaceComment(int32_t race);
    std::array<vanta::CStatic, 10> lines;
};

class CCharaCreateRotDlg : public CCtrlDialog {
public:
    int32_t OnCreate() override;
    int32_t Update() override;
    vanta::CStatic label;
    vanta::CButton turnLeft, turnRight;
};

class CClientBaseChara;
class CPlayer;
class CShadowedModel;
class dxRenderQueue;

class CCharaCreateManager : public CDrawObject {
public:
    explicit CCharaCreateManager(int32_t slot);
    ~CCharaCreateManager() override;
    CCharaCreateManager(const CCharaCreateManager&) = delete;
    CCharaCreateManager& operator=(const CCharaCreateManager&) = delete;

    bool InitDeviceObjects() override;
    bool RestoreDeviceObjects() override;
    bool InvalidateDeviceObjects() override { return true; }
    bool DeleteDeviceObjects() override;

    // Reads "sample_chara.csv" (defaults without it) and opens page 1.
    void LoadSampleTable();
    void LoadSampleText(std::string_view text);
    void SelectSample(int32_t race, int32_t sex, int32_t n);
    void ApplySample();
    void SetPage(int32_t page);
    void ClosePage();
    void SetBusy(bool busy);
    // Figure k (k < 0: the selected one) takes the look; the dialog shows it.
    void ApplyLook(int32_t k, int32_t race, int32_t form, int32_t sex, int32_t faceChoice, int32_t hairChoice,
                   int32_t colourChoice);
    void ShowSampleLook(int32_t k, int32_t set);
    void PlacePreviews();
    void SelectRacePreview(int32_t k, bool onlyWhenOther);
    void OnClick(int32_t x, int32_t y);
    void UpdateFrame(float seconds);
    void RotatePreview(float radians);
    void Zoom(float step);
    // The shown figure after the name edit's text went into its name.
    CPlayer* CopyNameToPreview();
    CPlayer* ShownFigure() const;

    // The room with the shown figures' shadows (render pass 2).
    void DrawRoomWithShadows();
    void DrawPreviews();
    void DrawEffects();

    int32_t Slot() const { return slot_; }
    int32_t page = 0;
    int32_t prevPage = 0;
    int32_t currentPreview = 0;
    bool busy = false;
    int32_t lookSet = 1;
    float zoom = 1.0f;
    const CharaSampleRecord* currentSample = nullptr;
    CCharaCreateDlg dialog;
    CCharaCommentDlg commentDialog;
    CCharaCreateRotDlg rotationDialog;
    CPlayer* Figure(int32_t k) const { return figures_[static_cast<size_t>(k)].get(); }
    const CharaSampleTable& Samples() const { return samples_; }

private:
    void ShowFigure(CPlayer& f);
    // The shown figures whose models are loaded.
    std::vector<CClientBaseChara*> ShadowCasters() const;
    void RenderFigureShadows();
    void ReloadShownFigures();
    Vector3 CameraEye() const;

    int32_t slot_;
    std::array<std::unique_ptr<CPlayer>, 3> figures_;
    std::unique_ptr<CShadowedModel> room_;
    std::unique_ptr<dxRenderQueue> renderQueue_;
    CharaSampleTable samples_;
    int32_t rightDownX_ = 0;
    bool rightWasDown_ = false;
};

// Creates and starts the creation task for the slot under the game task;
// null without a game task.
TaskNode* CreateCharaCreateTask(int32_t slot);
// The manager while the scene lives, else null.
CCharaCreateManager* GetCharaCreateManager();
CharaCreateWork* GetCharaCreateWork();
