#pragma once

// The times of the icon cache, in whole seconds. A time far in the future counts as stale as one
// far in the past: a clock that was wrong once must not keep a file for ever.

#include <QtGlobal>

namespace hubui::auc {

// Icons, lists and the lists' own "updated" times are kept for 30 days either way.
inline constexpr qint64 icon_fresh_span = 30 * 86400;
// Temporary files a writer left behind go after a day either way.
inline constexpr qint64 icon_temporary_span = 86400;
// The folder is swept at most once a day, and again when the clock went back.
inline constexpr qint64 icon_sweep_interval = 86399;
// The list is asked for again after an hour; a failed request waits 15 minutes.
inline constexpr qint64 icon_list_ask_interval = 3600;
inline constexpr qint64 icon_retry_wait = 900;
// How far the clock may go back before the last ask or sweep counts as not done.
inline constexpr qint64 icon_clock_slack = 60;

// -span <= now - t <= span, written so that no time read from a file can overflow it.
inline bool within(qint64 now, qint64 t, qint64 span) { return t >= now - span && t <= now + span; }
inline bool is_fresh_time(qint64 now, qint64 t) { return within(now, t, icon_fresh_span); }

}  // namespace hubui::auc
