#pragma once

// Small helpers shared by the archive tests: values written as Lua text, and the keys of a table.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/luatext/lua_reader.h"
#include "core/value/value.h"

namespace hub::test {

// The value of a Lua text such as "{ t = 1, zone = 'Elwynn' }".
inline lw::Value lua(std::string_view text) {
    lw::LuaParseResult parsed = lw::parse_lua_text("V = " + std::string(text), lw::lua_file_limits);
    if (!parsed.ok() || parsed.assignments.size() != 1) {
        ADD_FAILURE() << "not a Lua value: " << text;
        return {};
    }
    return parsed.assignments[0].value;
}

// The string keys of a table in their order; other keys as "#".
inline std::vector<std::string> keys_of(const lw::Value& table) {
    std::vector<std::string> keys;
    if (const lw::Table* t = table.as_table()) {
        for (const lw::Entry& entry : t->entries)
            keys.push_back(entry.first.is_string() ? entry.first.to_string() : "#");
    }
    return keys;
}

}  // namespace hub::test
