/*
 * Turns entries of the saved reports and errors tables into the JSON items that are posted, and
 * joins such items into one request body. Each item starts as a new table filled by
 * copy_allowed_keys, gets its fixed fields, and is masked and written out last. That order
 * matters: masking comes after the last field is set, so added ids are masked too. The `key` of an
 * item stays unmasked for local bookkeeping, while its `json` holds the masked text.
 */
#include "reports/items/report_item.h"

#include <cmath>

#include "core/addon/plans_addon.h"
#include "core/base/utf8.h"
#include "core/json/json.h"

namespace lw {
namespace {

constexpr std::string_view body_head = R"({"schema":1,"sender":"corvane-hub/0.9.0","items":[)";
constexpr std::string_view body_tail = "]}";
// Ties the head to its known length: a changed sender text or schema stops the build until this
// number is changed as well.
static_assert(body_head.size() == 50);

// The credit line is shown to the report's readers in one short line.
constexpr std::size_t credit_characters = 40;

// Only presence counts; the kind of the value under the key is not looked at.
bool has_string_key(const Table& table, std::string_view key) { return table_get(table, key) != nullptr; }

// These invisible characters change the display direction of the text around them, so one left in
// a credit could reorder the line it is shown in.
bool is_direction_mark(std::uint32_t c) {
    return c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool is_blank(std::string_view character) { return character == " " || character == "\t"; }

// JSON object keys must be strings, so a number or other scalar key is turned into text first and
// then written with quotes.
void write_key(std::string& out, const Value& key) {
    if (key.is_string()) {
        write_json(out, key, 0);
    } else if (key.is_number()) {
        write_json(out, Value(json_number_text(key.as_number())), 0);
    } else {
        write_json(out, Value(scalar_text(key)), 0);
    }
}

void write_item_value(std::string& out, const Value& value, int depth) {
    const Table* table = value.as_table();
    // Scalars, and tables nested deeper than the limit, are handed to write_json, which also ends
    // the recursion here.
    if (table == nullptr || depth > json_max_write_depth) {
        write_json(out, value, depth);
        return;
    }
    if (json_is_array(*table)) {
        // The entries may stand in any order, so each is put in the slot its key names: key 3 goes
        // to slot 2. This relies on json_is_array accepting only the keys 1 to n, each once;
        // otherwise a slot would stay null.
        std::vector<const Value*> in_order(table->entries.size());
        for (const Entry& entry : table->entries)
            in_order[static_cast<std::size_t>(entry.first.as_number()) - 1] = &entry.second;
        out += '[';
        for (std::size_t i = 0; i < in_order.size(); ++i) {
            if (i > 0) out += ',';
            write_item_value(out, *in_order[i], depth + 1);
        }
        out += ']';
        return;
    }
    out += '{';
    bool first = true;
    for (const Entry& entry : table->entries) {
        if (!first) out += ',';
        first = false;
        write_key(out, entry.first);
        out += ':';
        write_item_value(out, entry.second, depth + 1);
    }
    out += '}';
}

}  // namespace

Value copy_allowed_keys(const Value& source, const std::string_view* keys, std::size_t count) {
    Entries entries;
    if (const Table* table = source.as_table()) {
        // Walking the allowed keys rather than the source fixes the output order and keeps an
        // unlisted key out, whatever the source holds.
        for (std::size_t i = 0; i < count; ++i) {
            if (const Value* found = table_get(*table, keys[i])) entries.emplace_back(Value(keys[i]), *found);
        }
    }
    return value_from_table(std::move(entries));
}

std::optional<Value> report_faction_fields(const Value& player) {
    const Table* table = player.as_table();
    if (table == nullptr) return std::nullopt;
    Entries entries;
    for (const std::string_view key : {std::string_view("faction"), std::string_view("level")}) {
        const Value* found = table_get(*table, key);
        if (found != nullptr && (found->is_string() || found->is_number())) entries.emplace_back(Value(key), *found);
    }
    if (entries.empty()) return std::nullopt;
    return value_from_table(std::move(entries));
}

std::optional<std::string> utf8_clean_text(const Value& credit) {
    if (!credit.is_string()) return std::nullopt;
    const std::string_view text = credit.as_string();
    // Whole characters are collected, so the limit counts code points and a cut cannot split one:
    // 40 two-byte letters are kept in full as 80 bytes.
    std::vector<std::string_view> characters;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8_sequence_length(text, i);
        // An invalid byte is skipped alone, and reading starts again at the very next byte.
        if (length == 0) {
            ++i;
            continue;
        }
        const std::uint32_t c = utf8_code_point(text, i, length);
        // A tab is below 0x20 and is dropped here rather than turned into a blank, so "a", tab,
        // "b" becomes "ab".
        if (!(c < 0x20 || c == 0x7F || is_direction_mark(c))) characters.push_back(text.substr(i, length));
        i += length;
    }
    std::size_t begin = 0;
    while (begin < characters.size() && is_blank(characters[begin]))
        ++begin;
    std::size_t end = characters.size();
    while (end > begin && is_blank(characters[end - 1]))
        --end;
    if (end - begin > credit_characters) end = begin + credit_characters;
    // The cut can leave a blank at the end: with 39 letters, a blank and more letters, the first
    // 40 characters end in the blank, and 39 remain.
    while (end > begin && is_blank(characters[end - 1]))
        --end;
    if (end == begin) return std::nullopt;
    std::string out;
    for (std::size_t i = begin; i < end; ++i)
        out += characters[i];
    return out;
}

std::string mask_account_name(std::string_view text, std::string_view account) {
    // Such short names would match inside ordinary words. An empty name would match at every
    // position without moving the search forward, so the loop below would not end.
    if (account.size() <= 2) return std::string(text);
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find(account); at != std::string_view::npos; at = text.find(account, from)) {
        out.append(text.substr(from, at - from));
        out += account_marker;
        // The search goes on behind the match in the original text, so an inserted marker is never
        // searched. With the account "ANNA", "ANNANNA" becomes the marker followed by "NNA".
        from = at + account.size();
    }
    out.append(text.substr(from));
    return out;
}

Value mask_account_names(const Value& value, std::string_view account) {
    if (value.is_string()) return Value(mask_account_name(value.as_string(), account));
    const Table* table = value.as_table();
    if (table == nullptr) return value;
    Entries entries;
    entries.reserve(table->entries.size());
    for (const Entry& entry : table->entries)
        entries.emplace_back(mask_account_names(entry.first, account), mask_account_names(entry.second, account));
    return value_from_table(std::move(entries));
}

void erase_table_key(Table& table, std::string_view key) {
    std::erase_if(table.entries,
                  [key](const Entry& entry) { return entry.first.is_string() && entry.first.as_string() == key; });
}

ReportItem make_report_item(const Value& report, std::string_view file_install_id, const SavedVarsFile& file) {
    Value item = copy_allowed_keys(report, allowed_report_keys.data(), allowed_report_keys.size());
    Table& table = *item.as_table();
    if (!has_string_key(table, "installId")) table_set(table, Value("installId"), Value(file_install_id));
    // "type" is not among the allowed keys, so the report itself cannot supply it.
    table_set(table, Value("type"), Value("report"));
    if (const Value* player = table_get(table, "player")) {
        // The kept fields are copied out before the erase, which makes `player` invalid. Erasing
        // first and setting afterwards means a player with nothing usable disappears instead of
        // staying whole.
        const std::optional<Value> kept = report_faction_fields(*player);
        erase_table_key(table, "player");
        if (kept) table_set(table, Value("player"), *kept);
    }
    if (const Value* credit = table_get(table, "credit")) {
        const std::optional<std::string> kept = utf8_clean_text(*credit);
        erase_table_key(table, "credit");
        if (kept) table_set(table, Value("credit"), Value(*kept));
    }

    ReportItem out;
    out.is_report = true;
    // Taken unmasked from the report, so it still matches the id in the saved file. `sent_id`
    // below is the masked form, needed to find this report in the server's answer.
    out.key = string_field(report, "id");
    out.count = 0;
    const std::string own_install = string_field(item, "installId");
    out.install_id = own_install.empty() ? std::string(file_install_id) : own_install;
    out.flavor = flavor_key(file.flavor);
    out.sent_id = mask_account_name(out.key, file.account);
    out.json = item_json_text(mask_account_names(item, file.account));
    return out;
}

ErrorKey error_key_of(const Value& entry_key, const Value& record) {
    ErrorKey key;
    const std::string sig = string_field(record, "sig");
    // A record without its own signature is known by the text of its key in the errors table.
    key.sig = sig.empty() ? scalar_text(entry_key) : sig;
    if (const Table* table = record.as_table()) {
        if (const Value* count = table_get(*table, "count"); count != nullptr && count->is_number())
            key.count = count->as_number();
    }
    return key;
}

ReportItem make_error_item(const Value& entry_key, const Value& record, std::string_view file_install_id,
                           const SavedVarsFile& file) {
    const ErrorKey known = error_key_of(entry_key, record);
    const std::string install(file_install_id);
    Value item = copy_allowed_keys(record, allowed_error_keys.data(), allowed_error_keys.size());
    Table& table = *item.as_table();
    table_set(table, Value("sig"), Value(known.sig));
    table_set(table, Value("type"), Value("error"));
    // For install "abc" and signature "42" the id is "e-abc-42", while the local key below is
    // "abc:42". Both use the same signature, so a repeated error keeps its identity.
    table_set(table, Value("id"), Value("e-" + install + "-" + known.sig));
    table_set(table, Value("installId"), Value(install));

    ReportItem out;
    out.is_report = false;
    out.key = install + ":" + known.sig;
    out.count = known.count;
    out.json = item_json_text(mask_account_names(item, file.account));
    return out;
}

std::string item_json_text(const Value& value) {
    std::string out;
    write_item_value(out, value, 0);
    return out;
}

std::size_t report_body_size(std::size_t item_count, std::size_t json_bytes) {
    // Counts one comma between neighbours: 3 items of 10 bytes each give 50 + 30 + 2 + 2 = 84. The
    // test for zero items keeps the unsigned subtraction from wrapping.
    return body_head.size() + json_bytes + (item_count > 0 ? item_count - 1 : 0) + body_tail.size();
}

std::string report_body(const std::vector<ReportItem>& items) {
    std::size_t bytes = 0;
    for (const ReportItem& item : items)
        bytes += item.json.size();
    std::string body;
    // The size is worked out beforehand, so the text does not have to grow while items are added.
    // The commas written below must follow the rule in report_body_size.
    body.reserve(report_body_size(items.size(), bytes));
    body += body_head;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) body += ',';
        body += items[i].json;
    }
    body += body_tail;
    return body;
}

}  // namespace lw
