/*
 * Names the account message ids and ties layouts to them through wire::Msg, which takes the id
 * first and then the fields in their order. Received layouts mostly use field types with names of
 * their own instead of bare wire types. Widths and order here have to match what the server sends
 * and expects.
 */
#pragma once
// Account message ids, each named once, and the layouts of the messages the
// client sends to the account server (one row per id).
#include <cstdint>

#include "session/message_layout.h"

// Account message ids (client to server).
enum : uint16_t {
    kAccountMsgVersion = 1,
    kAccountMsgKeepAlive = 10,
    kAccountMsgLogin = 31,
    kAccountMsgPortalLogin = 35,
    kAccountMsgNotice47 = 47,
    kAccountMsgNotice49 = 49,
    kAccountMsgGuestIdRequest = 53,
};
// Account message ids (server to client).
enum : uint16_t {
    // No number appears in both lists, so an id alone tells which side sends the message.
    kAccountMsgVersionAnswer = 2,
    kAccountMsgChallenge = 30,
    kAccountMsgGuestLoginResult = 32,
    kAccountMsgLoginResult = 36,
    kAccountMsgQuery48 = 48,
    kAccountMsgServerListClear = 50,
    kAccountMsgServerListEntry = 51,
    kAccountMsgServerListEnd = 52,
    kAccountMsgGuestIdResult = 54,
};

using AccountVersionMsg = wire::Msg<kAccountMsgVersion, wire::u32, wire::u32>;
using AccountKeepAliveMsg = wire::Msg<kAccountMsgKeepAlive, wire::u32>;
using AccountPortalLoginMsg = wire::Msg<kAccountMsgPortalLogin, wire::bytes<64>, wire::bytes<64>, wire::u32, wire::u8>;
using AccountNotice47Msg = wire::Msg<kAccountMsgNotice47>;
using AccountNotice49Msg = wire::Msg<kAccountMsgNotice49>;
using AccountGuestIdRequestMsg = wire::Msg<kAccountMsgGuestIdRequest, wire::u32, wire::bytes<256>>;

// Layouts of the received messages the session handles, with named fields.
struct AccountNumber : wire::u32 {};
// Each of these empty structs turns a wire type into a type of its own: GuestLimitKind and
// GuestLimitTime are both u32, yet they stay distinct within one message.
struct GuestLimitKind : wire::u32 {};
struct GuestLimitTime : wire::u32 {};
struct ChannelType : wire::u8 {};
// LoginDetail follows this field in the login result, so another size here would shift it.
struct LoginKey : wire::bytes<64> {};
struct LoginDetail : wire::bytes<32> {};
struct QueryFlag : wire::u32 {};
// With the address below, a server list entry declares 64 + 512 = 576 bytes of fields.
struct ServerName : wire::bytes<64> {};
struct ServerAddress : wire::bytes<512> {};
// Comes first in the guest id result, ahead of two fields of 64 bytes and one of 512.
struct GuestIdCode : wire::u32 {};
struct GuestId : wire::bytes<64> {};
struct GuestPassword : wire::bytes<64> {};
struct GuestMessage : wire::bytes<512> {};
using AccountVersionAnswerMsg = wire::Msg<kAccountMsgVersionAnswer, field::Version, wire::u32>;
using AccountChallengeMsg = wire::Msg<kAccountMsgChallenge, field::Challenge1, field::Challenge2>;
using AccountGuestLoginResultMsg = wire::Msg<kAccountMsgGuestLoginResult, field::Result, AccountNumber, GuestLimitKind,
                                             GuestLimitTime, ChannelType>;
using AccountLoginResultMsg = wire::Msg<kAccountMsgLoginResult, field::Result, AccountNumber, LoginKey, LoginDetail>;
using AccountQuery48Msg = wire::Msg<kAccountMsgQuery48, QueryFlag>;
using AccountServerListClearMsg = wire::Msg<kAccountMsgServerListClear>;
using AccountServerListEntryMsg = wire::Msg<kAccountMsgServerListEntry, ServerName, ServerAddress>;
using AccountServerListEndMsg = wire::Msg<kAccountMsgServerListEnd>;
using AccountGuestIdResultMsg = wire::Msg<kAccountMsgGuestIdResult, GuestIdCode, GuestId, GuestPassword, GuestMessage>;
