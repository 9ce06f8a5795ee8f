#pragma once

// The bytes of an XML file as the text that the parser reads: UTF-8,
// without the byte order mark, and with the encoding in which the file is
// written back. A file is refused before it is parsed when it is empty,
// stored in UTF-16, not of the encoding it declares (XmlDeclaration.h), or
// holds a NUL character, which the parser would take for the end of the
// text.

#include "core/config/TextEncoding.h"
#include "core/services/Message.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vantrel::core::config::xml {

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

struct DecodedXml {
    TextEncoding encoding = TextEncoding::Utf8; // the file's, in which it is written back
    bool byteOrderMark = false;                 // the file starts with UTF-8's byte order mark
    std::string_view bytes;                     // the file's bytes after the byte order mark
    std::optional<std::string> converted;       // the text, when the file is in an 8-bit encoding

    // The text for the parser.
    [[nodiscard]] std::string_view text() const { return converted ? std::string_view(*converted) : bytes; }
};

// The text of the file whose bytes are bytes (which the result refers to:
// they must outlive it), or the problem that keeps it from being parsed.
[[nodiscard]] std::variant<DecodedXml, services::Message> decodeXml(std::string_view bytes);

} // namespace vantrel::core::config::xml
