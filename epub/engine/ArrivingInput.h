#pragma once

#include "engine/BookIdentifier.h"

#include <core/String.h>
#include <xml/Dom.h>

#include <exception>
#include <memory>
#include <optional>
#include <string_view>

namespace EPUB::engine {

// What follows the input's bytes as they are read: the character check (Xml::ArrivingBytesCheck)
// and, when asked, the hash of the book identifier. With threads to spare, and a buffer that
// stays where it is while it fills (a file of known length), each follows on a thread of its
// own, so that reading costs the caller only the copy; a fault they find is then reported
// when the next bytes arrive, or at the end, as the same exception. Else both run at once on
// the caller's thread.
class ArrivingInput {
public:
    ArrivingInput(bool hashIdentifier, bool inBackground);
    ~ArrivingInput();
    ArrivingInput(const ArrivingInput&) = delete;
    ArrivingInput& operator=(const ArrivingInput&) = delete;

    // Before the first bytes: whether every byte given stays where it is until the end.
    void begin(bool bufferStays);
    // The bytes read so far; `complete` when no more will come, which waits for the
    // followers. Throws the fault found in these bytes or earlier ones.
    void arrived(std::string_view bytesSoFar, bool complete);
    // Before the bytes move, or are dropped: the followers stop reading them, and the
    // bytes still to follow are followed on the caller's thread.
    void stop() noexcept;

    // After the complete bytes.
    bool checkedEveryCharacter() const { return check_.checkedEveryCharacter(); }
    std::optional<Core::String> identifier();  // when asked for

private:
    class Follower;

    void checkStep(std::string_view bytes, bool complete) { check_.check(bytes, complete); }
    void hashStep(std::string_view bytes);

    Xml::ArrivingBytesCheck check_;
    std::optional<BookIdentifierHash> hash_;
    std::size_t hashed_ = 0;
    bool inBackground_;
    std::exception_ptr failure_;  // a follower's, not yet reported
    // Declared last: they go first, and join, before what they work on.
    std::unique_ptr<Follower> checking_, hashing_;
};

}  // namespace EPUB::engine
