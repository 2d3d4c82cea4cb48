#include "core/text/control_bytes.h"

#include "core/base/utf8.h"

namespace lw {
namespace {

// The length of the valid UTF-8 sequence at text[i]; 0 when the bytes there are not one.
std::size_t sequence_at(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xC0 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (length == 0 || text.size() - i < length) return 0;
    return is_valid_utf8(text.substr(i, length)) ? length : 0;
}

}  // namespace

std::string escape_control_bytes(std::string_view text) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::size_t length = sequence_at(text, i);
        if (length > 1 || (length == 1 && byte >= 0x20 && byte != 0x7F)) {
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        out += "\\x";
        out += digits[byte >> 4];
        out += digits[byte & 0x0F];
        ++i;
    }
    return out;
}

}  // namespace lw
