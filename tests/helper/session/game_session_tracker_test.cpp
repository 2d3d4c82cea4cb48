#include <gtest/gtest.h>

#include "helper/session/game_session_tracker.h"

namespace helper {
namespace {

struct State {
    int current = 0;
    int ignored = 0;
    int paused = 0;
    int dry_run = 0;
};

GameSessionTracker tracker_in(const State& s) {
    GameSessionTracker t;
    t.current_pid = s.current;
    t.ignored_pid = s.ignored;
    t.paused = s.paused;
    t.dry_run = s.dry_run;
    return t;
}

void expect_state(const GameSessionTracker& t, const State& s, int row) {
    EXPECT_EQ(t.current_pid, s.current) << "row " << row;
    EXPECT_EQ(t.ignored_pid, s.ignored) << "row " << row;
    EXPECT_EQ(t.paused, s.paused) << "row " << row;
    EXPECT_EQ(t.dry_run, s.dry_run) << "row " << row;
}

TEST(HelperGameSessionTracker, Decisions) {
    using D = GameDecision;
    struct Row {
        State before;
        int pid;
        bool known;
        D decision;
        State after;
    };
    const Row rows[] = {
        // No id: nothing changes.
        {{}, 0, true, D::start_nothing, {}},
        {{}, -7, true, D::start_nothing, {}},
        {{0, 0, 1, 1}, -1, false, D::start_nothing, {0, 0, 1, 1}},
        // A game of a served flavour is followed, and the hub started, named, or left out.
        {{}, 100, true, D::start_hub, {100, 0, 0, 0}},
        {{0, 0, 0, 1}, 100, true, D::log_start, {100, 0, 0, 1}},
        {{0, 0, 1, 0}, 100, true, D::start_nothing, {100, 0, 1, 0}},
        {{0, 0, 1, 1}, 100, true, D::start_nothing, {100, 0, 1, 1}},
        // The game followed, or another one while it is followed: nothing changes.
        {{100, 0, 0, 0}, 100, true, D::start_nothing, {100, 0, 0, 0}},
        {{100, 0, 0, 0}, 200, true, D::start_nothing, {100, 0, 0, 0}},
        // A flavour not served is remembered as ignored, one at a time.
        {{}, 100, false, D::start_nothing, {0, 100, 0, 0}},
        {{0, 100, 0, 0}, 200, false, D::start_nothing, {0, 200, 0, 0}},
        {{100, 0, 0, 0}, 200, false, D::start_nothing, {100, 200, 0, 0}},
        // The ignored game stays ignored even when its flavour reads as known later.
        {{0, 100, 0, 0}, 100, true, D::start_nothing, {0, 100, 0, 0}},
        {{0, 100, 0, 0}, 100, false, D::start_nothing, {0, 100, 0, 0}},
        // Another game beside the ignored one is followed.
        {{0, 100, 0, 0}, 200, true, D::start_hub, {200, 100, 0, 0}},
        // A followed game whose flavour no longer reads is not ignored in its place.
        {{100, 0, 0, 0}, 100, false, D::start_nothing, {100, 0, 0, 0}},
    };
    int index = 0;
    for (const Row& r : rows) {
        GameSessionTracker t = tracker_in(r.before);
        EXPECT_EQ(t.on_game_found(r.pid, r.known), r.decision) << "row " << index;
        expect_state(t, r.after, index);
        ++index;
    }
}

TEST(HelperGameSessionTracker, ForgetClearsOnlyThatId) {
    struct Row {
        State before;
        int pid;
        State after;
    };
    const Row rows[] = {
        {{100, 200, 1, 1}, 100, {0, 200, 1, 1}},   {{100, 200, 0, 0}, 200, {100, 0, 0, 0}},
        {{100, 200, 0, 0}, 300, {100, 200, 0, 0}}, {{100, 100, 0, 0}, 100, {0, 0, 0, 0}},
        {{0, 0, 0, 0}, 0, {0, 0, 0, 0}},           {{100, 200, 0, 0}, -100, {100, 200, 0, 0}},
    };
    int index = 0;
    for (const Row& r : rows) {
        GameSessionTracker t = tracker_in(r.before);
        t.forget(r.pid);
        expect_state(t, r.after, index);
        ++index;
    }
}

TEST(HelperGameSessionTracker, InitAndASessionAfterAnother) {
    GameSessionTracker t = tracker_in({5, 6, 1, 0});
    t.init(false, false);
    expect_state(t, {0, 0, 0, 0}, 0);
    t.init(true, true);
    expect_state(t, {0, 0, 1, 1}, 1);

    // A whole login: a paused session, then one that starts the hub, then the same id again.
    t.init(true, false);
    EXPECT_EQ(t.on_game_found(300, true), GameDecision::start_nothing);
    t.forget(300);
    t.paused = 0;
    EXPECT_EQ(t.on_game_found(400, true), GameDecision::start_hub);
    t.forget(400);
    EXPECT_EQ(t.on_game_found(400, true), GameDecision::start_hub);
}

}  // namespace
}  // namespace helper
