/*
 * Fills one shared set of picture records from runs of consecutive image ids;
 * LoadClientImageGroups must run before readers find pictures in it.
 */
#include "ui/framework/client_image_groups.h"

namespace {

ClientImageGroups g_groups;

template <size_t N>
void Fill(std::array<ImageRecord, N>& records, int32_t firstId) {
    for (size_t i = 0; i < N; ++i) {
        records[i] = ImageRecord{};
        GetImageRecord(firstId + static_cast<int32_t>(i), &records[i]);
    }
}

template <size_t Rows, size_t N>
void FillRows(std::array<std::array<ImageRecord, N>, Rows>& rows, int32_t firstId) {
    // Rows follow each other without gaps: with ten images from 288, row 2 starts at 288 + 2 * 10
    // = 308.
    for (size_t r = 0; r < Rows; ++r) Fill(rows[r], firstId + static_cast<int32_t>(r * N));
}

}  // namespace

void LoadClientImageGroups() {
    Fill(g_groups.secondFrameSet, 76);
    Fill(g_groups.thirdFrameSet, 85);
    FillRows(g_groups.numberRows, 288);
    FillRows(g_groups.moreNumberRows, 342);
    FillRows(g_groups.twelveImageRows, 318);
    Fill(g_groups.tenImageRow, 392);
}

const ClientImageGroups& GetClientImageGroups() { return g_groups; }
