// The request procedures: their frames, what they make of the replies, the
// multi-byte sequences and their overall outcome, and the requests that are
// refused before anything is sent.

#include "core/protocol/DeviceProtocol.h"
#include "core/protocol/EepromMap.h"
#include "core/requests/DeviceRequests.h"
#include "core/requests/General.h"
#include "tests/core/link/LinkFixture.h"
#include "tests/support/PassThroughTranslator.h"

#include <gmock/gmock.h>

#include <array>
#include <functional>
#include <map>

namespace vantrel::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A device behind the scripted library: an EEPROM and the live values.
class RequestsTest : public LinkFixture {
protected:
    RequestsTest()
    {
        eeprom.fill(0xFF);
        usb.setResponder([this](std::int32_t, const Bytes& request) -> std::optional<Bytes> {
            const auto n = protocol::replyPayloadLength(request[0]);
            if (!n || request.size() != 16)
                return std::nullopt;
            Bytes payload(*n, 0);
            switch (request[0]) {
            case protocol::CMD_LIT_EEPROM:
                payload[1] = eeprom.at(static_cast<std::size_t>(request[1] | (request[2] << 8)));
                break;
            case protocol::CMD_ECRIT_EEPROM:
                eeprom.at(request[1]) = request[2];
                break;
            case protocol::CMD_LIT_VALEUR:
                payload[1] = live[request[1]];
                break;
            default:
                break;
            }
            return withCrc(payload);
        });
    }

    std::array<std::uint8_t, protocol::kEepromSize> eeprom{};
    std::map<int, std::uint8_t> live;
    PassThroughTranslator translator;
    QString language = QStringLiteral("English");
    core::DeviceRequests requests{link, services::Texts(translator, [this] { return language; }), clock};
};

TEST_F(RequestsTest, FramesOfTheRequests)
{
    struct Case {
        const char* name;
        std::function<void()> call;
        std::vector<std::string> wire;
    };
    const std::vector<Case> cases = {
        {"LitEEprom(24)", [&] { (void)requests.litEEprom(24); },
         {"FE 18 00 00 00 00 00 00 00 00 00 00 00 00 75 E7"}},
        {"LitEEprom(256)", [&] { (void)requests.litEEprom(256); },
         {"FE 00 01 00 00 00 00 00 00 00 00 00 00 00 A9 FC"}},
        {"EcritEEprom(255, 255)", [&] { (void)requests.ecritEEprom(255, 255); },
         {"FF FF FF 00 00 00 00 00 00 00 00 00 00 00 57 15"}},
        {"LitValeur(VALEUR_ILS)", [&] { (void)requests.litValeur(protocol::VALEUR_ILS); },
         {"FC 02 00 00 00 00 00 00 00 00 00 00 00 00 50 BF"}},
        {"ForceRelectureCompteur", [&] { (void)requests.forceRelectureCompteur(); },
         {"FB 00 00 00 01 00 00 00 00 00 00 00 00 00 00 FF"}},
        {"ResetDevice", [&] { (void)requests.resetDevice(); },
         {"00 00 00 00 00 00 00 00 00 00 00 00 00 00 AB 01"}},
        {"LitEtatSortie", [&] { (void)requests.litEtatSortie(); },
         {"FC 00 00 00 00 00 00 00 00 00 00 00 00 00 57 FD", "FC 02 00 00 00 00 00 00 00 00 00 00 00 00 50 BF"}},
    };
    for (const auto& c : cases) {
        usb.clearRecords();
        c.call();
        EXPECT_EQ(usb.acceptedFramesHex(), c.wire) << c.name;
    }
}

TEST_F(RequestsTest, WordsReadAsSignedSixteenBits)
{
    struct Case {
        std::uint8_t low;
        std::uint8_t high;
        std::int32_t word;
    };
    const Case cases[] = {{0xFF, 0xFF, -1}, {0x00, 0x80, -32768}, {0x34, 0x12, 4660}, {0xFF, 0x7F, 32767}};
    for (const auto& c : cases) {
        eeprom[45] = c.low;
        eeprom[46] = c.high;
        const auto word = requests.litEEpromMot(45);
        EXPECT_EQ(word.value, c.word);
        EXPECT_TRUE(word.ok);
    }
}

TEST_F(RequestsTest, WordsWrittenLowByteFirst)
{
    ASSERT_TRUE(requests.ecritEEpromMot(protocol::EE_SEUIL_BATTERIE, 1023));
    EXPECT_EQ(eeprom[45], 0xFF);
    EXPECT_EQ(eeprom[46], 0x03);
    ASSERT_TRUE(requests.ecritEEpromMot(45, -1));
    EXPECT_EQ(eeprom[45], 0xFF);
    EXPECT_EQ(eeprom[46], 0xFF);
    ASSERT_TRUE(requests.ecritEEpromMot(45, 317)); // 3.00 V
    EXPECT_EQ(eeprom[45], 0x3D);
    EXPECT_EQ(eeprom[46], 0x01);
    ASSERT_TRUE(requests.ecritEEpromMot(45, 0x12345)); // modulo 65536
    EXPECT_EQ(eeprom[45], 0x45);
    EXPECT_EQ(eeprom[46], 0x23);
    EXPECT_THAT(usb.acceptedFramesHex()[0].substr(0, 8), "FF 2D FF");
}

TEST_F(RequestsTest, EepromWritesOutsideOneByteAreRefusedBeforeSending)
{
    struct Case {
        int index;
        int value;
    };
    const Case cases[] = {{256, 0}, {511, 1}, {-1, 0}, {10, 256}, {10, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + ", " + std::to_string(c.value));
        prompter.expect(QStringLiteral("EEPROM write not sent: address %1").arg(c.index));
        state.timeOut = false;
        EXPECT_FALSE(requests.ecritEEprom(c.index, c.value));
        EXPECT_TRUE(state.timeOut);
    }
    prompter.expect(QStringLiteral("word address 255"));
    EXPECT_FALSE(requests.ecritEEpromMot(255, 0));
    prompter.expect(QStringLiteral("address -2"));
    EXPECT_FALSE(requests.litEEprom(-2).ok);
    prompter.expect(QStringLiteral("address 65536"));
    EXPECT_FALSE(requests.litEEprom(65536).ok);
    prompter.expect(QStringLiteral("byte 1 would be 300"));
    EXPECT_FALSE(requests.litValeur(300).ok);
    EXPECT_THAT(usb.events(), IsEmpty());
    EXPECT_EQ(eeprom[255], 0xFF);
}

TEST_F(RequestsTest, LiveOutputStateAndIls)
{
    live[protocol::VALEUR_ETAT_SORTIE] = 7;
    live[protocol::VALEUR_ILS] = 42;
    auto etat = requests.litEtatSortie();
    EXPECT_EQ(etat.valeurSortieLogique, 1); // "Open"
    EXPECT_EQ(etat.ils, 42);
    EXPECT_TRUE(etat.ok);

    live[protocol::VALEUR_ETAT_SORTIE] = 0;
    etat = requests.litEtatSortie();
    EXPECT_EQ(etat.valeurSortieLogique, 0); // "Close"

    // The second request goes out even when the first failed.
    usb.queueSilence(3);
    prompter.expect(QStringLiteral("Vantrel Absent (Time Out)"));
    usb.clearRecords();
    etat = requests.litEtatSortie();
    EXPECT_EQ(usb.count("write"), 4);
    EXPECT_EQ(etat.ils, 42);
    EXPECT_FALSE(etat.ok);
    EXPECT_FALSE(state.timeOut); // only the last request is told by the flag
}

TEST_F(RequestsTest, SequencesGoOnAfterAFailedByteAndSayTheyFailed)
{
    eeprom[20] = 0x11;
    eeprom[21] = 0x22;
    eeprom[22] = 0x33;
    eeprom[23] = 0x44;
    usb.queueRawReply(withCrc({0, 0x11}));
    usb.queueSilence(3); // byte 21 fails
    prompter.expect(QStringLiteral("Vantrel Absent (Time Out)"));
    const auto date = requests.litDateProgrammation();
    EXPECT_THAT(date.value, ElementsAre(0x11, 0x00, 0x33, 0x44));
    EXPECT_FALSE(date.ok);
    EXPECT_FALSE(state.timeOut);

    const auto good = requests.litDateProgrammation();
    EXPECT_THAT(good.value, ElementsAre(0x11, 0x22, 0x33, 0x44));
    EXPECT_TRUE(good.ok);

    eeprom[45] = 0x34;
    eeprom[46] = 0x12;
    usb.queueSilence(3);
    prompter.expect(QStringLiteral("Vantrel Absent (Time Out)"));
    const auto word = requests.litEEpromMot(45);
    EXPECT_EQ(word.value, 0x1200); // a half-read word, which ok tells
    EXPECT_FALSE(word.ok);

    usb.queueRawReply(withCrc({0, 0}));
    usb.queueBadCrc({0, 0});
    usb.queueBadCrc({0, 0});
    usb.queueBadCrc({0, 0});
    prompter.expect(QStringLiteral("Vantrel Absent (CRC error)"));
    EXPECT_FALSE(requests.ecritEEpromMot(45, 0x0102));
    EXPECT_EQ(eeprom[45], 0x34); // the scripted replies stood in for the device
}

TEST_F(RequestsTest, SilentDeviceCostsOneMessagePerByte)
{
    usb.setDevices({});
    for (int i = 0; i < 4; ++i)
        prompter.expect(QStringLiteral("Vantrel Absent (Time Out)"));
    EXPECT_EQ(requests.ecritDateProgrammation(), core::EcritureDate::EchecDevice);
    prompter.expect(QStringLiteral("Vantrel Absent (Time Out)"));
    prompter.expect(QStringLiteral("Vantrel Absent (Time Out)"));
    EXPECT_FALSE(requests.litEEpromMot(45).ok);
    EXPECT_TRUE(state.timeOut);
}

TEST_F(RequestsTest, ResetShowsNothingWhateverHappens)
{
    usb.setDevices({});
    EXPECT_FALSE(requests.resetDevice());
    EXPECT_EQ(usb.count("open"), 6); // three attempts
    EXPECT_TRUE(state.timeOut);
    EXPECT_EQ(prompter.count(), 0U);

    usb.setDevices({1});
    usb.queueBadCrc(Bytes(8, 0));
    usb.queueBadCrc(Bytes(8, 0));
    usb.queueBadCrc(Bytes(8, 0));
    EXPECT_FALSE(requests.resetDevice());
    EXPECT_FALSE(state.timeOut);
    EXPECT_TRUE(state.crcError);
    EXPECT_EQ(prompter.count(), 0U);
}

TEST_F(RequestsTest, ForceRelectureClearsTimeOutFirst)
{
    state.timeOut = true;
    EXPECT_TRUE(requests.forceRelectureCompteur());
    EXPECT_FALSE(state.timeOut);
}

TEST_F(RequestsTest, ProgrammingDateIsThePcClockInDeviceTime)
{
    clock.setNow(QDateTime(QDate(2012, 2, 29), QTime(0, 0)));
    EXPECT_EQ(requests.ecritDateProgrammation(), core::EcritureDate::Ecrite);
    const std::int32_t expected = 1330560000; // the plain count of 01/03/2012 00:00:00
    std::vector<std::string> frames;
    for (const auto& f : usb.acceptedFrames())
        frames.push_back(hexText(Bytes(f.begin(), f.begin() + 3)));
    const auto bytes = core::longEnOctets(expected);
    EXPECT_EQ(frames, (std::vector<std::string>{"FF 14 " + hexText(Bytes{bytes[0]}), "FF 15 " + hexText(Bytes{bytes[1]}),
                                                "FF 16 " + hexText(Bytes{bytes[2]}), "FF 17 " + hexText(Bytes{bytes[3]})}));
    EXPECT_EQ(core::octetsEnLong(std::span(eeprom).subspan(20, 4)), expected);

    // A PC clock beyond device time writes nothing and says so.
    usb.clearRecords();
    clock.setNow(QDateTime(QDate(2038, 1, 19), QTime(3, 14, 8)));
    prompter.expect(QStringLiteral("Programming date not written"));
    EXPECT_EQ(requests.ecritDateProgrammation(), core::EcritureDate::HorsPlage);
    EXPECT_THAT(usb.events(), IsEmpty());
}

TEST_F(RequestsTest, FailureMessageIsTranslatedInTheCurrentLanguage)
{
    translator.add(QStringLiteral("Deutsch"), QStringLiteral("Vantrel Absent"), QStringLiteral("Vantrel fehlt"));
    language = QStringLiteral("Deutsch");
    usb.queueSilence(3);
    prompter.expect(QStringLiteral("Vantrel fehlt (Time Out)"));
    EXPECT_FALSE(requests.litEEprom(24).ok);
    ASSERT_FALSE(translator.lookups().empty());
    EXPECT_EQ(translator.lookups().back().defaultText, QString());
}

TEST_F(RequestsTest, RefusalsAreShownInTheCurrentLanguageWithTheirValues)
{
    // Translations that put the values in another order: they are filled
    // after the lookup.
    link.setTexts(services::Texts(translator, [this] { return language; }));
    language = QStringLiteral("Deutsch");
    struct Case {
        const char* source;
        const char* translation;
        std::function<void()> request;
        const char* shown;
    };
    core::TrameReponse reply;
    const Case cases[] = {
        {"EEPROM write not sent: address %1 must lie in 0 to %2 and value %3 in 0 to 255.",
         "Nicht gesendet: Wert %3 an Adresse %1 (Adressen 0 bis %2)", [&] { (void)requests.ecritEEprom(300, 7); },
         "Nicht gesendet: Wert 7 an Adresse 300 (Adressen 0 bis 255)"},
        {"EEPROM read not sent: address %1 is outside 0 to %2.", "Lesen: %2 ist die letzte Adresse, nicht %1",
         [&] { (void)requests.litEEprom(-2); }, "Lesen: 65535 ist die letzte Adresse, nicht -2"},
        {"EEPROM read not sent: word address %1 is outside 0 to %2.", "Wort %1 / %2",
         [&] { (void)requests.litEEpromMot(65535); }, "Wort 65535 / 65534"},
        {"EEPROM write not sent: word address %1 is outside 0 to %2.", "Wort schreiben %1 / %2",
         [&] { (void)requests.ecritEEpromMot(255, 0); }, "Wort schreiben 255 / 254"},
        {"Request not sent: byte %1 would be %2, outside 0 to 255.", "Byte %1 = %2",
         [&] { (void)requests.litValeur(300); }, "Byte 1 = 300"},
        {"Request not sent: %1 is no command of the device.", "Kein Befehl: %1",
         [&] { (void)requests.echange(trame({0x55}), reply); }, "Kein Befehl: 85"},
        {"Programming date not written: the PC's date %1 cannot be held as device time (13/12/1901 20:45:52 to "
         "19/01/2038 03:14:07).",
         "Datum %1 nicht geschrieben",
         [&] {
             clock.setNow(QDateTime(QDate(2038, 1, 19), QTime(3, 14, 8)));
             (void)requests.ecritDateProgrammation();
         },
         "Datum 19/01/2038 03:14:08 nicht geschrieben"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        translator.add(language, QString::fromUtf8(c.source), QString::fromUtf8(c.translation));
        prompter.expect(QString::fromUtf8(c.shown));
        c.request();
        EXPECT_EQ(prompter.shown().back().text, QString::fromUtf8(c.shown));
    }
    EXPECT_THAT(usb.events(), IsEmpty());
}

TEST_F(RequestsTest, ExchangeOfOtherPartsTakesTheReplyLengthOfItsCommand)
{
    core::TrameReponse reply;
    ASSERT_TRUE(requests.echange(trame({protocol::CMD_VERSION}), reply));
    EXPECT_EQ(reply.size(), 11U);
    ASSERT_TRUE(requests.echange(trame({protocol::CMD_DATE_HEURE}), reply));
    EXPECT_EQ(reply.size(), 9U);

    usb.clearRecords();
    prompter.expect(QStringLiteral("85 is no command"));
    EXPECT_FALSE(requests.echange(trame({0x55}), reply));
    EXPECT_THAT(usb.events(), IsEmpty());
    EXPECT_TRUE(state.timeOut);
}

} // namespace
} // namespace vantrel::test
