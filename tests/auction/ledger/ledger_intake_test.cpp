/*
 * Takes auction records from the game's saved files into the ledger and checks what lands on disk:
 * an index of characters with their counts, and numbered part stores with their entries. A part
 * holds four entries of a kind unless a test sets another size. An intake writes the changed parts
 * first and the index last, so the index does not count entries that are not stored yet. Tests
 * mostly take in accounts, change the records, take them in again and compare files or replaced
 * stores. Others add write faults, indexes that must be left alone, and two processes at once.
 */
#include "auction/ledger/ledger_intake.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "auction/ledger/entry_texts.h"
#include "core/luatext/lua_reader.h"
#include "tests/auction/ledger/ledger_world.h"
#include "tests/support/child_processes.h"
#include "tests/support/ci.h"

namespace lw {
namespace {

using test::AuctionRecord;
using test::FsOp;
using test::LedgerWorld;
using test::sale;

// The common start of the messages about a failed save. The reason follows it, and some tests
// compare only this start.
const std::string saved_not_written = "Corvane Hub's auction ledger could not be saved: ";

// Sales ten seconds apart, oldest first, so that no two share a second: three from 1'700'000'000
// end at 1'700'000'020.
std::vector<std::string> sales(long long from, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.push_back(sale(from + 10 * i));
    return out;
}

// Two accounts of WoW Forever with several characters (one name on both accounts) and one account
// of Classic Era.
struct Accounts {
    AuctionRecord mira{"Stormrage", "Mira"};
    AuctionRecord zed{"Stormrage", "Zed"};
    AuctionRecord bo{"Ashfall", "Bo"};
    AuctionRecord mira2{"Stormrage", "Mira"};
    AuctionRecord old{"Whitemane", "Old"};

    Accounts() {
        mira.sold = sales(1'700'000'000, 3);
        mira.bought = {"1699990000,2770,20,600,Seller,a,,Copper Ore"};
        mira.unsold = {"1699995000,2840,5,300,c,15,,Copper Bar"};
        // The second text has no readable time, so the intake has to drop it and the index keeps
        // one listing.
        mira.listed = {"1700000150,2840,10,55,0,0,0,,Copper Bar", "no listing"};
        zed.sold = sales(1'700'100'000, 3);
        zed.faction = "Alliance";
        bo.bought = {"1699990000,2770,1,60,S,a,,Ore", "1699990100,2770,1,60,S,a,,Ore"};
        mira2.sold = sales(1'700'200'000, 1);
        old.sold = sales(1'600'000'000, 1);
        old.unsold = {"1600000500,2840,5,300,x,15,,Copper Bar"};
    }

    // The order matters: in an empty ledger the characters are numbered as they are met, so Mira,
    // Zed and Bo get 1 to 3, the second Mira 4 and Old 5.
    void write(const LedgerWorld& w) const {
        w.write_account("_forever_", "ACC1", {mira, zed, bo});
        w.write_account("_forever_", "ACC2", {mira2});
        w.write_account("_classic_era_", "ACC1", {old});
    }
};

// Takes in both installs, Forever first, and expects success without a message or a skipped file.
// Tests that write only Forever files use it too, so an install without saved files must also
// count as success.
void take_in(LedgerWorld& w) {
    for (const WowFlavor& install : {w.forever(), w.classic()}) {
        const LedgerMergeOutcome outcome = w.ledger.merge_flavor_auctions(install);
        EXPECT_EQ(outcome.ok, 1) << outcome.message;
        EXPECT_EQ(outcome.message, "");
        EXPECT_TRUE(outcome.passed_over.empty());
    }
}

// The part of an index entry that whole-list comparisons use. Faction, time seen and listings are
// not in it and need checks of their own.
struct Counts {
    std::int64_t n;
    std::string flavor;
    std::string account;
    std::string realm;
    std::string character;
    std::uint64_t parts;
    std::int64_t sold, bought, unsold;
    bool operator==(const Counts&) const = default;
};

std::vector<Counts> counts(const std::vector<LedgerCharacter>& characters) {
    std::vector<Counts> out;
    for (const LedgerCharacter& c : characters)
        out.push_back({c.n, c.id.flavor, c.id.account, c.id.realm, c.id.name, c.parts, c.sold, c.bought, c.unsold});
    return out;
}

// Prints entries again so that they can be compared with the texts put into the saved files. This
// works because those texts are canonical; others would come out changed.
std::vector<std::string> texts_of(const std::vector<LedgerEntry>& entries) {
    std::vector<std::string> out;
    for (const LedgerEntry& e : entries)
        out.push_back(entry_text(e));
    return out;
}

TEST(LedgerIntake, TheFirstIntakeWritesEachCharactersPartsAndThenTheIndex) {
    LedgerWorld w;
    const Accounts a;
    a.write(w);
    // Recording starts once the saved files are in place, so that the list below shows the stores
    // the intake itself replaced.
    w.fs.record_calls(true);
    take_in(w);
    // The index is replaced once per account, after the parts of that account's characters. The
    // other order could leave an index that counts a part which does not exist.
    EXPECT_EQ(w.replaced_stores(),
              (std::vector<std::string>{"auction-ledger-c1-p0.lua", "auction-ledger-c2-p0.lua",
                                        "auction-ledger-c3-p0.lua", "auction-ledger.lua", "auction-ledger-c4-p0.lua",
                                        "auction-ledger.lua", "auction-ledger-c5-p0.lua", "auction-ledger.lua"}));
    const std::vector<LedgerCharacter> index = w.index();
    // Mira has five entries but one part, because the limit of four counts each kind separately.
    // The name appears under 1 and 4, since the account belongs to a character's identity.
    EXPECT_EQ(counts(index), (std::vector<Counts>{{1, "_forever_", "ACC1", "Stormrage", "Mira", 1, 3, 1, 1},
                                                  {2, "_forever_", "ACC1", "Stormrage", "Zed", 1, 3, 0, 0},
                                                  {3, "_forever_", "ACC1", "Ashfall", "Bo", 1, 0, 2, 0},
                                                  {4, "_forever_", "ACC2", "Stormrage", "Mira", 1, 1, 0, 0},
                                                  {5, "_classic_era_", "ACC1", "Whitemane", "Old", 1, 1, 0, 1}}));
    EXPECT_EQ(index[0].listed, (std::vector<std::string>{"1700000150,2840,10,55,0,0,0,,Copper Bar"}));
    EXPECT_EQ(index[0].faction, "Horde");
    EXPECT_EQ(index[1].faction, "Alliance");
    EXPECT_EQ(index[0].seen, 1'700'000'000);
    EXPECT_EQ(w.part_texts(1, 0, "sold"), a.mira.sold);
    EXPECT_EQ(w.part_texts(1, 0, "unsold"), a.mira.unsold);

    // Starts at -1 so that the 0 expected below must have been set by the read.
    int status = -1;
    const std::vector<AuctionCharacter> ledger = read_auction_ledger(w.ledger, &status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(ledger.size(), 5u);
    EXPECT_EQ(texts_of(ledger[0].sold), a.mira.sold);
    EXPECT_EQ(texts_of(ledger[0].bought), a.mira.bought);
    ASSERT_EQ(ledger[0].listed.size(), 1u);
    EXPECT_EQ(ledger[0].listed[0].price, 55);
    EXPECT_EQ(texts_of(ledger[4].unsold), a.old.unsold);
}

TEST(LedgerIntake, TheSameFilesAgainWriteNothing) {
    LedgerWorld w;
    Accounts().write(w);
    take_in(w);
    const auto before = w.files();
    w.fs.record_calls(true);
    take_in(w);
    EXPECT_EQ(w.files(), before);
    // Equal files alone would not reveal a store rewritten with the same bytes, so the calls are
    // searched for writes and renames as well.
    for (const test::FaultyFileSystem::Call& call : w.fs.recorded()) {
        EXPECT_NE(call.op, FsOp::write_new_file) << call.path;
        EXPECT_NE(call.op, FsOp::rename) << call.path;
    }
    // Without this, an empty recording would let the loop above pass having checked nothing. An
    // intake that changes nothing still has to read.
    EXPECT_FALSE(w.fs.recorded().empty());
}

TEST(LedgerIntake, OneNewSaleRewritesOnlyTheLastPartAndThenTheIndex) {
    LedgerWorld w;
    Accounts a;
    a.mira.sold = sales(1'700'000'000, 6);  // parts of 4: part 0 full, part 1 holds two
    a.write(w);
    take_in(w);
    const auto before = w.files();
    a.mira.sold.push_back(sale(1'700'000'100));
    a.write(w);
    w.fs.record_calls(true);
    take_in(w);
    EXPECT_EQ(w.replaced_stores(), (std::vector<std::string>{"auction-ledger-c1-p1.lua", "auction-ledger.lua"}));
    const auto after = w.files();
    EXPECT_EQ(after.at("auction-ledger-c1-p0.lua"), before.at("auction-ledger-c1-p0.lua"));
    EXPECT_EQ(after.at("auction-ledger-c2-p0.lua"), before.at("auction-ledger-c2-p0.lua"));
    EXPECT_EQ(w.index()[0].sold, 7);
    // Part 1 starts at the fifth sale, hence the offset of 4, and now holds the fifth to the
    // seventh.
    EXPECT_EQ(w.part_texts(1, 1, "sold"), std::vector<std::string>(a.mira.sold.begin() + 4, a.mira.sold.end()));
}

TEST(LedgerIntake, ACompletedSaleRewritesItsPartAndThoseAfterIt) {
    LedgerWorld w;
    Accounts a;
    a.mira.sold = sales(1'700'000'000, 6);
    a.mira.sold[1] = sale(1'700'000'010, 0);  // pending
    a.write(w);
    take_in(w);
    const auto before = w.files();
    // The same sale, now with its money. It replaces the pending one in place, so the count stays
    // at 6. It sits in part 0, yet part 1 is written again too, as writing runs from the first
    // changed part to the last.
    a.mira.sold[1] = sale(1'700'000'010, 95);
    a.write(w);
    w.fs.record_calls(true);
    take_in(w);
    // The counts did not change, so the index stays as it was.
    EXPECT_EQ(w.replaced_stores(), (std::vector<std::string>{"auction-ledger-c1-p0.lua", "auction-ledger-c1-p1.lua"}));
    EXPECT_EQ(w.files().at("auction-ledger.lua"), before.at("auction-ledger.lua"));
    EXPECT_EQ(w.part_texts(1, 0, "sold")[1], sale(1'700'000'010, 95));
    EXPECT_EQ(w.index()[0].sold, 6);
}

TEST(LedgerIntake, OneMoreThanAPartMakesASecondPart) {
    // At the real size: 20,000 sales fill one part; one more starts a second, written as new.
    LedgerWorld w;
    // Replaces the small part size that the other tests work with.
    w.ledger.entries_per_part = ledger_entries_per_part;
    AuctionRecord mira{"Stormrage", "Mira"};
    mira.sold = sales(1'000'000'000, 20'000);
    w.write_account("_forever_", "ACC1", {mira});
    EXPECT_EQ(w.ledger.merge_flavor_auctions(w.forever()).ok, 1);
    // A part that is exactly full must not open an empty second one.
    EXPECT_EQ(w.index()[0].parts, 1u);
    const auto before = w.files();
    mira.sold.push_back(sale(1'800'000'000));
    w.write_account("_forever_", "ACC1", {mira});
    w.fs.record_calls(true);
    EXPECT_EQ(w.ledger.merge_flavor_auctions(w.forever()).ok, 1);
    EXPECT_EQ(w.replaced_stores(), (std::vector<std::string>{"auction-ledger-c1-p1.lua", "auction-ledger.lua"}));
    EXPECT_EQ(w.files().at("auction-ledger-c1-p0.lua"), before.at("auction-ledger-c1-p0.lua"));
    EXPECT_EQ(w.index()[0].parts, 2u);
    EXPECT_EQ(w.index()[0].sold, 20'001);
    EXPECT_EQ(w.part_texts(1, 1, "sold"), std::vector<std::string>{sale(1'800'000'000)});
    EXPECT_EQ(w.part_texts(1, 1, "bought"), std::vector<std::string>{});
}

TEST(LedgerIntake, OneSaleReportedByTwoSourcesIsKeptOnce) {
    LedgerWorld w;
    AuctionRecord mira{"Stormrage", "Mira"};
    // The auction house's record comes first, with the buyer but with a net of 0.
    mira.sold = {sale(1'700'000'000, 0, "a", "Buyer")};
    w.write_account("_forever_", "ACC1", {mira});
    take_in(w);
    // The mail brings the money, without the buyer.
    mira.sold = {sale(1'700'000'000, 95, "m", "")};
    w.write_account("_forever_", "ACC1", {mira});
    take_in(w);
    // The two reports are merged field by field: the net of 95 and the source m come from the
    // mail, while the buyer stays because the mail's is empty.
    EXPECT_EQ(w.part_texts(1, 0, "sold"), std::vector<std::string>{sale(1'700'000'000, 95, "m", "Buyer")});
    // The auction house's record after the mail's changes nothing.
    const auto before = w.files();
    // Both the other net and the other buyer are ignored once the mail's record is stored, and no
    // store changes by a byte.
    mira.sold = {sale(1'700'000'000, 90, "a", "Other")};
    w.write_account("_forever_", "ACC1", {mira});
    take_in(w);
    EXPECT_EQ(w.files(), before);
    EXPECT_EQ(w.index()[0].sold, 1);
}

TEST(LedgerIntake, TwoSalesOfOneSecondReportedInAnotherOrderAreNotTakenTwice) {
    LedgerWorld w;
    AuctionRecord mira{"Stormrage", "Mira"};
    // The first two share their second, item and buyer but differ in quantity and money, so they
    // are two sales and not two reports of one.
    mira.sold = {"1700000000,2840,1,100,95,B,a,,Bar", "1700000000,2840,2,200,190,B,a,,Bar", sale(1'700'000'100)};
    w.write_account("_forever_", "ACC1", {mira});
    take_in(w);
    const auto before = w.files();
    // After the swap neither sale is where the ledger has it. Matching by position alone would
    // take them for new ones and raise the count above 3.
    std::swap(mira.sold[0], mira.sold[1]);
    w.write_account("_forever_", "ACC1", {mira});
    take_in(w);
    EXPECT_EQ(w.files(), before);
    EXPECT_EQ(w.index()[0].sold, 3);
}

TEST(LedgerIntake, AnOlderReportAddsEntriesButKeepsTheListings) {
    LedgerWorld w;
    AuctionRecord mira{"Stormrage", "Mira"};
    mira.sold = sales(1'700'000'000, 1);
    mira.listed = {"1700000150,2840,10,55,0,0,0,,Copper Bar"};
    mira.seen = 2'000;
    w.write_account("_forever_", "ACC1", {mira});
    take_in(w);
    mira.sold.push_back(sale(1'700'000'500));
    mira.listed.clear();
    mira.faction = "Alliance";
    // Older than the stored 2,000. The new sale is added all the same, because entries accumulate,
    // but listings and faction describe one moment, and the stored moment is the later one.
    mira.seen = 1'000;
    w.write_account("_forever_", "ACC1", {mira});
    take_in(w);
    const LedgerCharacter stored = w.index()[0];
    EXPECT_EQ(stored.sold, 2);
    EXPECT_EQ(stored.listed.size(), 1u);
    EXPECT_EQ(stored.faction, "Horde");
    EXPECT_EQ(stored.seen, 2'000);
    // A newer one replaces them, also with no listings at all.
    mira.seen = 3'000;
    // The record still has the cleared listings and the Alliance from before, so the later time
    // alone makes the difference.
    w.write_account("_forever_", "ACC1", {mira});
    take_in(w);
    EXPECT_TRUE(w.index()[0].listed.empty());
    EXPECT_EQ(w.index()[0].faction, "Alliance");
}

TEST(LedgerIntake, NamesThatFailTheChecksArePassedOver) {
    LedgerWorld w;
    // Names are checked character by character: one of 201 bytes and a realm with a control byte
    // are left out, while the rest of the account is taken in. An empty realm is allowed.
    AuctionRecord long_name{"Stormrage", std::string(201, 'x')};
    long_name.sold = sales(1'700'000'000, 1);
    AuctionRecord bad_realm{"Storm\x01rage", "Mira"};
    bad_realm.sold = sales(1'700'000'000, 1);
    AuctionRecord no_realm{"", "Mira"};
    no_realm.sold = sales(1'700'000'000, 1);
    w.write_account("_forever_", "ACC1", {long_name, bad_realm, no_realm});
    take_in(w);
    // The characters left out use up no number, so the accepted one gets 1. They are not reported
    // in passed_over either, which take_in expects to be empty.
    EXPECT_EQ(counts(w.index()), (std::vector<Counts>{{1, "_forever_", "ACC1", "", "Mira", 1, 1, 0, 0}}));
}

TEST(LedgerIntake, ASavedFileCutShortIsPassedOverAndNamed) {
    LedgerWorld w;
    Accounts().write(w);
    // Writes ACC1 again with Mira alone and keeps the path. Cut to half its size, the Lua text
    // then ends before it is complete.
    const std::string cut = w.write_account("_forever_", "ACC1", {Accounts().mira});
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) / 2);
    const LedgerMergeOutcome outcome = w.ledger.merge_flavor_auctions(w.forever());
    // An unreadable saved file does not fail the intake: ok stays 1, and the file is named with
    // its path, a colon and the reason.
    EXPECT_EQ(outcome.ok, 1);
    ASSERT_EQ(outcome.passed_over.size(), 1u);
    EXPECT_EQ(outcome.passed_over[0].substr(0, cut.size() + 2), cut + ": ");
    EXPECT_EQ(passed_over_sentence(outcome),
              "Corvane Hub could not read one saved file, so its auctions may be missing from the ledger: " +
                  outcome.passed_over[0] + ".");
    // The other account is taken in.
    EXPECT_EQ(counts(w.index()), (std::vector<Counts>{{1, "_forever_", "ACC2", "Stormrage", "Mira", 1, 1, 0, 0}}));
    EXPECT_EQ(passed_over_sentence(LedgerMergeOutcome{}), "");
}

TEST(LedgerIntake, AReadOnlyDataFolderLosesNothingAndSaysSo) {
    LedgerWorld w;
    Accounts a;
    a.write(w);
    take_in(w);
    const auto before = w.files();
    const std::vector<AuctionCharacter> stored = read_auction_ledger(w.ledger);
    a.mira.sold.push_back(sale(1'700'000'500));
    a.zed.sold.push_back(sale(1'700'100'500));
    a.write(w);
    {
        // The folder is held read-only for this block only, so that the intake after it can write
        // again.
        test::ReadOnlyFolder hold(w.data());
        // Where the system does not enforce the protection, the test would prove nothing and is
        // skipped. Under CI it fails instead, so the check cannot drop out unnoticed.
        if (!hold.held()) {
            if (::lw::test::running_under_ci()) FAIL() << "cannot make a folder read-only here (CI)";
            GTEST_SKIP() << "cannot make a folder read-only here";
        }
        const LedgerMergeOutcome outcome = w.ledger.merge_flavor_auctions(w.forever());
        EXPECT_EQ(outcome.ok, 0);
        EXPECT_EQ(outcome.message.substr(0, saved_not_written.size()), saved_not_written) << outcome.message;
    }
    EXPECT_EQ(w.files(), before);
    EXPECT_EQ(read_auction_ledger(w.ledger), stored);
    // Nothing has to be remembered from the failed attempt: the new sales are still in the saved
    // files, so the next intake finds them and both characters go from three to four.
    take_in(w);
    EXPECT_EQ(w.index()[0].sold, 4);
    EXPECT_EQ(w.index()[1].sold, 4);
}

TEST(LedgerIntake, APartThatCannotBeWrittenFailsTheIntakeAndKeepsTheOldCounts) {
    LedgerWorld w;
    Accounts a;
    // Exactly one full part, so a fifth sale needs a new store, and that is the one made to fail.
    a.mira.sold = sales(1'700'000'000, 4);
    a.write(w);
    take_in(w);
    a.mira.sold.push_back(sale(1'700'000'500));  // needs part 1
    a.zed.sold.push_back(sale(1'700'100'500));
    a.write(w);
    // The name limits the fault to Mira's second part. Zed's part and the index can still be
    // written.
    w.fs.fail_from(FsOp::write_new_file, 1, "auction-ledger-c1-p1");
    const LedgerMergeOutcome outcome = w.ledger.merge_flavor_auctions(w.forever());
    EXPECT_EQ(outcome.ok, 0);
    EXPECT_EQ(outcome.message, saved_not_written + "the new file could not be written; the old one is untouched");
    // Mira keeps what the index said; Zed, whose part could be written, is recorded.
    EXPECT_EQ(w.index()[0].sold, 4);
    // An index that said two parts here would point to a store that was never written.
    EXPECT_EQ(w.index()[0].parts, 1u);
    EXPECT_EQ(w.index()[1].sold, 4);
    EXPECT_EQ(read_auction_ledger(w.ledger)[0].sold.size(), 4u);
    w.fs.clear_faults();
    // With the fault gone, the same saved files are enough to bring in the missing sale, and no
    // sale is stored twice.
    take_in(w);
    EXPECT_EQ(w.index()[0].sold, 5);
    EXPECT_EQ(texts_of(read_auction_ledger(w.ledger)[0].sold), a.mira.sold);
}

TEST(LedgerIntake, AnIndexThatCannotBeWrittenLeavesTheOldOneAndIsMendedLater) {
    LedgerWorld w;
    Accounts a;
    a.mira.sold = sales(1'700'000'000, 4);
    a.write(w);
    take_in(w);
    const std::vector<AuctionCharacter> stored = read_auction_ledger(w.ledger);
    a.mira.sold.push_back(sale(1'700'000'500));
    a.write(w);
    // This text occurs in the path of the index but not in that of a part, where auction-ledger is
    // followed by a character and part number.
    w.fs.fail_from(FsOp::write_new_file, 1, "/auction-ledger.lua");
    const LedgerMergeOutcome outcome = w.ledger.merge_flavor_auctions(w.forever());
    EXPECT_EQ(outcome.ok, 0);
    EXPECT_EQ(outcome.message.substr(0, saved_not_written.size()), saved_not_written);
    // The new part is there, but the index does not count it yet.
    EXPECT_TRUE(std::filesystem::exists(w.store_path("auction-ledger-c1-p1")));
    // Reading goes by what the index counts, so the fifth sale in the new part stays unseen and
    // the result equals the one from before. The next intake writes the index and makes it count.
    EXPECT_EQ(read_auction_ledger(w.ledger), stored);
    w.fs.clear_faults();
    take_in(w);
    EXPECT_EQ(w.index()[0].parts, 2u);
    EXPECT_EQ(texts_of(read_auction_ledger(w.ledger)[0].sold), a.mira.sold);
}

TEST(LedgerIntake, ALedgerOfANewerProgramIsLeftAlone) {
    LedgerWorld w;
    Accounts().write(w);
    w.temp.write("data/auction-ledger.lua", "CorvaneHubData = { format = 2 }\n");
    const auto before = w.files();
    const LedgerMergeOutcome outcome = w.ledger.merge_flavor_auctions(w.forever());
    EXPECT_EQ(outcome.ok, 0);
    EXPECT_EQ(outcome.message,
              "Corvane Hub's auction ledger was written by a newer Corvane Hub; it was left as it is.");
    EXPECT_EQ(w.files(), before);
    // An account without auction records is no failure.
    w.temp.write("game/_forever_/WTF/Account/ACC1/SavedVariables/CorvaneSuite.lua", "CorvaneSuiteAuctionDB = {}\n");
    w.temp.write("game/_forever_/WTF/Account/ACC2/SavedVariables/CorvaneSuite.lua", "X = 1\n");
    // With no records to store, the newer ledger is no obstacle: an empty table and a file without
    // the variable both count as success.
    EXPECT_EQ(w.ledger.merge_flavor_auctions(w.forever()).ok, 1);
}

// An index whose numbers could put two characters on one series of part stores is never written
// over: not the index, not a part.
TEST(LedgerIntake, AnIndexWithANumberThatCouldBeSharedIsLeftByteForByte) {
    // Whole numbers stay distinct in a double only up to 9007199254740991; the next one,
    // 9007199254740992, is also what 9007199254740993 rounds to. 1e999 is beyond the range of a
    // double, and the last case, 1, is simply Zed's own number again.
    for (const std::string n :
         {"1.5", "-1", "9007199254740992", "9007199254740994", "nan", "-nan", "inf", "'nan'", "1e999", "-1e999", "1"}) {
        SCOPED_TRACE(n);
        LedgerWorld w;
        Accounts().write(w);
        // Mira is in the files; with her number cut to 1 she would share the parts of Zed.
        w.temp.write("data/auction-ledger.lua",
                     "CorvaneHubData = { format = 1, chars = {\n"
                     "  { n = 1, flavor = '_forever_', account = 'ACC1', realm = 'Stormrage', character = 'Zed',"
                     " parts = 1, sold = 1 },\n"
                     "  { n = " +
                         n +
                         ", flavor = '_forever_', account = 'ACC1', realm = 'Stormrage',"
                         " character = 'Mira', parts = 1, sold = 1 },\n"
                         "} }\n");
        w.temp.write("data/auction-ledger-c1-p0.lua", "CorvaneHubData = { format = 1, sold = { '" +
                                                          sale(1'700'100'000) + "' }, bought = {}, unsold = {} }\n");
        const auto before = w.files();
        const LedgerMergeOutcome outcome = w.ledger.merge_flavor_auctions(w.forever());
        EXPECT_EQ(outcome.ok, 0);
        EXPECT_EQ(outcome.message, "Corvane Hub's auction ledger has an entry it cannot place; it was left as it is.");
        EXPECT_EQ(w.files(), before);
    }
}

// The last number the index keeps apart is taken; a character after it is not, and nothing is
// written that could not be read back.
TEST(LedgerIntake, NoNumberIsGivenPastTheLastOneKeptApart) {
    LedgerWorld w;
    Accounts().write(w);
    // The largest number that is still kept apart, 2 to the power of 53 less 1. It is accepted
    // when read, but the next character would need one more, so the intake stops.
    w.temp.write("data/auction-ledger.lua",
                 "CorvaneHubData = { format = 1, chars = { { n = 9007199254740991, flavor = '_forever_',"
                 " account = 'ACC9', realm = 'Ash', character = 'Last' } } }\n");
    const auto before = w.files();
    const LedgerMergeOutcome outcome = w.ledger.merge_flavor_auctions(w.forever());
    EXPECT_EQ(outcome.ok, 0);
    EXPECT_EQ(outcome.message, saved_not_written + "it has no number left for another character");
    // The parts are unchanged too, so no entries were stored for a character that could not get a
    // number.
    EXPECT_EQ(w.files(), before);
    ASSERT_EQ(w.index().size(), 1u);
    EXPECT_EQ(w.index()[0].n, ledger_number_max);
}

TEST(LedgerIntake, OnlyAccountFilesOfKnownNamesAreTakenIn) {
    LedgerWorld w;
    // Each refused file differs from an accepted one in a single respect: this one has 1 in the
    // fourth place and names a character, the legacy one has true in the third.
    SavedVarsFile per_character{w.forever().folder, Flavor::forever, false, 1, "ACC1", "Ash", "Bo"};
    EXPECT_EQ(read_account_auctions(w.ledger, per_character).message, "not an account's Corvane Zovor saved file");
    SavedVarsFile legacy{w.forever().folder, Flavor::forever, true, 0, "ACC1", "", ""};
    EXPECT_EQ(read_account_auctions(w.ledger, legacy).message, "not an account's Corvane Zovor saved file");
    // An account file that does not exist is not an error, as there is simply nothing to take in.
    SavedVarsFile missing{w.forever().folder, Flavor::forever, false, 0, "ACC9", "", ""};
    EXPECT_EQ(read_account_auctions(w.ledger, missing).ok, 1);
    const Value db = value_from_table({});
    // A bad flavor or account fails the whole call, because it applies to each character in the
    // file. A bad character name only costs that character.
    for (const auto& [flavor, account] : std::vector<std::pair<std::string, std::string>>{
             {"", "ACC"}, {"_forever_", ""}, {"_forever_", std::string(201, 'a')}, {"_forever_", "A\tB"}}) {
        const LedgerMergeOutcome outcome = merge_account_auctions(w.ledger, db, flavor, account);
        EXPECT_EQ(outcome.ok, 0);
        EXPECT_EQ(outcome.message, "not a game version or an account Corvane Hub knows");
    }
    // An empty database under valid names succeeds but creates no store, not even an index.
    EXPECT_EQ(merge_account_auctions(w.ledger, db, "_forever_", "ACC").ok, 1);
    EXPECT_TRUE(w.files().empty());
}

// The window and the background instance taking in sales at once: each new character gets a
// number of its own and the index keeps every one, as the intake holds the ledger's guard from
// its load to its last save.
TEST(LedgerIntake, TwoProcessesTakingInAtOnceLoseNoCharacter) {
    LedgerWorld w;
    // Gives merge_account_auctions the parsed Lua value directly, without a saved file. If the
    // text does not parse, the result is an empty Value, since there may be no first assignment to
    // take.
    const auto db_of = [](const AuctionRecord& record) {
        LuaParseResult parsed = parse_lua_text("DB = " + test::auction_db_text({record}), lua_file_limits);
        return parsed.ok() ? parsed.assignments.at(0).value : Value();
    };
    AuctionRecord seed{"Stormrage", "Seed"};
    seed.sold = sales(1'700'000'000, 1);
    // Puts an index on disk before the children start. This character is the 1 in the expected
    // size below.
    ASSERT_EQ(merge_account_auctions(w.ledger, db_of(seed), "_forever_", "ACC0").ok, 1);

    constexpr int per_process = 25;
    // The body runs in other processes, where a failed expectation would not reach this test, so
    // each child reports through its return value.
    const int done = test::run_in_child_processes(2, [&](int index) {
        for (int i = 0; i < per_process; ++i) {
            // Process and round make each name unique, such as C1x7 under ACC2, so each merge
            // needs a new number and has to change the index.
            AuctionRecord record{"Stormrage", "C" + std::to_string(index) + "x" + std::to_string(i)};
            record.sold = sales(1'700'000'000 + i, 1);
            const std::string account = "ACC" + std::to_string(index + 1);
            if (merge_account_auctions(w.ledger, db_of(record), "_forever_", account).ok != 1) return false;
        }
        return true;
    });
    EXPECT_EQ(done, 2);
    const std::vector<LedgerCharacter> index = w.index();
    // The seed and 25 characters from each of the two processes make 51. A lost update of the
    // index would leave fewer.
    EXPECT_EQ(index.size(), static_cast<std::size_t>(1 + 2 * per_process));
    std::set<std::int64_t> numbers;
    for (const LedgerCharacter& c : index) {
        numbers.insert(c.n);
        EXPECT_EQ(c.sold, 1) << c.id.name;
    }
    // A set holds each number once, so equal sizes mean that no two characters share a number, and
    // thus no two share a series of parts.
    EXPECT_EQ(numbers.size(), index.size());
}

}  // namespace
}  // namespace lw
