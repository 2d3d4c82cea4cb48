#pragma once

// The words of the install-count notice and of the Settings line. A build that sends no count (this
// Linux build: the count names only Mac or Windows) says so, instead of promising a message it
// never sends.

#include <QString>

#include "reports/install_count/install_ping.h"

namespace hubui {

// The body under the notice's title and beside the Settings switch.
QString install_count_body_text(bool build_sends);

// The sentence under the Settings switch for the stored state and the store's read code.
QString install_count_state_sentence(const lw::InstallPingState& state, int read_code, bool build_sends);

// "5 March 2025": the day without a leading zero, the English month, the year; local time.
QString install_count_send_date(double unix_seconds);

}  // namespace hubui
