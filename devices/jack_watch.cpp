// The JACK watch: a client without ports that hears the server go and finds ports by name.
#include "jack_watch.h"

#include <jack/jack.h>

bool JackWatch::Supported()
{
    return true;
}

std::unique_ptr<JackWatch> JackWatch::Open()
{
    jack_status_t status{};
    jack_client_t* client = jack_client_open("Wexo-watch", JackNoStartServer, &status);
    if (client == nullptr)
        return nullptr;
    std::unique_ptr<JackWatch> watch(new JackWatch(client));
    // Called on libjack's own thread.
    jack_on_info_shutdown(
        client, [](jack_status_t, const char*, void* arg) { static_cast<JackWatch*>(arg)->gone_ = true; }, watch.get());
    return watch;
}

JackWatch::JackWatch(_jack_client* client) : client_(client) {}

JackWatch::~JackWatch()
{
    jack_client_close(client_);
}

bool JackWatch::serverGone() const
{
    return gone_;
}

bool JackWatch::hasPort(const std::string& name) const
{
    return !gone_ && jack_port_by_name(client_, name.c_str()) != nullptr;
}
