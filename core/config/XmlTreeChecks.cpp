#include "core/config/XmlTreeChecks.h"

#include "core/config/XmlCharacters.h"
#include "core/config/XmlDeclaration.h"
#include "core/config/XmlFile.h"
#include "core/config/XmlParseStatus.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace vantrel::core::config::xml {

namespace {

using services::Message;

// The offset of the first character of text (what stands before or after
// the root element) that is not a blank, a comment, a processing
// instruction or a document type declaration, as XML allows there; npos
// when there is none. The parser itself passes over such stray text.
std::size_t firstStrayCharacter(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        if (isXmlSpace(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = std::string_view::npos;
        if (text.substr(i, 4) == "<!--") {
            end = text.find("-->", i + 4);
            end = end == std::string_view::npos ? end : end + 3;
        } else if (text.substr(i, 2) == "<?") {
            end = text.find("?>", i + 2);
            end = end == std::string_view::npos ? end : end + 2;
        } else if (text.substr(i, 9) == "<!DOCTYPE") {
            // Up to the '>' outside quotes and outside the internal subset.
            int depth = 0;
            for (std::size_t k = i + 9; k < text.size(); ++k) {
                const char c = text[k];
                if (c == '"' || c == '\'') {
                    k = text.find(c, k + 1);
                    if (k == std::string_view::npos) {
                        break;
                    }
                } else if (c == '[') {
                    ++depth;
                } else if (c == ']') {
                    --depth;
                } else if (c == '>' && depth <= 0) {
                    end = k + 1;
                    break;
                }
            }
        }
        if (end == std::string_view::npos) {
            return i;
        }
        i = end;
    }
    return std::string_view::npos;
}

// The first element nested more than kMaxNesting levels deep, or a null
// node. pugixml walks the tree without recursion.
class NestingCheck final : public pugi::xml_tree_walker {
public:
    bool for_each(pugi::xml_node& node) override
    {
        // depth() counts from 0 for the root element.
        if (node.type() == pugi::node_element && depth() >= kMaxNesting) {
            tooDeep = node;
            return false;
        }
        return true;
    }

    pugi::xml_node tooDeep;
};

// The shortest text that holds an element at level kMaxNesting + 1: a
// chain of n elements takes at least 7n - 3 bytes (<a> and </a> for each
// but the innermost, which can be <a/>). Shorter texts are not walked.
constexpr std::size_t kShortestTooDeep = 7 * (static_cast<std::size_t>(kMaxNesting) + 1) - 3;

// Whether a character reference to c can be kept: the parser would cut the
// text at a NUL and write a surrogate or a number beyond Unicode as bytes
// that are not UTF-8. (A control character is read, and written back as a
// reference, as it stood.)
bool isKeptCharacter(std::uint32_t c) { return c != 0 && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

int digitValue(char c, bool hexadecimal)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (hexadecimal && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
        return (c | 0x20) - 'a' + 10;
    }
    return -1;
}

// What is wrong with the reference that starts at the '&' at offset amp
// (with its place), or nothing. The parser expands &lt; &gt; &amp; &apos; &quot; and the
// character references &#digits; and &#xdigits;, and takes every other
// '&' as text; a save writes such text back as &amp;. That keeps the
// meaning of a lone '&' ("R&D"), but not of a reference to another entity
// (&name;), which the file means to stand for that entity's text.
std::optional<Message> referenceProblem(std::string_view text, std::size_t amp)
{
    std::size_t i = amp + 1;
    if (i < text.size() && text[i] == '#') {
        const bool hexadecimal = i + 1 < text.size() && text[i + 1] == 'x';
        i += hexadecimal ? 2 : 1;
        const std::size_t digits = i;
        std::uint32_t value = 0;
        const std::uint32_t base = hexadecimal ? 16 : 10;
        while (i < text.size() && digitValue(text[i], hexadecimal) >= 0) {
            // Held at 0x110000, beyond Unicode, once it gets there.
            const auto digit = static_cast<std::uint32_t>(digitValue(text[i], hexadecimal));
            value = std::min<std::uint32_t>(value * base + digit, 0x110000);
            ++i;
        }
        if (i == digits || i >= text.size() || text[i] != ';') {
            return std::nullopt; // not a reference: the parser keeps it as text
        }
        if (!isKeptCharacter(value)) {
            return Message(QStringLiteral("%1: the character reference %2 names no character that a text can hold."))
                .arg(lineAndColumn(text, amp))
                .arg(QString::fromUtf8(text.substr(amp, i + 1 - amp)));
        }
        return std::nullopt;
    }
    if (i >= text.size() || !isNameStart(text[i])) {
        return std::nullopt;
    }
    const std::size_t name = i;
    while (i < text.size() && isNameCharacter(text[i])) {
        ++i;
    }
    if (i >= text.size() || text[i] != ';') {
        return std::nullopt;
    }
    const std::string_view entity = text.substr(name, i - name);
    if (entity == "lt" || entity == "gt" || entity == "amp" || entity == "apos" || entity == "quot") {
        return std::nullopt;
    }
    return Message(QStringLiteral("%1: the reference &%2; to an entity: XML defines only &lt; &gt; &amp; &apos; "
                                  "&quot; and character references such as &#233;, and the program could not keep "
                                  "any other reference when it saves the file. Write the text itself instead."))
        .arg(lineAndColumn(text, amp))
        .arg(QString::fromUtf8(entity));
}

// Where the comments, CDATA sections and processing instructions (the XML
// declaration among them) of document begin their text, in order: one
// past "<!--" or "<![CDATA[", or at the name after "<?".
class TextConstructs final : public pugi::xml_tree_walker {
public:
    bool for_each(pugi::xml_node& node) override
    {
        const pugi::xml_node_type type = node.type();
        if (type == pugi::node_comment || type == pugi::node_cdata || type == pugi::node_pi
            || type == pugi::node_declaration) {
            offsets.push_back(node.offset_debug());
        }
        return true;
    }

    std::vector<std::ptrdiff_t> offsets;
};

// The first reference in text that the program could not keep (see
// referenceProblem). Comments, CDATA sections and processing instructions
// hold no references; an opening such as "<!--" counts only where the
// parser found one (an attribute value may hold the same characters).
// Text without '&' costs one search.
std::optional<Message> firstUnkeptReference(std::string_view text, pugi::xml_document& document)
{
    constexpr auto npos = std::string_view::npos;
    std::optional<std::vector<std::ptrdiff_t>> constructs; // found when first needed
    const auto isConstructAt = [&](std::size_t offset) {
        if (!constructs) {
            TextConstructs walk;
            document.traverse(walk);
            constructs = std::move(walk.offsets); // document order: ascending
        }
        return std::binary_search(constructs->begin(), constructs->end(), static_cast<std::ptrdiff_t>(offset));
    };
    std::size_t amp = text.find('&');
    std::size_t scanned = 0; // the markup before this offset has been looked at
    while (amp != npos) {
        // A comment, CDATA section or processing instruction that opens
        // before the '&' may hold it.
        std::size_t skipTo = npos;
        for (std::size_t lt = text.find('<', scanned); lt != npos && lt < amp; lt = text.find('<', lt + 1)) {
            const std::string_view at = text.substr(lt);
            std::size_t begin = npos;
            std::string_view close;
            if (at.starts_with("<!--")) {
                begin = lt + 4;
                close = "-->";
            } else if (at.starts_with("<![CDATA[")) {
                begin = lt + 9;
                close = "]]>";
            } else if (at.starts_with("<?")) {
                begin = lt + 2;
                close = "?>";
            }
            if (begin != npos && isConstructAt(begin)) {
                const std::size_t end = text.find(close, begin);
                skipTo = end == npos ? text.size() : end + close.size();
                break;
            }
        }
        if (skipTo != npos) {
            scanned = skipTo;
            if (amp < skipTo) {
                amp = text.find('&', skipTo);
            }
            continue;
        }
        scanned = amp;
        if (auto problem = referenceProblem(text, amp)) {
            return problem;
        }
        amp = text.find('&', amp + 1);
    }
    return std::nullopt;
}

} // namespace

std::optional<Message> treeProblem(std::string_view text, pugi::xml_document& document)
{
    const pugi::xml_node root = document.document_element();
    for (pugi::xml_node other = root.next_sibling(); other; other = other.next_sibling()) {
        if (other.type() == pugi::node_element) {
            return Message(QStringLiteral("%1: a second element <%2> after the root element <%3>."))
                .arg(lineAndColumn(text, static_cast<std::size_t>(other.offset_debug()) - 1))
                .arg(QString::fromUtf8(other.name()))
                .arg(QString::fromUtf8(root.name()));
        }
    }

    for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
        // The parser takes a declaration anywhere outside the root element;
        // only the one checked before the parse, at the very start, is kept.
        if (node.type() == pugi::node_declaration && node.offset_debug() != 2) {
            const auto at = static_cast<std::size_t>(std::max<std::ptrdiff_t>(node.offset_debug() - 2, 0));
            return misplacedDeclaration(lineAndColumn(text, at));
        }
        if (node.type() == pugi::node_doctype) {
            const auto valueAt = static_cast<std::size_t>(std::max<std::ptrdiff_t>(node.offset_debug(), 0));
            const std::size_t at = text.substr(0, valueAt).rfind("<!DOCTYPE");
            return Message(QStringLiteral("%1: a document type declaration (<!DOCTYPE ...>). The program "
                                          "cannot apply its declarations and would lose them when it "
                                          "saves the file; remove it."))
                .arg(lineAndColumn(text, at == std::string_view::npos ? valueAt : at));
        }
    }
    if (auto problem = firstUnkeptReference(text, document)) {
        return problem;
    }
    if (text.size() >= kShortestTooDeep) {
        NestingCheck nesting;
        document.traverse(nesting);
        if (nesting.tooDeep) {
            const auto at = static_cast<std::size_t>(std::max<std::ptrdiff_t>(nesting.tooDeep.offset_debug() - 1, 0));
            return Message(QStringLiteral("%1: the elements are nested more than %2 levels deep, which no "
                                          "configuration file needs."))
                .arg(lineAndColumn(text, at))
                .arg(kMaxNesting);
        }
    }
    return std::nullopt;
}

std::optional<Message> strayTextProblem(std::string_view text, const pugi::xml_node& root, const RootSpan& span)
{
    if (const std::size_t stray = firstStrayCharacter(text.substr(0, span.start)); stray != std::string_view::npos) {
        return Message(QStringLiteral("%1: there is text before the root element <%2>."))
            .arg(lineAndColumn(text, stray))
            .arg(QString::fromUtf8(root.name()));
    }
    if (const std::size_t stray = firstStrayCharacter(text.substr(span.end)); stray != std::string_view::npos) {
        return Message(QStringLiteral("%1: there is text after the end of the root element <%2>."))
            .arg(lineAndColumn(text, span.end + stray))
            .arg(QString::fromUtf8(root.name()));
    }
    return std::nullopt;
}

} // namespace vantrel::core::config::xml
