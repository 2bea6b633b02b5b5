#pragma once
// The block list and the bond between a master and a pupil: the entries and
// answers of the block list, the bond invitations and their results.
#include <cstdint>

#include "session/message_layout.h"

namespace block_bond {
struct CharaId : wire::u32 {};
struct Name : wire::bytes<48> {};
struct Result : wire::u32 {};
}  // namespace block_bond

using BlockListEntryMsg = wire::Msg<8000, block_bond::CharaId, block_bond::Name>;
using BlockListAddResultMsg = wire::Msg<8007, block_bond::Result>;
using BlockListDeleteResultMsg = wire::Msg<8009, block_bond::Result>;
using BondPupilInviteResultMsg = wire::Msg<8161, block_bond::Result>;
using BondRequestMsg = wire::Msg<8162, block_bond::CharaId, block_bond::Name>;
using BondMasterInviteResultMsg = wire::Msg<8165, block_bond::Result>;
using BondInviteMsg = wire::Msg<8166, block_bond::CharaId, block_bond::Name>;
using BondReleaseResultMsg = wire::Msg<8169, block_bond::Result>;

int32_t OnBlockListEntry(const RecordView<BlockListEntryMsg>& msg);
int32_t OnBlockListAddResult(const RecordView<BlockListAddResultMsg>& msg);
int32_t OnBlockListDeleteResult(const RecordView<BlockListDeleteResultMsg>& msg);
int32_t OnBondPupilInviteResult(const RecordView<BondPupilInviteResultMsg>& msg);
int32_t OnBondRequest(const RecordView<BondRequestMsg>& msg);
int32_t OnBondMasterInviteResult(const RecordView<BondMasterInviteResultMsg>& msg);
int32_t OnBondInvite(const RecordView<BondInviteMsg>& msg);
int32_t OnBondReleaseResult(const RecordView<BondReleaseResultMsg>& msg);
