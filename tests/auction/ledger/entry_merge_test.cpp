/*
 * Checks how newly reported ledger entries are merged into the stored list of entry texts.
 * same_ledger_event decides whether two entries describe one event, merge_entries combines such a
 * pair, and merge_entry_texts applies both to a whole list. Stored entries keep their places,
 * unmatched reports are appended, and first_changed gives the index from which the stored list
 * differs. It equals the list's size when nothing changed.
 */
#include "auction/ledger/entry_merge.h"

#include <gtest/gtest.h>

#include "auction/ledger/entry_texts.h"

namespace lw {
namespace {

// Uses EXPECT_TRUE because gtest's ASSERT macros need a function returning void. A bad text
// therefore fails the test but still returns an entry.
LedgerEntry parsed(std::int32_t kind, std::string_view text) {
    const ParsedEntry p = parse_entry_text(kind, text);
    EXPECT_TRUE(p.valid) << text;
    return p.entry;
}

struct MergeRun {
    std::vector<std::string> stored;
    std::size_t first_changed = 0;
};

// Takes the stored list by value, so the caller's copy remains for comparison. The odd start value
// 12345 shows up in a test if the merge leaves first_changed unset.
MergeRun merge(std::int32_t kind, std::vector<std::string> stored, const std::vector<std::string_view>& incoming) {
    MergeRun run{std::move(stored), 12345};
    merge_entry_texts(kind, incoming, run.stored, run.first_changed);
    return run;
}

TEST(EntryMerge, SameEvent) {
    struct Case {
        std::int32_t kind;
        std::string a;
        std::string b;
        bool same;
    };
    // Kind, time, item and quantity identify an event, and so does the link where both sides have
    // one; an item id of 0 or an empty link matches anything. Prices, the other party, the source
    // letter and the name may differ. For unsold entries the fifth field counts too, while the
    // sixth does not: 0 and 15 are still one event.
    const std::vector<Case> cases{
        {entry_sold, "10,5,2,100,0,,a,L,", "10,5,2,999,950,X,m,L,Other", true},
        {entry_sold, "10,0,2,100,0,,a,,", "10,5,2,100,0,,a,L,", true},  // id and link missing on one side
        {entry_sold, "10,5,2,100", "10,6,2,100", false},
        {entry_sold, "10,5,2,100", "11,5,2,100", false},
        {entry_sold, "10,5,2,100", "10,5,3,100", false},
        {entry_sold, "10,5,2,100,0,,,L1,", "10,5,2,100,0,,,L2,", false},
        {entry_unsold, "10,5,2,100,c,0,,", "10,5,2,100,c,15,,", true},
        {entry_unsold, "10,5,2,100,c,0,,", "10,5,2,100,,0,,", false},
        {entry_bought, "10,5,2,100,S,a,,", "10,5,2,100,T,m,,", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(same_ledger_event(parsed(c.kind, c.a), parsed(c.kind, c.b)), c.same) << c.a << " / " << c.b;
        // The order of the two must not matter, so each pair is also compared the other way round.
        EXPECT_EQ(same_ledger_event(parsed(c.kind, c.b), parsed(c.kind, c.a)), c.same) << c.b << " / " << c.a;
    }
    EXPECT_FALSE(same_ledger_event(parsed(entry_sold, "10,5,2,100"), parsed(entry_bought, "10,5,2,100")));
}

TEST(EntryMerge, TheIncomingEntryWinsUnlessTheStoredOneCameFromTheMail) {
    struct Case {
        std::int32_t kind;
        std::string incoming;
        std::string stored;
        std::string merged;
    };
    // Fields are time, item, quantity, price and so on, with the source letter seventh in sales; m
    // marks the mail. An empty text or a 0 counts as a gap. In the fourth sale the incoming price
    // 120 wins over 100, but its net amount of 0 is filled with the stored 950. If both entries
    // come from the mail, the incoming one wins again, so 900 replaces 950.
    const std::vector<Case> cases{
        // A pending sale completed by a later report.
        {entry_sold, "10,5,2,100,950,Buyer,a,,Ore", "10,5,2,100,0,,a,,Ore", "10,5,2,100,950,Buyer,a,,Ore"},
        // Gaps of the preferred entry are filled from the other.
        {entry_sold, "10,0,2,100,950,,a,,", "10,5,2,100,0,Buyer,a,L,Ore", "10,5,2,100,950,Buyer,a,L,Ore"},
        // A pending report after the completed one takes its money back.
        {entry_sold, "10,5,2,0,0,,a,,", "10,5,2,100,950,,a,,", "10,5,2,100,950,,a,,"},
        {entry_sold, "10,5,2,120,0,,a,,", "10,5,2,100,950,,a,,", "10,5,2,120,950,,a,,"},
        // The mail's record is kept; only its empty fields are filled.
        {entry_sold, "10,5,2,100,900,Other,a,L,Ore", "10,5,2,100,950,,m,,", "10,5,2,100,950,Other,m,L,Ore"},
        {entry_sold, "10,5,2,100,900,,m,,", "10,5,2,100,950,,m,,", "10,5,2,100,900,,m,,"},
        {entry_bought, "10,5,2,100,Seller,a,,Ore", "10,5,2,90,,m,L,", "10,5,2,90,Seller,m,L,Ore"},
        {entry_unsold, "10,5,2,100,c,15,,", "10,5,2,100,c,0,L,Ore", "10,5,2,100,c,15,L,Ore"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(entry_text(merge_entries(parsed(c.kind, c.incoming), parsed(c.kind, c.stored))), c.merged)
            << c.incoming << " into " << c.stored;
}

TEST(EntryMerge, NothingNewChangesNothing) {
    const std::vector<std::string> stored{"10,5,1,100,95,B,a,,Ore", "20,5,1,100,95,B,a,,Ore"};
    const MergeRun run = merge(entry_sold, stored, {"10,5,1,100,95,B,a,,Ore", "20,5,1,100,95,B,a,,Ore"});
    EXPECT_EQ(run.stored, stored);
    // Two entries are stored, so 2 is one past the end: nothing has to be written again. An empty
    // list gives 0 for the same reason.
    EXPECT_EQ(run.first_changed, 2u);
    EXPECT_EQ(merge(entry_sold, stored, {}).first_changed, 2u);
    EXPECT_EQ(merge(entry_sold, {}, {}).first_changed, 0u);
}

TEST(EntryMerge, APendingSaleIsCompletedInPlace) {
    // Entry 0 is equal and stays, and entry 1 gains its net amount and buyer, so the first change
    // is at 1. Entry 2 is not in the report and is kept, because a report missing an entry does
    // not delete it.
    const MergeRun run = merge(entry_sold, {"10,5,1,100,95,B,a,,Ore", "20,5,1,100,0,,a,,Ore", "30,5,1,100,0,,a,,Ore"},
                               {"10,5,1,100,95,B,a,,Ore", "20,5,1,100,95,B,a,,Ore"});
    EXPECT_EQ(run.stored,
              (std::vector<std::string>{"10,5,1,100,95,B,a,,Ore", "20,5,1,100,95,B,a,,Ore", "30,5,1,100,0,,a,,Ore"}));
    EXPECT_EQ(run.first_changed, 1u);
}

TEST(EntryMerge, NewEntriesAreAppendedInCanonicalForm) {
    const MergeRun run =
        merge(entry_sold, {"10,5,1,100,95,B,a,,Ore"}, {"bad", "0,1,1", "10,5,1,100,95,B,a,,Ore", "0040,5,1,100,0,%2C"});
    EXPECT_EQ(run.stored, (std::vector<std::string>{"10,5,1,100,95,B,a,,Ore", "40,5,1,100,0,%2c,,,"}));
    EXPECT_EQ(run.first_changed, 1u);
}

TEST(EntryMerge, TwoSalesOfOneSecondStayTwo) {
    // Different quantities are different events; so are two equal reports of one second.
    for (const std::vector<std::string_view>& incoming :
         std::vector<std::vector<std::string_view>>{{"10,5,1,100", "10,5,2,100"}, {"10,5,1,100", "10,5,1,100"}}) {
        // An entry appended during a merge must not answer a later report of the same merge, or
        // the second of two equal sales would be lost.
        const MergeRun first = merge(entry_sold, {}, incoming);
        ASSERT_EQ(first.stored.size(), 2u);
        EXPECT_EQ(first.first_changed, 0u);
        // Repeating the report finds a stored partner for each entry, so the list does not grow.
        const MergeRun again = merge(entry_sold, first.stored, incoming);
        EXPECT_EQ(again.stored, first.stored);
        EXPECT_EQ(again.first_changed, 2u);
    }
}

TEST(EntryMerge, EntriesReportedInAnotherOrderAreNotKeptTwice) {
    const std::vector<std::string> stored{"10,5,1,100,0,,a,,", "10,5,2,100,0,,a,,", "20,6,1,50,0,,a,,"};
    // The two sales of second 10 come swapped, the second one now completed.
    const MergeRun run = merge(entry_sold, stored, {"10,5,2,100,0,,a,,", "10,5,1,100,90,B,a,,", "20,6,1,50,0,,a,,"});
    EXPECT_EQ(run.stored, (std::vector<std::string>{"10,5,1,100,90,B,a,,", "10,5,2,100,0,,a,,", "20,6,1,50,0,,a,,"}));
    EXPECT_EQ(run.first_changed, 0u);
    // The whole list in reverse changes nothing.
    const MergeRun reversed = merge(entry_sold, stored, {"20,6,1,50,0,,a,,", "10,5,2,100,0,,a,,", "10,5,1,100,0,,a,,"});
    EXPECT_EQ(reversed.stored, stored);
    EXPECT_EQ(reversed.first_changed, 3u);
    // One stored entry answers one report only: a second equal report behind the cursor is new.
    const MergeRun twice = merge(entry_sold, {"10,5,1,100,0,,a,,", "20,6,1,50,0,,a,,"},
                                 {"20,6,1,50,0,,a,,", "10,5,1,100,0,,a,,", "10,5,1,100,0,,a,,"});
    // Second 20 takes entry 1, the first report of second 10 takes entry 0, and the last one finds
    // no unused partner. It is appended at index 2, so the list need not be in order of time.
    EXPECT_EQ(twice.stored.size(), 3u);
    EXPECT_EQ(twice.first_changed, 2u);
}

TEST(EntryMerge, StoredTextsOfOtherEventsAreLeftAlone) {
    // Stored texts that cannot be read as entries match no report, not even one of the same
    // second, and are kept as they are. The new sale goes behind them at index 2.
    const MergeRun run = merge(entry_sold, {"10,junk", "x10"}, {"10,5,1,100,95,,a,,"});
    EXPECT_EQ(run.stored, (std::vector<std::string>{"10,junk", "x10", "10,5,1,100,95,,a,,"}));
    EXPECT_EQ(run.first_changed, 2u);
}

}  // namespace
}  // namespace lw
