/*
 * Turns the JSON text of the first house list into checked records, and holds the one-house reader
 * that the house table uses as well. parse_house_list tests the size, the JSON, the format and the
 * list itself, then hands each entry to parse_house_record, which calls the realm and ruleset
 * readers. A failure in the outer steps refuses the list with a sentence, while a failure inside
 * one entry is a bare false that drops that entry.
 */
#include "prices/documents/house_records.h"

#include <unordered_set>

#include "core/json/json.h"
#include "prices/documents/document_fields.h"
#include "prices/documents/text_scan.h"
#include "prices/settings/price_checks.h"

namespace lw {
namespace {

void refuse(std::string* why, std::string_view sentence) {
    if (why != nullptr) *why = sentence;
}

}  // namespace

// The output is emptied only once the table has passed the size test, and after a later failure it
// keeps the names read so far, so use it only after true. An empty table gives true and no names.
bool read_realm_names(const Value& value, std::vector<std::string>& out) {
    const Table* table = value.as_table();
    if (table == nullptr || table->entries.size() > house_max_realms) return false;
    out.clear();
    out.reserve(table->entries.size());
    for (const Entry& entry : table->entries) {
        if (!entry.first.is_number() || !entry.second.is_string()) return false;
        const std::string_view name = entry.second.as_string();
        if (name.empty() || !is_printable_text(name, realm_name_max_bytes)) return false;
        out.emplace_back(name);
    }
    return true;
}

bool read_ruleset_numbers(const Value& value, std::vector<std::int32_t>& out) {
    const Table* table = value.as_table();
    if (table == nullptr || table->entries.size() > house_max_rulesets) return false;
    out.clear();
    out.reserve(table->entries.size());
    for (const Entry& entry : table->entries) {
        double number = 0;
        // The range test runs before the cast, so the number is whole, at most 999,999 and fits in
        // 32 bits.
        if (!entry.first.is_number() || !whole_number_in_range(&entry.second, 1, ruleset_number_max, number)) {
            return false;
        }
        out.push_back(static_cast<std::int32_t>(number));
    }
    return true;
}

// Fills a local record and moves it out last, so a refused house leaves the caller's record as it
// was. The realms must be present, though they may be empty.
bool parse_house_record(const Value& value, HouseRecord& out) {
    HouseRecord record;
    record.id = string_field(value, "id");
    record.faction = string_field(value, "faction");
    if (!is_ruleset_key(record.id) || !is_faction_word(record.faction)) return false;
    if (!whole_number_in_range(value_at(value, "updated"), 1, house_time_max, record.updated)) return false;
    const Value* realms = value_at(value, "realms");
    if (realms == nullptr || !read_realm_names(*realms, record.realms)) return false;
    // Absent, or of another kind than a table: no rulesets. A table must hold only good numbers.
    if (const Value* rulesets = value_at(value, "rulesets"); rulesets != nullptr && rulesets->is_table()) {
        if (!read_ruleset_numbers(*rulesets, record.rulesets)) return false;
    }
    out = std::move(record);
    return true;
}

std::optional<HouseList> parse_house_list(std::string_view text, std::string* why) {
    if (text.empty() || text.size() > house_list_max_bytes) {
        refuse(why, "the list of houses is empty or too big");
        return std::nullopt;
    }
    const std::optional<Value> document = parse_json(text);
    if (!document || !document->is_table()) {
        refuse(why, "the list of houses is not JSON");
        return std::nullopt;
    }
    if (!has_format(*document, 1)) {
        refuse(why, "the list of houses has another format");
        return std::nullopt;
    }
    const Value* houses = value_at(*document, "houses");
    if (houses == nullptr || !houses->is_table()) {
        refuse(why, "the answer has no list of houses");
        return std::nullopt;
    }
    const Entries& entries = houses->as_table()->entries;
    // Counts the entries before bad ones are dropped: 5,001 entries are refused even when one of
    // them is bad.
    if (entries.size() > house_list_max_houses) {
        refuse(why, "the list of houses is too long");
        return std::nullopt;
    }
    HouseList list;
    list.reserve(entries.size());
    std::unordered_set<std::string> taken;
    for (const Entry& entry : entries) {
        if (!entry.first.is_number()) {
            refuse(why, "the houses are not a list");
            return std::nullopt;
        }
        // An id is marked as taken only after its record has passed, so a bad entry does not keep
        // out a later good one with the same id.
        HouseRecord record;
        // A house described badly costs only that house; the first of two with one id stays.
        if (!parse_house_record(entry.second, record) || !taken.insert(record.id).second) continue;
        list.push_back(std::move(record));
    }
    return list;
}

// The region eu and the key abc give eu-abc.json.
std::string house_cache_name(std::string_view region, std::string_view house_key) {
    std::string name(region);
    name += '-';
    name += house_key;
    name += ".json";
    return name;
}

}  // namespace lw
