#pragma once

#include <QString>

class QWidget;

// What a screen reader gets from the main window: the shown lamps, keys, switches and the
// display as objects at their places, in reading order, named by the bench logic; the boards
// and the plate stay out of it. The main window tells it what changed through these calls. The
// About window reads as a dialog of its lines and credits.

// Makes Qt ask this file for the windows' objects; once per program, before any is read.
void InstallPanelAccessibility();

// An element's state changed: a lamp's name, a key's pressed state.
void NotifyTagChanged(QWidget& element);
// The display shows new text.
void NotifyDisplayChanged(QWidget& display, const QString& before, const QString& after);
