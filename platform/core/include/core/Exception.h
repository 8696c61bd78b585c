#pragma once

#include <core/Export.h>

#include <exception>
#include <string>

namespace Core {

// The root of every failure the libraries raise. The message reads as a sentence (UTF-8).
class FO2EPUB_API Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    ~Exception() override;
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& message() const { return message_; }

    // Where the exception was raised in our code, for the log.
    void initCodeLocation(const char* file, int line)
    {
        file_ = file;
        line_ = line;
    }
    const char* file() const { return file_; }
    int line() const { return line_; }

private:
    std::string message_;
    const char* file_ = "";
    int line_ = 0;
};

// An empty SmartPtr was dereferenced.
class FO2EPUB_API NullPointerException : public Exception {
public:
    using Exception::Exception;
    ~NullPointerException() override;
};

// A file, stream or archive could not be read or written.
class FO2EPUB_API IOException : public Exception {
public:
    using Exception::Exception;
    ~IOException() override;
};

// Bytes or text that do not follow their format (malformed UTF-8, Base64, an unknown encoding).
class FO2EPUB_API FormatException : public Exception {
public:
    using Exception::Exception;
    ~FormatException() override;
};

// A caller passed a value the operation cannot take.
class FO2EPUB_API ArgumentException : public Exception {
public:
    using Exception::Exception;
    ~ArgumentException() override;
};

// Writes the exception's message and code location to the error log (standard error).
FO2EPUB_API void logError(const Exception& e);

}  // namespace Core
