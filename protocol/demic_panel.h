/*
 * Gives the DEM panel messages their wire layout and declares their handlers. The field types are
 * tags that a handler names to pick a value out of its RecordView. WirePage and Result are shared
 * by several messages, and how a Result is read depends on the message it came in.
 */
#pragma once
// The DEM chip panel's messages: the panel's data (7750), a saved page
// (7754), the window's opening (7755), the answers to an edit start (7757),
// a page save (7759), an estimate (7761) and an engage change (7763).
#include <cstdint>

#include "session/message_layout.h"

namespace demic_panel {
struct ReleasedCells : wire::u16 {};
struct ExtraPageFlags : wire::rep<2, wire::u8> {};
// The page number as sent. Handlers convert it with demic::PageFromWire before they touch a page.
struct WirePage : wire::u8 {};
struct ChipIds : wire::u16s<81> {};
// Amounts[i] goes with ChipIds[i]; entries beyond the end of the shorter list are not loaded.
struct Amounts : wire::u16s<81> {};
// The edit start and engage handlers read this as signed, so 255 is -1 there, while the page save
// handler compares the raw byte.
struct Result : wire::u8 {};
struct Unused : wire::u8 {};
struct EstimateValues : wire::u16s<19> {};
struct EstimateWords : wire::u32s<3> {};
struct EstimateA : wire::u32 {};
struct EstimateB : wire::u32 {};
}  // namespace demic_panel

using DemicInitMsg = wire::Msg<7750, demic_panel::ReleasedCells, demic_panel::ExtraPageFlags>;
using DemicPageMsg = wire::Msg<7754, demic_panel::WirePage, demic_panel::ChipIds, demic_panel::Amounts>;
using DemicWindowOpenMsg = wire::Msg<7755>;
using DemicEditStartMsg = wire::Msg<7757, demic_panel::WirePage, demic_panel::Result>;
using DemicPageSaveMsg = wire::Msg<7759, demic_panel::WirePage, demic_panel::Result>;
using DemicEstimateMsg = wire::Msg<7761, demic_panel::EstimateValues, demic_panel::EstimateWords,
                                   demic_panel::EstimateA, demic_panel::EstimateB>;
using DemicEngageMsg = wire::Msg<7763, demic_panel::Unused, demic_panel::Result>;

int32_t OnDemicInit(const RecordView<DemicInitMsg>& msg);
int32_t OnDemicPage(const RecordView<DemicPageMsg>& msg);
int32_t OnDemicOpen(const RecordView<DemicWindowOpenMsg>& msg);
int32_t OnDemicEditStart(const RecordView<DemicEditStartMsg>& msg);
int32_t OnDemicPageSave(const RecordView<DemicPageSaveMsg>& msg);
int32_t OnDemicEstimate(const RecordView<DemicEstimateMsg>& msg);
int32_t OnDemicEngage(const RecordView<DemicEngageMsg>& msg);
