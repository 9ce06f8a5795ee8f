#include "core/config/ConfigStore.h"

#include "core/config/FileLock.h"
#include "core/config/Traduction.h"
#include "core/config/XmlNodes.h"

#include "core/services/SystemClock.h"

#include <array>
#include <string_view>
#include <utility>

namespace vantrel::core::config {

using services::Message;

namespace {

const char* const kRootName = "Configuration";

// Sections of config.xml that a program file never replaces.
constexpr std::array<std::string_view, 7> kKeptSections
    = {"MESSAGES", "LISTES", "UNITES", "MAINTENANCE", "SPLASH", "PORT", "LANGUE"};

bool isKeptSection(const char* name)
{
    for (const std::string_view kept : kKeptSections) {
        if (xml::nameIs(name, kept)) {
            return true;
        }
    }
    return false;
}

QByteArray utf8(const QString& text) { return text.toUtf8(); }

// Whether the file at path holds bytes (false when it cannot be read).
bool fileHolds(const QString& path, const QByteArray& bytes)
{
    const auto current = readFileBytes(path);
    const auto* held = std::get_if<QByteArray>(&current);
    return held != nullptr && *held == bytes;
}

// The section of the fixed path //Configuration/<name>, matched exactly.
pugi::xml_node fixedSection(const XmlDocument& document, const QString& name)
{
    return document.root().child(utf8(name).constData());
}

} // namespace

ConfigStore::ConfigStore(ProgramFolder folder, services::Prompter& prompter, std::unique_ptr<FileWriter> writer)
    : folder_(std::move(folder)), prompter_(prompter), writer_(std::move(writer)),
      systemClock_(std::make_unique<services::SystemClock>()), clock_(systemClock_.get()),
      lockTimeout_(FileLock::kDefaultTimeout)
{
    if (!writer_) {
        writer_ = std::make_unique<AtomicFileWriter>();
    }
}

QString ConfigStore::pathOf(const QString& file) const { return file.isEmpty() ? configPath() : file; }

void ConfigStore::report(ConfigError error)
{
    const bool config = error.file == configPath();
    error.kind = config ? ConfigError::FileKind::Configuration : ConfigError::FileKind::Program;
    lastFailure_ = error;
    // One message at a time: a failure met while a message is shown (a
    // timer that reads config.xml during the box) is kept, not stacked on
    // top of it, and is shown the next time it happens.
    if (reporting_) {
        return;
    }
    // config.xml is read by almost every call: one message per kind of
    // failure, until it goes away. A file the user chose is reported every
    // time the user tries it.
    if (config) {
        std::optional<ConfigError>& shown
            = error.step == ConfigError::Step::Save ? saveFailureShown_ : loadFailureShown_;
        if (shown == error) {
            return;
        }
        shown = error;
    }
    const QString text = messageText(error.message());
    reporting_ = true;
    prompter_.message(text, QString(), services::MessageButtons::Ok, services::MessageIcon::Critical);
    reporting_ = false;
}

QString ConfigStore::messageText(const Message& message) const
{
    const QString language = messageLanguage_ ? messageLanguage_() : QString();
    if (language.isEmpty()) {
        return message.english();
    }
    // Read as it is now, whatever the store keeps: no lock, no retry, no
    // message; a file that cannot be read gives the English texts.
    auto bytes = readFileBytes(configPath());
    auto* held = std::get_if<QByteArray>(&bytes);
    if (held == nullptr) {
        return message.english();
    }
    auto parsed = parseConfiguration(std::move(*held), configPath());
    const auto* document = std::get_if<XmlDocument>(&parsed);
    if (document == nullptr) {
        return message.english();
    }
    return message.text(
        [&](const QString& source) { return translationIn(*document, language, source).value_or(source); });
}

bool ConfigStore::check() { return read() != nullptr; }

void ConfigStore::noteLoaded(const QString& path)
{
    if (path == configPath()) {
        loadFailureShown_.reset();
    }
}

std::variant<XmlDocument, ConfigError> ConfigStore::parseConfiguration(QByteArray bytes, const QString& path) const
{
    auto parsed = parseXml(bytes, path);
    if (auto* document = std::get_if<XmlDocument>(&parsed)) {
        if (std::string_view(document->root().name()) != kRootName) {
            return ConfigError{ConfigError::Step::Load, path,
                               Message(QStringLiteral("Its root element is <%1>, not <%2>: it is not a "
                                                      "configuration file or program file of Vantrel."))
                                   .arg(QString::fromUtf8(document->root().name()))
                                   .arg(QString::fromUtf8(kRootName))};
        }
        document->markSaved(std::move(bytes));
    }
    return parsed;
}

std::optional<QByteArray> ConfigStore::readBytes(const QString& path, FileIdentity* identity)
{
    auto bytes = readFileBytes(path, identity);
    if (std::holds_alternative<ConfigError>(bytes)) {
        // A program that is replacing the file holds its lock meanwhile:
        // once the lock is free the file is whole again (or truly absent).
        FileLock lock(path, *clock_, lockTimeout_);
        if (lock.acquire() == FileLock::Result::Held) {
            bytes = readFileBytes(path, identity);
        }
    }
    if (auto* error = std::get_if<ConfigError>(&bytes)) {
        report(*error);
        return std::nullopt;
    }
    return std::move(std::get<QByteArray>(bytes));
}

std::optional<XmlDocument> ConfigStore::load(const QString& file)
{
    const QString path = pathOf(file);
    auto bytes = readBytes(path, nullptr);
    if (!bytes) {
        return std::nullopt;
    }
    auto parsed = parseConfiguration(std::move(*bytes), path);
    if (auto* error = std::get_if<ConfigError>(&parsed)) {
        report(*error);
        return std::nullopt;
    }
    noteLoaded(path);
    return std::move(std::get<XmlDocument>(parsed));
}

std::shared_ptr<const XmlDocument> ConfigStore::read(const QString& file)
{
    const QString path = pathOf(file);
    if (path != configPath()) {
        auto document = load(file);
        return document ? std::make_shared<const XmlDocument>(std::move(*document)) : nullptr;
    }
    // Taken before the file is looked at: a change after this moment
    // stamps the file later than this.
    const std::int64_t startedNs = wallClockNs();
    if (kept_ && kept_->settled) {
        if (const auto identity = fileIdentity(path); identity && *identity == kept_->identity) {
            noteLoaded(path);
            return kept_->document;
        }
    }
    FileIdentity identity;
    auto bytes = readBytes(path, &identity);
    if (!bytes) {
        kept_.reset();
        return nullptr;
    }
    const auto settledNs = startedNs - settleTime_.count();
    const bool settled = identity.modifiedNs < settledNs && identity.statusChangedNs < settledNs;
    if (kept_ && kept_->document->fileBytes() == *bytes) {
        kept_->identity = identity;
        kept_->settled = settled;
        noteLoaded(path);
        return kept_->document;
    }
    kept_.reset();
    auto parsed = parseConfiguration(std::move(*bytes), path);
    if (auto* error = std::get_if<ConfigError>(&parsed)) {
        report(*error);
        return nullptr;
    }
    noteLoaded(path);
    kept_ = KeptDocument{identity, std::make_shared<const XmlDocument>(std::move(std::get<XmlDocument>(parsed))),
                         settled};
    return kept_->document;
}

std::optional<ConfigError> ConfigStore::write(XmlDocument& document)
{
    QByteArray bytes = document.serialize();
    // What is written must load again: a file that the next load refuses
    // would cost the whole configuration. The old file stays in place.
    if (auto reread = parseConfiguration(bytes, document.path());
        const auto* refused = std::get_if<ConfigError>(&reread)) {
        return ConfigError{ConfigError::Step::Save, document.path(),
                           Message(QStringLiteral("The new contents were not written, as the program could not "
                                                  "read them back: %1"))
                               .arg(refused->problem)};
    }
    if (document.path() == configPath()) {
        kept_.reset(); // whatever the save does to the file, the next read reads it
    }
    Message problem = writer_->replaceFile(document.path(), bytes);
    if (!problem.isEmpty()) {
        return ConfigError{ConfigError::Step::Save, document.path(), problem};
    }
    document.markSaved(std::move(bytes));
    if (document.path() == configPath()) {
        saveFailureShown_.reset();
    }
    return std::nullopt;
}

bool ConfigStore::save(XmlDocument& document)
{
    const QString& path = document.path();
    std::optional<ConfigError> failure;
    {
        FileLock lock(path, *clock_, lockTimeout_);
        if (lock.acquire() != FileLock::Result::Held) {
            failure = ConfigError{ConfigError::Step::Save, path, lock.problem()};
        } else if (document.fileBytes() && !fileHolds(path, *document.fileBytes())) {
            failure = ConfigError{ConfigError::Step::Save, path,
                                  Message(QStringLiteral("Another program changed or removed the file after this "
                                                         "change read it. The change was not saved, so as to keep "
                                                         "the other program's change; try it again."))};
        } else {
            failure = write(document);
        }
    }
    if (failure) {
        report(*failure);
        return false;
    }
    return true;
}

bool ConfigStore::change(const QString& file, const DocumentEdit& edit)
{
    return changeLocked(pathOf(file), nullptr, edit);
}

bool ConfigStore::change(XmlDocument&& loaded, const DocumentEdit& edit)
{
    const QString path = loaded.path();
    return changeLocked(path, &loaded, edit);
}

bool ConfigStore::changeLocked(const QString& path, XmlDocument* loaded, const DocumentEdit& edit)
{
    std::optional<ConfigError> failure;
    bool read = false;
    bool saved = false;
    {
        FileLock lock(path, *clock_, lockTimeout_);
        const FileLock::Result locked = lock.acquire();
        if (locked == FileLock::Result::Busy) {
            failure = ConfigError{ConfigError::Step::Save, path, lock.problem()};
        } else {
            // Without a lock file (a folder this user may not write to) the
            // file can still be read; a change that needs a save is refused.
            std::optional<XmlDocument> current;
            auto bytes = readFileBytes(path);
            if (auto* error = std::get_if<ConfigError>(&bytes)) {
                failure = std::move(*error);
            } else if (loaded != nullptr && loaded->fileBytes() == std::get<QByteArray>(bytes)) {
                current = std::move(*loaded);
            } else {
                auto parsed = parseConfiguration(std::move(std::get<QByteArray>(bytes)), path);
                if (auto* refused = std::get_if<ConfigError>(&parsed)) {
                    failure = std::move(*refused);
                } else {
                    current = std::move(std::get<XmlDocument>(parsed));
                }
            }
            if (current) {
                read = true;
                if (edit(*current)) {
                    if (locked == FileLock::Result::CannotCreate) {
                        failure = ConfigError{ConfigError::Step::Save, path, lock.problem()};
                    } else {
                        failure = write(*current);
                        saved = !failure;
                    }
                }
            }
        }
    }
    // Messages wait until the lock is free: a message box can stay open
    // for as long as the user leaves it, and the other program waits for
    // nothing meanwhile.
    if (read) {
        noteLoaded(path);
    }
    if (failure) {
        report(*failure);
        return false;
    }
    return saved;
}

bool ConfigStore::litSplash()
{
    const auto document = read();
    if (!document) {
        return true;
    }
    const pugi::xml_node splash = fixedSection(*document, QStringLiteral("Splash"));
    return !splash || booleanValue(xml::text(splash)).value_or(true);
}

bool ConfigStore::litMaintenance()
{
    const auto document = read();
    if (!document) {
        return false;
    }
    const pugi::xml_node maintenance = fixedSection(*document, QStringLiteral("Maintenance"));
    return maintenance && booleanValue(xml::text(maintenance)).value_or(false);
}

ConfigValue ConfigStore::litConfiguration(const QString& section, const QString& file)
{
    const auto document = read(file);
    if (!document) {
        return ConfigValue::boolean(false);
    }
    const pugi::xml_node node = fixedSection(*document, section);
    return node ? ConfigValue::text(xml::text(node)) : ConfigValue::boolean(false);
}

bool ConfigStore::ecritConfiguration(const QString& section, const QString& value, const QString& file)
{
    // A value that the file already holds is not written again: the start
    // sets the language it has just read, and a save costs the lock and a
    // flush to disk for bytes that would not change.
    const auto held = read(file);
    if (!held) {
        return false; // the read has said why
    }
    const pugi::xml_node current = fixedSection(*held, section);
    if (current && xml::text(current) == value) {
        return true;
    }
    return change(file, [&](XmlDocument& document) {
        const pugi::xml_node node = fixedSection(document, section);
        if (!node) {
            return false; // never creates a section; the file is not rewritten
        }
        xml::setText(node, value);
        return true;
    });
}

ConfigValue ConfigStore::litConf(const QString& attribute, const QString& file)
{
    const auto document = read(file);
    if (!document) {
        return ConfigValue::number(0);
    }
    const pugi::xml_attribute value
        = fixedSection(*document, QStringLiteral("Conf")).attribute(utf8(attribute).constData());
    if (!value) {
        return ConfigValue::number(0);
    }
    const QString text = QString::fromUtf8(value.value());
    if (const auto number = numberValue(text)) {
        return ConfigValue::number(*number);
    }
    return ConfigValue::text(text);
}

bool ConfigStore::ecritConf(const QString& attribute, const QString& value, const QString& file)
{
    return change(file, [&](XmlDocument& document) {
        pugi::xml_node conf = fixedSection(document, QStringLiteral("Conf"));
        if (!conf) {
            return false; // no Conf element: nothing to store the setting in
        }
        const QByteArray name = utf8(attribute);
        pugi::xml_attribute target = conf.attribute(name.constData());
        if (!target) {
            target = conf.append_attribute(name.constData());
        }
        target.set_value(utf8(value).constData());
        return true;
    });
}

bool ConfigStore::ecritConf(const QString& attribute, long long value, const QString& file)
{
    return ecritConf(attribute, QString::number(value), file);
}

void ConfigStore::remplitListe(const QString& language, const QString& listName, ListControl& control)
{
    const auto document = read();
    if (!document) {
        return;
    }
    const xml::UpperKey languageKey(language);
    const xml::UpperKey listKey(xml::trimSpaces(listName));
    for (pugi::xml_node section = xml::firstElement(document->root()); section; section = xml::nextElement(section)) {
        if (!xml::nameIs(section.name(), "LISTES")) {
            continue;
        }
        for (pugi::xml_node lang = xml::firstElement(section); lang; lang = xml::nextElement(lang)) {
            for (const pugi::xml_attribute& attribute : lang.attributes()) {
                if (!xml::nameIs(attribute.name(), "NOM") || !languageKey.matches(attribute.value())) {
                    continue;
                }
                for (pugi::xml_node list = xml::firstElement(lang); list; list = xml::nextElement(list)) {
                    if (!listKey.matches(list.name())) {
                        continue;
                    }
                    control.clear();
                    for (pugi::xml_node item = xml::firstElement(list); item; item = xml::nextElement(item)) {
                        const pugi::xml_node shown = xml::elementAt(item, 0);
                        const pugi::xml_node position = xml::nextElement(shown);
                        const pugi::xml_node code = position ? xml::nextElement(position) : pugi::xml_node();
                        // An item without a usable position (missing, not a
                        // whole number, beyond the end) goes at the end.
                        int at = control.count();
                        if (code) {
                            const auto wanted = wholeNumber(xml::text(position));
                            if (wanted && *wanted >= 0 && *wanted <= control.count()) {
                                at = static_cast<int>(*wanted);
                            }
                        }
                        const ItemData data
                            = code ? roundToInt32(leadingNumber(xml::text(code))).value_or(0) : ItemData{0};
                        control.addItem(at, shown ? xml::text(shown) : QString(), data);
                    }
                    return;
                }
            }
        }
    }
}

void ConfigStore::remplitListeLangues(ListControl& control, const QString& language)
{
    // The document is held by this call: the selection event runs the
    // window's handler, which reads (and may change) config.xml meanwhile.
    const auto document = read();
    if (!document) {
        return;
    }
    control.clear();
    int counter = 0;
    for (pugi::xml_node section = xml::firstElement(document->root()); section; section = xml::nextElement(section)) {
        if (!xml::nameIs(section.name(), "MESSAGES")) {
            continue;
        }
        for (pugi::xml_node lang = xml::firstElement(section); lang; lang = xml::nextElement(lang)) {
            for (const pugi::xml_attribute& attribute : lang.attributes()) {
                if (!xml::nameIs(attribute.name(), "NOM")) {
                    continue;
                }
                const QString name = QString::fromUtf8(attribute.value());
                control.addItem(control.count(), name, 0);
                if (name == language) {
                    control.setSelectedIndex(counter);
                }
                ++counter;
            }
        }
    }
}

bool ConfigStore::importeConfiguration(const QString& file)
{
    // The program file is only read: it is loaded before config.xml's lock
    // is taken, so that a program file that cannot be loaded leaves
    // config.xml untouched.
    const auto program = load(file);
    if (!program) {
        return false;
    }
    return change(QString(), [&](XmlDocument& config) {
        const pugi::xml_node configRoot = config.root();
        const pugi::xml_node programRoot = program->root();
        for (pugi::xml_node child = xml::firstElement(programRoot); child; child = xml::nextElement(child)) {
            const char* name = child.name();
            const pugi::xml_node incoming = programRoot.child(name);
            const pugi::xml_node current = configRoot.child(name);
            if (!incoming || !current || isKeptSection(name)) {
                continue;
            }
            xml::appendElementCopy(configRoot, incoming);
            xml::removeElement(configRoot, current);
        }
        return true; // saved also when nothing was replaced
    });
}

Message ConfigStore::copieConfiguration(const QString& file)
{
    QByteArray bytes;
    {
        FileLock lock(configPath(), *clock_, lockTimeout_);
        if (lock.acquire() == FileLock::Result::Busy) {
            return lock.problem();
        }
        // Without a lock file (a folder this user may not write to)
        // config.xml can still be read.
        auto read = readFileBytes(configPath());
        if (auto* error = std::get_if<ConfigError>(&read)) {
            return error->problem;
        }
        bytes = std::move(std::get<QByteArray>(read));
    }
    FileLock lock(file, *clock_, lockTimeout_);
    if (lock.acquire() == FileLock::Result::Busy) {
        return lock.problem();
    }
    // Without a lock file the writer says why the folder takes no file.
    return writer_->replaceFile(file, bytes);
}

} // namespace vantrel::core::config
