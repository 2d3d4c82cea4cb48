#pragma once

// The plan name box counts characters as the plan file does, one per letter: a letter outside the
// Basic Multilingual Plane (an emoji, many CJK letters) is one character, though Qt keeps it as two
// UTF-16 units and QLineEdit::setMaxLength counts those.

#include <QValidator>

namespace hubui {

class PlanNameLimit : public QValidator {
public:
    PlanNameLimit(int characters, QObject* parent);

    // Never refuses: an edit that makes the text too long keeps as much of what it put in before
    // the cursor as fits, as setMaxLength does with a paste; whole letters only.
    State validate(QString& input, int& pos) const override;

private:
    int characters_;
};

// Letters, with a surrogate pair as one.
int character_count(const QString& text);

}  // namespace hubui
