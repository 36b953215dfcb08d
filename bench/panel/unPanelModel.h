#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "unLayout.h"
#include "unPanel.h"

// The panel in memory: every element of the main window with its tag, visibility and top, the
// display text and the caption, and a log of what the bench logic asked the panel to do, in
// order. The tests, the manual, the tools and the web page all run the bench on this one model.
class TPanelModel final : public TBenchPanel {
public:
    struct Element {
        TElementKind kind;
        int tag = 0;
        bool visible = false;
        int top = 0;
    };
    enum class EventKind { Repaint, Show, Hide, Move, Caption, Display, Warning, Help, About };
    struct Event {
        EventKind kind;
        std::string name;    // element, or the text of Caption, Display and Warning
        int value = 0;       // tag of Repaint and Show, top of Move
        bool drawn = false;  // Repaint: the element was visible, so it was drawn
    };

    TPanelModel();

    // The element; throws std::out_of_range for a name the panel does not have.
    const Element& at(std::string_view name) const;
    // Whether the element is shown; false for a name the panel does not have.
    bool Visible(std::string_view name) const;
    // The tags of the named lamps as a word, e.g. Row({"L111", "L112"}) == "10".
    std::string Row(std::initializer_list<std::string_view> names) const;
    // The tags of the lamps prefix+"1" .. prefix+width, e.g. Row("L11", 4).
    std::string Row(std::string_view prefix, int width) const;
    // Names of the visible elements among `kind`, in layout order.
    std::vector<std::string> Visible(TElementKind kind) const;
    // Every event of one kind, in order.
    std::vector<Event> EventsOf(EventKind kind) const;

    int Tag(std::string_view name) const override;
    void SetTag(std::string_view name, int tag) override;
    void SetVisible(std::string_view name, bool visible) override;
    void SetTop(std::string_view name, int top) override;
    void SetCaption(const std::string& caption) override;
    void ShowOnDisplay(const std::string& text) override;
    void ShowWarning(const std::string& text) override;
    void RunHelp() override;
    void RunAbout() override;

    std::string caption;
    std::string display;
    std::vector<Event> events;
    // Names the logic used that the panel does not have.
    mutable std::vector<std::string> unknownNames;
    std::function<void(const std::string&)> onWarning;  // runs while the "box" is open

private:
    Element* Find(std::string_view name);
    std::map<std::string, Element, std::less<>> elements_;
};

// A started bench: elements set up and the pair (1, 1) laid out, as the window starts.
void StartBench(TBenchPanel& panel);
// A started bench with the switches turned to (codeType, mode) by left clicks, as a student
// gets there.
void TurnBenchTo(TBenchPanel& panel, int codeType, int mode);
// A press and release of a key.
void ClickKey(TBenchPanel& panel, std::string_view key);
