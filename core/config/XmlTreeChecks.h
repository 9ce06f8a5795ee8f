#pragma once

// The checks of a parsed XML file that the parser does not make: a second
// element after the root, an XML declaration anywhere but at the very
// start, a document type declaration, a reference to an entity other than
// XML's five or to no character that a text can hold, elements nested
// more than kMaxNesting levels deep, and text around the root element. The
// parser passes over each of them, and the program could not keep the
// file's meaning.

#include "core/config/XmlForm.h"
#include "core/services/Message.h"

#include <pugixml.hpp>

#include <optional>
#include <string_view>

namespace vantrel::core::config::xml {

// The first problem of the document parsed from text, at its place, in the
// order above; nothing when there is none. The walks over the tree go
// without recursion.
[[nodiscard]] std::optional<services::Message> treeProblem(std::string_view text, pugi::xml_document& document);

// Text before the root element (up to span.start) or after it (from
// span.end) that is not a blank, a comment, a processing instruction or a
// document type declaration, as XML allows there: the problem, at its
// place; nothing when there is none.
[[nodiscard]] std::optional<services::Message> strayTextProblem(std::string_view text, const pugi::xml_node& root,
                                                                const RootSpan& span);

} // namespace vantrel::core::config::xml
