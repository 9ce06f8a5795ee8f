#include "core/config/XmlForm.h"

#include "core/config/XmlCharacters.h"

#include <string>

namespace vantrel::core::config::xml {

namespace {

struct StartTag {
    std::size_t end = std::string_view::npos; // just after its '>'
    bool selfClosing = false;                 // written <Name .../>
};

// The start tag whose name begins at nameOffset. The text parsed well, so
// the tag is read without checks: the name, then attributes name="value".
StartTag startTag(std::string_view text, std::size_t nameOffset)
{
    std::size_t i = nameOffset;
    while (i < text.size() && !isXmlSpace(text[i]) && text[i] != '/' && text[i] != '>') {
        ++i;
    }
    while (i < text.size()) {
        const char c = text[i];
        if (c == '>') {
            return StartTag{i + 1, false};
        }
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '>') {
            return StartTag{i + 2, true};
        }
        if (c == '"' || c == '\'') {
            const std::size_t close = text.find(c, i + 1);
            if (close == std::string_view::npos) {
                break;
            }
            i = close;
        }
        ++i;
    }
    return {};
}

// Whether the element whose name begins at nameOffset is written
// <Name ...></Name> rather than <Name .../>.
bool writtenWithEndTag(std::string_view text, std::size_t nameOffset)
{
    const StartTag tag = startTag(text, nameOffset);
    return tag.end != std::string_view::npos && !tag.selfClosing;
}

// Where the root element ends in the parsed text: just after its end tag,
// before any comment or processing instruction that follows it.
std::size_t rootEnd(std::string_view text, const pugi::xml_node& root, std::size_t nameOffset)
{
    const StartTag tag = startTag(text, nameOffset);
    if (tag.end == std::string_view::npos) {
        return text.size();
    }
    if (tag.selfClosing) {
        return tag.end;
    }
    std::size_t limit = text.size();
    if (const pugi::xml_node next = root.next_sibling(); next && next.offset_debug() > 0) {
        limit = static_cast<std::size_t>(next.offset_debug());
    }
    const std::string endTag = std::string("</") + root.name();
    const std::size_t at = text.substr(0, limit).rfind(endTag);
    if (at == std::string_view::npos || at < tag.end) {
        return tag.end;
    }
    const std::size_t close = text.find('>', at);
    return close == std::string_view::npos ? text.size() : close + 1;
}

// Whether text may hold an element written <Name></Name>: a start tag
// directly followed by an end tag (after an end tag, "></" is common).
bool mayHoldEmptyElementWithEndTag(std::string_view text)
{
    for (std::size_t at = text.find("></"); at != std::string_view::npos; at = text.find("></", at + 3)) {
        const std::size_t open = text.rfind('<', at);
        if (open != std::string_view::npos && open + 1 < text.size() && text[open + 1] != '/') {
            return true;
        }
    }
    return false;
}

// The walk of keepEmptyElementForms below top.
void keepEmptyElementFormsBelow(const pugi::xml_node& top, std::string_view text)
{
    pugi::xml_node node = top.first_child();
    while (node && node != top) {
        if (node.type() == pugi::node_element) {
            if (const pugi::xml_node child = node.first_child()) {
                node = child;
                continue;
            }
            if (writtenWithEndTag(text, static_cast<std::size_t>(node.offset_debug()))) {
                node.append_child(pugi::node_pcdata); // a leaf: the walk does not go into it
            }
        }
        while (node != top && !node.next_sibling()) {
            node = node.parent();
        }
        if (node == top) {
            break;
        }
        node = node.next_sibling();
    }
}

// The offset of the root element's name: one past the '<' that opens it.
std::size_t nameOffsetOf(const pugi::xml_node& root) { return static_cast<std::size_t>(root.offset_debug()); }

} // namespace

RootSpan rootSpan(std::string_view text, const pugi::xml_node& root)
{
    const std::size_t nameOffset = nameOffsetOf(root);
    return RootSpan{nameOffset > 0 ? nameOffset - 1 : 0, rootEnd(text, root, nameOffset)};
}

void keepEmptyElementForms(pugi::xml_node root, std::string_view text)
{
    if (!root.first_child()) {
        if (writtenWithEndTag(text, nameOffsetOf(root))) {
            root.append_child(pugi::node_pcdata);
        }
    } else if (mayHoldEmptyElementWithEndTag(text)) {
        keepEmptyElementFormsBelow(root, text);
    }
}

} // namespace vantrel::core::config::xml
