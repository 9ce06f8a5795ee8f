// The window Programmation offscreen, on the shipped config.xml with its
// translations and one simulated device: every control under its name and
// translated in both languages without learning a text, the user's clicks
// through the widgets, the printout to a PDF file read back with
// pdftotext, and a program made in the window sent to the device, read
// back and shown again.

#include "core/config/Traduction.h"
#include "programming/reader/StoredProgramReader.h"
#include "programming/transfer/ProgramTransfer.h"
#include "programming/window/Programmation.h"
#include "programming/window/QtImprimante.h"
#include "tests/programming/DeviceFixture.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/WidgetApplication.h"
#include "ui/widgets/Controls.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vantrel::programming {
namespace {

using ::testing::HasSubstr;
using window::Programmation;

class WindowTest : public test::DeviceFixture {
protected:
    void SetUp() override
    {
        vantrel::test::widgetApplication();
        DeviceFixture::SetUp();
        copyConfigFrom(core::config::testing::shippedConfigPath());
        traduction = std::make_unique<core::config::Traduction>(store());
        translator = traduction.get();
        langues.addItem(0, QStringLiteral("English"), 0);
        langues.addItem(1, QStringLiteral("Français"), 0);
        langues.setSelectedIndex(0);
        valeurSortieLogique.addItem(0, QStringLiteral("Closed"), 0);
        valeurSortieLogique.addItem(1, QStringLiteral("Open"), 1);
        makeDevice();
        imprimante
            = std::make_unique<window::QtImprimante>(nullptr,
                                                     window::QtImprimante::pdf(path(QStringLiteral("printout.pdf"))));
    }

    void open()
    {
        window.reset();
        window = std::make_unique<Programmation>(ProgrammationServices{state, *requests, store(), programs(), prompter,
                                                                       texts(), langues, valeurSortieLogique,
                                                                       conditions, fileDialogs, *imprimante, clock});
        window->load();
        window->show();
    }

    template <class T>
    T* control(const char* name, int index = -1)
    {
        T* found = ui::findControl<T>(*window, QString::fromLatin1(name), index);
        EXPECT_NE(found, nullptr) << name << " " << index;
        return found;
    }

    void press(const char* button) { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }

    void clickRow(int row)
    {
        QListWidget* list = control<QListWidget>("ListeConditions");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }

    // Adds a condition and commits it in day mode, through the widgets.
    void addDay(int day, QTime time, int etat)
    {
        press("Ajouter");
        control<QComboBox>("ListeJours")->setCurrentIndex(day);
        control<QDateTimeEdit>("HeureDebut")->setTime(time);
        control<QComboBox>("ListeValeurLogique")->setCurrentIndex(etat);
        press("ModifierCondition");
    }

    void addPeriod(QDate start, QTime time, const QString& days, int etat)
    {
        press("Ajouter");
        control<QComboBox>("ListeJours")->setCurrentIndex(EditeurProgrammation::kPositionPeriode);
        control<QDateTimeEdit>("HeureDebut")->setDate(start);
        control<QDateTimeEdit>("HeureFin")->setTime(time);
        QLineEdit* periode = control<QLineEdit>("ValeurPeriode");
        periode->clear();
        QTest::keyClicks(periode, days);
        control<QComboBox>("ListeValeurLogique")->setCurrentIndex(etat);
        press("ModifierCondition");
    }

    // What the window shows of the selected condition.
    QString shown()
    {
        const int day = control<QComboBox>("ListeJours")->currentIndex();
        QString text
            = QString::number(day) + u' ' + QString::number(control<QComboBox>("ListeValeurLogique")->currentIndex());
        if (day == EditeurProgrammation::kPositionPeriode)
            text += u' ' + control<QDateTimeEdit>("HeureDebut")->date().toString(QStringLiteral("MM-dd")) + u' '
                + control<QDateTimeEdit>("HeureFin")->time().toString(QStringLiteral("HH:mm")) + u' '
                + control<QLineEdit>("ValeurPeriode")->text();
        else if (day != 0)
            text += u' ' + control<QDateTimeEdit>("HeureDebut")->time().toString(QStringLiteral("HH:mm:ss"));
        return text;
    }

    std::vector<QString> browse()
    {
        std::vector<QString> all;
        for (int row = 0; row < control<QListWidget>("ListeConditions")->count(); ++row) {
            clickRow(row);
            all.push_back(shown());
        }
        return all;
    }

    // The text of a PDF file, its pages apart.
    static QStringList pdfPages(const QString& file)
    {
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        EXPECT_TRUE(pdftotext.waitForFinished(30000));
        EXPECT_EQ(pdftotext.exitCode(), 0) << pdftotext.readAllStandardError().toStdString();
        QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(u'\f');
        while (!pages.isEmpty() && pages.back().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }

    std::unique_ptr<core::config::Traduction> traduction;
    core::config::MemoryListControl valeurSortieLogique;
    Conditions conditions;
    vantrel::test::ScriptedFileDialogs fileDialogs;
    std::unique_ptr<window::QtImprimante> imprimante; // after the application
    std::unique_ptr<Programmation> window;
};

TEST_F(WindowTest, EveryControlIsNamedAndTranslatedInBothLanguagesWithoutLearningAText)
{
    const QByteArray before = configBytes();
    open();
    for (const char* name : {"ListeConditions",
                             "ListeSorties",
                             "FrameSortie",
                             "FrameCondition",
                             "ListeValeurLogique",
                             "ListeJours",
                             "HeureDebut",
                             "HeureFin",
                             "LabelPeriode",
                             "ValeurPeriode",
                             "ValeurTemporisation",
                             "LabelTemporisarion",
                             "UniteSeconde",
                             "Label3",
                             "FrameMessage",
                             "Message",
                             "FramevaleursDefaut",
                             "NomFichier",
                             "Ajouter",
                             "DetruireCondition",
                             "ModifierCondition",
                             "LireProg",
                             "EnregistrerProg",
                             "DetruireProg",
                             "ImprimerProg",
                             "SortirProgrammation"})
        EXPECT_EQ(window->findChildren<QWidget*>(QString::fromLatin1(name)).size(), 1) << name;
    EXPECT_NE(control<QRadioButton>("Sorties", 0), nullptr);
    EXPECT_NE(control<QComboBox>("ValeurLogiqueDefaut", 0), nullptr);
    EXPECT_NE(control<QLabel>("LabelHHMMSS", 0), nullptr);
    EXPECT_NE(control<QLabel>("LabelHHMMSS", 1), nullptr);
    EXPECT_TRUE(control<QComboBox>("ListeSorties")->isHidden());
    EXPECT_TRUE(control<QLineEdit>("ValeurTemporisation")->isHidden());
    EXPECT_FALSE(control<QLineEdit>("NomFichier")->isEnabled());

    EXPECT_EQ(window->windowTitle(), QStringLiteral("Output programming"));
    EXPECT_EQ(control<QPushButton>("Ajouter")->text(), QStringLiteral("Add a condition"));
    EXPECT_EQ(control<QGroupBox>("FramevaleursDefaut")->title(), QStringLiteral("Default values"));
    EXPECT_EQ(control<QRadioButton>("Sorties", 0)->text(), QStringLiteral("Bistable valve"));
    EXPECT_EQ(control<QComboBox>("ValeurLogiqueDefaut", 0)->itemText(0), QStringLiteral("Closed"));
    EXPECT_EQ(control<QLabel>("Message")->text(), QStringLiteral("Message")) << "never translated";
    EXPECT_EQ(control<QComboBox>("ListeJours")->itemText(10), QStringLiteral("Period"));

    langues.setSelectedIndex(1);
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Programmation des sorties"));
    EXPECT_EQ(control<QPushButton>("ImprimerProg")->text(), QStringLiteral("Imprimer programmation"));
    EXPECT_EQ(control<QRadioButton>("Sorties", 0)->text(), QStringLiteral("Electrovanne bist."));
    EXPECT_EQ(control<QComboBox>("ListeJours")->itemText(10), QStringLiteral("Période"));
    EXPECT_EQ(configBytes(), before) << "every caption and text the window uses is in config.xml";
}

TEST_F(WindowTest, TheUsersClicksAddCommitBrowseAndLeave)
{
    open();
    addDay(3, QTime(7, 45, 10), 1);
    addPeriod(QDate(2024, 4, 15), QTime(8, 30), QStringLiteral("7"), 0);
    EXPECT_FALSE(control<QLineEdit>("ValeurPeriode")->isHidden());
    EXPECT_EQ(control<QDateTimeEdit>("HeureFin")->displayFormat(), QStringLiteral("HH:mm"));
    Conditions inConfig = configProgram();
    ASSERT_EQ(inConfig.count(), 2);
    EXPECT_EQ(inConfig.item(1)->jour, 1);
    EXPECT_EQ(inConfig.item(1)->minute, 45);
    EXPECT_EQ(inConfig.item(2)->jour, JOUR_CYCLE);
    EXPECT_EQ(inConfig.item(2)->plageFinHeure, 4);
    EXPECT_EQ(inConfig.item(2)->seconde, 7);

    clickRow(0);
    EXPECT_EQ(control<QGroupBox>("FrameSortie")->title(), QStringLiteral("Bistable valve-1"));
    EXPECT_EQ(shown(), QStringLiteral("3 1 07:45:10"));
    EXPECT_TRUE(control<QLineEdit>("ValeurPeriode")->isHidden());
    EXPECT_EQ(control<QDateTimeEdit>("HeureDebut")->displayFormat(), QStringLiteral("HH:mm:ss"));

    // A period the device cannot hold: red, the message, nothing committed.
    clickRow(1);
    QLineEdit* periode = control<QLineEdit>("ValeurPeriode");
    periode->clear();
    QTest::keyClicks(periode, QStringLiteral("300"));
    EXPECT_EQ(control<QLabel>("Message")->text(), QStringLiteral("The value must be between 0 and 255"));
    EXPECT_THAT(periode->styleSheet().toStdString(), HasSubstr("rgb(250, 100, 100)"));
    press("ModifierCondition");
    EXPECT_EQ(configProgram().item(2)->seconde, 7);

    // Choosing Open stores it at once, under the first language.
    control<QComboBox>("ValeurLogiqueDefaut", 0)->setCurrentIndex(1);
    EXPECT_EQ(programs().litTexteEtatDefautSortie(QStringLiteral("English"), 0).texte, QStringLiteral("1"));

    press("DetruireCondition");
    EXPECT_EQ(control<QListWidget>("ListeConditions")->count(), 1);
    press("SortirProgrammation");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(configProgram().count(), 1);
    EXPECT_EQ(conditions.count(), 1);
}

TEST_F(WindowTest, ThePrintoutGoesToThePrinterWithTheLinesOfTheProgram)
{
    clock.setNow(QDateTime(QDate(2014, 3, 5), QTime(9, 0)));
    ASSERT_TRUE(store().ecritConfiguration(QStringLiteral("NomProgramme"), QStringLiteral("site.prg")));
    open();
    addDay(1, QTime(6, 30, 0), 1);
    addDay(2, QTime(12, 0, 5), 0);
    press("ImprimerProg");
    const QStringList pages = pdfPages(path(QStringLiteral("printout.pdf")));
    ASSERT_EQ(pages.size(), 1);
    const std::string text = pages.front().toStdString();
    EXPECT_THAT(text, HasSubstr("site.prg - Page : 1"));
    EXPECT_THAT(text, HasSubstr("Default values"));
    EXPECT_THAT(text, HasSubstr("Condition 1"));
    EXPECT_THAT(text, HasSubstr("Daily programming"));
    EXPECT_THAT(text, HasSubstr("Every day = 6:30:0"));
    EXPECT_THAT(text, HasSubstr("Time window = 12:0:5 / 0:0:0"));
    EXPECT_THAT(text, HasSubstr("Condition 2"));
    EXPECT_THAT(text, ::testing::ContainsRegex("Bistable valve +Closed"));
}

TEST_F(WindowTest, AProgramOfThirtyConditionsIsPrintedWholeOnSeveralPages)
{
    Conditions program;
    for (int i = 0; i < 30; ++i) {
        Condition c;
        c.nom = QStringLiteral("Valve %1").arg(i + 1);
        c.sortie = 3;
        c.valeur = i % 2;
        c.jour = 8;
        c.heure = static_cast<std::int16_t>(i % 24);
        c.commentaire = QStringLiteral("comment %1").arg(i + 1);
        program.add(c);
    }
    ASSERT_TRUE(programs().sauveConditions(program));
    open();
    ASSERT_EQ(control<QListWidget>("ListeConditions")->count(), 30);
    press("ImprimerProg");
    const QStringList pages = pdfPages(path(QStringLiteral("printout.pdf")));
    ASSERT_GT(pages.size(), 1);
    QString all;
    for (int i = 0; i < pages.size(); ++i) {
        EXPECT_THAT(pages[i].toStdString(), HasSubstr(QStringLiteral("Page : %1").arg(i + 1).toStdString()));
        all += pages[i];
    }
    for (int i = 1; i <= 30; ++i)
        EXPECT_TRUE(all.contains(QStringLiteral("comment %1\n").arg(i))) << i;
}

TEST_F(WindowTest, AProgramMadeInTheWindowComesBackFromTheDeviceForEveryDayMode)
{
    open();
    addDay(0, QTime(0, 0), 1);
    addDay(1, QTime(6, 30, 0), 1);
    addDay(2, QTime(12, 0, 5), 0);
    addDay(3, QTime(7, 45, 10), 1);
    addDay(9, QTime(23, 59, 59), 0);
    addPeriod(QDate(2024, 2, 29), QTime(8, 30), QStringLiteral("14"), 1);
    const std::vector<QString> made = browse();
    ASSERT_EQ(made.size(), 6U);
    EXPECT_EQ(made.back(), QStringLiteral("10 1 02-29 08:30 14"));
    EXPECT_EQ(made[2], QStringLiteral("2 0 12:00:05"));
    press("SortirProgrammation");

    store().remplitListe(QStringLiteral("English"), QStringLiteral("ListeSorties"), sorties);
    ProgramTransfer transfer(
        *requests, [this](std::uint8_t flag) { mah(flag); }, programs(), prompter, texts(), langues, [] {});
    prompter.expect(QStringLiteral("The program and settings in the device will be overwritten"));
    ASSERT_EQ(transfer.envoiConditions(conditions), ResultatEnvoi::Envoye);
    ASSERT_TRUE(programs().sauveConditions(Conditions()));
    StoredProgramReader reader(*requests, programs(), texts(), prompter, clock, sorties);
    ASSERT_EQ(reader.litProgramme().resultat, ResultatLecture::Enregistre);

    open();
    EXPECT_EQ(browse(), made);
    EXPECT_EQ(control<QListWidget>("ListeConditions")->item(0)->text(), QStringLiteral("Bistable valve 1-1"));
}

} // namespace
} // namespace vantrel::programming
