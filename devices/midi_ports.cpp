// Finding and pairing real MIDI ports through RtMidi; RtMidi's errors stop here.
#include "midi_ports.h"

#include <unistd.h>

#include <RtMidi.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <string_view>

#include "jack_watch.h"

namespace {

// Words that only say which way a port goes, in the names systems and programs give their ports.
constexpr std::array<std::string_view, 6> DIRECTION_WORDS = {"in", "out", "input", "output", "capture", "playback"};

bool IsWordCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

bool IsDirectionWord(std::string_view word)
{
    return std::any_of(DIRECTION_WORDS.begin(), DIRECTION_WORDS.end(), [&](std::string_view direction) {
        return std::equal(word.begin(), word.end(), direction.begin(), direction.end(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    });
}

// "client-01:port" -> "client:port": JACK numbers the second client of one name.
std::string WithoutClientNumber(const std::string& port)
{
    const std::size_t colon = port.find(':');
    const std::size_t end = colon == std::string::npos ? port.size() : colon;
    std::size_t digits = end;
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(port[digits - 1])))
        --digits;
    if (digits == end || digits == 0 || port[digits - 1] != '-')
        return port;
    return port.substr(0, digits - 1) + port.substr(end);
}

std::string WithoutDirectionWords(const std::string& name)
{
    std::string kept;
    for (std::size_t k = 0; k < name.size();) {
        if (!IsWordCharacter(name[k])) {
            kept += name[k++];
            continue;
        }
        std::size_t end = k;
        while (end < name.size() && IsWordCharacter(name[end]))
            ++end;
        const std::string_view word(name.data() + k, end - k);
        if (!IsDirectionWord(word))
            kept += word;
        k = end;
    }
    return kept;
}

// Drops what the removal of words left behind: "()" and "[]", doubled blanks, separators at the ends.
std::string Tidy(std::string name)
{
    for (std::string_view empty : {"()", "[]"})
        for (std::size_t at; (at = name.find(empty)) != std::string::npos;)
            name.erase(at, empty.size());
    std::string tidy;
    for (char c : name)
        if (!(c == ' ' && (tidy.empty() || tidy.back() == ' ')))
            tidy += c;
    constexpr std::string_view SEPARATORS = " :_-";
    const std::size_t first = tidy.find_first_not_of(SEPARATORS);
    if (first == std::string::npos)
        return {};
    const std::size_t last = tidy.find_last_not_of(SEPARATORS);
    return tidy.substr(first, last - first + 1);
}

bool OfClient(const std::string& port, const std::string& client)
{
    if (client.empty())
        return false;
    const std::string bare = WithoutClientNumber(port);
    return bare.compare(0, client.size(), client) == 0 && bare.size() > client.size() && bare[client.size()] == ':';
}

template <typename Port> std::vector<std::string> PortNames(Port& port, const std::string& ownClient)
{
    std::vector<std::string> names;
    const unsigned int count = port.getPortCount();
    for (unsigned int k = 0; k < count; ++k) {
        std::string name = port.getPortName(k);
        if (!name.empty() && !OfClient(name, ownClient))
            names.push_back(std::move(name));
    }
    return names;
}

std::vector<MidiPortPair> PairsOf(RtMidi::Api api, const std::string& ownClient)
{
    try {
        RtMidiIn in(api, "Wexo port list");
        RtMidiOut out(api, "Wexo port list");
        return PairMidiPorts(static_cast<int>(api), MidiSystemName(static_cast<int>(api)), PortNames(in, ownClient),
                             PortNames(out, ownClient));
    } catch (const RtMidiError&) {
        return {};   // this system cannot be opened here (no sequencer, no server)
    }
}

// "name:port 128:0" -> "name:port": ALSA gives every port its client:port address, which differs between directions.
std::string WithoutAlsaAddress(const std::string& port)
{
    std::size_t at = port.size();
    const auto skipDigits = [&] {
        const std::size_t end = at;
        while (at > 0 && std::isdigit(static_cast<unsigned char>(port[at - 1])))
            --at;
        return at != end;
    };
    if (!skipDigits() || at == 0 || port[at - 1] != ':')
        return port;
    --at;
    if (!skipDigits() || at == 0 || port[at - 1] != ' ')
        return port;
    return port.substr(0, at - 1);
}

} // namespace

std::string MidiSystemName(int api)
{
    switch (static_cast<RtMidi::Api>(api)) {
    case RtMidi::LINUX_ALSA: return "ALSA";
    case RtMidi::UNIX_JACK: return "JACK";
    case RtMidi::MACOSX_CORE: return "CoreMIDI";
    case RtMidi::WINDOWS_MM: return "WinMM";
    default: return RtMidi::getApiDisplayName(static_cast<RtMidi::Api>(api));
    }
}

std::string CommonPortName(const std::string& port)
{
    return Tidy(WithoutDirectionWords(WithoutClientNumber(WithoutAlsaAddress(port))));
}

std::vector<MidiPortPair> PairMidiPorts(int api, const std::string& systemName, const std::vector<std::string>& inputs,
                                        const std::vector<std::string>& outputs)
{
    std::vector<MidiPortPair> pairs;
    std::vector<bool> taken(outputs.size(), false);
    for (const std::string& input : inputs) {
        const std::string common = CommonPortName(input);
        if (common.empty())
            continue;
        for (std::size_t k = 0; k < outputs.size(); ++k) {
            if (taken[k] || CommonPortName(outputs[k]) != common)
                continue;
            taken[k] = true;
            pairs.push_back({api, systemName + ": " + common, input, outputs[k]});
            break;
        }
    }
    return pairs;
}

// ALSA without its sequencer device fails loudly on standard error each time
// it is asked; where the device is missing there are no ALSA ports to find.
// JACK ports are offered only where the server under them can be watched.
static bool ApiCanRun(RtMidi::Api api)
{
    if (api == RtMidi::UNIX_JACK)
        return JackWatch::Supported();
    return api != RtMidi::LINUX_ALSA || access("/dev/snd/seq", F_OK) == 0;
}

std::vector<MidiPortPair> FindMidiPortPairs(const std::string& ownClient)
{
    std::vector<RtMidi::Api> apis;
    RtMidi::getCompiledApi(apis);
    std::vector<MidiPortPair> pairs;
    for (RtMidi::Api api : apis) {
        if (api == RtMidi::RTMIDI_DUMMY || !ApiCanRun(api))
            continue;
        std::vector<MidiPortPair> found = PairsOf(api, ownClient);
        pairs.insert(pairs.end(), found.begin(), found.end());
    }
    return pairs;
}

std::vector<MidiInputPort> FindMidiInputs(const std::string& ownClient)
{
    std::vector<RtMidi::Api> apis;
    RtMidi::getCompiledApi(apis);
    std::vector<MidiInputPort> inputs;
    for (RtMidi::Api api : apis) {
        if (api == RtMidi::RTMIDI_DUMMY || !ApiCanRun(api))
            continue;
        try {
            RtMidiIn in(api, "Wexo port list");
            const std::string system = MidiSystemName(static_cast<int>(api));
            for (std::string& port : PortNames(in, ownClient))
                inputs.push_back({static_cast<int>(api), system + ": " + WithoutAlsaAddress(port), std::move(port)});
        } catch (const RtMidiError&) {
            // this system cannot be opened here
        }
    }
    return inputs;
}
