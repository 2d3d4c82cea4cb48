#pragma once

// Takes the auction records that the suite keeps in each account's saved file
// (CorvaneSuiteAuctionDB.rec[realm][character]: sold, bought, unsold, listed, seen, f) into the
// Hub's ledger. New events are added, known ones completed, nothing is removed; only the part
// stores from the first changed entry on are rewritten, and the index last, once per account file.
// The game's files are only read.

#include <string>
#include <string_view>

#include "auction/ledger/ledger_store.h"
#include "core/saved/saved_vars_file.h"
#include "core/value/value.h"

namespace lw {

LedgerMergeOutcome read_account_auctions(const LedgerStore& ledger, const SavedVarsFile& file);

// `auction_db` is the value of CorvaneSuiteAuctionDB; `flavor` the game-version folder name.
LedgerMergeOutcome merge_account_auctions(const LedgerStore& ledger, const Value& auction_db, std::string_view flavor,
                                          std::string_view account);

// Marks the outcome failed with the message and gives a copy of it.
LedgerMergeOutcome merge_failed(LedgerMergeOutcome& outcome, std::string message);

// One sentence naming the saved files the intake could not read; empty when there were none.
std::string passed_over_sentence(const LedgerMergeOutcome& outcome);

}  // namespace lw
