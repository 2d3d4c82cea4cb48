/*
 * Builds the ground the plan tests stand on: Lua source becomes plan values, and those values
 * become files of a game install on the real disk. The plan builders paste their arguments into
 * Lua text and pass it to lua_value, so a test's plan has the same shape as one read from a file.
 * PlanGame then writes plans or raw text with write_plans and write_text, and tests read the
 * result back with ids and text. A game is named by its position in install.flavours: 0 is era,
 * and 1 is forever when it was added.
 */
#pragma once

// A game folder in a temporary folder with both flavours, each with Interface/AddOns and the
// suite's quest data (quest 123 only), a data folder for the Hub, and plans to put in them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/addon/plan_file.h"
#include "core/addon/plan_send.h"
#include "core/luatext/lua_reader.h"
#include "core/saved/saved_vars_file.h"
#include "core/value/value.h"
#include "planners/plans/plan_list.h"
#include "tests/support/temp_folder.h"

namespace hub::test {

// The text must be one Lua expression: "V = " in front makes it the single assignment whose value
// is returned. A failed parse marks the test as failed but does not stop it, and the caller goes
// on with a default value.
inline lw::Value lua_value(const std::string& text) {
    const lw::LuaParseResult parsed = lw::parse_lua_text("V = " + text, lw::lua_file_limits);
    EXPECT_TRUE(parsed.ok()) << text;
    return parsed.ok() ? parsed.assignments[0].value : lw::Value();
}

// Plans as the send page and the planners make them; the title is "T " and the id.
inline lw::Value leveling_plan(const std::string& id, const std::string& character, const std::string& guide,
                               const std::string& flavor = "era") {
    // Arguments go into the Lua text unescaped, so one with a quote or a backslash would break it;
    // set such a value with table_set afterwards. An empty guide leaves the field out altogether.
    return lua_value(R"({ id = ")" + id + R"(", type = "leveling", title = "T )" + id + R"(", character = ")" +
                     character + R"(", realm = "R", flavor = ")" + flavor +
                     R"(", mode = "replan", keep = "saved", home = "guide", )" +
                     (guide.empty() ? std::string() : R"(guide = ")" + guide + R"(", )") +
                     R"(steps = { { target = { kind = "stop" } } } })");
}

// Always an era plan on realm R, so with the same character and profession two of these share a
// slot.
inline lw::Value profession_plan(const std::string& id, const std::string& character, const std::string& profession) {
    return lua_value(R"({ id = ")" + id + R"(", type = "profession", title = "T )" + id + R"(", character = ")" +
                     character + R"(", realm = "R", flavor = "era", mode = "replan", keep = "saved", )" +
                     R"(home = "professions", profession = ")" + profession +
                     R"(", strategy = "cheapest", from = "current", goal = 300, steps = {} })");
}

// With 123 the step names a quest the game folder knows; with another number, such as 999, the
// plan check refuses it. There is no guide, so the plan holds no slot.
inline lw::Value quest_plan(const std::string& id, int quest) {
    return lua_value(R"({ id = ")" + id + R"(", type = "leveling", title = "T )" + id +
                     R"(", character = "Ann", realm = "R", flavor = "era", mode = "replan", keep = "saved", )" +
                     R"(steps = { { target = { kind = "quest", id = )" + std::to_string(quest) +
                     R"(, action = "accept" } } } })");
}

// Each plan has its own character and no guide, so no two share a slot. A count of 2 gives p1 for
// Char1 and p2 for Char2.
inline std::vector<lw::Value> numbered_plans(int count, const std::string& prefix = "p") {
    std::vector<lw::Value> plans;
    for (int i = 1; i <= count; ++i)
        plans.push_back(leveling_plan(prefix + std::to_string(i), "Char" + std::to_string(i), ""));
    return plans;
}

struct PlanGame {
    lw::test::TempFolder temp;
    lw::WowInstall install;
    // A path only: the folder is not made here, so a test can tell from its existence that
    // something was kept in it.
    std::string data;

    // Era is added first, which fixes its index at 0. Without forever, index 1 is a game that is
    // not found.
    explicit PlanGame(bool with_forever = true) {
        install.folder = temp.make_dir("World of Warcraft");
        add_flavour(lw::Flavor::classic_era);
        if (with_forever) add_flavour(lw::Flavor::forever);
        data = temp.at("data");
    }
    void add_flavour(lw::Flavor flavor) {
        const std::string name = lw::flavor_folder_name(flavor);
        install.flavours.push_back({flavor, temp.make_dir("World of Warcraft/" + name)});
        temp.make_dir("World of Warcraft/" + name + "/Interface/AddOns");
        temp.write("World of Warcraft/" + name + "/Interface/AddOns/CorvaneSuite_QuestData/Data/Quests.lua",
                   "T[123] = {}\n");
    }
    // Throws for a game that was not added, as at() checks the index.
    const lw::WowFlavor& flavour(int game) const { return install.flavours.at(static_cast<std::size_t>(game)); }
    std::string addon(int game) const { return flavour(game).folder + "/Interface/AddOns/CorvaneSuite_Plans"; }
    std::string plans_path(int game) const { return addon(game) + "/Plans.lua"; }

    // The stamp differs from those the tests send with, so a later send shows in the file.
    void write_plans(int game, const std::vector<lw::Value>& plans) const {
        write_text(game, lw::plan_file_text(lw::plan_file_table(plans, "2026-01-01_00-00-00")));
    }
    // Writes the text as given, so it may be broken Lua. TempFolder takes paths relative to its
    // own root, hence the cut: with a root of /tmp/x, substr(7) drops "/tmp/x/".
    void write_text(int game, const std::string& text) const {
        temp.make_dir(addon(game).substr(temp.path().size() + 1));
        temp.write(plans_path(game).substr(temp.path().size() + 1), text);
    }
    // The ids in the plan file; {"(unreadable)"} when it does not read as one, {} when missing.
    std::vector<std::string> ids(int game) const {
        // Reads through its own real file system, so faults a test has set up do not reach this
        // check.
        const auto fs = lw::make_real_file_system();
        const lw::PlanFileRead read = lw::read_plan_file(*fs, flavour(game));
        if (read.exists && !read.ok) return {"(unreadable)"};
        std::vector<std::string> ids;
        for (const lw::Value& plan : plans_of_file(read.table))
            ids.push_back(lw::string_field(plan, "id"));
        return ids;
    }
    std::string text(int game) const { return lw::test::TempFolder::read(plans_path(game)); }
};

}  // namespace hub::test
