#pragma once
// The partner detail window and the two AI setting windows (custom,
// "AICustomSetWin", and simple). Least versions: they keep whether they are
// open and what the partner messages hand them (the partner shown, the meal
// lists, the AI marks and the custom slot's saved copy); drawing comes with
// the partner windows. Main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "ui/framework/window_record.h"
#include "windows/partner/partner_guidance.h"

class CPartnerDetailWnd : public WindowRecord {
public:
    static CPartnerDetailWnd& Instance();
    void Reset() { *this = CPartnerDetailWnd{}; }
    // Recomputes the shown parameters (with the preview when asked); a full
    // refresh takes the guidance points and values of the current partner.
    void UpdateParams(bool preview = false);
    // The server accepted the allocation: the partner record's guidance
    // points and values are the confirmed ones, nothing stays pending.
    void TakeGuidanceResult();
    // A new partner record: its guidance values replace the working ones
    // (a pending allocation stays).
    void ReloadGuidance();

    int32_t shownSerial = -1;      // the partner shown
    bool openOnArrival = false;    // open on the next partner status
    bool autoMeal = false;         // the automatic feeding flag (the foods: PartnerMealList)
    bool editing = false;
    int32_t paramUpdates = 0;
    PartnerGuidance guidance;      // the guidance points being distributed
    int32_t reloads = 0;
    bool previewShown = false;
    std::array<uint32_t, 3> previewWords{};
    std::array<int16_t, 15> previewParams{};
    std::array<int16_t, 4> previewFurther{};
};

class CAICustomSettingWnd : public WindowRecord {
public:
    static CAICustomSettingWnd& Instance();
    void Reset() { *this = CAICustomSettingWnd{}; }
    int32_t tab = 0;
    bool slotAdjustMark = false;
    int32_t rebuilds = 0;
    int32_t cubeListRedraws = 0;
    std::vector<uint16_t> removedCubes;
    std::array<uint16_t, 20> shownSlot{};  // the shown slot's twenty values
    std::array<uint16_t, 20> savedSlot{};
};

class CAISimpleSettingWnd : public WindowRecord {
public:
    static CAISimpleSettingWnd& Instance();
    void Reset() { *this = CAISimpleSettingWnd{}; }
    bool visibleByDefault = false;  // the layout opens it when closed
    bool pending = false;           // a mode change waits for its answer
    int32_t aiMode = 0;
    int32_t mark = 0;
    uint8_t value7 = 0;
    uint8_t value9 = 0;
};
