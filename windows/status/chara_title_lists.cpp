/*
 * Builds, sorts and pages the rows of the title lists and composes the texts and parameter rows
 * for a single title. RebuildTitleRows filters the container's records into the state's rows
 * through the callbacks of the query, then hands over to SortTitleRows, which can also run alone
 * after a header click. Compose mode fills three lists (titles, connectors, titles again), while
 * battle mode uses only the first. The functions keep nothing between calls; whatever must last,
 * such as the rows kept on the favourites tab, lives in TitleListState.
 */
#include "windows/status/chara_title_lists.h"

#include <algorithm>
#include <string>

#include "data/title_tables.h"

namespace {

bool TitleListContains(const std::u16string& text, const std::u16string& search) {
    return search.empty() || text.find(search) != std::u16string::npos;
}

bool TitleListHasId(const std::vector<TitleListData>& rows, int32_t id) {
    return std::any_of(rows.begin(), rows.end(), [id](const TitleListData& r) { return r.id == id; });
}

// Type tab 0 passes all, 1 kind 0, 2 kind 1, 3 favourites or rows kept from the last rebuild.
bool TitleTypePasses(int32_t tab, const TitleRecord& t, bool favourite, const std::vector<TitleListData>& previous) {
    switch (tab) {
        case 1: return TitleKindOf(t) == 0;
        case 2: return TitleKindOf(t) == 1;
        case 3: return favourite || TitleListHasId(previous, t.id);
        default: return true;
    }
}

TitleListData TitleRowOf(const TitleRecord& t, bool owned, const TitleRecord* record) {
    TitleListData row;
    row.id = t.id;
    row.rarity = TitleRarityOf(t);
    row.owned = owned;
    row.text = TitleNameOf(t);
    row.record = record;
    return row;
}

// Fills both title sides from the same owned and available titles, each side filtered by its own
// search text. These rows carry no record, so TitleParamOf gives 0 for them.
void BuildComposeRows(TitleListState& s, const CCharaTitleContainer& titles, const TitleListQuery& q,
                      const std::vector<TitleListData>& previous) {
    for (auto& rows : s.rows) rows.clear();
    for (const auto& [id, t] : titles.Titles()) {
        if (!q.isOwned(id)) continue;
        if (!TitleTypePasses(s.typeTab, t, q.isFavorite(id), previous) || !q.isAvailable(id)) continue;
        const TitleListData row = TitleRowOf(t, true, nullptr);
        if (TitleListContains(row.text, s.searchText[0])) s.rows[0].push_back(row);
        if (TitleListContains(row.text, s.searchText[2])) s.rows[2].push_back(row);
    }
    for (const auto& [id, c] : titles.Connectors()) {
        // On the favourites tab a connector stays while it is a favourite or
        // its id was among the kept rows.
        if (s.typeTab == 3 && !q.isConnectorFavorite(id) && !TitleListHasId(previous, id)) continue;
        TitleListData row;
        row.id = id;
        row.order = c.order;
        row.owned = true;
        row.text = c.text2;
        if (TitleListContains(row.text, s.searchText[1])) s.rows[1].push_back(row);
    }
    for (size_t i = 0; i < 3; ++i) s.pageCount[i] = TitlePageCount(s.rows[i].size());
}

// Lists titles not yet owned as well, except those of kind 1, which appear only once owned. Each
// row points at the container's record, so the records must stay in place for as long as the rows
// are used.
void BuildBattleRows(TitleListState& s, const CCharaTitleContainer& titles, const TitleListQuery& q,
                     const std::vector<TitleListData>& previous) {
    s.rows[0].clear();
    s.ownedCount = 0;
    s.listedCount = 0;
    for (const auto& [id, t] : titles.Titles()) {
        if (!TitleTypePasses(s.typeTab, t, q.isFavorite(id), previous) || !q.isAvailable(id)) continue;
        const bool owned = q.isOwned(id);
        if (TitleKindOf(t) == 1 && !owned) continue;
        // Counted before the search text is applied, so typing a search shortens the list but
        // leaves the owned and listed totals alone.
        ++s.listedCount;
        if (owned) ++s.ownedCount;
        TitleListData row = TitleRowOf(t, owned, &t);
        if (TitleListContains(row.text, s.battleSearchText)) s.rows[0].push_back(std::move(row));
    }
    s.pageCount[0] = TitlePageCount(s.rows[0].size());
}

// The sort is stable, so rows that compare equal keep the id order SortTitleRows gave them.
template <class Key>
void SortTitleRowsBy(std::vector<TitleListData>& rows, Key key) {
    std::stable_sort(rows.begin(), rows.end(), [&key](const TitleListData& a, const TitleListData& b) { return key(a, b); });
}

// State 0 sorts by rarity and state 2 by text; other states leave the id order. For rarity an
// unset flag puts the larger values first and a set flag the smaller ones, while text runs upward
// when the flag is unset. Text compares by UTF-16 code unit, not by language rules.
void SortComposeSide(std::vector<TitleListData>& rows, int32_t state, bool desc) {
    if (state == 0) {
        SortTitleRowsBy(rows, [desc](const TitleListData& a, const TitleListData& b) {
            return desc ? a.rarity < b.rarity : a.rarity > b.rarity;
        });
    } else if (state == 2) {
        SortTitleRowsBy(rows, [desc](const TitleListData& a, const TitleListData& b) {
            return desc ? b.text < a.text : a.text < b.text;
        });
    }
}

// Marks the rows that contain the search text and moves them to the front without dropping the
// rest. Right after a rebuild every row matches already, so the order changes only when the text
// was altered and SortTitleRows ran without a rebuild.
void TitleMatchFirst(std::vector<TitleListData>& rows, const std::u16string& search) {
    for (TitleListData& r : rows) r.match = search.empty() || r.text.find(search) != std::u16string::npos;
    if (search.empty()) return;
    SortTitleRowsBy(rows, [](const TitleListData& a, const TitleListData& b) { return a.match && !b.match; });
}

int32_t TitleParamOf(const TitleListData& row, int32_t param) {
    return row.record != nullptr ? row.record->params[param] : 0;
}

// States 0 and 2 share the compose orders. State 1 goes by category and state 3 puts unowned
// titles first, then lower rarity; these two and the parameter states ignore the direction flag.
void SortBattleRows(std::vector<TitleListData>& rows, int32_t state, bool desc) {
    if (state == 0) {
        SortComposeSide(rows, 0, desc);
    } else if (state == 1) {
        SortTitleRowsBy(rows, [](const TitleListData& a, const TitleListData& b) {
            const std::u16string none;
            return (a.record ? TitleCategoryOf(*a.record) : none) < (b.record ? TitleCategoryOf(*b.record) : none);
        });
    } else if (state == 2) {
        SortComposeSide(rows, 2, desc);
    } else if (state == 3) {
        SortTitleRowsBy(rows, [](const TitleListData& a, const TitleListData& b) {
            if (a.owned != b.owned) return !a.owned;
            return a.rarity < b.rarity;
        });
    } else if (state >= 4 && state < 4 + kTitleParamCount) {
        // States from 4 up select a parameter: state 6 sorts by params[2], owned titles first and
        // larger values before smaller.
        const int32_t p = state - 4;
        SortTitleRowsBy(rows, [p](const TitleListData& a, const TitleListData& b) {
            if (a.owned != b.owned) return a.owned;
            // Two unowned rows compare equal here whatever their values, so they stay in id order
            // behind the owned ones.
            return a.owned && TitleParamOf(a, p) > TitleParamOf(b, p);
        });
    }
}

}  // namespace

void RebuildTitleRows(TitleListState& state, const CCharaTitleContainer& titles, const TitleListQuery& query) {
    std::vector<TitleListData> previous;
    // Copied before the builders clear the rows. A title that stops being a favourite while tab 3
    // is shown thus stays listed; after a rebuild on another tab the flag is false, and the next
    // visit to tab 3 lists current favourites only.
    if (state.keepFavRows && state.typeTab == 3) previous = state.rows[0];
    if (state.mode == kTitleModeCompose) {
        BuildComposeRows(state, titles, query, previous);
    } else {
        BuildBattleRows(state, titles, query, previous);
    }
    state.keepFavRows = state.typeTab == 3;
    SortTitleRows(state);
}

void SortTitleRows(TitleListState& state) {
    for (auto& rows : state.rows) {
        // Gives the stable sorts below a fixed starting order. Without it, ties would follow
        // whatever order the previous sort had left.
        std::sort(rows.begin(), rows.end(), [](const TitleListData& a, const TitleListData& b) { return a.id < b.id; });
    }
    if (state.mode == kTitleModeCompose) {
        SortComposeSide(state.rows[0], state.sortState[0], state.sortDesc[0]);
        SortComposeSide(state.rows[2], state.sortState[2], state.sortDesc[2]);
        // Connectors know one order besides the id, their own order value; any other state leaves
        // them by id.
        if (state.sortState[1] == 2) {
            const bool desc = state.sortDesc[1];
            SortTitleRowsBy(state.rows[1], [desc](const TitleListData& a, const TitleListData& b) {
                return desc ? a.order > b.order : a.order < b.order;
            });
        }
        for (size_t i = 0; i < 3; ++i) TitleMatchFirst(state.rows[i], state.searchText[i]);
    } else {
        SortBattleRows(state.rows[0], state.battleSortState, state.battleSortDesc);
    }
}

// Battle mode uses the first two marks, for rarity and text. Compose mode uses all five: rarity
// and text of the first list, the connector order, then rarity and text of the third. A mark is
// set only while its column is the active one and its flag is set.
std::array<bool, 5> TitleSortMarks(const TitleListState& s) {
    if (s.mode == kTitleModeBattle) {
        return {s.battleSortState == 0 && s.battleSortDesc, s.battleSortState == 2 && s.battleSortDesc, false, false,
                false};
    }
    return {s.sortState[0] == 0 && s.sortDesc[0], s.sortState[0] == 2 && s.sortDesc[0], s.sortState[1] == 2 && s.sortDesc[1],
            s.sortState[2] == 0 && s.sortDesc[2], s.sortState[2] == 2 && s.sortDesc[2]};
}

// From state 0, a click on 2 gives 2 with the flag unset, a second click sets the flag, and a
// click on 0 returns to 0 unset. The rows do not move until SortTitleRows runs.
void TitleHeaderClick(int32_t& sortState, bool& sortDesc, int32_t wanted) {
    if (sortState == wanted) {
        sortDesc = !sortDesc;
    } else {
        sortState = wanted;
        sortDesc = false;
    }
}

// Rounds up, with at least one page: no rows give 1, a full page gives 1, and one row more gives
// 2.
int32_t TitlePageCount(size_t rows) {
    return std::max<int32_t>(1, static_cast<int32_t>((rows + kTitleRowsPerPage - 1) / kTitleRowsPerPage));
}

// Pages count from 0. A page count below 1 is treated as 1, because std::clamp needs an upper
// bound not under the lower one.
int32_t ClampTitlePage(int32_t page, int32_t pageCount) { return std::clamp(page, 0, std::max(pageCount, 1) - 1); }

// Wraps only from the end pages; a longer step stops at the end first. With 5 pages, page 3
// stepped by 3 goes to 4 and the next such step to 0, while page 0 stepped by -1 goes to 4.
int32_t StepTitlePage(int32_t page, int32_t pageCount, int32_t step) {
    const int32_t last = std::max(pageCount, 1) - 1;
    if (step < 0 && page <= 0) return last;
    if (step > 0 && page >= last) return 0;
    return ClampTitlePage(page + step, pageCount);
}

std::u16string TitleInfoText(const TitleRecord& title, bool owned, int32_t progressTitleId,
                             const std::vector<uint64_t>& progress, const CCharaTitleContainer& titles,
                             const std::u16string& startupText) {
    if (title.id >= kTitleStartupFirst - 1) return startupText;
    const auto wide = [](uint64_t v, bool isSigned) {
        const std::string s = isSigned ? std::to_string(static_cast<int64_t>(v)) : std::to_string(v);
        return std::u16string(s.begin(), s.end());
    };
    std::u16string text;
    // Bounds the index to 0..17 whatever count the record holds; a negative count gives an empty
    // text.
    const int32_t count = std::clamp(title.conditionCount, 0, 18);
    for (int32_t i = 0; i < count; ++i) {
        const TitleConditionRecord* condition = titles.FindCondition(title.conditionIds[i]);
        if (condition == nullptr) continue;
        std::u16string line = condition->text;
        const uint64_t target = static_cast<uint64_t>(title.conditionAmounts[i]);
        // An owned title shows its full target as progress. Otherwise the progress values count
        // only when they belong to this title, and a missing entry reads as 0.
        std::u16string info = u"0";
        if (owned) {
            info = wide(target, true);
        } else if (title.id == progressTitleId) {
            info = wide(static_cast<size_t>(i) < progress.size() ? progress[static_cast<size_t>(i)] : 0, true);
        }
        // Only the first occurrence of each mark is replaced. "[INFO]/[MAX]" with target 50 and
        // progress 12 becomes "12/50", or "50/50" once owned.
        if (const size_t at = line.find(u"[INFO]"); at != std::u16string::npos) line.replace(at, 6, info);
        if (const size_t at = line.find(u"[MAX]"); at != std::u16string::npos) line.replace(at, 5, wide(target, true));
        if (i > 0) text += u"\n";
        text += line;
    }
    return text;
}

std::vector<TitleParamRow> TitleParamRows(const TitleRecord& title, const TitleRecord* worn) {
    std::vector<TitleParamRow> rows;
    for (int32_t p = 0; p < kTitleParamCount; ++p) {
        const int32_t value = title.params[p];
        const int32_t wornValue = worn != nullptr ? worn->params[p] : 0;
        // A row is left out only when both titles have 0 there. Value 0 against a worn 5 gives a
        // row with difference -5, and 5 against 5 stays with difference 0. With no worn title the
        // difference equals the value.
        if (value == 0 && value == wornValue) continue;
        rows.push_back({p, value, value - wornValue});
    }
    return rows;
}
