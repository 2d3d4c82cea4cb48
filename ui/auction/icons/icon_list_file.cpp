/*
 * Stores an icon list body behind a one-line header and reads it back. Writing joins header and
 * body into one text and hands it to write_cache_file; reading splits at the header line, parses
 * the body, then checks region and age before anything is handed out. A damaged time or tag costs
 * only that value, while a bad magic or body costs the whole file.
 */
#include "ui/auction/icons/icon_list_file.h"

#include <QList>

#include <charconv>
#include <string>

#include "prices/settings/price_checks.h"
#include "ui/auction/icons/cache_files.h"
#include "ui/auction/icons/icon_timing.h"

namespace hubui::auc {
namespace {

// The space inside makes this two fields once the line is split, so the time is field 2 and the
// tag field 3.
constexpr char header_magic[] = "corvane-icons 1";

// The whole field must be consumed: "12x", an empty field and a number too large for qint64 all
// give 0. A leading minus is accepted.
qint64 decimal_or_zero(const QByteArray& field) {
    qint64 value = 0;
    const char* end = field.constData() + field.size();
    const auto [at, error] = std::from_chars(field.constData(), end, value);
    return error == std::errc() && at == end && !field.isEmpty() ? value : 0;
}

}  // namespace

bool is_storable_tag(const QByteArray& tag) {
    return lw::is_etag_text(std::string_view(tag.constData(), static_cast<std::size_t>(tag.size()))) &&
           !tag.contains(' ');
}

QString icon_list_file_name(const QString& region) {
    return QStringLiteral("list-") + region + QStringLiteral(".json");
}

QByteArray icon_list_file_text(const QByteArray& body, qint64 asked, const QByteArray& tag) {
    QByteArray text;
    text.reserve(body.size() + 300);
    text += header_magic;
    text += ' ';
    text += QByteArray::number(asked);
    // A tag that may not be stored is left out, and the line then has three fields, which
    // split_icon_list_file still accepts.
    if (is_storable_tag(tag)) {
        text += ' ';
        text += tag;
    }
    text += '\n';
    text += body;
    return text;
}

std::optional<IconListFileParts> split_icon_list_file(const QByteArray& file) {
    // Only the first line feed ends the header, so the body may hold line feeds of its own.
    const qsizetype line_end = file.indexOf('\n');
    if (line_end <= 0) return std::nullopt;
    const QList<QByteArray> fields = file.left(line_end).split(' ');
    if (fields.size() < 3 || fields[0] + ' ' + fields[1] != header_magic) return std::nullopt;
    IconListFileParts parts;
    parts.asked = decimal_or_zero(fields[2]);
    if (fields.size() > 3 && is_storable_tag(fields[3])) parts.tag = fields[3];
    parts.body = file.mid(line_end + 1);
    return parts;
}

bool write_icon_list_file(lw::IFileSystem& fs, const QString& folder, const QString& region, const QByteArray& body,
                          qint64 asked, const QByteArray& tag) {
    // The region becomes part of the file name, so it is checked before a path is built from it.
    if (!lw::is_known_region(region.toStdString())) return false;
    return write_cache_file(fs, folder + QLatin1Char('/') + icon_list_file_name(region),
                            icon_list_file_text(body, asked, tag));
}

bool write_icon_list_file(const QString& folder, const QString& region, const QByteArray& body, qint64 asked,
                          const QByteArray& tag) {
    return write_icon_list_file(real_cache_file_system(), folder, region, body, asked, tag);
}

// fs answers whether the file exists and removes it; the bytes come through read_cache_file, which
// is given only the path.
LoadedIconList read_icon_list_file(lw::IFileSystem& fs, const QString& folder, const QString& region, qint64 now) {
    LoadedIconList loaded;
    if (is_symbolic_link(folder)) return loaded;
    const QString path = folder + QLatin1Char('/') + icon_list_file_name(region);
    const std::string native = path.toStdString();
    if (!fs.exists(native)) return loaded;
    const CacheFileRead file = read_cache_file(path, 0, icon_list_file_max_bytes);
    // The file can vanish after the check above; then there is nothing to remove.
    if (file.outcome == CacheFileRead::missing) return loaded;
    if (file.outcome == CacheFileRead::read) {
        std::optional<IconListFileParts> parts = split_icon_list_file(file.bytes);
        if (parts) {
            std::optional<IconList> list = parse_icon_list(parts->body);
            // The age is taken from the server's own time in the list, not from when the file was
            // written, so copying or rewriting an old list does not make it fresh.
            if (list && list->region == region && is_fresh_time(now, list->updated)) {
                loaded.list = std::move(list);
                loaded.body = std::move(parts->body);
                loaded.asked = parts->asked;
                loaded.tag = std::move(parts->tag);
                return loaded;
            }
        }
    }
    // A link, a file too large or unreadable, or one not taken: the next answer replaces it.
    fs.remove(native);
    return loaded;
}

}  // namespace hubui::auc
