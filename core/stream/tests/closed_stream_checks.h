/*
 * Runs the stream interface against a stream that has nothing open, so that each implementation
 * can be held to the same answers.
 */
#pragma once
// What every stream answers when it has no file or buffer behind it.
#include <gtest/gtest.h>

#include "core/memory/byte_buffer.h"
#include "core/stream/stream.h"

inline void ExpectClosedStreamAnswersFalseAndZero(vanta::vntStream& stream) {
    vanta::vntBuffer target;
    char byte = 0;
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_EQ(stream.GetSize(), 0u);
    EXPECT_EQ(stream.Tell(), 0u);
    EXPECT_FALSE(stream.Seek(0));
    EXPECT_FALSE(stream.SeekEnd());
    EXPECT_FALSE(stream.Rewind());
    // Tell gives 0, so the target 1 is in range and the false has to come from Seek.
    EXPECT_FALSE(stream.Skip(1));
    EXPECT_FALSE(stream.Read(&byte, 1));
    EXPECT_FALSE(stream.Write(&byte, 1));
    EXPECT_FALSE(stream.Printf("%d", 1));
    EXPECT_FALSE(stream.PrintfW(u"x"));
    EXPECT_FALSE(stream.ReadInto(target));
    EXPECT_EQ(stream.Close(), 0);
}
