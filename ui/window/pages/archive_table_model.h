#pragma once

// The rows of one table of the "Sessions and deaths" page: four read-only columns "When", "Who",
// "Game", "What", one row per archived death or session, in the archive view's order.

#include <vector>

#include "hub/archive/archive_view.h"
#include "ui/window/pages/text_table_model.h"

namespace hubui {

class ArchiveTableModel final : public TextTableModel {
public:
    explicit ArchiveTableModel(QObject* parent = nullptr);

    // Shows these rows in this order, in one reset; rows equal to those shown already change
    // nothing and give false. A row without a saved time shows "(no time saved)"; a row with an
    // archived-since stamp has that stamp (escaped: it comes from the archive file, and a tool tip
    // that starts with a tag is rich text) as every cell's tool tip.
    bool set_rows(const std::vector<hub::ArchiveRow>& rows);
};

}  // namespace hubui
