// The algorithm diagram: the current voice drawn as operator boxes wired by its algorithm.
#pragma once
#include "gdi.h"
#include "user.h"

struct PosXY {
    short x, y;
};

// One operator box, 120 x 80 pixels, drawn when it is built.
class OperDiag {
public:
    // op 0..3 is OP1..OP4; a wave outside 0..7 draws no wave picture.
    OperDiag(HDC Init_hDC, HDC Init_hMemoryDC, PosXY Init_pos, int op, int wave, const char* freqstr, int level);
    void PutFB(int fb);   // the feedback text
    void PutEG(int ar, int d1r, int d1l, int d2r, int rr);   // the envelope sketch
    void LinkTo(OperDiag& Op);   // a line to Op's inlet, or the feedback loop when Op is this box
    void LinkTo();               // the output stub

    int GetInletX() { return pos.x; }
    int GetInletY() { return pos.y + ysz / 2; }
    int GetOutletX() { return pos.x + xsz; }
    int GetOutletY() { return pos.y + ysz / 2; }

    PosXY pos;
    short xsz = 120;
    short ysz = 80;
    HDC hDC;
    HDC hMemoryDC;
};

// Runs the diagram as a modal dialog owned by hDlg.
void ShowDiagram(HWND hDlg);
BOOL DIAGRAM_DIAL(HWND hDlg, UINT mess, WPARAM wParam, LPARAM lParam);
// Draws the whole diagram of vb / ab with page 1's frequency texts.
void MyPaint(HWND hWnd);
// The algorithm's picture at (10, 10); an algorithm outside 0..7 draws none.
void ShowAlgorithm(HDC hDC, HDC hMemoryDC, int alg);
