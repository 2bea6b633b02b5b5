#pragma once
// The interface pictures the client framework keeps bound by UI image id,
// filled once at desktop start-up: two more window frame sets and the rows of
// number and symbol images.
#include <array>
#include <cstdint>

#include "engine3d/image_draw.h"

struct ClientImageGroups {
    std::array<ImageRecord, 9> secondFrameSet;                  // ids 76..84
    std::array<ImageRecord, 9> thirdFrameSet;                   // ids 85..93
    std::array<std::array<ImageRecord, 10>, 3> numberRows;      // ids 288..317
    std::array<std::array<ImageRecord, 12>, 2> twelveImageRows;  // ids 318..341
    std::array<std::array<ImageRecord, 10>, 5> moreNumberRows;  // ids 342..391
    std::array<ImageRecord, 10> tenImageRow;                    // ids 392..401
};

// Fills every group from the image provider; an id the provider does not
// know leaves an empty record.
void LoadClientImageGroups();
const ClientImageGroups& GetClientImageGroups();
