#include "auction/ledger/ledger_store.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "auction/ledger/entry_texts.h"

namespace lw {
namespace {

constexpr std::array<std::string_view, 3> kind_keys{"sold", "bought", "unsold"};

double finite_number(const Value& table, std::string_view key) {
    const Value* v = table.as_table() != nullptr ? table_get(*table.as_table(), key) : nullptr;
    return v != nullptr && v->is_number() && std::isfinite(v->as_number()) ? v->as_number() : 0;
}

// Truncated toward zero and held inside the 64-bit range; 2^63 itself is not a 64-bit value.
std::int64_t whole_count(double x) {
    constexpr double limit = 9'223'372'036'854'775'808.0;
    if (x >= limit) return INT64_MAX;
    if (x <= -limit) return INT64_MIN;
    return static_cast<std::int64_t>(x);
}

void append_strings(const Value* list, std::vector<std::string>& out) {
    if (list == nullptr || !list->is_table()) return;
    for (const Entry& entry : list->as_table()->entries) {
        if (entry.second.is_string()) out.emplace_back(entry.second.as_string());
    }
}

// 0, which no character has, unless the number is whole and in the range every character number
// keeps: cutting 1.5 to 1, or storing 2^53 + 1 as 2^53, would give two characters one number and
// so one series of part stores.
std::int64_t character_number(double n) {
    if (n < 1 || n > static_cast<double>(ledger_number_max) || std::trunc(n) != n) return 0;
    return static_cast<std::int64_t>(n);
}

LedgerCharacter character_from(const Value& t) {
    LedgerCharacter c;
    c.n = character_number(finite_number(t, "n"));
    c.id.flavor = string_field(t, "flavor");
    c.id.account = string_field(t, "account");
    c.id.realm = string_field(t, "realm");
    c.id.name = string_field(t, "character");
    c.faction = string_field(t, "faction");
    c.seen = finite_number(t, "seen");
    c.parts = static_cast<std::uint64_t>(std::clamp(finite_number(t, "parts"), 0.0, double(ledger_parts_max)));
    append_strings(table_get(*t.as_table(), "listed"), c.listed);
    c.sold = whole_count(finite_number(t, "sold"));
    c.bought = whole_count(finite_number(t, "bought"));
    c.unsold = whole_count(finite_number(t, "unsold"));
    return c;
}

Entry keyed(std::string_view key, Value value) { return {Value(key), std::move(value)}; }

}  // namespace

std::string ledger_part_name(std::int64_t n, std::uint64_t part) {
    return std::string(ledger_index_name) + "-c" + std::to_string(n) + "-p" + std::to_string(part);
}

bool load_auction_ledger(const HubStore& store, std::vector<LedgerCharacter>& characters, StoreRead& read,
                         std::string& message) {
    characters.clear();
    read = store.load(ledger_index_name);
    if (read.code == store_missing) return true;
    if (read.code != store_read_ok) {
        message = "Corvane Hub's auction ledger could not be read; it was left as it is.";
        return false;
    }
    const Table& index = *read.table.as_table();
    const Value* format = table_get(index, "format");
    if (format != nullptr && format->is_number() && std::isfinite(format->as_number()) && format->as_number() > 1) {
        message = "Corvane Hub's auction ledger was written by a newer Corvane Hub; it was left as it is.";
        return false;
    }
    const Value* chars = table_get(index, "chars");
    if (chars == nullptr || !chars->is_table()) return true;
    std::set<std::int64_t> numbers;
    for (const Entry& entry : chars->as_table()->entries) {
        if (!entry.second.is_table()) continue;
        LedgerCharacter c = character_from(entry.second);
        if (c.n < 1 || !numbers.insert(c.n).second) {
            characters.clear();
            message = "Corvane Hub's auction ledger has an entry it cannot place; it was left as it is.";
            return false;
        }
        characters.push_back(std::move(c));
    }
    return true;
}

bool read_ledger_parts(const HubStore& store, const LedgerCharacter& character, LedgerTexts& texts) {
    for (std::uint64_t part = 0; part < character.parts; ++part) {
        const StoreRead read = store.load(ledger_part_name(character.n, part));
        if (read.code != store_read_ok) return false;
        const Table& table = *read.table.as_table();
        for (std::size_t kind = 0; kind < kind_keys.size(); ++kind)
            append_strings(table_get(table, kind_keys[kind]), texts[kind]);
    }
    return true;
}

Value text_list_table(const std::vector<std::string>& texts, std::size_t from, std::size_t to) {
    to = std::min(to, texts.size());
    from = std::min(from, to);
    Entries entries;
    entries.reserve(to - from);
    for (std::size_t i = from; i < to; ++i)
        entries.emplace_back(Value(static_cast<double>(i - from + 1)), Value(texts[i]));
    return value_from_table(std::move(entries));
}

StoreOutcome save_ledger_part(const HubStore& store, const LedgerCharacter& character, const LedgerTexts& texts,
                              std::uint64_t part, std::size_t per_part, bool is_new) {
    Entries entries;
    entries.push_back(keyed("format", Value(1)));
    for (std::size_t kind = 0; kind < kind_keys.size(); ++kind) {
        const std::size_t count = texts[kind].size();
        const std::size_t size = std::max<std::size_t>(per_part, 1);
        // Checked before multiplying, so a huge part index selects nothing rather than wrapping.
        const std::size_t from = part > count / size ? count : std::min<std::size_t>(count, part * size);
        const std::size_t to = std::min(count, from + size);
        entries.push_back(keyed(kind_keys[kind], text_list_table(texts[kind], from, to)));
    }
    const std::string name = ledger_part_name(character.n, part);
    // A new part expects no file, unless one was left by a merge that did not finish.
    const bool expect_absent = is_new && store.load(name).code == store_missing;
    return store.save(name, value_from_table(std::move(entries)), expect_absent);
}

Value ledger_table(const std::vector<LedgerCharacter>& characters) {
    Entries list;
    list.reserve(characters.size());
    for (const LedgerCharacter& c : characters) {
        Entries fields;
        fields.push_back(keyed("n", Value(c.n)));
        fields.push_back(keyed("flavor", Value(c.id.flavor)));
        fields.push_back(keyed("account", Value(c.id.account)));
        fields.push_back(keyed("realm", Value(c.id.realm)));
        fields.push_back(keyed("character", Value(c.id.name)));
        fields.push_back(keyed("faction", Value(c.faction)));
        fields.push_back(keyed("seen", Value(c.seen)));
        fields.push_back(keyed("parts", Value(c.parts)));
        fields.push_back(keyed("sold", Value(c.sold)));
        fields.push_back(keyed("bought", Value(c.bought)));
        fields.push_back(keyed("unsold", Value(c.unsold)));
        fields.push_back(keyed("listed", text_list_table(c.listed, 0, c.listed.size())));
        list.emplace_back(Value(static_cast<double>(list.size() + 1)), value_from_table(std::move(fields)));
    }
    Entries index;
    index.push_back(keyed("format", Value(1)));
    index.push_back(keyed("chars", value_from_table(std::move(list))));
    return value_from_table(std::move(index));
}

std::vector<AuctionCharacter> read_auction_ledger(const LedgerStore& ledger, int* status) {
    std::vector<AuctionCharacter> result;
    std::vector<LedgerCharacter> characters;
    StoreRead read;
    std::string message;
    if (ledger.store == nullptr) {
        if (status != nullptr) *status = store_refused;
        return result;
    }
    const bool loaded = load_auction_ledger(*ledger.store, characters, read, message);
    int code = loaded ? read.code : (read.code > 1 ? read.code : store_unusable);
    if (!loaded) {
        if (status != nullptr) *status = code;
        return result;
    }
    for (const LedgerCharacter& c : characters) {
        AuctionCharacter out;
        out.id = c.id;
        out.faction = c.faction;
        out.seen = c.seen;
        for (const std::string& text : c.listed) {
            ParsedListing parsed = parse_listed_text(text);
            if (parsed.valid) out.listed.push_back(std::move(parsed.listing));
        }
        LedgerTexts texts;
        if (read_ledger_parts(*ledger.store, c, texts)) {
            std::array<std::vector<LedgerEntry>*, 3> lists{&out.sold, &out.bought, &out.unsold};
            for (std::size_t kind = 0; kind < texts.size(); ++kind) {
                lists[kind]->reserve(texts[kind].size());
                for (const std::string& text : texts[kind]) {
                    ParsedEntry parsed = parse_entry_text(static_cast<std::int32_t>(kind), text);
                    if (parsed.valid) lists[kind]->push_back(std::move(parsed.entry));
                }
            }
        } else {
            code = store_unusable;
        }
        result.push_back(std::move(out));
    }
    if (status != nullptr) *status = code;
    return result;
}

}  // namespace lw
