#include "InputDecoder.h"
#include "TextPosition.h"
#include "XmlChars.h"

#include <xml/Dom.h>

namespace Xml {

namespace {

// The end of the whole UTF-8 sequences in [from, end): a sequence cut by the end of what
// has arrived so far waits for its other bytes.
std::size_t wholeSequencesEnd(std::string_view bytes, std::size_t from)
{
    std::size_t lead = bytes.size();
    for (int back = 0; lead > from && back < 3 && (static_cast<unsigned char>(bytes[lead - 1]) & 0xC0) == 0x80; ++back)
        --lead;
    if (lead == from) return bytes.size();
    const auto c = static_cast<unsigned char>(bytes[lead - 1]);
    const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return bytes.size() - (lead - 1) < length ? lead - 1 : bytes.size();
}

}  // namespace

void ArrivingBytesCheck::check(std::string_view bytes, bool complete)
{
    if (state_ == State::Undecided) {
        const std::optional<std::size_t> start = Detail::utf8TextStart(bytes, complete);
        if (!start) return;
        state_ = *start == Detail::kNotUtf8 ? State::Other : State::Utf8;
        textStart_ = checked_ = state_ == State::Utf8 ? *start : 0;
    }
    if (state_ != State::Utf8) return;
    const std::size_t end = complete ? bytes.size() : wholeSequencesEnd(bytes, checked_);
    if (end > checked_) {
        const Detail::CharFault fault = Detail::findCharFault(bytes.data() + checked_, bytes.data() + end);
        if (fault)
            Detail::throwParseError(bytes.substr(textStart_), checked_ - textStart_ + fault.offset, fault.reason());
        checked_ = end;
    }
    // A reader learns of the end from a read that brings nothing more.
    complete_ = complete;
}

}  // namespace Xml
