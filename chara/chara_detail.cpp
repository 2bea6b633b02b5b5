/*
 * Carries a character's detail record to and from event bytes, and applies a record to the
 * character that holds its object id. Both byte directions walk the record through the same Fields
 * template, so the order is written down once. Applying splits by kind: one group gets a figure
 * built from the record and handed to the manager, the others are changed step by step here,
 * ending with their standing motion. Either way the record is also stored as the character's
 * detail.
 */
#include "chara/chara_detail.h"

#include <algorithm>
#include <type_traits>

#include "chara/chara_figure.h"
#include "chara/chara_manager.h"
#include "chara/client_chara.h"

namespace {

constexpr int32_t kLookChangeEffect = 8015;
constexpr uint8_t kNoLook = 255;
constexpr uint8_t kStateEffect4146 = 0x10;
constexpr uint8_t kStateEffect6034 = 0x20;
constexpr int32_t kDeadMotion = 33, kSitMotion = 34, kIdleMotion = 1;
constexpr size_t kMaxTextUnits = 255;

// Little-endian writer and reader of the event bytes: numbers as 8 bytes,
// texts as a 16-bit unit count and the units.
class DetailRecordWriter {
public:
    // Takes the lowest byte first. A negative value keeps its sign across the 8 bytes: -1 becomes
    // eight 0xFF bytes and reads back as -1.
    void Num(int64_t v) {
        for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
    }
    // Cuts the text at 255 units, the most the reader accepts. The count goes through Num and so
    // takes 8 bytes itself: a text of two units fills 8 + 4 = 12 bytes.
    void Text(const std::u16string& t) {
        const size_t n = std::min(t.size(), kMaxTextUnits);
        Num(static_cast<int64_t>(n));
        for (size_t i = 0; i < n; ++i) {
            bytes.push_back(static_cast<uint8_t>(t[i]));
            bytes.push_back(static_cast<uint8_t>(t[i] >> 8));
        }
    }
    std::vector<uint8_t> bytes;
};

class DetailRecordReader {
public:
    DetailRecordReader(const uint8_t* b, size_t n) : b_(b), n_(n) {}
    int64_t Num() {
        // A failure sticks: once ok is false, later reads return 0 or an empty text without
        // moving. at_ moves only after the remaining bytes were checked, so n_ - at_ cannot wrap.
        if (!ok || n_ - at_ < 8) return Fail();
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= uint64_t{b_[at_ + static_cast<size_t>(i)]} << (8 * i);
        at_ += 8;
        return static_cast<int64_t>(v);
    }
    std::u16string Text() {
        const int64_t n = Num();
        // The sign and the limit are tested before the count is doubled, so a wild count can
        // neither overflow nor cause a large allocation.
        if (!ok || n < 0 || static_cast<uint64_t>(n) > kMaxTextUnits || n_ - at_ < static_cast<size_t>(n) * 2) {
            Fail();
            return {};
        }
        std::u16string t;
        for (int64_t i = 0; i < n; ++i, at_ += 2) t.push_back(static_cast<char16_t>(b_[at_] | b_[at_ + 1] << 8));
        return t;
    }
    bool ok = true;

private:
    int64_t Fail() {
        ok = false;
        return 0;
    }
    const uint8_t* b_;
    size_t n_;
    size_t at_ = 0;
};

// Every field in one order, for both directions.
template <class F, class T>
void Fields(CharaDetailRecord& r, F&& num, T&& text) {
    // This sequence is the byte format. Moving, adding or removing a field changes it for the
    // writer and the reader together, and bytes encoded before such a change no longer decode to
    // the same fields.
    num(r.objectId), num(r.charaId), text(r.name);
    for (auto& v : r.looks123) num(v);
    num(r.look4), num(r.look5), num(r.look6), num(r.look7), num(r.look8), num(r.look9), num(r.aura);
    num(r.look11), num(r.look12);
    for (auto& v : r.equipment) num(v);
    for (auto& v : r.leftWeapon) num(v);
    for (auto& v : r.rightWeapon) num(v);
    for (auto& v : r.extraGraphics) num(v);
    num(r.ridePetItem), num(r.ridePetValue), num(r.playerValue), num(r.displayByte), text(r.textA), num(r.byteA);
    num(r.playerWord), text(r.textB), num(r.byteB), text(r.signText), text(r.secondSignText), num(r.secondSignFlag);
    num(r.scale), num(r.poseAction);
    for (auto& v : r.valuesCDE) num(v);
    num(r.stateBits), num(r.signedByte), num(r.posture), num(r.displayIndex), num(r.byteF), num(r.byteG);
    num(r.extraJobId), num(r.playerValue2), num(r.bondValue);
}

void ApplyLooks(CClientBaseChara& c, const CharaDetailRecord& r) {
    if (ObjectIdToKindMask(static_cast<int32_t>(r.objectId)) == kKindPlayers) {
        c.SetBaseInfo(r.name, r.looks123[0], 1, r.looks123[2], static_cast<int16_t>(r.look8),
                      static_cast<int16_t>(r.look4), static_cast<int8_t>(r.look5), static_cast<int16_t>(r.look6),
                      r.look7);
        c.GetBaseInfo().form = r.looks123[1];
        c.SetName(r.name.substr(0, 18));
    } else {
        c.SetName(r.name);
    }
}

void ApplyWeapons(CClientBaseChara& c, const CharaDetailRecord& r) {
    for (int32_t i = 0; i < 2; ++i) {
        c.SetLeftWeaponGraphic(i, r.leftWeapon[static_cast<size_t>(i)]);
        c.SetRightWeaponGraphic(i, r.rightWeapon[static_cast<size_t>(i)]);
    }
    c.SetLeftWeaponType(r.leftWeapon[2]);
    c.SetRightWeaponType(r.rightWeapon[2]);
}

// Death wins over sitting, and sitting over the pose: with posture 1 and poseAction 12 a living
// character plays motion 34, and with posture 0 it plays 12. A poseAction of 0 means the idle
// motion.
void PlayStandingMotion(CClientBaseChara& c, const CharaDetailRecord& r) {
    if (c.IsDead()) {
        c.PlayMotion(kDeadMotion, true);
    } else if (r.posture == 1 || r.posture == 2) {
        c.PlayMotion(kSitMotion, true);
    } else {
        c.PlayMotion(r.poseAction != 0 ? r.poseAction : kIdleMotion, true);
    }
}

}  // namespace

std::vector<uint8_t> EncodeCharaDetail(const CharaDetailRecord& record) {
    // Fields needs a record it may write to, because decoding shares it, so encoding works on a
    // copy.
    CharaDetailRecord r = record;
    DetailRecordWriter w;
    Fields(r, [&w](auto& v) { w.Num(static_cast<int64_t>(v)); }, [&w](std::u16string& t) { w.Text(t); });
    return w.bytes;
}

bool DecodeCharaDetail(const uint8_t* bytes, size_t size, CharaDetailRecord* out) {
    if (bytes == nullptr) return false;
    DetailRecordReader reader(bytes, size);
    CharaDetailRecord r;
    Fields(
        r, [&reader](auto& v) { v = static_cast<std::remove_reference_t<decltype(v)>>(reader.Num()); },
        [&reader](std::u16string& t) { t = reader.Text(); });
    // One check at the end is enough because the reader's failure sticks. Bytes after the last
    // field are not looked at.
    if (!reader.ok) return false;
    *out = std::move(r);
    return true;
}

bool ApplyCharaDetail(const CharaDetailRecord& r) {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    CClientBaseChara* c = manager ? FindClientChara(static_cast<int32_t>(r.objectId)) : nullptr;
    if (c == nullptr) return false;
    // Players, pets, partners, monsters and combat NPCs take the whole
    // appearance change; the other kinds only their looks and weapons.
    const uint32_t kinds = kKindPlayers | kKindPets | kKindMonsters | kKindCombatNpcs;
    if ((ObjectIdToKindMask(static_cast<int32_t>(r.objectId)) & kinds) != 0) {
        // The figure is built while the character still stores its previous detail. The new record
        // is stored before the manager applies the figure, so code that reads the detail from
        // there on finds the new one.
        const CharaFigureRecord figure = FigureOfDetail(r, *c);
        c->GetDetail() = r;
        manager->ApplyCharaFigure(&figure);
        return true;
    }
    const uint8_t shownForm = c->GetBaseInfo().form;
    // The effect marks a visible change of form: from 3 to 5 it plays, from 3 to 3 it does not,
    // and a shown form of 255 counts as no look yet and stays quiet.
    if (r.looks123[1] != shownForm && shownForm != kNoLook) manager->PlayEffectOnChara(c->GetObjectIdSigned(), kLookChangeEffect);
    ApplyLooks(*c, r);
    ApplyWeapons(*c, r);
    c->ApplyEquipment(r.equipment.data(), CharaDetailRecord::kEquipCount, true, true, 0, false);
    if (r.looks123[0] == 0) c->RefreshAuraEffect(r.aura != 0);
    c->SetEffect4146((r.stateBits & kStateEffect4146) != 0);
    c->SetEffect6034((r.stateBits & kStateEffect6034) != 0);
    // Thousandths become a factor, so 1500 gives 1.5.
    c->StartScaleChange(static_cast<float>(r.scale) * 0.001f, 0.0f);
    c->GetDetail() = r;
    PlayStandingMotion(*c, r);
    return true;
}
