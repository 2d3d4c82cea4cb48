#pragma once

// What one market sync learnt about the price server's timing; the refresh schedule decides the
// next poll from it. Part of every AuctionSnapshot (as AuctionSnapshot::PollInfo).

namespace hub {

struct PollInfo {
    // The server gave a usable answer to the sync's house-list question: 304, or a 200 that was
    // parsed (kept in the cache, or used once when the copy could not be kept).
    bool answered = false;
    bool unchanged = false;   // that answer was 304
    double updated = 0;       // when the shown prices were made
    double next_refresh = 0;  // the server's announced next refresh; 0 when none

    bool operator==(const PollInfo&) const = default;
};

}  // namespace hub
