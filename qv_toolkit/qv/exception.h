#pragma once

#include <exception>
#include <string>

namespace qv {

// Thrown for misuse of the toolkit. The message goes to standard error as the
// exception is created, so it is seen even when nobody catches it.
class exception : public std::exception
{
public:
    explicit exception(const std::string& message);
    ~exception() override;

    const char* what() const noexcept override;

    std::string message;
};

} // namespace qv
