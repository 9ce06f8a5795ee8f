#pragma once

// What keeps an XML file in the form it came in where the parser does not:
// the text around the root element (the declaration, comments, blanks and
// line ends before and after it), which stays as it stands, and the empty
// elements written <Name></Name>, which the parser would write back as
// <Name/>.

#include <pugixml.hpp>

#include <cstddef>
#include <string_view>

namespace vantrel::core::config::xml {

// Where the root element stands in the text it was parsed from: from its
// '<' to just after its end tag (before any comment or processing
// instruction that follows it).
struct RootSpan {
    std::size_t start = 0;
    std::size_t end = 0;
};

[[nodiscard]] RootSpan rootSpan(std::string_view text, const pugi::xml_node& root);

// Gives every element of root (root among them) that text writes
// <Name></Name> an empty text node, which is written back that way. The
// offsets of the parse must still hold: call it before the document
// changes. Only a text that may hold such elements pays the walk, which
// goes down and up the tree without recursion, so that no depth of nesting
// can exhaust the stack.
void keepEmptyElementForms(pugi::xml_node root, std::string_view text);

} // namespace vantrel::core::config::xml
