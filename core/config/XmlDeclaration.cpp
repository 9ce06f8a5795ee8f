#include "core/config/XmlDeclaration.h"

#include "core/config/XmlCharacters.h"
#include "core/config/XmlParseStatus.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <utility>

namespace vantrel::core::config::xml {

namespace {

using services::Message;

// Where the first character that is not a blank stands; npos when there is
// none.
std::size_t firstNonBlank(std::string_view bytes) { return bytes.find_first_not_of(" \t\r\n"); }

// Whether a processing instruction opens text at offset at whose target is
// "xml" in any letter case: what the parser takes for an XML declaration.
bool opensDeclaration(std::string_view text, std::size_t at)
{
    if (text.substr(at, 2) != "<?") {
        return false;
    }
    std::size_t end = at + 2;
    while (end < text.size() && isNameCharacter(text[end])) {
        ++end;
    }
    const std::string_view target = text.substr(at + 2, end - at - 2);
    return target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' && (target[2] | 0x20) == 'l';
}

// Whether value may stand as the value of the declaration's part name:
// version "1." and digits, an encoding name (a letter, then letters,
// digits, '.', '_' and '-'), standalone "yes" or "no".
bool isDeclarationValue(std::string_view name, std::string_view value)
{
    if (name == "version") {
        return value.size() > 2 && value.starts_with("1.") && std::all_of(value.begin() + 2, value.end(), isDigit);
    }
    if (name == "encoding") {
        return !value.empty() && isAsciiLetter(value.front()) && std::all_of(value.begin(), value.end(), [](char c) {
            return isAsciiLetter(c) || isDigit(c) || c == '.' || c == '_' || c == '-';
        });
    }
    return value == "yes" || value == "no";
}

// The offset at which the XML declaration that opens text departs from the
// form that XML gives it, or npos when it has that form:
//   <?xml version="1.0" encoding="UTF-8" standalone="yes"?>
// with encoding and standalone optional but in this order, either quote,
// and blanks (line ends among them) between the parts. The parser reads a
// declaration of another form up to the next "?>" anywhere in the file,
// and what it reads then is not what the file says, nor what a save would
// write.
std::size_t malformedDeclarationAt(std::string_view text)
{
    constexpr auto npos = std::string_view::npos;
    if (!text.starts_with("<?xml")) {
        return 2;
    }
    constexpr std::array<std::string_view, 3> kNames = {"version", "encoding", "standalone"};
    std::size_t next = 0; // the first of kNames that may still come
    std::size_t i = 5;
    for (;;) {
        const std::size_t blanks = i;
        while (i < text.size() && isXmlSpace(text[i])) {
            ++i;
        }
        if (text.substr(i, 2) == "?>") {
            return next > 0 ? npos : i; // the version is required
        }
        if (i == blanks) {
            return i; // a part that does not follow a blank
        }
        const std::size_t nameAt = i;
        while (i < text.size() && isAsciiLetter(text[i])) {
            ++i;
        }
        const std::string_view name = text.substr(nameAt, i - nameAt);
        const auto known = std::find(kNames.begin() + static_cast<std::ptrdiff_t>(next), kNames.end(), name);
        if (known == kNames.end() || (next == 0 && known != kNames.begin())) {
            return nameAt;
        }
        next = static_cast<std::size_t>(known - kNames.begin()) + 1;
        while (i < text.size() && isXmlSpace(text[i])) {
            ++i;
        }
        if (i >= text.size() || text[i] != '=') {
            return i;
        }
        ++i;
        while (i < text.size() && isXmlSpace(text[i])) {
            ++i;
        }
        if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) {
            return i;
        }
        const std::size_t valueAt = i + 1;
        const std::size_t close = text.find(text[i], valueAt);
        if (close == npos || !isDeclarationValue(name, text.substr(valueAt, close - valueAt))) {
            return valueAt;
        }
        i = close + 1;
    }
}

} // namespace

std::optional<Message> undeclaredEncodingProblem(std::string_view bytes, bool byteOrderMark)
{
    // A file that is not UTF-8 and declares no other encoding is not a text
    // file of the kind expected (a picture, a word processor's document, a
    // text in another encoding that does not say so): that comes before
    // anything about its declaration or its XML.
    const std::size_t first = firstNonBlank(bytes);
    const std::string meant = first != std::string_view::npos && first > 0 ? declaredEncodingName(bytes.substr(first))
                                                                           : declaredEncodingName(bytes);
    if (byteOrderMark || meant.empty() || encodingFromName(meant) == TextEncoding::Utf8) {
        if (const std::size_t bad = firstInvalidUtf8(bytes); bad != std::string_view::npos) {
            return Message(QStringLiteral("This is not a text file of the kind expected: at %1 a byte is not UTF-8, "
                                          "and the file declares no other encoding. A file in another encoding must "
                                          "say so in its first line, for example <?xml version=\"1.0\" "
                                          "encoding=\"ISO-8859-1\"?>."))
                .arg(lineAndColumn(bytes, bad));
        }
    }
    return std::nullopt;
}

std::optional<Message> declarationProblem(std::string_view bytes)
{
    // The declaration comes before the encoding is taken from it: one that
    // is out of place or not of XML's form is refused before the parser
    // reads more into it than the file says.
    const std::size_t first = firstNonBlank(bytes);
    if (first == std::string_view::npos || !opensDeclaration(bytes, first)) {
        return std::nullopt;
    }
    if (first > 0) {
        return misplacedDeclaration(lineAndColumn(bytes, first));
    }
    if (const std::size_t bad = malformedDeclarationAt(bytes); bad != std::string_view::npos) {
        return Message(QStringLiteral("%1: the XML declaration does not have the form "
                                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?> (the version "
                                      "first, then the encoding and standalone when they are given), "
                                      "and the program could not save the file in a form that it can "
                                      "read again."))
            .arg(lineAndColumn(bytes, bad));
    }
    return std::nullopt;
}

std::variant<TextEncoding, Message> fileEncoding(std::string_view bytes, bool byteOrderMark)
{
    const std::string declared = declaredEncodingName(bytes);
    if (byteOrderMark || declared.empty()) {
        return TextEncoding::Utf8;
    }
    if (const auto encoding = encodingFromName(declared)) {
        return *encoding;
    }
    return Message(QStringLiteral("The file declares the encoding \"%1\", which this program cannot "
                                  "read. Save it as UTF-8 or ISO-8859-1."))
        .arg(QString::fromStdString(declared));
}

std::optional<Message> nonAsciiProblem(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) {
            return Message(QStringLiteral("%1: this byte is not ASCII, the encoding that the file "
                                          "declares."))
                .arg(lineAndColumn(bytes, i));
        }
    }
    return std::nullopt;
}

Message misplacedDeclaration(Message place)
{
    return Message(QStringLiteral("%1: an XML declaration (<?xml ...?>) may stand only once in a file, at its very "
                                  "start, before any blank or comment."))
        .arg(std::move(place));
}

} // namespace vantrel::core::config::xml
