#include "windows/partner/partner_setting_windows.h"

#include "chara/partner_tables.h"

namespace partner_setting_windows {
namespace {

std::array<int32_t, kPartnerGuidanceRows> GuidanceValues(const PartnerParams& params) {
    std::array<int32_t, kPartnerGuidanceRows> values{};
    for (int32_t i = 0; i < kPartnerGuidanceRows; ++i) values[i] = params.bytes[i] < 0 ? 0 : params.bytes[i];
    return values;
}

}  // namespace
}  // namespace partner_setting_windows

CPartnerDetailWnd& CPartnerDetailWnd::Instance() {
    static CPartnerDetailWnd window;
    return window;
}

CAICustomSettingWnd& CAICustomSettingWnd::Instance() {
    static CAICustomSettingWnd window;
    return window;
}

CAISimpleSettingWnd& CAISimpleSettingWnd::Instance() {
    static CAISimpleSettingWnd window;
    return window;
}

void CPartnerDetailWnd::UpdateParams(bool preview) {
    ++paramUpdates;
    previewShown = preview;
    if (preview) return;
    const PartnerParams& params = GetCurrentPartner().info.Params();
    guidance.Refresh(params.typeValue, partner_setting_windows::GuidanceValues(params));
}

void CPartnerDetailWnd::TakeGuidanceResult() {
    const PartnerParams& params = GetCurrentPartner().info.Params();
    guidance.Commit(params.typeValue, partner_setting_windows::GuidanceValues(params));
}

void CPartnerDetailWnd::ReloadGuidance() {
    const PartnerParams& params = GetCurrentPartner().info.Params();
    guidance.Refresh(params.typeValue, partner_setting_windows::GuidanceValues(params));
    guidance.TakeConfirmed();
}
