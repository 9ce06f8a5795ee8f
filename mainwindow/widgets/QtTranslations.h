#pragma once

// Qt's own texts (the buttons of message boxes, the file and print
// dialogs) and the locale of dates and numbers, in the language that the
// user chose by its name in the language list ("English", "Français", or
// any language that a translator adds to config.xml).
//
// Qt's texts come from its catalogue "qtbase_<code>" in Qt's translations
// folder (Debian: qt6-translations-l10n); each change of language replaces
// the previous catalogue. The locale becomes the default locale
// (QLocale::setDefault): the present default locale when it already is of
// that language (so a user's own territory is kept), else the system's
// locale when it is of that language, else the language's main locale.

#include <QLocale>
#include <QString>

#include <memory>
#include <optional>

class QTranslator;

namespace vantrel::mainwindow {

class QtTranslations {
public:
    // Qt's translations folder by default.
    explicit QtTranslations(QString folder = defaultFolder());
    // Removes the catalogue it installed.
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // Switches Qt's texts and the default locale to the language called
    // name. A name that no language has gives Qt's own English texts and
    // the system's locale. Returns the language found.
    std::optional<QLocale::Language> setLanguage(const QString& name);

    // Whether a catalogue of Qt's texts is installed now.
    [[nodiscard]] bool hasCatalogue() const { return translator_ != nullptr; }

    // The language whose English name (QLocale::languageToString) or own
    // name in one of its locales (QLocale::nativeLanguageName) is name,
    // compared without regard to case.
    [[nodiscard]] static std::optional<QLocale::Language> findLanguage(const QString& name);

    // The locale of dates and numbers for language, as described above.
    [[nodiscard]] static QLocale localeFor(QLocale::Language language);

    [[nodiscard]] static QString defaultFolder();

private:
    void removeCatalogue();

    QString folder_;
    std::unique_ptr<QTranslator> translator_;
};

} // namespace vantrel::mainwindow
