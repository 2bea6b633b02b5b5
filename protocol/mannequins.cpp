/*
 * Applies the server's mannequin records to the shared MannequinStore and then brings the
 * mannequin windows up to date. A handler given a slot or pool position checks it before touching
 * the store, and a record that fails the check is logged and dropped. The two look handlers fill a
 * whole MannequinLook and store it in one step, while the five option answers share one routine
 * and differ only in the pool they write. The store is changed before any window is refreshed or
 * rebuilt. Each handler returns 0, also for a dropped record.
 */
#include "protocol/mannequins.h"

#include <algorithm>
#include <string>

#include "core/fs/client_log.h"
#include "core/text/text_table.h"
#include "game/mannequin_store.h"
#include "protocol/housing_support.h"
#include "protocol/system_line.h"
#include "windows/appearance/mannequin_ex_window.h"
#include "windows/appearance/mannequin_mng_window.h"
#include "windows/appearance/mannequin_window.h"

namespace {

// The same number as the 256-byte speech field that ends MannequinLookFullMsg.
constexpr size_t kMannequinSpeechChars = 256;

// A slot number from the server; one outside 0..4 drops the record.
bool MannequinSlotOk(int32_t slot, int32_t messageId) {
    // The message id serves only the log line, so that one check can stand in for all the handlers
    // that take a slot.
    if (MannequinStore::ValidSlot(slot)) return true;
    WriteClientLogF(1, 0, "message %d for mannequin slot %d, dropped", messageId, slot);
    return false;
}

// A result logged under its key with the result as a signed byte.
void LogMannequinResult(const char* format, uint8_t result) {
    // The cast decides which key is looked up: a byte of 0xFF gives -1 in place of %d, not 255.
    LogSystemLine(LookupTextF(format, static_cast<int32_t>(static_cast<int8_t>(result))));
}

// The look fields from the face on, which both look messages carry in the
// same order from field index First: face, emotion, hair style and
// variant, hair colour and the three privileges, the models and both
// weapons. Array entries the message does not carry stay as they were.
template <int First, class M>
void ReadMannequinLookTail(const RecordView<M>& msg, MannequinLook& look) {
    // Both callers pass 3 for First, although their fields 0 to 2 differ, so the face is field 3
    // and the right weapon field 10. A new field before the face in one message means a new First
    // for that message.
    look.face = static_cast<int16_t>(msg.template Get<First>());
    look.emotion = static_cast<int8_t>(msg.template Get<First + 1>());
    look.hairStyle = static_cast<int16_t>(msg.template Get<First + 2>());
    look.hairVariant = static_cast<int16_t>(msg.template Get<First + 3>());
    // Field First + 4 is a single group of four bytes: byte 0 is the colour and bytes 1 to 3 are
    // the privileges, hence the k + 1 below.
    look.hairColour = static_cast<int8_t>(msg.template Get<First + 4>(0));
    for (int k = 0; k < 3; ++k)
        look.privileges[static_cast<size_t>(k)] = static_cast<int8_t>(msg.template Get<First + 4>(k + 1));
    const wire::Span<uint32_t> models = msg.template Get<First + 5>();
    // The smaller of the two counts bounds the copy, so neither the received list nor the look's
    // array is overrun. Entries past a short list keep what the caller put there: zeros from
    // OnMannequinLook, the stored models from OnMannequinLookFull.
    for (int32_t k = 0; k < std::min(models.count, MannequinLook::kModels); ++k)
        look.models[static_cast<size_t>(k)] = models[k];
    const wire::Span<uint16_t> left = msg.template Get<First + 6>();
    const wire::Span<uint16_t> right = msg.template Get<First + 7>();
    // With a count of 2, entries 0 and 1 are written and entry 2 is left alone; the right weapon
    // follows the same rule.
    for (int32_t k = 0; k < std::min(left.count, 3); ++k) look.leftWeapon[static_cast<size_t>(k)] = static_cast<int16_t>(left[k]);
    for (int32_t k = 0; k < std::min(right.count, 3); ++k)
        look.rightWeapon[static_cast<size_t>(k)] = static_cast<int16_t>(right[k]);
}

// Stores first and refreshes second, so the management window is not redrawn from the old look.
// The dress-up window is not rebuilt here.
void StoreMannequinLook(int32_t slot, const MannequinLook& look) {
    MannequinStore::Instance().SetLook(slot, look);
    RefreshMannequinMngWindow();
}

// The option window's answers: on success the pool position stored, the
// dress-up window rebuilt and the option window closed; every result logged.
template <class Store>
void MannequinOptionAnswered(uint8_t result, uint8_t position, int32_t messageId, Store store) {
    // A refusal ends here, before the position is looked at: the pools stay as they are and the
    // option window stays open.
    if (result != 0) {
        LogMannequinResult("GAME_MANNEQUINEX_SAVE_ERR%d", result);
        return;
    }
    // The callables index the pool arrays directly with this position, so it has to be checked
    // before they run.
    if (position >= MannequinPools::kPositions) {
        WriteClientLogF(1, 0, "message %d for pool position %d, dropped", messageId, position);
        return;
    }
    // The pool entry is written before the rebuild, which would otherwise run against the old
    // pools.
    store(MannequinStore::Instance().Pools(), static_cast<size_t>(position));
    RebuildMannequinWindow();
    CloseMannequinExWindow();
    LogKey("GAME_MANNEQUINEX_SAVE_ERR0");
}

}  // namespace

// Builds the look from scratch instead of editing the stored one, since this record carries nearly
// all of it. What the record lacks is filled in by hand before the look is stored.
int32_t OnMannequinLook(const RecordView<MannequinLookMsg>& msg) {
    const int32_t slot = msg.Get<1>(0);
    if (!MannequinSlotOk(slot, MannequinLookMsg::kId)) return 0;
    const MannequinLook& stored = MannequinStore::Instance().Look(slot);
    MannequinLook look;
    look.objectId = msg.Get<0>();
    look.race = static_cast<int8_t>(msg.Get<1>(1));
    look.sex = static_cast<int8_t>(msg.Get<1>(2));
    look.scale = static_cast<int32_t>(msg.Get<2>());
    // The shared reader writes just the entries the message carries, so the models are zeroed
    // first and a short list leaves 0 in the rest.
    look.models.fill(0);
    ReadMannequinLookTail<3>(msg, look);
    // The message has no such flag, so this path sets a fixed 2, while OnMannequinLookFull keeps
    // the stored flag.
    look.hairSexFlag = 2;
    // Motion and speech are not in this record; without these two copies each look update would
    // lose them.
    look.motion = stored.motion;
    look.speech = stored.speech;
    StoreMannequinLook(slot, look);
    return 0;
}

// Takes the open and placed states of all slots from two bit masks, then the option pools from
// seven parallel lists.
int32_t OnMannequinSlots(const RecordView<MannequinSlotsMsg>& msg) {
    MannequinStore& store = MannequinStore::Instance();
    const uint32_t open = msg.Get<0>();
    const uint32_t placed = msg.Get<1>();
    for (int32_t i = 0; i < MannequinStore::kSlots; ++i) {
        // The shift binds tighter than the &, so this tests bit i. An open mask of 3 (binary
        // 00011) opens slots 0 and 1 and closes slots 2 to 4.
        store.SetOpen(i, (open >> i & 1u) != 0);
        store.SetPlaced(i, (placed >> i & 1u) != 0);
        // A closed slot falls back to the default look, so nothing of an earlier look remains. Its
        // items are not touched here.
        if (!store.IsOpen(i)) store.SetLook(i, DefaultMannequinLook());
    }
    MannequinPools& pools = store.Pools();
    const wire::Span<uint16_t> faces = msg.Get<2>();
    const wire::ByteSpan hairFlags = msg.Get<3>();
    const wire::Span<uint16_t> hairStyles = msg.Get<4>();
    const wire::Span<uint16_t> hairVariants = msg.Get<5>();
    const wire::ByteSpan colours = msg.Get<6>();
    const wire::Span<uint16_t> motions = msg.Get<7>();
    const wire::ByteSpan emotions = msg.Get<8>();
    // Each list has its own count and is tested separately; positions past its end keep their old
    // value. With three hair styles but two variants, position 2 gets a new style beside its old
    // variant.
    for (int32_t i = 0; i < MannequinPools::kPositions; ++i) {
        const auto k = static_cast<size_t>(i);
        if (i < faces.count) pools.faces[k] = static_cast<int16_t>(faces[i]);
        if (i < hairFlags.count) pools.hairs[k].sexFlag = hairFlags.data[i];
        if (i < hairStyles.count) pools.hairs[k].style = static_cast<int16_t>(hairStyles[i]);
        if (i < hairVariants.count) pools.hairs[k].variant = static_cast<int16_t>(hairVariants[i]);
        if (i < colours.count) pools.hairColours[k] = static_cast<int8_t>(colours.data[i]);
        if (i < motions.count) pools.motions[k] = static_cast<int16_t>(motions[i]);
        if (i < emotions.count) pools.emotions[k] = static_cast<int8_t>(emotions.data[i]);
    }
    RefreshMannequinMngWindow();
    RebuildMannequinWindow();
    return 0;
}

int32_t OnMannequinLookFull(const RecordView<MannequinLookFullMsg>& msg) {
    const int32_t slot = msg.Get<0>(0);
    if (!MannequinSlotOk(slot, MannequinLookFullMsg::kId)) return 0;
    // Works on a copy of the stored look, so the object id and the hair sex flag, which this
    // record does not carry, survive. The store sees the change only in StoreMannequinLook.
    MannequinLook look = MannequinStore::Instance().Look(slot);
    look.race = static_cast<int8_t>(msg.Get<0>(1));
    look.sex = static_cast<int8_t>(msg.Get<0>(2));
    look.scale = static_cast<int32_t>(msg.Get<1>());
    look.motion = static_cast<int16_t>(msg.Get<2>());
    ReadMannequinLookTail<3>(msg, look);
    look.speech = HousingText(msg.Get<11>().Text(), kMannequinSpeechChars);
    StoreMannequinLook(slot, look);
    return 0;
}

int32_t OnMannequinEquip(const RecordView<MannequinEquipMsg>& msg) {
    const int32_t slot = msg.Get<0>();
    const int32_t index = msg.Get<1>();
    if (!MannequinSlotOk(slot, MannequinEquipMsg::kId)) return 0;
    if (!MannequinStore::ValidPlaceIndex(index)) {
        WriteClientLogF(1, 0, "message %d for equipment place index %d, dropped", MannequinEquipMsg::kId, index);
        return 0;
    }
    // Starts as an empty item, and a record without item bytes leaves it so: storing it then
    // empties the place.
    ItemRecord item{};
    const wire::ByteSpan bytes = msg.Get<2>();
    // If unpacking fails, the handler leaves before the store is touched and the place keeps its
    // former item.
    if (bytes.count > 0 && !UnpackHousingItem(&item, bytes.data, bytes.count, MannequinEquipMsg::kId)) return 0;
    // Runs only once the record is accepted, and before the new item is written, so that the
    // clearing cannot follow the write.
    ClearMannequinEmptiedPlaces(slot);
    MannequinStore::Instance().Item(slot, index) = item;
    RebuildMannequinWindow();
    return 0;
}

int32_t OnMannequinMngOpen(const RecordView<MannequinMngOpenMsg>&) {
    OpenMannequinMngWindow();
    return 0;
}

int32_t OnMannequinEditOpen(const RecordView<MannequinEditOpenMsg>& msg) {
    const int32_t slot = msg.Get<0>();
    if (!MannequinSlotOk(slot, MannequinEditOpenMsg::kId)) return 0;
    OpenMannequinWindow(slot);
    return 0;
}

int32_t OnMannequinSaveResult(const RecordView<MannequinSaveResultMsg>& msg) {
    const uint8_t result = msg.Get<0>();
    if (result != 0) {
        LogMannequinResult("GAME_MANNEQUIN_SEND_ERR%d", result);
        return 0;
    }
    // Only an accepted save commits the window's state; the refusal above returns without touching
    // it.
    CommitMannequinWindow();
    LogKey("GAME_MANNEQUIN_SEND_ERR0");
    return 0;
}

int32_t OnMannequinSlotOpenResult(const RecordView<MannequinSlotOpenResultMsg>& msg) {
    const uint8_t result = msg.Get<0>();
    if (result != 0) {
        LogMannequinResult("GAME_MANNEQUINMNG_SLOT_ERR%d", result);
        return 0;
    }
    // The slot counts only on success, so a refusal is reported by its result whatever slot byte
    // comes with it.
    const int32_t slot = msg.Get<1>();
    if (!MannequinSlotOk(slot, MannequinSlotOpenResultMsg::kId)) return 0;
    MannequinStore::Instance().SetOpen(slot, true);
    RefreshMannequinMngWindow();
    LogKey("GAME_MANNEQUINMNG_SLOT_ERR0");
    return 0;
}

int32_t OnMannequinExOption0(const RecordView<MannequinExOption0Msg>& msg) {
    // Here result, position and face are three separate fields; options 1, 2 and 4 pack their
    // leading bytes into one group instead.
    const auto face = static_cast<int16_t>(msg.Get<2>());
    MannequinOptionAnswered(msg.Get<0>(), msg.Get<1>(), MannequinExOption0Msg::kId,
                            [&](MannequinPools& p, size_t k) { p.faces[k] = face; });
    return 0;
}

int32_t OnMannequinExOption1(const RecordView<MannequinExOption1Msg>& msg) {
    // The initialisers are style, variant and sex flag in that order, though the flag arrives
    // first on the wire, as the third byte of field 0 behind result and position.
    const MannequinHairOption hair{static_cast<int16_t>(msg.Get<1>()), static_cast<int16_t>(msg.Get<2>()), msg.Get<0>(2)};
    MannequinOptionAnswered(msg.Get<0>(0), msg.Get<0>(1), MannequinExOption1Msg::kId,
                            [&](MannequinPools& p, size_t k) { p.hairs[k] = hair; });
    return 0;
}

int32_t OnMannequinExOption2(const RecordView<MannequinExOption2Msg>& msg) {
    // All three values share field 0: byte 0 the result, byte 1 the position, byte 2 the colour.
    const auto colour = static_cast<int8_t>(msg.Get<0>(2));
    MannequinOptionAnswered(msg.Get<0>(0), msg.Get<0>(1), MannequinExOption2Msg::kId,
                            [&](MannequinPools& p, size_t k) { p.hairColours[k] = colour; });
    return 0;
}

int32_t OnMannequinExOption3(const RecordView<MannequinExOption3Msg>& msg) {
    const auto motion = static_cast<int16_t>(msg.Get<2>());
    MannequinOptionAnswered(msg.Get<0>(), msg.Get<1>(), MannequinExOption3Msg::kId,
                            [&](MannequinPools& p, size_t k) { p.motions[k] = motion; });
    return 0;
}

int32_t OnMannequinExOption4(const RecordView<MannequinExOption4Msg>& msg) {
    // Packed like option 2, with the emotion as byte 2; the signed cast matches how
    // OnMannequinSlots fills the same pool.
    const auto emotion = static_cast<int8_t>(msg.Get<0>(2));
    MannequinOptionAnswered(msg.Get<0>(0), msg.Get<0>(1), MannequinExOption4Msg::kId,
                            [&](MannequinPools& p, size_t k) { p.emotions[k] = emotion; });
    return 0;
}
