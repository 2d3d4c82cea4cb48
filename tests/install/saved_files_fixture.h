#pragma once

// Test fixtures over a SavedFilesWorld that already holds the suite's files of one account in WoW
// Forever, as the game left them.

#include <gtest/gtest.h>

#include <string>

#include "core/saved/saved_vars_file.h"
#include "tests/install/saved_files_world.h"

namespace lw::test {

// The character file as the suite leaves it.
inline const std::string char_text = "CorvaneSuiteCharDB = {\n\t[\"level\"] = 60,\n}\n";

// The account file of ACCT1, holding account_text.
class AccountFileTest : public ::testing::Test {
protected:
    SavedFilesWorld w;
    lw::SavedVarsFile account = SavedFilesWorld::account_file(w.game, lw::Flavor::forever, "ACCT1");
    // The account file's full path.
    std::string live = SavedFilesWorld::put(account, account_text);
};

// The account file, and Aldra's character file on Mistvale beside it, holding char_text.
class CharacterFileTest : public AccountFileTest {
protected:
    CharacterFileTest() { SavedFilesWorld::put(character, char_text); }

    lw::SavedVarsFile character =
        SavedFilesWorld::character_file(w.game, lw::Flavor::forever, "ACCT1", "Mistvale", "Aldra");
};

}  // namespace lw::test
