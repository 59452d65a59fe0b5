// Performance bank conversions between a packed bank slot and the edit record, and the default bank.
#pragma once
#include "tx81zmid.h"

// Unpacks performance slot ix of pmem into pced; every field is written and
// bit 7 of the packed bytes, which no field owns, is ignored. ix must be
// 0..31; it is not checked.
void Pmem2Pced(unsigned ix, PCED* pced, PMEM* pmem);
// Packs pced into slot ix (0..31, not checked). A packed field takes the value
// cut to its width (Nshift 64 is stored as 0); bits no field owns stay as
// they were.
void Pced2Pmem(unsigned ix, PMEM* pmem, PCED* pced);
// Every slot becomes the default performance "INIT-INIT!": instrument k plays
// voice I01 + k on channel k + 1, one note, full key range, both outputs.
// Bit 7 of the packed bytes is left as it was.
void init_perf(PMEM* pmem);
