// Agreement with Project Wycheproof's Ed25519 verification vectors (testvectors_v1/ed25519_test.json
// of C2SP/wycheproof). The file is read from the shared test data beside the checkout
// (../shared/testdata/ed25519/, or the folder named by CORVANE_ED25519_VECTORS) and never kept in
// this repository; without it the test is skipped and says so, except under CI (CI=true), where it fails.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/json/json.h"
#include "install/crypto/ed25519.h"
#include "install/crypto/hex.h"
#include "tests/support/ci.h"

namespace lw {
namespace {

namespace fs = std::filesystem;

constexpr const char* vector_file = "wycheproof_ed25519_test.json";

fs::path vector_folder() {
    if (const char* folder = std::getenv("CORVANE_ED25519_VECTORS"); folder != nullptr && *folder != '\0')
        return folder;
    // This source file is <checkout>/tests/install/crypto/; the shared data sits beside the checkout.
    const fs::path checkout = fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
    return checkout.parent_path() / "shared" / "testdata" / "ed25519";
}

std::string text_of(const Value* value) { return value != nullptr ? value->to_string() : std::string(); }

// Cases where this check's rules and Wycheproof's expected result part ways on purpose, with the
// reason; each id here must actually disagree, so the list cannot go stale.
struct KnownDifference {
    int id;
    const char* why;
};
const std::vector<KnownDifference> known_differences = {};

TEST(CryptoWycheproof, VectorsAgree) {
    const fs::path path = vector_folder() / vector_file;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Under CI a moved or missing data folder must not turn the check off unnoticed.
        if (test::running_under_ci()) FAIL() << "Wycheproof Ed25519 vectors not found at " << path.string() << " (CI)";
        GTEST_SKIP() << "Wycheproof Ed25519 vectors not found at " << path.string() << "; agreement not measured";
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::optional<Value> document = parse_json(buffer.str());
    ASSERT_TRUE(document.has_value() && document->is_table()) << "unreadable vector file " << path.string();
    const Value* groups = table_get(*document->as_table(), "testGroups");
    ASSERT_TRUE(groups != nullptr && groups->is_table());

    int total = 0, agree = 0;
    std::vector<int> disagreeing;
    for (const Entry& group : groups->as_table()->entries) {
        ASSERT_TRUE(group.second.is_table());
        const Table& g = *group.second.as_table();
        const Value* key_record = table_get(g, "publicKey");
        const Value* tests = table_get(g, "tests");
        ASSERT_TRUE(key_record != nullptr && key_record->is_table() && tests != nullptr && tests->is_table());
        std::vector<std::uint8_t> key;
        ASSERT_TRUE(from_hex(text_of(table_get(*key_record->as_table(), "pk")), key));
        for (const Entry& test : tests->as_table()->entries) {
            const Table& t = *test.second.as_table();
            const int id = static_cast<int>(table_get(t, "tcId")->as_number());
            const std::string expected = text_of(table_get(t, "result"));
            ASSERT_TRUE(expected == "valid" || expected == "invalid") << "case " << id << ": " << expected;
            std::vector<std::uint8_t> message, signature;
            const bool readable =
                from_hex(text_of(table_get(t, "msg")), message) && from_hex(text_of(table_get(t, "sig")), signature);
            const bool result = readable && ed25519_verify(key, message, signature);
            ++total;
            if (result == (expected == "valid")) {
                ++agree;
                continue;
            }
            disagreeing.push_back(id);
            std::string flags;
            if (const Value* f = table_get(t, "flags"); f != nullptr && f->is_table())
                for (const Entry& flag : f->as_table()->entries)
                    flags += " " + flag.second.to_string();
            std::cout << "Wycheproof case " << id << " (" << text_of(table_get(t, "comment")) << ";" << flags
                      << "): expected " << expected << ", got " << (result ? "valid" : "invalid") << "\n";
        }
    }
    std::cout << "Wycheproof Ed25519: " << agree << " of " << total << " vectors agree" << std::endl;
    RecordProperty("wycheproof_agree", agree);
    RecordProperty("wycheproof_total", total);

    EXPECT_GT(total, 0);
    for (int id : disagreeing) {
        bool explained = false;
        for (const KnownDifference& known : known_differences)
            explained = explained || known.id == id;
        EXPECT_TRUE(explained) << "case " << id << " disagrees and no reason is written down";
    }
    for (const KnownDifference& known : known_differences)
        EXPECT_NE(std::find(disagreeing.begin(), disagreeing.end(), known.id), disagreeing.end())
            << "case " << known.id << " is listed as differing but agrees (" << known.why << ")";
}

}  // namespace
}  // namespace lw
