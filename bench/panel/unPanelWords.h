#pragma once

#include <string_view>

// The panel's words: what its plates print and what its controls are called. Everything that
// shows or speaks them (the pictures, the screen reader, the manual) reads them here, so a
// caption is changed, or the panel put into another language, in this one place.

// The caption a board picture prints, as on the panel ("ПЕРВИЧНЫЙ КОД"; "\n" breaks a line), and
// the same words as they follow a symbol's name ("первичного кода"). Upper-row pictures 1..6,
// lower-row pictures 1..9; empty for any other number.
std::string_view UpperBoardCaption(int picture);
std::string_view LowerBoardCaption(int picture);
std::string_view UpperBoardCaptionOf(int picture);
std::string_view LowerBoardCaptionOf(int picture);

// The caption of a row board ("B11".."B23") showing the picture; empty for any other board and
// for a picture without one (a syndrome rule).
std::string_view BoardCaption(std::string_view board, int picture);

// The captions over the two switches (41, 42) and beside the service keys (61, 62).
std::string_view SwitchCaption(int switchNumber);
std::string_view ServiceKeyCaption(int key);

// What the switches, the display and the service keys are called ("Лабораторная работа",
// "Дисплей", "Помощь"); empty for any other element.
std::string_view ControlName(std::string_view element);
