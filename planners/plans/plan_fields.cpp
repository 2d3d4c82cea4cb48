#include "planners/plans/plan_fields.h"

#include <utility>

namespace hub {

namespace {

bool ascii_alnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

std::string plan_id_slug(const std::string& text, std::size_t limit) {
    std::string slug;
    for (const char c : text) {
        if (slug.size() >= limit) break;
        if (ascii_alnum(c)) slug += c;
    }
    return slug.empty() ? "x" : slug;
}

void split_character_key(const std::string& key, const std::string& second, std::string& name, std::string& realm) {
    name = key;
    bool digits_only = !second.empty();
    for (const char c : second)
        digits_only = digits_only && c >= '0' && c <= '9';
    realm = digits_only ? std::string() : second;
    const std::size_t dash = key.find('-');
    if (dash != std::string::npos && dash != 0 && dash != key.size() - 1) {
        name = key.substr(0, dash);
        realm = key.substr(dash + 1);
    }
}

void put_plan_field(lw::Entries& fields, std::string_view key, lw::Value value) {
    fields.emplace_back(lw::Value(key), std::move(value));
}

}  // namespace hub
