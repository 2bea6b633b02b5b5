#include "tools/realm/war_result_session.h"

#include "tools/realm/field_state_records.h"
#include "tools/realm/game_peer.h"

namespace realm {

namespace {

constexpr uint32_t kWarResultStepMs = 12000;
constexpr uint8_t kOffenceResult = 3;
constexpr uint8_t kRecovery = 2;

std::vector<uint8_t> WarResult(uint8_t kind, uint8_t grade, uint32_t exp, uint32_t jobExp, uint32_t cp) {
    GameRecordWriter w(7110);
    w.U8(kind).U8(grade).U32(exp).U32(jobExp).U32(cp).U8(0);
    return w.Record();
}

}  // namespace

std::vector<uint8_t> WarResultSession::OrdersRecord() {
    // Order 1 (the east gate) as number 1 with its targets open; order 2
    // (the bridge) announced: its approach areas report.
    GameRecordWriter w(7120);
    const uint8_t states[] = {1, 0xFF};
    w.Bytes(states, 2);
    WriteU32List(w, {1, 2});
    const uint8_t open[] = {0xFF, 0xFF};
    for (int k = 0; k < 3; ++k) w.Bytes(open, 2);
    for (int k = 0; k < 3; ++k) WriteU32List(w, {0xFFFFFFFFu, 0});
    return w.Record();
}

std::vector<uint8_t> WarResultSession::ResultRecord() { return WarResult(kOffenceResult, 0, 48200, 3150, 0); }

std::vector<uint8_t> WarResultSession::ReceptionRecord() { return GameRecordWriter(7111).Record(); }

WarResultSession::Records WarResultSession::ReceptionAnswerRecords() {
    GameRecordWriter granted(7113);
    granted.U8(0);
    return {granted.Record(), WarResult(kRecovery, 0, 0, 0, 0)};
}

WarResultSession::Records WarResultSession::Tick(uint32_t nowMs, bool mapEntered) {
    if (!mapEntered || step_ >= 3) return {};
    if (dueMs_ == 0) dueMs_ = nowMs + 2000;
    if (static_cast<int32_t>(nowMs - dueMs_) < 0) return {};
    dueMs_ = nowMs + kWarResultStepMs;
    switch (step_++) {
        case 0: {  // the war timer (half an hour) and the orders
            GameRecordWriter timer(7117);
            timer.U32(30 * 60);
            return {timer.Record(), OrdersRecord()};
        }
        case 1: {  // the war is over: no contested map is left (the war order windows close)
            GameRecordWriter over(7114);
            over.U32(0).U8(0);
            return {over.Record(), ResultRecord()};
        }
        default: return {ReceptionRecord()};
    }
}

}  // namespace realm
