#pragma once

// The report settings, kept in the Hub store "report-config" (one table): "endpoint" (string),
// "ingestKey" (string) and "enabled" (boolean). The program never writes that store; without it
// the built-in settings apply. Other keys, and keys holding another kind of value, are passed over.

#include <string>
#include <string_view>

#include "core/store/hub_store.h"

namespace lw {

inline constexpr std::string_view report_config_store = "report-config";

struct ReportConfig {
    // The address reports are posted to.
    std::string endpoint;
    // The value of the key header sent with every report post. Never shown or written anywhere.
    std::string ingest_key;
    bool enabled = true;
};

struct ReportConfigRead {
    // The settings can be used.
    bool ok = true;
    // The settings, with the defaults where the store gives nothing usable.
    ReportConfig config;
    // One sentence when `ok` is false, else empty.
    std::string reason;
};

// "https://" + the report server's host + "/v1/reports", the built-in key, sending on.
ReportConfig default_report_config();

// The defaults when the store is absent; `ok` false with a sentence when the store cannot be read
// or names an address that is not one of the own servers. Reads only.
ReportConfigRead read_report_config(const HubStore& store);

}  // namespace lw
