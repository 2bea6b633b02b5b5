#pragma once
// The minigame room set-up window (`CMiniGameRecSetWnd`: room name, comment,
// optional password, room size, games per series with the stake, five rules;
// OK opens the room on the lobby) and the rule window (`CMiniGameRuleChkWnd`:
// the games, stake and rules of the room being joined or played, read only;
// OK continues the join). Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_edit.h"

// What the set-up window's OK sends.
struct MinigameRoomCreateRequest {
    uint8_t type = 0;
    std::u16string name, comment, password;
    uint16_t size = 0, games = 0;
    uint32_t rules = 0;
};
// Rules from the five boxes (bit i: box i), the password only when its box
// is ticked, room size and games read from their texts (0 for no number).
MinigameRoomCreateRequest BuildMinigameRoomCreate(uint8_t type, const std::u16string& name,
                                                  const std::u16string& comment, bool passwordTicked,
                                                  const std::u16string& password, const std::u16string& sizeText,
                                                  const std::u16string& gamesText, const std::array<bool, 5>& rules);
// Type 0 allows the fifth rule only for more than two games.
bool MinigameFifthRuleAllowed(uint8_t type, int32_t games);

class CMiniGameRecSetWnd : public CCtrlDialog {
public:
    static constexpr int32_t kCommand = 4630;
    static constexpr int32_t kTypeButtonId = 4631, kSizeButtonId = 4632, kGamesButtonId = 4633;
    static constexpr int32_t kPasswordBoxId = 4634, kFirstRuleBoxId = 4635;
    static constexpr int32_t kRules = 5;

    static CMiniGameRecSetWnd& Instance();
    int32_t OnCreate() override;
    int32_t OnCommand(int32_t command) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    void OnOK() override;
    void OnClose() override;
    void Draw() override;

    // A menu item chosen: 4680/4681 the type, 4670 + k the size, 4660 + k the games.
    void ChooseMenuItem(int32_t item);
    uint8_t Type() const { return type_; }

    vanta::CButton okButton, cancelButton, typeButton, sizeButton, gamesButton, passwordBox;
    vanta::CStatic typeText, sizeText, gamesText, stakeText, recruitText;
    std::array<vanta::CStatic, 7> labels;
    vanta::CEditLine nameEdit, commentEdit, passwordEdit;
    std::array<vanta::CStatic, kRules> ruleLabels;
    std::array<vanta::CButton, kRules> ruleBoxes;
    std::array<vanta::CPicBox, kRules> rulePictures;

private:
    void ApplyType(uint8_t type);
    void ApplyFifthRule();
    uint8_t type_ = 0;
};

class CMiniGameRuleChkWnd : public CCtrlDialog {
public:
    static constexpr int32_t kCommand = 5000;
    static constexpr int32_t kRules = 5;

    static CMiniGameRuleChkWnd& Instance();
    int32_t OnCreate() override;
    void OnOK() override;
    void OnClose() override;
    // Shows the settings of the room being joined.
    void Refresh();

    vanta::CButton okButton;
    std::array<vanta::CStatic, 3> labels;
    vanta::CStatic gamesText, stakeText;
    std::array<vanta::CButton, kRules> ruleBoxes;
    std::array<vanta::CStatic, kRules> ruleLabels;
    std::array<vanta::CPicBox, kRules> rulePictures;
};

void OpenMiniGameRecSetWnd();
void CloseMiniGameRecSetWnd();
bool IsMiniGameRecSetWndOpen();
// The room id is not used: the window shows the settings of the room being joined.
void OpenMiniGameRuleChkWnd(int32_t roomId);
void RefreshMiniGameRuleChkWnd();
void CloseMiniGameRuleChkWnd();
bool IsMiniGameRuleChkWndOpen();

// Every window of the minigame lobby (logout).
void CloseMinigameLobbyWindows();
void RegisterMinigameLobbyWindows();
