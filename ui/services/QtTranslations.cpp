/*
 * Turns a language name into a locale and keeps at most one qtbase catalogue of its own installed.
 * setLanguage drops the old catalogue, looks the name up through findLanguage, picks the locale
 * through localeFor and then tries to load the new one. The regional settings are held by
 * reference, so they must outlive this object.
 */
#include "ui/services/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace vantrel::ui {

QtTranslations::QtTranslations(QString folder, const services::RegionalSettings& region)
    : folder_(std::move(folder)), region_(region), locale_(region.locale())
{
}

QtTranslations::~QtTranslations() { removeCatalogue(); }

QString QtTranslations::defaultFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

std::optional<QLocale::Language> QtTranslations::findLanguage(const QString& name)
{
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return std::nullopt;
    // After AnyLanguage and C, which are no languages.
    for (int value = QLocale::C + 1; value <= QLocale::LastLanguage; ++value) {
        const auto language = static_cast<QLocale::Language>(value);
        if (QLocale::languageToString(language).compare(wanted, Qt::CaseInsensitive) == 0)
            return language;
    }
    // Own names can differ by locale, so locales are searched here, not languages: "Français"
    // finds nothing above, where the name is "French", but matches here.
    for (const QLocale& locale :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        if (locale.language() > QLocale::C && locale.nativeLanguageName().compare(wanted, Qt::CaseInsensitive) == 0)
            return locale.language();
    }
    return std::nullopt;
}

QLocale QtTranslations::localeFor(QLocale::Language language, const QLocale& region)
{
    // A de_AT region with German stays de_AT; with French it gives Qt's default French locale.
    if (region.language() == language)
        return region;
    return QLocale(language);
}

std::optional<QLocale::Language> QtTranslations::setLanguage(const QString& name)
{
    removeCatalogue();
    const std::optional<QLocale::Language> language = findLanguage(name);
    const QLocale region = region_.locale();
    locale_ = language ? localeFor(*language, region) : region;
    if (language) {
        // The application does not own an installed translator, so translator_ keeps it alive. If
        // loading or installing fails, the local pointer deletes it and hasCatalogue() stays
        // false, though the language is still returned.
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(locale_, QStringLiteral("qtbase"), QStringLiteral("_"), folder_)
            && QCoreApplication::installTranslator(translator.get()))
            translator_ = std::move(translator);
    }
    return language;
}

void QtTranslations::removeCatalogue()
{
    if (translator_ == nullptr)
        return;
    QCoreApplication::removeTranslator(translator_.get());
    translator_.reset();
}

} // namespace vantrel::ui
