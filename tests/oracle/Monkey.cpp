/*
 * Drives a bench program and a model of it, the oracle, with the same pseudo-random input events
 * and reports the first disagreement between them. Events are drawn from the oracle's current
 * state, passed through a filter that skips what has no effect there, applied to the oracle and
 * then to the target, after which both the reaction and the visible panel are compared. A failing
 * run is cut down by replaying shorter candidate sequences, each from a restarted target and a new
 * oracle. Oracle and target must therefore advance in lockstep: whatever is skipped for one is
 * skipped for the other. Skipping by state is also what lets events be removed freely, since a
 * release whose press has gone is simply passed over.
 */
#include "Monkey.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

const char* ButtonName(TOracleButton button) {
    switch (button) {
        case TOracleButton::Left:
            return "left";
        case TOracleButton::Right:
            return "right";
        default:
            return "middle";
    }
}

namespace {

// Writes carriage returns and line feeds as visible escapes, so that a multi-line text stays on
// one report line and a difference in line endings can be seen. Quotes and backslashes pass
// through unchanged.
std::string Quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out + "\"";
}

// Needs the oracle as it stood before the event, because the element under the point is looked up
// in that state.
std::string Describe(const TMonkeyEvent& e, const TBenchOracle& before) {
    using TKind = TMonkeyEvent::TKind;
    // These two kinds return before the coordinates are read, as NextEvent sets none for them.
    if (e.kind == TKind::CloseAbout) return "close the About window";
    if (e.kind == TKind::SpaceUp) return "Space up";
    std::ostringstream out;
    const std::size_t at = before.ElementAt(e.x, e.y);
    // ElementAt answers with an index at or above kOracleElementCount when no element lies under
    // the point, so the bound must be tested before indexing.
    const std::string target =
        at < kOracleElementCount ? std::string(TBenchOracle::Elements()[at].name) : "nothing";
    if (e.kind == TKind::SpaceDown) return "Space down on " + target;
    // An arrow event reuses the button field for its direction: Left is forward, anything else is
    // back. ApplyToOracle reads it the same way.
    if (e.kind == TKind::Arrow)
        return std::string(e.button == TOracleButton::Left ? "forward" : "back") + " arrow on " +
               target;
    out << ButtonName(e.button) << ' '
        << (e.kind == TKind::Press     ? "press"
            : e.kind == TKind::Release ? "release"
                                       : "double click")
        << " at (" << e.x << ", " << e.y << ")";
    const std::size_t under = before.ElementAt(e.x, e.y);
    if (under < kOracleElementCount) out << " over " << TBenchOracle::Elements()[under].name;
    return out.str();
}

}  // namespace

// Returns an empty string when the panel agrees with the oracle, which callers take as success.
// Otherwise each difference is one indented line, in element order first and then the panel-wide
// checks.
std::string Compare(const TBenchOracle& expected, const TObservedPanel& observed) {
    std::ostringstream out;
    int differences = 0;
    const auto differ = [&](const std::string& what) {
        // The counter rises for every difference but only the first eight are written. With 11
        // differences, eight lines appear and the closing line says "... and 3 more".
        if (differences++ < 8) out << "  " << what << '\n';
    };
    const auto& elements = TBenchOracle::Elements();
    for (std::size_t e = 0; e < kOracleElementCount; ++e) {
        const std::string name(elements[e].name);
        const TObservedElement& o = observed.elements[e];
        if (o.visible != expected.Visible(e))
            differ(name +
                   (o.visible ? " is shown, expected hidden" : " is hidden, expected shown"));
        // Tags are not compared for displays; their text is compared once, further down.
        if (elements[e].kind != TOracleKind::Display && o.tag != expected.Tag(e))
            differ(name + " has tag " + std::to_string(o.tag) + ", expected " +
                   std::to_string(expected.Tag(e)));
        const TOracleRect want = expected.Place(e);
        if (!(o.place == want))
            differ(name + " stands at (" + std::to_string(o.place.left) + ", " +
                   std::to_string(o.place.top) + ") " + std::to_string(o.place.width) + "x" +
                   std::to_string(o.place.height) + ", expected (" + std::to_string(want.left) +
                   ", " + std::to_string(want.top) + ") " + std::to_string(want.width) + "x" +
                   std::to_string(want.height));
    }
    // Said separately, since they are what a student would notice first.
    const int s41 = observed.elements[TBenchOracle::IndexOf("S41")].tag;
    const int s42 = observed.elements[TBenchOracle::IndexOf("S42")].tag;
    // Tests the observed tags against fixed ranges, 1 to 7 for S41 and 1 to 3 for S42, without
    // asking the oracle. A tag outside them is thus reported here as well as in the element loop.
    if (s41 < 1 || s41 > 7 || s42 < 1 || s42 > 3)
        differ("a switch stands off its dial: S41 " + std::to_string(s41) + ", S42 " +
               std::to_string(s42));
    // With no mouse button down and Space up, each key must have tag 0. This holds whatever tag
    // the oracle expects, so it would also expose an oracle that leaves a key pressed.
    if (!expected.AnyButtonDown() && !expected.SpaceHeld()) {
        for (std::size_t e = 0; e < kOracleElementCount; ++e)
            if (elements[e].kind == TOracleKind::Key && observed.elements[e].tag != 0)
                differ(std::string(elements[e].name) + " stays pressed with every button up");
    }
    if (observed.display != expected.Display())
        differ("display " + Quote(observed.display) + ", expected " + Quote(expected.Display()));
    if (observed.caption != expected.Caption())
        differ("caption " + Quote(observed.caption) + ", expected " + Quote(expected.Caption()));
    if (observed.enabled != expected.MainEnabled())
        differ(observed.enabled ? "the main window takes input while About is open"
                                : "the main window is disabled with no About window");
    if (differences > 8) out << "  ... and " << differences - 8 << " more\n";
    return out.str();
}

// Compares what an event set off, as opposed to the lasting panel state. Warnings must match in
// text, number and order; an empty result again means agreement.
std::string Compare(const TOracleReaction& expected, const TOracleReaction& observed) {
    std::string out;
    if (observed.warnings != expected.warnings) {
        const auto list = [](const std::vector<std::string>& texts) {
            std::string all = "[";
            // The string starts as a lone bracket, so a size above 1 means an entry is already
            // there and a separator is due: two texts give ["a", "b"].
            for (const std::string& t : texts) all += (all.size() > 1 ? ", " : "") + Quote(t);
            return all + "]";
        };
        out += "  warning boxes " + list(observed.warnings) + ", expected " +
               list(expected.warnings) + '\n';
    }
    if (observed.aboutShown != expected.aboutShown)
        out += observed.aboutShown ? "  the About window opened unasked\n"
                                   : "  the About window did not open\n";
    if (observed.helpOpened != expected.helpOpened)
        out += observed.helpOpened ? "  the help file was opened unasked\n"
                                   : "  the help file was not opened\n";
    return out;
}

namespace {

// Keyboard events need an enabled main window, no mouse button down and Space up, and the event's
// point must lie on an element of the given kind. The point selects the element that the key goes
// to.
bool KeyboardOn(const TMonkeyEvent& event, const TBenchOracle& oracle, TOracleKind kind) {
    if (!oracle.MainEnabled() || oracle.AnyButtonDown() || oracle.SpaceHeld()) return false;
    const std::size_t at = oracle.ElementAt(event.x, event.y);
    return at < kOracleElementCount && TBenchOracle::Elements()[at].kind == kind;
}

}  // namespace

// Decides whether an event can be carried out in the oracle's present state. Callers must ask this
// before ApplyToOracle, which does not check again.
bool Applicable(const TMonkeyEvent& event, const TBenchOracle& oracle) {
    using TKind = TMonkeyEvent::TKind;
    switch (event.kind) {
        case TKind::CloseAbout:
            return oracle.AboutOpen() && !oracle.AnyButtonDown();
        case TKind::Release:
            // Only the button's own state counts, so a button pressed earlier can still be
            // released after the main window is disabled.
            return oracle.ButtonDown(event.button);
        case TKind::SpaceDown:
            return KeyboardOn(event, oracle, TOracleKind::Key);
        case TKind::SpaceUp:
            return oracle.SpaceHeld();
        case TKind::Arrow:
            return KeyboardOn(event, oracle, TOracleKind::Switch);
        default:
            // Covers Press and DoubleClick. Other mouse buttons may already be down, and the main
            // window may be disabled, in which case the oracle itself settles what the press does.
            // The bounds, x from 0 to 713 and y from 0 to 523, match those used by NextEvent.
            return !oracle.ButtonDown(event.button) && !oracle.SpaceHeld() && event.x >= 0 &&
                   event.y >= 0 && event.x < 714 && event.y < 524;
    }
}

// Advances the oracle by one event and returns everything that event should set off. Kinds that
// add nothing, CloseAbout and Arrow, return an empty reaction, so a warning or window observed
// after them counts as a difference.
TOracleReaction ApplyToOracle(const TMonkeyEvent& event, TBenchOracle& oracle) {
    using TKind = TMonkeyEvent::TKind;
    TOracleReaction total;
    // Joins reactions when one event takes several steps: warnings are appended in order of
    // occurrence and the flags stay set once raised.
    const auto add = [&total](const TOracleReaction& r) {
        total.warnings.insert(total.warnings.end(), r.warnings.begin(), r.warnings.end());
        total.aboutShown |= r.aboutShown;
        total.helpOpened |= r.helpOpened;
    };
    switch (event.kind) {
        case TKind::CloseAbout:
            oracle.CloseAbout();
            break;
        case TKind::Press:
            add(oracle.Press(event.button, event.x, event.y));
            break;
        case TKind::Release:
            add(oracle.Release(event.button));
            break;
        case TKind::DoubleClick:
            // Press, release, and a second press that Qt reports as the double click.
            for (int i = 0; i < 2; ++i) {
                add(oracle.Press(event.button, event.x, event.y));
                add(oracle.Release(event.button));
            }
            break;
        case TKind::SpaceDown:
            // The index is used unchecked. Applicable has made sure, through KeyboardOn, that an
            // element of the right kind lies at this point; the same goes for Arrow.
            add(oracle.SpaceDown(
                TBenchOracle::Elements()[oracle.ElementAt(event.x, event.y)].name));
            break;
        case TKind::SpaceUp:
            add(oracle.SpaceUp());
            break;
        case TKind::Arrow:
            oracle.Arrow(TBenchOracle::Elements()[oracle.ElementAt(event.x, event.y)].name,
                         event.button == TOracleButton::Left);
            break;
    }
    return total;
}

namespace {

// Qt Test takes the point (0, 0) for "the middle of the window", which is the mode switch: the
// top-left pixel is sent as its neighbour, which lies on the same background board.
TMonkeyEvent AwayFromTheOrigin(TMonkeyEvent e) {
    if (e.x == 0 && e.y == 0) e.x = 1;
    return e;
}

}  // namespace

// Draws the next event from the generator and the oracle's state alone, so the same seed gives the
// same sequence as long as the oracle behaves the same. Adding, dropping or reordering a pick
// changes what every existing seed produces.
TMonkeyEvent NextEvent(std::mt19937_64& rng, const TBenchOracle& oracle, bool keys) {
    using TKind = TMonkeyEvent::TKind;
    const auto pick = [&rng](std::size_t n) { return std::size_t(rng() % n); };
    TMonkeyEvent e;
    // An open About window is closed in about one call out of four, which leaves room for events
    // that try the main window while it is open.
    if (oracle.AboutOpen() && !oracle.AnyButtonDown() && pick(4) == 0) {
        e.kind = TKind::CloseAbout;
        return e;
    }
    // Applicable refuses presses and further keyboard events while Space is held, so letting it go
    // is the useful choice here.
    if (keys && oracle.SpaceHeld()) {
        e.kind = TKind::SpaceUp;
        return e;
    }
    if (keys && oracle.MainEnabled() && !oracle.AnyButtonDown() && pick(4) == 0) {
        // Space on a shown key, bench keys most often, or an arrow on a switch.
        std::vector<std::size_t> keysShown, knobs;
        for (std::size_t i = 0; i < kOracleElementCount; ++i) {
            if (!oracle.Visible(i)) continue;
            const TOracleElement& element = TBenchOracle::Elements()[i];
            if (element.kind == TOracleKind::Switch) knobs.push_back(i);
            const bool service = element.name == "K61" || element.name == "K62";
            // The pick is drawn only for a shown K61 or K62, each of which joins the list about
            // one time in eight.
            if (element.kind == TOracleKind::Key && (!service || pick(8) == 0))
                keysShown.push_back(i);
        }
        // Arrows are chosen about a quarter of the time, or whenever no key made the list. The
        // pool must not be empty, since pick divides by its size; an arrow therefore relies on
        // some switch being visible.
        const bool arrow = pick(4) == 0 || keysShown.empty();
        const std::vector<std::size_t>& pool = arrow ? knobs : keysShown;
        const TOracleRect place = oracle.Place(pool[pick(pool.size())]);
        e.kind = arrow ? TKind::Arrow : TKind::SpaceDown;
        e.button = pick(3) == 0 ? TOracleButton::Right : TOracleButton::Left;
        // The centre is used because KeyboardOn finds the element again from the point alone.
        e.x = place.left + place.width / 2;
        e.y = place.top + place.height / 2;
        return e;
    }

    // Sorts the three buttons by the oracle's state, so that only a held button is released and
    // only a free one pressed. With none held a release is impossible; with all held it is the
    // only choice. In between, 12 in 20 are releases, 5 presses and 3 double clicks.
    std::vector<TOracleButton> held, up;
    for (TOracleButton b : {TOracleButton::Left, TOracleButton::Right, TOracleButton::Middle})
        (oracle.ButtonDown(b) ? held : up).push_back(b);
    if (held.empty()) {
        e.kind = pick(10) < 7 ? TKind::Press : TKind::DoubleClick;
    } else if (up.empty()) {
        e.kind = TKind::Release;
    } else {
        const std::size_t r = pick(20);
        e.kind = r < 12 ? TKind::Release : r < 17 ? TKind::Press : TKind::DoubleClick;
    }
    if (e.kind == TKind::Release) {
        e.button = held[pick(held.size())];
    } else {
        // Left most often, as students click.
        std::vector<TOracleButton> weighted;
        // Each free button is entered as many times as its weight. With all three free, Left has 5
        // of 10 entries; with Left held, Right has 3 of 5.
        for (TOracleButton b : up)
            weighted.insert(weighted.end(),
                            b == TOracleButton::Left    ? 5
                            : b == TOracleButton::Right ? 3
                                                        : 2,
                            b);
        e.button = weighted[pick(weighted.size())];
    }

    std::vector<std::size_t> benchKeys, serviceKeys, knobs;
    const auto& elements = TBenchOracle::Elements();
    for (std::size_t i = 0; i < kOracleElementCount; ++i) {
        if (!oracle.Visible(i)) continue;
        const std::string_view name = elements[i].name;
        if (elements[i].kind == TOracleKind::Switch) knobs.push_back(i);
        if (elements[i].kind == TOracleKind::Key)
            (name == "K61" || name == "K62" ? serviceKeys : benchKeys).push_back(i);
    }
    const std::size_t r = pick(100);
    // Of 100 draws, 32 aim at bench keys, 3 at K61 or K62, 15 at switches and 50 anywhere in the
    // window. An empty pool also falls back to anywhere.
    const std::vector<std::size_t>* pool = r < 32   ? &benchKeys
                                           : r < 35 ? &serviceKeys
                                           : r < 50 ? &knobs
                                                    : nullptr;
    if (pool == nullptr || pool->empty()) {
        e.x = int(pick(714));
        e.y = int(pick(524));
        return AwayFromTheOrigin(e);
    }
    const TOracleRect place = oracle.Place((*pool)[pick(pool->size())]);
    // Starts from a random pixel inside the element. The switch below then replaces one coordinate
    // in half of the draws, which leaves the other free to run along that edge. For left 100 and
    // width 20, the outermost pixels are 100 and 119, and those just beyond are 99 and 120.
    e.x = place.left + int(pick(std::size_t(place.width)));
    e.y = place.top + int(pick(std::size_t(place.height)));
    // On the element's outermost pixels, or one pixel beyond them.
    switch (pick(16)) {
        case 0:
            e.x = place.left;
            break;
        case 1:
            e.x = place.left + place.width - 1;
            break;
        case 2:
            e.y = place.top;
            break;
        case 3:
            e.y = place.top + place.height - 1;
            break;
        case 4:
            e.x = place.left - 1;
            break;
        case 5:
            e.x = place.left + place.width;
            break;
        case 6:
            e.y = place.top - 1;
            break;
        case 7:
            e.y = place.top + place.height;
            break;
        default:
            break;
    }
    // An element at the window's border could put the point one pixel outside, which Applicable
    // would reject.
    e.x = std::clamp(e.x, 0, 713);
    e.y = std::clamp(e.y, 0, 523);
    return AwayFromTheOrigin(e);
}

// Replays the events on an oracle of its own, so each one is described in the state it meets. The
// description must come before the event is applied, and skipped events keep their number in the
// list.
std::string FormatSequence(const std::vector<TMonkeyEvent>& events) {
    TBenchOracle oracle;
    std::ostringstream out;
    for (std::size_t i = 0; i < events.size(); ++i) {
        out << "  " << i + 1 << ". " << Describe(events[i], oracle);
        if (!Applicable(events[i], oracle)) out << " (skipped: no effect in this state)";
        out << '\n';
        if (Applicable(events[i], oracle)) ApplyToOracle(events[i], oracle);
    }
    return out.str();
}

// Runs the sequence on a restarted target with a new oracle and stops at the first difference. An
// empty failure means that everything agreed; otherwise failedAt is the index of the event that
// showed it.
TReplayResult Replay(TMonkeyTarget& target, const std::vector<TMonkeyEvent>& events) {
    target.Restart();
    TBenchOracle oracle;
    // A target that is wrong before any event reports index 0, the same as a failure at the first
    // event; only the text tells them apart.
    if (std::string failure = target.Check(oracle); !failure.empty())
        return {"at start-up:\n" + failure, 0};
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (!Applicable(events[i], oracle)) continue;
        // The oracle moves first and the target follows, so that Check compares both after the
        // same event. The reaction and panel texts are joined, so one failure can show both.
        const TOracleReaction expected = ApplyToOracle(events[i], oracle);
        const TOracleReaction observed = target.Apply(events[i]);
        std::string failure = Compare(expected, observed) + target.Check(oracle);
        if (!failure.empty()) return {std::move(failure), i};
    }
    return {};
}

// Returns the shortest failing sequence found within the budget, not necessarily the shortest
// there is. The time is checked between replays, so one already running is finished even past the
// deadline.
std::vector<TMonkeyEvent> Shrink(TMonkeyTarget& target, std::vector<TMonkeyEvent> failing,
                                 std::chrono::steady_clock::duration budget) {
    const auto deadline = std::chrono::steady_clock::now() + budget;
    // Keeps a candidate that still fails, cut after the event that shows it.
    const auto keepIfFails = [&target, &failing](std::vector<TMonkeyEvent> candidate) {
        // Any failure counts, even one with a different text from the first, so the result may
        // show another fault than the original run did.
        const TReplayResult r = Replay(target, candidate);
        if (r.failure.empty()) return false;
        // Events after the failing one are dropped: a failure at index 4 keeps five events. The
        // min covers an empty candidate that fails at start-up.
        candidate.resize(std::min(candidate.size(), r.failedAt + 1));
        failing = std::move(candidate);
        return true;
    };
    if (!keepIfFails(failing)) return failing;  // does not fail again: nothing to shrink

    // Most failures need only what happened since the last few switch clicks.
    for (std::size_t tail = 8; tail < failing.size(); tail *= 2) {
        if (std::chrono::steady_clock::now() > deadline) return failing;
        if (keepIfFails({failing.end() - std::ptrdiff_t(tail), failing.end()})) break;
    }

    // Removes one chunk at a time and keeps the rest if it still fails. The chunk size is rounded
    // up: 10 events in 2 parts give chunks of 5, and if neither can go, 4 parts give chunks of 3,
    // the last holding one event.
    std::size_t parts = 2;
    while (failing.size() >= 2 && std::chrono::steady_clock::now() < deadline) {
        const std::size_t chunk = (failing.size() + parts - 1) / parts;
        bool removed = false;
        for (std::size_t start = 0; start < failing.size(); start += chunk) {
            std::vector<TMonkeyEvent> rest(failing.begin(),
                                           failing.begin() + std::ptrdiff_t(start));
            rest.insert(rest.end(),
                        failing.begin() + std::ptrdiff_t(std::min(start + chunk, failing.size())),
                        failing.end());
            if (keepIfFails(std::move(rest))) {
                removed = true;
                // The accepted candidate has replaced failing, so start and chunk no longer fit it
                // and the scan must begin again with new sizes.
                break;
            }
            if (std::chrono::steady_clock::now() > deadline) break;
        }
        if (removed) {
            // One part fewer keeps the chunks about as large as before: 10 events in 4 parts lose
            // a chunk of 3, and the 7 left in 3 parts again give chunks of 3.
            parts = std::max<std::size_t>(parts - 1, 2);
        } else if (chunk == 1) {
            break;  // no single event can go
        } else {
            parts = std::min(parts * 2, failing.size());
        }
    }
    return failing;
}

// Generates and checks events as it goes, up to count or the first difference. Passing leaves
// result.passed at its initial value; only a failure sets it.
TStormResult RunStorm(TMonkeyTarget& target, uint64_t seed, std::size_t count,
                      std::chrono::steady_clock::duration shrinkBudget) {
    std::mt19937_64 rng(seed);
    TBenchOracle oracle;
    std::vector<TMonkeyEvent> events;
    events.reserve(count);
    TStormResult result;

    target.Restart();
    std::string failure = target.Check(oracle);
    if (failure.empty()) {
        for (std::size_t i = 0; i < count; ++i) {
            const TMonkeyEvent e = NextEvent(rng, oracle, target.TakesKeys());
            // Events are recorded and counted before the Applicable test, so skipped ones are part
            // of both the sequence and eventsRun.
            events.push_back(e);
            ++result.eventsRun;
            if (!Applicable(e, oracle)) continue;
            const TOracleReaction expected = ApplyToOracle(e, oracle);
            const TOracleReaction observed = target.Apply(e);
            failure = Compare(expected, observed) + target.Check(oracle);
            if (!failure.empty()) break;
        }
    }
    if (failure.empty()) return result;

    result.passed = false;
    std::ostringstream report;
    // The number is 0 when the start-up check failed, as no event had been drawn yet.
    report << "Monkey storm with seed " << seed << " failed after event " << events.size() << ":\n"
           << failure;
    result.shortest = Shrink(target, events, shrinkBudget);
    // Replayed once more because the failure of the shortened sequence may differ from the one
    // above. If it does not fail this time, the report leaves that part out.
    const TReplayResult shortest = Replay(target, result.shortest);
    report << "Shortest sequence found (" << result.shortest.size()
           << " events), from a fresh start:\n"
           << FormatSequence(result.shortest);
    if (!shortest.failure.empty()) report << "which fails with:\n" << shortest.failure;
    result.report = report.str();
    return result;
}

uint64_t MonkeySeed() {
    // The variable is read as a decimal number; text without leading digits gives seed 0. Without
    // the variable, two 32-bit draws are joined into a 64-bit seed.
    if (const char* seed = std::getenv("TREVALON_MONKEY_SEED"))
        return std::strtoull(seed, nullptr, 10);
    std::random_device device;
    return uint64_t(device()) << 32 | device();
}

std::size_t MonkeyEvents(std::size_t usual) {
    // Replaces the usual count when set. Text without leading digits gives 0, with which RunStorms
    // runs no storm at all.
    if (const char* events = std::getenv("TREVALON_MONKEY_EVENTS"))
        return std::size_t(std::strtoull(events, nullptr, 10));
    return usual;
}

// Splits the total into storms with consecutive seeds, each from a restart: 2500 events at length
// 1000 run as 1000, 1000 and 500. stormLength must be at least 1, since the loop ends only when
// eventsRun reaches total.
TStormResult RunStorms(TMonkeyTarget& target, uint64_t seed, std::size_t total,
                       std::size_t stormLength, std::chrono::steady_clock::duration shrinkBudget) {
    TStormResult all;
    for (uint64_t storm = seed; all.eventsRun < total; ++storm) {
        TStormResult one =
            RunStorm(target, storm, std::min(stormLength, total - all.eventsRun), shrinkBudget);
        all.eventsRun += one.eventsRun;
        if (!one.passed) {
            one.eventsRun = all.eventsRun;
            // Names the failing storm's own seed, not the first one, so a repeat begins directly
            // with that storm. The count does not influence how events are drawn, so a longer
            // first storm starts with the same events.
            one.report += "Repeat with TREVALON_MONKEY_SEED=" + std::to_string(storm) + "\n";
            return one;
        }
    }
    return all;
}
