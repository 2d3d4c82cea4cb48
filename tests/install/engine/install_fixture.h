#pragma once

// Fixture game folders and releases for the installer's tests, and a file-by-file picture of a
// folder tree to compare before and after an install.

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "install/suite_addons.h"
#include "tests/support/temp_folder.h"

namespace lw::test {

// A TOC as the suite ships it (CR LF line ends), optionally with the stand-in mark.
inline std::string toc_text(std::string_view version, bool stand_in = false) {
    std::string text = "## Interface: 16001\r\n## Title: Corvane\r\n## Version: " + std::string(version) + "\r\n";
    if (stand_in) text += "## X-Corvane-StandIn: 1\r\n";
    return text + "Main.lua\r\n";
}

// Every entry under `root` (links not followed) by relative path: a file's bytes, "<folder>" for
// a folder, "<link>" for a link.
using Tree = std::map<std::string, std::string>;

inline Tree tree_of(const std::string& root) {
    Tree tree;
    std::error_code ec;
    if (!std::filesystem::exists(root, ec)) return tree;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string relative = std::filesystem::relative(it->path(), root).string();
        if (it->is_symlink()) {
            tree[relative] = "<link>";
        } else if (it->is_directory()) {
            tree[relative] = "<folder>";
        } else {
            tree[relative] = lw::test::TempFolder::read(it->path().string());
        }
    }
    return tree;
}

// The entries of `tree` under `prefix` + "/", with the prefix taken off.
inline Tree subtree(const Tree& tree, const std::string& prefix) {
    Tree out;
    const std::string start = prefix + "/";
    for (const auto& [path, bytes] : tree) {
        if (path.starts_with(start)) out[path.substr(start.size())] = bytes;
    }
    return out;
}

// Names of the entries directly in a folder (none when it is missing).
inline std::vector<std::string> names_in(const std::string& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return {};
    return lw::test::TempFolder::names_in(folder);
}

struct ReleaseShape {
    std::string version = "2.0.0";
    bool guide_engine = false;  // with the guide engine and the languages folder

    ReleaseShape& with_version(std::string v) { return version = std::move(v), *this; }
    ReleaseShape& with_guide_engine(bool on) { return guide_engine = on, *this; }
};

// Writes a complete release of that version under `relative` (the payload folder).
inline void write_release(const lw::test::TempFolder& temp, const std::string& relative, const ReleaseShape& shape) {
    const std::string& v = shape.version;
    for (const std::string& name : suite_addon_folders()) {
        const std::string folder = relative + "/" + name;
        temp.write(folder + "/" + name + ".toc", toc_text(v, name == "Lanternway"));
        if (name == "Lanternway") continue;
        temp.write(folder + "/Main.lua", "-- " + name + " " + v + "\n");
        temp.write(folder + "/Data/Table.lua", name + "Table = { version = \"" + v + "\" }\n");
    }
    if (shape.guide_engine) {
        temp.write(relative + "/CorvaneSuite/GuideEngine/CorvaneGuide/CorvaneGuide.toc", toc_text("3.1"));
        temp.write(relative + "/CorvaneSuite/GuideEngine/CorvaneGuide/Guide.lua", "-- guide\n");
        temp.write(relative + "/CorvaneSuite_Languages/CorvaneSuite_Languages.toc", toc_text(v));
        temp.write(relative + "/CorvaneSuite_Languages/deDE.lua", "-- de " + v + "\n");
    }
}

// What a flavour folder holds before an install.
struct FlavourShape {
    // The suite's version installed there; empty: none of the suite.
    std::string suite_version = "1.0.0";
    // Only some of the suite folders (a partial install); empty: all five.
    std::vector<std::string> only;
    // The Lanternway folder holds the full add-on of the earlier name.
    bool old_lanternway = false;
    bool addons_folder = true;
    // "" none, "stand-in" the small stand-in, "real" a real add-on of that name.
    std::string duskmoor;
    bool old_languages = false;

    FlavourShape& with_suite_version(std::string v) { return suite_version = std::move(v), *this; }
    FlavourShape& with_only(std::vector<std::string> names) { return only = std::move(names), *this; }
    FlavourShape& with_old_lanternway(bool on) { return old_lanternway = on, *this; }
    FlavourShape& with_addons_folder(bool on) { return addons_folder = on, *this; }
    FlavourShape& with_duskmoor(std::string kind) { return duskmoor = std::move(kind), *this; }
    FlavourShape& with_old_languages(bool on) { return old_languages = on, *this; }
};

// A flavour folder with the suite, the suite's data folders, another add-on and the game's
// settings; every file's text names where it comes from, so a mix-up shows.
inline void write_flavour(const lw::test::TempFolder& temp, const std::string& relative, const FlavourShape& shape) {
    temp.make_dir(relative);
    temp.write(relative + "/WTF/Config.wtf", "SET portal \"EU\"\n");
    temp.write(relative + "/WTF/Account/ACC1/SavedVariables/CorvaneSuite.lua",
               "CorvaneSuiteDB = { gold = 12 } -- " + relative + "\n");
    if (!shape.addons_folder) return;
    const std::string addons = relative + "/Interface/AddOns";
    temp.make_dir(addons);
    temp.write(addons + "/OtherAddon/OtherAddon.toc", toc_text("7.7"));
    temp.write(addons + "/OtherAddon/Other.lua", "-- other " + relative + "\n");
    temp.write(addons + "/Lanternway_Data/Notes.lua", "notes of " + relative + "\n");
    temp.write(addons + "/CorvaneSuite_Data/Cache.lua", "cache of " + relative + "\n");
    if (!shape.suite_version.empty()) {
        const std::string& v = shape.suite_version;
        for (const std::string& name : suite_addon_folders()) {
            if (!shape.only.empty() && std::find(shape.only.begin(), shape.only.end(), name) == shape.only.end())
                continue;
            const std::string folder = addons + "/" + name;
            if (name == "Lanternway" && shape.old_lanternway) {
                temp.write(folder + "/Lanternway.toc", toc_text("5.1"));
                temp.write(folder + "/Core/Core.lua", "-- old full add-on " + relative + "\n");
                continue;
            }
            temp.write(folder + "/" + name + ".toc", toc_text(v, name == "Lanternway"));
            if (name == "Lanternway") continue;
            temp.write(folder + "/Main.lua", "-- old " + name + " " + v + " in " + relative + "\n");
            temp.write(folder + "/Old/Only" + name + ".lua", "-- only in the old " + name + "\n");
        }
    }
    if (shape.old_languages) {
        temp.write(addons + "/CorvaneSuite_Languages/CorvaneSuite_Languages.toc", toc_text(shape.suite_version));
        temp.write(addons + "/CorvaneSuite_Languages/frFR.lua", "-- fr old\n");
    }
    if (shape.duskmoor == "stand-in") {
        temp.write(addons + "/Duskmoor/Duskmoor.toc", toc_text("0.1", true));
    } else if (shape.duskmoor == "real") {
        temp.write(addons + "/Duskmoor/Duskmoor.toc", toc_text("4.2"));
        temp.write(addons + "/Duskmoor/Engine/Run.lua", "-- a real Duskmoor\n");
    }
}

}  // namespace lw::test
