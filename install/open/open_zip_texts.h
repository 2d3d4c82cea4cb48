#pragma once

// The sentences the install page shows about a chosen zip: why it was refused, or what the check of
// its signed release list found.

#include <string>
#include <string_view>
#include <vector>

#include "core/text/text_block.h"
#include "install/release/release_list.h"
#include "install/zip/zip_unpack.h"

namespace lw {

// The last line of every refusal: a zip is only ever unpacked into the temporary folder.
inline constexpr std::string_view nothing_changed_in_game = "Nothing was changed in your game.";
inline constexpr std::string_view not_unpacked_into_temporary =
    "The zip could not be unpacked into the temporary folder.";

// A refusal: the headline, the lines, then "Nothing was changed in your game.".
TextBlock zip_refusal(std::string_view headline, std::vector<std::string> lines = {});

// The unpacker's outcome as the user reads it; code 0 is the one block without a last line, and an
// unknown code gives an empty block.
TextBlock unzip_outcome_text(const UnzipOutcome& outcome);

// A release list that refuses the zip.
TextBlock release_refusal_text(const lw::ReleaseCheck& check);

// The sentence shown under an accepted zip: the check's own for a signed zip, else a warning that
// says whose word the user has for it.
std::string release_line_text(const lw::ReleaseCheck& check);

}  // namespace lw
