#include "auction/portfolio/game_folder_check.h"

#include <gtest/gtest.h>

#include <string>

namespace hub {
namespace {

AuctionInputs installs() {
    AuctionInputs inputs;
    inputs.installs = {
        {lw::Flavor::forever, "/home/p/Games/wow/_forever_"},
        {lw::Flavor::classic_era, "C:\\Games\\WoW2\\_classic_era_\\"},
        // Passed over: no folder above the flavour folder to speak of.
        {lw::Flavor::forever, "_forever_"},
        {lw::Flavor::forever, "/wowroot"},
        {lw::Flavor::forever, "///"},
        {lw::Flavor::forever, ""},
    };
    return inputs;
}

TEST(GameFolderCheck, PathsInsideAndOutside) {
    const struct {
        const char* path;
        bool inside;
    } cases[] = {
        // Folder names only a game install has, in any case and with either separator.
        {"C:\\Users\\Me\\World Of Warcraft\\ledger.csv", true},
        {"/home/p/exports/WTF/ledger.csv", true},
        {"/home/p/Interface/AddOns/ledger.csv", true},
        {"/home/p/_Forever_/ledger.csv", true},
        {"/x/_classic_era_/a.csv", true},
        {"/x/_classic_/a.csv", true},
        {"/x/_retail_/a.csv", true},
        {"/home/p/Interface/ledger.csv", false},
        {"/home/p/wtf.csv", false},
        {"/wtf", false},
        // Beside a found install's flavour folder: inside the folder that holds it.
        {"/home/p/Games/wow/exports/ledger.csv", true},
        {"/home/p/Games/wow/ledger.csv", true},
        {"/HOME/P/GAMES/WOW/ledger.csv", true},
        {"c:/games/wow2/ledger.csv", true},
        // A sibling whose name only begins like that folder.
        {"/home/p/Games/wow2/ledger.csv", false},
        {"/home/p/Games/wowledger.csv", false},
        {"/wowroot/ledger.csv", false},
        {"_forever_ledger.csv", false},
        {"/home/p/Documents/ledger.csv", false},
        {"", false},
    };
    const AuctionInputs inputs = installs();
    for (const auto& c : cases)
        EXPECT_EQ(is_inside_game_folder(c.path, inputs), c.inside) << c.path;
    EXPECT_FALSE(is_inside_game_folder("/home/p/Games/wow/ledger.csv", AuctionInputs{}));
}

TEST(GameFolderCheck, NormalizedPaths) {
    EXPECT_EQ(normalize_path("C:\\Games\\WoW\\\xc3\x89T\xc3\x89"), "c:/games/wow/\xc3\x89t\xc3\x89");
    EXPECT_EQ(normalize_path("/Already/fine/"), "/already/fine/");
    EXPECT_EQ(normalize_path(""), "");
}

}  // namespace
}  // namespace hub
