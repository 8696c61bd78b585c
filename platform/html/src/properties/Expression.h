#pragma once

#include "properties/PropertyValue.h"

#include <cmath>
#include <limits>
#include <string_view>

namespace HTML {

// What the functions of XSL 1.1 5.10 need to know about the element's surroundings.
class ExpressionEnvironment {
public:
    virtual ~ExpressionEnvironment() = default;
    // from-parent(), inherited-property-value() and from-nearest-specified-value();
    // an empty name means the property being computed.
    virtual PropertyValue fromParent(std::string_view property) const = 0;
    virtual PropertyValue nearestSpecified(std::string_view property) const = 0;
    virtual PropertyValue fromTableColumn(std::string_view property) const = 0;
    // 7.30.11-12 through 5.10.4: lengths in points.
    virtual double bodyStart() const = 0;
    virtual double labelEnd() const = 0;
};

struct EvaluationContext {
    double fontSize = 12;                                           // points; em refers to it
    double percentBase = std::numeric_limits<double>::quiet_NaN();  // points, NaN when unknown
    const ExpressionEnvironment* environment = nullptr;
};

// Evaluates one property value written in the XSL 1.1 expression language (5.9): numbers
// with units, percentages, + - * div mod, unary minus, parentheses, colors, keywords,
// strings and the core functions. A value that does not parse gives Kind::None, never
// an exception: unknown property values are ignored.
PropertyValue evaluateExpression(std::string_view text, const EvaluationContext& context);

// A named or #-notation color (5.9.7, 5.10.2); nullopt-like: returns false when unknown.
bool parseColor(std::string_view text, std::uint32_t& rgb);

// Absolute length units to points (5.9.13); CSS px is 1/96 in.
bool unitToPoints(std::string_view unit, double& factor);

}  // namespace HTML
