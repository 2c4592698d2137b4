#pragma once

namespace qv {

// A run of elements that is either borrowed (owns == false, the usual case:
// a view into somebody else's buffer) or owned and released with delete[].
// Not copyable, so an owning array can never be freed twice.
template<typename T>
class array
{
public:
    array() = default;
    array(T* data, int length, bool owns = false) : data(data), length(length), owns(owns) {}
    array(const array&) = delete;
    array& operator=(const array&) = delete;
    array(array&& other) noexcept : data(other.data), length(other.length), owns(other.owns)
    {
        other.data = nullptr;
        other.length = 0;
        other.owns = false;
    }
    array& operator=(array&& other) noexcept
    {
        if (this != &other) {
            release();
            data = other.data;
            length = other.length;
            owns = other.owns;
            other.data = nullptr;
            other.length = 0;
            other.owns = false;
        }
        return *this;
    }
    ~array() { release(); }

    T* begin() const { return data; }
    T* end() const { return data + length; }
    int size() const { return length; }
    bool empty() const { return length <= 0; }
    T& operator[](int i) const { return data[i]; }

    T* data = nullptr;
    int length = 0;
    bool owns = false;

private:
    void release()
    {
        if (owns)
            delete[] data;
        data = nullptr;
        owns = false;
    }
};

} // namespace qv
