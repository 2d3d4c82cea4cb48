#pragma once

// The fixed texts of the About page and of the "Ask Corvane" chat panel. Chat is not switched on:
// the panel shows an example conversation and answers every question with a notice that nothing
// was sent. Nothing here reads or writes anything, and no typed question is kept.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hub {

struct ChatLine {
    // 0 a notice, 1 the user's question, 2 the answer.
    std::int32_t kind = 0;
    std::string text;

    bool operator==(const ChatLine&) const = default;
};

struct ChatReply {
    bool sent = false;
    std::string message;

    bool operator==(const ChatReply&) const = default;
};

// The seven paragraphs of the About page, in the order shown: what goes online, then the notices
// of Qt, zlib and the fonts.
std::vector<std::string> about_text();

std::string chat_title_text();
std::string chat_badge_text();
std::vector<ChatLine> chat_example_text();
std::string chat_placeholder_text();
std::string chat_send_label();
// The same reply for every question: the question is not looked at, so nothing of it can leak.
ChatReply chat_off_text(std::string_view question);

}  // namespace hub
