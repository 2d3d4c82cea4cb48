#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "core/saved/saved_file_reader.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/forwarding_file_system.h"
#include "tests/support/temp_folder.h"

namespace lw {
namespace {

using test::FaultyFileSystem;
using test::FsOp;

void expect_refused_whole(const SavedRead& read) {
    EXPECT_TRUE(read.text.empty());
    EXPECT_FALSE(read.assignments.has_value());
    EXPECT_EQ(read.stamp, FileStamp{});
    EXPECT_EQ(read.table("A"), nullptr);
    EXPECT_EQ(read.assignment_text("A"), "");
}

void append_to(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << bytes;
}

// A saved file large enough to be read into its own mapping: "A = 1" and then a table B of
// `entries` rows.
std::string large_saved_text(int entries) {
    std::string text = "A = 1\nB = {\n";
    for (int i = 0; i < entries; ++i) {
        text += "\t[\"key" + std::to_string(i) + "\"] = { \"a somewhat longer text of row " + std::to_string(i) +
                "\", " + std::to_string(i) + ".25, true },\n";
    }
    text += "}\n";
    return text;
}

// The real file system, with something done to the file before the chosen read or stamp.
class HookedFileSystem : public test::ForwardingFileSystem {
public:
    std::function<void()> before_read;  // once, before the next read
    std::function<void()> before_second_stat;

    bool read_prefix(const std::string& path, std::string& out, std::size_t limit) override {
        run(before_read);
        return ForwardingFileSystem::read_prefix(path, out, limit);
    }
    bool read_prefix_buffer(const std::string& path, ReadBuffer& out, std::size_t limit) override {
        run(before_read);
        return real_->read_prefix_buffer(path, out, limit);
    }
    std::optional<FileStamp> stat(const std::string& path) override {
        if (++stats_ == 2) run(before_second_stat);
        return ForwardingFileSystem::stat(path);
    }

private:
    static void run(std::function<void()>& hook) {
        if (hook) std::exchange(hook, nullptr)();
    }
    std::unique_ptr<IFileSystem> real_ = make_real_file_system();
    int stats_ = 0;
};

TEST(SavedFileReader, CodesAndMessages) {
    test::TempFolder tmp;
    tmp.make_dir("folder");
    tmp.link(tmp.at("gone"), "dangling");
    tmp.write("broken.lua", "A = {1,");
    tmp.write("good.lua", "A = 1; B = 2\nC = { x = \"y\" }\n");
    struct Case {
        std::string name;
        int code;
        std::string message;
        int reads;
    };
    const Case cases[] = {
        {"missing.lua", 1, "no such file", 0},
        {"folder", 2, "not a plain file or not readable", 0},
        {"dangling", 2, "not a plain file or not readable", 0},
        {"broken.lua", 5, "unfinished table (at byte 7)", 1},
        {"good.lua", 0, "", 1},
    };
    FaultyFileSystem fs;
    const SavedFileReader reader{&fs};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SavedRead read = reader.read(tmp.at(c.name));
        EXPECT_EQ(read.code, c.code);
        EXPECT_EQ(read.message, c.message);
        EXPECT_EQ(read.reads, c.reads);
        if (c.code != 0) expect_refused_whole(read);
    }

    const SavedRead good = reader.read(tmp.at("good.lua"));
    EXPECT_EQ(good.text, "A = 1; B = 2\nC = { x = \"y\" }\n");
    ASSERT_TRUE(good.assignments.has_value());
    EXPECT_EQ(good.assignments->size(), 3u);
    EXPECT_EQ(good.stamp, *fs.stat(tmp.at("good.lua")));
    EXPECT_EQ(good.assignment_text("A"), "A = 1;");
    EXPECT_EQ(good.assignment_text("C"), "C = { x = \"y\" }");
    EXPECT_EQ(good.assignment_text("D"), "");
    ASSERT_NE(good.table("C"), nullptr);
    EXPECT_EQ(string_field(*good.table("C"), "x"), "y");
    EXPECT_EQ(good.table("D"), nullptr);

    fs.fail_nth(FsOp::read_prefix, 1);
    const SavedRead unreadable = reader.read(tmp.at("good.lua"));
    EXPECT_EQ(unreadable.code, 2);
    EXPECT_EQ(unreadable.message, "the file could not be read");
    EXPECT_EQ(unreadable.reads, 0);
    expect_refused_whole(unreadable);
}

// A saved file cut off anywhere inside its table (the game died while writing) is refused, with
// the place where the text stops making sense, never read as a smaller table.
TEST(SavedFileReader, ACutFileIsRefusedWithAPosition) {
    const std::string whole =
        "CorvaneSuiteDB = {\n"
        "\t[\"profileKeys\"] = {\n\t\t[\"Aldra - Mistvale\"] = \"Default\",\n\t},\n"
        "\t[\"gold\"] = 123456.75,\n\t[\"flags\"] = { true, false, nil, -1e5 },\n"
        "\t[\"note\"] = \"a \\\"quoted\\\" word\\n\",\n"
        "}\n";
    const std::size_t closing = whole.rfind('}');
    test::TempFolder tmp;
    auto fs = make_real_file_system();
    const SavedFileReader reader{fs.get()};
    int refused = 0;
    for (std::size_t cut = 1; cut <= closing; ++cut) {
        SCOPED_TRACE(cut);
        const SavedRead read = reader.read(tmp.write("cut.lua", whole.substr(0, cut)));
        ASSERT_EQ(read.code, 5);
        const std::size_t at = read.message.rfind(" (at byte ");
        ASSERT_NE(at, std::string::npos) << read.message;
        ASSERT_EQ(read.message.back(), ')');
        const std::string position = read.message.substr(at + 10, read.message.size() - at - 11);
        EXPECT_LE(std::stoul(position), cut);
        expect_refused_whole(read);
        ++refused;
    }
    EXPECT_EQ(refused, static_cast<int>(closing));
    const SavedRead read = reader.read(tmp.write("cut.lua", whole));
    EXPECT_EQ(read.code, 0);
    EXPECT_NE(read.table("CorvaneSuiteDB"), nullptr);
}

TEST(SavedFileReader, SizeCapAtEveryEdge) {
    test::TempFolder tmp;
    FaultyFileSystem fs;
    struct Case {
        std::uint64_t size;
        int code;
        int reads;
    };
    // Blanks only: a file within the cap reads as an empty saved file.
    const Case cases[] = {{0, 0, 1}, {99, 0, 1}, {100, 0, 1}, {101, 4, 0}, {5000, 4, 0}};
    const SavedFileReader small{&fs, 100};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const SavedRead read = small.read(tmp.write("blank.lua", std::string(c.size, ' ')));
        EXPECT_EQ(read.code, c.code);
        EXPECT_EQ(read.reads, c.reads);
        if (c.code == 4) {
            EXPECT_EQ(read.message, "the file is bigger than 100 bytes");
        }
    }

    // A file that grows past the cap between its stamp and its read shows it by the extra byte.
    const std::string grows = tmp.write("grows.lua", std::string(100, ' '));
    fs.before_nth(FsOp::read_prefix, fs.calls(FsOp::read_prefix) + 1, [&] { append_to(grows, " "); });
    const SavedRead grown = small.read(grows);
    EXPECT_EQ(grown.code, 4);
    EXPECT_EQ(grown.reads, 1);
    expect_refused_whole(grown);

    // The real cap, on sparse files: exactly at it is read (and then refused as text, since it is
    // all zero bytes); one byte past it is refused without a read.
    SavedFileReader reader{&fs};
    auto real = make_real_file_system();
    SavedFileReader tables_only{real.get()};
    tables_only.keep_text = false;
    const std::string path = tmp.at("big.lua");
    for (const SavedFileReader* one : {&reader, &tables_only})
        for (const std::uint64_t size : {saved_file_max_bytes, saved_file_max_bytes + 1}) {
            SCOPED_TRACE(size);
            SCOPED_TRACE(one->keep_text);
            tmp.write("big.lua", "");
            ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0);
            const SavedRead read = one->read(path);
            if (size == saved_file_max_bytes) {
                EXPECT_EQ(read.code, 5);
                EXPECT_EQ(read.reads, 1);
            } else {
                EXPECT_EQ(read.code, 4);
                EXPECT_EQ(read.message, "the file is bigger than 33554432 bytes");
                EXPECT_EQ(read.reads, 0);
            }
        }
}

TEST(SavedFileReader, AFileThatChangesWhileReadIsReadAgain) {
    test::TempFolder tmp;
    // changes: how many of the reads find the file changing under them.
    for (const bool keep_text : {true, false})
        for (const int changes : {1, 4, 5}) {
            SCOPED_TRACE(changes);
            SCOPED_TRACE(keep_text);
            const std::string path = tmp.write("live.lua", "A = 1\n");
            FaultyFileSystem fs;
            for (int n = 1; n <= changes; ++n)
                fs.before_nth(FsOp::read_prefix, n, [&] { append_to(path, "\n"); });
            SavedFileReader reader{&fs};
            reader.keep_text = keep_text;
            const SavedRead read = reader.read(path);
            if (changes < 5) {
                EXPECT_EQ(read.code, 0);
                EXPECT_EQ(read.reads, changes + 1);
                EXPECT_EQ(read.text, keep_text ? "A = 1\n" + std::string(changes, '\n') : "");
            } else {
                EXPECT_EQ(read.code, 3);
                EXPECT_EQ(read.message, "the file kept changing while it was read");
                EXPECT_EQ(read.reads, 5);
                expect_refused_whole(read);
            }
        }

    // A stamp that cannot be taken after the read counts as a change too.
    const std::string path = tmp.write("live.lua", "A = 1\n");
    FaultyFileSystem fs;
    fs.fail_nth(FsOp::stat, 2);
    const SavedRead read = SavedFileReader{&fs}.read(path);
    EXPECT_EQ(read.code, 0);
    EXPECT_EQ(read.reads, 2);
}

TEST(SavedFileReader, WithoutItsTextTheTablesAreTheSame) {
    test::TempFolder tmp;
    const std::string text = large_saved_text(30000);
    ASSERT_GT(text.size(), ReadBuffer::mapping_threshold);
    const std::string path = tmp.write("large.lua", text);
    auto fs = make_real_file_system();
    SavedFileReader reader{fs.get()};
    const SavedRead kept = reader.read(path);
    reader.keep_text = false;
    const SavedRead tables = reader.read(path);
    ASSERT_EQ(kept.code, 0);
    ASSERT_EQ(tables.code, 0);
    EXPECT_EQ(kept.text, text);
    EXPECT_EQ(tables.text, "");
    EXPECT_EQ(tables.assignment_text("A"), "");
    EXPECT_EQ(kept.assignment_text("A"), "A = 1");
    EXPECT_EQ(tables.stamp, kept.stamp);
    EXPECT_EQ(tables.reads, 1);
    for (const char* name : {"A", "B"}) {
        ASSERT_NE(tables.table(name), nullptr);
        EXPECT_TRUE(values_equal(*tables.table(name), *kept.table(name))) << name;
    }
    EXPECT_EQ(tables.table("B")->as_table()->entries.size(), 30000u);

    // The file system's own failures still refuse the read.
    FaultyFileSystem faulty;
    faulty.fail_nth(FsOp::read_prefix, 1);
    SavedFileReader failing{&faulty};
    failing.keep_text = false;
    const SavedRead unreadable = failing.read(path);
    EXPECT_EQ(unreadable.code, 2);
    EXPECT_EQ(unreadable.message, "the file could not be read");
    expect_refused_whole(unreadable);
}

// The game cuts its file short and writes it again when it saves. A read that meets the cut file
// sees too few bytes for the stamp it took and reads again; nothing crashes and no mix of the two
// texts is ever taken.
TEST(SavedFileReader, AFileCutShortDuringTheReadIsNoticed) {
    test::TempFolder tmp;
    const std::string text = large_saved_text(30000);
    const std::size_t cut = std::string("A = 1\n").size();
    for (const bool keep_text : {true, false})
        for (const bool after_the_read : {false, true}) {
            SCOPED_TRACE(keep_text);
            SCOPED_TRACE(after_the_read);
            const std::string path = tmp.write("cut.lua", text);
            HookedFileSystem fs;
            auto cut_short = [&] { ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(cut)), 0); };
            (after_the_read ? fs.before_second_stat : fs.before_read) = cut_short;
            SavedFileReader reader{&fs};
            reader.keep_text = keep_text;
            const SavedRead read = reader.read(path);
            ASSERT_EQ(read.code, 0) << read.message;
            EXPECT_EQ(read.reads, 2);
            EXPECT_EQ(read.stamp.size, cut);
            EXPECT_EQ(read.text, keep_text ? text.substr(0, cut) : "");
            ASSERT_NE(read.table("A"), nullptr);
            EXPECT_EQ(read.table("B"), nullptr);
        }
}

// Another program rewrites the file, cutting it short and filling it again, as fast as it can
// while the Hub reads it. Every read ends in a whole text or a refusal; none crashes the reader.
TEST(SavedFileReader, ReadsWhileTheFileIsCutAndRefilledNeverCrash) {
    test::TempFolder tmp;
    const std::string text = large_saved_text(20000);
    const std::string path = tmp.write("busy.lua", text);
    std::atomic<bool> done{false};
    std::thread writer([&] {
        while (!done.load()) {
            if (::truncate(path.c_str(), 100) != 0) break;
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
        }
    });
    auto fs = make_real_file_system();
    SavedFileReader reader{fs.get()};
    reader.keep_text = false;
    for (int i = 0; i < 20; ++i) {
        const SavedRead read = reader.read(path);
        EXPECT_TRUE(read.code == 0 || read.code == 3 || read.code == 5) << read.message;
        if (read.code == 0 && read.table("B") != nullptr) {
            EXPECT_EQ(read.table("B")->as_table()->entries.size(), 20000u);
        }
    }
    done = true;
    writer.join();
}

}  // namespace
}  // namespace lw
