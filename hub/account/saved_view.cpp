/*
 * Turns one saved file into a status text and a bounded tree for display. The file is checked,
 * read and given a status by its result code; after a successful read, each assignment becomes a
 * table whose values are filled in recursively. All of these tables draw on one shared budget and
 * set one shared cut flag, so a large early table can leave later ones with just their entry count
 * and a row saying how much is missing.
 */
#include "hub/account/saved_view.h"

#include <charconv>
#include <cmath>

#include "core/saved/saved_file_reader.h"
#include "core/text/number_text.h"

namespace hub {

namespace {

constexpr const char* left_alone = "The file was left exactly as it is.";

// The largest 64-bit value has 20 digits, so the buffer cannot run out. No terminating zero is
// written, which is why the end pointer bounds the string.
std::string unsigned_text(std::uint64_t n) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
    return std::string(buffer, result.ptr);
}

}  // namespace

SavedFileView view_saved_file(lw::IFileSystem* fs, const lw::SavedVarsFile& file) {
    SavedFileView view;
    if (!file.is_valid()) {
        // A record made by hand could name any path; nothing outside the suite's files is read.
        view.code = 2;
        view.status.headline = "This is not one of Corvane Zovor's saved files, so Corvane Hub will not open it.";
        return view;
    }
    view.path = file.path_on_disk(fs);
    const lw::SavedFileReader reader{fs, lw::saved_file_max_bytes, lw::saved_file_attempts, lw::lua_file_limits,
                                     /*keep_text=*/false};
    const lw::SavedRead read = reader.read(view.path);
    view.code = read.code;
    view.status = saved_file_status_text(read.code);
    // On a failed read the view keeps its path, code and status, while `opened` stays false, the
    // size 0 and the tables empty.
    if (read.code != 0) return view;

    view.opened = true;
    view.size = read.stamp.size;
    // Declared outside the loop because the limit covers the whole file; inside it, every table
    // would get the full allowance again. The roots themselves cost nothing.
    std::uint64_t budget = saved_view_file_limit;
    if (read.assignments) {
        for (const lw::LuaAssignment& assignment : *read.assignments) {
            SavedTableTree tree;
            tree.name = assignment.name;
            tree.root.label = assignment.name;
            saved_value_tree(tree.root, assignment.value, &budget, &view.cut);
            view.tables.push_back(std::move(tree));
        }
    }
    // Reached both when the reader hands over no assignments and when their list is empty.
    if (view.tables.empty()) view.status.lines.push_back("The file is there, but it holds no saved tables yet.");
    if (view.cut)
        view.status.lines.push_back(
            "Very long lists and texts are cut short on screen. The file itself is whole and was not changed.");
    return view;
}

lw::TextBlock saved_file_status_text(std::int32_t code) {
    lw::TextBlock text;
    switch (code) {
        case 0:
            text.headline = "This is what the game last saved. Corvane Hub only reads it here.";
            // Codes 0 and 1 return at once, without the closing line that the file was left as it
            // is; the other codes break out of the switch to receive it.
            return text;
        case 1:
            text.headline = "This saved file is not there any more.";
            return text;
        case 2:
            text.headline = "This saved file could not be opened.";
            break;
        case 3:
            text.headline = "The game is writing this file right now. Try again in a moment.";
            break;
        case 4:
            text.headline = "This saved file is too large to show.";
            break;
        case 5:
            text.headline = "This saved file cannot be read as plain saved data, so Corvane Hub will not open it.";
            text.lines.push_back("Corvane Hub never runs a saved file, and never writes over one it cannot read.");
            break;
        default:
            break;
    }
    text.lines.push_back(left_alone);
    return text;
}

// Spends one unit per entry before descending into it. With a budget of 3 and a table of three
// entries whose second is a table of two, the first entry, the second and the second's first child
// use it up. The inner table then ends with a row for 1 more, and so does the outer one.
void saved_value_tree(SavedValueNode& node, const lw::Value& value, std::uint64_t* budget, bool* cut) {
    switch (value.kind()) {
        case lw::Kind::string:
            node.value_text = long_value_text(value.to_string(), cut);
            return;
        case lw::Kind::number:
            node.value_text = number_text(value.as_number());
            return;
        case lw::Kind::boolean:
            node.value_text = value.as_bool() ? "true" : "false";
            return;
        case lw::Kind::table:
            break;
        default:
            return;
    }
    const lw::Table& table = *value.as_table();
    const std::uint64_t count = table.entries.size();
    // Taken from the full table before any limit applies, so the text gives the real count even
    // when fewer children follow.
    node.value_text = entry_count_text(count);
    std::uint64_t shown = 0;
    for (const lw::Entry& entry : table.entries) {
        // Tested before an entry is spent, so a table of exactly 500 entries is shown whole, and
        // one of 501 shows 500 and a row for 1 more.
        if (shown == saved_view_table_limit || *budget == 0) break;
        --*budget;
        ++shown;
        SavedValueNode child;
        child.label = saved_value_text(entry.first);
        saved_value_tree(child, entry.second, budget, cut);
        node.children.push_back(std::move(child));
    }
    if (shown < count) {
        // Costs nothing from the budget: it only says how much is left out.
        node.children.push_back(
            {"...", unsigned_text(count - shown) + " more not shown here (the file itself is whole)", {}});
        *cut = true;
    }
}

// The brackets keep keys of different kinds apart: the number 1 is labelled [1], while the string
// "1" is labelled 1.
std::string saved_value_text(const lw::Value& key) {
    switch (key.kind()) {
        case lw::Kind::string:
            return key.to_string();
        case lw::Kind::number:
            return "[" + number_text(key.as_number()) + "]";
        case lw::Kind::boolean:
            return key.as_bool() ? "[true]" : "[false]";
        default:
            return "[?]";
    }
}

std::string number_text(double x) {
    if (std::isfinite(x) && x == std::floor(x) && std::fabs(x) < 1e15) {
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 0);
        return std::string(buffer, result.ptr);
    }
    return lw::general_text(x, 14);
}

// Sets `cut` when it shortens and otherwise leaves it alone, so a flag raised by an earlier text
// survives.
std::string long_value_text(const std::string& text, bool* cut) {
    if (text.size() <= saved_view_text_limit) return "\"" + text + "\"";
    *cut = true;
    // The text is longer than the limit here, so reading the byte at this index is in range. If a
    // three-byte character starts at index 1999, index 2000 is a continuation byte; the loop steps
    // back to 1999 and the whole character is left out.
    std::size_t keep = saved_view_text_limit;
    // Stepping back over continuation bytes cuts before the character the limit falls into.
    while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80)
        --keep;
    return "\"" + text.substr(0, keep) + "\" ... (" + unsigned_text(text.size()) +
           " bytes in all; only the start is shown here)";
}

std::string entry_count_text(std::uint64_t count) {
    if (count == 1) return "1 entry";
    return unsigned_text(count) + " entries";
}

}  // namespace hub
