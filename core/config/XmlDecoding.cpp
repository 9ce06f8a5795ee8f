#include "core/config/XmlDecoding.h"

#include "core/config/XmlCharacters.h"
#include "core/config/XmlDeclaration.h"
#include "core/config/XmlParseStatus.h"

#include <QString>

#include <cstddef>
#include <utility>

namespace vantrel::core::config::xml {

namespace {

using services::Message;

// UTF-16 without a byte order mark: the file starts with '<' or a blank
// in two bytes, one of them NUL.
bool looksLikeUtf16(std::string_view raw)
{
    if (raw.size() < 2 || (raw[0] == '\0') == (raw[1] == '\0')) {
        return false;
    }
    const char c = raw[0] == '\0' ? raw[1] : raw[0];
    return c == '<' || isXmlSpace(c);
}

} // namespace

std::variant<DecodedXml, Message> decodeXml(std::string_view bytes)
{
    std::string_view raw = bytes;
    if (raw.empty()) {
        return Message(QStringLiteral("The file is empty."));
    }
    if (raw.substr(0, 2) == "\xFF\xFE" || raw.substr(0, 2) == "\xFE\xFF" || looksLikeUtf16(raw)) {
        return Message(QStringLiteral("The file is stored in UTF-16, which this program cannot read. "
                                      "Save it as UTF-8 or ISO-8859-1."));
    }

    DecodedXml decoded;
    decoded.byteOrderMark = raw.substr(0, kUtf8Bom.size()) == kUtf8Bom;
    if (decoded.byteOrderMark) {
        raw.remove_prefix(kUtf8Bom.size());
    }
    decoded.bytes = raw;

    // Whether the bytes are what the file says they are comes first, then
    // the declaration, then the encoding that the declaration names.
    if (auto problem = undeclaredEncodingProblem(raw, decoded.byteOrderMark)) {
        return std::move(*problem);
    }
    if (auto problem = declarationProblem(raw)) {
        return std::move(*problem);
    }
    auto encoding = fileEncoding(raw, decoded.byteOrderMark);
    if (auto* problem = std::get_if<Message>(&encoding)) {
        return std::move(*problem);
    }
    decoded.encoding = std::get<TextEncoding>(encoding);

    if (decoded.encoding != TextEncoding::Utf8) { // UTF-8 was checked above
        if (decoded.encoding == TextEncoding::Ascii) {
            if (auto problem = nonAsciiProblem(raw)) {
                return std::move(*problem);
            }
        }
        decoded.converted = eightBitToUtf8(raw, decoded.encoding);
    }

    // The parser would take a NUL character for the end of the text.
    const std::string_view text = decoded.text();
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        return Message(QStringLiteral("%1: a NUL character, which XML does not allow.")).arg(lineAndColumn(text, nul));
    }
    return decoded;
}

} // namespace vantrel::core::config::xml
