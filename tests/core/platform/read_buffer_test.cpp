/*
 * Checks the buffer that whole files are read into and the reader that fills it. Small contents
 * stay in ordinary memory, while a reservation of mapping_threshold bytes or more moves the buffer
 * to mapped pages; the bytes must survive that change as well as moves between buffers. Mapped
 * buffers draw on the slots counted by PageSlots, and drop_before gives back those already passed,
 * so that values built during a read can reuse them. The last test follows this exchange by
 * comparing the number of taken slots with the number at its start.
 */
#include "core/platform/read_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "core/platform/page_slots.h"
#include "core/value/value.h"
#include "tests/support/temp_folder.h"

namespace lw {
namespace {

// Bytes that differ from place to place, so a shifted or repeated block shows.
std::string pattern(std::size_t size) {
    std::string out(size, '\0');
    std::uint32_t x = 12345;
    for (char& c : out) {
        // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on each
        // run. The top byte is used because the low bits of such a generator repeat after a short
        // period.
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    return out;
}

TEST(ReadBuffer, ReadsEveryByteOfFilesOfEverySize) {
    test::TempFolder tmp;
    constexpr std::size_t threshold = ReadBuffer::mapping_threshold;
    // The sizes close in on the switch to mapping: a file of threshold - 2 bytes asks for
    // threshold - 1 and stays unmapped, while threshold - 1 asks for the full threshold and is
    // mapped.
    const std::size_t sizes[] = {0, 1, 4095, threshold - 2, threshold - 1, threshold, (std::size_t{3} << 20) + 17};
    for (const std::size_t size : sizes) {
        SCOPED_TRACE(size);
        const std::string bytes = pattern(size);
        const std::string path = tmp.write("f.lua", bytes);
        ReadBuffer buffer;
        ASSERT_TRUE(read_file_into(path, buffer, SIZE_MAX));
        EXPECT_EQ(buffer.size(), size);
        // Compared inside EXPECT_TRUE so that a failure does not print megabytes of bytes.
        EXPECT_TRUE(buffer.view() == bytes);
        // One byte of room past the size is asked for, so the end is seen without growing.
        EXPECT_EQ(buffer.mapped(), size + 1 >= threshold);
        buffer.release();
        EXPECT_TRUE(buffer.empty());
        EXPECT_FALSE(buffer.mapped());
        EXPECT_EQ(buffer.view(), "");
    }
}

TEST(ReadBuffer, StopsAtTheLimit) {
    test::TempFolder tmp;
    const std::string bytes = pattern((std::size_t{2} << 20) + 5);
    const std::string path = tmp.write("f.lua", bytes);
    struct Case {
        std::size_t limit;
        std::size_t got;
    };
    // The result is the smaller of limit and file size. Unlike read_prefix, this reader gives no
    // extra byte, so a full buffer alone does not tell whether the file goes on.
    const Case cases[] = {{0, 0},
                          {1, 1},
                          {100, 100},
                          {bytes.size() - 1, bytes.size() - 1},
                          {bytes.size(), bytes.size()},
                          {bytes.size() + 1, bytes.size()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        ReadBuffer buffer;
        ASSERT_TRUE(read_file_into(path, buffer, c.limit));
        EXPECT_EQ(buffer.size(), c.got);
        EXPECT_TRUE(buffer.view() == std::string_view(bytes).substr(0, c.got));
    }
}

TEST(ReadBuffer, RefusesWhatIsNoReadableFile) {
    test::TempFolder tmp;
    tmp.make_dir("folder");
    tmp.link(tmp.at("gone"), "dangling");
    const std::string unusable = tmp.path() + "/bad\xff.lua";
    for (const std::string& path : {tmp.at("missing.lua"), tmp.at("folder"), tmp.at("dangling"), unusable}) {
        SCOPED_TRACE(path);
        ReadBuffer buffer;
        // A failed read must clear what the buffer held before, or a caller could take old bytes
        // for the file's.
        buffer.assign("left over");
        EXPECT_FALSE(read_file_into(path, buffer, SIZE_MAX));
        EXPECT_TRUE(buffer.empty());
    }
}

TEST(ReadBuffer, KeepsItsBytesWhenItGrowsAndWhenMoved) {
    ReadBuffer buffer;
    buffer.assign("abc");
    ASSERT_TRUE(buffer.reserve(10));
    EXPECT_EQ(buffer.view(), "abc");
    EXPECT_FALSE(buffer.mapped());
    ASSERT_TRUE(buffer.reserve(ReadBuffer::mapping_threshold + 5));
    EXPECT_TRUE(buffer.mapped());
    EXPECT_GE(buffer.capacity(), ReadBuffer::mapping_threshold + 5);
    EXPECT_EQ(buffer.view(), "abc");
    // The order matters: reserve makes the room, the byte is written behind the end, and grow_by
    // then counts it as content.
    buffer.end_of_bytes()[0] = 'd';
    buffer.grow_by(1);
    EXPECT_EQ(buffer.view(), "abcd");

    ReadBuffer moved(std::move(buffer));
    EXPECT_EQ(moved.view(), "abcd");
    EXPECT_TRUE(moved.mapped());
    EXPECT_TRUE(buffer.empty());  // NOLINT(bugprone-use-after-move): a moved-from buffer is empty
    ReadBuffer other;
    other.assign("x");
    other = std::move(moved);
    EXPECT_EQ(other.view(), "abcd");
    EXPECT_TRUE(moved.empty());  // NOLINT(bugprone-use-after-move)
}

TEST(ReadBuffer, PassedPagesGoToTheValuesReadNext) {
    PageSlots* slots = PageSlots::instance();
    if (slots == nullptr) GTEST_SKIP() << "no address space for shared slots here";
    constexpr std::size_t slot = PageSlots::slot_size;
    const std::size_t before = slots->taken();
    // A little less than two slots, so the buffer takes exactly two.
    const std::string bytes = pattern(2 * slot - 1000);
    Value values;
    {
        ReadBuffer buffer;
        ASSERT_TRUE(buffer.reserve(bytes.size()));
        ASSERT_TRUE(buffer.mapped());
        EXPECT_EQ(slots->taken(), before + 2);
        std::memcpy(buffer.end_of_bytes(), bytes.data(), bytes.size());
        buffer.grow_by(bytes.size());
        const char* start = buffer.view().data();

        // Only whole pages behind the offset go, and the bytes after them stay.
        buffer.drop_before(slot - 1);
        // The last byte of the first slot is still wanted, so nothing is given back yet.
        EXPECT_EQ(slots->taken(), before + 2);
        buffer.drop_before(slot + 10);
        // Ten bytes into the second slot, only the first lies wholly behind the offset.
        EXPECT_EQ(slots->taken(), before + 1);
        EXPECT_TRUE(buffer.view().substr(slot) == std::string_view(bytes).substr(slot));

        // The next block of values takes the page the reader passed.
        {
            ValueArenaScope scope;
            values = Value(std::string(100, 'v'));
        }
        const char* value_bytes = values.as_string().data();
        // The value's bytes lie in the range of the slot just given back, which shows that it was
        // reused.
        EXPECT_GE(value_bytes, start);
        EXPECT_LT(value_bytes, start + slot);

        // Growing keeps what was not given back; what was reads as zero bytes.
        ASSERT_TRUE(buffer.reserve(3 * slot));
        EXPECT_TRUE(buffer.view().substr(0, slot) == std::string(slot, '\0'));
        EXPECT_TRUE(buffer.view().substr(slot) == std::string_view(bytes).substr(slot));
        // Three slots for the grown buffer and one that the value still holds.
        EXPECT_EQ(slots->taken(), before + 4);
        EXPECT_EQ(values.as_string(), std::string(100, 'v'));
    }
    // The buffer is gone and the value alone keeps its slot, until it is replaced below.
    EXPECT_EQ(slots->taken(), before + 1);
    values = Value();
    EXPECT_EQ(slots->taken(), before);
}

}  // namespace
}  // namespace lw
