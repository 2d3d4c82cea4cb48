#pragma once

// Names from zips, folders and saved files are quoted in messages and in the journal. A control
// byte in such a name would cut a line, hide part of the name or go unseen (an entry named
// "Corvane\x01Suite" looks like "CorvaneSuite"), and a byte that is not UTF-8 cannot be shown
// at all; each of those is written as "\x" and two lower-case hex digits instead. Valid UTF-8 text
// stays as it is (a backslash too), so escaping an escaped text again changes nothing.

#include <string>
#include <string_view>

namespace lw {

// Bytes 0x00-0x1F and 0x7F, and every byte that is not part of a valid UTF-8 sequence, as "\xNN".
std::string escape_control_bytes(std::string_view text);

}  // namespace lw
