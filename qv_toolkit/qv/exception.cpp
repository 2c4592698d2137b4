/*
 * Stores the message for what() and, while the exception is built, prints it to standard error
 * under a console_lock, then flushes.
 */
#include "qv/exception.h"

#include "qv/console_lock.h"

#include <iostream>

namespace qv {

exception::exception(const std::string& message)
    : message(message)
{
    console_lock lock;
    std::cerr << message << '\n';
    std::cerr.flush();
}

exception::~exception() = default;

const char* exception::what() const noexcept
{
    return message.c_str();
}

} // namespace qv
