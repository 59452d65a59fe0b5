// The envelope drawing: its corners from the five rates and levels, and the lines that draw it.
#include "envelope_graph.h"

#include <algorithm>

namespace {

constexpr int MAX_RATE = 31;
constexpr int MAX_LEVEL = 15;
constexpr int MAX_RELEASE = 15;

constexpr COLORREF FIELD = RGB(255, 255, 255);
constexpr COLORREF FRAME = RGB(128, 128, 128);
constexpr COLORREF KEY_UP = RGB(160, 160, 160);
constexpr COLORREF CURVE = RGB(0, 0, 160);

void Line(HDC hDC, POINT from, POINT to)
{
    MoveTo(hDC, from.x, from.y);
    LineTo(hDC, to.x, to.y);
}

} // namespace

std::array<POINT, 5> EnvelopeCorners(const RECT& box, EnvelopeRates rates)
{
    const int ar = std::clamp(rates.ar, 0, MAX_RATE);
    const int d1r = std::clamp(rates.d1r, 0, MAX_RATE);
    const int d1l = std::clamp(rates.d1l, 0, MAX_LEVEL);
    const int d2r = std::clamp(rates.d2r, 0, MAX_RATE);
    const int rr = std::clamp(rates.rr, 0, MAX_RELEASE);
    const int quarter = (box.right - box.left) / 4;
    const int top = box.top;
    const int bottom = box.bottom;

    const POINT start{box.left, bottom};
    const POINT peak{start.x + (MAX_RATE - ar) * quarter / MAX_RATE, top};
    POINT decay1{};
    POINT keyUp{};
    if (d1r == 0) {   // no first decay: the peak is held as long as the key
        decay1 = POINT{peak.x + quarter, top};
        keyUp = POINT{decay1.x + quarter, top};
    } else {
        const int level = bottom - (bottom - top) * d1l / MAX_LEVEL;
        decay1 = POINT{peak.x + (MAX_RATE - d1r) * quarter / MAX_RATE, level};
        keyUp = POINT{decay1.x + quarter, level + (bottom - level) * d2r / MAX_RATE};
    }
    const POINT end{keyUp.x + (MAX_RELEASE - rr) * quarter / MAX_RELEASE, bottom};
    return {start, peak, decay1, keyUp, end};
}

void DrawEnvelope(HDC hDC, const RECT& box, EnvelopeRates rates)
{
    const HBRUSH field = CreateSolidBrush(FIELD);
    const HPEN frame = CreatePen(PS_SOLID, 1, FRAME);
    const HPEN keyUp = CreatePen(PS_DOT, 1, KEY_UP);
    const HPEN curve = CreatePen(PS_SOLID, 2, CURVE);
    // What the context had before: given back at the end. A pen or brush
    // that could not be made leaves the one in use.
    HGDIOBJ oldBrush = 0;
    HGDIOBJ oldPen = 0;
    auto use = [hDC](HGDIOBJ made, HGDIOBJ& old) {
        if (!made)
            return;
        const HGDIOBJ before = SelectObject(hDC, made);
        if (!old)
            old = before;
    };

    use(field, oldBrush);
    use(frame, oldPen);
    Rectangle(hDC, box.left - 4, box.top - 4, box.right + 4, box.bottom + 4);
    const std::array<POINT, 5> corners = EnvelopeCorners(box, rates);
    use(keyUp, oldPen);
    Line(hDC, POINT{corners[3].x, box.top}, POINT{corners[3].x, box.bottom});
    use(curve, oldPen);
    MoveTo(hDC, corners[0].x, corners[0].y);
    for (std::size_t k = 1; k < corners.size(); ++k)
        LineTo(hDC, corners[k].x, corners[k].y);

    if (oldPen)
        SelectObject(hDC, oldPen);
    if (oldBrush)
        SelectObject(hDC, oldBrush);
    for (HGDIOBJ made : {static_cast<HGDIOBJ>(curve), static_cast<HGDIOBJ>(keyUp), static_cast<HGDIOBJ>(frame),
                         static_cast<HGDIOBJ>(field)})
        if (made)
            DeleteObject(made);
}
