// The bytes of the files Wexo writes: the instrument's dumps, 7-bit inside their frames, and bank files of ours with their comment record.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "file_contents.h"

// A file of the record as the instrument's bulk dumps, for device 0..15:
// a voice bank's dump (4104 bytes), a performance bank's (2450), a voice's
// ACED then VCED dumps (or the VCED alone when aced is empty), a
// performance's, an effect's, the system setup's or a micro-tuning table's.
// Every byte inside a frame is the record's byte with its top bit cleared, as
// the instrument takes it; the checksum is over those bytes. An effect bank
// has no dump of the instrument's: empty.
std::vector<std::uint8_t> DumpFileOf(RecordKind kind, std::span<const std::uint8_t> data,
                                     std::span<const std::uint8_t> aced, int device);

// A bank file of ours: the .VCE bank in its frame for the device, the .PRF
// and .EFF banks as their bytes; then the comment record when one is given
// (COMMENT_RECORD_SIZE bytes). Empty for a kind that is no bank.
std::vector<std::uint8_t> OwnBankFileOf(RecordKind kind, std::span<const std::uint8_t> data, int device,
                                        const std::uint8_t* comments);
