#pragma once
// The realm's card table: a two-player shedding game between the client's
// player (seat 0) and Brandt (seat 1) on one 54-card deck. The realm deals,
// judges the player's plays (sets of one rank, jokers standing in), lets
// Brandt answer with his weakest beating set or pass, clears the table when
// both pass in turn, ranks whoever runs out first, and before every further
// game has the player trade two cards (the winner gives two of his weakest,
// the loser his two strongest). Each call returns the lobby records to send.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/realm/realm_peer.h"

struct RealmCard {
    uint8_t rank = 0;  // 1..13, 255 joker
    uint8_t suit = 0;  // 0..3, 255 joker
    bool operator==(const RealmCard&) const = default;
};

class RealmCardTable {
public:
    std::string playerName = "Rowan";
    std::string opponentName = "Brandt";
    uint32_t seed = 7;

    // 410: the series starts (state 2) with both seats named.
    std::vector<RealmRecord> Start();
    // 412: a new game (state 2 or 7).
    std::vector<RealmRecord> Ready();
    // 430: a play (pass 0) or a pass.
    std::vector<RealmRecord> Play(uint8_t pass, const std::vector<RealmCard>& cards);
    // 426: the player's trade.
    std::vector<RealmCard> TradeKindCards() const;
    std::vector<RealmRecord> Trade(const std::vector<RealmCard>& cards);

    int32_t state = 0;
    std::vector<RealmCard> hands[2];
    std::vector<RealmCard> table;
    int32_t games = 0;
    int32_t lastRank[2] = {0, 0};
    uint32_t scores[2] = {0, 0};
    // A played set arranged by the player's tests (empty: shuffled).
    std::vector<RealmCard> fixedPlayerHand;

private:
    void Deal();
    std::vector<RealmRecord> BeginPlay(int32_t leader);
    std::vector<RealmRecord> OpponentTurn(bool leads);
    std::vector<RealmRecord> PlayedRecords(int32_t seat, const std::vector<RealmCard>& cards);
    std::vector<RealmRecord> Finish(int32_t winner);
    uint32_t Roll();
};

// The strength of a rank: 3 weakest, ace 14, 2 15, joker 16.
int32_t RealmCardKey(uint8_t rank);
