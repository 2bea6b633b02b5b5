// Map object templates (".otl"), placements (".mod") and free display
// objects (".mof") in every version, built by the sample tools, and the
// version 3 writers read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "field/free_disp_file.h"
#include "field/map_object_file.h"
#include "tools/field_samples.h"

namespace {

using tools::PlacementDraft;
using tools::TemplateDraft;

// A footprint of 3 x 2 needs 6 mask bits, so one byte holds it. Every other field has its own
// value, so that a field read from the wrong offset shows up.
TemplateDraft Crate() {
    TemplateDraft t;
    t.name = "crate";
    t.model = "CRATE";
    t.width = 3;
    t.depth = 2;
    t.angle = 0.25f;
    t.reserved = 7;
    t.offsetX = 30;
    t.offsetZ = -20;
    t.originX = 1;
    t.flags = 0x40;
    // 0x2D is 101101 in binary, so counted from the lowest bit it sets 0, 2, 3 and 5 and leaves 1
    // and 4 clear.
    t.maskBytes = {0x2D};  // cells 0, 2, 3, 5
    return t;
}

TEST(MapObjectFileTest, TemplatesOfEveryVersion) {
    for (int32_t version : {1, 2, 3}) {
        const std::vector<uint8_t> image = tools::BuildTemplates(version, {Crate()});
        // The version is worked out from the image alone. ParseTemplates below is not told it
        // either and has to reach the same answer.
        EXPECT_EQ(CMapObjectLoader::DetectVersion(image.data(), image.size()), version);
        MapObjectTemplateMap map;
        ASSERT_TRUE(CMapObjectLoader().ParseTemplates(image.data(), image.size(), map)) << version;
        ASSERT_EQ(map.count("crate"), 1u);
        const MapObjectTemplate& t = map.at("crate");
        EXPECT_EQ(t.modelName, "CRATE");
        EXPECT_EQ(t.width, 3);
        EXPECT_EQ(t.depth, 2);
        EXPECT_FLOAT_EQ(t.angle, 0.25f);
        EXPECT_EQ(t.offsetZ, -20);
        EXPECT_EQ(t.flags, 0x40u);
        // Version 1 stores the blocked cells: its bits clear the mask.
        const bool inverted = version == 1;
        // The shift binds tighter than the &, so this takes bit k of 0x2D. For version 1 the
        // result is turned round, and cells 1 and 4 are the ones set in the mask.
        for (size_t k = 0; k < 6; ++k) EXPECT_EQ(t.mask.test(k), ((0x2D >> k & 1) != 0) != inverted) << k;
        // Bit 6 lies just past the six cells. Version 1 starts from a full mask and clears the
        // blocked cells, so bits beyond the footprint stay set, while the other versions start
        // from an empty mask.
        EXPECT_EQ(t.mask.test(6), inverted);
    }
}

TEST(MapObjectFileTest, EmptyMasksAndRepeatedNames) {
    TemplateDraft a = Crate();
    // No mask bytes mean opposite things: in version 1 nothing is blocked, so every code is 1,
    // while in version 3 nothing is set, so every code is 0.
    a.maskBytes = {};
    TemplateDraft b = a;
    b.model = "LATER";
    for (int32_t version : {1, 3}) {
        const std::vector<uint8_t> image = tools::BuildTemplates(version, {a, b});
        MapObjectTemplateMap map;
        ASSERT_TRUE(CMapObjectLoader().ParseTemplates(image.data(), image.size(), map));
        // The map is keyed by name, so the second "crate" replaces the first, and the later model
        // is the one that remains.
        ASSERT_EQ(map.size(), 1u);
        EXPECT_EQ(map.at("crate").modelName, "LATER");
        std::deque<uint8_t> codes = map.at("crate").BuildFootprintQueue(0);
        for (uint8_t code : codes) EXPECT_EQ(code, version == 1 ? 1 : 0);
    }
}

TEST(MapObjectFileTest, BrokenTemplateFilesAreRefusedWhole) {
    const std::vector<uint8_t> good = tools::BuildTemplates(3, {Crate()});
    MapObjectTemplateMap map;
    // An entry put in beforehand shows that a refused file leaves the caller's map alone. It must
    // neither clear the map nor add the records read before the fault.
    map["kept"].modelName = "KEPT";
    std::vector<std::vector<uint8_t>> broken;
    broken.emplace_back(good.begin(), good.end() - 1);  // mask cut short
    std::vector<uint8_t> overCount = good;
    overCount[0] = 200;  // more records than the file holds
    broken.push_back(overCount);
    std::vector<uint8_t> badOffset = good;
    // The records start after an 8-byte file header, and the name offset is at bytes 18 to 21 of a
    // record, low byte first. Setting the lowest byte to 0xFF and the highest to 0x7F gives an
    // offset that is huge but still positive as a signed number.
    badOffset[8 + 18] = 0xFF;  // name offset past the end
    badOffset[8 + 21] = 0x7F;
    broken.push_back(badOffset);
    TemplateDraft wide = Crate();
    wide.width = 64;
    wide.depth = 17;  // 1088 cells: more than the mask holds
    broken.push_back(tools::BuildTemplates(3, {wide}));
    std::vector<uint8_t> v1 = tools::BuildTemplates(1, {Crate(), Crate()});
    // The first of the two records is still complete, so a reader that stored records as it went
    // would leave "crate" in the map.
    v1.resize(v1.size() - 10);
    broken.push_back(v1);
    // The empty image has no header at all, so its size must be checked before anything is read.
    broken.push_back({});
    for (const auto& image : broken) {
        EXPECT_FALSE(CMapObjectLoader().ParseTemplates(image.data(), image.size(), map)) << image.size();
        EXPECT_EQ(map.size(), 1u);
    }
}

// The middle slot is empty on purpose: slot 2 must keep its own number and not move down into the
// gap.
PlacementDraft Lamp() {
    PlacementDraft p;
    p.id = 7;
    p.templateName = "lamp";
    p.slotCount = 3;
    p.values = {11, 0, 33};
    p.names = {"A.PTA", "", "C.PTA"};
    p.period = 500;
    p.cellX = 10;
    p.cellY = 20;
    p.direction = 5;
    p.height = 2.5f;
    return p;
}

TEST(MapObjectFileTest, PlacementsOfEveryVersion) {
    for (int32_t version : {1, 2, 3}) {
        PlacementDraft second = Lamp();
        second.id = 9;
        second.templateName = "post";
        second.direction = 0;
        // The third record repeats id 7. Versions 2 and 3 merge it with the first and give two
        // objects, while version 1 numbers the records itself and gives three.
        const std::vector<uint8_t> image = tools::BuildPlacements(version, {Lamp(), second, Lamp()});
        MapObjectMap map;
        ASSERT_TRUE(CMapObjectLoader().ParsePlacements(image.data(), image.size(), map)) << version;
        // Version 1 stores no ids: 1, 2, 3 in file order.
        const int32_t firstId = version == 1 ? 1 : 7;
        const int32_t secondId = version == 1 ? 2 : 9;
        ASSERT_EQ(map.size(), version == 1 ? 3u : 2u);
        const CMapObject& lamp = map.at(firstId);
        EXPECT_EQ(lamp.templateName, "lamp");
        EXPECT_EQ(lamp.cellX, 10);
        EXPECT_EQ(lamp.cellY, 20);
        EXPECT_FLOAT_EQ(lamp.height, 2.5f);
        EXPECT_EQ(lamp.GetPeriod(), 500u);
        EXPECT_EQ(lamp.GetSlotValue(0), 11);
        // Version 1 directions face the other way: 5 -> 1, 0 -> 4.
        EXPECT_EQ(lamp.direction, version == 1 ? 1 : 5);
        EXPECT_EQ(map.at(secondId).direction, version == 1 ? 4 : 0);
        if (version == 3) {
            EXPECT_EQ(lamp.GetSlotCount(), 3);
            EXPECT_EQ(lamp.GetSlotValue(2), 33);
            EXPECT_EQ(*lamp.GetSlotName(2), "C.PTA");
        } else {
            // Records before version 3 carry a single slot. Asking for the value of a slot beyond
            // the count gives 0 and is not an error.
            EXPECT_EQ(lamp.GetSlotCount(), 1);
            EXPECT_EQ(lamp.GetSlotValue(2), 0);
        }
    }
}

TEST(MapObjectFileTest, PlacementUpdatesKeepWhatTheRecordDoesNotCarry) {
    MapObjectMap map;
    const std::vector<uint8_t> v3 = tools::BuildPlacements(3, {Lamp()});
    ASSERT_TRUE(CMapObjectLoader().ParsePlacements(v3.data(), v3.size(), map));
    PlacementDraft moved = Lamp();
    moved.cellX = 99;
    moved.values[0] = 44;
    const std::vector<uint8_t> v2 = tools::BuildPlacements(2, {moved});
    // Parsing into a map that already holds id 7 updates that object in place. The fields of the
    // version 2 record, such as the cell and the value of slot 0, are overwritten, and the slots
    // it does not carry keep their version 3 contents.
    ASSERT_TRUE(CMapObjectLoader().ParsePlacements(v2.data(), v2.size(), map));
    const CMapObject& lamp = map.at(7);
    EXPECT_EQ(lamp.cellX, 99);
    EXPECT_EQ(lamp.GetSlotValue(0), 44);
    EXPECT_EQ(lamp.GetSlotValue(2), 33);  // slot 2 is not in a version 2 record
    EXPECT_EQ(*lamp.GetSlotName(0), "A.PTA");
}

TEST(MapObjectFileTest, BrokenPlacementFilesAreRefusedWhole) {
    const std::vector<uint8_t> good = tools::BuildPlacements(3, {Lamp()});
    std::vector<std::vector<uint8_t>> broken;
    broken.emplace_back(good.begin(), good.begin() + 100);
    std::vector<uint8_t> slots = good;
    // After the 8-byte file header and the record's 4-byte id comes the slot count. It has to be
    // checked before the slots are read, as it decides how many entries of the object are written.
    slots[8 + 4] = 11;  // more slots than an object has
    broken.push_back(slots);
    std::vector<uint8_t> overCount = good;
    // This is the second byte of the record count, worth 256 for each unit: 1 + 1 * 256 = 257
    // records promised and one present.
    overCount[1] = 1;  // 257 records
    broken.push_back(overCount);
    std::vector<uint8_t> v1 = tools::BuildPlacements(1, {Lamp()});
    v1.pop_back();
    broken.push_back(v1);
    for (const auto& image : broken) {
        MapObjectMap map;
        EXPECT_FALSE(CMapObjectLoader().ParsePlacements(image.data(), image.size(), map)) << image.size();
        EXPECT_TRUE(map.empty());
    }
}

TEST(MapObjectFileTest, WritersRoundTrip) {
    const std::vector<uint8_t> v1 = tools::BuildPlacements(1, {Lamp(), Lamp(), Lamp()});
    MapObjectMap placements;
    ASSERT_TRUE(CMapObjectLoader().ParsePlacements(v1.data(), v1.size(), placements));
    // Version 1 numbered the records 1 to 3, so 2 is the middle one. It gets slots that version 1
    // cannot carry, and slot 4 is the last of the five.
    placements.at(2).SetSlotCount(5);
    placements.at(2).SetSlotName(4, "E.PTA");
    placements.at(2).SetSlotValue(4, 5);
    const auto dir = std::filesystem::temp_directory_path() / "vyr_field_objects";
    std::filesystem::create_directories(dir);
    const std::u16string modPath = (dir / "out.mod").u16string();
    ASSERT_TRUE(CMapObjectLoader().WritePlacementFile(modPath, placements));
    MapObjectMap again;
    ASSERT_TRUE(CMapObjectLoader().ReadPlacementFile(modPath, again));
    ASSERT_EQ(again.size(), 3u);
    // The writer does not keep the ids but numbers the objects from 50000 in map order: 1, 2 and 3
    // become 50000, 50001 and 50002. Whoever holds an old id cannot use it after a save.
    EXPECT_EQ(again.begin()->first, 50000);
    EXPECT_EQ(again.rbegin()->first, 50002);
    const CMapObject& second = again.at(50001);
    EXPECT_EQ(second.templateName, "lamp");
    EXPECT_EQ(*second.GetSlotName(4), "E.PTA");
    EXPECT_EQ(second.GetSlotValue(4), 5);
    // The direction 5 was turned to 1 when the version 1 image was read. The version 3 file stores
    // the turned value, and reading it back must not turn it a second time.
    EXPECT_EQ(second.direction, 1);

    MapObjectTemplateMap templates;
    const std::vector<uint8_t> otl = tools::BuildTemplates(1, {Crate()});
    ASSERT_TRUE(CMapObjectLoader().ParseTemplates(otl.data(), otl.size(), templates));
    const std::u16string otlPath = (dir / "out.otl").u16string();
    ASSERT_TRUE(CMapObjectLoader().WriteTemplateFile(otlPath, templates));
    MapObjectTemplateMap back;
    ASSERT_TRUE(CMapObjectLoader().ReadTemplateFile(otlPath, back));
    // The footprint's cells come back; bits beyond it are not stored.
    for (size_t k = 0; k < 6; ++k) EXPECT_EQ(back.at("crate").mask.test(k), templates.at("crate").mask.test(k));
    EXPECT_EQ(back.at("crate").offsetX, 30);
    std::filesystem::remove_all(dir);
}

TEST(FreeDispFileTest, VersionsAndMarks) {
    tools::FreeDispGroupDraft group{"TREE", {}};
    tools::FreeDispItemDraft item;
    item.position = {1, 2, 3};
    item.rotation = {0, 0.5f, 0, 0.5f};
    item.scale = {2, 2, 2};
    item.flags = 3;
    // Two equal items are used so that the second one is read correctly only if the item size of
    // that version is right.
    group.items = {item, item};
    struct Case {
        int32_t version;
        bool mark;
    };
    for (const Case& c : {Case{1, true}, Case{2, true}, Case{1, false}, Case{2, false}, Case{3, false}}) {
        // The second group has neither a name nor items. It still counts as a group and does not
        // end the list.
        const std::vector<uint8_t> image = tools::BuildFreeDisp(c.version, c.mark, {group, {"", {}}});
        FreeDispFile file;
        ASSERT_TRUE(file.Parse(image.data(), image.size(), false)) << c.version;
        EXPECT_EQ(file.Version(), c.version);
        ASSERT_EQ(file.GroupCount(), 2u);
        const FreeDispItem* got = file.GetGroup(0)->GetItem(1);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->position.z, 3.0f);
        EXPECT_EQ(got->rotation.y, 0.5f);
        // Version 1 items have no scale and get 1, not 0, which would make the object vanish.
        // Flags exist from version 3 on and are 0 before that.
        EXPECT_EQ(got->scale.x, c.version >= 2 ? 2.0f : 1.0f);
        EXPECT_EQ(got->flags, c.version == 3 ? 3u : 0u);
        EXPECT_TRUE(file.GetGroup(1)->items.empty());
        EXPECT_EQ(file.GetGroup(2), nullptr);
    }
}

TEST(FreeDispFileTest, BadVersionsNamesAndCounts) {
    // 0 and 4 are the nearest values on either side of the known versions 1 to 3.
    for (uint8_t first : {0, 4}) {
        std::vector<uint8_t> image = tools::BuildFreeDisp(2, false, {});
        image[0] = first;
        FreeDispFile file;
        EXPECT_FALSE(file.Parse(image.data(), image.size(), false));
    }
    // 62 characters pass, 63 fail the group and the rest of the file.
    const std::vector<uint8_t> ok = tools::BuildFreeDisp(3, false, {{std::string(62, 'a'), {}}});
    const std::vector<uint8_t> bad =
        tools::BuildFreeDisp(3, false, {{"first", {}}, {std::string(63, 'a'), {}}, {"third", {}}});
    FreeDispFile file;
    EXPECT_TRUE(file.Parse(ok.data(), ok.size(), false));
    // The same file object is parsed again after a success, so its old groups have to be replaced.
    // The group read before the overlong name stays, although the call reports failure, and the
    // third group is never reached.
    EXPECT_FALSE(file.Parse(bad.data(), bad.size(), false));
    EXPECT_EQ(file.GroupCount(), 1u);
    // An item count far beyond the data keeps only the items the data holds.
    std::vector<uint8_t> many = tools::BuildFreeDisp(1, false, {{"tree", {tools::FreeDispItemDraft{}}}});
    // The offset skips the version (4), the group count (4) and "tree" with its final zero (5),
    // then goes to the highest byte of the item count. The count of 1 becomes 0x7F000001.
    many[4 + 4 + 5 + 3] = 0x7F;
    ASSERT_TRUE(file.Parse(many.data(), many.size(), false));
    EXPECT_EQ(file.GetGroup(0)->items.size(), 1u);
    // The declared count is kept as read, next to the number of items really present, so the two
    // may differ.
    EXPECT_EQ(file.GetGroup(0)->declaredCount, 0x7F000001);
    // Two bytes after the last whole item make one more cut item, not an
    // endless run of them.
    std::vector<uint8_t> tail = tools::BuildFreeDisp(1, false, {{"tree", {tools::FreeDispItemDraft{}}}});
    tail[4 + 4 + 5 + 3] = 0x7F;
    tail.push_back(0);
    tail.push_back(0);
    ASSERT_TRUE(file.Parse(tail.data(), tail.size(), false));
    // The first item is whole and the two spare bytes begin a second one. Reading stops as soon as
    // an item is cut, or the declared count would go on producing empty items.
    EXPECT_EQ(file.GetGroup(0)->items.size(), 2u);
    // A cut item keeps the defaults of the fields it lost.
    std::vector<uint8_t> cut = tools::BuildFreeDisp(2, false, {{"tree", {tools::FreeDispItemDraft{}}}});
    // The last 8 bytes are the y and z of the scale, two floats. The item is kept without them,
    // and both stay at the default of 1.
    cut.resize(cut.size() - 8);
    ASSERT_TRUE(file.Parse(cut.data(), cut.size(), false));
    EXPECT_EQ(file.GetGroup(0)->GetItem(0)->scale.y, 1.0f);
}

}  // namespace
