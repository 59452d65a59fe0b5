// The configuration dialog: home directory, printer, interface port, MIDI channel, MPU-401 track, MIDI interface, audio output, MIDI keyboard, the check of bank sends and the note names.
#pragma once
#include "wcl.h"

// The two lists of the dialog and the choice of MIDI interface.
class Config {
public:
    explicit Config(HWND hDlg);   // builds the lists and fills the three edit boxes

    FixedComboBox MidiChan;        // control 102: "OFF", "1" .. "16"; index = channel number
    FixedComboBox MpuTrack;        // control 103: "TRK1" .. "TRK8"; index = track - 1
    FixedComboBox MidiInterface;   // control 107: the simulator, then the real MIDI ports
    FixedComboBox SoundOutput;     // control 600: "Off", the default output, then the audio outputs found
    FixedComboBox Keyboard;        // control 612: "None", then the MIDI input ports found
    CheckButton VerifySend;        // control 602: "Verify bank sends"
    FixedComboBox NoteNames;       // control 610: German or English note names; index = NoteNaming
};

BOOL CONFIG_DIAL(HWND hDlg, UINT mess, WPARAM wParam, LPARAM lParam);

// Puts the MIDI interface named under MidiDevice behind the MPU-401 (the
// simulator when none is named). A port that is not there any more leaves
// the simulator in place and says so in a message box.
void ConnectConfiguredMidiDevice();

// Lets the simulated TX81Z sound through the audio output named under
// AudioDevice (the system's default output when none is named). An output
// that does not play leaves the simulator silent: the default output says
// so in the main window's status ("Sound: no audio output"), any other in
// a message box with the reason.
void ConnectConfiguredAudioDevice();

// Listens to the MIDI keyboard named under MidiKeyboard ("None" when none
// is named), whose notes go on to the instrument (see StartMidiThru). A
// port that is not there is said in the main window's result line.
void ConnectConfiguredMidiKeyboard();
