// A short demonstration on the simulated TX81Z: send the default voice, fetch it back, show the wire.
#include <cstdio>
#include <cstring>

#include "initvoice.h"
#include "machine.h"
#include "tx81zmid.h"
#include "wire_log.h"

namespace {

void ShowWire()
{
    for (const WireLog::Message& message : TheMachine().wireLog().messages())
        std::printf("out: %s\n", WireLog::hex(message).c_str());
    TheMachine().wireLog().clear();
}

int Step(const char* what, int result)
{
    std::printf("%s: %s\n", what, result == 0 ? "done" : "failed");
    ShowWire();
    return result;
}

} // namespace

int main()
{
    Tx81zMidi link;
    midi = &link;
    VCED voice = INITIAL_VCED;
    ACED additional = INITIAL_ACED;
    std::printf("Wexo: the default voice \"%.10s\" to the simulated TX81Z on device %d and back.\n",
                voice.voicename, link.AskChanel() + 1);

    int failures = 0;
    failures += Step("send additional voice data", link.SndPatch(&additional)) != 0;
    failures += Step("send voice", link.SndPatch(&voice)) != 0;

    VCED back{};
    ACED backAdditional{};
    failures += Step("receive voice", link.GetPatch(&back)) != 0;
    failures += Step("receive additional voice data", link.GetPatch(&backAdditional)) != 0;

    const bool same = std::memcmp(&back, &voice, sizeof voice) == 0
        && std::memcmp(&backAdditional, &additional, sizeof additional) == 0;
    std::printf("received \"%.10s\", algorithm %d: %s\n", back.voicename, back.alg + 1,
                same ? "identical to what was sent" : "differs from what was sent");
    return failures == 0 && same ? 0 : 1;
}
