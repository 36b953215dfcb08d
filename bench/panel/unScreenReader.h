#pragma once

#include <string>
#include <string_view>
#include <vector>

class TBenchPanel;

// What a student who cannot see the panel, or cannot use a mouse, gets from it: Russian names
// built from the boards' own captions and the kernel's symbol names, the order in which the
// keyboard reaches the controls, and what to say after an action. The window and the web page
// both read the panel through these, so they say the same.

// The element's name on the panel of the pair now on S41 and S42, for example "a₁ первичного
// кода" for K211 and "b₁ корректирующего кода: горит" for a lit lamp; a switch's name without
// its position, "Дисплей" for D5; empty for an element the pair does not show.
std::string AccessibleName(const TBenchPanel& panel, std::string_view element);

// A switch's position as it is read out: "5. Код с постоянным весом", "2. Хэммингово расстояние".
std::string SwitchValueText(std::string_view switchName, int position);

// The keys and switches the pair shows, in reading order: the lower boards' keys left to right,
// the switches, then ПОМОЩЬ and О ПРОГРАММЕ. Tab follows this order.
std::vector<std::string_view> FocusOrder(const TBenchPanel& panel);
// Every element a screen reader presents for the pair, in reading order: the boards' lamps and
// keys top to bottom and left to right, the switches, the display, the service keys.
std::vector<std::string_view> ReadingOrder(const TBenchPanel& panel);

// A text of the panel as a voice should read it: a code word digit by digit ("1 0 0 1", which a
// Russian voice reads as digits, where "1001" would be «тысяча один»), the display's
// abbreviations in full ("Корр. код" -> "Корректирующий код"), comparisons and subscripts as
// words ("V>1" -> "вэ больше 1", "a₁" -> "a 1").
std::string ForTheEar(std::string_view text);

// What changed, said briefly after an action and written for the ear: the caption without the
// product name when it changed (a switch turned), otherwise the display lines that differ; empty
// when nothing did.
std::string ChangeAnnouncement(const std::string& captionBefore, const std::string& displayBefore,
                               const std::string& captionAfter, const std::string& displayAfter);

// What is said when a switch has been turned, for a reader that says nothing of a value change
// itself: its position read out, then what changed as ChangeAnnouncement says it, so the number
// is said once ("2. Хэммингово расстояние. Код с проверкой на чётность - Хэммингово
// расстояние").
std::string TurnAnnouncement(std::string_view switchName, int position,
                             const std::string& captionBefore, const std::string& displayBefore,
                             const std::string& captionAfter, const std::string& displayAfter);
