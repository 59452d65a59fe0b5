// Parsing tx81z-sim's command line.
#include "sim_options.h"

#include <cstdlib>

std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& arguments)
{
    SimOptions options;
    for (std::size_t k = 0; k < arguments.size(); ++k) {
        const std::string& argument = arguments[k];
        if (argument == "--wire-speed") {
            options.wireSpeed = true;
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
        } else {
            return std::nullopt;
        }
    }
    return options;
}
