#pragma once

// The core side of the "Saved data" page: one of the suite's saved files opened strictly
// read-only and turned into a status text and a tree of its saved tables, which the page shows
// unchanged (each node a label and a value text). Saved files reach tens of megabytes, so the
// tree is bounded: at most 500 entries of any one table, 20,000 in the whole file, 2000 bytes of
// any one text.

#include <cstdint>
#include <string>
#include <vector>

#include "core/platform/file_system.h"
#include "core/saved/saved_vars_file.h"
#include "core/text/text_block.h"
#include "core/value/value.h"

namespace hub {

inline constexpr std::uint64_t saved_view_table_limit = 500;
inline constexpr std::uint64_t saved_view_file_limit = 20000;
inline constexpr std::size_t saved_view_text_limit = 2000;

struct SavedValueNode {
    std::string label;
    std::string value_text;
    std::vector<SavedValueNode> children;

    bool operator==(const SavedValueNode&) const = default;
};

struct SavedTableTree {
    std::string name;  // the assigned name; the root's label is the same
    SavedValueNode root;

    bool operator==(const SavedTableTree&) const = default;
};

struct SavedFileView {
    bool opened = false;
    // 1 before the read; 2 refused as not one of the suite's files; else the read's code (0 read,
    // 1 no such file, 2 not a plain file or not readable, 3 kept changing, 4 too big, 5 not plain
    // data). Code 2 thus has two causes; `path` is empty only for the refusal.
    std::int32_t code = 1;
    lw::TextBlock status;
    std::string path;
    std::uint64_t size = 0;  // as read; 0 unless opened
    bool cut = false;        // some table or text was cut short on screen
    std::vector<SavedTableTree> tables;
};

// Reads the file through `fs` (never writes) and builds its view. What the Hub's open_saved_file
// hands on with its own file system.
SavedFileView view_saved_file(lw::IFileSystem* fs, const lw::SavedVarsFile& file);

lw::TextBlock saved_file_status_text(std::int32_t code);
// Fills value_text and children of a node whose label is set. `budget` is shared by the whole
// file and spent depth first; `cut` is set when anything is left out.
void saved_value_tree(SavedValueNode& node, const lw::Value& value, std::uint64_t* budget, bool* cut);
// The label of a table entry from its key: a string as it is, others in brackets.
std::string saved_value_text(const lw::Value& key);
// "%.0f" for whole numbers below 1e15, else "%.14g", without the user's locale.
std::string number_text(double x);
// The text in double quotes; over 2000 bytes only its start, cut before a whole character.
std::string long_value_text(const std::string& text, bool* cut);
// "1 entry", "0 entries", "7 entries".
std::string entry_count_text(std::uint64_t count);

}  // namespace hub
