// The round trip users rely on: a program of every day mode in config.xml,
// loaded as the program starts, sent to the simulated device, read back
// from it into config.xml, is the same program, names aside; under a point
// and a comma locale. And a device that stops answering half-way through
// the transfer keeps the conditions it received whole. The largest program
// the device holds makes the same trip; one condition more is refused
// before anything is sent.

#include "programming/reader/StoredProgramReader.h"
#include "programming/transfer/ProgramTransfer.h"

#include "core/config/Traduction.h"
#include "tests/programming/DeviceFixture.h"

#include <QDir>
#include <QLocale>

#include <gtest/gtest.h>

namespace vantrel::programming {
namespace {

QByteArray fixture(const QString& name)
{
    return core::config::testing::readBytes(
        QDir(qEnvironmentVariable("VANTREL_TEST_DATA")).filePath(QStringLiteral("programming/") + name));
}

class RoundTripTest : public test::DeviceFixture, public ::testing::WithParamInterface<QLocale> {
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        QLocale::setDefault(GetParam());
        // The shipped config.xml with the program, and the output's default
        // state Open under the first language.
        QByteArray config = core::config::testing::readBytes(core::config::testing::shippedConfigPath());
        ASSERT_TRUE(config.contains("<CONDITIONS/>"));
        config.replace("<CONDITIONS/>", fixture(QStringLiteral("every-day-mode.xml")).trimmed());
        const qsizetype defaut = config.indexOf("<DEFAUT>0</DEFAUT>");
        ASSERT_GE(defaut, 0);
        config.replace(defaut, 18, "<DEFAUT>1</DEFAUT>");
        writeConfig(config);

        traduction = std::make_unique<core::config::Traduction>(store());
        translator = traduction.get();
        store().remplitListeLangues(langues, QStringLiteral("English"));
        store().remplitListe(QStringLiteral("English"), QStringLiteral("ListeSorties"), sorties);
        makeDevice();
    }

    void TearDown() override { QLocale::setDefault(saved_); }

    // Sends program, confirming it; failure: the message box expected then.
    ResultatEnvoi send(const Conditions& program, const QString& failure = QString())
    {
        ProgramTransfer transfer(*requests, [this](std::uint8_t flag) { mah(flag); }, programs(), prompter, texts(), langues, [] {});
        prompter.expect(QStringLiteral("The program and settings in the device will be overwritten"));
        if (!failure.isEmpty())
            prompter.expect(failure);
        return transfer.envoiConditions(program);
    }

    LectureProgramme readBack()
    {
        StoredProgramReader reader(*requests, programs(), texts(), prompter, clock, sorties);
        return reader.litProgramme();
    }

    // The program in config.xml without its names.
    std::vector<Condition> unnamed()
    {
        std::vector<Condition> out;
        for (const auto& c : configProgram()) {
            out.push_back(*c);
            out.back().nom.clear();
        }
        return out;
    }

    std::unique_ptr<core::config::Traduction> traduction;

private:
    QLocale saved_;
};

TEST_P(RoundTripTest, AProgramOfEveryDayModeComesBackTheSame)
{
    const std::vector<Condition> before = unnamed();
    ASSERT_EQ(before.size(), 4U);
    EXPECT_EQ(before[1].jour, 5);
    EXPECT_EQ(before[2].jour, JOUR_PLAGE);
    EXPECT_EQ(before[3].jour, JOUR_CYCLE);

    // Start-up loads the program from config.xml; the write command sends it.
    Conditions program = configProgram();
    ASSERT_EQ(send(program), ResultatEnvoi::Envoye);
    EXPECT_EQ(device().eepromByte(protocol::EE_ETAT_DEFAUT_SORTIE), 1);
    EXPECT_TRUE(warnings.empty()) << warnings.front();

    // Forget the program in config.xml, then read it back from the device.
    ASSERT_TRUE(programs().sauveConditions(Conditions()));
    const LectureProgramme read = readBack();
    ASSERT_EQ(read.resultat, ResultatLecture::Enregistre);

    const std::vector<Condition> after = unnamed();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], before[i]) << "condition " << i + 1;
    EXPECT_EQ(configProgram().item(2)->nom, QStringLiteral("Bistable valve 1-2"));
    EXPECT_FALSE(configBytes().contains("VALEUR=\" 1,")) << "numbers keep their full stop";
}

TEST_P(RoundTripTest, ADeviceThatStopsAnsweringHalfWayKeepsTheConditionsItReceivedWhole)
{
    // The device drops off the bus when the third condition (the window)
    // reaches it: it has its header, not its time.
    fault("vanish,cmd=0x03,every=3");
    const Conditions program = configProgram();
    EXPECT_EQ(send(program, QStringLiteral("Vantrel not responding (Time Out)")), ResultatEnvoi::EchecExchange);
    const auto sent = trace.size();
    EXPECT_EQ(trace.back().substr(0, 7), "> 1 03 ") << "the transfer stopped at the request that failed";

    // Back on the bus, the device holds the two conditions before it.
    ASSERT_TRUE(simulator->control("clear-faults").ok);
    ASSERT_TRUE(simulator->appear(1));
    state = core::ConnectionState();
    ASSERT_EQ(readBack().resultat, ResultatLecture::Enregistre);
    EXPECT_GT(trace.size(), sent);
    const std::vector<Condition> after = unnamed();
    ASSERT_EQ(after.size(), 2U);
    EXPECT_EQ(after[0].jour, 0);
    EXPECT_EQ(after[1].jour, 5);
    EXPECT_EQ(after[1].seconde, 10);
}

TEST_P(RoundTripTest, TheLargestProgramThatFitsComesBackWholeAndOneConditionMoreIsRefusedBeforeAnyFrame)
{
    // Five days and seven conditions without a time part take the device's
    // program area to its last byte: the closing 0xFF at 254.
    Conditions program;
    for (std::int16_t k = 1; k <= 12; ++k) {
        Condition c;
        c.sortie = 3;
        c.rang = k;
        c.valeur = k % 2;
        c.temporisation = static_cast<std::int16_t>(100 * k);
        if (k <= 5) {
            c.jour = k;
            c.heure = k;
            c.minute = static_cast<std::int16_t>(10 + k);
            c.seconde = static_cast<std::int16_t>(20 + k);
        }
        program.add(c);
    }
    ASSERT_EQ(send(program), ResultatEnvoi::Envoye);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_EQ(device().eepromByte(254), protocol::FIN_PROGRAMME);

    ASSERT_TRUE(programs().sauveConditions(Conditions()));
    ASSERT_EQ(readBack().resultat, ResultatLecture::Enregistre);
    const std::vector<Condition> after = unnamed();
    ASSERT_EQ(after.size(), 12U);
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i], *program.item(static_cast<std::int32_t>(i + 1))) << "condition " << i + 1;

    // One condition more: refused before the clock request, the device keeps
    // its program.
    program.add(Condition());
    const auto frames = trace.size();
    ProgramTransfer transfer(
        *requests, [this](std::uint8_t flag) { mah(flag); }, programs(), prompter, texts(), langues, [] {});
    prompter.expect(QStringLiteral("it has 13 conditions, and the device has room for only the first 12 of them."));
    EXPECT_EQ(transfer.envoiConditions(program), ResultatEnvoi::Refuse);
    EXPECT_EQ(trace.size(), frames) << "no frame was sent";
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(device().eepromByte(254), protocol::FIN_PROGRAMME);
}

INSTANTIATE_TEST_SUITE_P(Locales, RoundTripTest,
                         ::testing::Values(QLocale::c(), QLocale(QLocale::French, QLocale::France)),
                         [](const ::testing::TestParamInfo<QLocale>& param) {
                             return param.param.decimalPoint() == QStringLiteral(",") ? std::string("DecimalComma")
                                                                                    : std::string("DecimalPoint");
                         });

} // namespace
} // namespace vantrel::programming
