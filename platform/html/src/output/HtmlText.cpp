#include "output/HtmlText.h"

#include <charconv>
#include <cmath>

namespace HTML {

namespace {

template <bool Attribute>
void appendEscaped(std::string& out, std::string_view text)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* replacement;
        switch (text[i]) {
        case '&': replacement = "&amp;"; break;
        case '<': replacement = "&lt;"; break;
        case '>': replacement = "&gt;"; break;
        case '"': if (!Attribute) continue; replacement = "&quot;"; break;
        case '\t': case '\n': case '\r': if (!Attribute) continue; replacement = " "; break;
        default: continue;
        }
        out.append(text.data() + start, i - start);
        out += replacement;
        start = i + 1;
    }
    out.append(text.data() + start, text.size() - start);
}

}  // namespace

void appendEscapedText(std::string& out, std::string_view text) { appendEscaped<false>(out, text); }
void appendEscapedAttribute(std::string& out, std::string_view text) { appendEscaped<true>(out, text); }

void appendNumber(std::string& out, double value)
{
    // CSS has no infinity or NaN; such a value can only come from a hostile expression.
    if (!std::isfinite(value)) value = 0;
    double rounded = std::round(value * 10000) / 10000;
    if (!std::isfinite(rounded)) rounded = value;   // too large to scale: already whole
    if (rounded == 0) rounded = 0;   // no "-0"
    // Fixed notation of the largest double takes 309 digits before the point.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, 4);
    auto n = static_cast<std::size_t>(result.ptr - buffer);
    while (n > 0 && buffer[n - 1] == '0') --n;
    if (n > 0 && buffer[n - 1] == '.') --n;
    out.append(buffer, n);
}

}  // namespace HTML
