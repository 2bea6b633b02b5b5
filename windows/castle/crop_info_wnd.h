#pragma once
// The farm's crop windows: the crop information window (one planted bed of
// the ring's castle farm with its seed, owner, time to ripeness, two growth
// gauges, the cultivation commands of today and the harvest; or, opened
// from the window menu, the averages of the player's own beds in a farm
// group with the group's commands) and the crop list window (what a harvest
// gained). The bed states come from the farm's bed list, the commands from
// the cultivation table. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/clock.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/tab_ctrl2.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

// ---- rules ----

// True when the day number (days since 1970) is the same local calendar day
// as today (year, month and day): the bed's action flags count only then.
bool CropActionDayIsToday(int32_t dayNumber, const platform::LocalDate& today);
// The seconds left until ripe now: negative once ripe.
int64_t CropRemainingSeconds(int32_t remainingSeconds, uint32_t nowTick, uint32_t storeTick);

struct CropCommandContext {
    bool groupMode = false;
    bool ripe = false;
    bool ownerInRing = false;
    bool iAmOwner = false;
    bool farmasist = false;
    uint8_t actions = 0;  // the bed's action flags of today
};
// Whether a command with these permission bits may be used now.
bool CropCommandEnabled(uint8_t permission, const CropCommandContext& c);
// Whether the harvest button is enabled.
bool CropHarvestEnabled(bool groupMode, bool inOwnCastle, bool iAmOwner, bool ripe, int32_t ripeDays);
// The gauge fill of a growth value (10000 = full) in a gauge of that width.
int32_t CropGaugeFill(int32_t growth, int32_t fullWidth);
// The colour of the time text: red after 7 ripe days, blue after 4, the
// information colour otherwise.
uint32_t CropTimeColour(bool ripe, int32_t ripeDays);

// ---- the crop information window ----

class CCropInfoWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 9550;
    static constexpr int32_t kHarvestId = 9551;
    static constexpr int32_t kFirstCommandId = 9552;
    static constexpr int32_t kLastCommandId = 9572;
    static constexpr int32_t kHarvestAnswer = 9573;
    static constexpr int32_t kCommandButtons = 7;
    static constexpr int32_t kGroupBeds = 10;
    static constexpr uint32_t kTagColour = 0xFFC0C0C0;
    static constexpr uint32_t kDimColour = 0xFF505050;
    static constexpr uint32_t kInfoColour = 0xFF86411F;
    static constexpr uint32_t kRipeSoonColour = 0xFF0099FF;
    static constexpr uint32_t kRipeLongColour = 0xFFFF0033;

    static CCropInfoWnd& Instance();
    // Rereads the bed (or the group's own beds) and sets texts, gauges and
    // buttons; may close the window in group mode.
    void Refresh();
    void RefreshIfOpen() {
        if (IsCreated()) Refresh();
    }

    int32_t BedId() const { return bedId_; }
    int32_t FarmGroup() const { return farmGroup_; }
    void SetTarget(int32_t bedId, int32_t farmGroup) {
        bedId_ = bedId;
        farmGroup_ = farmGroup;
    }
    int32_t Growth(int32_t i) const { return i == 0 ? growth1_ : growth2_; }
    vanta::CStatic& Tag(int32_t i) { return tags_[static_cast<size_t>(i)]; }
    vanta::CStatic& Info(int32_t i) { return infos_[static_cast<size_t>(i)]; }
    CTextButton& HarvestButton() { return harvest_; }
    // The command button of a table row (in table order), null beyond them.
    CTextButton* CommandButton(int32_t row);
    int32_t CommandCount() const { return commandCount_; }
    // The command id of a button row.
    int32_t CommandIdOf(int32_t row) const { return commandIds_[static_cast<size_t>(row)]; }
    bool HarvestAsked() const;

    int32_t OnCreate() override;
    void DrawAlt() override;
    void OnClose() override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;

private:
    void DrawGauge(int32_t gauge, int32_t value, const vanta::Rect& abs);
    void ForgetBox();
    bool RefreshGroup(int32_t myId);

    int32_t bedId_ = -1;
    int32_t farmGroup_ = -1;
    int32_t growth1_ = 0, growth2_ = 0;
    std::array<vanta::CStatic, 3> tags_, infos_;
    std::array<vanta::CStatic, 2> gaugeCaptions_, commandCaptions_;
    vanta::CStatic growCaption_;
    CTextButton harvest_;
    std::array<CTextButton, kCommandButtons> commands_;
    std::array<int32_t, kCommandButtons> commandIds_{};
    std::array<uint8_t, kCommandButtons> commandBits_{};
    int32_t commandCount_ = 0;
    std::array<std::array<vanta::Rect, 3>, 2> gaugeBack_{};
    std::array<vanta::Rect, 2> gaugeFill_{};
    vanta::Rect frame_{};
    int32_t frameStep_ = 0;
    CMsgBoxAnswerRelay relay_;
    CMsgBox* box_ = nullptr;
};

// Opens (or activates) the window for a bed (-1 none) or a farm group (-1
// none) and refreshes it.
void OpenCropInfoWnd(int32_t bedId, int32_t farmGroup);
// Non-negative values replace the remembered place; an open window moves.
void SetCropInfoWndPos(int32_t x, int32_t y);
void CloseCropInfoWnd();
bool IsCropInfoWndOpen();

// ---- the crop list window ----

struct CropListEntry {
    std::u16string name;
    int8_t count = 0;
};

class CCropListWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 9600;
    static constexpr int32_t kOkId = 9601;
    static constexpr int32_t kRows = 21;
    static constexpr int32_t kShownGains = 20;

    static CCropListWnd& Instance();
    // Gained (count above 0) and lost (count 0) crops of a harvest; crops
    // without an item record and negative counts are skipped.
    void SetResult(const uint32_t* itemIds, int32_t n, const uint8_t* counts);
    void Refresh();
    const std::vector<CropListEntry>& Gained() const { return gained_; }
    const std::vector<CropListEntry>& Lost() const { return lost_; }
    vanta::CStatic& Row(int32_t i) { return rows_[static_cast<size_t>(i)]; }
    vanta::CButton& OkButton() { return ok_; }

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;

private:
    std::vector<CropListEntry> gained_, lost_;
    std::array<vanta::CStatic, kRows> rows_;
    vanta::CButton ok_;
    int32_t baseHeight_ = 0;
    int32_t rowStep_ = 0;
    vanta::Rect buttonBox_{};
};

void OpenCropListWnd();
void CloseCropListWnd();
bool IsCropListWndOpen();

// The window actions, the close-all entries and the farm bed's click.
void RegisterCropWindows();
