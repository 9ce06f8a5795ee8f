#include "core/config/XmlParseStatus.h"

#include <QString>

#include <utility>

namespace vantrel::core::config::xml {

using services::Message;

Message lineAndColumn(std::string_view utf8, std::size_t offset)
{
    if (offset > utf8.size()) {
        offset = utf8.size();
    }
    long long line = 1;
    long long column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b == '\n') {
            ++line;
            column = 1;
        } else if ((b & 0xC0) != 0x80) {
            ++column;
        }
    }
    return Message(QStringLiteral("line %1, column %2")).arg(line).arg(column);
}

Message parseProblem(pugi::xml_parse_status status, Message place)
{
    const char* text = nullptr;
    switch (status) {
    case pugi::status_unrecognized_tag: text = "%1: a \"<\" that opens no element, comment or declaration."; break;
    case pugi::status_bad_pi:
        text = "%1: a declaration or processing instruction (<?...?>) that is not well-formed.";
        break;
    case pugi::status_bad_comment: text = "%1: a comment (<!-- ... -->) that is not well-formed."; break;
    case pugi::status_bad_cdata: text = "%1: a CDATA section (<![CDATA[ ... ]]>) that is not well-formed."; break;
    case pugi::status_bad_doctype:
        text = "%1: a document type declaration (<!DOCTYPE ...>) that is not well-formed.";
        break;
    case pugi::status_bad_pcdata: text = "%1: text that is not well-formed."; break;
    case pugi::status_bad_start_element: text = "%1: a start tag that is not well-formed."; break;
    case pugi::status_bad_attribute:
        text = "%1: an attribute that is not well-formed (it is written name=\"value\").";
        break;
    case pugi::status_bad_end_element: text = "%1: an end tag that is not well-formed."; break;
    case pugi::status_end_element_mismatch:
        text = "%1: an end tag that does not match the start tag of its element.";
        break;
    case pugi::status_out_of_memory: return Message(QStringLiteral("There is not enough memory to read the file."));
    default: text = "%1: the XML parser cannot read the file here."; break;
    }
    return Message(QString::fromUtf8(text)).arg(std::move(place));
}

Message parseFailure(const pugi::xml_parse_result& result, std::string_view text)
{
    const auto offset = static_cast<std::size_t>(result.offset);
    // A file cut short fails on its last line.
    Message problem = parseProblem(result.status, lineAndColumn(text, offset));
    if (text.find('\n', offset + 1) == std::string_view::npos) {
        problem = Message(QStringLiteral("%1 This is the last line of the file: it may have been cut short."))
                      .arg(std::move(problem));
    }
    return problem;
}

} // namespace vantrel::core::config::xml
