#include "core/config/XmlFile.h"

#include <QFile>
#include <QSaveFile>

#include <string_view>

namespace vantrel::core::config {

namespace {

// Whitespace-only text is kept (it is the file's indentation), line ends
// and attribute whitespace are left as they stand, and comments,
// declarations and processing instructions are kept as nodes.
constexpr unsigned kParseFlags = pugi::parse_escapes | pugi::parse_cdata | pugi::parse_comments
                                 | pugi::parse_declaration | pugi::parse_doctype | pugi::parse_pi
                                 | pugi::parse_ws_pcdata;

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

class StringWriter final : public pugi::xml_writer {
public:
    explicit StringWriter(std::string& out) : out_(out) {}
    void write(const void* data, size_t size) override { out_.append(static_cast<const char*>(data), size); }

private:
    std::string& out_;
};

// Line and column (both from 1, the column in characters) of a byte offset.
QString lineAndColumn(std::string_view utf8, std::size_t offset)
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
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

ConfigError loadError(const QString& path, const QString& problem)
{
    return ConfigError{ConfigError::Step::Load, path, problem};
}

bool isXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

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
void keepEmptyElementForms(pugi::xml_node node, std::string_view text)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        if (child.first_child()) {
            keepEmptyElementForms(child, text);
        } else if (writtenWithEndTag(text, static_cast<std::size_t>(child.offset_debug()))) {
            child.append_child(pugi::node_pcdata);
        }
    }
}

} // namespace

XmlDocument::XmlDocument() : dom_(std::make_unique<pugi::xml_document>()) {}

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
        return loadError(path, QStringLiteral("The file is empty."));
    }
    if (raw.substr(0, 2) == "\xFF\xFE" || raw.substr(0, 2) == "\xFE\xFF") {
        return loadError(path, QStringLiteral("The file is stored in UTF-16, which this program cannot read. "
                                              "Save it as UTF-8 or ISO-8859-1."));
    }

    XmlDocument document;
    document.path_ = path;
    document.byteOrderMark_ = raw.substr(0, kUtf8Bom.size()) == kUtf8Bom;
    if (document.byteOrderMark_) {
        raw.remove_prefix(kUtf8Bom.size());
    }

    const std::string declared = declaredEncodingName(raw);
    if (document.byteOrderMark_ || declared.empty()) {
        document.encoding_ = TextEncoding::Utf8;
    } else if (const auto encoding = encodingFromName(declared)) {
        document.encoding_ = *encoding;
    } else {
        return loadError(path, QStringLiteral("The file declares the encoding \"%1\", which this program cannot "
                                              "read. Save it as UTF-8 or ISO-8859-1.")
                                   .arg(QString::fromStdString(declared)));
    }

    std::string converted;
    std::string_view text = raw;
    if (document.encoding_ == TextEncoding::Utf8) {
        const std::size_t bad = firstInvalidUtf8(text);
        if (bad != std::string_view::npos) {
            return loadError(path, QStringLiteral("%1: this byte is not UTF-8. A file in another encoding must "
                                                  "say so in its declaration, for example "
                                                  "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>.")
                                       .arg(lineAndColumn(text, bad)));
        }
    } else {
        if (document.encoding_ == TextEncoding::Ascii) {
            for (std::size_t i = 0; i < text.size(); ++i) {
                if (static_cast<unsigned char>(text[i]) >= 0x80) {
                    return loadError(path, QStringLiteral("%1: this byte is not ASCII, the encoding that the file "
                                                          "declares.")
                                               .arg(lineAndColumn(text, i)));
                }
            }
        }
        converted = eightBitToUtf8(text, document.encoding_);
        text = converted;
    }

    // The parser would take a NUL character for the end of the text.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        return loadError(path, QStringLiteral("%1: a NUL character, which XML does not allow.")
                                   .arg(lineAndColumn(text, nul)));
    }
    const pugi::xml_parse_result result =
        document.dom_->load_buffer(text.data(), text.size(), kParseFlags, pugi::encoding_utf8);
    if (result.status == pugi::status_no_document_element) {
        return loadError(path, QStringLiteral("The file holds no XML element."));
    }
    if (!result) {
        const auto offset = static_cast<std::size_t>(result.offset);
        return loadError(path, QStringLiteral("%1: %2.")
                                   .arg(lineAndColumn(text, offset), QString::fromUtf8(result.description())));
    }
    const pugi::xml_node root = document.root();
    if (!root) {
        return loadError(path, QStringLiteral("The file holds no XML element."));
    }

    for (pugi::xml_node other = root.next_sibling(); other; other = other.next_sibling()) {
        if (other.type() == pugi::node_element) {
            return loadError(path, QStringLiteral("%1: a second element <%2> after the root element <%3>.")
                                       .arg(lineAndColumn(text, static_cast<std::size_t>(other.offset_debug()) - 1),
                                            QString::fromUtf8(other.name()), QString::fromUtf8(root.name())));
        }
    }

    // The name's offset is one past the '<' that opens the root element.
    const auto nameOffset = static_cast<std::size_t>(root.offset_debug());
    const std::size_t start = nameOffset > 0 ? nameOffset - 1 : 0;
    const std::size_t end = rootEnd(text, root, nameOffset);
    if (const std::size_t stray = firstStrayCharacter(text.substr(0, start)); stray != std::string_view::npos) {
        return loadError(path, QStringLiteral("%1: there is text before the root element <%2>.")
                                   .arg(lineAndColumn(text, stray), QString::fromUtf8(root.name())));
    }
    if (const std::size_t stray = firstStrayCharacter(text.substr(end)); stray != std::string_view::npos) {
        return loadError(path, QStringLiteral("%1: there is text after the end of the root element <%2>.")
                                   .arg(lineAndColumn(text, end + stray), QString::fromUtf8(root.name())));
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
    QFile file(path);
    if (!file.exists()) {
        return loadError(path, QStringLiteral("The file does not exist."));
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return loadError(path, file.errorString());
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return loadError(path, file.errorString());
    }
    return parseXml(bytes, path);
}

QString AtomicFileWriter::replaceFile(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    if (!writeData(file, data)) {
        QString problem = file.errorString();
        file.cancelWriting();
        return problem.isEmpty() ? QStringLiteral("The data could not be written.") : problem;
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return {};
}

bool AtomicFileWriter::writeData(QSaveFile& file, const QByteArray& data)
{
    return file.write(data) == data.size();
}

} // namespace vantrel::core::config
