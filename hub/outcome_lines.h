#pragma once

// Sentences that close the outcomes of the Hub's jobs and passes, kept here so that they read the
// same in every outcome.

namespace hub {

inline constexpr const char* nothing_changed_line = "Nothing was changed.";
// Added to an outcome whose line could not be written to the journal.
inline constexpr const char* journal_not_written_line = "(Corvane Hub could not add this to its own journal.)";

}  // namespace hub
