#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// What the bench must show, worked out a second time from its rules and written apart from the
// program's own logic: the codes as tables of words, the syndromes from their single-error
// columns, the panels of the 21 switch pairs from what each experiment needs, and the way Qt
// hands mouse events to widgets (the widget pressed first keeps every event until all buttons
// are up). Tests drive the program and this oracle with the same events and compare.

enum class TOracleKind { Board, Lamp, Key, Switch, Display };
enum class TOracleButton { Left, Right, Middle };

struct TOracleRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool Contains(int x, int y) const {
        return x >= left && x < left + width && y >= top && y < top + height;
    }
    bool operator==(const TOracleRect&) const = default;
};

struct TOracleElement {
    std::string_view name;
    TOracleKind kind;
    TOracleRect place;  // as the window is created
};

// What an event does besides the panel's own state.
struct TOracleReaction {
    std::vector<std::string> warnings;  // texts of the warning boxes, in the order they appear
    bool aboutShown = false;
    bool helpOpened = false;
    bool operator==(const TOracleReaction&) const = default;
};

inline constexpr std::size_t kOracleElementCount = 65;

class TBenchOracle {
public:
    // The bench as the user first sees it: both switches at 1.
    explicit TBenchOracle(bool helpFilePresent = false);

    // The 65 elements in stacking order: a later one is in front.
    static const std::array<TOracleElement, kOracleElementCount>& Elements();
    // Index into Elements(); kOracleElementCount for a name the window does not have.
    static std::size_t IndexOf(std::string_view name);

    // The expected state, element by element.
    int Tag(std::size_t element) const { return tags_[element]; }
    int Tag(std::string_view name) const { return tags_[IndexOf(name)]; }
    bool Visible(std::size_t element) const;
    bool Visible(std::string_view name) const { return Visible(IndexOf(name)); }
    TOracleRect Place(std::size_t element) const;
    const std::string& Display() const { return display_; }
    std::string Caption() const;
    // The main window takes input only while the About window is closed.
    bool MainEnabled() const { return !aboutOpen_; }
    bool AboutOpen() const { return aboutOpen_; }

    // The frontmost shown element at a point of the client area.
    std::size_t ElementAt(int x, int y) const;

    // Mouse input at client coordinates, as the window receives it.
    bool ButtonDown(TOracleButton button) const;
    bool AnyButtonDown() const { return buttons_ != 0; }
    TOracleReaction Press(TOracleButton button, int x, int y);
    TOracleReaction Release(TOracleButton button);
    void CloseAbout() { aboutOpen_ = false; }

    // The keyboard on the element that has the focus, as the window takes it: Space down and up
    // on a key (a box that opens on the way down takes the release), an arrow on a switch
    // (forward as the left button turns it, back as the right one).
    TOracleReaction SpaceDown(std::string_view key);
    TOracleReaction SpaceUp();
    bool SpaceHeld() const { return spaceKey_ != kOracleElementCount; }
    void Arrow(std::string_view knob, bool forward);

    // The bench logic itself, below the mouse.
    TOracleReaction PressKey(std::string_view key);
    TOracleReaction ReleaseKey(std::string_view key);
    void PressSwitch(std::string_view knob, TOracleButton button);
    TOracleReaction Dispatch(int key);
    // Puts the switches at a pair without a click and restarts the bench there.
    void TurnTo(int codeType, int mode);

private:
    void Configure();
    void ShowResults(bool fresh);
    // Mode handlers; the display is written by ShowResults.
    void EnterWord(int key, TOracleReaction& reaction);
    void EnterSyndromeInput(int key, TOracleReaction& reaction);

    std::string Word(std::string_view prefix, int from, int width) const;
    void SetWord(std::string_view prefix, int from, const std::string& word);
    int& TagOf(std::string_view name) { return tags_[IndexOf(name)]; }

    bool helpFilePresent_;
    std::array<int, kOracleElementCount> tags_{};
    int movedTop_ = 44;  // top of L134-L137
    std::string display_;
    bool aboutOpen_ = false;
    unsigned buttons_ = 0;                        // bit per TOracleButton held down
    std::size_t grab_ = kOracleElementCount;      // element that takes every press until all are up
    std::size_t spaceKey_ = kOracleElementCount;  // the key Space holds down
};

// Text of the warning boxes and the display warning.
inline constexpr std::string_view kOracleRefusal =
    "Код с постоянным весом должен содержать только две единицы!";
inline constexpr std::string_view kOracleHelpMissing = "Файл помощи Trevalon.chm не найден!";
