#pragma once
// The flying castle information window: the own ring's castle as the castle
// messages keep it (name, level and gauge, the ring's right and the castle's
// state) and three tabs: the castle base (base points and times), the
// expansion (points, four sections with level and gauge) and the castle
// foundations the ring holds. Opened and closed by the friend list's castle
// command; every castle message refreshes it while it exists. Nothing is
// sent. Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "ui/toolkit/ctrl_slider.h"

// The tab strip: tab n's tooltip is the text of "GAME_FCASTLE_INFO_HELP_TAB%d".
class CFCastleInfoTabCtrl : public vanta::CTabCtrl {
public:
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
};

// What a castle state shows of the three base times: state 1 times 0 and 1,
// state 2 times 0 and 2, any other time 0 only.
bool FCastleBaseTimeShown(int32_t state, int32_t time);
// A base time as shown ("GAME_FCASTLE_INFO_BASE_TIME" with year, month, day,
// hour and minute in local time); the no-time text when the state does not
// show it, an empty text for a time that is no date.
std::u16string FCastleBaseTimeText(int32_t state, int32_t time, uint32_t value);
// The fill width of a gauge of the given full width at v per mille.
int32_t FCastleGaugeFill(int32_t value, int32_t fullWidth);

class CFCastleInfoWnd : public CCtrlDialog {
public:
    static constexpr int32_t kTabs = 3;
    static constexpr int32_t kFoundationRows = 8;
    static constexpr int32_t kWindowId = 8950;
    static constexpr uint32_t kTextColour = 0xFF86411F;
    static constexpr uint32_t kNegativeColour = 0xFFFF0033;
    static constexpr uint32_t kNotHeldColour = 0xFF808080;

    static CFCastleInfoWnd& Instance();
    // All texts from the castle information; the current tab's controls shown.
    void Refresh();
    void RefreshIfOpen() {
        if (IsCreated()) Refresh();
    }
    void RefreshCastleList();
    void SetBaseTime(int32_t n);
    void DrawGauge(int32_t gauge, int32_t x, int32_t y, int32_t value, bool withNumber);

    int32_t CurrentTab() const { return tab_; }
    CFCastleInfoTabCtrl& Tabs() { return tabs_; }
    vanta::CScrollBar& Bar() { return bar_; }
    vanta::CStatic& CastleName() { return castleName_; }
    vanta::CStatic& CastleLevel() { return castleLevel_; }
    vanta::CStatic& Message(int32_t i) { return messages_[static_cast<size_t>(i)]; }
    vanta::CStatic& BasePoint(int32_t i) { return basePoints_[static_cast<size_t>(i)]; }
    vanta::CStatic& BaseTime(int32_t i) { return baseTimes_[static_cast<size_t>(i)]; }
    vanta::CStatic& ExpansionPoints() { return expansionPoints_; }
    vanta::CStatic& SectionLevel(int32_t i) { return sectionLevels_[static_cast<size_t>(i)]; }
    vanta::CStatic& FoundationName(int32_t r) { return foundationNames_[static_cast<size_t>(r)]; }
    vanta::CStatic& FoundationHave(int32_t r) { return foundationHaves_[static_cast<size_t>(r)]; }
    vanta::CPicBox& FoundationIcon(int32_t r) { return foundationIcons_[static_cast<size_t>(r)]; }

    int32_t OnCreate() override;
    void DrawAlt() override;
    int32_t Update() override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;

private:
    void ShowTabControls();

    CFCastleInfoTabCtrl tabs_;
    int32_t tab_ = 0;
    // Gauge geometry: the fill box, the three background boxes, the places of
    // the rate's digits and its sign with their steps.
    vanta::Rect gaugeFill_{};
    std::array<vanta::Rect, 3> gaugeBack_{};
    vanta::Point rateNumber_{}, rateSign_{};
    int32_t rateNumberStep_ = 0, rateSignStep_ = 0;
    vanta::Point castleGauge_{};
    std::array<vanta::Point, 4> sectionGauges_{};
    std::array<vanta::CStatic, 2> castleTags_;
    vanta::CStatic castleName_, castleLevel_;
    std::array<vanta::CStatic, 2> messageTags_, messages_;
    std::array<vanta::CStatic, 2> basePointTags_, basePoints_;
    std::array<vanta::CStatic, 3> baseTimeTags_, baseTimes_;
    vanta::CStatic expansionPointTag_, expansionPoints_;
    std::array<vanta::CStatic, 4> sectionTags_;
    std::array<vanta::CPicBox, 4> sectionLevelTags_;
    std::array<vanta::CStatic, 4> sectionLevels_;
    std::array<vanta::CStatic, kFoundationRows> foundationNames_;
    std::array<vanta::CPicBox, kFoundationRows> foundationIcons_;
    std::array<vanta::CStatic, kFoundationRows> foundationHaves_;
    vanta::CScrollBar bar_;
    int32_t lastPosition_ = 0;
};

void ToggleFCastleInfoWnd();
void CloseFCastleInfoWnd();
bool IsFCastleInfoWndOpen();
// The window actions (the friend list's command, the ring's close) and the
// close-all entry.
void RegisterFCastleInfoWindow();
