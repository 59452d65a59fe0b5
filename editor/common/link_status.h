// The main window's status: which MIDI interface is in use, the device number, whether the TX81Z answered.
#pragma once
#include <string>

#include "user.h"

// Control ids of the status lines in the main window.
constexpr int ID_STATUS_INTERFACE = 600, ID_STATUS_DEVICE = 601, ID_STATUS_ANSWER = 602, ID_STATUS_RESULT = 603,
              ID_STATUS_SOUND = 610;

// Puts the status lines into the main window hMain (made the first time)
// and shows the link as it is; from then on they follow every change of the
// interface, the device number and the instrument's answers.
void ShowLinkStatus(HWND hMain);

// The MIDI interface now behind the MPU-401, by the name Configure lists it
// under. Another interface than before: the last answer was not its.
void NoteMidiInterface(const std::string& name);

// One line for the musician under the status, such as what a check of the
// instrument found; "" clears it. Kept while the program runs, shown once the
// main window has its status lines.
void SetStatusLine(const char* text);

// What the musician hears, or why not ("Sound: no audio output"); "" while
// all is well. Kept while the program runs, on a line of its own.
void SetSoundStatus(const char* text);
std::string SoundStatus();

// True while a main window shows the status lines and nothing stands in
// front of it (no dialog runs), so that a result put there with
// SetStatusLine is seen without a message box.
bool StatusSeen();

// The name of the MIDI interface behind the MPU-401 now, as Configure lists it.
std::string MidiInterfaceInUse();

// The status lines' texts as they are now (the main window shows these).
std::string InterfaceStatus();
std::string DeviceStatus();
std::string AnswerStatus();
