// Parsing tx81z-sim's command line.
#include "sim_options.h"

#include <cstdlib>

namespace {

// value as a whole number first..last, or nothing.
std::optional<int> NumberIn(const std::string& value, long first, long last)
{
    char* end = nullptr;
    const long number = std::strtol(value.c_str(), &end, 10);
    if (end == value.c_str() || *end != '\0' || number < first || number > last)
        return std::nullopt;
    return static_cast<int>(number);
}

} // namespace

std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& arguments)
{
    SimOptions options;
    for (std::size_t k = 0; k < arguments.size(); ++k) {
        const std::string& argument = arguments[k];
        if (argument == "--wire-speed") {
            options.wireSpeed = true;
            continue;
        }
        if (argument == "--list-audio") {
            options.listAudio = true;
            continue;
        }
        if (k + 1 >= arguments.size())
            return std::nullopt;
        const std::string& value = arguments[++k];
        if (argument == "--name" && !value.empty()) {
            options.name = value;
        } else if (argument == "--port") {
            options.port = value;
        } else if (argument == "--api" && (value == "jack" || value == "alsa")) {
            options.api = value;
        } else if (argument == "--device") {
            char* end = nullptr;
            const long device = std::strtol(value.c_str(), &end, 10);
            if (end == value.c_str() || *end != '\0' || device < 1 || device > 16)
                return std::nullopt;
            options.device = static_cast<int>(device);
        } else if (argument == "--memory-protect" && (value == "on" || value == "off")) {
            options.memoryProtect = value == "on";
        } else if (argument == "--audio" && !value.empty()) {
            options.audio = value;
        } else if (argument == "--render" && !value.empty()) {
            options.render = value;
        } else if (argument == "--midi" && !value.empty()) {
            options.midiFile = value;
        } else if (argument == "--load" && !value.empty()) {
            options.load = value;
        } else if (argument == "--voice" && NumberIn(value, 1, 32)) {
            options.voice = *NumberIn(value, 1, 32);
        } else if (argument == "--performance" && NumberIn(value, 1, 32)) {
            options.performance = *NumberIn(value, 1, 32);
        } else if (argument == "--max-seconds" && NumberIn(value, 1, LONGEST_RENDER_SECONDS)) {
            options.maxSeconds = *NumberIn(value, 1, LONGEST_RENDER_SECONDS);
        } else {
            return std::nullopt;
        }
    }
    if (options.voice != 0 && options.performance != 0)
        return std::nullopt;
    return options;
}
