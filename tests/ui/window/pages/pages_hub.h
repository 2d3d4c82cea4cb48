#pragma once

// A real Hub for the page tests: the realistic saved account of the account tests (one game folder
// with WoW Forever and Classic Era, the suite's saved files with a few characters), the Hub's
// backups, data and unpack folders beside it, a game process that never runs and a fixed clock.
// Dates on the pages are local times, so the zone is fixed to UTC while the Hub lives.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>

#include "core/platform/file_system.h"
#include "hub/hub.h"
#include "tests/hub/account/account_fixture.h"
#include "tests/hub/hub_in_temp_folder.h"
#include "tests/support/fakes.h"
#include "tests/support/temp_folder.h"

namespace hubui::test {

class UtcZone {
public:
    UtcZone() {
        const char* old = std::getenv("TZ");
        had_ = old != nullptr;
        if (had_) old_ = old;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    ~UtcZone() {
        if (had_) {
            ::setenv("TZ", old_.c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    UtcZone(const UtcZone&) = delete;
    UtcZone& operator=(const UtcZone&) = delete;

private:
    bool had_ = false;
    std::string old_;
};

class PagesHub {
public:
    PagesHub() : account_(hub::test::write_fixture_account(temp)) {}

    // Builds the Hub on the fixture as it stands and scans, as the window does at start.
    hub::Hub& make_hub() {
        hub::HubSetup setup = hub::test::setup_in(temp, fs_.get(), &wow_, &clock_);
        setup.direct_root.clear();
        setup.game_folder = account_.game_folder;
        hub_ = std::make_unique<hub::Hub>(setup);
        hub_->scan_games();
        return *hub_;
    }
    hub::Hub& hub() { return *hub_; }

    // A suite saved file of one character, relative to the game folder's flavour folder.
    void character_file(std::string_view flavour, std::string_view account, std::string_view realm,
                        std::string_view character, std::string_view text) const {
        temp.write("World of Warcraft/" + std::string(flavour) + "/WTF/Account/" + std::string(account) + "/" +
                       std::string(realm) + "/" + std::string(character) + "/SavedVariables/CorvaneSuite.lua",
                   text);
    }
    const hub::test::FixtureAccount& account() const { return account_; }

    UtcZone zone;
    lw::test::TempFolder temp;

private:
    std::unique_ptr<lw::IFileSystem> fs_ = lw::make_real_file_system();
    lw::test::FakeWowProcess wow_;
    lw::test::FixedClock clock_{{"2026-01-02_03-04-05"}};
    hub::test::FixtureAccount account_;
    std::unique_ptr<hub::Hub> hub_;
};

}  // namespace hubui::test
