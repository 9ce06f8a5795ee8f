// Dates and times in the user's regional formats, whatever language the
// window shows: for each regional setting (C, en_US, en_GB, de_DE, fr_FR)
// and each language (English, Français), the programming date read from
// the device, the production report's date and time (line 3) and its
// programming date (line 9), and the message boxes as the program shows
// them: one without a title of its own carries the program's title, the
// link's failure box the date and time. Numbers are shown and typed in the
// same regional formats, so what the window shows reads back.

#include "tests/mainwindow/window/MainScreenFixture.h"

#include "core/dates/GestionDate.h"
#include "core/protocol/EepromMap.h"
#include "core/requests/General.h"
#include "mainwindow/report/ProductionWindow.h"
#include "ui/services/QtServices.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace vantrel::test {
namespace {

// Every box shown through the program's own QtPrompter, closed at once
// with its first button; what each box carried is recorded.
class ShownBoxes final : public services::Prompter {
public:
    struct Box {
        QString title;
        QString text;
    };

    services::MessageResult message(const QString& text, const QString& title, services::MessageButtons buttons,
                                    services::MessageIcon icon) override
    {
        QTimer::singleShot(0, [this] { closeBox(); });
        return qt_.message(text, title, buttons, icon);
    }

    std::vector<Box> boxes;

private:
    void closeBox()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            QTimer::singleShot(0, [this] { closeBox(); }); // not shown yet
            return;
        }
        boxes.push_back({box->windowTitle(), box->text()});
        box->buttons().first()->click();
    }

    ui::QtPrompter qt_{QStringLiteral("Vantrel")};
};

struct Row {
    const char* name;
    QLocale region;
    const char* language;
    const char* programmingDate; // 05/11/2023 07:08:09 as the device holds it
    const char* dateTime;        // the PC's 15/01/2024 18:33:26
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

const QLocale kC = QLocale::c();
const QLocale kUs(QLocale::English, QLocale::UnitedStates);
const QLocale kUk(QLocale::English, QLocale::UnitedKingdom);
const QLocale kDe(QLocale::German, QLocale::Germany);
const QLocale kFr(QLocale::French, QLocale::France);

class RegionalFormatsTest : public MainScreenTest, public ::testing::WithParamInterface<Row> {
protected:
    // The device holds the programming date 05/11/2023 07:08:09.
    static sim::DeviceSetup deviceProgrammed()
    {
        sim::DeviceSetup setup = device(1);
        const core::DeviceTime date = core::dateEnSecondes(QDateTime(QDate(2023, 11, 5), QTime(7, 8, 9)));
        EXPECT_TRUE(date.ok());
        const auto octets = core::longEnOctets(date.seconds);
        for (std::size_t i = 0; i < octets.size(); ++i)
            setup.eepromBytes.emplace_back(static_cast<std::uint16_t>(protocol::EE_DATE_PROGRAMMATION + i), octets[i]);
        return setup;
    }

    // The report's lines as the file holds them.
    QStringList writeReport()
    {
        const QString path = folder.filePath(QStringLiteral("R-1.log"));
        fileDialogs.saveAnswers = {path};
        window->setReportRunner([](mainwindow::ProductionWindow& report) {
            report.commande()->setText(QStringLiteral("R-1"));
            report.printReport()->click();
        });
        control<QAction>("mnurapport")->trigger();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    }

    ShownBoxes boxes;
};

TEST_P(RegionalFormatsTest, DatesFollowTheRegionAndTextsTheLanguage)
{
    const Row& row = GetParam();
    region.setLocale(row.region);
    windowPrompter = &boxes;
    open({deviceProgrammed()});
    onDialog([](mainwindow::ConnectDialog& dialog) { clickRow(dialog, 0); });
    window->startUp();
    auto* langues = control<QComboBox>("ListeLangues");
    langues->setCurrentIndex(langues->findText(QString::fromUtf8(row.language)));
    ASSERT_EQ(window->currentLanguage(), QString::fromUtf8(row.language));

    clock.setNow(QDateTime(QDate(2024, 1, 15), QTime(18, 33, 26)));
    control<QPushButton>("Lire")->click();
    EXPECT_EQ(control<QLabel>("DateProgrammation")->text(), QString::fromUtf8(row.programmingDate));

    const QStringList lines = writeReport();
    ASSERT_GE(lines.size(), 9);
    EXPECT_EQ(lines[2], QString::fromUtf8(row.dateTime));
    EXPECT_TRUE(lines[8].endsWith(QStringLiteral(" : ") + QString::fromUtf8(row.programmingDate)))
        << lines[8].toStdString();

    // A box without a title of its own, then one of the link.
    boxes.boxes.clear();
    control<QPushButton>("SetTime")->click();
    ASSERT_EQ(boxes.boxes.size(), 1U);
    EXPECT_EQ(boxes.boxes[0].title, QStringLiteral("Vantrel")) << boxes.boxes[0].text.toStdString();
    bus->control("set 1 silent 1");
    clock.setNow(QDateTime(QDate(2024, 1, 15), QTime(18, 33, 26)));
    window->settingsRead().litVersion();
    ASSERT_EQ(boxes.boxes.size(), 2U);
    EXPECT_EQ(boxes.boxes[1].title, QString::fromUtf8(row.dateTime) + u' ');
}

INSTANTIATE_TEST_SUITE_P(
    RegionsAndLanguages, RegionalFormatsTest,
    ::testing::Values(Row{"C_English", kC, "English", "5 Nov 2023 07:08:09", "15 Jan 2024 18:33:26"},
                      Row{"C_French", kC, "Français", "5 Nov 2023 07:08:09", "15 Jan 2024 18:33:26"},
                      Row{"en_US_English", kUs, "English", "11/5/23 07:08:09", "1/15/24 6:33:26 PM"},
                      Row{"en_US_French", kUs, "Français", "11/5/23 07:08:09", "1/15/24 6:33:26 PM"},
                      Row{"en_GB_English", kUk, "English", "05/11/2023 07:08:09", "15/01/2024 18:33:26"},
                      Row{"en_GB_French", kUk, "Français", "05/11/2023 07:08:09", "15/01/2024 18:33:26"},
                      Row{"de_DE_English", kDe, "English", "05.11.23 07:08:09", "15.01.24 18:33:26"},
                      Row{"de_DE_French", kDe, "Français", "05.11.23 07:08:09", "15.01.24 18:33:26"},
                      Row{"fr_FR_English", kFr, "English", "05/11/2023 07:08:09", "15/01/2024 18:33:26"},
                      Row{"fr_FR_French", kFr, "Français", "05/11/2023 07:08:09", "15/01/2024 18:33:26"}),
    [](const ::testing::TestParamInfo<Row>& param) { return std::string(param.param.name); });

// The battery threshold: shown with the region's decimal separator, typed
// in it, written to the device and shown again.
TEST_F(MainScreenTest, TheThresholdIsShownAndTypedInTheRegionsFormats)
{
    struct Case {
        QLocale region;
        const char* language;
        const char* shown; // the word 761
        const char* typed; // 8.5 V, the word 899
        const char* shownAgain;
    };
    const Case cases[] = {
        {kDe, "English", "7,2", "8,5", "8,5"},  {kFr, "English", "7,2", "8,5", "8,5"},
        {kDe, "Français", "7,2", "8.5", "8,5"}, // the C form is read too
        {kUs, "Français", "7.2", "8.5", "8.5"}, {kC, "Français", "7.2", "8.5", "8.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region.name().toStdString() + " " + c.language);
        region.setLocale(c.region);
        sim::DeviceSetup setup = device(1);
        setup.eepromBytes = {{protocol::EE_SEUIL_BATTERIE, 0xF9}, {protocol::EE_SEUIL_BATTERIE + 1, 0x02}};
        open({setup}, true);
        onDialog([](mainwindow::ConnectDialog& dialog) { clickRow(dialog, 0); });
        window->startUp();
        auto* langues = control<QComboBox>("ListeLangues");
        langues->setCurrentIndex(langues->findText(QString::fromUtf8(c.language)));
        control<QPushButton>("Lire")->click();
        auto* minBat = control<QLineEdit>("MinBat");
        EXPECT_EQ(minBat->text(), QString::fromLatin1(c.shown));

        minBat->setText(QString::fromLatin1(c.typed));
        control<QPushButton>("Seuilbatterie")->click();
        const sim::Device& device = *bus->simulator->device(1);
        EXPECT_EQ(device.eepromByte(protocol::EE_SEUIL_BATTERIE), 0x83);
        EXPECT_EQ(device.eepromByte(protocol::EE_SEUIL_BATTERIE + 1), 0x03);
        control<QPushButton>("Lire")->click();
        EXPECT_EQ(minBat->text(), QString::fromLatin1(c.shownAgain));
    }
}

} // namespace
} // namespace vantrel::test
