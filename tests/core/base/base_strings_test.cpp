/*
 * Checks the C-style string helpers and the release of staged target lists against fixed inputs.
 * Returned strings pass through take, which copies and frees them, so a test holds no raw memory.
 * Lists belong to the test and are emptied with their own free functions, which are called a
 * second time to show that an emptied list is still valid input.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/base/base_strings.h"
#include "core/base/staged_targets.h"

namespace lw {
namespace {

// Takes over a string the module returned.
std::string take(char* text) {
    // A null result becomes visible text, so the comparison fails with a message; building a
    // std::string from null is undefined.
    if (text == nullptr) return "(null)";
    std::string copy = text;
    std::free(text);
    return copy;
}

TEST(PlatformBaseStrings, StrListGrowsAndFrees) {
    StrList list;
    for (int i = 0; i < 20; ++i)
        strlist_append(&list, std::to_string(i).c_str());
    EXPECT_EQ(list.count, 20);
    // Capacity runs ahead of the count: 20 appended items leave room for 32.
    EXPECT_EQ(list.capacity, 32);
    EXPECT_STREQ(list.items[0], "0");
    EXPECT_STREQ(list.items[19], "19");
    strlist_free(&list);
    EXPECT_EQ(list.items, nullptr);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.capacity, 0);
    strlist_free(&list);
}

TEST(PlatformBaseStrings, PathJoin) {
    using std::string;
    // The arguments end at the first nullptr, so a call without one would read past its arguments.
    EXPECT_EQ(take(path_join("/home/u", "Games", "World of Warcraft", nullptr)), "/home/u/Games/World of Warcraft");
    // Separators on both sides of a joint shrink to one, and the one already there is kept, here a
    // backslash.
    EXPECT_EQ(take(path_join("C:\\a\\", "\\b", nullptr)), "C:\\a\\b");
    EXPECT_EQ(take(path_join("C:/a", "b", nullptr)), "C:/a/b");
    // An empty first part adds no separator, but an empty last part does, as "a/" below shows.
    EXPECT_EQ(take(path_join("", "\\b", nullptr)), "\\b");
    EXPECT_EQ(take(path_join("a", "", nullptr)), "a/");
    EXPECT_EQ(take(path_join("a/", "//b/", "c", nullptr)), "a/b/c");
    EXPECT_EQ(take(path_join("only", nullptr)), "only");
    EXPECT_EQ(take(path_join("a", "b", nullptr, "never")), "a/b");
}

TEST(PlatformBaseStrings, ParentFolder) {
    struct Row {
        const char* path;
        const char* parent;
    };
    // Trailing separators go first, then the last name, then the separators before it: "/a///b//"
    // becomes "/a///b", then "/a". A root keeps its separator as a parent but has no parent
    // itself.
    for (const Row& r : {Row{"/home/u/World of Warcraft/_classic_era_", "/home/u/World of Warcraft"}, Row{"/home", "/"},
                         Row{"/", ""}, Row{"///", ""}, Row{"name", ""}, Row{"", ""}, Row{"/a///b//", "/a"},
                         Row{"C:\\Games\\World of Warcraft\\_classic_era_", "C:\\Games\\World of Warcraft"},
                         Row{"C:\\Games", "C:\\"}, Row{"C:\\", ""}, Row{"C:\\a\\\\\\b\\\\", "C:\\a"},
                         Row{"\\name", "\\"}, Row{"\\\\server\\share", "\\\\server"}}) {
        EXPECT_EQ(take(parent_folder(r.path)), r.parent) << r.path;
    }
}

TEST(PlatformBaseStrings, BaseNameAndCopyText) {
    struct Row {
        const char* path;
        const char* base;
    };
    for (const Row& r : {Row{"C:\\a\\b\\", "b\\"}, Row{"\\\\", "\\\\"}, Row{"/x/y.exe", "y.exe"}, Row{"", ""},
                         Row{"plain", "plain"}, Row{"/mixed\\name", "name"}}) {
        // The result is compared in place and not freed, unlike those that go through take.
        EXPECT_STREQ(base_name_of(r.path), r.base) << r.path;
    }
    // Runs of slashes shrink to one and a trailing slash goes, except for the root; backslashes
    // stay as they are.
    EXPECT_EQ(take(copy_text("//x//")), "/x");
    EXPECT_EQ(take(copy_text("a//b///")), "a/b");
    EXPECT_EQ(take(copy_text("/")), "/");
    EXPECT_EQ(take(copy_text("a\\\\b")), "a\\\\b");
    EXPECT_EQ(take(dup_string("same")), "same");
    EXPECT_EQ(dup_string(nullptr), nullptr);
}

TEST(PlatformBaseStrings, LogLineCutsAt2047Bytes) {
    std::string seen;
    // The lambda captures nothing, so it converts to a plain function pointer; the string to fill
    // arrives through user.
    const LogSink sink{&seen, [](void* user, const char* text) { *static_cast<std::string*>(user) = text; }};
    log_line(sink, "step %d of %s", 3, "install");
    EXPECT_EQ(seen, "step 3 of install");
    const std::string long_text(3000, 'x');
    log_line(sink, "%s", long_text.c_str());
    EXPECT_EQ(seen, std::string(2047, 'x'));
}

}  // namespace
}  // namespace lw

namespace lw {
namespace {

TEST(PlatformStagedTargets, FreeTargetListReleasesEverythingAndEmptiesTheList) {
    StagedTargetList list;
    list.count = 2;
    // Zeroed memory gives both lists inside a target a valid empty state before strlist_append
    // touches them.
    list.items = static_cast<StagedTarget*>(std::calloc(2, sizeof(StagedTarget)));
    ASSERT_NE(list.items, nullptr);
    for (int i = 0; i < 2; ++i) {
        list.items[i].addons_folder = dup_string("game/_forever_/Interface/AddOns");
        list.items[i].old_staging = dup_string("game/_forever_/Interface/AddOns-old-1");
        // The second target has no new staging folder, so the release also meets a null field.
        list.items[i].new_staging = i == 0 ? dup_string("game/_forever_/Interface/AddOns-new-1") : nullptr;
        strlist_append(&list.items[i].placed, "CorvaneSuite");
        strlist_append(&list.items[i].moved_aside, "Lanternway");
    }
    free_target_list(&list);  // the sanitizer build tells a leak or a double release
    EXPECT_EQ(list.items, nullptr);
    EXPECT_EQ(list.count, 0);
    free_target_list(&list);
    free_target_list(nullptr);
}

}  // namespace
}  // namespace lw
