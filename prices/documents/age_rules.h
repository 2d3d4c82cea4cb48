#pragma once

// Price data older than 30 days is never kept. Each rule trims one document in place and says
// whether what is left is worth keeping; a time is old when it lies more than 2,592,000 seconds
// (strictly) before now.

#include "prices/documents/catalog.h"
#include "prices/documents/house_list.h"
#include "prices/documents/house_summary.h"
#include "prices/documents/item_history.h"

namespace lw {

inline constexpr double seconds_in_a_day = 86'400;
inline constexpr std::size_t history_kept_hours = 720;
inline constexpr std::size_t history_kept_days = 30;
inline constexpr std::size_t history_kept_depth = 16;
inline constexpr std::size_t spark_kept_days = 30;

// False, with every item dropped, when the catalogue itself is old.
bool trim_catalog(V2Catalog& catalog, double now);
// Drops the old houses (order kept); false, with every house dropped, when the list itself is old.
bool trim_house_list(V2HouseList& list, double now);
// Cuts each daily line to its newest min(30, floor((30 days - age) / 1 day) + 1) values, so no
// value is older than 30 days; false, with every item dropped, when the summary is older than 30 days.
bool trim_house_summary(V2HouseSummary& summary, double now);
// Drops old hourly and daily rows, keeps the newest 720 hours, 30 days and the 16 cheapest depth
// rows (none when the history is old); false when the history is old and no hour or day is left.
bool trim_item_history(V2ItemHistory& history, double now);

}  // namespace lw
