#pragma once

// How the auction pages fetch item icons: asynchronously, on the GUI thread.

#include <QByteArray>
#include <QUrl>
#include <QtGlobal>

#include <functional>

namespace hubui::auc {

struct IconReply {
    // The HTTP status; 0 when none came (refused, failed, cancelled, or a 200 with an error).
    int status = 0;
    QByteArray body;
    QByteArray etag;
};

class IconFetcher {
public:
    virtual ~IconFetcher() = default;
    // Returns at once; `done` is called later on the GUI thread, exactly once (never before
    // fetch returns). `previous_etag` is sent as If-None-Match when it is a valid tag.
    virtual void fetch(QUrl url, qint64 max_bytes, QByteArray previous_etag, std::function<void(IconReply)> done) = 0;
};

}  // namespace hubui::auc
