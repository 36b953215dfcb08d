// oracle_sequences SEED EVENTS STORM_LENGTH [keys]
// oracle_sequences --pairs
//
// Writes, as JSON lines, what the bench must show, for a test that drives another front end
// of the bench (the web page) and cannot link the oracle itself. First a line with the
// elements and their places as the window creates them. Then either storms of random mouse
// events, each from a fresh start (a line {"storm": seed, "start": state}, then a line per event
// with the event, what it must open and the state after it), or with --pairs the starting state
// of each of the 21 switch pairs, reached by left clicks on S41 and then on S42. With "keys" the
// storms also hold Space down and up on a focused key ("spaceDown" at the key's centre,
// "spaceUp") and arrows on a switch ("arrow" at its centre; the left button forward, the right
// one back).
//
// The page carries its manual, so the help key opens it instead of warning that it is missing.

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>

#include "BenchOracle.h"
#include "Monkey.h"

namespace {

std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    return out + '"';
}

std::string Place(const TOracleRect& r) {
    return "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
           std::to_string(r.width) + "," + std::to_string(r.height) + "]";
}

// The state after an event: tags and visibility element by element, the places, the display,
// the caption and whether the main window takes input.
std::string State(const TBenchOracle& oracle) {
    std::string tags, visible, places;
    for (std::size_t e = 0; e < kOracleElementCount; ++e) {
        tags += (e ? "," : "") + std::to_string(oracle.Tag(e));
        visible += oracle.Visible(e) ? '1' : '0';
        places += (e ? "," : "") + Place(oracle.Place(e));
    }
    return "\"tags\":[" + tags + "],\"visible\":\"" + visible + "\",\"places\":[" + places +
           "],\"display\":" + Quote(oracle.Display()) + ",\"caption\":" + Quote(oracle.Caption()) +
           ",\"enabled\":" + (oracle.MainEnabled() ? "true" : "false");
}

std::string Event(const TMonkeyEvent& e) {
    using TKind = TMonkeyEvent::TKind;
    const char* kind = e.kind == TKind::Press         ? "press"
                       : e.kind == TKind::Release     ? "release"
                       : e.kind == TKind::DoubleClick ? "dblclick"
                       : e.kind == TKind::SpaceDown   ? "spaceDown"
                       : e.kind == TKind::SpaceUp     ? "spaceUp"
                       : e.kind == TKind::Arrow       ? "arrow"
                                                      : "closeAbout";
    return "\"kind\":\"" + std::string(kind) + "\",\"button\":\"" + ButtonName(e.button) +
           "\",\"x\":" + std::to_string(e.x) + ",\"y\":" + std::to_string(e.y);
}

std::string Reaction(const TOracleReaction& r) {
    std::string warnings;
    for (const std::string& text : r.warnings)
        warnings += (warnings.empty() ? "" : ",") + Quote(text);
    return "\"warnings\":[" + warnings + "],\"about\":" + (r.aboutShown ? "true" : "false") +
           ",\"help\":" + (r.helpOpened ? "true" : "false");
}

}  // namespace

int main(int argc, char** argv) {
    const bool pairs = argc == 2 && std::string_view(argv[1]) == "--pairs";
    const bool keys = argc == 5 && std::string_view(argv[4]) == "keys";
    if (!pairs && argc != 4 && !keys) {
        std::fprintf(stderr, "usage: oracle_sequences SEED EVENTS STORM_LENGTH [keys] | --pairs\n");
        return 2;
    }

    std::string elements;
    for (const TOracleElement& e : TBenchOracle::Elements())
        elements += std::string(elements.empty() ? "" : ",") + "{\"name\":" + Quote(e.name) +
                    ",\"place\":" + Place(e.place) + "}";
    std::printf("{\"elements\":[%s]}\n", elements.c_str());

    if (pairs) {
        for (int codeType = 1; codeType <= 7; ++codeType) {
            for (int mode = 1; mode <= 3; ++mode) {
                TBenchOracle oracle(true);
                for (int i = 1; i < codeType; ++i) oracle.PressSwitch("S41", TOracleButton::Left);
                for (int i = 1; i < mode; ++i) oracle.PressSwitch("S42", TOracleButton::Left);
                std::printf("{\"pair\":[%d,%d],%s}\n", codeType, mode, State(oracle).c_str());
            }
        }
        return 0;
    }

    const uint64_t seed = std::strtoull(argv[1], nullptr, 10);
    const std::size_t total = std::strtoull(argv[2], nullptr, 10);
    const std::size_t stormLength = std::strtoull(argv[3], nullptr, 10);
    if (stormLength == 0) {
        std::fprintf(stderr, "a storm needs at least one event\n");
        return 2;
    }
    std::size_t written = 0;
    for (uint64_t storm = seed; written < total; ++storm) {
        std::mt19937_64 rng(storm);
        TBenchOracle oracle(true);
        std::printf("{\"storm\":%llu,\"start\":{%s}}\n", static_cast<unsigned long long>(storm),
                    State(oracle).c_str());
        for (std::size_t i = 0; i < stormLength && written < total; ++i) {
            const TMonkeyEvent e = NextEvent(rng, oracle, keys);
            ++written;
            if (!Applicable(e, oracle)) continue;
            const TOracleReaction reaction = ApplyToOracle(e, oracle);
            std::printf("{%s,%s,%s}\n", Event(e).c_str(), Reaction(reaction).c_str(),
                        State(oracle).c_str());
        }
    }
    return std::ferror(stdout) ? 1 : 0;
}
