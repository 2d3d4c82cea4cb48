#include "install/open/open_zip_texts.h"

#include <utility>

namespace lw {

TextBlock zip_refusal(std::string_view headline, std::vector<std::string> lines) {
    lines.emplace_back(nothing_changed_in_game);
    return TextBlock{std::string(headline), std::move(lines)};
}

TextBlock unzip_outcome_text(const UnzipOutcome& outcome) {
    // Only these two codes carry a message worth showing: it names what is unsupported or refused.
    std::vector<std::string> with_message;
    if (!outcome.message.empty()) with_message.push_back(outcome.message + ".");
    switch (outcome.code) {
        case unzip_ok:
            return TextBlock{"The zip was unpacked.", {}};
        case unzip_unreadable:
            return zip_refusal("The zip file could not be opened.");
        case unzip_damaged:
            return zip_refusal("This file is not a zip file, or it is damaged.");
        case unzip_unsupported:
            return zip_refusal("This kind of zip file is not supported.", std::move(with_message));
        case unzip_bad_name:
            return zip_refusal("This zip holds something Corvane Hub will not unpack.", std::move(with_message));
        case unzip_unexpected:
            return zip_refusal("This is not the Corvane Zovor add-ons zip.",
                               {"Choose the zip named like CorvaneSuite-0.9.0.zip. It holds five folders: "
                                "CorvaneSuite, CorvaneSuite_QuestData, CorvaneSuite_RouteData, CorvaneSuite_Plans "
                                "and Lanternway."});
        case unzip_over_limit:
            return zip_refusal("This zip is larger than a Corvane Zovor zip should be.");
        case unzip_entry_damaged:
            return zip_refusal("The zip file is damaged. Download it again.");
        case unzip_destination_there:
        case unzip_write_failed:
            return zip_refusal(not_unpacked_into_temporary);
        default:
            return zip_refusal("");
    }
}

TextBlock release_refusal_text(const lw::ReleaseCheck& check) {
    return zip_refusal("Corvane Hub will not install this zip.",
                       {check.message, "Download Corvane Zovor again from where you got it."});
}

std::string release_line_text(const lw::ReleaseCheck& check) {
    if (check.kind == 0) return check.message;
    return "Developer build: " + check.message + " Install it only if you got it from Corvane Zovor yourself.";
}

}  // namespace lw
