#pragma once
// The rules of the title window's lists, without a device: the rows of the
// battle list and of the three composing lists (type filter, search text,
// availability), the sort orders, paging by 17 rows, the condition text of
// the detail panel and its parameter rows.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "windows/status/chara_titles.h"

struct TitleRecord;
class CCharaTitleContainer;

constexpr int32_t kTitleRowsPerPage = 17;
constexpr int32_t kTitleParamCount = 23;
constexpr int32_t kTitleSortOrders = 27;
constexpr int32_t kTitleModeBattle = 0;
constexpr int32_t kTitleModeCompose = 1;

struct TitleListData {
    virtual ~TitleListData() = default;
    int32_t id = 0;
    int32_t rarity = 0;
    int32_t order = 0;
    bool owned = false;
    bool match = true;
    std::u16string text;
    const TitleRecord* record = nullptr;
};

// What the lists ask of the world: ownership, availability and favourites.
struct TitleListQuery {
    std::function<bool(int32_t)> isOwned;
    std::function<bool(int32_t)> isAvailable;
    std::function<bool(int32_t)> isFavorite;
    std::function<bool(int32_t)> isConnectorFavorite;
};

struct TitleListState {
    int32_t mode = kTitleModeBattle;
    int32_t typeTab = 0;
    std::array<int32_t, 3> sortState{2, 2, 2};
    std::array<bool, 3> sortDesc{};
    int32_t battleSortState = 2;
    bool battleSortDesc = false;
    std::array<std::u16string, 3> searchText;
    std::u16string battleSearchText;
    bool keepFavRows = false;
    std::array<std::vector<TitleListData>, 3> rows;
    std::array<int32_t, 3> pageCount{1, 1, 1};
    // Battle mode: owned and listed titles before the search filter.
    int32_t ownedCount = 0;
    int32_t listedCount = 0;
};

// Rebuilds the rows, counts and page counts, then sorts.
void RebuildTitleRows(TitleListState& state, const CCharaTitleContainer& titles, const TitleListQuery& query);
// Sorts every list by id, then by the chosen order (stable).
void SortTitleRows(TitleListState& state);
// Which headers carry the sort mark: left rarity, left name, centre name,
// right rarity, right name.
std::array<bool, 5> TitleSortMarks(const TitleListState& state);
// A header click: rarity headers switch to state 0, name headers to state 2,
// flipping the direction when that state was active already. list 0..2.
void TitleHeaderClick(int32_t& sortState, bool& sortDesc, int32_t wanted);

// (rows + 16) / 17, at least 1.
int32_t TitlePageCount(size_t rows);
int32_t ClampTitlePage(int32_t page, int32_t pageCount);
// Back (negative step) and forward with wrapping at the ends: back from page
// 0 goes to the last page, forward from the last page to 0; other steps are
// clamped.
int32_t StepTitlePage(int32_t page, int32_t pageCount, int32_t step);

// The condition text of a title: each condition's text with its first
// "[INFO]" replaced by the target (owned), the held progress (the progress
// title) or "0", and its first "[MAX]" by the target; lines joined by "\n".
// Start-up titles give the given start-up text.
std::u16string TitleInfoText(const TitleRecord& title, bool owned, int32_t progressTitleId,
                             const std::vector<uint64_t>& progress, const CCharaTitleContainer& titles,
                             const std::u16string& startupText);

struct TitleParamRow {
    int32_t param = 0;
    int32_t value = 0;
    int32_t diff = 0;
};
// The parameters that are set on the title or differ from the worn title.
std::vector<TitleParamRow> TitleParamRows(const TitleRecord& title, const TitleRecord* worn);
