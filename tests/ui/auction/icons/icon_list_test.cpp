/*
 * Checks the parsing of an icon list, from single numbers and addresses up to the complete body.
 * parse_icon_list treats errors at two levels: a fault in the frame (format, region, updated,
 * icons) refuses the list, while an unusable entry inside icons is skipped. Most frame cases start
 * from the list built by good_top and change one member through with_member, so a refusal points
 * at that member.
 */
#include "ui/auction/icons/icon_list.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

#include "tests/ui/auction/icons/icon_test_support.h"

namespace hubui::auc {
namespace {

using test::icon_url;
using test::list_body;

TEST(JsonIntegerIn, TakesOnlyWholeFiniteNumbersInRange) {
    // Both bounds belong to the range, and text, booleans and null are not converted. 1e300 and
    // infinity lie outside qint64, where a cast from double is undefined, so they must be turned
    // down without one.
    const struct {
        QJsonValue value;
        qint64 low;
        qint64 high;
        std::optional<qint64> expected;
    } cases[] = {
        {QJsonValue(2.0), 2, 2, 2},
        {QJsonValue(1.0), 1, 10, 1},
        {QJsonValue(10.0), 1, 10, 10},
        {QJsonValue(0.0), 1, 10, std::nullopt},
        {QJsonValue(11.0), 1, 10, std::nullopt},
        {QJsonValue(2.5), 1, 10, std::nullopt},
        {QJsonValue(-3.0), -5, 5, -3},
        {QJsonValue(100000000000.0), 1, 100000000000, 100000000000},
        {QJsonValue(100000000001.0), 1, 100000000000, std::nullopt},
        {QJsonValue(1e300), 1, std::numeric_limits<qint64>::max(), std::nullopt},
        {QJsonValue(std::numeric_limits<double>::infinity()), 1, 10, std::nullopt},
        {QJsonValue(std::nan("")), 1, 10, std::nullopt},
        {QJsonValue(QStringLiteral("2")), 1, 10, std::nullopt},
        {QJsonValue(true), 0, 10, std::nullopt},
        {QJsonValue(), 0, 10, std::nullopt},
        {QJsonValue(QJsonArray{2}), 0, 10, std::nullopt},
    };
    for (const auto& c : cases) {
        // The value is wrapped in an array because a QJsonDocument holds an array or an object,
        // not a bare value. NaN and infinity print as null.
        EXPECT_EQ(json_integer_in(c.value, c.low, c.high), c.expected)
            << QJsonDocument(QJsonArray{c.value}).toJson().toStdString();
    }
}

TEST(IconUrlOk, AppliesTheIconAddressRule) {
    // 150 letters and the ending make a file name of 154 characters, which is refused for its
    // length.
    const QString long_name = QString(150, QLatin1Char('a')) + QStringLiteral(".jpg");
    // INV_Misc_Gem.png passes: an address may have capitals, though is_icon_file_name does not
    // take them in a cache file's name.
    const struct {
        QString url;
        bool ok;
    } cases[] = {
        {icon_url(QStringLiteral("inv_sword_04.jpg")), true},
        {icon_url(QStringLiteral("INV_Misc_Gem.png")), true},
        {icon_url(QStringLiteral("inv_sword_04.gif")), false},
        {icon_url(QStringLiteral("a..b.jpg")), false},
        {icon_url(long_name), false},
        {QStringLiteral("https://example.com/us/icons/56/inv_sword_04.jpg"), false},
        {icon_url(QStringLiteral("inv_sword_04.jpg")).replace(QStringLiteral("https:"), QStringLiteral("http:")),
         false},
        // Text outside ASCII is judged by its UTF-8 bytes, which the rule refuses.
        {icon_url(QStringLiteral("inv_\u00e9p\u00e9e.jpg")), false},
        {QString(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(icon_url_ok(c.url), c.ok) << c.url.toStdString();
}

QByteArray object_text(const QJsonObject& top) { return QJsonDocument(top).toJson(QJsonDocument::Compact); }

// A list with one pair that parse_icon_list accepts. The refusal test asserts this too, as
// otherwise its rows could all fail for one shared reason.
QJsonObject good_top() {
    QJsonObject top;
    top.insert(QStringLiteral("format"), 2);
    top.insert(QStringLiteral("region"), QStringLiteral("eu"));
    top.insert(QStringLiteral("updated"), 1700000000.0);
    top.insert(QStringLiteral("icons"), QJsonArray{QJsonArray{7, icon_url(QStringLiteral("a.jpg"))}});
    return top;
}

// Replaces one member of the good list. An undefined value stands for leaving the member out,
// which is not the same as a JSON null.
QByteArray with_member(const char* key, const QJsonValue& value) {
    QJsonObject top = good_top();
    if (value.isUndefined()) {
        top.remove(QLatin1String(key));
    } else {
        top.insert(QLatin1String(key), value);
    }
    return object_text(top);
}

TEST(ParseIconList, RefusesAFrameThatIsNotExactlyRight) {
    // Near misses are not converted or rounded: 2.5, the text 2 and EU in capitals are refused
    // although each is close to a good value.
    const struct {
        const char* what;
        QByteArray body;
    } cases[] = {
        {"not JSON", "{\"format\":2,"},
        {"an array", "[2]"},
        {"format 1", with_member("format", 1)},
        {"format 2.5", with_member("format", 2.5)},
        {"format as text", with_member("format", QStringLiteral("2"))},
        {"no format", with_member("format", QJsonValue(QJsonValue::Undefined))},
        {"unknown region", with_member("region", QStringLiteral("xx"))},
        {"region in capitals", with_member("region", QStringLiteral("EU"))},
        {"region not text", with_member("region", 1)},
        {"updated 0", with_member("updated", 0)},
        {"updated too late", with_member("updated", 100000000001.0)},
        {"updated not whole", with_member("updated", 1700000000.5)},
        {"icons not an array", with_member("icons", QJsonObject())},
        {"no icons", with_member("icons", QJsonValue(QJsonValue::Undefined))},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(parse_icon_list(c.body).has_value()) << c.what;
    EXPECT_TRUE(parse_icon_list(object_text(good_top())).has_value());
}

TEST(ParseIconList, TakesTheUsablePairsAndTheLaterOfTwo) {
    const QString a = icon_url(QStringLiteral("a.jpg"));
    const QString b = icon_url(QStringLiteral("b.png"));
    // Thirteen entries leave two, ids 1 and 10000000. Order matters for id 1, which comes first
    // with a and last with b.
    const QJsonArray icons{
        QJsonArray{1, a},
        QJsonArray{2, a, 3},                                         // three values
        QJsonArray{3},                                               // one value
        QJsonObject{{QStringLiteral("id"), 4}},                      // no array
        QJsonArray{0, a},                                            // id 0
        QJsonArray{10000000, a},                                     // the highest item id
        QJsonArray{10000001, a},                                     // a whole number, but no item id
        QJsonArray{1000000001.0, a},                                 // beyond what the list may carry
        QJsonArray{5.5, a},                                          // not whole
        QJsonArray{QStringLiteral("6"), a},                          // id as text
        QJsonArray{7, 7},                                            // address not text
        QJsonArray{8, QStringLiteral("https://example.com/x.jpg")},  // refused address
        QJsonArray{1, b},                                            // the later pair for id 1 wins
    };
    const std::optional<IconList> list = parse_icon_list(with_member("icons", icons));
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->region, QStringLiteral("eu"));
    EXPECT_EQ(list->updated, 1700000000);
    // The whole map is compared, so an entry let through by mistake fails the test just as a lost
    // one does.
    QHash<qint64, QString> expected;
    expected.insert(1, b);
    expected.insert(10000000, a);
    EXPECT_EQ(list->urls, expected);
}

TEST(ParseIconList, TakesTheMostPairsAndRefusesOneMore) {
    // Most pairs are short and unusable, so that the count and not the byte size is what is tried.
    QJsonArray icons;
    // These 199999 entries and the usable one below make 200000, the most that is taken. At about
    // 6 bytes each they come to some 1.2 million bytes, far below the limit of 8 MiB.
    for (int i = 0; i < 199999; ++i)
        icons.append(QJsonArray{0, 0});
    // The usable pair is last, so finding it shows that reading went on to the end.
    icons.append(QJsonArray{9, icon_url(QStringLiteral("a.jpg"))});
    const std::optional<IconList> list = parse_icon_list(with_member("icons", icons));
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->urls.size(), 1);
    icons.append(QJsonArray{0, 0});
    EXPECT_FALSE(parse_icon_list(with_member("icons", icons)).has_value());
}

TEST(ParseIconList, TakesABodyOfExactlyEightMebibytesAndRefusesOneByteMore) {
    QByteArray body = object_text(good_top());
    // JSON allows blanks after the closing brace, so the padding changes the length and not the
    // meaning. The one blank added later leaves the text valid too, and so the length alone
    // decides.
    body.append(QByteArray(icon_list_max_bytes - body.size(), ' '));
    ASSERT_TRUE(parse_icon_list(body).has_value());
    body.append(' ');
    EXPECT_FALSE(parse_icon_list(body).has_value());
}

}  // namespace
}  // namespace hubui::auc
