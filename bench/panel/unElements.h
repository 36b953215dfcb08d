#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "unKernel.h"

class TBenchPanel;

// The starting layout of one pair of switch positions.
struct TBenchConfig {
    std::string CaptionSuffix;
    std::string DisplayText;
    // Picture numbers of B11, B12, B13, B21, B22, B23, B3; 0 hides the board.
    std::array<uint8_t, 7> BoardImage{};
    uint32_t VisibleLamps = 0;  // bit i: kSwitchableLamps[i] shown
    uint16_t LitLamps = 0;      // bit i: kStartLitLamps[i] lit at the start
    uint16_t VisibleKeys = 0;   // bit i: kSwitchableKeys[i] shown
    int MovedLampsTop = 0;      // where kMovedLamps go; 0: they stay where they are
};

// The two switch positions a bench is laid out for: the code on S41 and the mode on S42. A type
// of its own, so that the two are never passed the wrong way round.
struct TBenchPair {
    int code = 0;
    int mode = 0;
    friend bool operator==(const TBenchPair&, const TBenchPair&) = default;
};

// The pair the panel's switches stand at.
TBenchPair PairOf(const TBenchPanel& panel);

inline constexpr std::array<std::string_view, 7> kConfiguredBoards = {"B11", "B12", "B13", "B21",
                                                                      "B22", "B23", "B3"};

inline constexpr std::array<std::string_view, 32> kSwitchableLamps = {
    "L115", "L116", "L117", "L121", "L122", "L123", "L124", "L125", "L126", "L127", "L131",
    "L132", "L133", "L134", "L135", "L136", "L137", "L211", "L212", "L213", "L214", "L215",
    "L221", "L222", "L223", "L224", "L225", "L226", "L227", "L231", "L232", "L233"};

inline constexpr std::array<std::string_view, 12> kStartLitLamps = {
    "L112", "L114", "L115", "L116", "L122", "L124", "L125", "L126", "L214", "L215", "L224", "L225"};

inline constexpr std::array<std::string_view, 9> kSwitchableKeys = {
    "K214", "K215", "K221", "K222", "K223", "K224", "K225", "K226", "K227"};

// The keys of the two lower boards, left to right.
inline constexpr std::array<std::string_view, 12> kBenchKeys = {
    "K211", "K212", "K213", "K214", "K215", "K221", "K222", "K223", "K224", "K225", "K226", "K227"};

// All 36 lamps, row by row; the order in which a configuration sets them.
inline constexpr std::array<std::string_view, 36> kAllLamps = {
    "L111", "L112", "L113", "L114", "L115", "L116", "L117", "L121", "L122", "L123", "L124", "L125",
    "L126", "L127", "L131", "L132", "L133", "L134", "L135", "L136", "L137", "L211", "L212", "L213",
    "L214", "L215", "L221", "L222", "L223", "L224", "L225", "L226", "L227", "L231", "L232", "L233"};

inline constexpr std::string_view kProductName = "Trevalon v1.0";

// The record of a pair (code type 1..7, mode 1..3); an empty record for any other pair.
TBenchConfig BenchConfigFor(int codeType, int mode);
TBenchConfig BenchConfigFor(TBenchPair pair);

// Whether the pair shows the element once the bench is laid out for it; false for a name the
// panel does not have. The screen reader, the window's accessibility, the manual and the page
// all ask this, so they never disagree with the layout.
bool IsShown(std::string_view element, TBenchPair pair);

// The top of kMovedLamps in a mode: the syndrome experiment moves them down into L231-L233's
// row, the distance experiment puts them back in their own; 0 in the first experiment, which
// hides them and leaves them where they are.
int MovedLampsTop(int mode);
// Whether the pair has kMovedLamps down beside L231-L233.
bool LampsMovedDown(TBenchPair pair);

// The board an element stands on for the pair: "B11".."B23" for the lamps and keys of the two
// upper rows (a moved lamp on the board it was moved to), "B41" and "B42" for the switches, "B5"
// for the display, "B6" for the service keys; empty for a board or a name the panel does not have.
std::string_view BoardOf(std::string_view element, TBenchPair pair);

// The last position of a switch: 7 for S41, 3 for S42 (the first is 1); 0 for any other name.
int SwitchPositions(std::string_view switchName);

// Lays the panel out for the pair on S41 and S42 and restarts its experiment.
void ConfigureBench(TBenchPanel& panel);

// Start tags and visibility of every element (the window wires the events itself).
void SetupElements(TBenchPanel& panel);

// The key's name without its letter as a number: "K213" gives 213; 0 when that is no number.
int KeyNumber(std::string_view keyName);

// The picture an element shows for a tag, e.g. ("B12", 3) -> "B1_3", ("L115", 1) -> "L1".
std::string PictureName(std::string_view elementName, int tag);

enum class TMouseButton { Left, Right, Other };
// Which the student used; the bench acts the same for both, the journal keeps it.
enum class TInputSource { Mouse, Keyboard };

// The bench's button for a pointer button given as its bit in a mask of buttons, as Qt's
// Qt::MouseButton and the browser's MouseEvent.buttons both number them: 1 left, 2 right,
// anything else another button.
TMouseButton BenchButton(int buttonBit);

// What the mouse does to keys and switches. These are the bench alone: a front end acts through
// its lab session (unLabSession.h), which plays them and records each in the journal.
void PressKey(TBenchPanel& panel, std::string_view keyName);
void ReleaseKey(TBenchPanel& panel, std::string_view keyName);
void PressSwitch(TBenchPanel& panel, std::string_view switchName, TMouseButton button);
// Once every mouse button is up: a key still shown pressed, whose release a modal box took
// away, comes up without acting.
void ReleaseStrayKeys(TBenchPanel& panel);
