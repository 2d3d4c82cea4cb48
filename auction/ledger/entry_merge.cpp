#include "auction/ledger/entry_merge.h"

#include <algorithm>
#include <utility>

#include "auction/ledger/entry_texts.h"

namespace lw {
namespace {

constexpr std::size_t leading_max_digits = 15;

// The time a stored text begins with, read without parsing the rest: up to 15 digits followed by
// ',' or the end; anything else gives 0, which no valid entry has.
std::int64_t leading_number(std::string_view text) {
    std::int64_t n = 0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != ','; ++i) {
        if (i == leading_max_digits || text[i] < '0' || text[i] > '9') return 0;
        n = n * 10 + (text[i] - '0');
    }
    return n;
}

// The stored texts that were there before the merge, looked up by their leading time.
class StoredTimes {
public:
    explicit StoredTimes(const std::vector<std::string>& stored) : times_(stored.size()), taken_(stored.size()) {
        for (std::size_t i = 0; i < stored.size(); ++i)
            times_[i] = leading_number(stored[i]);
    }
    std::size_t size() const { return times_.size(); }
    std::int64_t time_at(std::size_t i) const { return times_[i]; }
    void take(std::size_t i) { taken_[i] = true; }
    bool taken(std::size_t i) const { return taken_[i]; }

    // Positions below `end` with this time, in order; the index is built on first use only, as it
    // is needed only when the suite reports entries out of the stored order.
    template <typename Visit>
    bool any_before(std::size_t end, std::int64_t time, Visit visit) {
        if (!indexed_) {
            by_time_.reserve(times_.size());
            for (std::size_t i = 0; i < times_.size(); ++i)
                by_time_.emplace_back(times_[i], i);
            std::sort(by_time_.begin(), by_time_.end());
            indexed_ = true;
        }
        auto it = std::lower_bound(by_time_.begin(), by_time_.end(), std::pair<std::int64_t, std::size_t>{time, 0});
        for (; it != by_time_.end() && it->first == time && it->second < end; ++it) {
            if (visit(it->second)) return true;
        }
        return false;
    }

private:
    std::vector<std::int64_t> times_;
    std::vector<bool> taken_;
    std::vector<std::pair<std::int64_t, std::size_t>> by_time_;
    bool indexed_ = false;
};

}  // namespace

bool same_ledger_event(const LedgerEntry& a, const LedgerEntry& b) {
    if (a.kind != b.kind || a.time != b.time || a.quantity != b.quantity) return false;
    if (a.item_id != b.item_id && a.item_id != 0 && b.item_id != 0) return false;
    if (a.link != b.link && !a.link.empty() && !b.link.empty()) return false;
    return a.kind != 2 || a.reason == b.reason;
}

LedgerEntry merge_entries(const LedgerEntry& incoming, const LedgerEntry& stored) {
    const bool stored_wins = stored.source == "m" && incoming.source != "m";
    LedgerEntry merged = stored_wins ? stored : incoming;
    const LedgerEntry& other = stored_wins ? incoming : stored;
    if (merged.item_id == 0) merged.item_id = other.item_id;
    if (merged.name.empty()) merged.name = other.name;
    if (merged.link.empty()) merged.link = other.link;
    if (merged.counterparty.empty()) merged.counterparty = other.counterparty;
    if (merged.kind == 0 && merged.net == 0 && other.net > 0) {
        merged.net = other.net;
        if (merged.gross == 0) merged.gross = other.gross;
    }
    return merged;
}

void merge_entry_texts(std::int32_t kind, const std::vector<std::string_view>& incoming,
                       std::vector<std::string>& stored, std::size_t& first_changed) {
    StoredTimes times(stored);
    first_changed = stored.size();
    std::size_t cursor = 0;
    for (const std::string_view text : incoming) {
        const ParsedEntry in = parse_entry_text(kind, text);
        if (!in.valid) continue;
        const auto time = static_cast<std::int64_t>(in.entry.time);
        // Matches the stored text at `i` when it is the same event; rewrites it when the merge
        // changes it.
        const auto try_match = [&](std::size_t i) {
            if (times.time_at(i) != time || times.taken(i)) return false;
            const ParsedEntry have = parse_entry_text(kind, stored[i]);
            if (!have.valid || !same_ledger_event(in.entry, have.entry)) return false;
            std::string merged = entry_text(merge_entries(in.entry, have.entry));
            if (merged != stored[i]) {
                stored[i] = std::move(merged);
                first_changed = std::min(first_changed, i);
            }
            times.take(i);
            return true;
        };
        // The suite reports entries in the order the ledger keeps them, so a match is looked for
        // from the last one on first.
        bool matched = false;
        for (std::size_t i = cursor; i < times.size() && !matched; ++i) {
            if (try_match(i)) {
                matched = true;
                cursor = i + 1;
            }
        }
        // Should it report two entries in another order (two sales of one second swapped), the
        // one passed by the cursor is still found, rather than kept twice.
        if (!matched) matched = times.any_before(cursor, time, try_match);
        if (!matched) {
            first_changed = std::min(first_changed, stored.size());
            stored.push_back(entry_text(in.entry));
        }
    }
}

}  // namespace lw
