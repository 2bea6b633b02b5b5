#include "protocol/mannequins.h"

#include <algorithm>
#include <string>

#include "core/fs/client_log.h"
#include "core/text/text_table.h"
#include "game/mannequin_slots.h"
#include "protocol/housing_support.h"
#include "protocol/system_line.h"
#include "windows/garden/housing_windows.h"

namespace {

constexpr size_t kMannequinsLineChars = 256;

// A slot number from the server; one outside 0..4 drops the record.
bool SlotOk(int32_t slot, int32_t messageId) {
    if (MannequinSlots::ValidSlot(slot)) return true;
    WriteClientLogF(1, 0, "message %d for mannequin slot %d, dropped", messageId, slot);
    return false;
}

bool ObjectExists(int32_t objectId) { return objectId != 0 && FindFurnitureObject(objectId) != nullptr; }

void StoreAndRefresh(int32_t slot, MannequinLook look) {
    const bool exists = ObjectExists(look.objectId);
    MannequinSlots::Instance().StoreLook(slot, std::move(look), exists);
    CMannequinMngWindow::Instance().RefreshIfOpen();
}

template <class T>
void CopyList(const wire::Span<T>& from, int32_t capacity, T* to, int32_t* count = nullptr) {
    const int32_t n = std::min(from.count, capacity);
    std::copy_n(from.data, n, to);
    if (count != nullptr) *count = n;
}

// The look fields from value C on, which both look messages carry in the
// same order from field index First: C, D, E, F, then G..J, the models and
// the two graphic groups.
template <int First, class M>
void ReadLookTail(const RecordView<M>& msg, MannequinLook& look) {
    look.valueC = msg.template Get<First>();
    look.lookD = msg.template Get<First + 1>();
    look.valueE = msg.template Get<First + 2>();
    look.valueF = msg.template Get<First + 3>();
    look.lookG = msg.template Get<First + 4>(0);
    for (int k = 0; k < 3; ++k) look.lookHIJ[static_cast<size_t>(k)] = msg.template Get<First + 4>(k + 1);
    look.models.fill(0);
    CopyList(msg.template Get<First + 5>(), MannequinLook::kModels, look.models.data(), &look.modelCount);
    look.graphics1.fill(0);
    look.graphics2.fill(0);
    const wire::Span<uint16_t> g1 = msg.template Get<First + 6>();
    const wire::Span<uint16_t> g2 = msg.template Get<First + 7>();
    for (int32_t k = 0; k < std::min(g1.count, 3); ++k) look.graphics1[static_cast<size_t>(k)] = static_cast<int16_t>(g1[k]);
    for (int32_t k = 0; k < std::min(g2.count, 3); ++k) look.graphics2[static_cast<size_t>(k)] = static_cast<int16_t>(g2[k]);
}

// The extended options' answers: a result text, and on success the values
// stored, the editor refreshed and the options window gone.
template <class Store>
void ExOptionAnswered(uint8_t result, uint8_t slot, int32_t messageId, Store store) {
    if (result != 0) {
        LogSystemLine(LookupTextF("GAME_MANNEQUINEX_SAVE_ERR%d", result));
        return;
    }
    if (!SlotOk(slot, messageId)) return;
    store(MannequinSlots::Instance().Slot(slot).options);
    CMannequinWindow::Instance().RefreshIfOpen();
    CMannequinExWindow::Instance().Close();
    LogKey("GAME_MANNEQUINEX_SAVE_ERR0");
}

}  // namespace

int32_t OnMannequinLook(const RecordView<MannequinLookMsg>& msg) {
    const int32_t slot = msg.Get<1>(0);
    if (!SlotOk(slot, MannequinLookMsg::kId)) return 0;
    const MannequinLook& current = MannequinSlots::Instance().Slot(slot).look;
    MannequinLook look;
    look.objectId = static_cast<int32_t>(msg.Get<0>());
    look.lookA = msg.Get<1>(1);
    look.lookB = msg.Get<1>(2);
    look.scale = static_cast<int32_t>(msg.Get<2>());
    ReadLookTail<3>(msg, look);
    look.motion = current.motion;
    look.line = current.line;
    StoreAndRefresh(slot, std::move(look));
    return 0;
}

int32_t OnMannequinSlots(const RecordView<MannequinSlotsMsg>& msg) {
    MannequinSlots& slots = MannequinSlots::Instance();
    const uint32_t open = msg.Get<0>();
    const uint32_t second = msg.Get<1>();
    const wire::Span<uint16_t> a = msg.Get<2>();
    const wire::ByteSpan b = msg.Get<3>();
    const wire::Span<uint16_t> c = msg.Get<4>();
    const wire::Span<uint16_t> d = msg.Get<5>();
    const wire::ByteSpan e = msg.Get<6>();
    const wire::Span<uint16_t> f = msg.Get<7>();
    const wire::ByteSpan g = msg.Get<8>();
    for (int32_t i = 0; i < MannequinSlots::kSlots; ++i) {
        MannequinSlot& s = slots.Slot(i);
        s.open = (open >> i & 1u) != 0;
        s.second = (second >> i & 1u) != 0;
        if (!s.open) s.look = EmptyMannequinLook();
        MannequinOptions& o = s.options;
        if (i < a.count) o.option0 = a[i];
        if (i < b.count) o.option1Byte = b.data[i];
        if (i < c.count) o.option1Value1 = static_cast<int16_t>(c[i]);
        if (i < d.count) o.option1Value2 = static_cast<int16_t>(d[i]);
        if (i < e.count) o.option2 = e.data[i];
        if (i < f.count) o.option3 = static_cast<int16_t>(f[i]);
        if (i < g.count) o.option4 = g.data[i];
    }
    return 0;
}

int32_t OnMannequinLookFull(const RecordView<MannequinLookFullMsg>& msg) {
    const int32_t slot = msg.Get<0>(0);
    if (!SlotOk(slot, MannequinLookFullMsg::kId)) return 0;
    MannequinLook look = MannequinSlots::Instance().Slot(slot).look;
    look.lookA = msg.Get<0>(1);
    look.lookB = msg.Get<0>(2);
    look.scale = static_cast<int32_t>(msg.Get<1>());
    look.motion = msg.Get<2>();
    ReadLookTail<3>(msg, look);
    look.line = HousingText(msg.Get<11>().Text(), kMannequinsLineChars);
    StoreAndRefresh(slot, std::move(look));
    return 0;
}

int32_t OnMannequinEquip(const RecordView<MannequinEquipMsg>& msg) {
    const int32_t slot = msg.Get<0>();
    const int32_t equipSlot = msg.Get<1>();
    if (!SlotOk(slot, MannequinEquipMsg::kId)) return 0;
    if (!MannequinSlots::ValidEquipSlot(equipSlot)) {
        WriteClientLogF(1, 0, "message %d for equipment slot %d, dropped", MannequinEquipMsg::kId, equipSlot);
        return 0;
    }
    ItemRecord item{};
    const wire::ByteSpan bytes = msg.Get<2>();
    if (bytes.count > 0 && !UnpackHousingItem(&item, bytes.data, bytes.count, MannequinEquipMsg::kId)) return 0;
    MannequinSlots::Instance().Slot(slot).equipment[static_cast<size_t>(equipSlot)] = item;
    CMannequinWindow& window = CMannequinWindow::Instance();
    if (window.IsOpen()) {
        window.selectedEquipSlot = equipSlot;
        window.Refresh();
    }
    return 0;
}

int32_t OnMannequinMngOpen(const RecordView<MannequinMngOpenMsg>&) {
    CMannequinMngWindow::Instance().Open();
    return 0;
}

int32_t OnMannequinEditOpen(const RecordView<MannequinEditOpenMsg>& msg) {
    const int32_t slot = msg.Get<0>();
    if (!SlotOk(slot, MannequinEditOpenMsg::kId)) return 0;
    CMannequinWindow& window = CMannequinWindow::Instance();
    window.slot = slot;
    window.Open();
    return 0;
}

int32_t OnMannequinSaveResult(const RecordView<MannequinSaveResultMsg>& msg) {
    const uint8_t result = msg.Get<0>();
    if (result != 0) {
        LogSystemLine(LookupTextF("GAME_MANNEQUIN_SEND_ERR%d", result));
        return 0;
    }
    CMannequinWindow::Instance().Close();
    LogKey("GAME_MANNEQUIN_SEND_ERR0");
    return 0;
}

int32_t OnMannequinSlotOpenResult(const RecordView<MannequinSlotOpenResultMsg>& msg) {
    const uint8_t result = msg.Get<0>();
    if (result != 0) {
        LogSystemLine(LookupTextF("GAME_MANNEQUINMNG_SLOT_ERR%d", result));
        return 0;
    }
    const int32_t slot = msg.Get<1>();
    if (!SlotOk(slot, MannequinSlotOpenResultMsg::kId)) return 0;
    MannequinSlots::Instance().Slot(slot).placed = true;
    CMannequinMngWindow::Instance().RefreshIfOpen();
    LogKey("GAME_MANNEQUINMNG_SLOT_ERR0");
    return 0;
}

int32_t OnMannequinExOption0(const RecordView<MannequinExOption0Msg>& msg) {
    const uint16_t value = msg.Get<2>();
    ExOptionAnswered(msg.Get<0>(), msg.Get<1>(), MannequinExOption0Msg::kId,
                     [&](MannequinOptions& o) { o.option0 = value; });
    return 0;
}

int32_t OnMannequinExOption1(const RecordView<MannequinExOption1Msg>& msg) {
    const uint8_t byte = msg.Get<0>(2);
    const auto v1 = static_cast<int16_t>(msg.Get<1>());
    const auto v2 = static_cast<int16_t>(msg.Get<2>());
    ExOptionAnswered(msg.Get<0>(0), msg.Get<0>(1), MannequinExOption1Msg::kId, [&](MannequinOptions& o) {
        o.option1Byte = byte;
        o.option1Value1 = v1;
        o.option1Value2 = v2;
    });
    return 0;
}

int32_t OnMannequinExOption2(const RecordView<MannequinExOption2Msg>& msg) {
    const uint8_t value = msg.Get<0>(2);
    ExOptionAnswered(msg.Get<0>(0), msg.Get<0>(1), MannequinExOption2Msg::kId,
                     [&](MannequinOptions& o) { o.option2 = value; });
    return 0;
}

int32_t OnMannequinExOption3(const RecordView<MannequinExOption3Msg>& msg) {
    const auto value = static_cast<int16_t>(msg.Get<2>());
    ExOptionAnswered(msg.Get<0>(), msg.Get<1>(), MannequinExOption3Msg::kId,
                     [&](MannequinOptions& o) { o.option3 = value; });
    return 0;
}

int32_t OnMannequinExOption4(const RecordView<MannequinExOption4Msg>& msg) {
    const uint8_t value = msg.Get<0>(2);
    ExOptionAnswered(msg.Get<0>(0), msg.Get<0>(1), MannequinExOption4Msg::kId,
                     [&](MannequinOptions& o) { o.option4 = value; });
    return 0;
}
