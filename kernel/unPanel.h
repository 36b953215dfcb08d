#pragma once

#include <string>
#include <string_view>

// Everything the bench logic needs from the front panel. Elements are reached by name
// ("S41", "L213", "K61", "D5"); the window implements this with widgets, the tests with an
// in-memory model, so the logic is written once and runs on both.
class TBenchPanel {
public:
    virtual ~TBenchPanel() = default;

    // The element's whole state; 0 for a name the panel does not have.
    virtual int Tag(std::string_view name) const = 0;
    // Sets the state and repaints the element at once (a hidden element draws nothing).
    virtual void SetTag(std::string_view name, int tag) = 0;
    virtual void SetVisible(std::string_view name, bool visible) = 0;
    virtual void SetTop(std::string_view name, int top) = 0;

    virtual void SetCaption(const std::string& caption) = 0;
    // Replaces the whole text of the display D5; lines are separated by CR LF.
    virtual void ShowOnDisplay(const std::string& text) = 0;
    // Modal box "ВНИМАНИЕ!!!" with a warning icon and one OK button; returns once it is closed.
    virtual void ShowWarning(const std::string& text) = 0;

    virtual void RunHelp() = 0;
    virtual void RunAbout() = 0;
};
