#include <core/Exception.h>
#include <core/SmartPtr.h>

#include <cstdio>
#include <string>

namespace Core {

// Out of line so that each class has one key function and one exported typeinfo.
Exception::~Exception() = default;
NullPointerException::~NullPointerException() = default;
IOException::~IOException() = default;
FormatException::~FormatException() = default;
ArgumentException::~ArgumentException() = default;

void logError(const Exception& e)
{
    std::string line = "fo2epub: error: ";
    for (char c : e.message()) line += (c == '\n' || c == '\r') ? ' ' : c;  // one line per error
    if (e.line() > 0 && e.file() && *e.file())
        line += " [" + std::string(e.file()) + ":" + std::to_string(e.line()) + "]";
    line += '\n';
    std::fputs(line.c_str(), stderr);
}

void throwNullPointer()
{
    NullPointerException e("an empty smart pointer was dereferenced");
    e.initCodeLocation("SmartPtr", 118);
    logError(e);
    throw e;
}

}  // namespace Core
