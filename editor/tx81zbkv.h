// Voice bank conversions between a packed bank slot and the edit records, and the new bank.
#pragma once
#include "tx81zmid.h"

// Unpacks voice slot ix of vm into vb and ab; every field of both is written,
// and the bits of a packed byte that no field owns are ignored. ix must be
// 0..31; it is not checked.
void Vmem2VbAb(unsigned ix, VCED* vb, ACED* ab, VMEM_BANK* vm);
// Packs vb and ab into slot ix (0..31, not checked). A packed field takes the
// value cut to its width (det 9 is stored as 1); the bits no field owns, the
// slot's dummy bytes and the frame bytes stay as they were.
void VbAb2Vmem(unsigned ix, VMEM_BANK* vm, VCED* vb, ACED* ab);
// A new bank: all 4104 bytes 0, frame included, then 32 voices "INIT VOICE"
// (ALG 2, every operator at coarse 4, ratio 1.00, detune 3).
void init_voice(VMEM_BANK* vmem_bnk);
