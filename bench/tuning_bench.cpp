// Benchmark of the MicroTune editor: a 128-key Scala scale imported and sent key by key in real time, read back, against the wire time of what crosses the cable at its pacing; a fine step to the wire in CPU.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "bench_support.h"
#include "headless_backend.h"
#include "input.h"
#include "machine.h"
#include "microtune_editor.h"
#include "microtune_link.h"
#include "microtune_page.h"
#include "scratch_home.h"
#include "tx81z_dump.h"
#include "tx81zmid.h"
#include "wcl.h"
#include "window_manager.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::microseconds BYTE_TIME{320};   // 10 bits at 31250 baud
constexpr double BYTE_SECONDS = 320e-6;
constexpr int CMD_IMPORT = 610;
constexpr int FILE_NAME = 102;   // the open dialog's name field

// The cable into the simulated instrument at 31250 baud: a message reaches it
// once its bytes have crossed, and the program's interface takes nothing more
// meanwhile; the answers come back at wire speed from the simulator itself.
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

// 19 equal steps to the octave: every key but A3 (440 Hz) moves from equal temperament.
void WriteScale(const char* name)
{
    std::ofstream scale(name);
    scale << "19 equal steps to the octave\n19\n";
    for (int k = 1; k < 19; ++k)
        scale << 1200.0 * k / 19 << "\n";   // always with a period: cents
    scale << "2/1\n";
}

struct Counted {
    int changes = 0;     // key changes sent
    int otherBytes = 0;  // bytes of every other message sent, and of the answers to the requests among them
};

// Opens the editor on the full table, imports the scale through the file
// dialog and times from the OK to the import's end, check included.
double TimedImport(HWND owner, Counted& counted, bool protectedInstrument)
{
    HeadlessBackend& backend = TheHeadlessBackend();
    Clock::time_point start, end;
    backend.queueInput([] { UserSelect(GetDlgItem(GetActiveWindow(), ID_MICRO_TABLE), 1, false); });
    backend.queueInput([protectedInstrument] {
        TheHeadlessBackend().queueAnswer(IDNO);   // no keyboard mapping
        if (protectedInstrument)
            TheHeadlessBackend().queueAnswer(IDOK);   // switch memory protection off and send again
        UserMenu(GetActiveWindow(), CMD_IMPORT);
    });
    backend.queueInput([] { UserType(GetDlgItem(GetActiveWindow(), FILE_NAME), "19.scl"); });
    backend.queueInput([&] {
        TheMachine().wireLog().setListener([&](const WireLog::Message& message) {
            if (message.size() == 9 && message[3] == 0x10 && (message[4] == 0x7D || message[4] == 0x7E))
                ++counted.changes;
            else
                counted.otherBytes += static_cast<int>(message.size());
            if (const DumpFormat* asked = requestedFormat(message))
                counted.otherBytes += static_cast<int>(dumpMessageSize(*asked));
        });
        start = Clock::now();
        UserClick(GetDlgItem(GetActiveWindow(), IDOK));
    });
    backend.queueInput([&] {
        end = Clock::now();
        TheMachine().wireLog().setListener(nullptr);
        UserKey(GetActiveWindow(), VK_ESCAPE);
    });
    ModalDialog("MICROTUNE", MICROTUNE_DIAL, owner);
    return std::chrono::duration<double>(end - start).count();
}

void Report(const char* what, double seconds, const Counted& counted, const char* goal)
{
    // The changes go out one pace apart, the last one's bytes then cross;
    // every other message crosses at wire speed.
    const double pace = std::chrono::duration<double>(MICRO_TUNE_PACE).count();
    const double floor = (counted.changes - 1) * pace + 9 * BYTE_SECONDS + counted.otherBytes * BYTE_SECONDS;
    std::printf("%-62s %6.3f s = %.4f x the wire time of %d key changes a %.0f ms pace apart and %d bytes more "
                "(%.3f s)%s\n",
                what, seconds, seconds / floor, counted.changes, pace * 1000, counted.otherBytes, floor, goal);
}

void ImportInRealTime(HWND owner)
{
    Machine& machine = TheMachine();
    Tx81zSimulator& synth = machine.simulator();
    WireIntoInstrument wire(synth);
    machine.setEndpoint(&wire);
    machine.setRealTime(true);
    WriteScale("19.scl");

    synth.setMemoryProtect(false);
    Counted open;
    double seconds = TimedImport(owner, open, false);
    Report("Import of 19-EDO into the full table, sent key by key, checked:", seconds, open, "   (goal <= 1.05)");

    // Protected: the changes are ignored, the check finds it out, the question
    // is answered OK, protection goes off, the table goes again as one dump and is checked.
    std::remove("MCRTE1.DMP");
    mt = MICROTUNE{MicroEqualOctave(), MicroEqualFull(), 0, 0};
    synth.resetToFactory();
    Counted guarded;
    seconds = TimedImport(owner, guarded, true);
    Report("The same, memory protection on, switched off on the question:", seconds, guarded, "");
    machine.setRealTime(false);
    machine.setEndpoint(nullptr);
}

// One fine step after a pause longer than the pace (as the musician's moves
// come), from the scroll notification until its change is on the wire.
void FineStep(HWND owner)
{
    constexpr int MOVES = 100;
    double cpu = 0, wall = 0;
    Clock::time_point sentAt;
    TheMachine().wireLog().setListener([&](const WireLog::Message&) { sentAt = Clock::now(); });
    TheHeadlessBackend().queueInput([&] {
        const HWND slider = GetDlgItem(GetActiveWindow(), ID_MICRO_FINE + 9);
        for (int k = 0; k < MOVES; ++k) {
            std::this_thread::sleep_for(MICRO_TUNE_PACE + std::chrono::milliseconds(2));
            const double before = CpuSeconds();
            const auto start = Clock::now();
            UserScroll(slider, k % 2 ? SB_LINEUP : SB_LINEDOWN, 0);
            MSG msg;
            GetMessage(&msg, 0, 0, 0);   // the program's loop takes the move ...
            DispatchMessage(&msg);       // ... and the editor shows it and sends it
            cpu += CpuSeconds() - before;
            wall += Milliseconds(sentAt - start);
        }
        UserKey(GetActiveWindow(), VK_ESCAPE);
    });
    ModalDialog("MICROTUNE", MICROTUNE_DIAL, owner);
    TheMachine().wireLog().setListener(nullptr);
    std::printf("fine step with its readout, cents and hertz until its change is on the wire: %.4f ms CPU, %.4f ms "
                "elapsed (goal: under 0.2 ms CPU)\n",
                cpu * 1000 / MOVES, wall / MOVES);
}

} // namespace

int main()
{
    const ScratchHome home;   // the editor writes its dump files; "Verify bank sends" as it comes
    SetBackend(&TheHeadlessBackend());   // no screen: the headless backend answers the boxes
    Tx81zMidi link;
    link.ConfigChanel(0);
    midi = &link;
    const HWND owner = BenchOwner();
    FineStep(owner);
    ImportInRealTime(owner);
    midi = nullptr;
    return 0;
}
