#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Xml::Detail {

// Refuses, by name, an encoding that the first bytes show and that is not read here: UTF-32,
// EBCDIC, UTF-7 and a few more that have a signature.
void refuseUnsupportedSignature(std::string_view bytes);

inline constexpr std::size_t kNotUtf8 = static_cast<std::size_t>(-1);
// Where the UTF-8 text starts (past a byte-order mark) when the document is read as UTF-8 as
// it is; kNotUtf8 when it is converted first; nothing while the bytes so far cannot tell
// (`complete`: no more will come). Throws for an unsupported signature.
std::optional<std::size_t> utf8TextStart(std::string_view bytes, bool complete);

// The document as UTF-8, without byte-order mark: a view of the input when it already is
// UTF-8, a converted copy otherwise. Offsets into text() are the positions errors report.
class DecodedInput {
public:
    explicit DecodedInput(std::string_view bytes);  // throws ParseException
    DecodedInput(const DecodedInput&) = delete;
    DecodedInput& operator=(const DecodedInput&) = delete;

    std::string_view text() const { return converted_ ? std::string_view(storage_) : view_; }
    bool converted() const { return converted_; }

private:
    void decodeUtf16(std::string_view bytes, bool bigEndian);
    void decodeLatin1(std::string_view bytes);

    std::string_view view_;
    std::string storage_;
    bool converted_ = false;
};

}  // namespace Xml::Detail
