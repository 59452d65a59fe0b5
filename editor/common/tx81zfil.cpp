// The operator slot function: screen operator OP1..OP4 to its slot in the records.
#include "tx81zfil.h"

int fix(int ix)
{
    switch (ix) {
    case 1: return 1;   // OP2
    case 2: return 2;   // OP3
    case 3: return 0;   // OP4
    default: return 3;  // OP1, and any index that names no operator
    }
}
