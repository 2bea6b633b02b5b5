// The rules side of the card game: strength order, hands, the lighting of
// playable cards for sets and runs, jokers under suit lock, trade lighting
// and the player's card selection.
#include <algorithm>
#include <cstdio>

#include "windows/minigame/millionaire_game.h"

namespace millionaire_rules {
namespace {

// The two sentinels are tested separately because a joker can lose one of them: once a suit has
// been written into a joker in the pile, only its rank still marks it, and IsJoker(), which wants
// both, no longer matches.
constexpr int8_t kJokerRank = -1;
constexpr int8_t kNoSuit = -1;

// Ace and 2 above the king, as every run compares them.
int32_t RaisedRank(int32_t rank) { return rank == 1 || rank == 2 ? rank + 13 : rank; }

bool IsJokerCard(const MillionaireCard& c) { return c.rank == kJokerRank || c.suit == kNoSuit; }

// Groups the cards by suit so that a run shows up as neighbouring entries. Suit -1 sorts after
// every real suit, which leaves the jokers at the end of the copy, out of the way of the windows.
bool RunOrderLess(const MillionaireCard& x, const MillionaireCard& y) {
    if (x.suit != y.suit) return x.suit > y.suit;
    return MillionaireCardKey(x.rank) < MillionaireCardKey(y.rank);
}

// The same grouping with each suit running downwards, so the first card of a window is the highest
// of the run when strength is reversed.
bool RunOrderReversedLess(const MillionaireCard& x, const MillionaireCard& y) {
    if (x.suit != y.suit) return x.suit > y.suit;
    return RaisedRank(x.rank) > RaisedRank(y.rank);
}

// One run search over the sorted copy: windows of k cards starting at each
// index below size - skip; g jokers may fill the gaps of an n-card run.
bool FindRuns(std::vector<MillionaireCard>& copy, int32_t k, int32_t target, int32_t g, int32_t n, int32_t skip,
              bool reversed) {
    bool found = false;
    const auto size = static_cast<int32_t>(copy.size());
    for (int32_t s = 0; s < size - skip; ++s) {
        std::vector<MillionaireCard> window;
        for (int32_t i = 0; i < k; ++i) {
            // A window reaching past the end is padded with rank 0. Real keys start at 3, so with
            // g at 0 the padding is never the next step of a run and the window is refused.
            MillionaireCard c;
            c.rank = 0;
            c.suit = 0;
            if (s + i < size) c = copy[static_cast<size_t>(s + i)];
            window.push_back(c);
        }
        const MillionaireCard& first = window[0];
        // Ace and 2 have keys 14 and 15, so a four-card run counted from the ace would need 16 and
        // 17, which no rank has. Reversed, 4 and 3 leave nothing below them in the same way.
        if (n == 4 && g == 2 && k == 2 && window[1].suit == first.suit) {
            const bool aceTwo = !reversed && first.rank == 1 && window[1].rank == 2;
            const bool fourThree = reversed && first.rank == 4 && window[1].rank == 3;
            if (aceTwo || fourThree) continue;
        }
        if (IsJokerCard(first)) continue;
        const int32_t firstKey = RaisedRank(first.rank);
        // The first card must lie strictly beyond the target. With 5-6-7 on the table the target
        // is 7, so a window has to start at 8 or higher; reversed, the target is 5 and it has to
        // start at 4 or lower.
        if (reversed ? firstKey >= target : firstKey <= target) continue;
        bool accepted = true;
        for (int32_t i = 1; i < k && accepted; ++i) {
            const MillionaireCard& c = window[static_cast<size_t>(i)];
            if (c.suit != first.suit) {
                accepted = false;
                break;
            }
            const int32_t key = RaisedRank(c.rank);
            const int32_t prev = RaisedRank(window[static_cast<size_t>(i - 1)].rank);
            if (key == (reversed ? prev - 1 : prev + 1)) continue;
            // A card that does not directly follow its neighbour is accepted only when there are
            // jokers and it falls within n ranks of the first. With n 3 and a first card of 8 the
            // span is 8 to 10, so 8 and 10 pass with a joker for the 9.
            const bool inSpan =
                reversed ? key <= firstKey && key >= firstKey - n + 1 : key >= firstKey && key <= firstKey + n - 1;
            if (g == 0 || !inSpan) accepted = false;
        }
        if (!accepted) continue;
        // Lighting is only ever added here, so overlapping windows build up longer runs: 8-9 and
        // 9-10 together light all three cards.
        for (int32_t i = 0; i < k && s + i < size; ++i) copy[static_cast<size_t>(s + i)].lit = 1;
        found = true;
    }
    return found;
}

// Unlights every lit card of the copy whose rank is in the list.
void UnlightRanks(std::vector<MillionaireCard>& copy, std::initializer_list<int8_t> ranks) {
    for (MillionaireCard& c : copy) {
        if (c.lit && std::find(ranks.begin(), ranks.end(), c.rank) != ranks.end()) c.lit = 0;
    }
}

// True when every lit non-joker card of the copy has one of the ranks.
bool OnlyRanksLit(const std::vector<MillionaireCard>& copy, std::initializer_list<int8_t> ranks) {
    // Also true when nothing is lit, so callers treat an empty result like one made up only of the
    // listed ranks.
    return std::all_of(copy.begin(), copy.end(), [&](const MillionaireCard& c) {
        return !c.lit || IsJokerCard(c) || std::find(ranks.begin(), ranks.end(), c.rank) != ranks.end();
    });
}

}  // namespace
}  // namespace millionaire_rules

using namespace millionaire_rules;

// Loops elsewhere read entries 0 to Count() - 1, so used entries must be packed at the front
// without holes.
int32_t TableCardSet::Count() const {
    return static_cast<int32_t>(std::count_if(entries.begin(), entries.end(), [](const CardTriple& t) { return t.used != 0; }));
}

std::string MillionaireCardPicture(int8_t rank, int8_t suit, int32_t roll) {
    int32_t suitDigit = suit;
    int32_t rankDigits = rank;
    // Suit -1 maps to picture group 4: a face-down card gives trump_def_402.TGA, a joker 400 or
    // 401 by the roll. An ordinary card, say suit 3 rank 7, gives trump_def_307.TGA.
    if (suit == kNoSuit) {
        suitDigit = 4;
        rankDigits = rank == 2 ? 2 : roll % 2;
    }
    char name[32];
    std::snprintf(name, sizeof name, "trump_def_%d%02d.TGA", suitDigit, rankDigits);
    return name;
}

// The joker needs its own case because RaisedRank would leave it at -1, below the 3. Under
// reversed strength that -1 is what is wanted, so the code there uses RaisedRank instead of this
// key.
int32_t MillionaireCardKey(int8_t rank) {
    if (rank == kJokerRank) return 16;
    return RaisedRank(rank);
}

bool MillionaireCardLess(const MillionaireCard& x, const MillionaireCard& y) {
    const int32_t kx = MillionaireCardKey(x.rank);
    const int32_t ky = MillionaireCardKey(y.rank);
    if (kx != ky) return kx < ky;
    return x.suit > y.suit;
}

// Replaces the seat's whole hand, so selection, lighting and sprite places start from their
// defaults. Both arrays must hold count entries. An out-of-range seat is ignored. The sort matters
// beyond display: trade lighting expects the weakest cards first, and a collected selection
// inherits this order.
void CMillionaireGame::BuildHand(int32_t seat, const int8_t* ranks, const int8_t* suits, int32_t count) {
    if (seat < 0 || seat >= kSeats) return;
    std::vector<MillionaireCard> hand;
    for (int32_t i = 0; i < count; ++i) {
        MillionaireCard c;
        c.rank = ranks[i];
        c.suit = suits[i];
        c.picture = MillionaireCardPicture(c.rank, c.suit, NextRandom());
        hand.push_back(c);
    }
    std::stable_sort(hand.begin(), hand.end(), MillionaireCardLess);
    hands[static_cast<size_t>(seat)] = std::move(hand);
}

// Decides which cards of the own hand can answer the table. All start lit and are then ruled out
// by suit lock, by group size and by strength; a run on the table takes a separate path that
// rebuilds the lighting from scratch. Only the lit flags change, so the colours need a ColourHand
// call to follow.
void CMillionaireGame::UpdatePlayableCards() {
    std::vector<MillionaireCard>& hand = hands[0];
    const int32_t n = table.Count();
    const auto jokers = static_cast<int32_t>(std::count_if(hand.begin(), hand.end(), [](const MillionaireCard& c) { return c.IsJoker(); }));
    for (MillionaireCard& c : hand) c.lit = 1;
    // An empty table means the player leads, so every card stays lit.
    if (n == 0) return;
    const bool reversed = (ruleFlags & 1) != 0;
    const bool suitLock = (ruleFlags & 2) != 0;
    const int8_t lockSuit = table.entries[0].suit;
    if (suitLock) {
        for (MillionaireCard& c : hand) {
            bool follows = c.suit == kNoSuit;
            for (int32_t i = 0; i < n && !follows; ++i) {
                const int8_t tableSuit = table.entries[static_cast<size_t>(i)].suit;
                // Against a run there is a single suit to follow, taken from the first entry;
                // against a set, a card may match the suit of any table card. Jokers always
                // follow.
                follows = runOnTable ? c.suit == lockSuit : c.suit == tableSuit;
            }
            c.lit = follows ? 1 : 0;
        }
    }
    if (!runOnTable) {
        if (n >= 2) {
            for (const MillionaireCard& c : hand) {
                if (!c.lit || c.rank == 0 || c.rank == kJokerRank) continue;
                const int8_t rank = c.rank;
                // Counts only cards that survived the suit lock. A rank stays when its lit cards
                // plus the jokers can reach n: against three cards, two queens and one joker pass,
                // while two queens alone are unlit.
                const auto k = static_cast<int32_t>(
                    std::count_if(hand.begin(), hand.end(), [rank](const MillionaireCard& o) { return o.lit && o.rank == rank; }));
                const bool rejected = (n == 2 && k == 1 && jokers < 1) ||
                                      (n == 3 && ((k == 2 && jokers < 1) || (k == 1 && jokers < 2))) ||
                                      (n == 4 && ((k == 3 && jokers < 1) || (k == 2 && jokers < 2) || k == 1));
                if (!rejected) continue;
                for (MillionaireCard& o : hand) {
                    if (o.rank == rank) o.lit = 0;
                }
            }
        }
        const int8_t tableRank = table.entries[0].rank;
        // A joker in the first entry gets the end of the scale, 16 or -1 when reversed. The
        // comparisons below are strict, so nothing beats it.
        const int32_t t = tableRank == kJokerRank ? (reversed ? -1 : 16) : RaisedRank(tableRank);
        for (MillionaireCard& c : hand) {
            if (!c.lit) continue;
            if (reversed) {
                // Reversed strength puts the joker at the bottom, so it still beats any ordinary
                // rank. Against a 9, ranks 3 to 8 and the joker stay lit.
                const int32_t key = c.rank == kJokerRank ? -1 : RaisedRank(c.rank);
                if (!(key < t)) c.lit = 0;
            } else if (!(MillionaireCardKey(c.rank) > t)) {
                c.lit = 0;
            }
        }
        const bool otherLit = std::any_of(hand.begin(), hand.end(), [](const MillionaireCard& c) { return c.lit && !c.IsJoker(); });
        // Jokers left without a natural card to join must fill the play by themselves. One joker
        // against a pair cannot, so it goes dark; against a single card it stays lit.
        if (!otherLit && jokers < n) {
            for (MillionaireCard& c : hand) {
                if (c.IsJoker()) c.lit = 0;
            }
        }
        return;
    }
    // A run on the table.
    int32_t low = 0;
    int32_t high = 0;
    for (int32_t i = 0; i < n; ++i) {
        CardTriple& e = table.entries[static_cast<size_t>(i)];
        // Writes the raised rank back into the table, so an ace stays 14 there afterwards. A
        // second call changes nothing more, since RaisedRank leaves 14 and 15 alone.
        e.rank = static_cast<int8_t>(RaisedRank(e.rank));
        if (i == 0) {
            low = high = e.rank;
        } else if (e.rank != kJokerRank) {
            low = std::min<int32_t>(low, e.rank);
            high = std::max<int32_t>(high, e.rank);
        }
    }
    // Computed from the starting end and the length, because a joker may stand at the far end. For
    // 5, 6, joker the low is 5 and the target 5 + 3 - 1 = 7, although the highest natural card is
    // 6.
    const int32_t target = reversed ? high - n + 1 : low + n - 1;
    MarkSequencePlays(target, jokers, n);
    // The run search cleared the earlier suit filtering, so the lock has to be applied again here.
    // Jokers go dark too if no natural card remains for them to extend.
    if (suitLock) {
        for (MillionaireCard& c : hand) {
            if (c.lit && !IsJokerCard(c) && c.suit != lockSuit) c.lit = 0;
        }
        const bool otherLit = std::any_of(hand.begin(), hand.end(), [](const MillionaireCard& c) { return c.lit && !IsJokerCard(c); });
        if (!otherLit) {
            for (MillionaireCard& c : hand) {
                if (IsJokerCard(c)) c.lit = 0;
            }
        }
    }
}

// Lights the own cards that can form a run of n beyond target, and returns false with the whole
// hand dark when there is none. The search runs on a copy sorted by suit, so the hand keeps its
// strength order. Each case looks for windows of fewer natural cards as jokers are available to
// fill the rest; lengths other than 3 and 4 find nothing.
bool CMillionaireGame::MarkSequencePlays(int32_t target, int32_t jokers, int32_t n) {
    std::vector<MillionaireCard>& hand = hands[0];
    const bool reversed = (ruleFlags & 1) != 0;
    // Must come before the copy is taken, since the searches add lit marks and expect to start
    // from none.
    for (MillionaireCard& c : hand) c.lit = 0;
    std::vector<MillionaireCard> copy = hand;
    std::stable_sort(copy.begin(), copy.end(), reversed ? RunOrderReversedLess : RunOrderLess);
    const int8_t low = reversed ? 3 : 2;
    bool found = false;
    if (n == 3 && jokers == 0) {
        found = FindRuns(copy, 3, target, 0, 3, 1, reversed);
    } else if (n == 3 && jokers == 1) {
        found = FindRuns(copy, 2, target, 1, 3, 1, reversed);
    } else if (n == 3 && jokers == 2) {
        FindRuns(copy, 1, target, 2, 3, 1, reversed);
        // A lone 2, or a lone 3 when reversed, has no rank beyond it for two jokers to fill. It is
        // unlit before the two-card pass, which may light it again as part of a pair such as ace
        // and 2.
        UnlightRanks(copy, {low});
        found = FindRuns(copy, 2, target, 2, 3, 2, reversed);
        if (OnlyRanksLit(copy, {low})) {
            for (MillionaireCard& c : copy) c.lit = 0;
            return false;
        }
    } else if (n == 4 && jokers == 0) {
        found = FindRuns(copy, 4, target, 0, 4, 2, reversed);
    } else if (n == 4 && jokers == 1) {
        found = FindRuns(copy, 3, target, 1, 4, 2, reversed);
    } else if (n == 4 && jokers == 2) {
        FindRuns(copy, 2, target, 2, 4, 2, reversed);
        found = FindRuns(copy, 3, target, 2, 4, 3, reversed);
        // If only the last two ranks of the scale are lit, no four-card run can start from them,
        // so the result is dropped.
        const bool onlyTop = reversed ? OnlyRanksLit(copy, {3, 4}) : OnlyRanksLit(copy, {1, 2});
        if (onlyTop) {
            for (MillionaireCard& c : copy) c.lit = 0;
            return false;
        }
    }
    if (!found) return false;
    for (MillionaireCard& c : hand) {
        if (c.IsJoker()) {
            c.lit = 1;
            continue;
        }
        // The copy is in a different order, so marks are carried back by rank and suit rather than
        // by index.
        c.lit = std::any_of(copy.begin(), copy.end(), [&](const MillionaireCard& o) {
            return o.lit && o.rank == c.rank && o.suit == c.suit;
        }) ? 1 : 0;
    }
    return true;
}

// Tells a run from a set of equal ranks. Without jokers the entries must already be in ascending
// order and share a suit; queen, king, ace passes as 12, 13, 14, while ace, 2, 3 does not.
int32_t CMillionaireGame::IsSequenceSet(const TableCardSet& set) const {
    const int32_t n = set.Count();
    if (n != 3 && n != 4) return 0;
    int32_t jokers = 0;
    for (int32_t i = 0; i < n; ++i) jokers += set.entries[static_cast<size_t>(i)].suit == kNoSuit ? 1 : 0;
    if (jokers == 0) {
        for (int32_t i = 1; i < n; ++i) {
            const CardTriple& prev = set.entries[static_cast<size_t>(i - 1)];
            const CardTriple& c = set.entries[static_cast<size_t>(i)];
            if (c.suit != prev.suit || RaisedRank(c.rank) != RaisedRank(prev.rank) + 1) return 0;
        }
        return 1;
    }
    // With jokers, the run is taken to begin at the first entry, and the ranks missing from its n
    // steps must equal the number of jokers. 5, 7, joker lacks only the 6 and is a run; 7, 7,
    // joker lacks 8 and 9 and is not.
    const int32_t first = RaisedRank(set.entries[0].rank);
    int32_t missing = 0;
    for (int32_t r = first; r < first + n; ++r) {
        bool present = false;
        for (int32_t i = 0; i < n && r <= 15; ++i) {
            const CardTriple& c = set.entries[static_cast<size_t>(i)];
            present = present || (c.suit != kNoSuit && RaisedRank(c.rank) == r);
        }
        missing += present ? 0 : 1;
    }
    return missing == jokers ? 1 : 0;
}

// Gives the jokers of the current play the suits they stand for, by comparing it with the play
// before. The current play must already be on the end of the pile, which is why 2 * n cards are
// required. The suit lock itself is not tested here, and any entry left unpaired takes a leftover
// suit.
void CMillionaireGame::AssignLockedJokerSuits() {
    const int32_t n = table.Count();
    const bool hasJoker = std::any_of(table.entries.begin(), table.entries.begin() + n,
                                      [](const CardTriple& t) { return t.suit == kNoSuit; });
    const auto pileSize = static_cast<int32_t>(pile.size());
    if (n == 0 || !hasJoker || pileSize < 2 * n) return;
    // The previous play, newest first.
    std::vector<MillionaireCard*> previous;
    for (int32_t i = 0; i < n; ++i) previous.push_back(&pile[static_cast<size_t>(pileSize - n - 1 - i)]);
    // Pairing is one to one, so a suit that occurs twice needs two partners. With previous suits 0
    // and 2 and a table of suit 2 and a joker, the 2s pair first and the joker then takes suit 0.
    std::array<bool, 4> tablePaired{};
    std::vector<bool> previousPaired(static_cast<size_t>(n), false);
    for (int32_t i = 0; i < n; ++i) {
        const int8_t suit = table.entries[static_cast<size_t>(i)].suit;
        if (suit == kNoSuit) continue;
        for (int32_t j = 0; j < n; ++j) {
            if (previousPaired[static_cast<size_t>(j)] || previous[static_cast<size_t>(j)]->suit != suit) continue;
            tablePaired[static_cast<size_t>(i)] = true;
            previousPaired[static_cast<size_t>(j)] = true;
            break;
        }
    }
    for (int32_t i = 0; i < n; ++i) {
        if (tablePaired[static_cast<size_t>(i)]) continue;
        for (int32_t j = 0; j < n; ++j) {
            if (previousPaired[static_cast<size_t>(j)]) continue;
            table.entries[static_cast<size_t>(i)].suit = previous[static_cast<size_t>(j)]->suit;
            tablePaired[static_cast<size_t>(i)] = true;
            previousPaired[static_cast<size_t>(j)] = true;
            break;
        }
    }
    // Copies the suits to the jokers in the pile, each table entry serving one card. The next play
    // is compared with these pile cards, so later pairing depends on the suits stored here.
    std::array<bool, 4> given{};
    for (int32_t i = 0; i < n; ++i) {
        MillionaireCard& card = pile[static_cast<size_t>(pileSize - 1 - i)];
        if (card.rank != kJokerRank) continue;
        for (int32_t e = 0; e < n; ++e) {
            const CardTriple& t = table.entries[static_cast<size_t>(e)];
            if (given[static_cast<size_t>(e)] || !tablePaired[static_cast<size_t>(e)] || t.rank != kJokerRank) continue;
            card.suit = t.suit;
            given[static_cast<size_t>(e)] = true;
            break;
        }
    }
}

// Lights the cards the player may give away and opens the choice. It relies on the hand being
// sorted weakest first: kinds 0 and 1 work from the front, 3 and 4 from the back. Another kind
// lights nothing, but the turn and the OK button are still set.
void CMillionaireGame::LightTradeCards(uint32_t kind) {
    std::vector<MillionaireCard>& hand = hands[0];
    myTurn = 1;
    for (MillionaireCard& c : hand) c.lit = 0;
    const auto size = static_cast<int32_t>(hand.size());
    auto at = [&](int32_t i) -> MillionaireCard& { return hand[static_cast<size_t>(i)]; };
    if (size > 0) {
        switch (kind) {
            case 0:
                at(0).lit = 1;
                // With 3, 3, 3, 5 all the 3s are lit, leaving the choice among equals to the
                // player. With 3, 5, 5, 8 the lone 3 and both 5s are lit.
                if (size > 1 && at(1).rank == at(0).rank) {
                    for (int32_t i = 1; i < size - 1 && at(i).rank == at(0).rank; ++i) at(i).lit = 1;
                } else if (size > 1) {
                    for (int32_t i = 1; i < size && at(i).rank == at(1).rank; ++i) at(i).lit = 1;
                }
                break;
            case 1:
                at(0).lit = 1;
                for (int32_t i = 1; i < size - 1 && at(i).rank == at(0).rank; ++i) at(i).lit = 1;
                break;
            case 3:
                at(size - 1).lit = 1;
                for (int32_t i = size - 2; i > 0 && at(i).rank == at(size - 1).rank; --i) at(i).lit = 1;
                break;
            case 4:
                at(size - 1).lit = 1;
                // The card before the last and every earlier card of its rank.
                for (int32_t i = size - 2; i > 0 && at(i).rank == at(size - 2).rank; --i) at(i).lit = 1;
                break;
            default:
                break;
        }
    }
    ColourHand(0, 1);
    SetButtonFlag(kOkShown, true);
}

// Sprite coordinates are the card's centre, so half the scaled size is taken on each side, edges
// included. Unlit cards count as well.
bool CMillionaireGame::CardAtCursor(float x, float y) const {
    for (const MillionaireCard& c : hands[0]) {
        const float hw = c.sprite.width * c.sprite.scale / 2.0f;
        const float hh = c.sprite.height * c.sprite.scale / 2.0f;
        if (x >= c.sprite.x - hw && x <= c.sprite.x + hw && y >= c.sprite.y - hh && y <= c.sprite.y + hh) return true;
    }
    return false;
}

bool CMillionaireGame::ToggleCardAtCursor(float x, float y) {
    MillionaireCard* hit = nullptr;
    for (MillionaireCard& c : hands[0]) {
        c.hover = 0;
        const float hw = c.sprite.width * c.sprite.scale / 2.0f;
        const float hh = c.sprite.height * c.sprite.scale / 2.0f;
        // There is no early exit, so where cards overlap the last one in the hand wins. If that
        // one is unlit the press is refused, even with a lit card beneath it.
        if (x >= c.sprite.x - hw && x <= c.sprite.x + hw && y >= c.sprite.y - hh && y <= c.sprite.y + hh) hit = &c;
    }
    if (hit == nullptr || !hit->lit) return false;
    // A card still in motion is not toggled, since shifting it would cut its tween short; the
    // press still counts, with sound and a true result.
    if (!hit->sprite.IsMoving()) {
        hit->selected = hit->selected ? 0 : 1;
        hit->sprite.PlaceAt(hit->sprite.x, hit->sprite.y + (hit->selected ? -kSelectLift : kSelectLift));
    }
    PlayMillionaireSound(kSelectSound);
    return true;
}

// Returns an empty optional when more than four cards are selected. No selection at all gives a
// set whose Count() is 0, so callers must tell the two apart. Entries follow hand order, weakest
// first with jokers last, as the run check needs.
std::optional<TableCardSet> CMillionaireGame::CollectSelection() const {
    TableCardSet set;
    size_t used = 0;
    for (const MillionaireCard& c : hands[0]) {
        if (!c.selected) continue;
        if (used == set.entries.size()) return std::nullopt;
        set.entries[used++] = {c.rank, c.suit, 1};
    }
    return set;
}

void CMillionaireGame::LowerSelectedCards() {
    for (MillionaireCard& c : hands[0]) {
        if (!c.selected) continue;
        c.selected = 0;
        // Undoes the lift from the toggle. A moving card only loses its flag and is left to finish
        // its tween.
        if (!c.sprite.IsMoving()) c.sprite.PlaceAt(c.sprite.x, c.sprite.y + kSelectLift);
    }
}

void CMillionaireGame::ResetSelection() {
    LowerSelectedCards();
    selection = TableCardSet{};
}

void CMillionaireGame::ClearHighlights() {
    for (MillionaireCard& c : hands[0]) c.lit = 0;
    // Once finished is set the hand is made fully transparent instead of grey.
    ColourHand(0, finished ? 4 : 1);
}

// Colours are a snapshot of the lit flags, so mode 1 has to be applied again after the lighting
// changes. Mode 2 greys every card regardless, mode 4 sets alpha to 0, and other modes leave the
// colours as they are.
void CMillionaireGame::ColourHand(int32_t seat, int32_t mode) {
    if (seat < 0 || seat >= kSeats) return;
    for (MillionaireCard& c : hands[static_cast<size_t>(seat)]) {
        switch (mode) {
            case 1: c.sprite.colour = c.lit ? 0xFFFFFFFF : 0xFF808080; break;
            case 2: c.sprite.colour = 0xFF808080; break;
            case 4: c.sprite.colour = 0x00FFFFFF; break;
            default: break;
        }
    }
}

// Rotates server seats so that the own seat becomes 0, which is why hands[0] is the player's hand.
// With own seat 2 of 4 players, server seats 2, 3, 0, 1 become 0, 1, 2, 3. ownSeat and playerCount
// must be set first.
int32_t CMillionaireGame::ViewSeat(int32_t serverSeat) const {
    const auto own = static_cast<int32_t>(ownSeat);
    return serverSeat >= own ? serverSeat - own : serverSeat - own + playerCount;
}
