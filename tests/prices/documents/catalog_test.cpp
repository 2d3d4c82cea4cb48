/*
 * Feeds JSON texts to the catalog parser and checks the rows it reads, the sentence it gives for
 * each refusal and the values it accepts right at its limits. Texts start from a valid set of
 * members, of which a test replaces or removes one, so a refusal can be traced to that single
 * change. A bad row refuses the whole catalog rather than being skipped. Lookup by id and the
 * mapping of categories to groups are checked on the side.
 */
#include "prices/documents/catalog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/prices/price_texts.h"

namespace lw {
namespace {

using test::catalog_members;
using test::json_object;
using test::with;
using test::without;

// Shared by the cases below where a row has the wrong number or kind of values; a well-formed row
// with a bad value gets the out of range sentence instead.
constexpr std::string_view row_shape = "a catalog item is not [id, name, category, subclass, quality, vendor price]";

// The argument is raw JSON for the items member, so broken lists can be passed as they are.
std::string catalog_text(const std::string& items) { return json_object(catalog_members(items)); }

TEST(Catalog, ReadsRowsAndDetails) {
    // The middle row needs the x delimiter because its category ends in a bracket followed by a
    // quote, which would close a plain raw string. The rows also cover blanks between brackets,
    // escapes, empty texts and the largest id, and their ids must rise.
    const std::optional<V2Catalog> catalog = parse_catalog(
        catalog_text(R"([ [7, "Linen Cloth", "Trade Goods", "Cloth", 1, 25],)"
                     R"x([19019,"Thunder\u0027s \"Edge\" \u00e9","Equipment (BoE)","Sword",5,10000000000000],)x"
                     R"([10000000,"","","",0,0]])"),
        nullptr);
    ASSERT_TRUE(catalog);
    EXPECT_EQ(catalog->region, "us");
    EXPECT_EQ(catalog->updated, test::test_now);
    ASSERT_EQ(catalog->items.size(), 3u);
    EXPECT_EQ(catalog->items[0].id, 7);
    EXPECT_EQ(catalog->items[0].name, "Linen Cloth");
    EXPECT_EQ(catalog->items[0].category, "Trade Goods");
    EXPECT_EQ(catalog->items[0].subclass, "Cloth");
    EXPECT_EQ(catalog->items[0].quality, 1);
    EXPECT_EQ(catalog->items[0].vendor_price, 25);
    EXPECT_EQ(catalog->items[1].name, "Thunder's \"Edge\" \xC3\xA9");
    EXPECT_EQ(catalog->items[1].vendor_price, 10'000'000'000'000);
    EXPECT_EQ(catalog->items[2].id, 10'000'000);

    ASSERT_NE(find_catalog_item(*catalog, 19019), nullptr);
    EXPECT_EQ(find_catalog_item(*catalog, 19019)->subclass, "Sword");
    // The misses cover an id between two rows, one below the first and one above the last.
    EXPECT_EQ(find_catalog_item(*catalog, 8), nullptr);
    EXPECT_EQ(find_catalog_item(*catalog, 0), nullptr);
    EXPECT_EQ(find_catalog_item(*catalog, 20'000'000), nullptr);

    const std::optional<V2Catalog> empty = parse_catalog(catalog_text("[]"), nullptr);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->items.empty());
    // An unknown region reads as none and is no refusal; other members are ignored.
    const std::optional<V2Catalog> other = parse_catalog(
        json_object(with(with(catalog_members("[]"), "region", "\"cn\""), "source", "{\"a\":[1]}")), nullptr);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->region, "");
}

TEST(Catalog, RefusesWithTheSentence) {
    // One row over the limit of 200,000. The ids rise from 1 so that neither the order nor the id
    // range can cause the refusal.
    std::string many = "[";
    for (int i = 1; i <= 200'001; ++i)
        many += (i > 1 ? ",[" : "[") + std::to_string(i) + ",\"\",\"\",\"\",0,0]";
    many += "]";
    const test::Members good = catalog_members(R"([[7,"a","b","c",1,2]])");
    const std::string name200(200, 'n');
    const struct {
        std::string text;
        // The exact sentence is compared, so rewording one in the parser means changing it here
        // too.
        std::string_view message;
    } cases[] = {
        {"", "the item catalog is empty or too big"},
        {std::string(33'554'433, ' '), "the item catalog is empty or too big"},
        {json_object(without(good, "items")), "the item catalog has no items"},
        {json_object(with(good, "items", "{}")), "the item catalog has no items"},
        {json_object(with(good, "items", "\"[]\"")), "the item catalog has no items"},
        {catalog_text(R"([[7,"a","b","c",1,2,3]])"), row_shape},
        {catalog_text(R"([[7,"a","b","c",1]])"), row_shape},
        {catalog_text(R"([[7,"a","b","c",-1,2]])"), row_shape},
        {catalog_text(R"([[7,"a","b","c",2.0,2]])"), row_shape},
        {catalog_text(R"([[7,"a","b","c",1,2e3]])"), row_shape},
        {catalog_text(R"([[07,"a","b","c",1,2]])"), row_shape},
        {catalog_text(R"([[7,a,"b","c",1,2]])"), row_shape},
        {catalog_text(R"([[7,"a","b","c","1",2]])"), row_shape},
        {catalog_text("[[7,\"" + name200 + "n\",\"b\",\"c\",1,2]]"), row_shape},
        {catalog_text("[[7,\"a\",\"" + std::string(65, 'c') + "\",\"c\",1,2]]"), row_shape},
        {catalog_text("[[7,\"a\",\"b\",\"" + std::string(65, 's') + "\",1,2]]"), row_shape},
        {catalog_text("[[7,\"a\tb\",\"b\",\"c\",1,2]]"), row_shape},
        {catalog_text(R"([[7,"a","b","c",1,2],])"), row_shape},
        {catalog_text(R"([7,"a","b","c",1,2])"), row_shape},
        {catalog_text(R"([[7,"a","b","c",6,2]])"), "a catalog item is out of range"},
        {catalog_text(R"([[0,"a","b","c",1,2]])"), "a catalog item is out of range"},
        {catalog_text(R"([[10000001,"a","b","c",1,2]])"), "a catalog item is out of range"},
        {catalog_text(R"([[7,"a","b","c",1,10000000000001]])"), "a catalog item is out of range"},
        {catalog_text(R"([[7,"a\u0007","b","c",1,2]])"), "a catalog item is out of range"},
        {catalog_text(R"([[7,"a\n","b","c",1,2]])"), "a catalog item is out of range"},
        {catalog_text(R"([[7,"a","b\u007f","c",1,2]])"), "a catalog item is out of range"},
        {catalog_text(R"([[7,"a","b","\u0000",1,2]])"), "a catalog item is out of range"},
        {catalog_text(R"([[7,"a","b","c",1,2],[7,"a","b","c",1,2]])"), "the catalog is not in item order"},
        {catalog_text(R"([[8,"a","b","c",1,2],[7,"a","b","c",1,2]])"), "the catalog is not in item order"},
        {catalog_text(many), "the catalog has too many items"},
        {catalog_text(R"([[7,"a","b","c",1,2]:)"), "the catalog's item list is not closed"},
        {R"({"format":2,"items":[[7,"a","b","c",1,2])", "the catalog's item list is not closed"},
        {R"({"format":2,"items":[[7,"a","b","c",1,2]],)", "the item catalog is not JSON"},
        {json_object(with(good, "format", "1")), "the item catalog has another format"},
        {json_object(with(good, "format", "\"2\"")), "the item catalog has another format"},
        {json_object(without(good, "format")), "the item catalog has another format"},
        {json_object(with(good, "updated", "0")), "the item catalog does not say when it was made"},
        {json_object(with(good, "updated", "1.5")), "the item catalog does not say when it was made"},
        {json_object(with(good, "updated", "100000000001")), "the item catalog does not say when it was made"},
        {json_object(without(good, "updated")), "the item catalog does not say when it was made"},
    };
    for (const auto& c : cases) {
        std::string message;
        // Failure output is cut to 100 characters because some of these texts run to megabytes.
        EXPECT_FALSE(parse_catalog(c.text, &message)) << c.text.substr(0, 100);
        EXPECT_EQ(message, c.message) << c.text.substr(0, 100);
        // The message pointer is optional: without it the same text must be refused, with nothing
        // written.
        EXPECT_FALSE(parse_catalog(c.text, nullptr));
    }
}

TEST(Catalog, LimitsAtTheirEdges) {
    // The accepting side of the limits refused above; raising or lowering a limit needs both tests
    // changed.
    std::string many = "[";
    for (int i = 1; i <= 200'000; ++i)
        many += (i > 1 ? ",[" : "[") + std::to_string(i) + ",\"\",\"\",\"\",0,0]";
    many += "]";
    const std::optional<V2Catalog> catalog = parse_catalog(catalog_text(many), nullptr);
    ASSERT_TRUE(catalog);
    EXPECT_EQ(catalog->items.size(), 200'000u);

    // Each value in this row is the largest allowed: 200 bytes of name, 64 each for category and
    // subclass, quality 5 and a price of 10,000,000,000,000. One more in any of them is refused
    // above.
    const std::optional<V2Catalog> long_texts =
        parse_catalog(catalog_text("[[7,\"" + std::string(200, 'n') + "\",\"" + std::string(64, 'c') + "\",\"" +
                                   std::string(64, 's') + "\",5,10000000000000]]"),
                      nullptr);
    ASSERT_TRUE(long_texts);
    EXPECT_EQ(long_texts->items[0].name.size(), 200u);

    std::string padded = catalog_text("[]");
    // Trailing blanks are valid JSON, so padding changes only the size and brings the text to
    // exactly catalog_max_bytes. The text must start out shorter than that, or the unsigned
    // subtraction would wrap.
    padded.append(catalog_max_bytes - padded.size(), ' ');
    EXPECT_TRUE(parse_catalog(padded, nullptr));
    // The catalog's time may run from 1 to 100,000,000,000; 0 and 100,000,000,001 are refused
    // above.
    EXPECT_TRUE(parse_catalog(json_object(with(catalog_members("[]"), "updated", "100000000000")), nullptr));
    EXPECT_TRUE(parse_catalog(json_object(with(catalog_members("[]"), "updated", "1")), nullptr));
}

// Group names match exactly, including case, and whatever matches none falls into "Other", the
// empty category included.
TEST(Catalog, CategoryGroups) {
    EXPECT_EQ(category_group("Herbs"), "Herbs");
    EXPECT_EQ(category_group("Equipment (BoE)"), "Equipment (BoE)");
    EXPECT_EQ(category_group("Containers"), "Containers");
    EXPECT_EQ(category_group("herbs"), "Other");
    EXPECT_EQ(category_group(""), "Other");
    EXPECT_EQ(category_group("Cloth"), "Other");
    // The positions are checked as well, so reordering the groups fails here.
    EXPECT_EQ(category_groups[0], "Herbs");
    EXPECT_EQ(category_groups[8], "Other");
}

}  // namespace
}  // namespace lw
