#include "core/saved/saved_file_reader.h"

#include "core/text/number_text.h"

namespace lw {
namespace {

SavedRead refused(SavedRead read, std::int32_t code, std::string message) {
    read.code = code;
    read.message = std::move(message);
    return read;
}

std::string too_big_message(std::uint64_t max_bytes) {
    std::string message = "the file is bigger than ";
    append_integer(message, static_cast<std::int64_t>(max_bytes));
    message += " bytes";
    return message;
}

}  // namespace

const Value* SavedRead::table(std::string_view name) const {
    if (code != 0 || !assignments) return nullptr;
    const LuaAssignment* assignment = find_assignment(*assignments, name);
    return assignment != nullptr ? &assignment->value : nullptr;
}

std::string SavedRead::assignment_text(std::string_view name) const {
    if (code != 0 || !assignments) return {};
    const LuaAssignment* assignment = find_assignment(*assignments, name);
    if (assignment == nullptr || assignment->start >= text.size() || assignment->end <= assignment->start) return {};
    return text.substr(assignment->start, assignment->end - assignment->start);
}

SavedRead SavedFileReader::read(const std::string& path) const {
    SavedRead result;
    // Kept text is read straight into the result's string; otherwise into a buffer dropped here.
    std::string kept;
    ReadBuffer buffer;
    std::string_view text;
    FileStamp after;
    bool held_still = false;
    for (std::int32_t attempt = 0; attempt < attempts && !held_still; ++attempt) {
        const std::optional<FileStamp> before = fs->stat(path);
        if (!before) {
            if (fs->exists(path)) return refused(std::move(result), 2, "not a plain file or not readable");
            return refused(std::move(result), 1, "no such file");
        }
        // Refused before a byte is read, so a huge file costs nothing.
        if (before->size > max_bytes) return refused(std::move(result), 4, too_big_message(max_bytes));
        const auto cap = static_cast<std::size_t>(max_bytes);
        kept.clear();
        const bool read_ok = keep_text ? fs->read_prefix(path, kept, cap) : fs->read_prefix_buffer(path, buffer, cap);
        if (!read_ok) return refused(std::move(result), 2, "the file could not be read");
        text = keep_text ? std::string_view(kept) : buffer.view();
        ++result.reads;
        // The file grew past the cap after its size was taken.
        if (text.size() > max_bytes) return refused(std::move(result), 4, too_big_message(max_bytes));
        const std::optional<FileStamp> second = fs->stat(path);
        if (second && second->size == before->size && second->modified == before->modified &&
            text.size() == before->size) {
            held_still = true;
            after = *second;
        }
    }
    if (!held_still) return refused(std::move(result), 3, "the file kept changing while it was read");

    LuaParseResult parsed = keep_text ? parse_lua_text(text, limits) : parse_lua_text_once(buffer, limits);
    if (!parsed.ok()) {
        std::string message = parsed.error->message + " (at byte ";
        append_integer(message, static_cast<std::int64_t>(parsed.error->position));
        message += ")";
        return refused(std::move(result), 5, std::move(message));
    }
    result.code = 0;
    result.message.clear();
    result.text = std::move(kept);
    buffer.release();
    result.assignments = std::move(parsed.assignments);
    result.stamp = after;
    return result;
}

}  // namespace lw
