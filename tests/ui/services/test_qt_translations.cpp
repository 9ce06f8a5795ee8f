// Qt's own texts follow the language chosen by its name: a French window
// asks with "Oui" and "Non". The formats of dates and numbers do not: the
// default locale stays the user's regional one.

#include "tests/support/WidgetApplication.h"
#include "ui/services/QtTranslations.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace vantrel::test {
namespace {

using ui::QtTranslations;

class QtTranslationsTest : public ::testing::Test {
protected:
    QtTranslationsTest() { widgetApplication(); }
    ~QtTranslationsTest() override { QLocale::setDefault(saved_); }

    // The Yes and No buttons of a new question box, without their
    // shortcut marks.
    static std::pair<QString, QString> yesNo()
    {
        QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
        return {box.button(QMessageBox::Yes)->text().remove(u'&'), box.button(QMessageBox::No)->text().remove(u'&')};
    }

    QLocale saved_;
};

TEST_F(QtTranslationsTest, LanguagesAreFoundByTheirEnglishOrOwnName)
{
    struct Case {
        const char* name;
        std::optional<QLocale::Language> language;
    };
    const std::vector<Case> cases{
        {"English", QLocale::English},
        {"Français", QLocale::French},
        {"FRANÇAIS", QLocale::French},
        {"french", QLocale::French},
        {"Deutsch", QLocale::German},
        {"Español", QLocale::Spanish},
        {" Italiano ", QLocale::Italian},
        {"Nederlands", QLocale::Dutch},
        {"Klingonisch", std::nullopt},
        {"", std::nullopt},
        {"C", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtTranslations::findLanguage(QString::fromUtf8(c.name)), c.language) << c.name;
}

TEST_F(QtTranslationsTest, FrenchAndBackToEnglish)
{
    const QLocale before;
    const services::FixedRegionalSettings region(QLocale(QLocale::English, QLocale::UnitedStates));
    QtTranslations translations(QtTranslations::defaultFolder(), region);
    EXPECT_EQ(translations.setLanguage(QStringLiteral("Français")), QLocale::French);
    EXPECT_TRUE(translations.hasCatalogue()) << "qtbase_fr in " << QtTranslations::defaultFolder().toStdString()
                                             << " (Debian package qt6-translations-l10n)";
    EXPECT_EQ(yesNo(), std::make_pair(QStringLiteral("Oui"), QStringLiteral("Non")));
    EXPECT_EQ(translations.locale().dayName(1), "lundi");
    EXPECT_EQ(QLocale(), before) << "the formats stay the user's";

    EXPECT_EQ(translations.setLanguage(QStringLiteral("English")), QLocale::English);
    EXPECT_EQ(yesNo(), std::make_pair(QStringLiteral("Yes"), QStringLiteral("No")));
    EXPECT_EQ(translations.locale(), QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(QLocale(), before);

    // A language that Qt does not know: Qt's English texts.
    translations.setLanguage(QStringLiteral("Français"));
    EXPECT_EQ(translations.setLanguage(QStringLiteral("Klingonisch")), std::nullopt);
    EXPECT_FALSE(translations.hasCatalogue());
    EXPECT_EQ(yesNo(), std::make_pair(QStringLiteral("Yes"), QStringLiteral("No")));
}

TEST_F(QtTranslationsTest, UsersOwnLocaleOfTheLanguageIsKept)
{
    const QLocale uk(QLocale::English, QLocale::UnitedKingdom);
    EXPECT_EQ(QtTranslations::localeFor(QLocale::English, uk).territory(), QLocale::UnitedKingdom);
    EXPECT_EQ(QtTranslations::localeFor(QLocale::French, QLocale(QLocale::French, QLocale::Canada)).territory(),
              QLocale::Canada);
    // Another language: its own main locale.
    EXPECT_EQ(QtTranslations::localeFor(QLocale::German, uk), QLocale(QLocale::German));

    // The system's regional settings (C here) by default.
    QtTranslations translations;
    translations.setLanguage(QStringLiteral("English"));
    EXPECT_EQ(translations.locale(), QLocale(QLocale::English));
    EXPECT_EQ(translations.setLanguage(QStringLiteral("Klingonisch")), std::nullopt);
    EXPECT_EQ(translations.locale(), QLocale::system());
}

TEST_F(QtTranslationsTest, GoingAwayRemovesItsCatalogue)
{
    {
        QtTranslations translations;
        translations.setLanguage(QStringLiteral("Français"));
        ASSERT_EQ(yesNo().first, "Oui");
    }
    EXPECT_EQ(yesNo().first, "Yes");
}

} // namespace
} // namespace vantrel::test
