#pragma once

// The talent page's guard for its own picker changes.

#include "ui/pages/talents/talent_page.h"

namespace hubui {

// Sets the flag for its lifetime and puts back what was there, so guards may nest.
class TalentPage::Filling {
public:
    explicit Filling(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
    ~Filling() { flag_ = old_; }
    Filling(const Filling&) = delete;
    Filling& operator=(const Filling&) = delete;

private:
    bool& flag_;
    bool old_;
};

}  // namespace hubui
