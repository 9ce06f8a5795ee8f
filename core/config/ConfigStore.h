#pragma once

// The configuration store: config.xml in the program folder, with the
// procedures that every window uses to read and change it.
//
// There is no cache. Every procedure loads the whole file before it reads
// anything, and every procedure that changes something saves the whole
// document at once, so a translator's edit is seen by the next call and a
// change is on disk when the procedure returns. A save replaces the file in
// one step (see FileWriter).
//
// Failures: a file that cannot be loaded (missing, unreadable, not
// well-formed, not a configuration file) or a save that fails is reported
// once through the Prompter with a message that names the file and the
// problem; the procedure then changes nothing on disk and gives its
// documented default. A failure of config.xml is not reported again until
// a load (or save) of it succeeds, so a broken file costs one message, not
// one per caption; a failure with a file the user chose is reported at
// every try.
// At start-up the program calls check() and ends when it fails.

#include "core/config/ConfigError.h"
#include "core/config/ConfigValue.h"
#include "core/config/ListControl.h"
#include "core/config/ProgramFolder.h"
#include "core/config/XmlFile.h"

#include "core/services/Prompter.h"

#include <QString>

#include <memory>
#include <optional>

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

    // The document of file (config.xml when file is empty), loaded afresh.
    // Nothing, after the failure was reported, when it cannot be loaded or
    // its root element is not Configuration.
    [[nodiscard]] std::optional<XmlDocument> load(const QString& file = QString());

    // Saves document whole to the file it came from; false, after the
    // failure was reported, when it could not be written (the file then
    // keeps its previous contents).
    bool save(XmlDocument& document);

    // The last failure met (reported, or a repeat that was not shown again).
    [[nodiscard]] const std::optional<ConfigError>& lastFailure() const { return lastFailure_; }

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

private:
    [[nodiscard]] QString pathOf(const QString& file) const;
    void report(const ConfigError& error);

    ProgramFolder folder_;
    services::Prompter& prompter_;
    std::unique_ptr<FileWriter> writer_;
    std::optional<ConfigError> lastFailure_;
    std::optional<ConfigError> loadFailureShown_; // config.xml failures already shown
    std::optional<ConfigError> saveFailureShown_;
};

} // namespace vantrel::core::config
