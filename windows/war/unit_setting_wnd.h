#pragma once
// The unit setting window (`CUnitSettingWnd`, "UI_UNITSETTING_WND"): the
// formation of three units of three partner items that an owner window (the
// story field window, the story field room window or the another-world
// order list) hands over. Each change goes to the game server first, one
// slot at a time (9150), and its answer (9151) updates the window; OK hands
// the formation back to the owner, closing undoes every change on the
// server. Each unit shows its effect (unit_effect.h). The rules live in
// unit_setting_model.h. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/content_icons.h"
#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/war/story_details.h"
#include "windows/war/unit_setting_model.h"

inline constexpr int32_t kUnitSettingWndId = 16600;
inline constexpr int32_t kUnitSettingApplyAnswer = 16601;
inline constexpr int32_t kUnitSettingCloseAnswer = 16602;
inline constexpr int32_t kUnitSettingMemberIconId = 16603;     // + slot
inline constexpr int32_t kUnitSettingCandidateIconId = 16612;  // + 5 x row + column
inline constexpr int32_t kUnitSettingCandidateRows = 11;
inline constexpr int32_t kUnitSettingCandidateColumns = 5;

// The owner of an open unit setting window: mode 1 the story field window,
// 2 the story field room window, 3 the another-world order list. apply takes
// the formation the server now holds; giveBack re-enables the owner after
// the changes were undone.
struct UnitSettingOwner {
    int32_t mode = 0;
    void (*apply)(const UnitFormation& formation) = nullptr;
    void (*giveBack)() = nullptr;
};

class CUnitSettingWnd : public CCtrlDialog {
public:
    class CUnitSettingIcon : public CItemIcon {
    public:
        void OnDrop(int32_t screenX, int32_t screenY, vanta::CCtrlBase* target) override;
        void Use() override;
        int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    };

    static CUnitSettingWnd& Instance();

    int32_t OnCreate() override;
    void OnClose() override;
    void Draw() override;
    int32_t Update() override;
    void OnOK() override;
    int32_t OnButtonIcon(int32_t type) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;

    // The owner's set-up, in this order: the formation, the units, the owner.
    void SetFormation(const UnitFormation& formation);
    void SetUnits(int32_t ownerId, int32_t unit0, int32_t unit1, int32_t unit2);
    void SetOwner(const UnitSettingOwner& owner) { owner_ = owner; }
    void Rebuild();
    void ShowCandidates();
    // The server's answer to a slot request (9151).
    void OnSlotAnswer(int32_t result, uint32_t serial, uint8_t value1, uint8_t value2);

    void DropIcon(int32_t iconId, int32_t screenX, int32_t screenY);
    void UseIcon(int32_t iconId);
    void ReleasePictures();
    void ReloadPictures();

    UnitSettingModel& Model() { return model_; }
    const std::vector<int32_t>& Candidates() const { return candidates_; }
    int32_t OwnerId() const { return ownerId_; }
    int32_t OwnerMode() const { return owner_.mode; }
    CUnitSettingIcon& MemberIcon(int32_t slot) { return members_[static_cast<size_t>(slot)]; }
    CUnitSettingIcon& CandidateIcon(int32_t k) { return candidateIcons_[static_cast<size_t>(k)]; }
    const vanta::CStatic& UnitLabel(int32_t unit, int32_t n) const {
        return labels_[static_cast<size_t>(unit)][static_cast<size_t>(n)];
    }
    vanta::CScrollBar& CandidateBar() { return bar_; }
    vanta::Rect MemberRect(int32_t slot) const { return memberRects_[static_cast<size_t>(slot)]; }

private:
    void LoadMemberPictures();
    void FinishUndo();
    void ApplyFormation();
    void AnswerOf(UnitSettingModel::Answer answer);
    std::u16string SlotTip(int32_t slot) const;

    UnitSettingModel model_;
    UnitSettingOwner owner_{};
    int32_t ownerId_ = 0;
    std::array<int32_t, 3> unitIds_{};
    std::array<CUnitSettingIcon, kUnitSettingSlots> members_;
    std::array<vanta::Rect, kUnitSettingSlots> memberRects_{};
    std::array<StoryArchivePicture, kUnitSettingSlots> pictures_;
    std::array<CUnitSettingIcon, kUnitSettingCandidateRows * kUnitSettingCandidateColumns> candidateIcons_;
    std::array<std::array<vanta::CStatic, 7>, 3> labels_;
    std::array<vanta::CPicBox, 3> unitNumbers_, leaders_;
    std::array<vanta::Rect, 4> lines_{};
    vanta::CStatic partnerLabel_;
    vanta::CButton ok_;
    vanta::CScrollBar bar_;
    CMsgBoxAnswerRelay answerRelay_;
    std::vector<int32_t> candidates_;
    int32_t rowStep_ = 100;
    int32_t lastBar_ = 0;
    int32_t boxShown_ = 0;  // the answer id of the question shown, 0: none
};

bool IsUnitSettingWndOpen();
void OpenUnitSettingWnd();
// Opens the window for an owner window of the story field entry (the story
// field window, mode 1, or the room window, mode 2): the owner waits
// disabled while the window edits the entry's formation for the field's
// three units. Nothing happens when the window cannot open.
void OpenStoryFieldUnitSetting(vanta::CCtrlBase& ownerWindow, const StoryCaptureRecord& field,
                               const UnitSettingOwner& owner);
// Destroys the window without undo and without giving the owner back.
void CloseUnitSettingWnd();
// Whether an owned item may stand in the formation: a partner item (kind
// 85) that is not broken or locked, not rented out, not the equipped partner
// and not in use.
bool MayBeUnitMember(int32_t serial);
