/*
 * Turns a PriceFileData into the whole Lua text of the price file, appending to one string in
 * memory and leaving the writing to the caller. render_prices_file puts the header and stamp
 * around write_prices_body, which appends the plain fields and then the realms, guessed and houses
 * tables. Strings from the data pass through quote_lua_string or append_key and numbers through
 * append_integer or append_whole, so no value reaches the file as raw Lua.
 */
#include "core/addon/prices_file.h"

#include <charconv>
#include <cmath>

#include "core/luatext/game_writer.h"
#include "core/luatext/lua_printer.h"
#include "core/text/number_text.h"
#include "core/value/value.h"

namespace lw {
namespace {

constexpr std::string_view credit_text = "Market data via the Blizzard Developer API.";
constexpr std::string_view disclaimer_text =
    "Corvane Zovor and Corvane Hub are not affiliated with or endorsed by Blizzard Entertainment. World of Warcraft "
    "and Warcraft are trademarks or registered trademarks of Blizzard Entertainment, Inc., in the U.S. and/or other "
    "countries.";

// Realm and faction names come from the price server. Written bare, a text such as
// "x=1 } y" would end the table early and add code that the game runs; so only a plain Lua name
// that is no reserved word goes bare, and everything else is bracketed and quoted.
void append_key(std::string& out, std::string_view key) {
    // Both tests are needed: "end" has the shape of a name but would be a syntax error as a bare
    // key, so it becomes ["end"], and "Two Words" becomes ["Two Words"].
    if (is_lua_name(key) && !is_lua_reserved_word(key)) {
        out += key;
        return;
    }
    out += '[';
    quote_lua_string(out, key);
    out += ']';
}

// printf("%.0f") without the locale. A time that is not finite would be written "inf" or "-nan",
// which stops the game loading the file; it cannot come from the price server as a whole
// number, and is written as 0.
void append_whole(std::string& out, double x) {
    if (!std::isfinite(x)) x = 0;
    // The largest double has 309 digits before the point, so with a sign it takes 310 characters
    // and the conversion cannot run out of room.
    char buffer[400];
    // Fixed format with precision 0 gives neither exponent nor decimal point: 1700000000.0 becomes
    // 1700000000.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 0);
    out.append(buffer, result.ptr);
}

void append_realms(std::string& out, const PriceFileData& data) {
    // An empty table is still written, so code reading the field finds a table and not nil.
    // append_guessed differs: it leaves its field out.
    if (data.realms.empty()) {
        out += "\trealms = {},\n";
        return;
    }
    out += "\trealms = {\n";
    for (const auto& [realm, names] : data.realms) {
        out += "\t\t[";
        quote_lua_string(out, realm);
        out += "] = {";
        bool first = true;
        for (const auto& [name, text] : names) {
            // Two names give { a = "x", b = "y" } and a realm without names gives { }. The comma
            // after each closing brace is harmless, since Lua allows one after the last field.
            out += first ? " " : ", ";
            first = false;
            append_key(out, name);
            out += " = ";
            quote_lua_string(out, text);
        }
        out += " },\n";
    }
    out += "\t},\n";
}

void append_guessed(std::string& out, const PriceFileData& data) {
    if (data.guessed.empty()) return;
    out += "\tguessed = {\n";
    for (const auto& [key, names] : data.guessed) {
        out += "\t\t[";
        quote_lua_string(out, key);
        out += "] = {";
        bool first = true;
        for (const std::string& name : names) {
            out += first ? " " : ", ";
            first = false;
            append_key(out, name);
            // The names become keys with the value true, a set that can be asked for a name
            // directly.
            out += " = true";
        }
        out += " },\n";
    }
    out += "\t},\n";
}

void append_houses(std::string& out, const PriceFileData& data) {
    if (data.houses.empty()) {
        out += "\thouses = {},\n";
        return;
    }
    out += "\thouses = {\n";
    for (const PriceFileHouse& house : data.houses) {
        out += "\t\t[";
        quote_lua_string(out, house.id);
        out += "] = { faction = ";
        quote_lua_string(out, house.faction);
        out += ", updated = ";
        append_whole(out, house.updated);
        out += ", items = {\n";
        out += write_house_items(house);
        // The first brace closes items, which write_house_items leaves open, and the second closes
        // the house's entry.
        out += "\t\t} },\n";
    }
    out += "\t},\n";
}

}  // namespace

std::string lua_string_literal(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + 2);
    quote_lua_string(out, bytes);
    return out;
}

// Writes rows only, without the braces around them. The first number of a row is the key and the
// other three its values in order: 101, 5, 7, 9 becomes [101] = { 5, 7, 9 }.
std::string write_house_items(const PriceFileHouse& house) {
    std::string out;
    // An estimate that only saves reallocations: a row has 18 fixed characters, which leaves 10
    // for its digits, and longer rows just make the string grow.
    out.reserve(house.items.size() * 28 + 64);
    for (const auto& row : house.items) {
        out += "\t\t\t[";
        append_integer(out, row[0]);
        out += "] = { ";
        append_integer(out, row[1]);
        out += ", ";
        append_integer(out, row[2]);
        out += ", ";
        append_integer(out, row[3]);
        out += " },\n";
    }
    return out;
}

// The result is a run of fields, not a complete Lua chunk; the caller must supply the braces
// around it. The order of the fields is fixed, so equal data gives equal text.
std::string write_prices_body(const PriceFileData& data) {
    std::string out;
    out += "\tregion = ";
    quote_lua_string(out, data.region);
    out += ",\n\tsource = \"blizzard\",\n\tcredit = ";
    quote_lua_string(out, credit_text);
    out += ",\n\tdisclaimer = ";
    quote_lua_string(out, disclaimer_text);
    out += ",\n";
    if (!data.commodities.empty()) {
        out += "\tcommodities = ";
        quote_lua_string(out, data.commodities);
        out += ",\n";
    }
    append_realms(out, data);
    append_guessed(out, data);
    append_houses(out, data);
    return out;
}

std::string render_prices_file(const PriceFileData& data, std::string_view stamp) {
    std::string out =
        "-- Corvane Zovor auction prices for WoW Forever. Corvane Hub writes this file outside the game; the game only "
        "reads it.\n"
        "-- Market data via the Blizzard Developer API. Free; kept no longer than 30 days.\n"
        "-- Do not change it by hand: Corvane Hub writes it again when the prices change.\n"
        "CorvaneSuiteHubPrices = {\n"
        "\tformat = 1,\n"
        "\tstamp = ";
    // The stamp goes in as a quoted field and not into the header comment, where a line break in
    // it would end the comment and leave the rest as code.
    quote_lua_string(out, stamp);
    out += ",\n";
    out += write_prices_body(data);
    out += "}\n";
    return out;
}

// Takes the same path as real prices, so the placeholder defines the same global table in the same
// format.
std::string render_empty_prices_file() { return render_prices_file(PriceFileData{}, ""); }

}  // namespace lw
