#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/base/base_files.h"
#include "core/base/staged_targets.h"
#include "install/engine/addons_folder.h"
#include "install/engine/payload.h"
#include "install/engine/staging.h"
#include "install/engine/toc_files.h"
#include "install/suite_addons.h"
#include "tests/install/engine/install_fixture.h"
#include "tests/support/temp_folder.h"

namespace lw {
namespace {

using test::Tree;

// The rows fix how strict the TOC reader is. The key is matched with its letter case, blanks
// around the value are dropped, and the version ends at the first blank, so "1.2.3 beta" gives
// 1.2.3. The first Version line decides even when it is empty: a later "Version: 2" is not used.
TEST(InstallToc, VersionAndStandInTable) {
    lw::test::TempFolder temp;
    const struct {
        std::string text;
        std::string version;
    } versions[] = {
        {"##Version:1.2.3", "1.2.3"},
        {"## Version: 1.2.3 beta\r\n", "1.2.3"},
        {"## version: 1.2.3", ""},
        {"## Version:\r\n## Version: 2", ""},
        {"## Title: x\n##\t Version:\t0.9.9.7\r\n", "0.9.9.7"},
        {std::string(1, '\0') + "\n## Version: 3", ""},
        {"## Version: " + std::string(80, '7'), std::string(63, '7')},
    };
    for (const auto& c : versions) {
        const std::string file = temp.write("A.toc", c.text);
        // The size is part of the test: 80 sevens must come back as 63, which leaves the last of
        // the 64 bytes for the terminating NUL.
        char buffer[64];
        EXPECT_EQ(toc_version(file.c_str(), buffer, sizeof buffer), !c.version.empty()) << c.text;
        EXPECT_EQ(std::string(buffer), c.version) << c.text;
    }
    // Filled beforehand, so the empty string expected below shows that a failed call clears the
    // buffer and does not leave an old version in it.
    char buffer[64] = "left";
    EXPECT_FALSE(toc_version(temp.at("missing.toc").c_str(), buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");

    const struct {
        std::string toc;
        std::string part;  // an entry that only a full add-on has
        bool stand_in;
    } stand_ins[] = {
        {"## X-Corvane-StandIn: 1\r\n", "", true},  {"##X-Corvane-StandIn:1 \t", "", true},
        {"## X-Corvane-StandIn: 10\n", "", false},  {"## X-Corvane-StandIn: 1x\n", "", false},
        {"## X-Corvane-StandIn: 2\n", "", false},   {"## X-Corvane-StandIn : 1\n", "", false},
        {"## x-corvane-standin: 1\n", "", false},   {"## X-Corvane-StandIn: 1\n", "Core", false},
        {"## X-Corvane-StandIn: 1\n", "UI", false}, {"## X-Corvane-StandIn: 1\n", "Engine", false},
    };
    for (const auto& c : stand_ins) {
        // Each row needs a fresh folder. If the Core entry of one row stayed, the UI and Engine
        // rows after it would pass because of Core and prove nothing about their own names.
        std::filesystem::remove_all(temp.at("Duskmoor"));
        temp.write("Duskmoor/Duskmoor.toc", c.toc);
        // The entry is a plain file here, not a folder: the name by itself is enough to make the
        // add-on count as a full one despite the mark in its TOC.
        if (!c.part.empty()) temp.write("Duskmoor/" + c.part, "x");
        EXPECT_EQ(is_stand_in_folder(temp.at("Duskmoor").c_str(), "Duskmoor"), c.stand_in) << c.toc << c.part;
    }
    EXPECT_FALSE(is_stand_in_folder(temp.at("Nothing").c_str(), "Nothing"));
}

// The second field of the context chooses the failure. "copy" fails that step for any game folder,
// while "verify:_forever_" fails that step just for the folder of that name, with or without a
// slash at the end. A null field fails nothing.
TEST(InstallSteps, SimulatedFailureSteps) {
    const StepContext none{"2.0.0", nullptr};
    const StepContext copy{"2.0.0", "copy"};
    const StepContext forever{"2.0.0", "verify:_forever_"};
    EXPECT_FALSE(simulated_failure(&none, "copy", "/g/_forever_"));
    EXPECT_TRUE(simulated_failure(&copy, "copy", "/g/_forever_"));
    EXPECT_FALSE(simulated_failure(&copy, "verify", "/g/_forever_"));
    EXPECT_TRUE(simulated_failure(&forever, "verify", "/g/_forever_"));
    EXPECT_TRUE(simulated_failure(&forever, "verify", "/g/_forever_/"));
    EXPECT_FALSE(simulated_failure(&forever, "verify", "/g/_classic_era_"));
    EXPECT_FALSE(simulated_failure(&forever, "copy", "/g/_forever_"));
}

// The staging id becomes part of a folder name, as "abc3" does in .lanternway-old-abc3 further
// down, so the test limits it to lower-case hex digits.
TEST(InstallSteps, StagingIdsAreHexOfTimeAndANumber) {
    const std::string id = make_staging_id();
    EXPECT_GE(id.size(), 9u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
}

// The steps driven one by one over a payload whose copy a test can spoil, to reach the messages
// a sound release never gives.
class StepsTest : public ::testing::Test {
protected:
    // The game folder starts with suite 1.0.0 and the payload is 2.0.0, so the swap has old
    // folders to move aside and a rollback has something to put back. The members are built before
    // this body runs, so temp is ready for use.
    StepsTest() {
        test::write_release(temp, "payload", {});
        test::write_flavour(temp, "game/_forever_", test::FlavourShape().with_suite_version("1.0.0"));
        ops = make_payload_ops(temp.at("payload").c_str(), "2.0.0");
    }
    ~StepsTest() override {
        // This also runs when an ASSERT ends a test halfway, so a list that was staged but neither
        // finished nor rolled back is still freed.
        lw::free_target_list(&targets);
        free_payload_ops(ops);
    }
    std::string flavour() const { return temp.at("game/_forever_"); }

    // Stages, swaps and verifies one target; on failure rolls back. The step's message, or "".
    std::string run_steps() {
        char message[512] = {};
        const StepContext context{"2.0.0", nullptr};
        // The || operators stop at the first step that returns non-zero, so no later step runs on
        // a half-made target and the message is the one of the step that failed.
        const bool failed =
            stage_target(&context, ops, flavour().c_str(), "abc1", &targets, message, sizeof message) != 0 ||
            swap_target(&targets, message, sizeof message) != 0 ||
            verify_target(&context, ops, flavour().c_str(), &targets, message, sizeof message) != 0;
        if (!failed) {
            finish_targets(&targets);
            return "";
        }
        // The rollback also follows a failed stage_target, when nothing was swapped yet. It isn't
        // given the message buffer, so the step's own text is still there to return. The lambda
        // captures nothing and reaches the log through the user pointer.
        roll_back_targets(&targets, lw::LogSink{&log, [](void* user, const char* text) {
                                                    static_cast<std::vector<std::string>*>(user)->push_back(text);
                                                }});
        return message;
    }

    lw::test::TempFolder temp;
    PayloadOps* ops = nullptr;
    // Shared by the steps and freed by the destructor. A test that stages more than once has to
    // free it between rounds, as the table test does.
    lw::StagedTargetList targets;
    std::vector<std::string> log;
};

// A copy step that leaves the staged release spoiled by `spoil` (given the staging folder).
std::function<void(const std::string&)> g_spoil;
// Takes the place of copy_payload in the operations table. It returns the real copy's result even
// after spoiling the files, so stage_target goes on as if all were well and the damage is left for
// the swap or verify step to find.
int spoiled_copy(const PayloadContext* context, const char* destination, char* message, std::size_t size) {
    const int copied = copy_payload(context, destination, message, size);
    // The test for an empty function matters: the row that changes just the count has a null
    // spoil, and calling an empty std::function throws.
    if (copied == 0 && g_spoil) g_spoil(destination);
    return copied;
}

// Each row damages one thing and names the message it must lead to. A folder missing from the
// staged copy stops the swap itself; the other rows pass the swap and are caught by verify_target.
TEST_F(StepsTest, EveryVerifyAndSwapMessage) {
    const struct {
        const char* what;
        std::function<void(const std::string&)> spoil;
        int count_offset;
        std::string message;
    } cases[] = {
        {"a folder missing from the staged copy",
         [](const std::string& staged) { std::filesystem::remove_all(staged + "/CorvaneSuite_Plans"); }, 0,
         "could not put CorvaneSuite_Plans in place"},
        {"a TOC of another version",
         [](const std::string& staged) {
             // Opening the stream empties the existing TOC first. The number of files stays the
             // same, so the version is the one thing wrong in this folder.
             std::ofstream(staged + "/CorvaneSuite_QuestData/CorvaneSuite_QuestData.toc") << "## Version: 1.9\n";
         },
         0, "the installed CorvaneSuite_QuestData reads '1.9', not 2.0.0"},
        {"an unreadable TOC",
         [](const std::string& staged) {
             // Removing the TOC also leaves the folder one file short, yet the message about the
             // version is expected: for this folder the version is judged before the count.
             std::filesystem::remove(staged + "/CorvaneSuite_RouteData/CorvaneSuite_RouteData.toc");
         },
         0, "the installed CorvaneSuite_RouteData reads '', not 2.0.0"},
        {"a file missing",
         [](const std::string& staged) { std::filesystem::remove(staged + "/CorvaneSuite/Main.lua"); }, 0,
         "not every file of CorvaneSuite was copied"},
        {"a count that cannot be made", nullptr, -1000, "not every file of CorvaneSuite was copied"},
        {"an extra entry in the Lanternway folder",
         [](const std::string& staged) { std::ofstream(staged + "/Lanternway/Core") << "x"; }, 0,
         "not every file of Lanternway was copied"},
        {"a Lanternway TOC without the mark",
         [](const std::string& staged) {
             // The new TOC has the right version and replaces a file that was there, so the
             // version and count checks both pass and the missing mark is what decides.
             std::ofstream(staged + "/Lanternway/Lanternway.toc") << test::toc_text("2.0.0");
         },
         0, "the installed Lanternway folder is not the stand-in"},
    };
    // Taken once, before the first row: as every row must restore this tree, each one also starts
    // from it.
    const Tree before = test::tree_of(flavour());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        lw::free_target_list(&targets);
        log.clear();
        g_spoil = c.spoil;
        ops->copy_payload = spoiled_copy;
        // Static because the lambda below captures nothing and can still read a static local. The
        // value is assigned anew for each row.
        static int offset;
        offset = c.count_offset;
        ops->count_payload_files = [](const PayloadContext* context, const char* name) {
            const int n = count_payload_files(context, name);
            // An offset of -1000 turns every count into -1, the answer for a folder that cannot be
            // counted. Verifying must refuse that, and it names CorvaneSuite first.
            return offset < 0 ? -1 : n + offset;
        };
        EXPECT_EQ(run_steps(), c.message);
        // A rollback that restores everything writes nothing to the log, so a single line here
        // would mean that something was left behind.
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(test::tree_of(flavour()), before);
    }
    // The function is global and outlives this test, so it is cleared for any later user of
    // spoiled_copy.
    g_spoil = nullptr;
}

TEST_F(StepsTest, ADuskmoorThatStaysIsRefused) {
    // A release with the guide engine, and a Duskmoor stand-in that comes back right after the
    // swap moved it aside (the copy step cannot do that; the check step must see it).
    std::filesystem::remove_all(temp.at("payload"));
    test::write_release(temp, "payload", test::ReleaseShape().with_guide_engine(true));
    temp.write("game/_forever_/Interface/AddOns/Duskmoor/Duskmoor.toc", test::toc_text("0.1", true));
    char message[512] = {};
    const StepContext context{"2.0.0", nullptr};
    // This call answers 1 for a good payload, whereas the stage, swap and verify steps answer 0 on
    // success. The guide engine's version is read after it.
    ASSERT_EQ(ops->check_payload(ops->context, message, sizeof message), 1) << message;
    EXPECT_STREQ(guide_engine_version(), "3.1");
    ASSERT_EQ(stage_target(&context, ops, flavour().c_str(), "abc2", &targets, message, sizeof message), 0);
    // The state is recorded while staging, before the swap moves the old folder away.
    EXPECT_EQ(targets.items[0].sibling_state, duskmoor_stand_in);
    ASSERT_EQ(swap_target(&targets, message, sizeof message), 0) << message;
    // The swap has already moved the old folder aside, so this write makes a new one at the same
    // place, with other text to tell the two apart.
    temp.write("game/_forever_/Interface/AddOns/Duskmoor/Duskmoor.toc", "again");
    EXPECT_EQ(verify_target(&context, ops, flavour().c_str(), &targets, message, sizeof message), 1);
    EXPECT_STREQ(message, "the old Duskmoor folder is still there");
    // The rollback removes the folder that came back and puts the old stand-in in its place.
    roll_back_targets(&targets, lw::LogSink{});
    // The original text, not "again", shows that the old folder itself came back.
    EXPECT_EQ(lw::test::TempFolder::read(flavour() + "/Interface/AddOns/Duskmoor/Duskmoor.toc"),
              test::toc_text("0.1", true));
}

// The rollback moves back every entry of the old staging folder and removes the folder only when
// all came back: an entry it cannot name as a path (not UTF-8) is kept there and named in the log.
TEST_F(StepsTest, ARollbackKeepsWhatItCannotMoveBack) {
    char message[512] = {};
    const StepContext context{"2.0.0", nullptr};
    const Tree before = test::tree_of(flavour());
    ASSERT_EQ(stage_target(&context, ops, flavour().c_str(), "abc3", &targets, message, sizeof message), 0);
    ASSERT_EQ(swap_target(&targets, message, sizeof message), 0) << message;
    // Copied before the rollback, as both the expected log line and the final read need this path.
    const std::string old = targets.items[0].old_staging;
    // The byte 0xff cannot occur in UTF-8. The folder is added after the swap, so it sits among
    // the entries that the rollback tries to move back.
    temp.write("game/_forever_/Interface/AddOns/.lanternway-old-abc3/odd\xff/x.lua", "kept\n");
    roll_back_targets(&targets, lw::LogSink{&log, [](void* user, const char* text) {
                                                static_cast<std::vector<std::string>*>(user)->push_back(text);
                                            }});
    EXPECT_EQ(log,
              std::vector<std::string>{"  could not move back odd\xff: it is kept in " + old + " (and in the backup)"});
    EXPECT_EQ(lw::test::TempFolder::read(old + "/odd\xff/x.lua"), "kept\n");
    Tree now = test::tree_of(flavour());
    // What was kept is expected to remain, so its entries are taken out before the trees are
    // compared. erase returns the next entry, which keeps the iterator valid.
    for (auto it = now.begin(); it != now.end();) {
        it = it->first.starts_with("Interface/AddOns/.lanternway-old-abc3") ? now.erase(it) : std::next(it);
    }
    EXPECT_EQ(now, before);
}

// The game finds "duskmoor/duskmoor.toc" or "duskmoor/ui" as well as the exact names.
TEST(InstallSteps, StandInChecksFindNamesInAnyLetterCase) {
    lw::test::TempFolder temp;
    const struct {
        std::vector<std::pair<std::string, std::string>> files;  // below f/interface/addons
        int state;
    } cases[] = {
        {{{"duskmoor/duskmoor.toc", test::toc_text("1", true)}}, duskmoor_stand_in},
        {{{"DUSKMOOR/Duskmoor.TOC", test::toc_text("1", true)}}, duskmoor_stand_in},
        {{{"duskmoor/duskmoor.toc", test::toc_text("1", true)}, {"duskmoor/ui/x.lua", ""}}, duskmoor_real},
        {{{"Duskmoor/Duskmoor.toc", test::toc_text("1", true)}, {"Duskmoor/engine/x.lua", ""}}, duskmoor_real},
        {{{"duskmoor/duskmoor.toc", test::toc_text("1")}}, duskmoor_real},
        {{{"duskmoorx/duskmoor.toc", test::toc_text("1", true)}}, duskmoor_absent},
    };
    for (const auto& c : cases) {
        // On a file system that tells letter case apart, "DUSKMOOR" and "duskmoor" could exist
        // side by side, so a folder left by the row before could answer for this one.
        std::filesystem::remove_all(temp.at("f"));
        temp.make_dir("f/interface/addons");
        for (const auto& [path, text] : c.files)
            temp.write("f/interface/addons/" + path, text);
        EXPECT_EQ(duskmoor_state(temp.at("f").c_str()), c.state) << c.files.front().first;
    }
}

TEST(InstallSteps, AddOnsFolderChecks) {
    lw::test::TempFolder temp;
    EXPECT_TRUE(can_write_folder(temp.path().c_str()));
    EXPECT_TRUE(test::names_in(temp.path()).empty()) << "the write test leaves nothing behind";
    EXPECT_FALSE(can_write_folder(temp.at("missing").c_str()));
    for (const char* name : {"Lanternway_Data", "lanternway_data", "CORVANESUITE_DATA", "CorvaneSuite_Data"})
        EXPECT_TRUE(is_data_folder(name)) << name;
    // Neither a longer name nor a shorter one will do: the whole name has to match, and only its
    // letter case is free.
    for (const char* name : {"Lanternway_Data2", "CorvaneSuite", "Lanternway", "CorvaneSuite_Dat", ""})
        EXPECT_FALSE(is_data_folder(name)) << name;
    temp.make_dir("f/Interface/AddOns");
    EXPECT_EQ(duskmoor_state(temp.at("f").c_str()), duskmoor_absent);
    // A plain file called Duskmoor carries no mark, so it counts as real and not as absent.
    temp.write("f/Interface/AddOns/Duskmoor", "a file of that name");
    EXPECT_EQ(duskmoor_state(temp.at("f").c_str()), duskmoor_real);
    // The file has to go first, since a folder of the same name cannot be made while it is there.
    std::filesystem::remove(temp.at("f/Interface/AddOns/Duskmoor"));
    temp.write("f/Interface/AddOns/Duskmoor/Duskmoor.toc", test::toc_text("1", true));
    EXPECT_EQ(duskmoor_state(temp.at("f").c_str()), duskmoor_stand_in);
    temp.write("f/Interface/AddOns/Duskmoor/UI/x.lua", "");
    EXPECT_EQ(duskmoor_state(temp.at("f").c_str()), duskmoor_real);
}

}  // namespace
}  // namespace lw
