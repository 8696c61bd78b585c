#pragma once

#include <string>
#include <string_view>

namespace Xml::Detail {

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
