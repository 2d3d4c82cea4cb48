#pragma once

// What differs between the four kinds of documents the price-v2 cache keeps: the reader, the
// 30-day rule and the canonical text. The cache's trimming and the cached downloads are written
// once over these.
//
// `kept_values` counts what the 30-day rules may drop (rows, houses, daily values). The rules only
// ever drop, never change what they keep, so a count that did not move across a trim means the
// trim left the document as it was.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "prices/cache/canonical_bodies.h"
#include "prices/cache/document_times.h"
#include "prices/documents/age_rules.h"

namespace lw {

// What a summary or a history must be about: the house asked for, and the item for a history.
struct DocumentKey {
    std::string_view house_key;
    std::int64_t item = 0;
};

template <typename Document>
struct DocumentKind;

template <>
struct DocumentKind<V2Catalog> {
    static std::optional<V2Catalog> read(std::string_view text, const DocumentKey&, std::string* message) {
        return parse_catalog(text, message);
    }
    static bool trim(V2Catalog& document, double now) { return trim_catalog(document, now); }
    static std::string body(const V2Catalog& document) { return catalog_body(document); }
    static std::size_t kept_values(const V2Catalog& document) { return document.items.size(); }
};

template <>
struct DocumentKind<V2HouseList> {
    static std::optional<V2HouseList> read(std::string_view text, const DocumentKey&, std::string* message) {
        return parse_houses(text, message);
    }
    static bool trim(V2HouseList& document, double now) { return trim_house_list(document, now); }
    static std::string body(const V2HouseList& document) { return house_list_body(document); }
    static std::size_t kept_values(const V2HouseList& document) { return document.houses.size(); }
};

template <>
struct DocumentKind<V2HouseSummary> {
    static std::optional<V2HouseSummary> read(std::string_view text, const DocumentKey& key, std::string* message) {
        return parse_house_summary(text, key.house_key, message);
    }
    static bool trim(V2HouseSummary& document, double now) { return trim_house_summary(document, now); }
    static std::string body(const V2HouseSummary& document) { return house_summary_body(document); }
    static std::size_t kept_values(const V2HouseSummary& document) {
        std::size_t count = document.items.size();
        for (const V2SummaryItem& item : document.items)
            count += item.spark.size();
        return count;
    }
};

template <>
struct DocumentKind<V2ItemHistory> {
    static std::optional<V2ItemHistory> read(std::string_view text, const DocumentKey& key, std::string* message) {
        return parse_item_history(text, key.house_key, key.item, message);
    }
    static bool trim(V2ItemHistory& document, double now) { return trim_item_history(document, now); }
    static std::string body(const V2ItemHistory& document) { return item_history_body(document); }
    static std::size_t kept_values(const V2ItemHistory& document) {
        return document.hourly.size() + document.daily.size() + document.depth.size();
    }
};

}  // namespace lw
