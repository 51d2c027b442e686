// Program-wide state of the application shell:
// the theme and its colours, the change-company flag, the window
// parameter string and the result strings, and the end of the program.
// The folders, the company code, the user and the computer name live in
// core/ProgramState.h (the shell sets them); the company parameters in
// core/CompanyParameters.h.
//
// Contracts:
// - gParameter: the opener of a window sets it immediately before the
//   window loads (ShowChildWindow sets it in every call, also to the
//   empty text); the window reads it while it loads and sets it back to
//   the empty text.
// - gDialogResult: a picker or dialog shown modal leaves its answer in it
//   when it closes, the empty text when cancelled; the caller reads it
//   after the dialog has closed and empties it.
#pragma once

#include "shell/ColorScheme.h"

#include <QString>

#include <cstdint>
#include <functional>

// Theme folder relative to gProgramPath, ending in "/" ("image/soft/").
extern QString gThemeFolder;
// The colour record in force.
extern ColorScheme gColors;
// True between a change of company and the next loading of the main
// window; closing the main window ends the program only while false.
extern bool gChangingCompany;
// The window parameter string.
extern QString gParameter;
// The result string of pickers and dialogs, and the name two pickers
// return with it.
extern QString gDialogResult;
extern QString gDialogResultName;
// Theme pictures on: windows show the theme's background pictures.
extern bool gThemePictures;
// The view setting "formbackcolor"; windows take their background from
// gColors.FormBack, not from this value.
extern uint32_t gFormBackColor;

// The database version as the program writes it in messages.
inline constexpr const char16_t *kProgramVersionText = u"2003.4";

// Ends the program at once: the company database is closed when open,
// then the end handler runs (the real one leaves the event loop, so that
// main returns). gProgramEnded tells start-up not to enter the event
// loop when the program ended before it.
void EndProgram(int exitCode = 0);
extern bool gProgramEnded;
// Tests replace the end handler; nullptr restores the real one.
void setEndProgramHandler(std::function<void(int)> handler);

// Back to the start values (tests).
void resetProgramState_shell();
