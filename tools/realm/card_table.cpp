/*
 * Runs a card game between the player (seat 0) and an opponent played by the code (seat 1). Start
 * sets state 2; Ready deals and goes to play (5), or from the second game on to a trade (4) first;
 * Finish sets 7, from which Ready deals again. Each call returns the records to send and includes
 * the opponent's reply, so play comes back either on the player's turn or finished. Hands, table,
 * scores and last ranks are shared by all these steps, and hands must stay sorted, since the trade
 * picks cards from their ends.
 */
#include "tools/realm/card_table.h"

#include <algorithm>
#include <map>

#include "session/lobby_msg_ids.h"

namespace realm_card_table {
namespace {

constexpr uint8_t kJoker = 255;
constexpr uint32_t kWinPoints = 100;

bool IsJoker(const RealmCard& c) { return c.rank == kJoker; }

void SortHand(std::vector<RealmCard>& hand) {
    std::stable_sort(hand.begin(), hand.end(), [](const RealmCard& a, const RealmCard& b) {
        const int32_t ka = RealmCardKey(a.rank), kb = RealmCardKey(b.rank);
        // Weakest rank first, and within a rank the higher suit first.
        return ka != kb ? ka < kb : a.suit > b.suit;
    });
}

// The rank a set stands for: its first non-joker card (a joker alone: 16).
int32_t SetKey(const std::vector<RealmCard>& cards) {
    for (const RealmCard& c : cards) {
        if (!IsJoker(c)) return RealmCardKey(c.rank);
    }
    return 16;
}

// One to four cards of one rank, with jokers standing in for any: 7, joker, 7 is a set with key 7,
// and two jokers are a set with key 16.
bool IsSet(const std::vector<RealmCard>& cards) {
    if (cards.empty() || cards.size() > 4) return false;
    const int32_t key = SetKey(cards);
    return std::all_of(cards.begin(), cards.end(), [key](const RealmCard& c) { return IsJoker(c) || RealmCardKey(c.rank) == key; });
}

bool TakeFromHand(std::vector<RealmCard>& hand, const std::vector<RealmCard>& cards) {
    // Works on a copy, so a failure leaves the hand untouched. Each card found is erased, so
    // asking for two jokers needs two in the hand.
    std::vector<RealmCard> rest = hand;
    for (const RealmCard& c : cards) {
        const auto it = std::find(rest.begin(), rest.end(), c);
        if (it == rest.end()) return false;
        rest.erase(it);
    }
    hand = std::move(rest);
    return true;
}

// Writes all ranks and then all suits in the same order, so equal positions describe one card.
RealmRecord CardsRecord(RealmRecord record, const std::vector<RealmCard>& cards) {
    std::vector<uint8_t> ranks, suits;
    for (const RealmCard& c : cards) {
        ranks.push_back(c.rank);
        suits.push_back(c.suit);
    }
    return record.Bytes(ranks.data(), static_cast<int>(ranks.size())).Bytes(suits.data(), static_cast<int>(suits.size()));
}

RealmRecord StateRecord(uint16_t state) { return RealmRecord(kLobbyMsgMiniGamePhase).U16(state); }
// Kind 1 is sent when the other seat has just passed, and 0 otherwise.
RealmRecord TurnRecord(uint16_t seat, uint8_t kind) { return RealmRecord(kLobbyMsgMiniGameTurn).U16(seat).U8(kind).U32(0); }

// The player's move is timed: the countdown starts with the turn and stops once the move is made.
constexpr uint32_t kPlayerMoveSeconds = 30;
RealmRecord CountdownRecord(uint32_t seconds) { return RealmRecord(kLobbyMsgMiniGameTimeCount).U32(seconds); }

void AppendPlayerTurn(std::vector<RealmRecord>& out, uint8_t kind) {
    out.push_back(TurnRecord(0, kind));
    out.push_back(CountdownRecord(kPlayerMoveSeconds));
}

}  // namespace
}  // namespace realm_card_table

using namespace realm_card_table;

// Orders ranks from 3 up to king (13), then ace (1 + 13 = 14), two (15) and joker (16).
int32_t RealmCardKey(uint8_t rank) {
    if (rank == kJoker) return 16;
    return rank == 1 || rank == 2 ? rank + 13 : rank;
}

uint32_t RealmCardTable::Roll() {
    // The result is 15 bits, 0 to 32767, and depends only on the seed, so a given seed repeats the
    // same shuffles.
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
}

std::vector<RealmRecord> RealmCardTable::Start() {
    state = 2;
    // With no games counted, the next Ready skips the trade.
    games = 0;
    return {StateRecord(2), RealmRecord(kLobbyMsgMiniGamePlayerCount).U16(2).U32(0),
            RealmRecord(kLobbyMsgMiniGameSeat).U32(0).U16(0).Text(playerName),
            RealmRecord(kLobbyMsgMiniGameSeat).U32(0).U16(1).Text(opponentName)};
}

void RealmCardTable::Deal() {
    std::vector<RealmCard> deck;
    for (uint8_t suit = 0; suit < 4; ++suit) {
        for (uint8_t rank = 1; rank <= 13; ++rank) deck.push_back({rank, suit});
    }
    deck.push_back({kJoker, kJoker});
    deck.push_back({kJoker, kJoker});
    // Shuffles from the back, swapping each place with one at or before it. The deck has 52 cards
    // and two jokers, 54 in all, so each hand gets 27.
    for (size_t i = deck.size() - 1; i > 0; --i) std::swap(deck[i], deck[Roll() % (i + 1)]);
    if (!fixedPlayerHand.empty()) {
        // Fixed cards leave the deck before they go to its front, so none is dealt twice. Each
        // must be in the deck, as the search result is erased unchecked. Fewer than 27 are filled
        // up with shuffled cards.
        for (const RealmCard& c : fixedPlayerHand) deck.erase(std::find(deck.begin(), deck.end(), c));
        deck.insert(deck.begin(), fixedPlayerHand.begin(), fixedPlayerHand.end());
    }
    hands[0].assign(deck.begin(), deck.begin() + 27);
    hands[1].assign(deck.begin() + 27, deck.end());
    SortHand(hands[0]);
    SortHand(hands[1]);
    table.clear();
}

std::vector<RealmRecord> RealmCardTable::Ready() {
    // A deal is possible only after Start or a finished game; at other times the request gets no
    // records.
    if (state != 2 && state != 7) return {};
    ++games;
    Deal();
    // States 3 and 6 are only told to the client; the stored state goes straight to 4 or 5.
    std::vector<RealmRecord> out = {StateRecord(3), RealmRecord(kLobbyMsgMiniGamePlayerCount).U16(2).U32(0)};
    out.push_back(CardsRecord(RealmRecord(kLobbyMsgMiniGameHand), hands[0]));
    out.push_back(RealmRecord(kLobbyMsgMiniGameSeatPlayer).U16(27).U16(1).Text(opponentName).U32(0).U32(scores[1]));
    out.push_back(RealmRecord(kLobbyMsgMiniGameSeatPlayer).U16(27).U16(0).Text(playerName).U32(0).U32(scores[0]));
    out.push_back(StateRecord(6));
    if (games > 1) {
        state = 4;
        out.push_back(StateRecord(4));
        // The value 0 asks the last winner for the two weakest cards, 4 asks the last loser for
        // the two strongest, matching TradeKindCards.
        out.push_back(RealmRecord(kLobbyMsgMiniGameTradeTurn).U32(0).U32(lastRank[0] == 1 ? 0 : 4));
        out.push_back(CountdownRecord(kPlayerMoveSeconds));
        return out;
    }
    for (RealmRecord& r : BeginPlay(0)) out.push_back(std::move(r));
    return out;
}

std::vector<RealmCard> RealmCardTable::TradeKindCards() const {
    // The cards the trade asks of the player: two weakest or two strongest.
    const std::vector<RealmCard>& hand = hands[0];
    if (hand.size() < 2) return hand;
    return lastRank[0] == 1 ? std::vector<RealmCard>{hand[0], hand[1]}
                            : std::vector<RealmCard>{hand[hand.size() - 2], hand[hand.size() - 1]};
}

std::vector<RealmRecord> RealmCardTable::Trade(const std::vector<RealmCard>& cards) {
    if (state != 4) return {RealmRecord(kLobbyMsgMiniGameTradeResult).U32(static_cast<uint32_t>(-20))};
    // A refused trade moves no cards and leaves the state at 4, so the player can try again.
    if (cards.size() != 2 || !TakeFromHand(hands[0], cards)) {
        return {RealmRecord(kLobbyMsgMiniGameTradeResult).U32(static_cast<uint32_t>(-3))};
    }
    // Brandt gives back the other end of his hand.
    std::vector<RealmCard>& his = hands[1];
    // Picked before the player's cards join his hand, so those same cards can't come straight
    // back. Two go each way, which keeps both hands at 27.
    std::vector<RealmCard> back = lastRank[0] == 1 ? std::vector<RealmCard>{his[his.size() - 2], his[his.size() - 1]}
                                                   : std::vector<RealmCard>{his[0], his[1]};
    TakeFromHand(his, back);
    his.insert(his.end(), cards.begin(), cards.end());
    hands[0].insert(hands[0].end(), back.begin(), back.end());
    SortHand(hands[0]);
    SortHand(his);
    std::vector<RealmRecord> out = {CountdownRecord(0), RealmRecord(kLobbyMsgMiniGameTradeResult).U32(0)};
    out.push_back(CardsRecord(RealmRecord(kLobbyMsgMiniGameHand), hands[0]));
    out.push_back(RealmRecord(kLobbyMsgMiniGameTradeTurn).U32(1).U32(0));
    // The loser of the last game leads.
    for (RealmRecord& r : BeginPlay(lastRank[0] == 1 ? 1 : 0)) out.push_back(std::move(r));
    return out;
}

std::vector<RealmRecord> RealmCardTable::BeginPlay(int32_t leader) {
    state = 5;
    table.clear();
    std::vector<RealmRecord> out = {StateRecord(5)};
    if (leader == 0) {
        AppendPlayerTurn(out, 0);
        return out;
    }
    out.push_back(TurnRecord(1, 0));
    // The opponent moves at once, so the returned records end on the player's turn.
    for (RealmRecord& r : OpponentTurn(true)) out.push_back(std::move(r));
    return out;
}

std::vector<RealmRecord> RealmCardTable::PlayedRecords(int32_t seat, const std::vector<RealmCard>& cards) {
    // These cards become the set to beat. The caller must already have taken them from the hand,
    // because the record reports the cards left.
    table = cards;
    RealmRecord played = RealmRecord(kLobbyMsgMiniGamePlayResult).U32(0).U16(static_cast<uint16_t>(seat)).U32(0)
                             .U32(static_cast<uint32_t>(hands[seat].size()));
    return {CardsRecord(played, cards)};
}

std::vector<RealmRecord> RealmCardTable::OpponentTurn(bool leads) {
    std::vector<RealmCard>& hand = hands[1];
    // Groups of one rank, weakest first; jokers only when nothing else beats.
    std::map<int32_t, std::vector<RealmCard>> byKey;
    for (const RealmCard& c : hand) byKey[RealmCardKey(c.rank)].push_back(c);
    // When leading, one card with any key is enough, so he opens with his weakest single card.
    // Otherwise the table must not be empty, as its size and key set what he needs.
    const size_t need = leads ? 1 : table.size();
    const int32_t beat = leads ? 0 : SetKey(table);
    std::vector<RealmCard> choice;
    for (const auto& [key, cards] : byKey) {
        // Takes the weakest group that is big enough and splits larger ones. Against a pair of
        // nines, a hand of 8 8 J Q Q Q skips the eights (too low) and the jack (only one) and
        // plays two queens.
        if (key > beat && cards.size() >= need) {
            choice.assign(cards.begin(), cards.begin() + static_cast<long>(need));
            break;
        }
    }
    std::vector<RealmRecord> out;
    if (choice.empty()) {
        // Brandt passes: the table is cleared and the player leads.
        out.push_back(CardsRecord(RealmRecord(kLobbyMsgMiniGamePlayResult).U32(1).U16(1).U32(0).U32(
                                      static_cast<uint32_t>(hand.size())),
                                  {}));
        table.clear();
        AppendPlayerTurn(out, 1);
        return out;
    }
    TakeFromHand(hand, choice);
    for (RealmRecord& r : PlayedRecords(1, choice)) out.push_back(std::move(r));
    // An empty hand ends the game, so no further turn is announced.
    if (hand.empty()) {
        for (RealmRecord& r : Finish(1)) out.push_back(std::move(r));
        return out;
    }
    AppendPlayerTurn(out, 0);
    return out;
}

// A refusal returns one record with a negative code and changes nothing: -20 outside play, -4 for
// a move that isn't allowed.
std::vector<RealmRecord> RealmCardTable::Play(uint8_t pass, const std::vector<RealmCard>& cards) {
    auto refuse = [&](int32_t code) {
        return std::vector<RealmRecord>{CardsRecord(RealmRecord(kLobbyMsgMiniGamePlayResult).U32(static_cast<uint32_t>(code))
                                                        .U16(0).U32(0).U32(static_cast<uint32_t>(hands[0].size())),
                                                    {})};
    };
    if (state != 5) return refuse(-20);
    if (pass) {
        if (table.empty()) return refuse(-4);  // the leader cannot pass
        std::vector<RealmRecord> out = {CountdownRecord(0), CardsRecord(RealmRecord(kLobbyMsgMiniGamePlayResult).U32(1).U16(0).U32(0).U32(
                                                        static_cast<uint32_t>(hands[0].size())),
                                                    {})};
        // Passing gives up the table, so the opponent leads the next set freely.
        table.clear();
        out.push_back(TurnRecord(1, 1));
        for (RealmRecord& r : OpponentTurn(true)) out.push_back(std::move(r));
        return out;
    }
    // The set must have as many cards as the table and a strictly higher key: over a pair of tens,
    // a two with a joker counts as 15 and wins, while another pair of tens does not.
    const bool beats = table.empty() || (cards.size() == table.size() && SetKey(cards) > SetKey(table));
    std::vector<RealmCard> hand = hands[0];
    // IsSet also refuses an empty choice, which an empty table would otherwise let through.
    if (!IsSet(cards) || !beats || !TakeFromHand(hand, cards)) return refuse(-4);
    hands[0] = std::move(hand);
    std::vector<RealmRecord> out = {CountdownRecord(0)};
    for (RealmRecord& r : PlayedRecords(0, cards)) out.push_back(std::move(r));
    if (hands[0].empty()) {
        for (RealmRecord& r : Finish(0)) out.push_back(std::move(r));
        return out;
    }
    out.push_back(TurnRecord(1, 0));
    for (RealmRecord& r : OpponentTurn(false)) out.push_back(std::move(r));
    return out;
}

std::vector<RealmRecord> RealmCardTable::Finish(int32_t winner) {
    const int32_t loser = 1 - winner;
    scores[winner] += kWinPoints;
    // The ranks decide who gives which cards in the next trade and who leads after it, so they
    // must be set before the next Ready.
    lastRank[winner] = 1;
    lastRank[loser] = 2;
    state = 7;
    return {RealmRecord(kLobbyMsgMiniGameSeatResult).U32(1).U16(static_cast<uint16_t>(winner)).U32(scores[winner]).U32(0),
            RealmRecord(kLobbyMsgMiniGameSeatResult).U32(2).U16(static_cast<uint16_t>(loser)).U32(scores[loser]).U32(0),
            StateRecord(7)};
}
