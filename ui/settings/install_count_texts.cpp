/*
 * Chooses the wording about the install count from the stored state, the read code and whether
 * this build sends at all. The state sentence tests its cases in a fixed order and returns at the
 * first match, borrowing the date text when a send time is known. Nothing is stored or sent from
 * here.
 */
#include "ui/settings/install_count_texts.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace hubui {

QString install_count_body_text(bool build_sends) {
    if (build_sends) {
        return QStringLiteral(
            "Corvane Hub can send one anonymous message the first time it runs, saying only that it was installed, "
            "its version, and whether you're on Mac or Windows. No account, character, Battle.net or device ID is "
            "sent, and we don't store your IP address. It's sent once, ever.");
    }
    return QStringLiteral(
        "This Linux build of Corvane Hub never sends an install count: nothing about this installation leaves your "
        "computer, whatever you choose here. Corvane Hub for Mac and Windows can send one anonymous message the first "
        "time it runs, saying only that it was installed, its version, and whether it runs on Mac or Windows, and "
        "only if you agree.");
}

QString install_count_send_date(double unix_seconds) {
    // Fractions of a second are dropped downwards, so 1.9 counts as second 1.
    const QDateTime when = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(std::floor(unix_seconds))).toLocalTime();
    // A fixed English locale keeps the month name in the language of the sentence around it.
    return QLocale(QLocale::English).toString(when, QStringLiteral("d MMMM yyyy"));
}

// The order decides what is said: a count already sent is reported as sent even if the switch is
// now off, and a possible earlier delivery comes before the switch too.
QString install_count_state_sentence(const lw::InstallPingState& state, int read_code, bool build_sends) {
    if (read_code >= 2) {
        return QStringLiteral(
            "Corvane Hub's install count file could not be read, so nothing is sent. The file is left as it is.");
    }
    if (state.sent && state.sent_at > 0) {
        return QStringLiteral("Sent once, on ") + install_count_send_date(state.sent_at) +
               QStringLiteral(". It is never sent again.");
    }
    // Sent, but without a usable time, so no date is claimed.
    if (state.sent) return QStringLiteral("Sent once. It is never sent again.");
    if (state.trying) return QStringLiteral("An earlier try may have reached the server, so it is never sent again.");
    if (!state.send) return QStringLiteral("Switched off. Nothing is sent.");
    // The sentences below promise a count that only a sending build keeps.
    if (!build_sends) {
        return QStringLiteral(
            "This Linux build never sends the install count, so nothing is sent whatever you choose.");
    }
    if (!state.notice_dismissed) return QStringLiteral("Nothing is sent until you press Continue on the notice.");
    // Reached only with the switch on, the notice dismissed and no try pending.
    if (state.tries > 0) {
        return QStringLiteral(
            "Not sent yet: the last try got no answer. Corvane Hub tries again the next time it opens.");
    }
    return QStringLiteral("Not sent yet. It is sent once, shortly after Corvane Hub opens.");
}

}  // namespace hubui
