#include "core/addon/toc_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace lw {
namespace {

// The value ends at a blank, a line end or a NUL byte. The row with an explicit length of 17 needs
// it to carry the NUL and the x behind it.
TEST(TocLines, VersionTable) {
    const struct {
        std::string_view toc;
        std::string_view version;
    } cases[] = {
        {"##Version:1.2.3", "1.2.3"},
        {"## Version: 1.2.3 beta", "1.2.3"},
        {"## version: 1.2.3", ""},
        {"##\t Version:\t2.0\r\n", "2.0"},
        {"## Title: x\n## Version: 0.9.9.7\r\n## Version: 5", "0.9.9.7"},
        // The first version line decides even when its value is empty.
        {"## Version:\n## Version: 1.0", ""},
        {"# Version: 1.0\n## Version: 1.1", "1.1"},
        {" ## Version: 1.0", ""},
        {std::string_view("## Version: 1.5\0x", 17), "1.5"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toc_version_text(c.toc), c.version) << c.toc;
        std::string out = "kept";
        scan_toc_version(c.toc, out);
        // Picks out the rows without a "Version:" in that letter case, where the scan finds
        // nothing and must not clear what the caller had.
        if (c.toc.find("Version:") == std::string_view::npos) {
            EXPECT_EQ(out, "kept");
        }
    }
}

TEST(TocLines, StandInMarkTable) {
    const struct {
        std::string_view toc;
        bool mark;
    } cases[] = {
        {"## X-Corvane-StandIn: 1", true},
        {"## X-Corvane-StandIn: 1\r\n", true},
        {"##X-Corvane-StandIn:1 \t\r", true},
        {"## Title: x\n## X-Corvane-StandIn: 2\n## X-Corvane-StandIn: 1\n", true},
        {"## X-Corvane-StandIn: 1x", false},
        {"## X-Corvane-StandIn: 2", false},
        {"## X-Corvane-Standin: 1", false},
        {"## X-Corvane-StandIn: ", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toc_stand_in(c.toc), c.mark) << c.toc;
    bool stays = true;
    // A value other than 1 doesn't take back a mark already set.
    scan_toc_stand_in("## X-Corvane-StandIn: 0", stays);
    EXPECT_TRUE(stays);
}

// The whole line must equal the name. One carriage return before the line feed is dropped, but a
// second one counts as part of the line.
TEST(TocLines, ListsFileTable) {
    const struct {
        std::string_view toc;
        bool listed;
    } cases[] = {
        {"Plans.lua", true},
        {"## Title: x\r\nPlans.lua\r\n", true},
        {"Main.lua\nPlans.lua", true},
        {"Plans.lua\r\r\n", false},
        {" Plans.lua\n", false},
        {"Plans.lua \n", false},
        {"plans.lua\n", false},
        {"Data/Plans.lua\n", false},
        {"## Plans.lua\n", false},
        {"Plans.luax\n", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toc_lists_file(c.toc, "Plans.lua"), c.listed) << c.toc;
}

}  // namespace
}  // namespace lw
