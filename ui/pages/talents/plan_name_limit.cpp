/*
 * Counts text with a surrogate pair as one character and shortens plan names that are too long.
 * The validator corrects the text and the cursor in place and then accepts them, so an edit is cut
 * instead of refused.
 */
#include "ui/pages/talents/plan_name_limit.h"

#include <algorithm>

namespace hubui {
namespace {

// A lone surrogate is no pair and counts as a character of its own.
bool pair_ends_at(const QString& text, int i) {
    return i > 0 && text[i].isLowSurrogate() && text[i - 1].isHighSurrogate();
}

}  // namespace

int character_count(const QString& text) {
    int count = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (!pair_ends_at(text, i)) ++count;
    }
    return count;
}

PlanNameLimit::PlanNameLimit(int characters, QObject* parent) : QValidator(parent), characters_(characters) {}

QValidator::State PlanNameLimit::validate(QString& input, int& pos) const {
    int excess = character_count(input) - characters_;
    if (excess <= 0) return Acceptable;
    // What an edit puts in ends at the cursor: the letters just before it go first.
    const int end = std::clamp(pos, 0, static_cast<int>(input.size()));
    int start = end;
    // With a limit of 5, "abXYcde" and the cursor after Y, the excess is 2: XY goes and "abcde"
    // stays.
    for (; excess > 0 && start > 0; --excess)
        start -= pair_ends_at(input, start - 1) ? 2 : 1;
    input.remove(start, end - start);
    pos = start;
    // Reached with excess left when too few letters stand before the cursor; the rest goes from
    // the end.
    for (; excess > 0 && !input.isEmpty(); --excess)
        input.chop(pair_ends_at(input, static_cast<int>(input.size()) - 1) ? 2 : 1);
    pos = std::min(pos, static_cast<int>(input.size()));
    return Acceptable;
}

}  // namespace hubui
