/*
 * Checks how backup folder names are read, ordered and labeled. parse_backup_name strips the
 * prefix and returns the stamp with its optional counter, and backup_name_counter reads the number
 * from such a part. backup_newer_first compares whole names by stamp and then by counter, whatever
 * their prefix. backup_kind_label turns a name into display text and follows its own, looser rule
 * for the counter.
 */
#include "install/backup_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Both tables use this type, so expected holds either the parsed part or the label. The views
// point at string literals, which live for the whole run.
struct NameCase {
    std::string_view name;
    std::string_view expected;  // empty: not a backup folder name
};

TEST(BackupNames, ParseTable) {
    // A name must match from end to end: lower-case prefix, digits and separators at fixed places,
    // then nothing or an underscore with one to six digits. Anything left over, even a trailing
    // space, rejects the whole name.
    const NameCase cases[] = {
        {"snap-2024-03-09_07-05-00", "2024-03-09_07-05-00"},
        {"sv-2024-03-09_07-05-00", "2024-03-09_07-05-00"},
        {"snap-2024-03-09_07-05-00_1", "2024-03-09_07-05-00_1"},
        {"sv-2024-03-09_07-05-00_123456", "2024-03-09_07-05-00_123456"},
        // Seven counter digits are too many.
        {"sv-2024-03-09_07-05-00_1234567", ""},
        {"sv-2024-03-09_07-05-00_", ""},
        {"sv-2024-03-09_07-05-00_12a", ""},
        {"sv-2024-03-09_07-05-00-1", ""},
        {"sv-2024-03-09_07-05-00 ", ""},
        {"snap-x", ""},
        {"snap-", ""},
        {"", ""},
        {"..", ""},
        {"Snap-2024-03-09_07-05-00", ""},
        {"SV-2024-03-09_07-05-00", ""},
        {"2024-03-09_07-05-00", ""},
        {"snap-2024-3-09_07-05-00", ""},
        {"snap-2024-03-09-07-05-00", ""},
        {"snap-2024-03-09_07_05_00", ""},
        {"snap-2024-03-09_07-05-0a", ""},
        {"snap-2024-03-09_07-05-001", ""},
        {"snap-sv-2024-03-09_07-05-00", ""},
        // Install backups carry no prefix and are not put back from.
        {"2024-03-09_07-05-00_2", ""},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(lw::parse_backup_name(c.name), c.expected) << c.name;
}

TEST(BackupNames, ResultPointsIntoTheName) {
    const std::string_view name = "snap-2024-03-09_07-05-00_7";
    const std::string_view part = lw::parse_backup_name(name);
    // "snap-" is 5 characters long. Comparing addresses, not text, proves that no copy is made, so
    // the result is valid only as long as the caller's name is.
    EXPECT_EQ(part.data(), name.data() + 5);
}

TEST(BackupNames, Counter) {
    // A name without a counter counts as 1, and so does a bare underscore. Leading zeros do not
    // switch to octal: "012" is 12.
    EXPECT_EQ(lw::backup_name_counter("2024-03-09_07-05-00"), 1);
    EXPECT_EQ(lw::backup_name_counter("2024-03-09_07-05-00_"), 1);
    EXPECT_EQ(lw::backup_name_counter("2024-03-09_07-05-00_7"), 7);
    EXPECT_EQ(lw::backup_name_counter("2024-03-09_07-05-00_012"), 12);
    EXPECT_EQ(lw::backup_name_counter("2024-03-09_07-05-00_123456"), 123456);
}

// "snap-" and "sv-" mix in one newest-first list; counters compare as numbers; equal stamp and
// counter keep the listing's order.
TEST(BackupNames, NewerFirstOrder) {
    std::vector<std::string> names = {
        "snap-2024-03-09_07-05-00", "snap-2024-03-09_07-05-00_10",   "snap-2024-03-09_07-05-00_2",
        "snap-2025-01-01_00-00-00", "sv-2024-03-09_07-05-00",        "sv-2024-03-09_07-05-00_3",
        "sv-2024-03-09_07-05-00_1", "sv-2023-12-31_23-59-59_999999",
    };
    // The sort has to be stable: three names here share a stamp and count as 1, and std::sort
    // could swap them. As text "_2" would rank above "_10"; as numbers 10 is the newer one.
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return lw::backup_newer_first(a, b); });
    EXPECT_EQ(names, (std::vector<std::string>{"snap-2025-01-01_00-00-00", "snap-2024-03-09_07-05-00_10",
                                               "sv-2024-03-09_07-05-00_3", "snap-2024-03-09_07-05-00_2",
                                               "snap-2024-03-09_07-05-00", "sv-2024-03-09_07-05-00",
                                               "sv-2024-03-09_07-05-00_1", "sv-2023-12-31_23-59-59_999999"}));
    // Neither name is newer in either direction, which is what makes them a tie. Answering true
    // both ways would break the strict ordering that the standard sorts require.
    EXPECT_FALSE(lw::backup_newer_first("snap-2024-03-09_07-05-00", "sv-2024-03-09_07-05-00_1"));
    EXPECT_FALSE(lw::backup_newer_first("sv-2024-03-09_07-05-00_1", "snap-2024-03-09_07-05-00"));
}

TEST(BackupNames, KindLabels) {
    // The label keeps the counter's digits as written, so "_007" shows as (007), although the
    // ordering reads it as 7. A name that does not fit gives an empty label, not a partial one.
    const NameCase cases[] = {
        {"snap-2024-01-31_12-00-00", "Back up now, 2024-01-31 12:00:00"},
        {"snap-2024-01-31_12-00-00_7", "Back up now, 2024-01-31 12:00:00 (7)"},
        {"sv-2024-01-31_12-00-00", "Before a change, 2024-01-31 12:00:00"},
        {"sv-2024-01-31_12-00-00_007", "Before a change, 2024-01-31 12:00:00 (007)"},
        // Unlike the list, the label takes any number of counter digits.
        {"sv-2024-01-31_12-00-00_1234567", "Before a change, 2024-01-31 12:00:00 (1234567)"},
        {"sv-2024-01-31_12-00-00_", ""},
        {"sv-2024-01-31_12-00-00_1a", ""},
        {"sv-2024-01-31_12-00-00x", ""},
        {"sv-2024-01-31_12-00-0", ""},
        {"sv-2024-01-31 12-00-00", ""},
        {"snap-", ""},
        {"backup-2024-01-31_12-00-00", ""},
        {"2024-01-31_12-00-00", ""},
        {"", ""},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(lw::backup_kind_label(c.name), c.expected) << c.name;
}

}  // namespace
