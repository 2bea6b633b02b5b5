#pragma once
// The party recruitment board: post and withdraw results, the board's pages,
// join results and the requests of players who want to join the own party.
#include <cstdint>

#include "session/message_layout.h"

namespace recruit {
struct Result : wire::u32 {};
struct Kind : wire::u8 {};
struct Page : wire::u32 {};
struct PageCount : wire::u32 {};
struct Ids : wire::u32s<15> {};
struct MapIds : wire::u32s<15> {};
struct Levels : wire::bytes<15> {};  // the posters' levels, a byte each
struct Names : wire::strs<47, 15> {};
struct Titles : wire::strs<63, 15> {};
struct Comments : wire::strs<255, 15> {};
struct BoxId : wire::u32 {};
struct RequesterId : wire::u32 {};
struct RequesterName : wire::bytes<48> {};
}  // namespace recruit

using RecruitPostResultMsg = wire::Msg<7051, recruit::Result>;
using RecruitDeleteResultMsg = wire::Msg<7061, recruit::Result>;
using RecruitListMsg = wire::Msg<7071, recruit::Kind, recruit::Page, recruit::PageCount, recruit::Ids, recruit::MapIds,
                                 recruit::Levels, recruit::Names, recruit::Titles, recruit::Comments>;
using RecruitJoinResultMsg = wire::Msg<7081, recruit::Result, wire::u32>;
using RecruitRequestCancelMsg = wire::Msg<7082, recruit::BoxId>;
using RecruitJoinRequestMsg = wire::Msg<7085, recruit::RequesterId, recruit::RequesterName>;

int32_t OnRecruitPostResult(const RecordView<RecruitPostResultMsg>& msg);
int32_t OnRecruitDeleteResult(const RecordView<RecruitDeleteResultMsg>& msg);
int32_t OnRecruitList(const RecordView<RecruitListMsg>& msg);
int32_t OnRecruitJoinResult(const RecordView<RecruitJoinResultMsg>& msg);
int32_t OnRecruitRequestCancel(const RecordView<RecruitRequestCancelMsg>& msg);
int32_t OnRecruitJoinRequest(const RecordView<RecruitJoinRequestMsg>& msg);

// The answer to a join request (answer, requester id, requester name).
constexpr uint16_t kRecruitJoinAnswerMsg = 7086;
