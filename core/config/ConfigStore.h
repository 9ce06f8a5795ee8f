#pragma once

// The configuration store: config.xml in the program folder, with the
// procedures that every window uses to read and change it.
//
// Every procedure looks at the file before it reads anything, and every
// procedure that changes something saves the whole document at once, so a
// translator's edit is seen by the next call and a change is on disk when
// the procedure returns. A save replaces the file in one step (see
// FileWriter).
//
// Reading config.xml is the program's most frequent step (one lookup per
// caption), so the document parsed last is kept with the file's identity
// (FileIdentity: which file, its size, its times to the nanosecond) and
// read again while the file keeps that identity. Any change of the file,
// by this store or by another program, gives it another identity, and the
// next read parses it again. A file changed in the last kSettleTime is
// compared byte for byte before its document is used again, since a file
// system's clock may not tick between two writes made in quick succession.
// A change never uses the kept document: it reads the file afresh under
// its lock.
//
// Two programs may use the same file (two Vantrel windows): every change
// reads, changes and saves the file in one step under the file's lock
// (FileLock, "config.xml.lock" beside it), so that neither loses the
// other's change. A read alone takes no lock: the file is always whole,
// since a save replaces it in one step. A change that cannot have the
// lock within a few seconds is not made, and is reported.
//
// Failures: a file that cannot be loaded (missing, unreadable, not
// well-formed, not a configuration file) or a save that fails (among them
// a save whose new contents would not load again: they are parsed before
// they replace the file) is reported once through the Prompter with a
// message that names the file and the problem; the procedure then changes
// nothing on disk and gives its documented default. A failure of
// config.xml is not reported again until a load (or save) of it succeeds,
// so a broken file costs one message, not one per caption; a failure with
// a file the user chose is reported at every try.
//
// The messages are shown in the window's language (setMessageLanguage),
// translated from the MESSAGES section of config.xml as read at that
// moment, without the store's lock and without learning: a message about a
// failing config.xml never leads to another save or another message, and
// it is shown in English when config.xml cannot be read. While a message
// is shown, and after a failed save of config.xml until a save succeeds,
// translations learn nothing (mayLearn).
// At start-up the program calls check() and ends when it fails.

#include "core/config/ConfigError.h"
#include "core/config/ConfigValue.h"
#include "core/config/ListControl.h"
#include "core/config/ProgramFolder.h"
#include "core/config/XmlFile.h"

#include "core/services/Clock.h"
#include "core/services/Prompter.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace vantrel::core::config {

class ConfigStore {
public:
    // writer: how saves reach the disk; an AtomicFileWriter when null.
    ConfigStore(ProgramFolder folder, services::Prompter& prompter, std::unique_ptr<FileWriter> writer = nullptr);

    [[nodiscard]] const ProgramFolder& folder() const { return folder_; }
    [[nodiscard]] QString configPath() const { return folder_.configPath(); }

    // Loads config.xml and tells whether it is usable; reports the problem
    // when it is not.
    [[nodiscard]] bool check();

    // How long after its last change a file is compared byte for byte
    // before a kept document is used again: more than the coarsest clock
    // of the file systems in use (two seconds on FAT).
    static constexpr std::chrono::nanoseconds kSettleTime = std::chrono::seconds(3);

    // The document of file (config.xml when file is empty), for reading
    // only: for config.xml the one parsed last while the file is as it was
    // then, else loaded afresh as load() does. It stays valid for as long
    // as it is held, whatever the store reads or saves meanwhile. Nothing,
    // after the failure was reported, when the file cannot be loaded.
    [[nodiscard]] std::shared_ptr<const XmlDocument> read(const QString& file = QString());

    // The document of file (config.xml when file is empty), loaded afresh.
    // Nothing, after the failure was reported, when it cannot be loaded or
    // its root element is not Configuration. A file that cannot be read is
    // tried once more when its lock is free, so that a file that another
    // program is replacing is not taken for a missing one.
    [[nodiscard]] std::optional<XmlDocument> load(const QString& file = QString());

    // Saves document whole to the file it came from, under the file's lock;
    // false, after the failure was reported, when it could not be written,
    // or when another program changed the file after the document was
    // loaded (the save would undo the other program's change). The file
    // then keeps its contents. A load, change and save in one step is
    // change().
    bool save(XmlDocument& document);

    // What a change does to a document: true to save it, false to leave
    // the file as it is.
    using DocumentEdit = std::function<bool(XmlDocument&)>;

    // Changes file (config.xml when empty) in one step that no other
    // program respecting the file's lock can come between: takes the lock,
    // loads the file, runs edit on its document, saves it when edit says
    // so, and lets the lock go. True only when the change reached the
    // file. False when edit asked for no save (nothing is written), or when
    // the lock could not be had or the file could not be loaded or saved:
    // each is reported once the lock is free again, and the file keeps its
    // contents. edit must not use the store.
    bool change(const QString& file, const DocumentEdit& edit);

    // The same, from a document loaded before: edit runs on it when the
    // file still holds what it was loaded from, else on the file as it is
    // now, loaded again under the lock.
    bool change(XmlDocument&& loaded, const DocumentEdit& edit);

    // How long a change waits for another program's change of the same
    // file to end (FileLock::kDefaultTimeout unless told), and the clock it
    // waits on (the system's unless told; it must outlive the store).
    void setLockTimeout(std::chrono::milliseconds timeout) { lockTimeout_ = timeout; }
    void setClock(services::Clock& clock) { clock_ = &clock; }

    // How long after its last change a file is compared byte for byte
    // before a kept document is used again (kSettleTime unless told; a
    // test of the identity alone sets it to zero).
    void setSettleTime(std::chrono::nanoseconds settle) { settleTime_ = settle; }

    // The last failure met (reported, or a repeat that was not shown again).
    [[nodiscard]] const std::optional<ConfigError>& lastFailure() const { return lastFailure_; }

    // The language in which the store's messages are shown: the current
    // language of the main window, asked at every message. Without it, or
    // when it gives an empty text, they are shown in English.
    void setMessageLanguage(std::function<QString()> language) { messageLanguage_ = std::move(language); }

    // Whether a translation may learn a text into config.xml now: not while
    // the store shows a message, nor after a save of config.xml failed
    // until one succeeds (the save would fail again, or wait for a lock
    // that another program holds).
    [[nodiscard]] bool mayLearn() const { return !reporting_ && !saveFailureShown_; }

    // --- The XML module ---------------------------------------------------

    // The text of Splash as a Boolean; true when it is absent or not a Boolean.
    [[nodiscard]] bool litSplash();

    // The text of Maintenance as a Boolean; false when it is absent or not a Boolean.
    [[nodiscard]] bool litMaintenance();

    // The text of the section, or the Boolean false when it is absent.
    [[nodiscard]] ConfigValue litConfiguration(const QString& section, const QString& file = QString());

    // Sets the text of an existing section and saves the same file; does
    // nothing, and writes nothing, when the section is absent. True when
    // the new text was saved.
    bool ecritConfiguration(const QString& section, const QString& value, const QString& file = QString());

    // An attribute of Conf: the number when its text is numeric, else the
    // text; the number 0 when the attribute or Conf is absent.
    [[nodiscard]] ConfigValue litConf(const QString& attribute, const QString& file = QString());

    // Sets (or adds) the attribute of Conf and saves the same file. When the
    // file has no Conf element nothing is written. True when saved.
    bool ecritConf(const QString& attribute, const QString& value, const QString& file = QString());
    bool ecritConf(const QString& attribute, long long value, const QString& file = QString());

    // Fills control with the list listName of language (both compared in
    // any letter case, listName without the blanks around it). A list that
    // is not there leaves the control as it was.
    void remplitListe(const QString& language, const QString& listName, ListControl& control);

    // Fills control with the names of the languages of MESSAGES and selects
    // the one spelt exactly as language; each selection raises the
    // control's selection event as it happens.
    void remplitListeLangues(ListControl& control, const QString& language);

    // Copies the sections of a program file into config.xml, apart from
    // those that config.xml keeps (MESSAGES, LISTES, UNITES, MAINTENANCE,
    // SPLASH, PORT, LANGUE); only sections present in both files are
    // replaced, and each replaced one moves to the end. False, with
    // config.xml unchanged, when either file cannot be loaded or the save
    // fails.
    [[nodiscard]] bool importeConfiguration(const QString& file);

    // Copies config.xml as it stands, byte for byte, onto file (a program
    // file), which is replaced in one step: config.xml is read under its
    // lock, so that no change of another program is halfway through, and
    // file is replaced under its own. Returns an empty message on success,
    // else the problem, which the caller reports in its own words (nothing
    // is shown here); file then keeps its previous contents.
    [[nodiscard]] services::Message copieConfiguration(const QString& file);

private:
    [[nodiscard]] QString pathOf(const QString& file) const;
    void report(ConfigError error);
    // The text of message in the message language, from config.xml as it is
    // now, read without the lock and without a message of its own; the
    // source texts when config.xml cannot be read or lacks them. Writes
    // nothing.
    [[nodiscard]] QString messageText(const services::Message& message) const;
    [[nodiscard]] std::variant<XmlDocument, ConfigError> parseConfiguration(QByteArray bytes,
                                                                            const QString& path) const;
    [[nodiscard]] std::optional<ConfigError> write(XmlDocument& document);
    bool changeLocked(const QString& path, XmlDocument* loaded, const DocumentEdit& edit);
    void noteLoaded(const QString& path);
    [[nodiscard]] std::optional<QByteArray> readBytes(const QString& path, FileIdentity* identity);

    // The document of config.xml parsed last, and the identity of the file
    // it was read from. settled: the file had not changed for settleTime_
    // when it was read, so the identity alone tells a later change.
    struct KeptDocument {
        FileIdentity identity;
        std::shared_ptr<const XmlDocument> document;
        bool settled = false;
    };

    ProgramFolder folder_;
    services::Prompter& prompter_;
    std::unique_ptr<FileWriter> writer_;
    std::unique_ptr<services::Clock> systemClock_;
    services::Clock* clock_;
    std::chrono::milliseconds lockTimeout_;
    std::chrono::nanoseconds settleTime_ = kSettleTime;
    std::optional<KeptDocument> kept_;
    std::optional<ConfigError> lastFailure_;
    std::optional<ConfigError> loadFailureShown_; // config.xml failures already shown
    std::optional<ConfigError> saveFailureShown_;
    std::function<QString()> messageLanguage_;
    bool reporting_ = false; // a message of the store is being shown
};

} // namespace vantrel::core::config
