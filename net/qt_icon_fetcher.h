#pragma once

// The icon fetcher of the auction pages: GETs of icon addresses (and own-server addresses) on
// the GUI thread, through one network manager made on the first fetch.

#include <memory>

#include "net/icon_fetcher.h"
#include "net/net_route.h"

class QNetworkAccessManager;

namespace hubui {

class QtIconFetcher final : public auc::IconFetcher {
public:
    // The main window passes 20,000 ms. There is no abort timer: the auction pages limit how many
    // fetches run at once, and the transfer time-out ends a stalled one.
    explicit QtIconFetcher(int transfer_timeout_ms, NetRoute route = {});
    ~QtIconFetcher() override;

    void fetch(QUrl url, qint64 max_bytes, QByteArray previous_etag, std::function<void(auc::IconReply)> done) override;

private:
    int transfer_timeout_ms_;
    NetRoute route_;
    // Replies in flight belong to it; they go when the fetcher goes, without calling back.
    std::unique_ptr<QNetworkAccessManager> manager_;
};

}  // namespace hubui
