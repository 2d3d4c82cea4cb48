#pragma once

// The size guard of every answer: a body is taken in as it arrives, never beyond its cap, and an
// answer that runs past the cap ends there, however its end is told (Content-Length, chunks, or
// the server closing the connection). So an answer is either whole or refused: one cut to the cap
// would pass for the server's whole answer.

#include <QByteArray>
#include <QNetworkReply>
#include <QtGlobal>

#include <memory>

class QNetworkRequest;

namespace hubui {

struct GuardedBody {
    // What has arrived of the body: never more than the cap.
    QByteArray bytes;
    // The answer announced or brought more than the cap; it was aborted, and `bytes` is empty.
    bool over_cap = false;
};

// Takes the reply's body into the returned GuardedBody as it arrives; an answer that announces a
// Content-Length over the cap, or whose bytes pass the cap, is aborted at once (it then ends as
// OperationCanceledError). The reply's own read buffer holds at most cap + 1 bytes. Connected
// with the reply as context, so it lives as long as the reply; a caller connects to `finished`
// after this call, and finds the body whole there.
std::shared_ptr<const GuardedBody> limit_reply_size(QNetworkReply* reply, qint64 cap);

// True for an error of the transfer itself (no connection, closed early, time-out, TLS, cancelled
// by the guard or the abort timer, broken framing), as against the errors Qt derives from an HTTP
// status such as 404 or 500. Whatever status line came before such an error, the answer is not
// whole: a body cut short by a closed connection must never pass for the full document.
bool is_transfer_failure(QNetworkReply::NetworkError error);

// What every request carries: always from the network, nothing kept in a cache, no cookie sent or
// stored, HTTP/1.1 only, the transfer time-out (a transfer during which nothing arrives for that
// long ends), and "Accept-Encoding: identity", so that answers arrive as they are, never unpacked.
void set_request_attributes(QNetworkRequest& request, int transfer_timeout_ms);

}  // namespace hubui
