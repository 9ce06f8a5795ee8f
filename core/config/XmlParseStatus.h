#pragma once

// Where in a file's text a problem lies, and what the XML parser found
// wrong, in this program's own words: pugixml's descriptions are English
// only, and the messages are translated.

#include "core/services/Message.h"

#include <pugixml.hpp>

#include <cstddef>
#include <string_view>

namespace vantrel::core::config::xml {

// "line L, column C" (both from 1, the column in characters) of the byte
// at offset in utf8; an offset beyond the end counts as the end.
[[nodiscard]] services::Message lineAndColumn(std::string_view utf8, std::size_t offset);

// What the parser's status says is wrong, at place (a line and column).
[[nodiscard]] services::Message parseProblem(pugi::xml_parse_status status, services::Message place);

// Why the parse of text failed with result, and where; a failure on the
// last line adds that the file may have been cut short.
[[nodiscard]] services::Message parseFailure(const pugi::xml_parse_result& result, std::string_view text);

} // namespace vantrel::core::config::xml
