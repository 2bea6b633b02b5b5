// The smith's talk and his fusion work on the item session's bag.
#include "tools/realm/smith_keeper.h"

#include <algorithm>
#include <string>

#include "tools/realm/event_script_records.h"
#include "tools/realm/event_step_records.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/item_session.h"
#include "tools/realm/smith_improve.h"
#include "tools/realm/smith_reinforce.h"
#include "tools/realm/social_records.h"

namespace realm {

namespace {

constexpr uint16_t kSmithNoMotion = 0xFFFF;
// The start goes out with the greeting and the end only after the choice is answered, so one event
// spans two requests.
constexpr uint16_t kSmithEventStart = 1500, kSmithEventEnd = 1501;
constexpr uint16_t kSmithNpcEvent = 1510, kSmithChoiceAnswer = 1527;
constexpr uint32_t kSmithIdentified = 0x1;

// Reads a big-endian word, or 0 when the record is too short; a cut-off 1510 is therefore compared
// as object 0.
uint32_t SmithBe32(const std::vector<uint8_t>& r, size_t at) {
    if (at + 4 > r.size()) return 0;
    return static_cast<uint32_t>(r[at]) << 24 | static_cast<uint32_t>(r[at + 1]) << 16 |
           static_cast<uint32_t>(r[at + 2]) << 8 | r[at + 3];
}

void SmithSays(const std::string& line, std::vector<std::vector<uint8_t>>& out) {
    out.push_back(GameRecordWriter(1015).Record());
    out.push_back(TalkLinesRecord(kSmithNpcId, 0, {line}, kSmithNoMotion, kSmithNpcName, 0xFFFFFFFFu, 0));
    out.push_back(GameRecordWriter(1018).Record());
}

RealmItem SmithPiece(uint32_t serial, uint32_t itemId) {
    RealmItem item = RealmItemOf(serial, itemId, 2, 1);
    item.flags = kSmithIdentified;
    return item;
}

}  // namespace

// The serials are fixed, so the pieces may enter a bag only once: lookups go by serial and would
// stop at the first of two equal ones.
std::vector<RealmItem> SmithFusionPieces() {
    return {SmithPiece(1201, 5501), SmithPiece(1202, 5502), SmithPiece(1203, 5503), SmithPiece(1204, 5504),
            SmithPiece(1205, 5505), SmithPiece(1206, 5506), SmithPiece(1207, 5507)};
}

std::vector<uint8_t> ArmorFusionOpenRecord() { return GameRecordWriter(5080).Record(); }
std::vector<uint8_t> DemArmorFusionOpenRecord() { return GameRecordWriter(5086).Record(); }
std::vector<uint8_t> ArmorFusionResultRecord(int8_t result) {
    return GameRecordWriter(5082).U8(static_cast<uint8_t>(result)).Record();
}

// Only describes the record and changes nothing. It must run before AnswerSmith takes the same
// answer, because that closes the choice and the text would then be empty. The number shown is the
// raw answer, code + 1: potential force (4) reads as "smith asked 5".
std::string ItemSession::DescribeSmithTalk(const std::vector<uint8_t>& r) const {
    if (r.size() < 2) return {};
    const int id = (r[0] << 8) | r[1];
    if (id == kSmithNpcEvent && SmithBe32(r, 2) == kSmithNpcId) return "game server: smith talk";
    if (id == kSmithChoiceAnswer && smithChoiceOpen_ && r.size() >= 3) {
        return "game server: smith asked " + std::to_string(r[2]);
    }
    return {};
}

// Handles the talk, the choice and the fusion requests, appending the answers to out in sending
// order. True means the record was the smith's; false leaves out untouched so that the caller can
// try elsewhere.
bool ItemSession::AnswerSmith(const std::vector<uint8_t>& r, std::vector<std::vector<uint8_t>>& out) {
    if (r.size() < 2) return false;
    const int id = (r[0] << 8) | r[1];
    if (id == kSmithNpcEvent && SmithBe32(r, 2) == kSmithNpcId) {
        out.push_back(EventRequestDoneRecord(0));
        out.push_back(EventEmptyRecord(kSmithEventStart));
        SmithSays("The forge is hot.$RWhat shall I fuse or reinforce for you?", out);
        EventChoice choice;
        choice.title = "Smith Tobin asks";
        choice.entries = {"Fuse the look of armor", "Fuse a DEM part", "Reinforce an item", "Force a potential",
                          "Re-fortify an item", "Release a fusion", "Farewell"};
        // One code per entry, in the same order; the answer is matched against these codes, not
        // against the position in the list.
        choice.flags = {kSmithChoiceArmorFusion, kSmithChoiceDemFusion, kSmithChoiceReinforce,
                        kSmithChoicePotentialForce, kSmithChoiceReFortify, kSmithChoiceFusionRelease,
                        kSmithChoiceFarewell};
        choice.option = 1;
        out.push_back(EventChoiceRecord(choice));
        smithChoiceOpen_ = true;
        return true;
    }
    // The merchant's choice is answered with 1527 too, so the open flag decides whether this one
    // is the smith's.
    if (id == kSmithChoiceAnswer && smithChoiceOpen_ && r.size() >= 3) {
        smithChoiceOpen_ = false;
        const uint8_t answer = r[2];
        const bool fusion = answer == kSmithChoiceArmorFusion + 1 || answer == kSmithChoiceDemFusion + 1;
        // Either fusion choice hands over the pieces, and the flag keeps a later visit from adding
        // the same serials again.
        if (fusion && !smithPiecesGiven_) {
            smithPiecesGiven_ = true;
            for (const RealmItem& piece : SmithFusionPieces()) {
                bag_.push_back(piece);
                out.push_back(ItemRecordMessage(2023, piece));
            }
        }
        if (answer == kSmithChoiceArmorFusion + 1) {
            out.push_back(ArmorFusionOpenRecord());
        } else if (answer == kSmithChoiceDemFusion + 1) {
            out.push_back(DemArmorFusionOpenRecord());
        } else if (answer == kSmithChoiceReinforce + 1) {
            // Must come before the list, which is built from the bag as it stands.
            GiveReinforcePieces(out);
            out.push_back(SmithReinforceListRecord(bag_));
        } else if (answer >= kSmithChoicePotentialForce + 1 && answer <= kSmithChoiceFusionRelease + 1) {
            // Answers 5 to 7 turn back into codes 4 to 6; this relies on the three improvement
            // codes being consecutive.
            OfferSmithImprovement(static_cast<uint8_t>(answer - 1), out);
        } else {
            SmithSays("Mind the sparks on your way out.", out);
        }
        // Sent after every branch, so the event is closed whatever was chosen.
        out.push_back(EventEmptyRecord(kSmithEventEnd));
        return true;
    }
    // Ten bytes hold the id and two serials. A shorter record falls through to the last line and
    // returns false.
    if ((id == 5081 || id == 5087) && r.size() >= 10) {
        // The look item (or DEM part) first, then the item that takes it.
        const uint32_t giving = SmithBe32(r, 2), taking = SmithBe32(r, 6);
        auto find = [this](uint32_t serial) {
            return std::find_if(bag_.begin(), bag_.end(), [serial](const RealmItem& i) { return i.serial == serial; });
        };
        auto give = find(giving);
        auto take = find(taking);
        // An item cannot be fused with itself: it would take its own look and then be erased. A
        // refusal leaves the bag as it was.
        if (giving == taking || give == bag_.end() || take == bag_.end()) {
            out.push_back(ArmorFusionResultRecord(kSmithFusionRefused));
            return true;
        }
        // A look already carried is passed on in place of the item's own id: if piece 5501 looks
        // like 5503, the taking item gets 5503, otherwise 5501.
        take->lookItemId = give->lookItemId != 0 ? give->lookItemId : give->itemId;
        out.push_back(ItemRecordMessage(2023, *take));  // the whole record: the look item id with it
        // Erasing from the vector invalidates iterators from that point on, possibly take as well,
        // so the taking item is changed and sent first. The line below uses the saved serial for
        // the same reason.
        bag_.erase(give);
        out.push_back(WordRecord(2510, giving));
        out.push_back(ArmorFusionResultRecord(0));
        return true;
    }
    // 5085 is accepted without an answer.
    return id == 5085;
}

}  // namespace realm
