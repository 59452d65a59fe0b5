// The program's error box.
#include "problem.h"

#include "msgbox.h"
#include "user.h"

int Problem(const char* text)
{
    return MessageBox(GetActiveWindow(), text, "Error Situation", MB_OK | MB_ICONSTOP);
}
