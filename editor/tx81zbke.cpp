// The default effect bank.
#include "tx81zbke.h"

#include <cstdio>

void init_eff(EFFBNK* ef)
{
    for (int i = 0; i < NUMEFFECTS; ++i) {
        ef[i].eff = DEFAULT_EFFBD;
        std::snprintf(ef[i].EffName, sizeof ef[i].EffName, "Effect:%02d", i + 1);
    }
}
