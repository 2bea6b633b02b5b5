#pragma once
// The fishing ranking window as the lobby's ranking message fills it (the
// PVP ranking window is pvp_ranking_wnd.h).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CFishRankingWnd {
public:
    static constexpr size_t kPlaces = 30;
    static CFishRankingWnd& GetInstance();
    std::array<std::u16string, kPlaces> names;
    std::array<uint32_t, kPlaces> values{};
    bool open = false;
};
void OpenFishRankingWindow();
