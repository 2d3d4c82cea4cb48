#pragma once

// The size guard of every answer: an answer is never taken into memory beyond its cap + 1 bytes,
// so a caller can tell an answer of exactly the cap from a longer one, and a server cannot make
// the program hold more.

#include <QNetworkReply>
#include <QtGlobal>

class QNetworkRequest;

namespace hubui {

// The read buffer holds at most cap + 1 bytes; an answer that announces a Content-Length over
// the cap, or whose bytes received or announced total pass cap + 1, is aborted (it then ends as
// OperationCanceledError). Connected with the reply as context, so it lives as long as the reply.
void limit_reply_size(QNetworkReply* reply, qint64 cap);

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
