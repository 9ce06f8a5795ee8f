#pragma once

// One XML file loaded whole into memory and written back whole, in the
// form it came in: the declared encoding, a byte order mark, the line
// ends, the indentation, the comments and the text around the root element
// all stay as they were, so that a change touches only the bytes of the
// nodes it changes (config.xml stays diffable for translators).
//
// Writing goes through a FileWriter that replaces the file in one step:
// a crash or a full disk in the middle of a save leaves the old file whole.
//
// A file is refused, with its line and column, when the program could not
// keep its meaning: an XML declaration that is not of XML's form or does
// not stand alone at the very start (the parser would read it up to the
// next "?>" anywhere in the file), a document type declaration, a
// reference to an entity other than XML's five (&lt; &gt; &amp; &apos;
// &quot;), a character reference to no character that a text can hold
// (&#0;, a surrogate, a number beyond Unicode), or elements nested more
// than kMaxNesting levels deep. Character references such as &#233; are
// read as their character.
//
// A load goes in steps, each in a file of its own: the bytes as the text
// that the parser reads (XmlDecoding.h, with the declaration and encoding
// checks of XmlDeclaration.h), the parse and its failures in words
// (XmlParseStatus.h), what the parser passes over (XmlTreeChecks.h), and
// the form that the file keeps (XmlForm.h). This file holds the document,
// the order of the steps, and the writing.

#include "core/config/ConfigError.h"
#include "core/config/FileAccess.h"
#include "core/config/TextEncoding.h"

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace vantrel::core::config {

// The deepest nesting of elements that a file may have (the root element
// is level 1). A configuration file is a few levels deep.
inline constexpr int kMaxNesting = 10000;

class XmlDocument {
public:
    XmlDocument(XmlDocument&&) noexcept = default;
    XmlDocument& operator=(XmlDocument&&) noexcept = default;
    ~XmlDocument();

    // The file this document was loaded from, and is saved to.
    [[nodiscard]] const QString& path() const { return path_; }

    // The root element (the document element).
    [[nodiscard]] pugi::xml_node root() const { return dom_->document_element(); }

    [[nodiscard]] pugi::xml_document& dom() { return *dom_; }

    [[nodiscard]] TextEncoding encoding() const { return encoding_; }

    // The whole file as it would be written now.
    [[nodiscard]] QByteArray serialize() const;

    // The bytes of the file as this document last read or wrote them;
    // nothing for a document that was not read from a file.
    [[nodiscard]] const std::optional<QByteArray>& fileBytes() const { return fileBytes_; }

    // Records that the file now holds written (after a save).
    void markSaved(QByteArray written) { fileBytes_ = std::move(written); }

private:
    friend std::variant<XmlDocument, ConfigError> loadXmlFile(const QString& path);
    friend std::variant<XmlDocument, ConfigError> parseXml(const QByteArray& bytes, const QString& path);
    XmlDocument();

    QString path_;
    std::unique_ptr<pugi::xml_document> dom_;
    std::string prolog_; // everything before the root element, as UTF-8
    std::string epilog_; // everything after it
    TextEncoding encoding_ = TextEncoding::Utf8;
    bool byteOrderMark_ = false;
    std::optional<QByteArray> fileBytes_;
};

// Reads and parses the file. The error names the file and the problem,
// with the line and column for a parse error.
[[nodiscard]] std::variant<XmlDocument, ConfigError> loadXmlFile(const QString& path);

// Parses bytes as the contents of the file path.
[[nodiscard]] std::variant<XmlDocument, ConfigError> parseXml(const QByteArray& bytes, const QString& path);

} // namespace vantrel::core::config
