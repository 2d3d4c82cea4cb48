// The ticket list: ticket numbers, statuses and install ids, the cleaning of server texts, the
// store format, and one flavour's tickets.

#include <gtest/gtest.h>

#include <string>

#include "reports/items/report_item.h"
#include "reports/tickets/ticket_list.h"
#include "tests/reports/reports_world.h"

namespace lw {
namespace {

using test::T;

// Covers the ticket list from its smallest checks up to the saved file: ticket numbers, status
// words, install ids and server text first, then the list turned into a table and back, then
// loading and saving through the store. The list maps a report id to its ticket entry, and
// selecting one flavour's tickets sorts by the numeric n, which is why this helper fills n from
// the ticket text. Reading back is forgiving field by field, but a file that cannot be parsed is
// reported as an error and not taken for an empty list.
TicketListEntry ticket(const std::string& number, const std::string& flavor, std::string status = "new") {
    TicketListEntry entry;
    entry.ticket = number;
    ticket_number_value(number, &entry.n);
    entry.status = std::move(status);
    entry.flavor = flavor;
    entry.install = "instForever1";
    return entry;
}

// The prefix is case-sensitive and the rest must be digits alone, so signs and spaces, which many
// number parsers accept, are refused.
TEST(TicketNumber, IsThePrefixAndFourToNineDigits) {
    struct Case {
        const char* text;
        bool ok;
        std::int64_t n;
    };
    const Case cases[] = {
        {"CS-0001", true, 1},   {"CS-123456789", true, 123456789},
        {"CS-123", false, 0},   {"CS-1234567890", false, 0},
        {"cs-1234", false, 0},  {"CS-12a4", false, 0},
        {"CS--123", false, 0},  {"CS- 1234", false, 0},
        {"CS-+1234", false, 0}, {"XS-1234", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        // Starts at a value no ticket can have, so a success that forgot to write n would be
        // noticed. After a refusal n is not checked, so callers should not rely on it.
        std::int64_t n = -1;
        EXPECT_EQ(ticket_number_value(c.text, &n), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(n, c.n) << c.text;
        }
        // The number is optional: a null pointer asks for the yes or no alone.
        EXPECT_EQ(ticket_number_value(c.text, nullptr), c.ok);
    }
}

// No trimming or case folding takes place: "Fixed" and "fixed " are both unknown.
TEST(TicketWords, StatusesAndInstallIdsAreCheckedByteForByte) {
    for (const char* status : {"new", "triaged", "in_fix", "fix_ready"}) {
        EXPECT_TRUE(is_known_status(status));
        EXPECT_FALSE(is_final_status(status));
    }
    for (const char* status : {"fixed", "wont_fix", "duplicate"}) {
        EXPECT_TRUE(is_known_status(status));
        EXPECT_TRUE(is_final_status(status));
    }
    for (const char* status : {"Fixed", "open", "", "fixed "})
        EXPECT_FALSE(is_known_status(status)) << status;
    // An install id is 6 to 32 letters or digits. Both ends are tested on each side, and the dash
    // and slash cases keep ids usable as a single part of an address.
    EXPECT_TRUE(is_install_id("abc123"));
    EXPECT_TRUE(is_install_id(std::string(32, 'Z')));
    EXPECT_FALSE(is_install_id("abc12"));
    EXPECT_FALSE(is_install_id(std::string(33, 'Z')));
    EXPECT_FALSE(is_install_id("abc-123"));
    EXPECT_FALSE(is_install_id("unkno"));
    EXPECT_FALSE(is_install_id("abc/../x"));
}

// Runs of whitespace become one space, the ends are trimmed, and control characters and broken
// UTF-8 vanish without leaving a space.
TEST(ServerText, IsCleanedBeforeItIsKeptOrShown) {
    struct Case {
        std::string in;
        std::string out;
    };
    // The byte cases cover stray bytes, an encoded surrogate, a value above U+10FFFF, an overlong
    // form and a sequence cut short. The "rtl" case removes valid but invisible characters: a
    // direction override, a line separator, an Arabic letter mark and a next-line control. Its
    // literal is split before "end" because the e would otherwise be read as part of the hex
    // escape. In the last case the cut at 280 leaves a trailing space, which is trimmed to give
    // 279.
    const Case cases[] = {
        {"a \t\n b", "a b"},
        {"  \t\x01\x7f\r\n ", ""},
        {std::string(300, 'x'), std::string(280, 'x')},
        {"ok\xFF\xC0\xAFyes", "okyes"},
        {"\xED\xA0\x80surrogate", "surrogate"},
        {"\xF4\x90\x80\x80high", "high"},
        {"\xE0\x80\xAFover", "over"},
        {"cut \xE2\x82", "cut"},
        {"rtl\xE2\x80\xAEmark\xE2\x80\xA8sep\xD8\x9C\xC2\x85"
         "end",
         "rtlmarksepend"},
        {"Zoë fixed it", "Zoë fixed it"},
        {std::string(279, 'x') + " y", std::string(279, 'x')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clean_ticket_text(c.in), c.out) << c.in;
    // 280 characters, not bytes.
    std::string letters;
    for (int i = 0; i < 300; ++i)
        letters += "é";
    // Each é takes two bytes, so 280 kept characters make 560 bytes.
    EXPECT_EQ(clean_ticket_text(letters).size(), 560u);
}

// Comparing the JSON text fixes the key order as well as the values. An empty fixedIn or reply is
// left out, while an empty flavor is written.
TEST(TicketStore, WritesItsKeysInOrderAndReadsThemBack) {
    TicketList list;
    list.stamp = "2026-01-02_03-04-05";
    list.sum = "0123456789abcdef";
    TicketListEntry one = ticket("CS-1001", "forever", "fixed");
    one.fixed_in = "1.2.3";
    one.reply = "Thanks!";
    one.at = 1000.9;
    list.tickets["r1"] = one;
    list.tickets["r0"] = ticket("CS-0999", "");
    // polls and soon are separate maps in memory but share one "polls" table in the file, keyed by
    // install, with the time under "at" or "soon".
    list.polls = {{"instForever1", 500.5}};
    list.soon = {{"instEra01", 600.2}};
    const Value table = ticket_list_table(list);
    EXPECT_EQ(item_json_text(table),
              R"({"format":1,"stamp":"2026-01-02_03-04-05","sum":"0123456789abcdef","tickets":{)"
              R"("r0":{"ticket":"CS-0999","n":999,"status":"new","install":"instForever1","flavor":"","at":0},)"
              R"("r1":{"ticket":"CS-1001","n":1001,"status":"fixed","fixedIn":"1.2.3","reply":"Thanks!",)"
              R"("install":"instForever1","flavor":"forever","at":1000}},)"
              R"("polls":{"instEra01":{"soon":600},"instForever1":{"at":500}}})");
    TicketList back = ticket_list_from_value(table);
    // Times are stored as whole seconds, so 1000.9 comes back as 1000. The expected list is cut
    // the same way before the two are compared.
    list.tickets["r1"].at = 1000;
    list.polls["instForever1"] = 500;
    list.soon["instEra01"] = 600;
    EXPECT_EQ(back, list);

    // An empty stamp and sum are left out, but the tickets and polls tables are written even when
    // empty.
    const Value empty = ticket_list_table(TicketList{});
    EXPECT_EQ(item_json_text(empty), R"({"format":1,"tickets":[],"polls":[]})");
}

// Entry a has a valid ticket and is kept, with each bad field set back to its default: status
// "closed" becomes "new" and the version "1.2a" becomes empty. In a status answer that same
// version would drop the item. The others are passed over: too few digits, an empty key, a numeric
// key, and text where a table belongs.
TEST(TicketStore, ReadsWhatChecksAndPassesOverTheRest) {
    const Value stored = T({{"stamp", 5},
                            {"tickets", T({{"a", T({{"ticket", "CS-0007"},
                                                    {"n", 99},
                                                    {"status", "closed"},
                                                    {"fixedIn", "1.2a"},
                                                    {"flavor", "retail"},
                                                    {"reply", "x\x01y"},
                                                    {"at", "yesterday"}})},
                                           {"b", T({{"ticket", "CS-12"}})},
                                           {"", T({{"ticket", "CS-0008"}})},
                                           {1, T({{"ticket", "CS-0009"}})},
                                           {"c", "CS-0010"}})},
                            {"polls", T({{"i1", T({{"at", 5}, {"soon", "x"}})}, {"i2", 7}})}});
    const TicketList list = ticket_list_from_value(stored);
    ASSERT_EQ(list.tickets.size(), 1u);
    const TicketListEntry& a = list.tickets.at("a");
    EXPECT_EQ(a.n, 7) << "the stored n is not trusted";
    EXPECT_EQ(a.status, "new");
    EXPECT_EQ(a.fixed_in, "");
    EXPECT_EQ(a.flavor, "");
    EXPECT_EQ(a.reply, "xy");
    EXPECT_EQ(a.at, 0);
    EXPECT_EQ(list.stamp, "");
    // The two times of an install are read separately: i1 keeps its "at" although its "soon" is
    // text, and i2 is skipped because it is not a table.
    EXPECT_EQ(list.polls, (std::map<std::string, double>{{"i1", 5}}));
    EXPECT_TRUE(list.soon.empty());
}

// A missing file is a normal first start: ok and absent are both true, with an empty list. The
// third argument of the save passes on that the file was absent at loading, so a file created in
// between is not overwritten.
TEST(TicketStore, LoadsSavesAndLeavesAFileThatAppearedAlone) {
    test::ReportsWorld w;
    const TicketListRead absent = load_ticket_list(w.store);
    EXPECT_TRUE(absent.ok);
    EXPECT_TRUE(absent.absent);
    TicketList list;
    list.tickets["r1"] = ticket("CS-1001", "era");
    std::string error;
    ASSERT_TRUE(save_ticket_list(w.store, list, true, &error)) << error;
    const TicketListRead read = load_ticket_list(w.store);
    EXPECT_TRUE(read.ok);
    EXPECT_FALSE(read.absent);
    EXPECT_EQ(read.list.tickets.at("r1").ticket, "CS-1001");
    // Saved as if absent while a file is there: left alone, with the store's sentence.
    EXPECT_FALSE(save_ticket_list(w.store, TicketList{}, true, &error));
    EXPECT_FALSE(error.empty());
    // The refused save carried an empty list, so finding one ticket still there shows that the
    // file was not touched.
    EXPECT_EQ(load_ticket_list(w.store).list.tickets.size(), 1u);

    // Replaces the saved list with text that does not parse. The load must fail with its own
    // sentence, because taking the file for an empty list would lose the known tickets at the next
    // save.
    w.temp.write("data/report-tickets.lua", "not lua at all");
    const TicketListRead broken = load_ticket_list(w.store);
    EXPECT_FALSE(broken.ok);
    EXPECT_EQ(broken.error,
              "Corvane Hub's own list of ticket numbers could not be read, so nothing is sent (it was left alone).");
}

// The higher ticket number counts as newer; the at time plays no part. Asking for the empty
// flavour finds the entries stored without one.
TEST(OneFlavour, TakesItsTicketsNewestFirstAndAtMostFiveHundred) {
    TicketList list;
    list.tickets["b"] = ticket("CS-0005", "era");
    list.tickets["a"] = ticket("CS-0005", "era");
    list.tickets["c"] = ticket("CS-0009", "era");
    list.tickets["d"] = ticket("CS-0010", "forever");
    list.tickets["e"] = ticket("CS-0011", "");
    const std::vector<TicketPair> era = tickets_of_flavour(list, "era");
    ASSERT_EQ(era.size(), 3u);
    EXPECT_EQ(era[0].first, "c");
    EXPECT_EQ(era[1].first, "a") << "equal numbers by report id";
    EXPECT_EQ(era[2].first, "b");
    EXPECT_EQ(tickets_of_flavour(list, "").at(0).first, "e");

    // One ticket over the limit. The ids sort as text, with r10 before r2, so the expected order
    // can come only from the numbers: 501 down to 2 are kept and number 1 is dropped.
    TicketList many;
    for (int i = 1; i <= 501; ++i)
        many.tickets["r" + std::to_string(i)] = ticket(test::FakeReportPoster::ticket_number(i), "forever");
    const std::vector<TicketPair> kept = tickets_of_flavour(many, "forever");
    ASSERT_EQ(kept.size(), 500u);
    EXPECT_EQ(kept.front().second.ticket, "CS-0501");
    EXPECT_EQ(kept.back().second.ticket, "CS-0002") << "the lowest number is left out";
}

}  // namespace
}  // namespace lw
