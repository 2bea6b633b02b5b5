/*
 * Checks the line reader against small files with exact bytes. Each test writes its file into a
 * directory of its own, opens it with a CCSVControl and compares the fields it gets; the fixture
 * removes the directory afterwards. Fields passes one string through all its NextField calls, so a
 * field that leaves it alone shows up as the value before it.
 */
#include "core/csv/csv_control.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class CsvControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name in the path keeps the tests of this fixture apart when they run at the
        // same time.
        dir_ = std::filesystem::temp_directory_path() /
               ("csv_control_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Write(const std::string& bytes) {
        const std::string path = (dir_ / "t.csv").string();
        // Binary mode keeps \r\n and \n as the test spells them. The temporary stream is closed at
        // the end of this statement, before the file is opened for reading.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::filesystem::path dir_;
};

std::vector<std::string> Fields(CCSVControl& control, int n) {
    std::vector<std::string> out;
    std::string field = "<unchanged>";
    for (int i = 0; i < n; ++i) {
        control.NextField(field);
        out.push_back(field);
    }
    return out;
}

TEST_F(CsvControlTest, FieldsAndEmptyFieldsLeaveTheStringAlone) {
    CCSVControl control;
    ASSERT_TRUE(control.Open(Write("#comment\na,,b\r\n#skip\nc,d,\n").c_str()));
    // The second a stands for the empty field, the second b for a call past the end of the line.
    EXPECT_EQ(Fields(control, 4), (std::vector<std::string>{"a", "a", "b", "b"}));
    ASSERT_TRUE(control.ReadLine());
    EXPECT_EQ(Fields(control, 4), (std::vector<std::string>{"c", "d", "d", "d"}));
    EXPECT_FALSE(control.ReadLine());
}

TEST_F(CsvControlTest, OpenFailsOnMissingOrCommentOnlyFiles) {
    CCSVControl control;
    EXPECT_FALSE(control.Open((dir_ / "missing.csv").string().c_str()));
    EXPECT_FALSE(control.Open(Write("#a\n#b\n").c_str()));
    EXPECT_FALSE(control.IsOpen());
    // Open stored the name before it found no usable line, so this checks that its Close cleared
    // it again.
    EXPECT_EQ(control.Name(), "");
    EXPECT_FALSE(control.ReadLine());
}

TEST_F(CsvControlTest, LongLinesAreReadInPieces) {
    const std::string long_field(5000, 'x');
    CCSVControl control;
    // The buffer takes 4095 bytes beside its terminator, so the first piece is 4095 x and the
    // second the other 905 followed by ,y.
    ASSERT_TRUE(control.Open(Write(long_field + ",y\n").c_str()));
    std::string field;
    control.NextField(field);
    EXPECT_EQ(field.size(), CCSVControl::kLineBufferSize - 1);
    ASSERT_TRUE(control.ReadLine());
    std::vector<std::string> rest = Fields(control, 2);
    EXPECT_EQ(rest[0].size(), 5000 - (CCSVControl::kLineBufferSize - 1));
    EXPECT_EQ(rest[1], "y");
    EXPECT_FALSE(control.ReadLine());
}

TEST_F(CsvControlTest, CloseClearsAndReopens) {
    const std::string path = Write("a\n");
    CCSVControl control;
    ASSERT_TRUE(control.Open(path.c_str()));
    EXPECT_EQ(control.Name(), path);
    control.Close();
    EXPECT_FALSE(control.IsOpen());
    std::string field = "keep";
    // Close set position_ and length_ to 0, so NextField returns at once although the buffer still
    // holds the old line.
    control.NextField(field);
    EXPECT_EQ(field, "keep");
    ASSERT_TRUE(control.Open(path.c_str()));
    control.NextField(field);
    EXPECT_EQ(field, "a");
}

}  // namespace
