#include "ui/auction/models/sort_keys.h"

#include <QStringView>

#include <algorithm>
#include <bit>
#include <cmath>

namespace hubui::auc {
namespace {

using Number = RankScratch::Number;
using Text = RankScratch::Text;

bool is_text(const QVariant& key) { return key.typeId() == QMetaType::QString; }

bool is_folded_ascii(QStringView text) {
    for (const QChar ch : text) {
        const char16_t unit = ch.unicode();
        if (unit >= 0x80 || (unit >= u'A' && unit <= u'Z')) return false;
    }
    return true;
}

// Dense ranks of entries sorted by `same`-equivalence classes.
template <typename Entry, typename Same>
void assign_ranks(const std::vector<Entry>& sorted, std::vector<int>& ranks, Same same) {
    int rank = -1;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (i == 0 || !same(sorted[i - 1], sorted[i])) ++rank;
        ranks[static_cast<std::size_t>(sorted[i].row)] = rank;
    }
}

// A double's bits turned so that they order as the doubles do (both zeros made one).
std::uint64_t ordered_bits(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value == 0 ? 0.0 : value);
    return bits >> 63 ? ~bits : bits | (std::uint64_t{1} << 63);
}

bool rank_numbers(const std::vector<QVariant>& keys, std::vector<int>& ranks, std::vector<Number>& entries) {
    entries.clear();
    for (std::size_t row = 0; row < keys.size(); ++row) {
        if (!keys[row].isValid()) continue;
        const double value = keys[row].toDouble();
        if (std::isnan(value)) return false;
        entries.push_back({ordered_bits(value), static_cast<int>(row)});
    }
    std::sort(entries.begin(), entries.end(), [](const Number& a, const Number& b) { return a.key < b.key; });
    assign_ranks(entries, ranks, [](const Number& a, const Number& b) { return a.key == b.key; });
    return true;
}

// Seven UTF-16 units of a text from `from` on, then how many units are left there, capped at eight:
// two texts whose digits are equal are equal up to here, and equal altogether unless eight or more
// units are left. Ordering by digits orders as comparing the units does, a shorter text first.
constexpr qsizetype digit_units = 7;

void set_digit(Text& entry, QStringView text, qsizetype from) {
    const auto unit = [&](qsizetype i) -> std::uint64_t { return i < text.size() ? text[i].unicode() : 0u; };
    entry.high = unit(from) << 48 | unit(from + 1) << 32 | unit(from + 2) << 16 | unit(from + 3);
    const qsizetype left = std::clamp<qsizetype>(text.size() - from, 0, digit_units + 1);
    entry.low = unit(from + 4) << 48 | unit(from + 5) << 32 | unit(from + 6) << 16 | static_cast<std::uint64_t>(left);
}

bool same_digit(const Text& a, const Text& b) { return a.high == b.high && a.low == b.low; }

// Runs this short, and texts that share this many digits, are compared whole from there on.
constexpr std::ptrdiff_t text_run_min = 16;
constexpr int text_digits_max = 6;

// Sorts by seven units at a time on small records that sit together in memory, reading each text
// once a level: comparing whole texts instead walks the heap at every comparison.
void sort_texts(Text* first, Text* last, qsizetype from, int depth, const std::vector<QString>& folded) {
    if (last - first < 2) return;
    const auto rest = [&](const Text& entry) {
        return QStringView(folded[static_cast<std::size_t>(entry.row)]).sliced(from);
    };
    // Many rows may share one name; once a run holds nothing else it is in order. (In a run of
    // different texts the first two differ nearly always, so this costs next to nothing.)
    if (std::all_of(first + 1, last, [&](const Text& entry) { return rest(entry) == rest(*first); })) return;
    if (last - first < text_run_min || depth == text_digits_max) {
        std::sort(first, last, [&](const Text& a, const Text& b) { return rest(a).compare(rest(b)) < 0; });
        return;
    }
    for (Text* entry = first; entry != last; ++entry)
        set_digit(*entry, folded[static_cast<std::size_t>(entry->row)], from);
    std::sort(first, last,
              [](const Text& a, const Text& b) { return a.high != b.high ? a.high < b.high : a.low < b.low; });
    for (Text* run = first; run != last;) {
        Text* end = run + 1;
        while (end != last && same_digit(*end, *run))
            ++end;
        if ((run->low & 0xFFFF) == digit_units + 1) sort_texts(run, end, from + digit_units, depth + 1, folded);
        run = end;
    }
}

// Qt compares two texts without case by folding one character at a time, and folding never moves
// a character out of its plane, so the folded texts compared unit by unit give the same order (for
// well-formed text, which is all a model makes from UTF-8).
void rank_texts(const std::vector<QVariant>& keys, std::vector<int>& ranks, RankScratch& scratch) {
    std::vector<Text>& entries = scratch.texts;
    std::vector<QString>& folded = scratch.folded;
    entries.clear();
    folded.resize(keys.size());
    for (std::size_t row = 0; row < keys.size(); ++row) {
        if (!keys[row].isValid()) {
            folded[row].clear();
            continue;
        }
        const QString& key = *static_cast<const QString*>(keys[row].constData());
        // Qt folds by looking up every character even where nothing changes, as in the lower-case
        // ASCII texts that are nearly all keys.
        folded[row] = is_folded_ascii(key) ? key : key.toCaseFolded();
        entries.push_back({0, 0, static_cast<int>(row)});
    }
    sort_texts(entries.data(), entries.data() + entries.size(), 0, 0, folded);
    assign_ranks(entries, ranks, [&](const Text& a, const Text& b) {
        return folded[static_cast<std::size_t>(a.row)] == folded[static_cast<std::size_t>(b.row)];
    });
    // The texts are the model's, shared: let them go with the model's rows.
    for (QString& text : folded)
        text = QString();
}

}  // namespace

bool sort_key_less(const QVariant& left, const QVariant& right, Qt::SortOrder order) {
    if (!left.isValid() || !right.isValid()) {
        if (!left.isValid() && !right.isValid()) return false;
        return order == Qt::AscendingOrder ? left.isValid() : !left.isValid();
    }
    if (is_text(left)) {
        return QString::compare(*static_cast<const QString*>(left.constData()), right.toString(), Qt::CaseInsensitive) <
               0;
    }
    return left.toDouble() < right.toDouble();
}

bool rank_sort_keys(const std::vector<QVariant>& keys, std::vector<int>& ranks, RankScratch& scratch) {
    bool texts = false;
    bool others = false;
    for (const QVariant& key : keys) {
        if (!key.isValid()) continue;
        (is_text(key) ? texts : others) = true;
    }
    if (texts && others) return false;
    ranks.assign(keys.size(), -1);
    if (texts) {
        rank_texts(keys, ranks, scratch);
        return true;
    }
    return rank_numbers(keys, ranks, scratch.numbers);
}

std::optional<std::vector<int>> rank_sort_keys(const std::vector<QVariant>& keys) {
    RankScratch scratch;
    std::vector<int> ranks;
    if (!rank_sort_keys(keys, ranks, scratch)) return std::nullopt;
    return ranks;
}

}  // namespace hubui::auc
