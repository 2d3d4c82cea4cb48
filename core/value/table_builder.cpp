#include "core/value/table_builder.h"

#include <iterator>

namespace lw {

TableBuilder::Frame TableBuilder::open(std::size_t level) {
    if (indexes_.size() <= level) indexes_.resize(level + 1);
    Frame frame;
    frame.base = stack_.size();
    frame.level = level;
    return frame;
}

void TableBuilder::build_index(Frame& frame) {
    KeyIndex& index = indexes_[frame.level];
    index.clear();
    for (std::size_t i = frame.base; i < stack_.size(); ++i) {
        if (mode_ == NilMode::remove && stack_[i].second.is_nil()) continue;
        index.add(hash_key(stack_[i].first), static_cast<std::uint32_t>(i - frame.base));
    }
    frame.indexed = true;
}

// The position (from the frame's base) of the entry that holds `key`: in remove mode only a
// live entry counts, since a removed key may have been added again further on.
std::uint32_t TableBuilder::find(Frame& frame, const Value& key, std::uint64_t& hash) {
    const std::size_t count = stack_.size() - frame.base;
    if (!frame.indexed && count > linear_limit) build_index(frame);
    if (!frame.indexed) {
        for (std::size_t i = frame.base; i < stack_.size(); ++i) {
            if (mode_ == NilMode::remove && stack_[i].second.is_nil()) continue;
            if (keys_equal(stack_[i].first, key)) return static_cast<std::uint32_t>(i - frame.base);
        }
        return KeyIndex::none;
    }
    hash = hash_key(key);
    auto key_at = [&](std::uint32_t at) -> const Value& { return stack_[frame.base + at].first; };
    std::uint32_t at = indexes_[frame.level].find(key, hash, key_at);
    if (at != KeyIndex::none && mode_ == NilMode::remove && stack_[frame.base + at].second.is_nil()) {
        return KeyIndex::none;
    }
    return at;
}

bool TableBuilder::set(Frame& frame, Value&& key, Value&& value, bool positional, std::uint64_t max_entries) {
    std::uint64_t hash = 0;  // filled by find() whenever the frame is indexed
    std::uint32_t at = KeyIndex::none;
    // Small tables are searched linearly; most keys of an object are new, and their sketch bit
    // says so without comparing them with every key before. Positions alone need no sketch: the
    // keys before the first explicit one get their bits then.
    const bool linear = !frame.indexed && stack_.size() - frame.base <= linear_limit;
    if (linear && !positional && !frame.keyed) {
        for (std::size_t i = frame.base; i < stack_.size(); ++i)
            frame.sketch |= key_sketch(stack_[i].first);
    }
    const std::uint64_t bit = linear && (frame.keyed || !positional) ? key_sketch(key) : 0;
    if ((!positional || frame.keyed) && (!linear || (frame.sketch & bit) != 0)) at = find(frame, key, hash);
    if (!positional) frame.keyed = true;

    if (at != KeyIndex::none) {
        Value& slot = stack_[frame.base + at].second;
        if (slot.is_nil() != value.is_nil()) {
            if (value.is_nil()) {
                ++frame.holes;
            } else {
                --frame.holes;
            }
        }
        slot = std::move(value);
        return true;
    }
    if (value.is_nil()) return true;
    const std::size_t count = stack_.size() - frame.base;
    if (count >= max_entries) return false;
    const auto position = static_cast<std::uint32_t>(count);
    stack_.emplace_back(std::move(key), std::move(value));
    frame.sketch |= bit;
    if (frame.indexed) {
        KeyIndex& index = indexes_[frame.level];
        auto key_at = [&](std::uint32_t i) -> const Value& { return stack_[frame.base + i].first; };
        const Value& stored = stack_.back().first;
        // A removed key that comes back: its slot still names the removed entry.
        if (mode_ == NilMode::remove && index.find(stored, hash, key_at) != KeyIndex::none) {
            index.repoint(stored, hash, key_at, position);
        } else {
            index.add(hash, position);
        }
    }
    return true;
}

Value TableBuilder::close(const Frame& frame) {
    const auto first = stack_.begin() + static_cast<std::ptrdiff_t>(frame.base);
    Entries entries;
    if (frame.holes == 0) {
        entries.assign(std::make_move_iterator(first), std::make_move_iterator(stack_.end()));
    } else {
        entries.reserve(stack_.size() - frame.base - frame.holes);
        for (auto it = first; it != stack_.end(); ++it) {
            if (!it->second.is_nil()) entries.push_back(std::move(*it));
        }
    }
    stack_.resize(frame.base);
    return value_from_table(std::move(entries));
}

}  // namespace lw
