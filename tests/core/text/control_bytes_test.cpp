#include <gtest/gtest.h>

#include <string>

#include "core/text/control_bytes.h"

namespace lw {
namespace {

TEST(ControlBytes, AreEscapedAndValidUtf8StaysAsItIs) {
    using namespace std::string_literals;
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"", ""},
        {"CorvaneSuite_Plans", "CorvaneSuite_Plans"},
        {"Corvane\x01Suite", "Corvane\\x01Suite"},
        {"a\tb\nc\rd", "a\\x09b\\x0ac\\x0dd"},
        {"nul\0here"s, "nul\\x00here"},
        {"\x1f\x20\x7e\x7f", "\\x1f ~\\x7f"},
        {"Zo\xc3\xab \xe2\x80\x93 \xe4\xb8\x96 \xf0\x9f\x98\x80",
         "Zo\xc3\xab \xe2\x80\x93 \xe4\xb8\x96 \xf0\x9f\x98\x80"},
        // U+0085 is a control character too, but a valid UTF-8 one: shown as it is.
        {"\xc2\x85", "\xc2\x85"},
        // Not UTF-8: a stray byte, a cut sequence, an overlong form, a surrogate.
        {"n\xff", "n\\xff"},
        {"cut \xc3", "cut \\xc3"},
        {"\xc0\xaf", "\\xc0\\xaf"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"\xe4\xb8\x01", "\\xe4\\xb8\\x01"},
        // A backslash is an ordinary character, so a name that reads like an escape stays.
        {"C:\\x01\\y", "C:\\x01\\y"},
    };
    for (const auto& c : cases) {
        const std::string shown = escape_control_bytes(c.text);
        EXPECT_EQ(shown, c.shown) << c.shown;
        EXPECT_EQ(escape_control_bytes(shown), shown) << c.shown;
    }
}

}  // namespace
}  // namespace lw
