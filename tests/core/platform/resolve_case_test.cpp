#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/wine_match.h"
#include "core/base/wine_paths.h"
#include "core/platform/file_system.h"
#include "core/platform/resolve_case.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/temp_folder.h"

namespace lw {
namespace {

using test::FsOp;

TEST(WineNameMatch, ExactFirstThenTheFirstByBytesOfTheCaseMatches) {
    struct Row {
        const char* what;
        std::vector<std::string> names;
        const char* wanted;
        const char* expected;  // null: no match
    };
    const Row rows[] = {
        {"exact wins over case matches", {"addons", "ADDONS", "AddOns"}, "AddOns", "AddOns"},
        {"one case match", {"Other", "interface"}, "Interface", "interface"},
        {"several case matches: the first by bytes", {"addons", "Addons", "ADDONS"}, "AddOns", "ADDONS"},
        {"the same pick in any listing order", {"ADDONS", "Addons", "addons"}, "AddOns", "ADDONS"},
        {"none", {"AddOn", "AddOnsX", "Add Ons"}, "AddOns", nullptr},
        {"empty folder", {}, "AddOns", nullptr},
        {"only ASCII letters fold", {"caf\xc3\xa9"}, "CAF\xc3\x89", nullptr},
        {"a name that is not UTF-8", {"addons\xff"}, "AddOns", nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::string* found = wine_name_match(r.names, r.wanted);
        if (r.expected == nullptr) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(*found, r.expected);
        }
    }
}

// Both resolvers, the one over an IFileSystem and the plain one, give the same answers.
TEST(ResolveIgnoringCase, BothFormsFindWhatTheGameFinds) {
    test::TempFolder tmp;
    tmp.write("g/interface/addons/corvanesuite/corvanesuite.toc", "");
    tmp.make_dir("g/interface/odd\xff");
    tmp.make_dir("g/WTF/Account");
    tmp.make_dir("g/wtf/account");
    tmp.make_dir("g/Mixed/one");
    tmp.make_dir("g/Mixed/ONE");
    tmp.make_dir("g/Mixed/One two");
    const std::string g = tmp.at("g");
    struct Row {
        const char* relative;
        const char* expected;  // below g
    };
    const Row rows[] = {
        {"Interface/AddOns/CorvaneSuite/CorvaneSuite.toc", "interface/addons/corvanesuite/corvanesuite.toc"},
        {"WTF/Account", "WTF/Account"},
        {"wtf/account", "wtf/account"},
        {"Wtf/Account", "WTF/Account"},
        {"Mixed/One", "Mixed/ONE"},
        {"Mixed/ONE TWO", "Mixed/One two"},
        {"Interface/AddOns/Missing/Deeper", "interface/addons/Missing/Deeper"},
        {"Nothing/addons", "Nothing/addons"},
        {"Interface//./AddOns/", "interface/addons"},
        {"", ""},
    };
    const std::unique_ptr<IFileSystem> fs = make_real_file_system();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.relative);
        const std::string expected = *r.expected == '\0' ? g : g + "/" + r.expected;
        EXPECT_EQ(resolve_ignoring_case(*fs, g, r.relative), expected);
        EXPECT_EQ(resolve_ignoring_case(g, r.relative), expected);
    }
}

// The exact name needs no listing; a folder that cannot be listed keeps the name as written.
TEST(ResolveIgnoringCase, AFolderThatCannotBeListedKeepsTheNameAsWritten) {
    test::TempFolder tmp;
    tmp.make_dir("g/Interface/addons");
    const std::string g = tmp.at("g");
    test::FaultyFileSystem fs;
    fs.fail_from(FsOp::list, 1);
    EXPECT_EQ(resolve_ignoring_case(fs, g, "Interface/AddOns"), g + "/Interface/AddOns");
    EXPECT_EQ(fs.calls(FsOp::list), 1);
    fs.clear_faults();
    EXPECT_EQ(resolve_ignoring_case(fs, g, "Interface/AddOns"), g + "/Interface/addons");
}

}  // namespace
}  // namespace lw
