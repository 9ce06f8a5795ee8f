// The production report: the proposed file names, the lines of its short
// (16 lines) and full (35 lines) forms, and the file: appended to, in the
// Windows-1252 code page with CR LF line ends (the comments' own line
// breaks included), read back byte for byte.

#include "mainwindow/report/ProductionReport.h"

#include "tests/support/PassThroughTranslator.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/VirtualClock.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vantrel::mainwindow {
namespace {

// The two flags choose which blocks the report contains, while the texts of those blocks are
// filled in either way. A short report therefore shows that the flags decide, not empty fields.
ReportScreen screen(bool heureEte, bool maintenance)
{
    ReportScreen s;
    s.labelNumeroCommande = QStringLiteral("Order no.");
    s.commande = QStringLiteral("4711");
    // The accented letters and the dash both exist in Windows-1252, but the dash has no Latin-1
    // code, so a Latin-1 writer would fail the byte comparison. The CR LF inside the text makes
    // this one report line take two lines in the file.
    s.commentaires = QStringLiteral("Vérifié – OK\r\nsecond line");
    s.labelVersion = QStringLiteral("Version");
    s.version = QStringLiteral("(12) 2.71");
    s.label1 = QStringLiteral("Serial number");
    s.numeroSerie = QStringLiteral("90601234");
    s.label2 = QStringLiteral("Programming date");
    s.dateProgrammation = QStringLiteral("14/12/2024 00:10:40");
    s.labelBatterie = QStringLiteral("Battery voltage (Volts)");
    s.batterie = QStringLiteral("8.5");
    s.heureEte = heureEte;
    s.labeldelta = QStringLiteral("Daylight saving adjustment (mn)");
    s.daylightAdjustment = QStringLiteral("60");
    s.frameSummer = QStringLiteral("Summer");
    s.frameWinter = QStringLiteral("Winter");
    s.labelsRegle
        = {QStringLiteral("Month"), QStringLiteral("Week number"), QStringLiteral("Day"), QStringLiteral("Hour")};
    s.regles = {{{QStringLiteral("March"), QStringLiteral("Last"), QStringLiteral("Sunday"), QStringLiteral("2")},
                 {QStringLiteral("October"), QStringLiteral("Last"), QStringLiteral("Sunday"), QStringLiteral("3")}}};
    s.maintenance = maintenance;
    // The values 0, 3, 6, 9 and 12 all differ, so counters written in the wrong order would show.
    for (std::size_t i = 0; i < 5; ++i) {
        s.labelctn[i] = QStringLiteral("Counter %1").arg(i);
        s.ctnText[i] = QString::number(i * 3);
    }
    s.framevaleursDefaut = QStringLiteral("Default values");
    s.sortie0 = QStringLiteral("Bistable valve");
    s.etatDefaut = QStringLiteral("Open");
    return s;
}

// The extension is added only when the name lacks it, whatever its case, and an empty name falls
// back to report.log.
TEST(ProductionReport, ProposedFileNames)
{
    EXPECT_EQ(nomRapportPropose(QStringLiteral("12345")), "12345.log");
    EXPECT_EQ(nomRapportPropose(QStringLiteral("12345.LOG")), "12345.LOG");
    EXPECT_EQ(nomRapportPropose(QStringLiteral("ab.log")), "ab.log");
    EXPECT_EQ(nomRapportPropose(QString()), "report.log");
}

TEST(ProductionReport, VersionLine)
{
    // The number in parentheses becomes the product and the rest keeps its leading space, which is
    // what separates the name from the number in "Vantrel 2.71".
    EXPECT_EQ(versionRapport(QStringLiteral("(12) 2.71")).produit, 12);
    EXPECT_EQ(versionRapport(QStringLiteral("(12) 2.71")).texte, " 2.71");
    // Without a number in parentheses the product falls back to 12 and the whole text is kept.
    EXPECT_EQ(versionRapport(QStringLiteral("--")).produit, 12);
    EXPECT_EQ(versionRapport(QStringLiteral("--")).texte, "--");
    EXPECT_EQ(versionRapport(QStringLiteral("(7) 1.05")).produit, 7);
}

TEST(ProductionReport, ShortAndFullFormsAppendedTwiceReadBackByteForByte)
{
    // A fixed locale keeps the expected date line, day first, independent of the machine's
    // settings.
    const services::FixedRegionalSettings region(QLocale(QLocale::English, QLocale::UnitedKingdom));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The one-digit minute and second check the padding to 14:05:09.
    test::VirtualClock clock(QDateTime(QDate(2026, 12, 31), QTime(14, 5, 9)));
    test::ScriptedPrompter prompter;
    test::PassThroughTranslator translator;
    test::ScriptedFileDialogs dialogs;
    ProductionReport report(dialogs, prompter, clock,
                            services::Texts(translator, [] { return QStringLiteral("English"); }), folder.path(),
                            region);
    const QString path = folder.filePath(QStringLiteral("4711.log"));
    // One answer for each of the two reports, with the same path, so that the second must be added
    // after the first.
    dialogs.saveAnswers = {path, path};

    ASSERT_TRUE(report.printReport(screen(false, false)));
    ASSERT_TRUE(report.printReport(screen(true, true)));
    EXPECT_EQ(dialogs.asked.at(0).fileName, path);
    EXPECT_EQ(dialogs.asked.at(0).folder, folder.path());

    // These 11 lines also open the full form. A blank line of the report holds one space, so it is
    // not an empty line.
    const QByteArray shortForm = QByteArray(" \r\n") + QByteArray(42, '-') + "\r\n" + "31/12/2026 14:05:09\r\n"
        + " \r\nOrder no. 4711\r\n \r\n" + "Version : " + "Vantrel 2.71\r\n" + "Serial number : 90601234\r\n"
        + "Programming date : 14/12/2024 00:10:40\r\n" + "Battery voltage (Volts) : 8.5\r\n \r\n";
    // The comment's accented letter is byte E9 and its dash byte 96. A hex escape takes in every
    // hex digit that follows it, so a text changed here must not put one directly after an escape.
    const QByteArray ending
        = QByteArray(" \r\nDefault values\r\nBistable valve:Open\r\nV\xE9rifi\xE9 \x96 OK\r\nsecond line\r\n \r\n");
    // The full form adds 19 lines between the common start and the ending: 12 for daylight saving
    // with its closing blank, the counters heading with its dashes, a blank, and five counters. 16
    // + 19 gives 35.
    QByteArray fullForm = shortForm + "Daylight saving adjustment (mn) : 60\r\nSummer\r\nMonth : March\r\n"
        + "Week number : Last\r\nDay : Sunday\r\nHour : 2\r\nWinter\r\nMonth : October\r\n"
        + "Week number : Last\r\nDay : Sunday\r\nHour : 3\r\n \r\ncounters values" + QByteArray(42, '-') + "\r\n \r\n";
    for (int i = 0; i < 5; ++i)
        fullForm += "Counter " + QByteArray::number(i) + " " + QByteArray::number(i * 3) + "\r\n";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_EQ(written, shortForm + ending + fullForm + ending);
    // Latin-1 turns each byte into one character, so the count of line ends is exact.
    EXPECT_EQ(QString::fromLatin1(shortForm + ending).count(QStringLiteral("\r\n")), 17) // 16 lines, the comment on two
        << "the short form";
    // The comment counts as a single entry here, because its inner line break is only converted
    // when the bytes are made.
    EXPECT_EQ(lignesRapport(screen(true, true), clock.now(), region.locale()).size(), 35);
    EXPECT_EQ(lignesRapport(screen(false, false), clock.now(), region.locale()).size(), 16);
}

TEST(ProductionReport, EveryLineBreakOfTheCommentsEndsWithCrLf)
{
    struct Case {
        const char* name;
        const char* typed;
        QByteArray written;
    };
    // CR LF counts as one break, and a CR or LF alone as one each, so CR LF then LF leaves one
    // empty line. A break at the end of the text also leaves one, since the line's own ending
    // follows it.
    const std::vector<Case> cases{
        {"line feed", "first\nsecond", "first\r\nsecond\r\n"},
        {"typed CR LF", "first\r\nsecond", "first\r\nsecond\r\n"},
        {"lone CR", "first\rsecond", "first\r\nsecond\r\n"},
        {"empty line between", "first\n\nthird", "first\r\n\r\nthird\r\n"},
        {"CR LF then LF", "first\r\n\nthird", "first\r\n\r\nthird\r\n"},
        {"break at the end", "first\n", "first\r\n\r\n"},
        {"none", "only", "only\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(octetsRapport({QString::fromLatin1(c.typed)}), c.written) << c.name;
}

TEST(ProductionReport, ACancelledDialogWritesNothingAndAFileThatCannotBeWrittenIsNamed)
{
    QTemporaryDir folder;
    test::VirtualClock clock;
    test::ScriptedPrompter prompter;
    test::PassThroughTranslator translator;
    test::ScriptedFileDialogs dialogs;
    ProductionReport report(dialogs, prompter, clock,
                            services::Texts(translator, [] { return QStringLiteral("English"); }), folder.path());
    // No answer is scripted for the dialog, which stands for a cancelled one.
    EXPECT_FALSE(report.printReport(screen(false, false)));
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());

    // Opening a file for writing does not create its parent folder, so this path fails on every
    // platform.
    const QString missing = folder.filePath(QStringLiteral("no such folder/4711.log"));
    dialogs.saveAnswers = {missing};
    prompter.expect(QStringLiteral("The report could not be written to ") + missing);
    EXPECT_FALSE(report.printReport(screen(false, false)));
    // Stops the test before back() is called on an empty list.
    ASSERT_FALSE(prompter.shown().empty());
    EXPECT_EQ(prompter.shown().back().icon, services::MessageIcon::Critical);
}

} // namespace
} // namespace vantrel::mainwindow
