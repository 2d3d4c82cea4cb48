// The numbers of a saved file against the game's own kind of loader: lua5.1 (a comparison peer
// run as a separate program, never linked) reads the same text, and every number must come out
// as the same double. Skipped where lua5.1 is not installed; under CI, where the test command
// installs it, its absence fails the test.

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/luatext/lua_reader.h"
#include "tests/support/ci.h"
#include "tests/support/peer_random.h"
#include "tests/support/temp_folder.h"

namespace lw {
namespace {

using Random = lw::test::TestRandom;

// Numbers of every shape a saved file holds and a few it rarely does: short and long whole
// numbers, fractions with leading zeros, exponents near and far, each part left out in turn.
// None overflows: the reader makes an infinite number nil, where lua5.1 keeps it.
std::string number_text(Random& r) {
    std::string text = r.below(4) == 0 ? "-" : "";
    switch (r.below(6)) {
        case 0:
            return text + r.digits(1 + r.below(20));
        case 1:
            return text + r.digits(1 + r.below(9)) + "." + r.digits(1 + r.below(12));
        case 2:
            return text + "0." + std::string(static_cast<std::size_t>(r.below(8)), '0') + r.digits(1 + r.below(17));
        case 3:
            return text + r.digits(1 + r.below(16)) + "e" + (r.below(2) ? "-" : "+") + std::to_string(r.below(30));
        case 4:
            return text + r.digits(1 + r.below(3)) + "." + r.digits(r.below(20)) + "E" + std::to_string(r.below(290));
        default:
            return text + (r.below(2) ? "." + r.digits(1 + r.below(6)) : r.digits(1 + r.below(6)) + ".") + "e-" +
                   std::to_string(r.below(330));
    }
}

TEST(LuaReaderAgainstPeer, EveryNumberIsTheSameDouble) {
    if (!lw::test::lua_peer_installed()) {
        if (test::running_under_ci()) FAIL() << "lua5.1 is not installed (CI)";
        GTEST_SKIP() << "lua5.1 is not installed";
    }
    Random r{0x9e3779b97f4a7c15ull};
    std::vector<std::string> texts;
    for (int i = 0; i < 20000; ++i)
        texts.push_back(number_text(r));
    std::string file = "A = {\n";
    for (const std::string& t : texts)
        file += "\t" + t + ",\n";
    file += "}\n";

    const LuaParseResult ours = parse_lua_text(file, lua_file_limits);
    ASSERT_TRUE(ours.ok()) << ours.error->message << " at " << ours.error->position;
    const Table& list = *ours.assignments.at(0).value.as_table();
    ASSERT_EQ(list.entries.size(), texts.size());

    test::TempFolder tmp;
    const std::string path = tmp.write("numbers.lua", file);
    const std::string out = tmp.at("peer.txt");
    const std::string command = "lua5.1 -e 'dofile(\"" + path +
                                "\") for i = 1, #A do io.write(string.format(\"%.17g\", A[i]), \"\\n\") end' > " + out;
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string peer = test::TempFolder::read(out);

    std::size_t at = 0;
    int compared = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::size_t line_end = peer.find('\n', at);
        ASSERT_NE(line_end, std::string::npos) << "the peer wrote fewer numbers";
        double expected = 0;
        const auto [end, error] = std::from_chars(peer.data() + at, peer.data() + line_end, expected);
        ASSERT_TRUE(error == std::errc() && end == peer.data() + line_end) << peer.substr(at, line_end - at);
        at = line_end + 1;
        const double got = list.entries[i].second.as_number();
        std::uint64_t got_bits = 0;
        std::uint64_t expected_bits = 0;
        std::memcpy(&got_bits, &got, 8);
        std::memcpy(&expected_bits, &expected, 8);
        // lua5.1 keeps one constant for 0 and -0 (they are equal keys), so only zeros may differ in sign.
        if (got == 0 && expected == 0) {
            EXPECT_EQ(got, expected) << texts[i];
        } else {
            EXPECT_EQ(got_bits, expected_bits) << texts[i] << ": ours " << got << ", lua5.1 " << expected;
        }
        ++compared;
    }
    EXPECT_EQ(compared, 20000);
}

}  // namespace
}  // namespace lw
