/*
 * Pins down the text rules for paths: how parts are joined, which names may stand as a single path
 * part, and what counts as valid UTF-8. The functions are called with literal strings, and no disk
 * is touched.
 */
#include <gtest/gtest.h>

#include "core/base/paths.h"
#include "core/base/utf8.h"

namespace lw {
namespace {

TEST(PlatformPaths, JoinPath) {
    struct Row {
        const char* a;
        const char* b;
        const char* joined;
    };
    // Slashes where the parts meet shrink to one, but one is put in even if a part is empty. A
    // backslash is not trimmed, so "a\" and "b" give "a\/b".
    for (const Row& r :
         {Row{"C:/Games/", "/WTF", "C:/Games/WTF"}, Row{"", "x", "/x"}, Row{"a", "", "a/"}, Row{"a//", "//b", "a/b"},
          Row{"a\\", "b", "a\\/b"}, Row{"/home/u", "Games", "/home/u/Games"}}) {
        EXPECT_EQ(join_path(r.a, r.b), r.joined) << r.a << " + " << r.b;
    }
    EXPECT_EQ(join_path3("a/", "/b/", "/c"), "a/b/c");
    // The Hub compares folders by joining each with an empty part.
    EXPECT_EQ(join_path("/x/y/", ""), join_path("/x/y", ""));
}

TEST(PlatformPaths, IsPlainName) {
    for (const char* name : {"", ".", "..", "a/b", "a\\b", "C:", "tab\there", "nl\n"}) {
        EXPECT_FALSE(is_plain_name(name)) << name;
    }
    // Bytes from 0x7f up are allowed, even where they are not valid UTF-8.
    for (const char* name : {"...", "a.b", "caf\xc3\xa9", "\x7f", "\xff"})
        EXPECT_TRUE(is_plain_name(name)) << name;
}

TEST(PlatformPaths, StrictUtf8) {
    struct Row {
        std::string text;
        bool valid;
    };
    // The refused rows hold a stray or cut sequence, overlong forms, a surrogate and a code point
    // above U+10FFFF.
    for (const Row& r : {Row{"", true}, Row{"plain", true}, Row{"caf\xc3\xa9", true}, Row{"\xf0\x9f\x98\x80", true},
                         Row{"\xff", false}, Row{"\xc3", false}, Row{"\xc0\xaf", false}, Row{"\xe0\x80\xaf", false},
                         Row{"\xed\xa0\x80", false}, Row{"\xf4\x90\x80\x80", false}, Row{"\x80", false}}) {
        EXPECT_EQ(is_valid_utf8(r.text), r.valid) << r.text;
    }
    // The length is given because the literal would otherwise end at its zero byte.
    EXPECT_FALSE(is_usable_path(std::string("a\0b", 3)));
}

}  // namespace
}  // namespace lw
