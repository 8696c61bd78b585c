/*
 * Selects the output encoding that TextWriter and XmlWriter are constructed with.
 */
#pragma once

namespace Core::IO {

enum class Encoding : int { UTF8 = 1, UTF16 = 2, ASCII = 3 };

}  // namespace Core::IO
