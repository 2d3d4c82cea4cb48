#pragma once

// The text of the "Getting started" browser: the Hub's steps as rich text.

#include <QString>

#include <vector>

#include "hub/help/getting_started.h"

namespace hubui {

// Per step a heading in the head font, its paragraphs, and a list of its choices when it has any.
// A choice that is not available carries its note in italics. Every text is escaped.
QString getting_started_html(const std::vector<hub::GettingStartedStep>& steps);

}  // namespace hubui
