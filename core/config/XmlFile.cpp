#include "core/config/XmlFile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrel::core::config {

namespace {

using services::Message;

// Whitespace-only text is kept (it is the file's indentation), line ends
// and attribute whitespace are left as they stand, and comments,
// declarations and processing instructions are kept as nodes.
constexpr unsigned kParseFlags = pugi::parse_escapes | pugi::parse_cdata | pugi::parse_comments
    | pugi::parse_declaration | pugi::parse_doctype | pugi::parse_pi | pugi::parse_ws_pcdata;

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

class StringWriter final : public pugi::xml_writer {
public:
    explicit StringWriter(std::string& out) : out_(out) { }
    void write(const void* data, size_t size) override { out_.append(static_cast<const char*>(data), size); }

private:
    std::string& out_;
};

// Line and column (both from 1, the column in characters) of a byte offset.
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

ConfigError loadError(const QString& path, Message problem)
{
    return ConfigError{ConfigError::Step::Load, path, std::move(problem)};
}

// What the parser found wrong, in this program's own words (pugixml's
// descriptions are English only), at place.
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

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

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

// Empty elements keep the form they were written in: an element written
// <Name></Name> gets an empty text node, which is written back that way.
// The walk goes down and up the tree without recursion, so that no depth
// of nesting can exhaust the stack.
void keepEmptyElementForms(const pugi::xml_node& top, std::string_view text)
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

bool isNameStart(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '_' || b == ':' || b >= 0x80;
}

bool isNameCharacter(char c) { return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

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

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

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

// The problem of an XML declaration at place (a line and column) that is
// not the only one or does not open the file.
Message misplacedDeclaration(Message place)
{
    return Message(QStringLiteral("%1: an XML declaration (<?xml ...?>) may stand only once in a file, at its very "
                                  "start, before any blank or comment."))
        .arg(std::move(place));
}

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

XmlDocument::XmlDocument() : dom_(std::make_unique<pugi::xml_document>()) { }

XmlDocument::~XmlDocument() = default;

QByteArray XmlDocument::serialize() const
{
    std::string text = prolog_;
    StringWriter writer(text);
    root().print(writer, PUGIXML_TEXT(""), pugi::format_raw, pugi::encoding_utf8);
    text += epilog_;
    QByteArray bytes = utf8ToEncoding(text, encoding_);
    if (byteOrderMark_) {
        bytes.prepend(kUtf8Bom.data(), static_cast<qsizetype>(kUtf8Bom.size()));
    }
    return bytes;
}

std::variant<XmlDocument, ConfigError> parseXml(const QByteArray& bytes, const QString& path)
{
    std::string_view raw(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (raw.empty()) {
        return loadError(path, Message(QStringLiteral("The file is empty.")));
    }
    if (raw.substr(0, 2) == "\xFF\xFE" || raw.substr(0, 2) == "\xFE\xFF" || looksLikeUtf16(raw)) {
        return loadError(path,
                         Message(QStringLiteral("The file is stored in UTF-16, which this program cannot read. "
                                                "Save it as UTF-8 or ISO-8859-1.")));
    }

    XmlDocument document;
    document.path_ = path;
    document.byteOrderMark_ = raw.substr(0, kUtf8Bom.size()) == kUtf8Bom;
    if (document.byteOrderMark_) {
        raw.remove_prefix(kUtf8Bom.size());
    }

    // A file that is not UTF-8 and declares no other encoding is not a text
    // file of the kind expected (a picture, a word processor's document, a
    // text in another encoding that does not say so): that comes before
    // anything about its declaration or its XML. A declaration that blanks
    // put out of its place (refused below) still tells the encoding meant.
    const std::size_t firstNonBlank = raw.find_first_not_of(" \t\r\n");
    const std::string declared = declaredEncodingName(raw);
    const std::string meant = firstNonBlank != std::string_view::npos && firstNonBlank > 0
        ? declaredEncodingName(raw.substr(firstNonBlank))
        : declared;
    if (document.byteOrderMark_ || meant.empty() || encodingFromName(meant) == TextEncoding::Utf8) {
        if (const std::size_t bad = firstInvalidUtf8(raw); bad != std::string_view::npos) {
            return loadError(path,
                             Message(QStringLiteral("This is not a text file of the kind expected: at %1 a byte is "
                                                    "not UTF-8, and the file declares no other encoding. A file in "
                                                    "another encoding must say so in its first line, for example "
                                                    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>."))
                                 .arg(lineAndColumn(raw, bad)));
        }
    }

    // The declaration comes next, as the encoding is read from it: one
    // that is out of place or not of XML's form is refused before the
    // parser reads more into it than the file says.
    if (const std::size_t first = firstNonBlank; first != std::string_view::npos && opensDeclaration(raw, first)) {
        if (first > 0) {
            return loadError(path, misplacedDeclaration(lineAndColumn(raw, first)));
        }
        if (const std::size_t bad = malformedDeclarationAt(raw); bad != std::string_view::npos) {
            return loadError(path,
                             Message(QStringLiteral("%1: the XML declaration does not have the form "
                                                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?> (the version "
                                                    "first, then the encoding and standalone when they are given), "
                                                    "and the program could not save the file in a form that it can "
                                                    "read again."))
                                 .arg(lineAndColumn(raw, bad)));
        }
    }

    if (document.byteOrderMark_ || declared.empty()) {
        document.encoding_ = TextEncoding::Utf8;
    } else if (const auto encoding = encodingFromName(declared)) {
        document.encoding_ = *encoding;
    } else {
        return loadError(path,
                         Message(QStringLiteral("The file declares the encoding \"%1\", which this program cannot "
                                                "read. Save it as UTF-8 or ISO-8859-1."))
                             .arg(QString::fromStdString(declared)));
    }

    std::string converted;
    std::string_view text = raw;
    if (document.encoding_ != TextEncoding::Utf8) { // UTF-8 was checked above
        if (document.encoding_ == TextEncoding::Ascii) {
            for (std::size_t i = 0; i < text.size(); ++i) {
                if (static_cast<unsigned char>(text[i]) >= 0x80) {
                    return loadError(path,
                                     Message(QStringLiteral("%1: this byte is not ASCII, the encoding that the file "
                                                            "declares."))
                                         .arg(lineAndColumn(text, i)));
                }
            }
        }
        converted = eightBitToUtf8(text, document.encoding_);
        text = converted;
    }

    // The parser would take a NUL character for the end of the text.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        return loadError(path,
                         Message(QStringLiteral("%1: a NUL character, which XML does not allow."))
                             .arg(lineAndColumn(text, nul)));
    }
    const pugi::xml_parse_result result
        = document.dom_->load_buffer(text.data(), text.size(), kParseFlags, pugi::encoding_utf8);
    if (result.status == pugi::status_no_document_element) {
        return loadError(path, Message(QStringLiteral("The file holds no XML element.")));
    }
    if (!result) {
        const auto offset = static_cast<std::size_t>(result.offset);
        // A file cut short fails on its last line.
        Message problem = parseProblem(result.status, lineAndColumn(text, offset));
        if (text.find('\n', offset + 1) == std::string_view::npos) {
            problem = Message(QStringLiteral("%1 This is the last line of the file: it may have been cut short."))
                          .arg(std::move(problem));
        }
        return loadError(path, std::move(problem));
    }
    const pugi::xml_node root = document.root();
    if (!root) {
        return loadError(path, Message(QStringLiteral("The file holds no XML element.")));
    }

    for (pugi::xml_node other = root.next_sibling(); other; other = other.next_sibling()) {
        if (other.type() == pugi::node_element) {
            return loadError(path,
                             Message(QStringLiteral("%1: a second element <%2> after the root element <%3>."))
                                 .arg(lineAndColumn(text, static_cast<std::size_t>(other.offset_debug()) - 1))
                                 .arg(QString::fromUtf8(other.name()))
                                 .arg(QString::fromUtf8(root.name())));
        }
    }

    for (pugi::xml_node node = document.dom_->first_child(); node; node = node.next_sibling()) {
        // The parser takes a declaration anywhere outside the root element;
        // only the one checked above, at the very start, is kept.
        if (node.type() == pugi::node_declaration && node.offset_debug() != 2) {
            const auto at = static_cast<std::size_t>(std::max<std::ptrdiff_t>(node.offset_debug() - 2, 0));
            return loadError(path, misplacedDeclaration(lineAndColumn(text, at)));
        }
        if (node.type() == pugi::node_doctype) {
            const auto valueAt = static_cast<std::size_t>(std::max<std::ptrdiff_t>(node.offset_debug(), 0));
            const std::size_t at = text.substr(0, valueAt).rfind("<!DOCTYPE");
            return loadError(path,
                             Message(QStringLiteral("%1: a document type declaration (<!DOCTYPE ...>). The program "
                                                    "cannot apply its declarations and would lose them when it "
                                                    "saves the file; remove it."))
                                 .arg(lineAndColumn(text, at == std::string_view::npos ? valueAt : at)));
        }
    }
    if (auto problem = firstUnkeptReference(text, *document.dom_)) {
        return loadError(path, std::move(*problem));
    }
    if (text.size() >= kShortestTooDeep) {
        NestingCheck nesting;
        document.dom_->traverse(nesting);
        if (nesting.tooDeep) {
            const auto at = static_cast<std::size_t>(std::max<std::ptrdiff_t>(nesting.tooDeep.offset_debug() - 1, 0));
            return loadError(path,
                             Message(QStringLiteral("%1: the elements are nested more than %2 levels deep, which no "
                                                    "configuration file needs."))
                                 .arg(lineAndColumn(text, at))
                                 .arg(kMaxNesting));
        }
    }

    // The name's offset is one past the '<' that opens the root element.
    const auto nameOffset = static_cast<std::size_t>(root.offset_debug());
    const std::size_t start = nameOffset > 0 ? nameOffset - 1 : 0;
    const std::size_t end = rootEnd(text, root, nameOffset);
    if (const std::size_t stray = firstStrayCharacter(text.substr(0, start)); stray != std::string_view::npos) {
        return loadError(path,
                         Message(QStringLiteral("%1: there is text before the root element <%2>."))
                             .arg(lineAndColumn(text, stray))
                             .arg(QString::fromUtf8(root.name())));
    }
    if (const std::size_t stray = firstStrayCharacter(text.substr(end)); stray != std::string_view::npos) {
        return loadError(path,
                         Message(QStringLiteral("%1: there is text after the end of the root element <%2>."))
                             .arg(lineAndColumn(text, end + stray))
                             .arg(QString::fromUtf8(root.name())));
    }
    // The positions above are those of the parsed text: read them before
    // the document changes.
    if (!root.first_child()) {
        if (writtenWithEndTag(text, nameOffset)) {
            document.root().append_child(pugi::node_pcdata);
        }
    } else if (mayHoldEmptyElementWithEndTag(text)) {
        keepEmptyElementForms(root, text); // only a file that has such elements pays the walk
    }
    document.prolog_.assign(text.substr(0, start));
    document.epilog_.assign(text.substr(end));
    return document;
}

std::variant<XmlDocument, ConfigError> loadXmlFile(const QString& path)
{
    auto read = readFileBytes(path);
    if (auto* error = std::get_if<ConfigError>(&read)) {
        return std::move(*error);
    }
    QByteArray& bytes = std::get<QByteArray>(read);
    auto parsed = parseXml(bytes, path);
    if (auto* document = std::get_if<XmlDocument>(&parsed)) {
        document->markSaved(std::move(bytes));
    }
    return parsed;
}

} // namespace vantrel::core::config
