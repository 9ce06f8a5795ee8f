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
// keep its meaning: a document type declaration, a reference to an entity
// other than XML's five (&lt; &gt; &amp; &apos; &quot;), a character
// reference to no character that a text can hold (&#0;, a surrogate, a
// number beyond Unicode), or elements nested more than kMaxNesting levels
// deep. Character references such as &#233;
// are read as their character.

#include "core/config/ConfigError.h"
#include "core/config/TextEncoding.h"

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>

class QSaveFile;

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

// What tells one state of a file from another without reading it: which
// file it is (device and inode: a file replaced by a rename is another
// one), its size, and the times of its last change of contents and of
// status, in nanoseconds since the epoch. The status time moves at every
// write, rename and change of times, and no program can set it back.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t statusChangedNs = 0;

    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at path as it is now; nothing when it cannot
// be opened. The file is opened (not only looked up) so that a network
// file system asks the server rather than answering from its cache.
[[nodiscard]] std::optional<FileIdentity> fileIdentity(const QString& path);

// The whole contents of the file at path. The error names the file and
// the problem as the system tells it. identity, when given, receives the
// identity of the file that was opened, taken before its bytes were read.
[[nodiscard]] std::variant<QByteArray, ConfigError> readFileBytes(const QString& path,
                                                                  FileIdentity* identity = nullptr);

// Reads and parses the file. The error names the file and the problem,
// with the line and column for a parse error.
[[nodiscard]] std::variant<XmlDocument, ConfigError> loadXmlFile(const QString& path);

// Parses bytes as the contents of the file path.
[[nodiscard]] std::variant<XmlDocument, ConfigError> parseXml(const QByteArray& bytes, const QString& path);

// The step that puts new contents in place of a file.
class FileWriter {
public:
    virtual ~FileWriter() = default;

    // Replaces the file at path by data, all or nothing. Returns an empty
    // text on success, else the problem; on failure the file at path keeps
    // its previous contents.
    [[nodiscard]] virtual QString replaceFile(const QString& path, const QByteArray& data) = 0;
};

// Writes a temporary file in the same folder, flushes it to disk, then
// renames it over the old file (QSaveFile). A failed write reports the
// system's reason ("No space left on device").
class AtomicFileWriter : public FileWriter {
public:
    [[nodiscard]] QString replaceFile(const QString& path, const QByteArray& data) override;

protected:
    // Writes data into the temporary file; true when all of it was written.
    // A write that takes only part of the data is followed by one for the
    // rest, so that the write that fails says why. A test overrides it to
    // fail half-way, as a full disk does.
    [[nodiscard]] virtual bool writeData(QSaveFile& file, const QByteArray& data);
};

} // namespace vantrel::core::config
