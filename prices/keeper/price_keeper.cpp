/*
 * Runs one price pass for one WoW Forever folder and saves what the next pass needs.
 * PriceKeeper::run loads the notes and the kept tables, asks the server only when an ask is due
 * and allowed, and then builds the price document from the kept tables whether it asked or not.
 * The steps share a PassContext and rely on what earlier ones put there: region, realm keys and
 * factions come before the selection key, and the kept tables before hourly_ask. The folder's
 * entry in the notes carries the last try, the list's etag and the file's stamp from pass to pass.
 */
#include "prices/keeper/price_keeper.h"

#include <algorithm>
#include <cmath>

#include "core/addon/plan_file.h"
#include "core/addon/plans_addon.h"
#include "core/addon/prices_file.h"
#include "core/base/paths.h"
#include "core/platform/resolve_case.h"
#include "core/store/store_edit_guard.h"
#include "prices/cache/cache_sweep.h"
#include "prices/characters/auction_characters.h"
#include "prices/keeper/pass_context.h"
#include "prices/keeper/price_document.h"
#include "prices/match/house_match_notes.h"
#include "prices/match/house_matcher.h"
#include "prices/settings/game_region.h"
#include "prices/settings/price_addresses.h"
#include "prices/settings/price_checks.h"
#include "prices/settings/realm_names.h"

namespace lw {
namespace {

// Counted in bytes; run skips a longer realm name.
constexpr std::size_t realm_name_max = 64;
constexpr double hour = 3'600;
// How many seconds a stored last try may lie ahead of the clock before it is no longer believed.
constexpr double future_slack = 60;
// 1 MiB, given to the fetcher as its limit and checked again before the body is parsed.
constexpr std::int64_t list_cap = 1'048'576;

constexpr std::string_view notes_unreadable =
    "Corvane Hub's own price notes could not be read, so nothing was downloaded or changed.";
constexpr std::string_view classic_era_note =
    "Blizzard serves no Classic Era auction data; Classic Era keeps Corvane Zovor's own auction scans.";
constexpr std::string_view switched_off_note = "Downloading prices is switched off in Corvane Hub's price settings.";
constexpr std::string_view no_characters_note =
    "No WoW Forever character was found yet, so Corvane Hub does not know which realm's prices to get.";
constexpr std::string_view list_not_usable =
    "The price server's list of auction houses was not usable; Corvane Hub tries again in an hour.";
constexpr std::string_view server_silent = "The price server did not answer; Corvane Hub tries again in an hour.";

// A copy of a table value one level deep, so setting its keys never changes the value it was read from.
Value table_copy(const Value* value) {
    // Null or a value that is no table gives a new empty table, so callers can set keys without a
    // check.
    if (value == nullptr || !value->is_table()) return Value(make_table());
    return value_from_table(copy_table_entries(*value->as_table()));
}

// The first argument must hold a table, because as_table() is dereferenced as it comes. Callers
// here pass results of table_copy or make_table.
void set_key(Value& table, std::string_view key, Value value) {
    table_set(*table.as_table(), Value(key), std::move(value));
}

std::string string_at(const Value& table, std::string_view key) { return string_field(table, key); }

// The folder's entry of the price notes, as read.
struct FolderNotes {
    // 0 when no usable time was stored, which run takes as due.
    double last_try = 0;
    std::string stamp;
    // Checksum of the file's body, which does not include the stamp.
    std::string sum;
    // The selection key the last whole list was read for.
    std::string selection;
    // The houses needed after that list; a 304 answer brings no list, so they are used again.
    std::vector<std::string> ids;
};

FolderNotes read_folder_notes(const Value& entry) {
    FolderNotes notes;
    const Table* t = entry.as_table();
    if (t == nullptr) return notes;
    const Value* last = table_get(*t, "lastTry");
    // A NaN must not get through: each comparison in run's due check would be false, and the
    // folder would never be due unless forced.
    if (last != nullptr && last->is_number() && std::isfinite(last->as_number())) notes.last_try = last->as_number();
    notes.stamp = string_at(entry, "stamp");
    notes.sum = string_at(entry, "sum");
    notes.selection = string_at(entry, "sel");
    if (const Value* ids = table_get(*t, "ids"); ids != nullptr && ids->is_table()) {
        for (const Entry& id : ids->as_table()->entries) {
            if (id.second.is_string() && is_ruleset_key(id.second.as_string()))
                notes.ids.push_back(id.second.to_string());
        }
    }
    return notes;
}

// What a house list was read for: any change of region, ruleset, realms or the characters'
// factions makes the next ask read the whole list again.
std::string selection_key(const PassContext& ctx) {
    // Region us, ruleset 1, realm keys a and b and factions Horde and Alliance give
    // us||1|a|b|factions:Alliance:Horde. Realm keys arrive in byte order and the factions are
    // sorted here, so the order in which characters are found does not change the key.
    std::string key = ctx.region + "||" + std::to_string(ctx.ruleset);
    for (const std::string& realm : ctx.realm_keys)
        key += "|" + realm;
    if (!ctx.character_factions.empty()) {
        std::vector<std::string> factions = ctx.character_factions;
        std::sort(factions.begin(), factions.end());
        key += "|factions";
        for (const std::string& faction : factions)
            key += ":" + faction;
    }
    return key;
}

// Indexes start at 1, as in a Lua array, and follow the set's order, so equal sets give equal
// tables and run's comparison with the stored notes sees no change.
Value array_of(const std::set<std::string>& keys) {
    Entries entries;
    double index = 1;
    for (const std::string& key : keys)
        entries.emplace_back(Value(index++), Value(key));
    return value_from_table(std::move(entries));
}

bool table_is_empty(const Value& table) { return table.as_table() == nullptr || table.as_table()->entries.empty(); }

// Steps 14.2 to 15: the matcher, then the house list and what it selects.
void hourly_ask(PassContext& ctx, Value& entry, Value& tags, const FolderNotes& stored, const std::string& selection,
                const std::optional<std::string>& list_url, const std::string& kept_tag) {
    // The caller's entry and tags change only after a whole list was read. After a 304 or a failed
    // ask they keep the earlier tag, selection and ids, so the next ask can still use them.
    PricePass& pass = ctx.pass;
    const HouseMatchResult match = match_houses_to_scans(
        ctx.fs, ctx.store, ctx.flavour, ctx.region, pass.realms, [&ctx] { return list_match_houses(ctx); }, ctx.ruleset,
        ctx.now, [&ctx](const MatchHouse& house) { return fetch_house_table(ctx, house); },
        [&ctx](const MatchHouse& house, const std::vector<std::int64_t>& ids, double at) {
            return hour_table(ctx, house, ids, at);
        });
    pass.scans = match.scans;
    pass.matched = match.matched;
    pass.unsure = match.unsure;
    pass.histories_asked = match.histories_asked;
    if (match.histories_asked > 0) sweep_price_cache(V2PriceClient{false, &ctx.fs, &ctx.store}, ctx.now);
    pass.messages.insert(pass.messages.end(), match.messages.begin(), match.messages.end());
    // Read again although run did so before, since the matcher has run in between and the steps
    // below use the matched set.
    read_matched_houses(ctx);

    // A 304 leaves the pass with only the tables on disk. If one of the stored houses is gone from
    // there, the tag is held back so that the server sends the whole list and the table can be
    // fetched again.
    const bool every_id_kept = std::all_of(stored.ids.begin(), stored.ids.end(),
                                           [&](const std::string& id) { return ctx.kept.count(id) != 0; });
    const bool send_tag = !kept_tag.empty() && stored.selection == selection && every_id_kept;
    TaggedHttpResult answer;
    if (list_url) answer = ctx.fetcher->get_if_changed(*list_url, list_cap, send_tag ? kept_tag : std::string());
    pass.etag_sent = list_url.has_value() && send_tag;
    if (list_url && answer.status == 200 && answer.body.size() <= static_cast<std::size_t>(list_cap))
        ctx.list = parse_house_list(answer.body, nullptr);

    // A 304 counts only when a tag was sent. Matched houses are added to the stored ids because a
    // match may be newer than the list those ids came from.
    if (list_url && pass.etag_sent && answer.status == 304) {
        pass.not_modified = true;
        pass.list_used = true;
        ctx.needed.insert(stored.ids.begin(), stored.ids.end());
        ctx.needed.insert(ctx.matched.begin(), ctx.matched.end());
        return;
    }
    // Leaving list_used false matters: run then removes no kept table, and build_document does not
    // narrow the tables to the needed set.
    if (!ctx.list) {
        pass.messages.emplace_back(list_url && answer.status != 0 ? list_not_usable : server_silent);
        return;
    }
    pass.list_used = true;
    select_and_download(ctx);

    // Starts from no tags, and a new one is stored only when every needed table is on hand. With
    // three houses needed and one download failed, no tag is kept, so the next ask gets the whole
    // list instead of a 304 and can try the missing table again.
    tags = Value(make_table());
    const bool complete = pass.failed == 0 && ctx.every_copy_kept &&
                          std::all_of(ctx.needed.begin(), ctx.needed.end(),
                                      [&](const std::string& key) { return ctx.kept.count(key) != 0; });
    if (complete && is_etag_text(answer.etag)) set_key(tags, *list_url, Value(answer.etag));
    set_key(entry, "sel", Value(selection));
    set_key(entry, "ids", array_of(ctx.needed));
}

// Steps 17 to 20: the price document from the kept tables.
PriceDocument build_document(PassContext& ctx) {
    PricePass& pass = ctx.pass;
    std::vector<PriceHouseTable> tables;
    for (const auto& [key, table] : ctx.kept) {
        // Only a used list makes the needed set meaningful; without one, all kept tables go on to
        // the next check.
        if (pass.list_used && ctx.needed.count(key) == 0) continue;
        if (key == "commodities" || !table.realms.empty() || faction_wanted(ctx, table.faction) ||
            ctx.matched.count(key) != 0) {
            tables.push_back(table);
        }
    }
    // Only when no earlier step of the pass left a guess.
    if (ctx.settings_ok && ctx.guesses.empty() && !pass.realms.empty()) guess_faction_houses(ctx, nullptr);

    // Stays empty when the match notes cannot be read; the merge then has only realm lists, sole
    // tables and guesses to go by.
    std::map<std::string, FactionHouses> matches;
    const HouseMatchNotes notes = load_house_match_notes(ctx.store);
    if (notes.ok) {
        for (const char* faction : {"Alliance", "Horde", "Neutral"}) {
            for (const std::string& key : ctx.realm_keys) {
                if (const std::optional<HouseMatch> match = realm_house_match(notes, ctx.region, key, faction))
                    matches[key][faction] = match->house;
            }
            if (const std::optional<HouseMatch> match = find_house_match(notes, ctx.region, faction, ctx.realm_keys))
                matches[""][faction] = match->house;
        }
    }

    PriceDocument document = merge_commodities(ctx.region, tables, pass.realms, ctx.now, ctx.guesses, matches);
    for (const auto& [realm, factions] : document.realms) {
        // The empty name stands for the whole region, so counting it would count answers that
        // belong to no single realm. A realm with a listed Alliance house and a guessed Horde
        // house adds one to each counter.
        if (realm.empty()) continue;
        const auto guessed = document.guessed.find(realm);
        for (const auto& [faction, house] : factions) {
            if (guessed != document.guessed.end() && guessed->second.count(faction) != 0) {
                ++pass.guessed;
            } else {
                ++pass.confident;
            }
        }
    }
    pass.houses = static_cast<std::int32_t>(document.houses.size());
    for (const PriceHouseTable& table : document.houses)
        pass.newest = std::max(pass.newest, table.updated);
    return document;
}

// Step 21: Prices.lua, rewritten only when its text changes; its stamp changes only with its body.
void write_prices(PassContext& ctx, const PriceDocument& document, std::string& stamp, std::string& sum) {
    const PriceFileData data = price_file_data(document);
    const std::string body = write_prices_body(data);
    const std::string body_sum = text_checksum(body);
    const std::string path = resolve_ignoring_case(ctx.fs, plans_addon_folder(ctx.fs, ctx.flavour), "Prices.lua");
    const bool exists = ctx.fs.is_file(path);
    const bool has_tables = !document.houses.empty();
    // With no tables and no file there is nothing to clear. An existing file is instead replaced
    // by an empty one, and its stamp and sum are forgotten so that the next prices get a new
    // stamp.
    if (!has_tables && !exists) return;
    if (!has_tables) {
        stamp.clear();
        sum.clear();
    } else {
        // The stamp is part of the text, so a new one on each pass would make each text differ and
        // force a rewrite. An unchanged body keeps its old stamp and gives the same text again.
        if (stamp.empty() || sum != body_sum) stamp = ctx.clock.stamp();
        sum = body_sum;
    }
    const std::string text = has_tables ? render_prices_file(data, stamp) : render_empty_prices_file();
    const PriceFileOutcome outcome = write_price_file(ctx.fs, ctx.flavour, text);
    // Code 0 also covers a file that was already up to date, so only a real replacement is
    // counted.
    if (outcome.code == 0) {
        if (outcome.written) ++ctx.pass.files_written;
    } else if (outcome.code == 5 || outcome.code == 6) {
        ++ctx.pass.file_failures;
        ctx.pass.messages.push_back("The price file for the game could not be written (" + outcome.message +
                                    "); Corvane Hub tries again later.");
    }
}

}  // namespace

// A null fetcher keeps the server out of the hourly ask but still lets the pass build the file
// from kept tables. Forcing skips only the wait of an hour; the settings, the store folder and at
// least one realm are still required.
PricePass PriceKeeper::run(const WowFlavor& flavour, const std::vector<std::string>& realms,
                           const PriceConfigRead& settings, IPriceFetcher* fetcher, double now, bool force) const {
    PricePass pass;
    if (flavour.flavor != Flavor::forever) {
        pass.note = std::string(classic_era_note);
        return pass;
    }
    PassContext ctx(*fs, *store, *clock, flavour, settings, fetcher, now, pass);
    ctx.settings_ok = settings.ok;
    ctx.ruleset = settings.ok ? settings.ruleset : 0;
    for (const std::string& name : realms) {
        std::string key = realm_key(name);
        // The first name given for a key stays. The map's order puts realm_keys in byte order,
        // with pass.realms in step with it.
        if (!key.empty() && name.size() <= realm_name_max) ctx.realm_names.emplace(std::move(key), name);
    }
    for (const auto& [key, name] : ctx.realm_names) {
        ctx.realm_keys.push_back(key);
        pass.realms.push_back(name);
    }
    // The settings come first, then the game's own configuration, then us, so the region is never
    // empty from here on.
    ctx.region = settings.ok && !settings.region.empty() ? settings.region : region_from_config_wtf(fs, flavour);
    if (ctx.region.empty()) ctx.region = "us";
    pass.region = ctx.region;

    const StoreRead state = store->load(price_state_store);
    // Missing notes are a normal first run. Any other failure ends the pass before a table, the
    // price file or the notes are touched.
    if (state.code != store_read_ok && state.code != store_missing) {
        pass.ok = false;
        pass.note = std::string(notes_unreadable);
        return pass;
    }
    // The notes hold one entry for each game folder; this pass works on copies and lays its entry
    // back at the end.
    Value folders = table_copy(table_field_table(state.table, "folders"));
    const Value* stored_entry = table_get(*folders.as_table(), flavour.folder);
    Value entry = table_copy(stored_entry);
    const FolderNotes stored = read_folder_notes(entry);
    pass.last_try = stored.last_try;
    Value tags = table_copy(table_field_table(entry, "etags"));

    ctx.character_factions = factions_of_characters(auction_characters(*fs, flavour));
    const std::string selection = selection_key(ctx);
    ctx.cache_folder = join_path(store->folder, house_cache_folder);
    load_kept_tables(ctx);

    const std::optional<std::string> list_url =
        settings.ok ? house_list_url(settings.endpoint, ctx.region) : std::nullopt;
    std::string kept_tag;
    if (list_url) {
        // Tags are stored under the list's address, so a changed endpoint or region finds none and
        // gets the whole list.
        const std::string tag = string_field(tags, *list_url);
        if (is_etag_text(tag)) kept_tag = tag;
    }
    const double last = stored.last_try;
    // With a last try at 10,000, the folder is not due at 13,599 but is at 13,600. If the clock
    // was set back to 9,939 it is due as well, since 10,000 lies past 9,999; otherwise a wrong
    // clock could block asking for a long time.
    const bool due = force || last <= 0 || now - last >= hour || last > now + future_slack;
    const bool may_ask = settings.ok && settings.enabled && fetcher != nullptr && store->folder_is_safe();
    if (!settings.ok) {
        pass.note = settings.message;
    } else if (!settings.enabled) {
        pass.note = std::string(switched_off_note);
    } else if (pass.realms.empty()) {
        pass.note = std::string(no_characters_note);
    }

    carry_over_config_house(*store);
    // Needed even when the server is not asked, as build_document uses the matched set too.
    read_matched_houses(ctx);

    if (may_ask && due && !pass.realms.empty()) {
        // Set before the ask, so a failed one also waits its hour.
        set_key(entry, "lastTry", Value(std::floor(now)));
        pass.last_try = std::floor(now);
        pass.tried = true;
        hourly_ask(ctx, entry, tags, stored, selection, list_url, kept_tag);
    }
    // Without a used list the needed set says nothing, and tables still in use would look
    // unneeded.
    if (pass.list_used) remove_unneeded_tables(ctx, folders);

    const PriceDocument document = build_document(ctx);
    std::string stamp = stored.stamp;
    std::string sum = stored.sum;
    write_prices(ctx, document, stamp, sum);

    set_key(entry, "etags", table_is_empty(tags) ? Value() : tags);
    set_key(entry, "stamp", Value(stamp));
    set_key(entry, "sum", Value(sum));
    set_key(entry, "region", Value(ctx.region));

    // The pass asked the price server since it read the notes, and a pass of the other instance
    // may have saved the notes meanwhile: only this folder's entry is laid over them as they are
    // now. A file that cannot be read now is kept out of it, and the save then leaves it alone.
    const StoreEditGuard guard(*store, price_state_store);
    const StoreRead now_state = store->load(price_state_store);
    Value now_folders = is_read_ok_or_absent(now_state) ? table_copy(table_field_table(now_state.table, "folders"))
                                                        : std::move(folders);
    set_key(now_folders, flavour.folder, entry);
    TablePtr notes = make_table();
    table_set(*notes, Value("format"), Value(1));
    table_set(*notes, Value("folders"), std::move(now_folders));
    const Value saved(std::move(notes));
    // The last try changes only when the server was asked, so a pass that neither asked nor
    // changed the prices usually saves nothing.
    if (now_state.code == store_read_ok && values_equal(saved, now_state.table)) return pass;
    const StoreOutcome outcome = store->save(price_state_store, saved, now_state.code == store_missing);
    // The price file may already be in place by now; a failed save is reported but does not undo
    // it.
    if (outcome.code != 0) {
        pass.ok = false;
        pass.messages.push_back("Corvane Hub could not save its price notes: " + outcome.message);
    }
    return pass;
}

}  // namespace lw
