#pragma once

// Qt's own texts (the buttons of message boxes, the file and print
// dialogs), in the language that the user chose by its name in the
// language list ("English", "Français", or any language that a translator
// adds to config.xml).
//
// Qt's texts come from its catalogue "qtbase_<code>" in Qt's translations
// folder (Debian: qt6-translations-l10n); each change of language replaces
// the previous catalogue. The language's locale (locale()) is the user's
// regional one when it is of that language (so a user's own territory is
// kept), else the language's main locale. It is for words alone: the
// default locale (QLocale::setDefault) is left as it is, so that dates,
// times and numbers stay in the user's regional formats whatever the
// language (services::RegionalSettings).

#include "core/services/RegionalSettings.h"

#include <QLocale>
#include <QString>

#include <memory>
#include <optional>

class QTranslator;

namespace vantrel::ui {

class QtTranslations {
public:
    // Qt's translations folder by default; region: the user's regional
    // settings.
    explicit QtTranslations(QString folder = defaultFolder(),
                            const services::RegionalSettings& region = services::systemRegionalSettings());
    // Removes the catalogue it installed.
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // Switches Qt's texts to the language called name. A name that no
    // language has gives Qt's own English texts (and the regional locale).
    // Returns the language found.
    std::optional<QLocale::Language> setLanguage(const QString& name);

    // The locale of the language chosen last, for the words that Qt's
    // widgets write themselves (the day names of a date picker).
    [[nodiscard]] const QLocale& locale() const { return locale_; }

    // Whether a catalogue of Qt's texts is installed now.
    [[nodiscard]] bool hasCatalogue() const { return translator_ != nullptr; }

    // The language whose English name (QLocale::languageToString) or own
    // name in one of its locales (QLocale::nativeLanguageName) is name,
    // compared without regard to case.
    [[nodiscard]] static std::optional<QLocale::Language> findLanguage(const QString& name);

    // The locale of language, as described above, for a user whose regional
    // locale is region.
    [[nodiscard]] static QLocale localeFor(QLocale::Language language, const QLocale& region);

    [[nodiscard]] static QString defaultFolder();

private:
    void removeCatalogue();

    QString folder_;
    const services::RegionalSettings& region_;
    QLocale locale_;
    std::unique_ptr<QTranslator> translator_;
};

} // namespace vantrel::ui
