/*
 * Reads the checked numbers and the region that the price documents share, reporting a missing or
 * malformed member as false or as empty text.
 */
#include "prices/documents/document_fields.h"

#include <cmath>

#include "prices/settings/price_checks.h"

namespace lw {

bool whole_number_in_range(const Value* value, double min, double max, double& out) {
    if (value == nullptr || !value->is_number()) return false;
    const double x = value->as_number();
    // With a range of 1 to 10, 3 passes while 2.5 and 11 are refused and leave `out` unchanged.
    if (!std::isfinite(x) || x != std::floor(x) || x < min || x > max) return false;
    out = x;
    return true;
}

bool has_format(const Value& document, double format) {
    double read = 0;
    return document.is_table() && whole_number_in_range(value_at(document, "format"), format, format, read);
}

bool is_format_2(const Value& document) { return has_format(document, 2); }

std::string read_region_field(const Value& document) {
    std::string region = string_field(document, "region");
    if (!is_known_region(region)) region.clear();
    return region;
}

}  // namespace lw
