#pragma once

// The text of the muster page's gold lines: one line a game, realm and faction, each kept whole.

#include <QString>

#include <optional>

#include "hub/muster/muster_data.h"
#include "hub/muster/muster_gold.h"
#include "ui/pages/common/wrapped_label.h"
#include "ui/pages/muster/muster_read.h"

namespace hubui::mus {

// No-break spaces inside each line and four plain ones between them: the label wraps between
// lines only.
QString gold_lines_text(const hub::GoldOverview& overview);

// On the page's worker: the gold lines of `data` measured as `sizing` says (the page's label, with
// the text it shows now); none when that label leaves its texts to QLabel or shows these lines
// already. The lines of a large account (14,000 characters) take 10 ms a layout, at each of some
// six widths.
std::optional<MeasuredLines> measure_gold_lines(WrappedLabel::Sizing sizing, const hub::MusterData& data);

}  // namespace hubui::mus
