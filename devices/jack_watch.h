// Watch over the JACK server under a real-port endpoint: whether the server is still there, and a port on it.
#pragma once
#include <atomic>
#include <memory>
#include <string>

struct _jack_client;

// RtMidi's JACK ports say nothing when the server goes away: their sends
// fill a buffer nobody empties and then wait for ever, and closing them
// crashes. This watch is a client of its own, with no ports, that hears the
// server shut down and looks ports up in the server's graph (a lookup in
// shared memory, well under a microsecond).
class JackWatch {
public:
    // Whether this build can watch a JACK server at all (it was built with
    // JACK); without a watch the program opens no JACK ports.
    static bool Supported();
    // nullptr when no JACK server answers; it never starts one.
    static std::unique_ptr<JackWatch> Open();
    ~JackWatch();
    JackWatch(const JackWatch&) = delete;
    JackWatch& operator=(const JackWatch&) = delete;

    // The server shut down; from then on nothing of it may be used.
    bool serverGone() const;
    // A port of this full name ("client:port") is on the server now; false once it has gone.
    bool hasPort(const std::string& name) const;

private:
    explicit JackWatch(_jack_client* client);

    _jack_client* client_;
    std::atomic<bool> gone_{false};
};
