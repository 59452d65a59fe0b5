// Voice editor page 2: its dialog procedure and the voice name, taken and sent while it is typed.
#pragma once
#include "tx81zvc2.h"

// Page 2's controls while the page is open, null otherwise.
extern VoicePage2* v2;

BOOL VOICE_PAGE2(HWND hDlg, UINT mess, WPARAM wParam, LPARAM lParam);

// While page 2 is open (else nothing): its controls into the records v and
// a; vb and ab shown on it, and its title renewed; its title renewed.
void TakeVoiceOfPage2(VCED* v, ACED* a);
void ShowVoiceOnPage2();
void RetitlePage2();

// Takes the name field into vb.voicename (ten characters, control and
// non-ASCII characters as blanks) and retitles the page.
void SetWindowName(HWND hDlg, int page);
// Sends the ten characters of vb.voicename as parameters 77 to 86.
void SendNameToSynth();
