/*
 * Runs one pass over the saved files: it finds reports and errors not yet known as sent, posts
 * them in batches, records the outcome in the Hub's stores and then marks the reports in the saved
 * files. A PassRun holds the state of one pass, and each file is queued, posted and marked before
 * the next. Outcomes are saved before marks are written, so a mark does not run ahead of the Hub's
 * own record. Without a poster the pass is dry: it counts what is waiting but posts, saves and
 * marks nothing.
 */
#include "reports/pass/report_sender.h"

#include <algorithm>
#include <optional>
#include <set>

#include "core/json/json.h"
#include "core/net/address_rule.h"
#include "core/saved/saved_file_reader.h"
#include "reports/items/report_item.h"
#include "reports/pass/report_sends.h"
#include "reports/tickets/ticket_answers.h"

namespace lw {
namespace {

// One account saved file taken into the pass.
struct ReportFile {
    // The descriptor is kept beside the table because marking later edits the same file, and
    // masking needs its account.
    SavedVarsFile file;
    std::string table_name;
    bool legacy = false;
    Value table;
};

std::string number_text(int n) { return std::to_string(n); }

bool is_success(int status) { return status >= 200 && status <= 299; }

// The whole state of one run; it lives for one call of ReportSender::run.
class PassRun {
public:
    // The sender and the settings are held by reference and must outlive the pass. A null poster
    // alone decides that the pass is dry.
    PassRun(const ReportSender& sender, const ReportConfig& settings, IReportPoster* poster, double now)
        : sender_(sender), settings_(settings), poster_(poster), now_(now), dry_(poster == nullptr) {}

    ReportPass run(const std::vector<SavedVarsFile>& files);

private:
    bool load_stores();
    std::vector<ReportFile> read_files(const std::vector<SavedVarsFile>& files);
    bool is_legacy_import(const ReportFile& legacy, const std::vector<ReportFile>& all) const;
    void take_file(const ReportFile& file, const std::vector<ReportFile>& all);
    void post_items(std::vector<ReportItem> items, bool legacy, const std::string& install_id);
    HttpResult post_report_items(const std::vector<ReportItem>& batch);
    bool save_ticket_numbers(const std::vector<ReportItem>& batch, const HttpResult& answer);
    void on_item_sent(const ReportItem& item, bool legacy, const std::string& install_id);
    void on_item_refused(const ReportItem& item, bool legacy);
    void save_sends();
    void mark_file(const ReportFile& file, const std::string& install_id);

    const ReportSender& sender_;
    const ReportConfig& settings_;
    IReportPoster* poster_;
    const double now_;
    const bool dry_;

    ReportPass pass_;
    // The stores as this pass last read or saved them, and its own copies: the other instance may
    // save them while this pass posts, so a save lays only this pass's changes over them.
    ReportSends sends_start_;
    ReportSends sends_;
    // Set when `sends_` holds something not saved yet; only a successful save_sends clears it.
    bool sends_dirty_ = false;
    TicketList tickets_start_;
    TicketList tickets_;
    // Stays false in a dry pass too, so the code that builds and posts items never meets a null
    // poster.
    bool sending_on_ = false;
    // Set when one of the Hub's stores could not be saved. From then on nothing more is posted or
    // marked, because the outcome could not be recorded.
    bool blocked_ = false;
    // Set when posting has to end early, for instance on a server error. Unlike `blocked_`, it
    // still lets later files be counted and marked.
    bool stopped_ = false;
    bool any_queued_ = false;
    // What this pass queued already: a report or error met twice goes out once.
    std::set<std::string> queued_reports_;
    std::set<std::string> queued_errors_;
};

ReportPass PassRun::run(const std::vector<SavedVarsFile>& files) {
    if (!load_stores()) return pass_;
    const std::vector<ReportFile> taken = read_files(files);

    // The null poster is tested first, so a dry pass never looks at the settings.
    sending_on_ = !dry_ && settings_.enabled && is_own_server_url(settings_.endpoint);
    if (!dry_ && !sending_on_) {
        pass_.state = report_pass_sending_off;
        pass_.message = !settings_.enabled ? "Sending is switched off in Corvane Hub's report settings."
                                           : "The report address is not a safe one.";
    }
    // Runs with sending switched off as well: the counts are still made, and reports sent in
    // earlier passes can still get their marks.
    for (const ReportFile& file : taken)
        take_file(file, taken);

    if (!dry_) {
        // A pass that queued nothing leaves the stored result of the last post as it was.
        if (sending_on_ && any_queued_) {
            sends_.last_at = now_;
            sends_.last_status = pass_.last_status;
            sends_.last_error = pass_.last_error;
            sends_.last_sent = pass_.items_sent;
            sends_dirty_ = true;
        }
        // After a failed save the record is not written again in this pass.
        if (!blocked_) {
            // Comparing the sizes shows whether anything expired, so an unchanged record is not
            // rewritten on every pass.
            const std::size_t before = sends_.errors.size();
            expire_report_errors(sends_, now_);
            if (sends_.errors.size() != before) sends_dirty_ = true;
            if (sends_dirty_) save_sends();
        }
    }

    // Decided after the last save, since that save can still set `blocked_`. The order is a
    // ranking: a pass that sent 5 items and then met a 503 ends as stopped, not as sent.
    if (blocked_) {
        pass_.state = report_pass_stopped;
    } else if (pass_.state != report_pass_sending_off) {
        if (stopped_) {
            pass_.state = report_pass_stopped;
        } else if (pass_.items_sent > 0 || pass_.items_refused > 0) {
            pass_.state = report_pass_sent;
        } else {
            pass_.state = report_pass_nothing;
        }
    }
    pass_.last_try = sends_.last_at;
    // No post was made, so the result shown is the one stored by an earlier pass.
    if (dry_) {
        pass_.last_status = sends_.last_status;
        pass_.last_error = sends_.last_error;
    }
    return pass_;
}

bool PassRun::load_stores() {
    // A missing store object is treated like a refused read and ends the pass through the same
    // branch.
    const StoreRead loaded =
        sender_.store != nullptr ? sender_.store->load(report_sends_store) : StoreRead{store_refused, {}, {}};
    if (!is_read_ok_or_absent(loaded)) {
        pass_.state = report_pass_not_started;
        pass_.message =
            "Corvane Hub's own list of sent reports could not be read, so nothing is sent or marked (it was left "
            "alone).";
        return false;
    }
    sends_ = read_report_sends_entry(loaded.table);
    sends_start_ = sends_;
    // A preview needs no ticket list, so an unreadable list does not keep it from counting.
    if (dry_) return true;
    TicketListRead list = load_ticket_list(*sender_.store);
    if (!list.ok) {
        pass_.state = report_pass_not_started;
        pass_.message = list.error;
        return false;
    }
    tickets_ = std::move(list.list);
    tickets_start_ = tickets_;
    return true;
}

std::vector<ReportFile> PassRun::read_files(const std::vector<SavedVarsFile>& files) {
    std::vector<ReportFile> taken;
    if (sender_.fs == nullptr) return taken;
    for (const SavedVarsFile& file : files) {
        if (!file.is_valid() || file.scope == 1) continue;
        const SavedRead read = SavedFileReader{sender_.fs}.read(file.path_on_disk(sender_.fs));
        // A file that is not there is passed over silently, while one that exists but cannot be
        // read leaves a line in the result.
        if (read.code == saved_read_missing) continue;
        if (read.code != saved_read_ok) {
            pass_.lines.push_back("A " + flavor_folder_name(file.flavor) +
                                  " saved file could not be read this time: " + read.message);
            continue;
        }
        const std::string name(file.legacy ? legacy_reports_table_name : reports_table_name);
        const Value* table = read.table(name);
        if (table == nullptr || !table->is_table()) continue;
        taken.push_back(ReportFile{file, name, file.legacy, *table});
    }
    return taken;
}

bool PassRun::is_legacy_import(const ReportFile& legacy, const std::vector<ReportFile>& all) const {
    for (const ReportFile& other : all) {
        if (other.legacy || other.file.folder != legacy.file.folder || other.file.account != legacy.file.account)
            continue;
        // The mere presence of this table in the current-name file of the same folder and account
        // is enough; its contents are not examined.
        if (table_field_table(other.table, "legacyImport") != nullptr) return true;
    }
    return false;
}

void PassRun::take_file(const ReportFile& file, const std::vector<ReportFile>& all) {
    // Leaves before anything is counted, so reports already imported into the current file do not
    // show up twice.
    if (file.legacy && is_legacy_import(file, all)) return;
    ++pass_.tables_read;
    const bool file_off = setting_is_false(file.table, "send") || setting_is_false(file.table, "share");
    std::string install_id = string_field(file.table, "installId");
    // Files without an install id share this word in their error keys, so the same signature in
    // two such files counts as one error.
    if (install_id.empty()) install_id = "unknown";

    std::vector<ReportItem> items;
    if (const Value* reports = table_field_table(file.table, "reports")) {
        for (const Entry& entry : reports->as_table()->entries) {
            if (!entry.second.is_table()) continue;
            const std::string id = string_field(entry.second, "id");
            if (id.empty()) continue;
            const bool sent_flag = json_flag_true(entry.second, "sent");
            const bool refused_flag = json_flag_true(entry.second, "refused");
            // The order of these branches is the precedence: sent, refused, kept local, held back,
            // queued. A report with both "keepLocal" and "sendOnce" therefore stays on the
            // computer.
            if (sent_flag || sends_.sent.count(id) != 0) {
                ++pass_.already_sent;
                // The Hub's record knows this report as sent but the file does not say so, which
                // is exactly what mark_file is there to settle.
                if (!sent_flag && !file.legacy) ++pass_.to_mark;
            } else if (refused_flag || sends_.refused.count(id) != 0) {
                ++pass_.already_refused;
                if (!refused_flag && !file.legacy) ++pass_.to_mark;
            } else if (json_flag_true(entry.second, "keepLocal")) {
                ++pass_.kept_local;
            } else if (file_off && !json_flag_true(entry.second, "sendOnce")) {
                // "sendOnce" lets a single report through although the file's settings switch
                // sending off.
                ++pass_.held_back;
            } else if (queued_reports_.insert(id).second) {
                // Counted even when nothing can be sent, so a preview shows the true number; the
                // item itself is built only when it will be used.
                ++pass_.waiting;
                if (sending_on_) items.push_back(make_report_item(entry.second, install_id, file.file));
            }
        }
    }

    if (file_off) {
        // The errors of such a file are not looked at; for them there is no exception like
        // "sendOnce".
        ++pass_.sending_off_files;
    } else if (const Value* errors = table_field_table(file.table, "errors")) {
        std::vector<std::pair<std::string, const Entry*>> ordered;
        for (const Entry& entry : errors->as_table()->entries) {
            if (entry.second.is_table()) ordered.emplace_back(scalar_text(entry.first), &entry);
        }
        // Sorting by key text makes the sending order independent of the table's order. It
        // compares text, so "10" comes before "2", and equal texts keep their table order.
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [text, entry] : ordered) {
            const ErrorKey known = error_key_of(entry->first, entry->second);
            const std::string key = install_id + ":" + known.sig;
            const auto stored = sends_.errors.find(key);
            // A known error goes out again only when its count has grown and the waiting time is
            // over. With 3 stored, a count of 5 qualifies after that time; a count of 3 does not,
            // however long it has been.
            const bool due = stored == sends_.errors.end() ||
                             (known.count > stored->second.count && now_ - stored->second.at >= error_resend_seconds);
            if (!due || !queued_errors_.insert(key).second) continue;
            ++pass_.errors_waiting;
            if (sending_on_) items.push_back(make_error_item(entry->first, entry->second, install_id, file.file));
        }
    }

    if (!items.empty()) any_queued_ = true;
    // Posting comes before marking, so reports the server takes now can be marked in the same
    // pass.
    if (sending_on_ && !stopped_ && !blocked_ && !items.empty()) post_items(std::move(items), file.legacy, install_id);
    if (!dry_ && !file.legacy && !blocked_) mark_file(file, install_id);
}

void PassRun::post_items(std::vector<ReportItem> items, bool legacy, const std::string& install_id) {
    std::vector<std::vector<ReportItem>> batches;
    std::size_t open_bytes = 0;
    for (ReportItem& item : items) {
        // Recorded as refused without a post, so a report that is too long is not built and
        // measured again in the next pass.
        if (item.json.size() > report_item_max_bytes) {
            on_item_refused(item, legacy);
            continue;
        }
        // Tests the size the body would have with this item added, head, commas and tail included.
        // If either limit would be passed, the item opens a new batch.
        const bool full = !batches.empty() && (batches.back().size() + 1 > report_batch_max_items ||
                                               report_body_size(batches.back().size() + 1,
                                                                open_bytes + item.json.size()) > report_body_max_bytes);
        if (batches.empty() || full) {
            batches.emplace_back();
            // Follows the JSON bytes of the newest batch only; earlier batches are closed and get
            // no more items.
            open_bytes = 0;
        }
        open_bytes += item.json.size();
        batches.back().push_back(std::move(item));
    }
    // Stores the refusals of items that were too long before anything is posted. If this save
    // fails, `blocked_` is set and the loop below posts nothing.
    if (sends_dirty_) save_sends();

    for (const std::vector<ReportItem>& batch : batches) {
        if (blocked_) break;
        const HttpResult answer = post_report_items(batch);
        if (is_success(answer.status)) {
            // Ticket numbers are saved before the items are noted as sent. If that fails, the
            // items stay out of the sent record and the pass ends here.
            if (save_ticket_numbers(batch, answer)) {
                for (const ReportItem& item : batch)
                    on_item_sent(item, legacy, install_id);
                pass_.lines.push_back("The report server took " + std::to_string(batch.size()) + " item(s).");
            } else {
                stopped_ = true;
            }
        } else if (is_refused_answer(answer.status, answer.body)) {
            // With a single item it is clear what the server refused, so the refusal is final for
            // that item.
            if (batch.size() == 1) {
                on_item_refused(batch.front(), legacy);
                pass_.lines.push_back("The report server refused 1 item (" + number_text(answer.status) +
                                      "); it is not sent again.");
            } else {
                // One item of the batch may be what the server refuses: the others still go.
                for (const ReportItem& item : batch) {
                    // A refused batch of 5 leads to 5 more posts, one for each item, so only the
                    // items refused on their own are recorded as refused.
                    const HttpResult single = post_report_items({item});
                    if (is_success(single.status)) {
                        if (!save_ticket_numbers({item}, single)) {
                            stopped_ = true;
                            break;
                        }
                        on_item_sent(item, legacy, install_id);
                    } else if (is_refused_answer(single.status, single.body)) {
                        on_item_refused(item, legacy);
                    } else {
                        stopped_ = true;
                        // Leaves only the inner loop, so the outcomes gathered so far still reach
                        // the save below; the untried items stay waiting.
                        break;
                    }
                }
            }
        } else {
            // No verdict on the items was given, so they are recorded neither as sent nor as
            // refused, and a later pass queues them again.
            stopped_ = true;
            pass_.lines.push_back(answer.status == 0 ? "The report server could not be reached (" + pass_.last_error +
                                                           "); Corvane Hub tries again later."
                                                     : "The report server answered " + number_text(answer.status) +
                                                           "; Corvane Hub tries again later.");
        }
        // Saving before the next post means that a program ending midway loses at most the outcome
        // of the batch in hand.
        if (sends_dirty_) save_sends();
        if (stopped_ || blocked_) break;
    }
}

HttpResult PassRun::post_report_items(const std::vector<ReportItem>& batch) {
    // Reached only while `sending_on_` is true, which guarantees a poster.
    HttpResult answer = poster_->post_with_key(settings_.endpoint, settings_.ingest_key, report_body(batch));
    pass_.last_status = answer.status;
    // The key goes into the request header and nowhere else: not into a stored or shown text.
    pass_.last_error = without_secret(answer.error, settings_.ingest_key);
    return answer;
}

bool PassRun::save_ticket_numbers(const std::vector<ReportItem>& batch, const HttpResult& answer) {
    std::vector<std::string> sent_ids;
    for (const ReportItem& item : batch) {
        if (item.is_report) sent_ids.push_back(item.sent_id);
    }
    // The answer names reports by the masked ids the server received, so it is matched against
    // `sent_id`, not against the local key.
    const std::map<std::string, std::string> numbers = parse_ticket_answer(answer.body, sent_ids);
    // An answer without ticket numbers is no failure: the items still count as sent.
    if (numbers.empty()) return true;

    std::vector<TicketAnswer> noted;
    for (const ReportItem& item : batch) {
        if (!item.is_report) continue;
        const auto number = numbers.find(item.sent_id);
        // A report that already has a ticket in the list keeps it.
        if (number == numbers.end() || tickets_.tickets.count(item.key) != 0) continue;
        // Two reports that went out under one id cannot tell whose ticket it is.
        if (std::count(sent_ids.begin(), sent_ids.end(), item.sent_id) > 1) continue;
        TicketListEntry entry;
        entry.ticket = number->second;
        ticket_number_value(entry.ticket, &entry.n);
        entry.status = "new";
        entry.install = item.install_id;
        entry.flavor = item.flavor;
        entry.at = now_;
        tickets_.tickets[item.key] = entry;
        noted.push_back(TicketAnswer{entry.ticket, "new", "", true, "", false});
        if (is_install_id(item.install_id)) {
            // The soon time is replaced on each new ticket, while an existing poll entry is kept,
            // because emplace does not overwrite. With a pass time of 1000, the soon time becomes
            // 1060.
            tickets_.soon[item.install_id] = now_ + 60;
            tickets_.polls.emplace(item.install_id, now_);
        }
    }
    if (noted.empty()) return true;
    std::string error;
    // Tickets enter the pass result only after this save, so the caller is not told of a number
    // that was not stored.
    if (!save_ticket_list_changes(*sender_.store, tickets_start_, tickets_, &error)) {
        blocked_ = true;
        pass_.lines.push_back("Corvane Hub could not save the ticket numbers: " + error);
        return false;
    }
    // Moves the baseline forward; otherwise the next save would lay these changes over the store a
    // second time.
    tickets_start_ = tickets_;
    pass_.new_tickets.insert(pass_.new_tickets.end(), noted.begin(), noted.end());
    return true;
}

void PassRun::on_item_sent(const ReportItem& item, bool legacy, const std::string& install_id) {
    double& latest = sends_.sent_at[install_id];
    // A new install id starts at 0 and takes the pass time. A later time already stored is kept,
    // for instance after the clock was set back.
    latest = std::max(latest, now_);
    if (item.is_report) {
        // Mirrors the counting in take_file: the report moves from waiting to already sent, and
        // its mark is now missing in the file. With 3 waiting, one sent report leaves 2.
        sends_.sent[item.key] = now_;
        ++pass_.reports_sent;
        ++pass_.already_sent;
        if (!legacy) ++pass_.to_mark;
        --pass_.waiting;
    } else {
        // The count is kept with the time because take_file compares a later count with it to
        // decide whether the error is due again.
        sends_.errors[item.key] = ErrorSend{item.count, now_};
        --pass_.errors_waiting;
    }
    ++pass_.items_sent;
    sends_dirty_ = true;
}

void PassRun::on_item_refused(const ReportItem& item, bool legacy) {
    if (item.is_report) {
        sends_.refused[item.key] = now_;
        ++pass_.already_refused;
        if (!legacy) ++pass_.to_mark;
        --pass_.waiting;
    } else {
        // A refused error is stored like a sent one, so it can become due again once its count
        // grows. A refused report goes into its own list and is passed over from then on.
        sends_.errors[item.key] = ErrorSend{item.count, now_};
        --pass_.errors_waiting;
    }
    ++pass_.items_refused;
    sends_dirty_ = true;
}

void PassRun::save_sends() {
    // Passing both copies lets the save work out what this pass changed, so entries written
    // meanwhile by another instance are kept.
    const StoreOutcome saved = save_report_sends_changes(*sender_.store, sends_start_, sends_);
    if (saved.code == 0) {
        sends_start_ = sends_;
        sends_dirty_ = false;
        return;
    }
    // `sends_dirty_` stays set and the baseline stays put, because the changes are still unsaved.
    blocked_ = true;
    pass_.lines.push_back("Corvane Hub could not save its list of sent reports: " + saved.message);
}

void PassRun::mark_file(const ReportFile& file, const std::string& install_id) {
    // Built from the table as it was read, together with the current record, so it covers reports
    // sent in earlier passes too.
    const MarkRequest request = build_mark_request(file.table, sends_, install_id, sending_on_);
    if (!request.wants_anything()) return;
    const int wanted = static_cast<int>(request.marks_wanted());
    // The saved file is changed only while the game is closed; without a way to tell, it waits.
    if (sender_.wow == nullptr || sender_.writer == nullptr || sender_.wow->is_running(file.file.install_folder())) {
        pass_.mark_later += wanted;
        return;
    }
    MarkResult result;
    const ReportSends& sends = sends_;
    // The edit receives the table as it stands at that moment, not the copy read at the start, so
    // changes made to the file in between are not overwritten by old contents.
    const EditOutcome outcome = sender_.writer->edit_saved_table(file.file, file.table_name, [&](const Value& current) {
        return mark_reports_sent(request, sends, current, &result);
    });
    if (outcome.code == edit_ok) {
        if (result.hub_changed) ++pass_.hub_entries_written;
        pass_.marked += result.marks;
        // Kept from going below 0, since the edit may meet a table that differs from the one the
        // reports were counted in.
        pass_.to_mark = std::max(0, pass_.to_mark - result.marks);
        if (result.marks > 0) {
            pass_.lines.push_back("Marked " + number_text(result.marks) + " report(s) sent in a " +
                                  flavor_folder_name(file.file.flavor) + " saved file.");
        }
    } else if (outcome.code == edit_wow_running || outcome.code == edit_wow_started ||
               outcome.code == edit_wow_started_put_back) {
        // The game getting in the way is expected and only postpones the marks; any other failure
        // is counted as one and leaves a line.
        pass_.mark_later += wanted;
    } else {
        pass_.mark_later += wanted;
        ++pass_.mark_failures;
        pass_.lines.push_back("The saved file was not changed (" + outcome.message +
                              "); Corvane Hub tries again later.");
    }
}

}  // namespace

bool is_refused_answer(int status, std::string_view body) {
    // 413 is a refusal whatever the body says, while 400 needs the quoted word in it. The word
    // with its quotes is 10 characters long, hence the length test. Any other 400 ends posting for
    // this pass and leaves the items for later.
    if (status == 413) return true;
    return status == 400 && body.size() >= 10 && body.find("\"rejected\"") != std::string_view::npos;
}

bool setting_is_false(const Value& reports_table, std::string_view key) {
    const Value* settings = table_field_table(reports_table, "settings");
    if (settings == nullptr) return false;
    const Value* value = table_get(*settings->as_table(), key);
    // Only a stored boolean false counts; a missing key or a value of another kind leaves sending
    // on.
    return value != nullptr && value->is_bool() && !value->as_bool();
}

std::string without_secret(std::string_view text, std::string_view secret) {
    // An empty text is found at every position and would not move the search forward, so the loop
    // below would never end.
    if (secret.empty()) return std::string(text);
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find(secret); at != std::string_view::npos; at = text.find(secret, from)) {
        out.append(text.substr(from, at - from));
        out += "<key>";
        // Continues behind the match in the original text. For "bad abc!" with the secret "abc",
        // the result is "bad ", the marker and "!".
        from = at + secret.size();
    }
    out.append(text.substr(from));
    return out;
}

ReportPass ReportSender::run(const std::vector<SavedVarsFile>& files, const ReportConfig& settings,
                             IReportPoster* poster, double now) const {
    // A new PassRun for each call means nothing but the stores and the saved files carries over
    // from one pass to the next.
    return PassRun(*this, settings, poster, now).run(files);
}

ReportPass preview_report_pass(const ReportSender& sender, const std::vector<SavedVarsFile>& files, double now) {
    // The null poster makes the pass dry, and a dry pass does not use the settings, so the
    // defaults merely fill the parameter.
    return sender.run(files, default_report_config(), nullptr, now);
}

}  // namespace lw
