#pragma once

// The canonical texts in which the price-v2 cache keeps each document: one JSON object without
// blanks or line breaks, its members in a fixed order. Reading such a text with the document's
// reader and writing it again gives the same bytes, so a kept file needs rewriting exactly when
// its text changes.

#include <string>
#include <string_view>

#include "prices/documents/catalog.h"
#include "prices/documents/house_list.h"
#include "prices/documents/house_summary.h"
#include "prices/documents/item_history.h"

namespace lw {

// A quotation mark, the bytes, a quotation mark: tab, line feed, carriage return, '"' and '\' as
// two-byte escapes, every other byte below 0x20 and 0x7F as "\u00xx" (lower-case hex), all other
// bytes (0x80 to 0xFF too) as they are.
std::string json_quote(std::string_view bytes);
void append_json_quote(std::string& out, std::string_view bytes);

// '{' and the members "format" (2), "region", "updated", "nextRefresh" (only when above 0),
// "source", "credit" and "disclaimer", each followed by a comma: the caller appends its array
// member and the closing "]}".
std::string write_v2_head(std::string_view region, double updated, double nextRefresh);

std::string catalog_body(const V2Catalog& catalog);
std::string house_list_body(const V2HouseList& list);
std::string house_summary_body(const V2HouseSummary& summary);
std::string item_history_body(const V2ItemHistory& history);

}  // namespace lw
