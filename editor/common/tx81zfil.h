// The operator slot function: screen operator OP1..OP4 to its slot in the records.
#pragma once

// 0 (OP1) -> 3, 1 (OP2) -> 1, 2 (OP3) -> 2, 3 (OP4) -> 0; any other value -> 3.
int fix(int ix);
