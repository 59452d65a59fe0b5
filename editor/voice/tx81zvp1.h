// Voice editor page 1: the current voice, the page's dialog procedure and its title.
#pragma once
#include "tx81zmid.h"
#include "tx81zvc1.h"
#include "voice_invention.h"

// The current voice; it lives for the whole run and passes between runs
// through VCED.DMP and ACED.DMP.
extern VCED vb;
extern ACED ab;
// Page 1's controls while the page is open, null otherwise.
extern VoicePage1* v1;

BOOL VOICE_PAGE1(HWND hDlg, UINT mess, WPARAM wParam, LPARAM lParam);

// Shows the current voice on page 1 (and sends it when toSynth is set); returns the page's controls.
VoicePage1* Reset_ScreenAndSynth(HWND hDlg, VoicePage1* page, int toSynth);
// Where operator ix's (0..3, OP1..OP4) envelope is drawn on page 1, in pixels of its client area.
RECT EnvelopeBox(HWND hDlg, int ix);
// "TX81Z - Voice Editor  <bank file> [<voice name>]   Page <page> of 2 " as
// the dialog's title; the bank file is the voice bank's, the one Save Bank
// writes, by its name without the directory (nothing while it has none).
void UpdateWindowName(HWND hDlg, int page);

// The voice as the open pages show it: their controls over vb and ab.
VoiceRecords ShownVoice();
// How an invented voice reaches the instrument.
enum class Delivery { Send, OnTheInstrument };
// A voice made in the editor (randomized, mutated, morphed, bred) into vb and
// ab and onto the open pages, as one step of the history (the voice compared
// with stays): sent whole (Send), or only the operator mask the pages show
// when the instrument holds the voice already (OnTheInstrument).
void TakeInventedVoice(const VoiceRecords& voice, Delivery delivery);
// A voice to the instrument's edit buffer as one dump, its additional part
// first ("SndPatch ACED", "SndPatch VCED" on failure); the pages stay.
void AuditionVoice(const VoiceRecords& voice);
