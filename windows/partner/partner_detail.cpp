/*
 * Counts refresh requests for the partner detail window and the other partner windows in two
 * counters, until a reset zeroes both.
 */
#include "windows/partner/partner_detail.h"

namespace {
int32_t g_detailRefreshes = 0;
int32_t g_partnerRefreshes = 0;
}  // namespace

void RefreshPartnerDetailWnd() { ++g_detailRefreshes; }
int32_t GetPartnerDetailRefreshes() { return g_detailRefreshes; }
void RefreshPartnerWindows() { ++g_partnerRefreshes; }
int32_t GetPartnerWindowRefreshes() { return g_partnerRefreshes; }
void ResetPartnerDetailRecords() {
    g_detailRefreshes = 0;
    g_partnerRefreshes = 0;
}
