/*
 * Works out where reports are sent, with which key, and whether sending is on. The built-in values
 * come first, stored entries of the right type replace them one by one, and the resulting address
 * is checked last. A caller must look at `ok` before using the config, which is filled in even
 * when the read is refused.
 */
#include "reports/config/report_config.h"

#include "core/net/address_rule.h"
#include "core/net/server_hosts.h"
#include "reports/config/built_in_key.h"

namespace lw {

ReportConfig default_report_config() {
    ReportConfig config;
    config.endpoint = "https://" + std::string(report_server_host()) + "/v1/reports";
    config.ingest_key = std::string(built_in_ingest_key());
    config.enabled = true;
    return config;
}

ReportConfigRead read_report_config(const HubStore& store) {
    ReportConfigRead read;
    read.config = default_report_config();
    const StoreRead loaded = store.load(report_config_store);
    if (loaded.code == store_missing) return read;
    if (loaded.code != store_read_ok) {
        // `enabled` keeps its default of true here, so `ok` alone tells the caller not to send.
        read.ok = false;
        read.reason =
            "Corvane Hub's report settings file could not be read, so nothing is sent until it is fixed or removed.";
        return read;
    }
    if (const Table* table = loaded.table.as_table()) {
        if (const Value* endpoint = table_get(*table, "endpoint"); endpoint != nullptr && endpoint->is_string())
            read.config.endpoint = endpoint->to_string();
        // Any stored text replaces the built-in key, even an empty one; a value of another type
        // leaves it in place.
        if (const Value* key = table_get(*table, "ingestKey"); key != nullptr && key->is_string())
            read.config.ingest_key = key->to_string();
        if (const Value* enabled = table_get(*table, "enabled"); enabled != nullptr && enabled->is_bool())
            read.config.enabled = enabled->as_bool();
    }
    // A changed address that fails the rule is refused as it stands: nothing falls back to the
    // built-in one, so a report never goes where the user did not point it.
    if (!is_own_server_url(read.config.endpoint)) {
        read.ok = false;
        read.reason =
            "The report address in Corvane Hub's report settings is not one of Corvane's own servers, so nothing is "
            "sent.";
    }
    return read;
}

}  // namespace lw
