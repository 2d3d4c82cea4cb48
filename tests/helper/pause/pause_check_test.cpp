#include <gtest/gtest.h>

#include <string>

#include "core/base/pause_marker.h"
#include "helper/pause/pause_check.h"
#include "tests/support/temp_folder.h"

namespace helper {
namespace {

TEST(HelperPauseMarker, NoFolderNoMarker) {
    lw::test::TempFolder tmp;
    for (const char* folder : {static_cast<const char*>(nullptr), "", "/nonexistent/corvane/folder"}) {
        EXPECT_FALSE(pause_marker_exists(folder));
        EXPECT_EQ(clear_pause_marker(folder), 0);
    }
    const std::string data = tmp.make_dir("data");
    EXPECT_FALSE(pause_marker_exists(data.c_str()));
    EXPECT_EQ(clear_pause_marker(data.c_str()), 0);
}

TEST(HelperPauseMarker, WrittenByTheHubFoundAndRemovedByTheHelper) {
    lw::test::TempFolder tmp;
    const std::string data = tmp.at("data/CorvaneHub");
    ASSERT_EQ(lw::write_pause_marker(data.c_str()), 0);
    EXPECT_TRUE(pause_marker_exists(data.c_str()));
    EXPECT_TRUE(pause_marker_exists((data + "/").c_str()));
    EXPECT_EQ(clear_pause_marker(data.c_str()), 0);
    EXPECT_FALSE(pause_marker_exists(data.c_str()));
    EXPECT_EQ(lw::test::TempFolder::names_in(data), std::vector<std::string>{});
    EXPECT_EQ(clear_pause_marker(data.c_str()), 0);  // already gone
}

TEST(HelperPauseMarker, AFolderInItsPlaceIsNoMarkerAndStays) {
    lw::test::TempFolder tmp;
    const std::string data = tmp.make_dir("data");
    tmp.write("data/pause-until-next-login/inside", "x");
    EXPECT_FALSE(pause_marker_exists(data.c_str()));
    EXPECT_EQ(clear_pause_marker(data.c_str()), -1);
    EXPECT_EQ(lw::test::TempFolder::read(tmp.at("data/pause-until-next-login/inside")), "x");
}

TEST(HelperPauseMarker, ALinkIsRemovedNotWhatItLeadsTo) {
    lw::test::TempFolder tmp;
    const std::string data = tmp.make_dir("data");
    const std::string elsewhere = tmp.write("elsewhere/keep.txt", "the user's file");
    tmp.link(elsewhere, "data/pause-until-next-login");
    EXPECT_TRUE(pause_marker_exists(data.c_str()));
    EXPECT_EQ(clear_pause_marker(data.c_str()), 0);
    EXPECT_EQ(lw::test::TempFolder::names_in(data), std::vector<std::string>{});
    EXPECT_EQ(lw::test::TempFolder::read(elsewhere), "the user's file");
}

}  // namespace
}  // namespace helper
