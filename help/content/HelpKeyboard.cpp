/*
 * Writes the parts of the manual on working the bench with the keyboard and a screen reader, and
 * gives the same route as a list of presses. The two lists describe a single state of the panel.
 * KeyboardExample and KeyboardPresses both start from the same panel, turn S41 to the code and
 * then S42 to the mode, and press the keys group by group, remembering the element focused last
 * because the Tab steps are counted from it. The first tells this as HTML steps, the second
 * returns each press with what should be heard.
 */
#include <algorithm>

#include "HelpHtml.h"
#include "HelpParts.h"
#include "unElements.h"
#include "unKernel.h"
#include "unScreenReader.h"

// The page on the keyboard and the screen reader: every name, order and announcement on it is
// the one the program itself uses, read from the bench's accessibility functions.
namespace manual {

namespace {

// Escapes its argument, so it takes the plain names and announcements and must not be given ready
// HTML.
std::string Said(const std::string& text) { return "«" + Esc(text) + "»"; }

// "Tab 3 раза", "Shift+Tab 1 раз": the presses that move the focus from one place in the
// order to another.
std::string TabPresses(int from, int to) {
    // The sign gives the direction and the size the count: from 5 to 2 is -3, so Shift+Tab three
    // times. Equal places would read as zero presses, which is why KeyboardExample words that case
    // itself.
    const int steps = to - from;
    return std::string(steps > 0 ? "<kbd>Tab</kbd>" : "<kbd>Shift</kbd>+<kbd>Tab</kbd>") + " " +
           Plural(std::abs(steps), "раз", "раза", "раз");
}

// The order is asked for again on each call because it depends on the state of the panel, so both
// ends of a move must be looked up in the same state. An element outside the order throws, which
// stops a page that would send the reader to something Tab cannot reach.
int FocusIndex(const TPanelModel& panel, std::string_view element) {
    const std::vector<std::string_view> order = FocusOrder(panel);
    const auto it = std::find(order.begin(), order.end(), element);
    if (it == order.end()) throw THelpError(std::string(element) + " takes no focus here");
    return int(it - order.begin());
}

// An empty announcement means silence, and the page says so in words rather than quoting nothing.
std::string SaidAfter(const TPanelModel& before, const TPanelModel& after) {
    const std::string change =
        ChangeAnnouncement(before.caption, before.display, after.caption, after.display);
    return change.empty() ? "ничего (ничего не изменилось)" : Said(change);
}

}  // namespace

// The list is an ordered one, so the number beside an element is its place in the Tab order.
std::string FocusOrderList(int code, int mode) {
    const TPanelModel panel = BenchAt(code, mode);
    std::string html = "<ol>\n";
    for (std::string_view element : FocusOrder(panel))
        html += "<li>" + Said(AccessibleName(panel, element)) + " (<b>" + std::string(element) +
                "</b>)</li>\n";
    return html + "</ol>\n";
}

std::string ReadingList(int code, int mode) {
    const TPanelModel panel = BenchAt(code, mode);
    std::string html = TableStart("Что программа экранного доступа называет на панели в опыте " +
                                  std::to_string(mode) + " с кодом " + std::to_string(code) +
                                  ", по порядку чтения") +
                       "<tr>" + ColumnHeader("Элемент") +
                       ColumnHeader("Чем его называет программа") + ColumnHeader("Имя") + "</tr>\n";
    for (std::string_view element : ReadingOrder(panel)) {
        const std::string name(element);
        // The role is chosen by name alone: L for lamps, S for switches, D5 for the status line,
        // and button for the rest. An element of a new kind would be called a button until it has
        // a test here.
        std::string role = "кнопка";
        if (name.starts_with("L")) role = "лампа, только для чтения";
        if (name.starts_with("S")) role = "ползунок со значением";
        if (name == "D5") role = "строка состояния";
        std::string spoken = Said(AccessibleName(panel, element));
        // A switch is heard with its position as well as its name; Tag supplies the position that
        // SwitchValueText puts into words.
        if (name.starts_with("S"))
            spoken += ", значение " + Said(SwitchValueText(name, panel.Tag(name)));
        html += "<tr>" + RowHeader("<b>" + name + "</b>") + "<td>" + role + "</td><td>" + spoken +
                "</td></tr>\n";
    }
    return html + "</table>\n";
}

std::string KeyboardExample(int code, int mode,
                            const std::vector<std::vector<std::string>>& groups) {
    // The first entry is the bench with code and mode set and no key pressed; entry s belongs to
    // groups[s - 1]. The text below is checked against these states and built from them.
    const std::vector<TExampleStep> steps = PlayExample(code, mode, groups);
    TPanelModel panel = BenchAt(ctParity, mdCorrectiveCode);  // as the program starts
    std::string html = "<h4>Шаг 1. Код и опыт</h4>\n<ol>\n";
    std::string focused;  // nowhere yet
    for (const auto& [name, wanted] : {std::pair{"S41", code}, std::pair{"S42", mode}}) {
        // Where the focus is when the window opens is the system's choice: Tab goes round.
        const std::string reach =
            focused.empty()
                ? "Нажимайте <kbd>Tab</kbd>, пока программа не назовёт "
                : "Нажмите " + TabPresses(FocusIndex(panel, focused), FocusIndex(panel, name)) +
                      ": программа называет ";
        html += "<li>" + reach + Said(AccessibleName(panel, name)) + " (переключатель <b>" + name +
                "</b>) и его значение " + Said(SwitchValueText(name, panel.Tag(name))) + ".";
        focused = name;
        // A switch already in its wanted position gives 0, and the item then only names it and its
        // value, with no arrow to press.
        const int turns = wanted - panel.Tag(name);
        if (turns > 0) {
            TPanelModel before = panel;
            for (int t = 0; t < turns; ++t) {
                // Overwritten on each turn, so that it ends as the state just before the last one,
                // the only turn quoted. Going from 1 to 4 takes three turns and leaves position 3
                // here.
                before = panel;
                PressSwitch(panel, name, TMouseButton::Left);
            }
            // Each turn says the new position and the new caption; the last one is shown.
            html += " Нажмите стрелку <kbd>&#8594;</kbd> " + Plural(turns, "раз", "раза", "раз") +
                    ". После последнего нажатия программа произносит " +
                    Said(TurnAnnouncement(name, panel.Tag(name), before.caption, before.display,
                                          panel.caption, panel.display)) +
                    ".";
        }
        html += "</li>\n";
    }
    html += "</ol>\n";
    // The switches turned above and PlayExample must arrive at the same display, or the steps that
    // follow would describe another state than the one the reader has reached.
    if (panel.display != steps.front().panel.display)
        throw THelpError("the keyboard does not bring the bench where the example starts");
    // Entry 0 is the start already reached in step 1, so s begins at 1 and the first group of keys
    // appears under step 2.
    for (std::size_t s = 1; s < steps.size(); ++s) {
        const TExampleStep& step = steps[s];
        html += "<h4>Шаг " + std::to_string(s + 1) + "</h4>\n<ol>\n";
        TPanelModel before = steps[s - 1].panel;
        // Compared with the warnings of the step being replayed, so it starts again from 0 in each
        // step.
        std::size_t warned = 0;
        for (std::size_t k = 0; k < step.keys.size(); ++k) {
            const std::string& key = step.keys[k];
            // Both places are taken from the panel as it is ahead of the press, because that is
            // the panel the reader is tabbing through.
            const int from = FocusIndex(before, focused), at = FocusIndex(before, key);
            html += "<li>" +
                    (at == from
                         ? std::string("Фокус уже на клавише ") + Said(AccessibleName(before, key))
                         : "Нажмите " + TabPresses(from, at) + ": программа называет " +
                               Said(AccessibleName(before, key))) +
                    " (клавиша <b>" + key + "</b>). Нажмите пробел.";
            focused = key;
            // The bench after this one key: replay the step's keys up to it.
            std::vector<std::vector<std::string>> upTo(groups.begin(),
                                                       groups.begin() + long(s - 1));
            // With s = 2 and k = 1 the replay has the first group whole and two keys of the
            // second, so its last entry is the bench right after that second key.
            upTo.emplace_back(step.keys.begin(), step.keys.begin() + long(k + 1));
            const TExampleStep after = PlayExample(code, mode, upTo).back();
            // More warnings than before this key means that this press raised one, and the newest
            // is the last in the list.
            if (after.warnings.size() > warned)
                html += " Появляется окно «ВНИМАНИЕ!!!», и программа читает его текст " +
                        Said(after.warnings.back()) +
                        ". Закройте окно клавишей <kbd>Enter</kbd> или <kbd>Esc</kbd>: фокус "
                        "вернётся на клавишу.";
            else
                html += " Программа произносит " + SaidAfter(before, after.panel) + ".";
            html += "</li>\n";
            warned = after.warnings.size();
            before = after.panel;
        }
        html += "</ol>\n";
    }
    // What the student reads back at the end, lamp by lamp.
    const TPanelModel& end = steps.back().panel;
    html +=
        "<p>Теперь прочитайте лампы клавишами чтения программы экранного доступа. Она "
        "называет их так, сверху вниз и слева направо:</p>\n<ul>\n";
    for (std::string_view element : ReadingOrder(end))
        if (element.starts_with("L"))
            html += "<li>" + Said(AccessibleName(end, element)) + "</li>\n";
    return html + "</ul>\n";
}

// The mode comes before the code here, while KeyboardExample and PlayExample take the code first;
// both are plain int, so a swap would compile without complaint.
std::vector<TKeyPress> KeyboardPresses(int mode, int code,
                                       const std::vector<std::vector<std::string>>& groups) {
    PlayExample(code, mode, groups);  // the same checks of the keys as the page's example
    TPanelModel panel = BenchAt(ctParity, mdCorrectiveCode);  // as the program starts
    std::string focused;                                      // the window itself
    std::vector<TKeyPress> presses;
    // Moves the focus one press at a time and records the name heard at each stop, not just at the
    // target. If the element already has the focus, nothing is added. The order is read once
    // because Tab does not change the panel.
    const auto reach = [&](const std::string& element) {
        const std::vector<std::string_view> order = FocusOrder(panel);
        // From the window Tab goes to the first element in the order.
        int at = focused.empty() ? -1 : FocusIndex(panel, focused);
        const int to = FocusIndex(panel, element);
        // From the window at is -1, so a target at place 3 takes four Tab presses.
        const int step = to > at ? 1 : -1;
        while (at != to) {
            at += step;
            // The fields are filled by what a press causes: the key, the name of the element that
            // gets the focus, the announced change, and the text of a warning box.
            presses.push_back({step > 0 ? "Tab" : "shift+Tab",
                               AccessibleName(panel, order[std::size_t(at)]),
                               {},
                               {}});
        }
        focused = element;
    };
    for (const auto& [name, wanted] : {std::pair{"S41", code}, std::pair{"S42", mode}}) {
        reach(name);
        // The position is read again after each press, in either direction, so one entry is made
        // per turn. The copy taken before the press is needed because the announcement compares
        // caption and display across that single turn.
        while (panel.Tag(name) != wanted) {
            const bool up = panel.Tag(name) < wanted;
            const TPanelModel before = panel;
            PressSwitch(panel, name, up ? TMouseButton::Left : TMouseButton::Right);
            presses.push_back({up ? "Right" : "Left",
                               {},
                               TurnAnnouncement(name, panel.Tag(name), before.caption,
                                                before.display, panel.caption, panel.display),
                               {}});
        }
    }
    for (const std::vector<std::string>& group : groups) {
        for (const std::string& key : group) {
            reach(key);
            const TPanelModel before = panel;
            // One panel lives through the whole run and its events add up, so a new warning shows
            // as growth of the count across this click, not as a count above zero.
            const std::size_t warned = panel.EventsOf(TPanelModel::EventKind::Warning).size();
            ClickKey(panel, key);
            const std::string change =
                ChangeAnnouncement(before.caption, before.display, panel.caption, panel.display);
            const std::vector<TPanelModel::Event> warnings =
                panel.EventsOf(TPanelModel::EventKind::Warning);
            if (warnings.size() == warned) {
                presses.push_back({"space", {}, change, {}});
            } else {
                // The box takes the focus; closed, it gives it back to the key, and what the
                // press changed is said then.
                presses.push_back({"space", {}, {}, warnings.back().name});
                presses.push_back({"Return", AccessibleName(panel, key), change, {}});
            }
        }
    }
    return presses;
}

}  // namespace manual
