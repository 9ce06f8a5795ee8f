#include "core/config/XmlFile.h"

#include "core/config/XmlDecoding.h"
#include "core/config/XmlForm.h"
#include "core/config/XmlParseStatus.h"
#include "core/config/XmlTreeChecks.h"

#include <string_view>
#include <utility>

namespace vantrel::core::config {

namespace {

using services::Message;

// Whitespace-only text is kept (it is the file's indentation), line ends
// and attribute whitespace are left as they stand, and comments,
// declarations and processing instructions are kept as nodes.
constexpr unsigned kParseFlags = pugi::parse_escapes | pugi::parse_cdata | pugi::parse_comments
    | pugi::parse_declaration | pugi::parse_doctype | pugi::parse_pi | pugi::parse_ws_pcdata;

class StringWriter final : public pugi::xml_writer {
public:
    explicit StringWriter(std::string& out) : out_(out) { }
    void write(const void* data, size_t size) override { out_.append(static_cast<const char*>(data), size); }

private:
    std::string& out_;
};

ConfigError loadError(const QString& path, Message problem)
{
    return ConfigError{ConfigError::Step::Load, path, std::move(problem)};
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
        bytes.prepend(xml::kUtf8Bom.data(), static_cast<qsizetype>(xml::kUtf8Bom.size()));
    }
    return bytes;
}

std::variant<XmlDocument, ConfigError> parseXml(const QByteArray& bytes, const QString& path)
{
    // The bytes as UTF-8 text, checked against what the file declares.
    auto decoded = xml::decodeXml(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (auto* problem = std::get_if<Message>(&decoded)) {
        return loadError(path, std::move(*problem));
    }
    const xml::DecodedXml& file = std::get<xml::DecodedXml>(decoded);
    const std::string_view text = file.text();

    XmlDocument document;
    document.path_ = path;
    document.byteOrderMark_ = file.byteOrderMark;
    document.encoding_ = file.encoding;

    // The parse, then what the parser passes over.
    const pugi::xml_parse_result result
        = document.dom_->load_buffer(text.data(), text.size(), kParseFlags, pugi::encoding_utf8);
    if (result.status == pugi::status_no_document_element) {
        return loadError(path, Message(QStringLiteral("The file holds no XML element.")));
    }
    if (!result) {
        return loadError(path, xml::parseFailure(result, text));
    }
    const pugi::xml_node root = document.root();
    if (!root) {
        return loadError(path, Message(QStringLiteral("The file holds no XML element.")));
    }
    if (auto problem = xml::treeProblem(text, *document.dom_)) {
        return loadError(path, std::move(*problem));
    }

    // The form it came in. The positions are those of the parsed text: read
    // them before the document changes.
    const xml::RootSpan span = xml::rootSpan(text, root);
    if (auto problem = xml::strayTextProblem(text, root, span)) {
        return loadError(path, std::move(*problem));
    }
    xml::keepEmptyElementForms(root, text);
    document.prolog_.assign(text.substr(0, span.start));
    document.epilog_.assign(text.substr(span.end));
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
