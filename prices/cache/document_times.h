#pragma once

// The two times a cache file's head line keeps about its document: the newest, which decides
// when the whole file is too old, and the oldest data time, which decides when the file must be
// trimmed. Always taken after the document's 30-day rule has trimmed it.

#include "prices/documents/catalog.h"
#include "prices/documents/house_list.h"
#include "prices/documents/house_summary.h"
#include "prices/documents/item_history.h"

namespace lw {

struct DocumentTimes {
    double newest = 0;
    double oldest = 0;
};

// Both the catalogue's "updated".
DocumentTimes document_times(const V2Catalog& catalog);
// The list's "updated", and house_oldest_time.
DocumentTimes document_times(const V2HouseList& list);
// "updated"; and with n the longest daily line, "updated" - (n - 1) days (when n is 2 or more).
DocumentTimes document_times(const V2HouseSummary& summary);
// The latest of "updated", the last hour and the last day; the earlier of the first hour and the
// first day, or "updated" when there are neither.
DocumentTimes document_times(const V2ItemHistory& history);

// The smallest of the list's "updated" and every house's own.
double house_oldest_time(const V2HouseList& list);

}  // namespace lw
