#pragma once

// The character encodings in which config.xml may be stored. The document
// is parsed as UTF-8 whatever the file's encoding, and written back in the
// encoding that the file declares, so a translator's file keeps its form.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::core::config {

enum class TextEncoding { Utf8, Latin1, Windows1252, Ascii };

// The encoding named in an XML declaration ("UTF-8", "ISO-8859-1",
// "windows-1252", ...), compared without regard to letter case; nothing
// for a name this program cannot read and write.
[[nodiscard]] std::optional<TextEncoding> encodingFromName(std::string_view name);

// The value of the encoding pseudo-attribute of the XML declaration that
// starts data (after a UTF-8 byte order mark, if any); empty when the
// declaration names none or there is no declaration.
[[nodiscard]] std::string declaredEncodingName(std::string_view data);

// The offset of the first byte that does not belong to a well-formed UTF-8
// sequence, or npos when the whole of data is well-formed.
[[nodiscard]] std::size_t firstInvalidUtf8(std::string_view data);

// data, in the given 8-bit encoding, as UTF-8 (Ascii data holds no byte
// above 0x7F).
[[nodiscard]] std::string eightBitToUtf8(std::string_view data, TextEncoding encoding);

// utf8 in the given encoding. A character that the encoding cannot hold is
// written as an XML character reference (&#x20AC;), which is what it means
// in element text and attribute values, the only places where the program
// puts text of its own.
[[nodiscard]] QByteArray utf8ToEncoding(std::string_view utf8, TextEncoding encoding);

// text in the given 8-bit encoding, for plain text files (not XML): a
// character that the encoding cannot hold becomes replacement.
[[nodiscard]] QByteArray textToEightBit(const QString& text, TextEncoding encoding, char replacement = '?');

} // namespace vantrel::core::config
