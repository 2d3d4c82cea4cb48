#pragma once

// Item icons come from the game maker's image host, as addresses such as
// "https://<icon host>/<region>/icons/56/inv_sword_04.jpg". The icon cache keeps each image under
// its file name, so the rule below is strict about every byte that becomes part of a file name.

#include <optional>
#include <string>
#include <string_view>

namespace lw {

// The icon's file name (with its ".jpg" or ".png") when `url` is an icon address: at most 200
// bytes without "..", "https://", the icon host or its regional variant (the first label followed
// by '-' and two lower-case letters), then "/" + a segment of 1 to 24 of a-z, 0-9 and '-' +
// "/icons/" + 1 to 4 digits + "/" + a file name of 5 to 100 bytes of A-Z, a-z, 0-9, '-', '.' and
// '_' ending in ".jpg" or ".png".
std::optional<std::string> icon_name_from_url(std::string_view url);

bool is_icon_url(std::string_view url);

// The file name with A to Z lowered; empty when the address fails the rule.
std::string icon_key(std::string_view url);

}  // namespace lw
