#pragma once
// The transformation catalogue (`CTransCatalogManager` with its window
// `CTransCatalogWnd`) and the status transfer window (`CTransStatusWnd`) as
// the trance handlers reach them. What they are given is kept so the
// handlers' effects can be seen.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "services/util/item_record.h"

struct TransCatalogEntry {
    uint32_t value = 0;
    std::u16string name;
    ItemRecord item{};
};

struct TransStatusRecord {
    uint8_t c = 0;
    std::array<uint32_t, 3> words{};
    std::array<uint16_t, 14> values{};
    uint8_t d = 0;
    uint8_t e = 0;
};

struct TransWindows {
    std::vector<TransCatalogEntry> catalog;
    int16_t catalogPage = 0;
    int32_t catalogPages = 0;  // page values received
    bool statusOpen = false;
    TransStatusRecord status;
    std::array<uint32_t, 2> statusPair{};
    int32_t statusItemResets = 0;
    int32_t statusCloses = 0;
};

TransWindows& GetTransWindows();
void ResetTransWindows();
