#pragma once

// The portfolio job's body: takes the suite's auction records of every game install into the
// ledger, then reads the whole ledger back.

#include "auction/ledger/ledger_store.h"
#include "auction/portfolio/portfolio_data.h"
#include "hub/hub.h"

namespace hub {

// Goes on after an install whose intake failed, so one broken saved file does not hide the rest;
// the last failure's sentence is kept. Saved files the intake could not read make the result not
// ok too (when nothing failed outright), with a sentence naming them, so the page says so.
PortfolioData load_portfolio(const lw::LedgerStore& ledger, const AuctionInputs& inputs);

}  // namespace hub
