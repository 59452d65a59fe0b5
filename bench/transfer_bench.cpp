// Benchmark of Send Bank with its check: the time in real time, with the cable to the instrument at 31250 baud both ways, against the wire floor of what crosses it.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "bank_transfer.h"
#include "headless_backend.h"
#include "machine.h"
#include "profile.h"
#include "scratch_home.h"
#include "tx81zbkp.h"
#include "tx81zbkv.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::microseconds BYTE_TIME{320};   // 10 bits at 31250 baud
constexpr double BYTE_SECONDS = 320e-6;

// The cable into the simulated instrument at 31250 baud: a message reaches it
// once its bytes have crossed, and the program's interface takes nothing more
// meanwhile, as a real one whose UART sends a byte at a time. The answers come
// back at wire speed from the simulator itself (Machine real time).
class WireIntoInstrument : public MidiEndpoint {
public:
    explicit WireIntoInstrument(Tx81zSimulator& synth) : synth_(synth) {}
    void connect(MidiInput* input) override { synth_.connect(input); }
    void send(std::span<const std::uint8_t> message) override
    {
        std::this_thread::sleep_for(BYTE_TIME * static_cast<long>(message.size()));
        synth_.send(message);
    }

private:
    Tx81zSimulator& synth_;
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Runs one Send Bank; the boxes are answered with their first button (OK).
// Gives the seconds it took, and false in ok when its last box is not `result`.
double TimedSend(const std::function<int()>& send, int expected, const char* result, bool& ok)
{
    TheHeadlessBackend().clearBoxes();
    const Clock::time_point start = Clock::now();
    const int got = send();
    const double seconds = Seconds(Clock::now() - start);
    const auto& boxes = TheHeadlessBackend().boxes();
    ok = got == expected && !boxes.empty() && boxes.back().text == result;
    if (!ok)
        std::printf("    unexpected: result %d, last box \"%s\"\n", got, boxes.empty() ? "" : boxes.back().text.c_str());
    return seconds;
}

void Report(const char* what, double seconds, double floorBytes, const char* goal)
{
    const double floor = floorBytes * BYTE_SECONDS;
    std::printf("%-58s %6.3f s = %.4f x the wire floor of %.3f s (%.0f bytes)%s\n", what, seconds, seconds / floor,
                floor, floorBytes, goal);
}

} // namespace

int main()
{
    const ScratchHome home;   // a profile of defaults: VerifySend on
    Tx81zMidi link;
    link.ConfigChanel(0);
    midi = &link;
    Machine& machine = TheMachine();
    Tx81zSimulator& synth = machine.simulator();
    synth.setDevice(0);
    WireIntoInstrument wire(synth);
    machine.setEndpoint(&wire);
    machine.setRealTime(true);

    using namespace voice_librarian;
    init_voice(&vmem_bnk);
    std::memcpy(vmem_bnk.vmem.vmem[0].vbdf.voicename, "BENCH     ", 10);
    init_perf(&perf_librarian::pmem_bnk);
    VCED vb{};
    ACED ab{};
    PCED pb{};
    const auto sendVoices = [&] { return SendBankFile(0, &vb, &ab); };
    const auto sendPerfs = [&] { return SendBankFile(0, &pb); };

    constexpr double VOICE_BANK = 4104, PERF_BANK = 2450, VOICE_REQUEST = 5, PERF_REQUEST = 15;
    constexpr double SETUP_REQUEST = 15, SETUP_ANSWER = 45, PARAMETER = 8;
    int failures = 0;
    bool ok = false;

    synth.setMemoryProtect(false);
    double seconds = TimedSend(sendVoices, 1, "TX81Z stored all 32 voices", ok);
    failures += !ok;
    // The floor of the two transfers, the bank out and back; the 5-byte request is left out.
    Report("Send Bank, 32 voices, verified:", seconds, 2 * VOICE_BANK, "   (goal <= 1.03)");

    seconds = TimedSend(sendPerfs, 1, "TX81Z stored all 24 performances (it has no memories for 25 to 32)", ok);
    failures += !ok;
    Report("Send Bank, performances, verified (24 compared):", seconds, 2 * PERF_BANK + PERF_REQUEST, "");

    // Memory protection on: the bank, its check, the setup read, the
    // question (OK), protection off, the bank again and its check.
    synth.setMemoryProtect(true);
    std::memcpy(vmem_bnk.vmem.vmem[0].vbdf.voicename, "BENCH 2   ", 10);
    seconds = TimedSend(sendVoices, 1, "TX81Z stored all 32 voices", ok);
    failures += !ok;
    Report("Send Bank, 32 voices, protected, switched off, verified:", seconds,
           4 * VOICE_BANK + 2 * VOICE_REQUEST + SETUP_REQUEST + SETUP_ANSWER + PARAMETER, "");

    WriteProfileString("Wexo", VERIFY_SEND_KEY, "0");
    seconds = TimedSend(sendVoices, 1, "Sending the bank replaces the 32 internal voices of the TX81Z.", ok);
    failures += !ok;
    Report("Send Bank, 32 voices, not verified (the setting off):", seconds, VOICE_BANK, "");

    machine.setRealTime(false);
    machine.setEndpoint(nullptr);
    if (failures)
        std::printf("%d sends did not end as they should\n", failures);
    return failures == 0 ? 0 : 1;
}
