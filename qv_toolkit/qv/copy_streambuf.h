#pragma once

#include <ostream>
#include <streambuf>
#include <string>

namespace qv {

// Tee for a standard stream: sits in the stream in place of its buffer,
// collects up to 1023 characters in a fixed area and hands every chunk both to
// a copy stream and to the stream's original buffer. Not synchronised itself:
// writers of the standard streams hold the console mutex.
template <class Char, class Traits = std::char_traits<Char>>
class copy_streambuf : public std::basic_streambuf<Char, Traits>
{
public:
    using stream_type = std::basic_ostream<Char, Traits>;
    using buffer_type = std::basic_streambuf<Char, Traits>;
    using int_type = typename Traits::int_type;

    copy_streambuf(stream_type& target, stream_type& copy_to)
        : saved_buffer(target.rdbuf())
        , target_stream(&target)
        , copy(&copy_to)
    {
        reset_put_area();
        target_stream->rdbuf(this);
    }

    ~copy_streambuf() override
    {
        sync();
        target_stream->rdbuf(saved_buffer);
    }

    copy_streambuf(const copy_streambuf&) = delete;
    copy_streambuf& operator=(const copy_streambuf&) = delete;

protected:
    int sync() override { return Traits::eq_int_type(overflow(Traits::eof()), Traits::eof()) ? -1 : 0; }

    int_type overflow(int_type c) override
    {
        std::streamsize count = this->pptr() - this->pbase();
        if (!Traits::eq_int_type(c, Traits::eof()))
            put_area[count++] = Traits::to_char_type(c);
        reset_put_area();

        copy->write(put_area, count);

        // Writing through the original buffer and putting the tee back also
        // clears the stream's error state, so a console that cannot be
        // written never stops the capture.
        target_stream->rdbuf(saved_buffer);
        target_stream->write(put_area, count);
        target_stream->flush();
        target_stream->rdbuf(this);

        return Traits::eq_int_type(c, Traits::eof()) ? int_type(0) : c;
    }

private:
    // One place stays free for the character that overflows.
    void reset_put_area() { this->setp(put_area, put_area + put_area_size - 2); }

    static constexpr int put_area_size = 1024;
    Char put_area[put_area_size];
    buffer_type* saved_buffer;
    stream_type* target_stream;
    stream_type* copy;
};

} // namespace qv
