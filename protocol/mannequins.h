/*
 * Lays out the server's mannequin records as wire::Msg types, each joining a message id to its
 * fields in wire order, and declares one handler for each. The handlers pick fields by index, so
 * inserting or moving a field here changes what they read. Both look records hold face to right
 * weapon at fields 3 to 10, which lets one reader serve the two.
 */
#pragma once
// The mannequin messages: the slot list (7230), the management and edit
// windows (7233, 7236), looks (7172, 7231) and equipment (7232), the save
// and slot-open results (7239, 7241) and the extended options' answers
// (7243, 7245, 7247, 7249, 7251).
#include <cstdint>

#include "session/message_layout.h"

using MannequinLookMsg =
    wire::Msg<7172, wire::u32, wire::rep<3, wire::u8>, wire::u32, wire::u16, wire::u8, wire::u16, wire::u16,
              wire::rep<4, wire::u8>, wire::u32s<16>, wire::u16s<3>, wire::u16s<3>>;
using MannequinSlotsMsg = wire::Msg<7230, wire::u32, wire::u32, wire::u16s<5>, wire::bytes<5>, wire::u16s<5>,
                                    wire::u16s<5>, wire::bytes<5>, wire::u16s<5>, wire::bytes<5>>;
using MannequinLookFullMsg =
    wire::Msg<7231, wire::rep<3, wire::u8>, wire::u32, wire::u16, wire::u16, wire::u8, wire::u16, wire::u16,
              wire::rep<4, wire::u8>, wire::u32s<16>, wire::u16s<3>, wire::u16s<3>, wire::bytes<256>>;
using MannequinEquipMsg = wire::Msg<7232, wire::u8, wire::u8, wire::bytes<512>>;
using MannequinMngOpenMsg = wire::Msg<7233>;
using MannequinEditOpenMsg = wire::Msg<7236, wire::u8>;
using MannequinSaveResultMsg = wire::Msg<7239, wire::u8>;
using MannequinSlotOpenResultMsg = wire::Msg<7241, wire::u8, wire::u8>;
using MannequinExOption0Msg = wire::Msg<7243, wire::u8, wire::u8, wire::u16>;
using MannequinExOption1Msg = wire::Msg<7245, wire::rep<3, wire::u8>, wire::u16, wire::u16>;
using MannequinExOption2Msg = wire::Msg<7247, wire::rep<3, wire::u8>>;
using MannequinExOption3Msg = wire::Msg<7249, wire::u8, wire::u8, wire::u16>;
using MannequinExOption4Msg = wire::Msg<7251, wire::rep<3, wire::u8>>;

int32_t OnMannequinLook(const RecordView<MannequinLookMsg>& msg);
// Lists shorter than five entries are accepted and update only the positions they cover.
int32_t OnMannequinSlots(const RecordView<MannequinSlotsMsg>& msg);
// Replaces the stored speech and motion too, unlike OnMannequinLook, which keeps them.
int32_t OnMannequinLookFull(const RecordView<MannequinLookFullMsg>& msg);
// An empty item field clears the place; an item that cannot be unpacked changes nothing.
int32_t OnMannequinEquip(const RecordView<MannequinEquipMsg>& msg);
int32_t OnMannequinMngOpen(const RecordView<MannequinMngOpenMsg>& msg);
int32_t OnMannequinEditOpen(const RecordView<MannequinEditOpenMsg>& msg);
int32_t OnMannequinSaveResult(const RecordView<MannequinSaveResultMsg>& msg);
// Opens the slot only for result 0; any other result is just logged.
int32_t OnMannequinSlotOpenResult(const RecordView<MannequinSlotOpenResultMsg>& msg);
// For this and the four option answers below, a result other than 0 leaves the pools unchanged.
int32_t OnMannequinExOption0(const RecordView<MannequinExOption0Msg>& msg);
int32_t OnMannequinExOption1(const RecordView<MannequinExOption1Msg>& msg);
int32_t OnMannequinExOption2(const RecordView<MannequinExOption2Msg>& msg);
int32_t OnMannequinExOption3(const RecordView<MannequinExOption3Msg>& msg);
int32_t OnMannequinExOption4(const RecordView<MannequinExOption4Msg>& msg);
