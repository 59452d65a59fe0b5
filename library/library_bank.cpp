// A bank made of library records: the packed voices or performances of a bulk dump, the slots left over as a new bank has them.
#include "library_impl.h"
#include "record_slots.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The voice of every slot of a new bank, "INIT VOICE" (the values New Bank
// gives, as the voice librarian's new bank): each operator ar 31, d1r 31,
// rr 15, d1l 15, out 90, freq 4, det 3; alg 1 ("ALG 2"), lfs 35, pms 6,
// trps 24, pbr 4, fcvol 40, mwpitch 50; every other byte 0.
VoiceRecordBytes NewBankVoice()
{
    VoiceRecordBytes voice;
    for (std::size_t k = 0; k < 4; ++k) {
        std::uint8_t* op = &voice.vced[13 * k];
        op[0] = 31;    // ar
        op[1] = 31;    // d1r
        op[3] = 15;    // rr
        op[4] = 15;    // d1l
        op[10] = 90;   // out
        op[11] = 4;    // freq
        op[12] = 3;    // det
    }
    voice.vced[52] = 1;    // alg
    voice.vced[54] = 35;   // lfs
    voice.vced[60] = 6;    // pms
    voice.vced[62] = 24;   // trps
    voice.vced[64] = 4;    // pbr
    voice.vced[67] = 40;   // fcvol
    voice.vced[71] = 50;   // mwpitch
    constexpr char NAME[] = "INIT VOICE";
    std::copy_n(NAME, RECORD_NAME_SIZE, voice.vced.begin() + VCED_NAME_OFFSET);
    return voice;
}

// The performance of every slot of a new bank, "INIT-INIT!": instrument k
// one note of voice I01 + k on channel k + 1, keys C-2..G8, no detune nor
// shift, volume 99, both outputs, LFO 1; the rest 0.
std::array<std::uint8_t, TX81Z_PCED_SIZE> NewBankPerformance()
{
    std::array<std::uint8_t, TX81Z_PCED_SIZE> pced{};
    for (std::uint8_t k = 0; k < 8; ++k) {
        std::uint8_t* instrument = &pced[12u * k];
        instrument[0] = 1;     // Notes
        instrument[2] = k;     // VoiceL
        instrument[3] = k;     // Chanel
        instrument[5] = 127;   // LimitH
        instrument[6] = 7;     // Detune
        instrument[7] = 24;    // Nshift
        instrument[8] = 99;    // Volume
        instrument[9] = 3;     // Out
        instrument[10] = 1;    // LFO
    }
    constexpr char NAME[] = "INIT-INIT!";
    std::copy_n(NAME, RECORD_NAME_SIZE, pced.begin() + PCED_NAME_OFFSET);
    return pced;
}

Bytes VoiceBank(const std::vector<Bytes>& voices)
{
    Bytes bank(TX81Z_VMEM_SIZE, 0);
    for (std::size_t k = 0; k < 32; ++k) {
        VoiceRecordBytes voice = NewBankVoice();
        if (k < voices.size()) {
            std::copy_n(voices[k].begin(), TX81Z_VCED_SIZE, voice.vced.begin());
            std::copy_n(voices[k].begin() + TX81Z_VCED_SIZE, TX81Z_ACED_SIZE, voice.aced.begin());
        }
        PackVoiceSlot(voice, VoiceSlot(bank.data() + k * TX81Z_VOICE_SLOT_SIZE, TX81Z_VOICE_SLOT_SIZE));
    }
    return bank;
}

Bytes PerformanceBank(const std::vector<Bytes>& performances)
{
    Bytes bank(TX81Z_PMEM_SIZE, 0);
    for (std::size_t k = 0; k < 32; ++k) {
        std::array<std::uint8_t, TX81Z_PCED_SIZE> pced = NewBankPerformance();
        if (k < performances.size())
            std::copy_n(performances[k].begin(), TX81Z_PCED_SIZE, pced.begin());
        PackPerformanceSlot(pced, PerformanceSlot(bank.data() + k * TX81Z_PERF_SLOT_SIZE, TX81Z_PERF_SLOT_SIZE));
    }
    return bank;
}

}  // namespace

std::vector<std::uint8_t> Library::BankOf(const std::vector<std::int64_t>& ids, LibraryKind& kind)
{
    Database& db = *impl_->database;
    db.ClearProblem();
    if (ids.empty() || ids.size() > 32) {
        db.NoteProblem("A bank holds 1 to 32 records, not " + std::to_string(ids.size()) + ".");
        return {};
    }
    std::vector<Bytes> records;
    Statement& record = db.Cached("SELECT kind, data FROM records WHERE id = ?1");
    for (std::int64_t id : ids) {
        record.Reset().Bind(1, id);
        if (!record.Step()) {
            if (db.Problem().kind == DatabaseProblem::None)
                db.NoteProblem("The library holds no record " + std::to_string(id) + ".");
            return {};
        }
        const auto found = static_cast<LibraryKind>(record.Integer(0));
        if (records.empty())
            kind = found;
        records.push_back(record.Blob(1));
        record.Reset();
        if (found != kind) {
            db.NoteProblem("A bank holds records of one kind: voices or performances.");
            return {};
        }
        if (kind == LibraryKind::Effect) {
            db.NoteProblem("Effects make no bank the instrument takes: pick voices or performances.");
            return {};
        }
        if (records.back().size() != DataSizeOf(kind)) {
            db.NoteProblem("The library's record " + std::to_string(id) + " is damaged.");
            return {};
        }
    }
    return kind == LibraryKind::Voice ? VoiceBank(records) : PerformanceBank(records);
}
