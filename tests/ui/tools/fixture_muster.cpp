/*
 * Builds a saved-variables file as Lua source by joining strings: one global table with the parts
 * alts, inventory and musterGold. The item constants go through link, and for bags and bank
 * through slot, while gold_history writes the daily points. The parts are tied together only by
 * realm and character name, so a rename must be made in each part that lists the character. Times
 * count back from the caller's `now`, so the same input gives the same text.
 */
#include "tests/ui/tools/fixture_muster.h"

#include <string_view>
#include <vector>

namespace hubui::tools {
namespace {

// Colour and quality are stored separately and nothing derives one from the other, so a new item
// needs a matching pair, such as 1eff00 with 2. Gear entries carry only the link, where the colour
// alone shows the quality.
struct Item {
    int id;
    const char* name;
    const char* colour;  // the link's colour code after "|cff"
    int quality;
};

constexpr Item linen{2589, "Linen Cloth", "ffffff", 1};
constexpr Item wool{2592, "Wool Cloth", "ffffff", 1};
constexpr Item silk{4306, "Silk Cloth", "ffffff", 1};
constexpr Item tonic{90001, "Traveler's Tonic", "ffffff", 1};
constexpr Item pebble{90002, "Smooth Pebble", "9d9d9d", 0};
constexpr Item band{5000, "Copper Band", "1eff00", 2};
constexpr Item cloak{90003, "Cloak of the Night Watch", "1eff00", 2};
constexpr Item staff{90004, "Staff of Quiet Rivers", "0070dd", 3};
constexpr Item blade{19019, "Stormcaller Blade", "a335ee", 4};
constexpr Item hammer{90005, "Hammer of the First Dawn", "ff8000", 5};

// The result lands unescaped in a double-quoted Lua string, so a name must hold no double quote or
// backslash. The band gives |cff1eff00|Hitem:5000::::|h[Copper Band]|h|r.
std::string link(const Item& item) {
    return "|cff" + std::string(item.colour) + "|Hitem:" + std::to_string(item.id) + "::::|h[" + item.name + "]|h|r";
}

// The fields go by position: id, count, quality, link. The trailing comma lets calls be chained,
// and Lua accepts it before a closing brace.
std::string slot(int n, const Item& item, int count) {
    return "[" + std::to_string(n) + "] = { " + std::to_string(item.id) + ", " + std::to_string(count) + ", " +
           std::to_string(item.quality) + ", \"" + link(item) + "\" }, ";
}

// A history of `days` points ending today: a rise with a few dips, as a character that earns and
// now and then buys something.
std::string gold_history(long long today, int days, long long start, long long step) {
    std::string text = "{ ";
    for (int i = 0; i < days; ++i) {
        // The remainder scatters the days over -5 to 5 without random numbers, so the curve is
        // repeatable. Multiplying before halving keeps the half steps: at i = 0 with step 240000
        // this is -5 * 240000 / 2 = -600000.
        const long long wiggle = ((i * 37) % 11 - 5) * step / 2;
        // Each sixth point loses three steps. With start 18000000 and step 240000, i = 5 gives
        // 18000000 + 1200000 + 480000 - 720000 = 18960000.
        const long long dip = i % 6 == 5 ? -3 * step : 0;
        const long long copper = start + step * i + wiggle + dip;
        // The last point falls on `today` itself, the first days - 1 earlier. The floor at 0
        // matters only when start is under two and a half steps.
        text += "{ " + std::to_string(today - (days - 1 - i)) + ", " + std::to_string(copper > 0 ? copper : 0) + " }, ";
    }
    return text + "}";
}

}  // namespace

std::string muster_account_text(long long now) {
    // Whole UTC days since the epoch, the unit of the gold points; the other times stay in
    // seconds.
    const long long today = now / 86400;
    const std::string t = std::to_string(now - 3 * 3600);
    const std::string seen = std::to_string(now - 26 * 3600);
    std::string text = "CorvaneSuiteDB = {\n\t[\"alts\"] = {\n\t\t[\"realms\"] = {\n";
    text += "\t\t\t[\"Ashbury\"] = {\n";
    text +=
        "\t\t\t\t[\"Thessaly\"] = { [\"faction\"] = \"Alliance\", [\"race\"] = \"Human\", [\"class\"] = \"Paladin\", "
        "[\"classFile\"] = \"PALADIN\", [\"level\"] = 60, [\"zone\"] = \"Stonehaven\", [\"sub\"] = \"The Market\", "
        "[\"ilvl\"] = 58, [\"money\"] = 23456789, [\"t\"] = " +
        t + ",\n";
    text += "\t\t\t\t\t[\"played\"] = { [\"total\"] = 1234567, [\"level\"] = 360000, [\"at\"] = " + t + " },\n";
    text +=
        "\t\t\t\t\t[\"profs\"] = { [\"prim\"] = { { \"Mining\", 275, 300 }, { \"Blacksmithing\", 240, 300 } }, "
        "[\"sec\"] = { { \"Cooking\", 150, 225 }, { \"First Aid\", 300, 300 } } },\n";
    text += "\t\t\t\t\t[\"gear\"] = { [1] = \"" + link(cloak) + "\", [15] = \"" + link(cloak) + "\", [16] = \"" +
            link(hammer) + "\", [11] = \"" + link(band) + "\" },\n";
    text +=
        "\t\t\t\t\t[\"skills\"] = { { [\"n\"] = \"Two-Handed Maces\", [\"r\"] = 295, [\"m\"] = 300, [\"c\"] = "
        "\"Weapon Skills\" }, { [\"n\"] = \"Defense\", [\"r\"] = 300, [\"m\"] = 300, [\"c\"] = \"Weapon Skills\" }, "
        "{ [\"n\"] = \"Riding\", [\"r\"] = 75, [\"m\"] = 150, [\"c\"] = \"Secondary Skills\" } },\n";
    text +=
        "\t\t\t\t\t[\"rep\"] = { { [\"n\"] = \"Stonehaven\", [\"s\"] = 7, [\"v\"] = 15400, [\"mx\"] = 21000, "
        "[\"h\"] = \"Alliance\" }, { [\"n\"] = \"Night Watch\", [\"s\"] = 5, [\"v\"] = 3000, [\"mx\"] = 12000 } },\n";
    // The literal 2589 is linen's id and must follow that constant. With 33 in the bags and 200 in
    // the bank, these 40 make 273 for Thessaly.
    text += "\t\t\t\t\t[\"mail\"] = { [\"t\"] = " + t + ", [\"n\"] = 2, [\"total\"] = 2, [\"money\"] = 150000, " +
            "[\"items\"] = { [" + std::to_string(staff.id) + "] = 1, [2589] = 40 } },\n";
    text += "\t\t\t\t},\n";
    text +=
        "\t\t\t\t[\"Korgath\"] = { [\"faction\"] = \"Horde\", [\"race\"] = \"Orc\", [\"class\"] = \"Warrior\", "
        "[\"classFile\"] = \"WARRIOR\", [\"level\"] = 52, [\"zone\"] = \"Mistfen Marsh\", [\"money\"] = 4567800, "
        "[\"t\"] = " +
        seen + ", [\"played\"] = { [\"total\"] = 654321, [\"at\"] = " + seen + " },\n";
    text += "\t\t\t\t\t[\"gear\"] = { [16] = \"" + link(blade) + "\", [12] = \"" + link(band) + "\" },\n";
    text += "\t\t\t\t},\n\t\t\t},\n";
    text += "\t\t\t[\"Mistvale\"] = {\n";
    text +=
        "\t\t\t\t[\"Wisp\"] = { [\"faction\"] = \"Alliance\", [\"race\"] = \"Night Elf\", [\"class\"] = \"Druid\", "
        "[\"classFile\"] = \"DRUID\", [\"level\"] = 38, [\"money\"] = 812345, [\"t\"] = " +
        seen + ",\n";
    text += "\t\t\t\t\t[\"gear\"] = { [16] = \"" + link(staff) + "\" },\n\t\t\t\t},\n\t\t\t},\n";
    text += "\t\t},\n\t},\n";

    text += "\t[\"inventory\"] = {\n\t\t[\"Ashbury\"] = {\n";
    text += "\t\t\t[\"Thessaly\"] = { [\"t\"] = " + t + ", [\"bankSeen\"] = " + seen + ",\n";
    text += "\t\t\t\t[\"bags\"] = { [0] = { [\"size\"] = 16, " + slot(1, linen, 20) + slot(2, linen, 13) +
            slot(3, wool, 7) + slot(4, tonic, 5) + slot(5, pebble, 3) + slot(6, staff, 1) +
            "}, [1] = { [\"size\"] = 14, " + slot(1, silk, 12) + slot(2, band, 1) + "} },\n";
    text += "\t\t\t\t[\"bank\"] = { [-1] = { [\"size\"] = 28, " + slot(1, blade, 1) + slot(2, linen, 200) +
            slot(3, wool, 60) + "} },\n\t\t\t},\n";
    text += "\t\t\t[\"Korgath\"] = { [\"t\"] = " + seen + ", [\"bags\"] = { [0] = { [\"size\"] = 16, " +
            slot(1, tonic, 12) + slot(2, silk, 4) + "} } },\n";
    text += "\t\t},\n\t},\n";

    text += "\t[\"musterGold\"] = {\n\t\t[\"chars\"] = {\n";
    // Korgath's save is 26 hours old, so his points stop the day before `today`, as Wisp's do
    // below.
    text += "\t\t\t[\"Ashbury\"] = {\n\t\t\t\t[\"Thessaly\"] = " + gold_history(today, 24, 18000000, 240000) +
            ",\n\t\t\t\t[\"Korgath\"] = " + gold_history(today - 1, 14, 3500000, 80000) + ",\n\t\t\t},\n";
    text +=
        "\t\t\t[\"Mistvale\"] = {\n\t\t\t\t[\"Wisp\"] = " + gold_history(today - 1, 6, 700000, 20000) + ",\n\t\t\t},\n";
    text += "\t\t},\n\t},\n}\n";
    return text;
}

}  // namespace hubui::tools
