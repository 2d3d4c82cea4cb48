#pragma once

// Small price documents for the tests, built member by member so each case can change, add or
// drop exactly one member of an otherwise valid document.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace lw::test {

// A fixed "now" and a day, in Unix seconds.
inline constexpr double test_now = 1'700'000'000;
inline constexpr double one_day = 86'400;
inline constexpr double thirty_days = 2'592'000;

// (key, raw JSON text of the value), in document order.
using Members = std::vector<std::pair<std::string, std::string>>;

inline std::string json_object(const Members& members) {
    std::string out = "{";
    for (const auto& [key, value] : members) {
        if (out.size() > 1) out += ',';
        out += '"' + key + "\":" + value;
    }
    return out + "}";
}

// The members with `key` set to `value` (replaced in place, or added at the end).
inline Members with(Members members, const std::string& key, const std::string& value) {
    for (auto& member : members) {
        if (member.first == key) {
            member.second = value;
            return members;
        }
    }
    members.emplace_back(key, value);
    return members;
}

inline Members without(Members members, const std::string& key) {
    std::erase_if(members, [&](const auto& member) { return member.first == key; });
    return members;
}

inline std::string number(double x) {
    std::string text = std::to_string(static_cast<long long>(x));
    return text;
}

// "[a,b,...]" from whole numbers.
inline std::string row(const std::vector<long long>& numbers) {
    std::string out = "[";
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) out += ',';
        out += std::to_string(numbers[i]);
    }
    return out + "]";
}

// "[r1,r2,...]" from row texts.
inline std::string rows(const std::vector<std::string>& texts) {
    std::string out = "[";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) out += ',';
        out += texts[i];
    }
    return out + "]";
}

// A valid sixteen-number summary row for the item.
inline std::vector<long long> summary_numbers(long long id) {
    return {id, 100, 110, 90, 120, 50, 5, -10, 20, -30, 105, 108, 80, 130, 250, 40};
}

inline Members summary_members(const std::string& items, double updated = test_now) {
    return {{"format", "2"},        {"region", "\"eu\""},         {"id", "\"1234-horde\""}, {"faction", "\"Horde\""},
            {"name", "\"Argent\""}, {"updated", number(updated)}, {"items", items}};
}

inline Members history_members(double updated = test_now) {
    return {{"format", "2"},
            {"region", "\"eu\""},
            {"id", "\"1234-horde\""},
            {"itemId", "42"},
            {"updated", number(updated)}};
}

inline Members catalog_members(const std::string& items, double updated = test_now) {
    return {{"format", "2"}, {"region", "\"us\""}, {"updated", number(updated)}, {"items", items}};
}

inline std::string house_object(const std::string& id, const std::string& faction, double updated,
                                const std::string& more = "") {
    std::string out = "{\"id\":\"" + id + "\",\"faction\":\"" + faction + "\",\"updated\":" + number(updated);
    if (!more.empty()) out += "," + more;
    return out + "}";
}

}  // namespace lw::test
