// The JACK watch where the program is built without JACK: there is none, and no JACK port is offered.
#include "jack_watch.h"

bool JackWatch::Supported()
{
    return false;
}

std::unique_ptr<JackWatch> JackWatch::Open()
{
    return nullptr;
}

JackWatch::JackWatch(_jack_client* client) : client_(client) {}

JackWatch::~JackWatch() = default;

bool JackWatch::serverGone() const
{
    return true;
}

bool JackWatch::hasPort(const std::string&) const
{
    return false;
}
