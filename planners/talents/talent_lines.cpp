/*
 * Splits the compiled-in talent text into lines and parses them, on first use, into one TalentData
 * that later calls share.
 */
#include "planners/talents/talent_data.h"
#include "planners/talents/talent_lines_text.h"

namespace hub {

std::vector<std::string> built_in_talent_lines() {
    const std::string_view text = talent_lines_text();
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // Text after the last newline still counts as a line; a final newline adds no empty one.
        if (end == std::string_view::npos) end = text.size();
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

TalentData load_talent_lines() { return parse_talent_data(built_in_talent_lines()); }

const TalentData& talent_data() {
    static const TalentData data = load_talent_lines();
    return data;
}

}  // namespace hub
