#pragma once
// The sample map of the data tree in a private archive set, over the sample
// character files, read by the field map on the test's device.
#include <gtest/gtest.h>

#include "chara/tests/chara_fixture.h"
#include "core/thread/lock_manager.h"
#include "field/field_map.h"
#include "tools/castle_samples.h"
#include "tools/field_env_samples.h"
#include "tools/field_samples.h"

class SampleMapTest : public CharaTest {
protected:
    void SetUp() override {
        LockManager::Create();
        CharaTest::SetUp();
        for (ArchiveId id : {26, 102, 103, 104, 105, 106, 108}) {
            tools::ArchiveWriter writer;
            tools::AddSampleFieldRecords(id, writer);
            tools::AddFieldSampleRecords(id, writer);
            tools::AddCastleGardenSampleRecords(id, writer);
            WritePair(id, writer);
            ASSERT_TRUE(LoadArchiveIndex(id));
        }
        CCharaLoadParser::Client().PrimeFromIndex(-1);
        CFieldMap::Instance().Unload();
    }
    void TearDown() override {
        CFieldMap::Instance().ReleaseData();
        CFieldMap::Instance().Unload();
        CFieldMap::Instance().GroundAttr().Reset();
        CharaTest::TearDown();
        LockManager::Destroy();
    }
    // The sample descriptions and geometry live in the character archives.
    void AddFiles(ArchiveId id, tools::ArchiveWriter& writer) override {
        tools::AddSampleFieldRecords(id, writer);
        tools::AddCastleGardenSampleRecords(id, writer);
    }

    static CFieldMap& Field() { return CFieldMap::Instance(); }
};
