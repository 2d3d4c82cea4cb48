#include "auction/ledger/ledger_intake.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "auction/ledger/entry_merge.h"
#include "auction/ledger/entry_texts.h"
#include "core/saved/saved_file_reader.h"
#include "core/store/store_edit_guard.h"

namespace lw {
namespace {

constexpr std::array<std::string_view, 3> kind_keys{"sold", "bought", "unsold"};
constexpr std::size_t no_part = std::numeric_limits<std::size_t>::max();

std::vector<std::string_view> string_values(const Value& table, std::string_view key) {
    std::vector<std::string_view> out;
    const Value* list = table_field_table(table, key);
    if (list == nullptr) return out;
    out.reserve(list->as_table()->entries.size());
    for (const Entry& entry : list->as_table()->entries) {
        if (entry.second.is_string()) out.push_back(entry.second.as_string());
    }
    return out;
}

std::int64_t largest_n(const std::vector<LedgerCharacter>& characters) {
    std::int64_t n = 0;
    for (const LedgerCharacter& c : characters)
        n = std::max(n, c.n);
    return n;
}

struct MergeState {
    const LedgerStore& ledger;
    std::vector<LedgerCharacter> characters;
    bool dirty = false;
    std::string part_failure;  // the store's message for the last part that could not be saved
};

// One character of the report: merges its entries, writes its changed parts, updates the index
// record. Returns without a change when its stored parts cannot be read.
void merge_character(MergeState& state, CharacterId id, const Value& report) {
    const HubStore& store = *state.ledger.store;
    const std::size_t per_part = std::max<std::size_t>(state.ledger.entries_per_part, 1);
    auto found = std::find_if(state.characters.begin(), state.characters.end(),
                              [&](const LedgerCharacter& c) { return c.id == id; });
    const bool is_new = found == state.characters.end();
    LedgerCharacter fresh;
    if (is_new) {
        // A number past the last one the index keeps apart would be read back as damaged.
        if (largest_n(state.characters) >= ledger_number_max) {
            state.part_failure = "it has no number left for another character";
            return;
        }
        fresh.n = largest_n(state.characters) + 1;
        fresh.id = std::move(id);
    }
    LedgerCharacter& c = is_new ? fresh : *found;

    LedgerTexts texts;
    if (!read_ledger_parts(store, c, texts)) return;
    std::size_t first_part = no_part;
    for (std::size_t kind = 0; kind < kind_keys.size(); ++kind) {
        std::size_t first_changed = 0;
        merge_entry_texts(static_cast<std::int32_t>(kind), string_values(report, kind_keys[kind]), texts[kind],
                          first_changed);
        if (first_changed < texts[kind].size()) first_part = std::min(first_part, first_changed / per_part);
    }

    const Table& fields = *report.as_table();
    const Value* seen_value = table_get(fields, "seen");
    const double seen = seen_value != nullptr && seen_value->is_number() && std::isfinite(seen_value->as_number())
                            ? seen_value->as_number()
                            : 0;
    std::vector<std::string> listed;
    for (const std::string_view text : string_values(report, "listed")) {
        const ParsedListing parsed = parse_listed_text(text);
        if (parsed.valid) listed.push_back(listed_text(parsed.listing));
    }
    const Value* faction_value = table_get(fields, "f");
    const std::string_view faction = faction_value != nullptr ? faction_value->as_string() : std::string_view();
    bool changed = false;
    // A report older than the one the ledger has seen adds its entries but not its listings.
    if (!(c.seen > seen)) {
        const bool faction_ok = is_auction_name(faction);
        changed = listed != c.listed || seen != c.seen || (faction_ok && faction != c.faction);
        c.listed = std::move(listed);
        c.seen = seen;
        if (faction_ok) c.faction = std::string(faction);
    }

    const std::size_t longest = std::max({texts[0].size(), texts[1].size(), texts[2].size()});
    const std::uint64_t needed = (longest + per_part - 1) / per_part;
    if (first_part != no_part) {
        for (std::uint64_t part = first_part; part < needed; ++part) {
            const StoreOutcome saved = save_ledger_part(store, c, texts, part, per_part, part >= c.parts);
            if (saved.code != 0) {
                // The index keeps the counts of what was there; the parts already written hold the
                // same entries and more, so nothing stored is lost.
                state.part_failure = saved.message;
                return;
            }
        }
    }
    const auto count = [&](std::size_t kind) { return static_cast<std::int64_t>(texts[kind].size()); };
    if (needed != c.parts || count(0) != c.sold || count(1) != c.bought || count(2) != c.unsold) changed = true;
    c.parts = needed;
    c.sold = count(0);
    c.bought = count(1);
    c.unsold = count(2);
    if (is_new) state.characters.push_back(std::move(fresh));
    if (changed) state.dirty = true;
}

}  // namespace

LedgerMergeOutcome merge_failed(LedgerMergeOutcome& outcome, std::string message) {
    outcome.ok = 0;
    outcome.message = std::move(message);
    return outcome;
}

LedgerMergeOutcome merge_account_auctions(const LedgerStore& ledger, const Value& auction_db, std::string_view flavor,
                                          std::string_view account) {
    LedgerMergeOutcome outcome;
    if (!is_auction_name(flavor) || !is_auction_name(account)) {
        return merge_failed(outcome, "not a game version or an account Corvane Hub knows");
    }
    const Value* rec = table_field_table(auction_db, "rec");
    if (rec == nullptr) return outcome;
    if (ledger.store == nullptr) {
        return merge_failed(outcome, "Corvane Hub's auction ledger could not be read; it was left as it is.");
    }

    // The window and the background instance may take in at once: each would number its new
    // characters from the same index and save over the other's, so the whole intake holds the
    // ledger's guard. It reads only the saved file already in memory and the ledger's own stores.
    const StoreEditGuard guard(*ledger.store, ledger_index_name);
    MergeState state{ledger, {}, false, {}};
    StoreRead read;
    std::string message;
    if (!load_auction_ledger(*ledger.store, state.characters, read, message)) return merge_failed(outcome, message);
    const bool index_existed = read.code != store_missing;

    for (const Entry& realm : rec->as_table()->entries) {
        if (!realm.first.is_string() || !realm.second.is_table()) continue;
        const std::string_view realm_name = realm.first.as_string();
        if (!realm_name.empty() && !is_auction_name(realm_name)) continue;
        for (const Entry& character : realm.second.as_table()->entries) {
            if (!character.first.is_string() || !character.second.is_table()) continue;
            if (!is_auction_name(character.first.as_string())) continue;
            merge_character(state,
                            {std::string(flavor), std::string(account), std::string(realm_name),
                             std::string(character.first.as_string())},
                            character.second);
        }
    }

    if (state.dirty) {
        const StoreOutcome saved =
            ledger.store->save(ledger_index_name, ledger_table(state.characters), !index_existed);
        if (saved.code != 0) {
            return merge_failed(outcome, "Corvane Hub's auction ledger could not be saved: " + saved.message);
        }
    }
    // A character whose part could not be saved keeps its old counts in the index; the player is
    // told, rather than shown a ledger that silently lacks the new sales.
    if (!state.part_failure.empty()) {
        return merge_failed(outcome, "Corvane Hub's auction ledger could not be saved: " + state.part_failure);
    }
    return outcome;
}

LedgerMergeOutcome read_account_auctions(const LedgerStore& ledger, const SavedVarsFile& file) {
    LedgerMergeOutcome outcome;
    if (!file.is_valid() || file.scope != 0 || file.legacy) {
        return merge_failed(outcome, "not an account's Corvane Zovor saved file");
    }
    if (ledger.store == nullptr || ledger.store->fs == nullptr) {
        return merge_failed(outcome, "Corvane Hub's auction ledger could not be read; it was left as it is.");
    }
    const SavedFileReader reader{ledger.store->fs};
    const std::string path = file.path_on_disk(ledger.store->fs);
    const SavedRead read = reader.read(path);
    if (read.code == saved_read_missing) return outcome;
    if (read.code != saved_read_ok) {
        outcome.passed_over.push_back(path + ": " + read.message);
        return outcome;
    }
    const Value* auction_db = read.table("CorvaneSuiteAuctionDB");
    if (auction_db == nullptr || !auction_db->is_table()) return outcome;
    return merge_account_auctions(ledger, *auction_db, flavor_folder_name(file.flavor), file.account);
}

LedgerMergeOutcome LedgerStore::merge_flavor_auctions(const WowFlavor& flavour) const {
    LedgerMergeOutcome outcome;
    if (store == nullptr || store->fs == nullptr) {
        return merge_failed(outcome, "Corvane Hub's auction ledger could not be read; it was left as it is.");
    }
    for (const SavedVarsFile& file : find_saved_vars_files(*store->fs, flavour)) {
        if (file.scope != 0 || file.legacy) continue;
        LedgerMergeOutcome one = read_account_auctions(*this, file);
        if (one.ok == 0) merge_failed(outcome, std::move(one.message));
        outcome.passed_over.insert(outcome.passed_over.end(), one.passed_over.begin(), one.passed_over.end());
    }
    return outcome;
}

std::string passed_over_sentence(const LedgerMergeOutcome& outcome) {
    if (outcome.passed_over.empty()) return {};
    std::string out = outcome.passed_over.size() == 1
                          ? "Corvane Hub could not read one saved file, so its auctions may be missing from the "
                            "ledger: "
                          : "Corvane Hub could not read " + std::to_string(outcome.passed_over.size()) +
                                " saved files, so their auctions may be missing from the ledger: ";
    for (std::size_t i = 0; i < outcome.passed_over.size(); ++i) {
        if (i > 0) out += "; ";
        out += outcome.passed_over[i];
    }
    return out + ".";
}

}  // namespace lw
