#pragma once

// The XML declaration that may open a file, and the encoding of the file's
// bytes: what the program checks before the parser reads them. The parser
// reads a declaration that is out of place, or not of XML's form, up to the
// next "?>" anywhere in the file, and takes bytes in any encoding for
// UTF-8; so a file is refused when its declaration does not stand alone at
// its very start in XML's form, when it holds bytes that are not of the
// encoding it declares (UTF-8 when it declares none), or when it declares
// an encoding that the program cannot read and write.

#include "core/config/TextEncoding.h"
#include "core/services/Message.h"

#include <optional>
#include <string_view>
#include <variant>

namespace vantrel::core::config::xml {

// The bytes of a file (after its byte order mark, when byteOrderMark says
// it has one) that should be UTF-8 (it declares no other encoding) but are
// not: the problem, at the first byte that is not; nothing otherwise. A
// declaration that blanks put out of its place still tells the encoding
// meant.
[[nodiscard]] std::optional<services::Message> undeclaredEncodingProblem(std::string_view bytes, bool byteOrderMark);

// An XML declaration in bytes that does not open them, or does not have
// XML's form: the problem, at its place; nothing when there is none or it
// is in its place and form.
[[nodiscard]] std::optional<services::Message> declarationProblem(std::string_view bytes);

// The encoding of the bytes: UTF-8 after a byte order mark or when the
// declaration names none, else the one it names; the problem when the
// program cannot read that one.
[[nodiscard]] std::variant<TextEncoding, services::Message> fileEncoding(std::string_view bytes, bool byteOrderMark);

// In bytes of a file that declares ASCII, the first byte that is not: the
// problem, at its place; nothing when there is none.
[[nodiscard]] std::optional<services::Message> nonAsciiProblem(std::string_view bytes);

// The problem of an XML declaration at place (a line and column) that is
// not the only one or does not open the file.
[[nodiscard]] services::Message misplacedDeclaration(services::Message place);

} // namespace vantrel::core::config::xml
