#pragma once
// What the log lines ask the world about a speaker (a character id). The
// characters install the queries when their manager is created; unset, no
// speaker is known (no kind flags, no name, no own partner).
#include <cstdint>
#include <string>

struct LogSpeakerQueries {
    // The object kind and relation flags of an id.
    uint32_t (*kindFlags)(int32_t id) = nullptr;
    // Whether the id is the own player's partner.
    bool (*isOwnPartner)(int32_t id) = nullptr;
    // The name of a known character; empty for none.
    std::u16string (*name)(int32_t id) = nullptr;
};

void SetLogSpeakerQueries(const LogSpeakerQueries& queries);
const LogSpeakerQueries& GetLogSpeakerQueries();
