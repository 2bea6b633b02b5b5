// The mender's talk and her repairs on the item session's bag.
#include "tools/realm/mender_keeper.h"

#include <algorithm>

#include "tools/realm/event_script_records.h"
#include "tools/realm/event_step_records.h"
#include "tools/realm/field_state_records.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/item_choice_records.h"
#include "tools/realm/item_session.h"
#include "tools/realm/social_records.h"

namespace realm {

namespace {

constexpr uint16_t kMenderNoMotion = 0xFFFF;
constexpr uint16_t kMenderEventStart = 1500, kMenderEventEnd = 1501;
constexpr uint16_t kMenderNpcEvent = 1510, kMenderChoiceAnswer = 1527;
constexpr uint32_t kMenderIdentified = 0x1;
// The pet flags of the list: 0x2 out with the player, 0x1 resting.
constexpr uint32_t kMenderPetOut = 0x2, kMenderPetResting = 0x1;

// Big-endian, first byte highest: 00 00 04 F6 gives 1270. A record too short for the four bytes
// yields 0 rather than reading past its end, so the branches of AnswerMender that look up a serial
// test the size first.
uint32_t MenderBe32(const std::vector<uint8_t>& r, size_t at) {
    if (at + 4 > r.size()) return 0;
    return static_cast<uint32_t>(r[at]) << 24 | static_cast<uint32_t>(r[at + 1]) << 16 |
           static_cast<uint32_t>(r[at + 2]) << 8 | r[at + 3];
}

// The id sits in the first two bytes. The result is an int so that -1, for a record without a
// whole id, can equal no 16-bit id.
int MenderId(const std::vector<uint8_t>& r) { return r.size() >= 2 ? (r[0] << 8) | r[1] : -1; }

// Appends to the records already gathered, so a caller sets the order by when it calls. Records
// 1015 and 1018 must stay around the line, as in every talk here.
void MenderSays(const std::string& line, std::vector<std::vector<uint8_t>>& out) {
    out.push_back(GameRecordWriter(1015).Record());
    out.push_back(TalkLinesRecord(kMenderNpcId, 0, {line}, kMenderNoMotion, kMenderNpcName, 0xFFFFFFFFu, 0));
    out.push_back(GameRecordWriter(1018).Record());
}

RealmItem MenderPiece(uint32_t serial, uint32_t itemId, uint16_t durability, uint16_t maxDurability) {
    RealmItem item = RealmItemOf(serial, itemId, 2, 1);
    item.flags = kMenderIdentified;
    item.durability = durability;
    item.maxDurability = maxDurability;
    return item;
}

// The base maximum durability of a mender's piece (its item row's column).
uint16_t MenderBaseMax(uint32_t itemId) {
    // This differs from the maximum an item carries now: the bow is handed over at 20 of 20, but
    // its base is 35. The pets take the default, which is the maximum they come with.
    switch (itemId) {
        case 6151: return 40;
        case 6152: return 30;
        case 6153: return 35;
        default: return 20;
    }
}

// Goes by the serial, not the item id. The fox matches neither case and gets 0, neither resting
// nor out.
uint32_t MenderPetFlags(uint32_t serial) {
    if (serial == kMenderOwl) return kMenderPetResting;
    if (serial == kMenderSlime) return kMenderPetOut;
    return 0;
}

bool IsMenderPet(const RealmItem& i) { return i.itemId >= 6154 && i.itemId <= 6156; }
// The arms she hands over (sword, buckler, bow): the ones whose potential she resets.
bool IsMenderArm(const RealmItem& i) { return i.itemId >= 6151 && i.itemId <= 6153; }

}  // namespace

// Builds fresh pieces on each call. AnswerMender copies them into the bag, and repairs then change
// the bag's copies only.
std::vector<RealmItem> MenderPieces() {
    return {MenderPiece(kMenderSword, 6151, 12, 40), MenderPiece(kMenderBuckler, 6152, 29, 30),
            MenderPiece(kMenderBow, 6153, 20, 20),   MenderPiece(kMenderFox, 6154, 5, 20),
            MenderPiece(kMenderOwl, 6155, 14, 20),   MenderPiece(kMenderSlime, 6156, 20, 20)};
}

std::vector<uint8_t> PetRepairListRecord(const std::vector<RealmItem>& bag) {
    // Three lists in step: the same index must mean the same pet in each, so a pet adds to all of
    // them or to none. With the mender's pieces they hold 1273, 1274, 1275, then Ember, Hoot,
    // Blob, then flags 0, 1, 2.
    std::vector<uint32_t> serials, flags;
    std::vector<std::string> names;
    for (const RealmItem& i : bag) {
        if (!IsMenderPet(i)) continue;
        serials.push_back(i.serial);
        flags.push_back(MenderPetFlags(i.serial));
        names.push_back(i.itemId == 6154 ? "Ember" : i.itemId == 6155 ? "Hoot" : "Blob");
    }
    GameRecordWriter w(4810);
    w.U32(0);
    WriteU32List(w, serials);
    WriteCount(w, static_cast<uint32_t>(names.size()));
    for (const std::string& n : names) w.Text(n);
    WriteU32List(w, flags);
    return w.Record();
}

// AnswerMender passes the pet's serial as the key, and looks up the serial in 4816 at the same
// place, right after the id.
std::vector<uint8_t> PetRepairTermsRecord(uint32_t key, const std::vector<uint16_t>& values) {
    GameRecordWriter w(4815);
    w.U32(key);
    WriteU16List(w, values);
    return w.Record();
}

std::string DescribeRepairRequest(const std::vector<uint8_t>& r) {
    switch (MenderId(r)) {
        case 5056: return "game server: repair " + std::to_string(MenderBe32(r, 2));
        case 5059: return "game server: maximum repair " + std::to_string(MenderBe32(r, 2));
        case 5057: return "game server: repair ended";
        // Shown signed, so that FF FF FF FF reads as -1 and not as 4294967295.
        case 4811: return "game server: pet repair choice " + std::to_string(static_cast<int32_t>(MenderBe32(r, 2)));
        case 4816:
            // Two bytes of id and four of serial put the answer at index 6, so seven bytes are the
            // least that can be read.
            if (r.size() < 7) return {};
            return "game server: pet repair answer " + std::to_string(MenderBe32(r, 2)) + " " + std::to_string(r[6]);
        default: return {};
    }
}

// Reads the same open flags that AnswerMender clears. It has to run before AnswerMender on a given
// record, or the choice and reset answers come out as an empty line.
std::string ItemSession::DescribeMenderTalk(const std::vector<uint8_t>& r) const {
    const int id = MenderId(r);
    if (id == kMenderNpcEvent && MenderBe32(r, 2) == kMenderNpcId) return "game server: mender talk";
    if (id == kMenderChoiceAnswer && menderChoiceOpen_ && r.size() >= 3) {
        return "game server: mender asked " + std::to_string(r[2]);
    }
    if (id == 1530 && menderResetOpen_ && r.size() >= 6) {
        return "game server: potential reset " + std::to_string(static_cast<int32_t>(MenderBe32(r, 2)));
    }
    return DescribeRepairRequest(r);
}

// True means the record was the mender's, even when nothing is sent back; false leaves it to
// others. Replies are appended to out in sending order.
bool ItemSession::AnswerMender(const std::vector<uint8_t>& r, std::vector<std::vector<uint8_t>>& out) {
    const int id = MenderId(r);
    // Gives bag_.end() for an unknown serial. The iterator points into bag_, so it must not be
    // kept across a push_back; the branches that use it add nothing to the bag.
    auto find = [this](uint32_t serial) {
        return std::find_if(bag_.begin(), bag_.end(), [serial](const RealmItem& i) { return i.serial == serial; });
    };
    auto bagSerials = [this] {
        std::vector<uint32_t> serials;
        for (const RealmItem& i : bag_) serials.push_back(i.serial);
        return serials;
    };
    if (id == kMenderNpcEvent && MenderBe32(r, 2) == kMenderNpcId) {
        out.push_back(EventRequestDoneRecord(0));
        out.push_back(EventEmptyRecord(kMenderEventStart));
        MenderSays("Chipped blades, tired pets: I mend them all.$RWhat may I do for you?", out);
        EventChoice choice;
        choice.title = "Mender Ilsa asks";
        choice.entries = {"Repair an item", "Restore its durability", "Reset an item's potential", "Mend a pet",
                          "Farewell"};
        // Paired with the entries by position. The client answers the code plus one, so the reset,
        // code 2, comes back as 3.
        choice.flags = {kMenderChoiceRepair, kMenderChoiceMaxRepair, kMenderChoiceReset, kMenderChoicePets,
                        kMenderChoiceFarewell};
        choice.option = 1;
        out.push_back(EventChoiceRecord(choice));
        menderChoiceOpen_ = true;
        return true;
    }
    if (id == kMenderChoiceAnswer && menderChoiceOpen_ && r.size() >= 3) {
        menderChoiceOpen_ = false;
        const uint8_t answer = r[2];
        // The handover comes before the service lists are built, so the first list already holds
        // the new pieces. A farewell gives nothing and leaves the handover for a later talk.
        if (answer != kMenderChoiceFarewell + 1 && !menderPiecesGiven_) {
            menderPiecesGiven_ = true;
            for (const RealmItem& piece : MenderPieces()) {
                bag_.push_back(piece);
                out.push_back(ItemRecordMessage(2023, piece));
            }
        }
        if (answer == kMenderChoiceRepair + 1) {
            out.push_back(RepairOpenRecord(5055, bagSerials()));
        } else if (answer == kMenderChoiceMaxRepair + 1) {
            out.push_back(RepairOpenRecord(5058, bagSerials()));
        } else if (answer == kMenderChoiceReset + 1) {
            // Unlike the two repair lists, which name the whole bag, this one holds only the
            // sword, buckler and bow.
            std::vector<uint32_t> arms;
            for (const RealmItem& i : bag_) {
                if (IsMenderArm(i)) arms.push_back(i.serial);
            }
            out.push_back(ItemSelectListRecord("Reset potential", arms, {}, 1, 0, ""));
            menderResetOpen_ = true;
        } else if (answer == kMenderChoicePets + 1) {
            out.push_back(PetRepairListRecord(bag_));
        } else {
            MenderSays("Come back when something breaks.", out);
        }
        out.push_back(EventEmptyRecord(kMenderEventEnd));
        return true;
    }
    if ((id == 5056 || id == 5059) && r.size() >= 6) {
        auto it = find(MenderBe32(r, 2));
        // A serial that is not in the bag still counts as handled, without a reply.
        if (it == bag_.end()) return true;
        // The maximum has to be raised before the durability is copied from it. For the bow, 5059
        // gives 35 of 35, while 5056 leaves 20 of 20; the sword goes from 12 to 40 either way.
        if (id == 5059) it->maxDurability = MenderBaseMax(it->itemId);
        it->durability = it->maxDurability;
        out.push_back(ItemRecordMessage(2023, *it));
        MenderSays("There, good as new.", out);
        return true;
    }
    if (id == 1530 && menderResetOpen_ && r.size() >= 6) {
        // One list takes one answer: a second 1530 is not handled here until the reset is chosen
        // again. A serial of -1 names no item and closes it silently.
        menderResetOpen_ = false;
        const auto serial = static_cast<int32_t>(MenderBe32(r, 2));
        if (serial != -1 && find(static_cast<uint32_t>(serial)) != bag_.end()) {
            MenderSays("Its potential is as fresh as the day it was forged.", out);
        }
        return true;
    }
    if (id == 4811 && r.size() >= 6) {
        const uint32_t serial = MenderBe32(r, 2);
        auto it = find(serial);
        // Only the terms go out here; the pet itself stays as it is until 4816 accepts them.
        if (it != bag_.end() && IsMenderPet(*it)) out.push_back(PetRepairTermsRecord(serial, MenderPetTerms()));
        return true;
    }
    if (id == 4816 && r.size() >= 7) {
        auto it = find(MenderBe32(r, 2));
        // Only 1 accepts. With another answer, or a serial that is no pet in the bag, nothing
        // changes and nothing is sent.
        if (r[6] == 1 && it != bag_.end() && IsMenderPet(*it)) {
            it->durability = it->maxDurability;
            out.push_back(ItemRecordMessage(2023, *it));
            MenderSays("Your companion is mended.", out);
        }
        return true;
    }
    // The end of a repair needs no reply but is still claimed as the mender's; other ids are
    // passed on.
    return id == 5057;
}

}  // namespace realm
