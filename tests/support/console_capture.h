#pragma once

#include "qv/console_mutex.h"

#include <atomic>
#include <future>
#include <mutex>
#include <ostream>
#include <sstream>
#include <string>

// Routes a standard stream into a string for its lifetime.
class stream_capture
{
public:
    explicit stream_capture(std::ostream& stream) : stream(stream), saved(stream.rdbuf(text.rdbuf())) {}
    ~stream_capture() { stream.rdbuf(saved); }
    stream_capture(const stream_capture&) = delete;
    stream_capture& operator=(const stream_capture&) = delete;

    std::string str() const { return text.str(); }

private:
    std::ostringstream text;
    std::ostream& stream;
    std::streambuf* saved;
};

// A stream buffer that notes, for every write, whether another thread could
// have taken the console mutex at that moment.
class lock_probe_buffer : public std::stringbuf
{
public:
    std::atomic<int> writes_while_free{0};
    std::atomic<int> writes{0};

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        probe();
        return std::stringbuf::xsputn(s, n);
    }
    int_type overflow(int_type c) override
    {
        probe();
        return std::stringbuf::overflow(c);
    }

private:
    void probe()
    {
        ++writes;
        const bool free = std::async(std::launch::async, [] {
                              std::mutex* m = qv::console_mutex();
                              if (!m || !m->try_lock())
                                  return false;
                              m->unlock();
                              return true;
                          }).get();
        if (free)
            ++writes_while_free;
    }
};
