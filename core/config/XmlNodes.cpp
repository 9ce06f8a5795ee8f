#include "core/config/XmlNodes.h"

namespace vantrel::core::config::xml {

namespace {

bool isText(const pugi::xml_node& node)
{
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

char upperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The text of every text node inside top, in document order. The walk
// goes down and up the tree without recursion, whatever its depth.
void appendText(const pugi::xml_node& top, std::string& out)
{
    pugi::xml_node node = top.first_child();
    while (node) {
        if (isText(node)) {
            out += node.value();
        } else if (node.type() == pugi::node_element) {
            if (const pugi::xml_node child = node.first_child()) {
                node = child;
                continue;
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

bool isWhitespaceText(const pugi::xml_node& node)
{
    if (node.type() != pugi::node_pcdata) {
        return false;
    }
    for (const char* p = node.value(); *p != '\0'; ++p) {
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') {
            return false;
        }
    }
    return true;
}

pugi::xml_node lastElement(const pugi::xml_node& parent)
{
    for (pugi::xml_node node = parent.last_child(); node; node = node.previous_sibling()) {
        if (node.type() == pugi::node_element) {
            return node;
        }
    }
    return {};
}

} // namespace

pugi::xml_node firstElement(const pugi::xml_node& parent)
{
    pugi::xml_node node = parent.first_child();
    while (node && node.type() != pugi::node_element) {
        node = node.next_sibling();
    }
    return node;
}

pugi::xml_node nextElement(const pugi::xml_node& node)
{
    pugi::xml_node next = node.next_sibling();
    while (next && next.type() != pugi::node_element) {
        next = next.next_sibling();
    }
    return next;
}

pugi::xml_node elementAt(const pugi::xml_node& parent, std::size_t index)
{
    pugi::xml_node node = firstElement(parent);
    for (std::size_t i = 0; node && i < index; ++i) {
        node = nextElement(node);
    }
    return node;
}

std::string textUtf8(const pugi::xml_node& element)
{
    // The usual case, one text node, without building a string twice.
    const pugi::xml_node first = element.first_child();
    if (first && isText(first) && !first.next_sibling()) {
        return first.value();
    }
    std::string out;
    appendText(element, out);
    return out;
}

QString text(const pugi::xml_node& element)
{
    return QString::fromStdString(textUtf8(element));
}

void setText(pugi::xml_node element, const QString& value)
{
    element.remove_children();
    element.append_child(pugi::node_pcdata).set_value(value.toUtf8().constData());
}

UpperKey::UpperKey(const QString& text) : upper_(text.toUpper())
{
    const QByteArray bytes = upper_.toUtf8();
    ascii_ = true;
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii_ = false;
            break;
        }
    }
    if (ascii_) {
        upperAscii_.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
}

bool UpperKey::matches(const char* utf8) const
{
    std::size_t i = 0;
    for (; utf8[i] != '\0'; ++i) {
        const char c = utf8[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            // A letter outside ASCII: the Unicode rules decide.
            return QString::fromUtf8(utf8).toUpper() == upper_;
        }
        if (!ascii_) {
            continue; // an all-ASCII text cannot equal a key with other letters
        }
        // The upper case of an ASCII prefix is fixed: a difference there is final.
        if (i >= upperAscii_.size() || upperAscii_[i] != upperAscii(c)) {
            return false;
        }
    }
    return ascii_ && i == upperAscii_.size();
}

bool nameIs(const char* name, std::string_view expectedUpper)
{
    std::size_t i = 0;
    for (; name[i] != '\0'; ++i) {
        if (i >= expectedUpper.size() || upperAscii(name[i]) != expectedUpper[i]) {
            return false;
        }
    }
    return i == expectedUpper.size();
}

pugi::xml_node sectionIgnoringCase(const pugi::xml_node& parent, std::string_view nameUpper)
{
    for (pugi::xml_node node = firstElement(parent); node; node = nextElement(node)) {
        if (nameIs(node.name(), nameUpper)) {
            return node;
        }
    }
    return {};
}

pugi::xml_node languageElement(const pugi::xml_node& section, const UpperKey& language)
{
    for (pugi::xml_node node = firstElement(section); node; node = nextElement(node)) {
        for (const pugi::xml_attribute& attribute : node.attributes()) {
            if (nameIs(attribute.name(), "NOM") && language.matches(attribute.value())) {
                return node;
            }
        }
    }
    return {};
}

QString trimSpaces(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' ')) {
        ++start;
    }
    while (end > start && text.at(end - 1) == QLatin1Char(' ')) {
        --end;
    }
    return text.mid(start, end - start);
}

pugi::xml_node appendElementCopy(pugi::xml_node parent, const pugi::xml_node& source)
{
    const pugi::xml_node last = lastElement(parent);
    if (!last) {
        return parent.append_copy(source);
    }
    pugi::xml_node anchor = last;
    const pugi::xml_node indentation = last.previous_sibling();
    if (indentation && isWhitespaceText(indentation)) {
        anchor = parent.insert_copy_after(indentation, last);
    }
    return parent.insert_copy_after(source, anchor);
}

void removeElement(pugi::xml_node parent, const pugi::xml_node& element)
{
    const pugi::xml_node indentation = element.previous_sibling();
    if (indentation && isWhitespaceText(indentation)) {
        parent.remove_child(indentation);
    }
    parent.remove_child(element);
}

} // namespace vantrel::core::config::xml
