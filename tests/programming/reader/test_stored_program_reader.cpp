// The reader of the program stored in the device: hex fixtures of every
// structure it reads, what it saves into config.xml, and the walk that
// stops at the first failed read and before the end of the EEPROM.

#include "programming/reader/StoredProgramReader.h"

#include "tests/programming/DeviceFixture.h"
#include "tests/support/Frames.h"

#include <QLocale>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace vantrel::programming {
namespace {

using vantrel::test::hexBytes;

// Neither condition comes from a device. The tests of failed reads and saves compare the file with
// this text byte for byte, and after a successful read "kept" must have been replaced by the
// program read.
const QByteArray kConfig = R"(<?xml version="1.0" encoding="UTF-8"?>
<Configuration>
  <CONDITIONS>
    <Condition NOM="MASTER" SORTIE="3"/>
    <Condition NOM="kept" SORTIE="3"/>
  </CONDITIONS>
</Configuration>
)";

// A header with no time part for output 3: state 1, delay 300.
const char* const kHeader = "03 00 00 01 00 00 00 00 00 00 00 2C 01";

// Puts a reader between a simulated device and a real config.xml. A test stores bytes with
// storing(), or makes the device itself, then calls read() and looks at the result, the file and
// the addresses read.
class ReaderTest : public test::DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        writeConfig(kConfig);
        langues.addItem(0, QStringLiteral("English"), 0);
        langues.setSelectedIndex(0);
        // Position 0 is the one entry in the outputs list, so the outputs used by most fixtures
        // have no entry and get format 0. A test that needs another format adds entries at the
        // positions of its output numbers.
        sorties.addItem(0, QStringLiteral("Valve"), 0);
    }

    // The device holding hex from address 48, then 0xFF.
    void storing(const std::string& hex)
    {
        // 0xFF where a record would start ends the program. Without this byte the walk would go on
        // into whatever follows the fixture.
        std::vector<std::uint8_t> bytes = hexBytes(hex);
        bytes.push_back(0xFF);
        makeDevice(protocol::EE_PROGRAMME, bytes);
    }

    LectureProgramme read()
    {
        // A new reader is built for each call, so nothing it holds carries over between the cases
        // of a table.
        StoredProgramReader reader(*requests, programs(), texts(), prompter, clock, sorties);
        return reader.litProgramme();
    }
};

TEST_F(ReaderTest, StoredRecordsBecomeConditions)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::function<void(const Conditions&)> check;
    };
    const Case cases[] = {
        {"a header without a time part", kHeader,
         [](const Conditions& p) {
             // The header is 13 bytes with the low byte of a word first: output 03, two bytes that
             // are 0 here, the value 01 00, and as its last word the delay 2C 01, which is 0x012C
             // = 300.
             ASSERT_EQ(p.count(), 1);
             const Condition& c = *p.item(1);
             EXPECT_EQ(c.nom, QStringLiteral("Electro Vanne Bist. 1-1"));
             EXPECT_EQ(c.sortie, 3);
             EXPECT_EQ(c.valeur, 1);
             EXPECT_EQ(c.offset, 0);
             EXPECT_EQ(c.temporisation, 300);
             EXPECT_EQ(c.rang, 1);
             EXPECT_EQ(c.jour, 0);
             EXPECT_EQ(c.recopieEntree, 0);
         }},
        {"a header with the copied input", "03 00 00 05 80 01 00 FF FF 00 00 2C 01",
         [](const Conditions& p) {
             // The word 05 80 has its top bit set, so it is not the value but names the copied
             // input, 5. The value then comes from the next word, 01 00, and the offset from FF
             // FF, which is -1 as a signed word.
             const Condition& c = *p.item(1);
             EXPECT_EQ(c.recopieEntree, 5);
             EXPECT_EQ(c.valeur, 1);
             EXPECT_EQ(c.offset, -1);
         }},
        {"a negative delay and a large value", "03 00 00 FF 7F 00 00 00 00 00 00 00 80",
         [](const Conditions& p) {
             // Both words are signed 16-bit numbers at their limits: FF 7F is 0x7FFF = 32767 and
             // 00 80 is 0x8000 = -32768.
             EXPECT_EQ(p.item(1)->valeur, 32767);
             EXPECT_EQ(p.item(1)->temporisation, -32768);
         }},
        {"a comment", std::string("FD 02 48 69 ") + kHeader,
         [](const Conditions& p) {
             // FD marks a comment, followed by its length and its characters: 02 48 69 is "Hi".
             // The comment belongs to the record behind it and is not a condition of its own,
             // hence a count of 1.
             ASSERT_EQ(p.count(), 1);
             EXPECT_EQ(p.item(1)->commentaire, QStringLiteral("Hi"));
             EXPECT_EQ(p.item(1)->sortie, 3);
         }},
        {"an empty comment", std::string("FD 00 ") + kHeader,
         [](const Conditions& p) {
             // A length of 0 means the header starts right after the length byte. Taking one byte
             // too many would shift the header, and the delay of 300 would come out wrong.
             ASSERT_EQ(p.count(), 1);
             EXPECT_EQ(p.item(1)->commentaire, QString());
             EXPECT_EQ(p.item(1)->temporisation, 300);
         }},
        {"a comment in Windows-1252 with control characters", std::string("FD 06 E9 80 00 07 0A 41 ") + kHeader,
         [](const Conditions& p) { EXPECT_EQ(p.item(1)->commentaire, QString::fromUtf16(u"é€???A")); }},
        {"a time window",
         "03 00 01 01 00 00 00 00 00 00 00 00 00 09 01 08 00 00 00 00 00 00 09 00 0C 1E 00 00 00 00 00",
         [](const Conditions& p) {
             // The third header byte is 1, and two blocks of 9 bytes follow. The first gives the
             // start, 08 00 00, and the second the end, 0C 1E 00, which is 12:30:00. Both days are
             // set to 11.
             const Condition& c = *p.item(1);
             EXPECT_EQ(c.jour, 11);
             EXPECT_EQ(c.heure, 8);
             EXPECT_EQ(c.minute, 0);
             EXPECT_EQ(c.seconde, 0);
             EXPECT_EQ(c.plageFinJour, 11);
             EXPECT_EQ(c.plageFinHeure, 12);
             EXPECT_EQ(c.plageFinMinute, 30);
             EXPECT_EQ(c.plageFinSeconde, 0);
         }},
        {"a first block of another type is 5 bytes",
         "03 00 01 01 00 00 00 00 00 00 00 00 00 05 01 08 00 00 09 00 0C 1E 00 00 00 00 00",
         [](const Conditions& p) {
             // The first block starts with 05 instead of 09 and takes 5 bytes, not 9. Its start is
             // not taken over, so jour stays 0, but the second block must still be found at its
             // right place, which the end hour of 12 shows.
             ASSERT_EQ(p.count(), 1);
             EXPECT_EQ(p.item(1)->jour, 0);
             EXPECT_EQ(p.item(1)->plageFinHeure, 12);
         }},
        {"a period", "03 01 00 01 00 00 00 00 00 00 00 00 00 0B 00 0F 03 08 1E 07 00 00 00",
         [](const Conditions& p) {
             // The second header byte is 1, so one record of 10 bytes follows. Its type 0B selects
             // a period: 0F 03 are the minutes and hours kept in the plageFin members, and 08 1E
             // 07 is the time 8:30:07.
             const Condition& c = *p.item(1);
             EXPECT_EQ(c.jour, 12);
             EXPECT_EQ(c.plageFinMinute, 15);
             EXPECT_EQ(c.plageFinHeure, 3);
             EXPECT_EQ(c.heure, 8);
             EXPECT_EQ(c.minute, 30);
             EXPECT_EQ(c.seconde, 7);
         }},
        {"a day", "03 01 00 01 00 00 00 00 00 00 00 00 00 09 00 05 07 2D 00 00 00 00 00",
         [](const Conditions& p) {
             // Type 09 in an input record is a day and a time: 05 is the day, 07 2D is 7:45.
             const Condition& c = *p.item(1);
             EXPECT_EQ(c.jour, 5);
             EXPECT_EQ(c.heure, 7);
             EXPECT_EQ(c.minute, 45);
             EXPECT_EQ(c.seconde, 0);
         }},
        {"input tests, scaled by slot",
         "03 05 00 01 00 00 00 00 00 00 00 00 00 "
         "00 01 32 00 64 00 00 00 00 00 "
         "02 05 E8 03 10 27 00 00 00 00 "
         "06 02 E8 03 10 27 00 00 00 00 "
         "08 09 01 00 01 00 00 00 00 00 "
         "0A 09 01 00 01 00 00 00 00 00",
         [](const Conditions& p) {
             // Five records of 10 bytes follow: slot, operator, then two words. In slot 0 the raw
             // 50 and 100 become 12 and 20; in slot 2 the raw 1000 and 10000 are divided by 10.
             // The last record names slot 10, which a condition does not have, and it must not
             // disturb the others.
             ASSERT_EQ(p.count(), 1);
             const Condition& c = *p.item(1);
             EXPECT_EQ(c.operateur(0), 1);
             EXPECT_EQ(c.numero(0), 0);
             EXPECT_EQ(c.valeur1(0), 12);
             EXPECT_EQ(c.valeur2(0), 20);
             EXPECT_EQ(c.operateur(2), 5);
             EXPECT_EQ(c.numero(2), 2);
             EXPECT_EQ(c.valeur1(2), 100);
             EXPECT_EQ(c.valeur2(2), 1000);
             EXPECT_EQ(c.valeur1(6), 1000) << "slots 4 to 8 keep the raw value";
             EXPECT_EQ(c.valeur2(6), 10000);
             EXPECT_EQ(c.numero(8), 0) << "slot 8 is not kept";
             EXPECT_EQ(c.temporisation, 0);
         }},
        {"two records, the first for output 1",
         "01 00 00 00 00 00 00 00 00 00 00 00 00 03 00 00 01 00 00 00 00 00 00 00 00 00",
         [](const Conditions& p) {
             // The first number in the name is the output minus 2, so output 1 gives -1 and output
             // 3 gives 1. The second is the position of the record in the program, the same number
             // as rang.
             ASSERT_EQ(p.count(), 2);
             EXPECT_EQ(p.item(1)->nom, QStringLiteral("Electro Vanne Bist. -1-1"));
             EXPECT_EQ(p.item(2)->nom, QStringLiteral("Electro Vanne Bist. 1-2"));
             EXPECT_EQ(p.item(1)->rang, 1);
             EXPECT_EQ(p.item(2)->rang, 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before has saved its program over the file, so the starting text is written
        // again.
        writeConfig(kConfig);
        storing(c.bytes);
        const LectureProgramme result = read();
        ASSERT_EQ(result.resultat, ResultatLecture::Enregistre);
        c.check(result.programme);
        // config.xml holds what was read.
        const Conditions saved = configProgram();
        // The counts must agree before the loop, as item() throws for a position beyond the end.
        // Comparing whole conditions also covers the members that the case's own check leaves out.
        ASSERT_EQ(saved.count(), result.programme.count());
        for (int i = 1; i <= saved.count(); ++i)
            EXPECT_EQ(*saved.item(i), *result.programme.item(i));
    }
}

TEST_F(ReaderTest, TheFormatComesFromTheOutputsListAndTheNameFromTheCurrentLanguage)
{
    passThrough.add(QStringLiteral("Français"), QStringLiteral("Electro Vanne Bist."), QStringLiteral("Électrovanne"));
    langues.addItem(1, QStringLiteral("Français"), 0);
    langues.setSelectedIndex(1);
    // The position in the list is the output number. Position 3 holds 2, a usable format, and the
    // others hold 70000, more than 16 bits can take.
    for (int i = 1; i <= 4; ++i)
        sorties.addItem(i, QStringLiteral("out"), i == 3 ? 2 : 70000);
    // Three headers that differ in the output alone, 3, 4 and 7, and all name the copied input 5.
    // The differences in the result must therefore come from the outputs list.
    storing("03 00 00 05 80 01 00 00 00 00 00 00 00 04 00 00 05 80 01 00 00 00 00 00 00 00 "
            "07 00 00 05 80 01 00 00 00 00 00 00 00");
    const LectureProgramme result = read();
    ASSERT_EQ(result.programme.count(), 3);
    EXPECT_EQ(result.programme.item(1)->format, 2);
    EXPECT_EQ(result.programme.item(1)->recopieEntree, 6) << "one more when the format is not 0";
    EXPECT_EQ(result.programme.item(1)->nom, QStringLiteral("Électrovanne 1-1"));
    EXPECT_EQ(result.programme.item(2)->format, 0) << "an item datum beyond 16 bits";
    EXPECT_EQ(result.programme.item(3)->format, 0) << "no entry for output 7";
    EXPECT_EQ(result.programme.item(3)->recopieEntree, 5);
}

TEST_F(ReaderTest, DecimalsReachConfigXmlWithAFullStopUnderACommaLocale)
{
    // The default locale belongs to the whole process, so it is kept here and put back at the end
    // for the tests that follow.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // The input record is for slot 2, where raw words are divided by 10: 05 00 becomes 0.5 and 07
    // 00 becomes 0.7. These are numbers a French locale would write with a comma.
    storing("03 01 00 01 00 00 00 00 00 00 00 00 00 02 00 05 00 07 00 00 00 00 00");
    ASSERT_EQ(read().resultat, ResultatLecture::Enregistre);
    EXPECT_TRUE(configBytes().contains("VALEUR12=\" 0.5\" ")) << configBytes().toStdString();
    EXPECT_TRUE(configBytes().contains("VALEUR22=\" 0.7\" "));
    EXPECT_EQ(configProgram().item(1)->valeur1(2), 0.5);
    QLocale::setDefault(saved);
}

TEST_F(ReaderTest, NoProgramInTheDeviceLeavesConfigXmlAlone)
{
    makeDevice(); // a new device: 0xFF at 48
    EXPECT_EQ(read().resultat, ResultatLecture::AucunProgramme);
    EXPECT_EQ(configBytes(), kConfig);
    // One read is enough, since 0xFF at the first address already ends the program. An empty
    // program is not saved either, so the conditions in the file survive.
    EXPECT_EQ(eepromReads(), std::vector<int>{48});
}

TEST_F(ReaderTest, TheWalkStopsAtTheFirstFailedReadAndSavesNothing)
{
    struct Case {
        const char* name;
        const char* fault;
        const char* message;
        int lastAddress; // the read that failed
    };
    // The three headers lie at 48 to 60, 61 to 73 and 74 to 86. Address 65 is inside the second
    // record, and 72 is the low byte of its delay, 61 + 11; the high byte at 73 must then not be
    // asked for.
    const Case cases[] = {
        {"the first read", "no-reply,addr=48", "Vantrel Absent (Time Out)", 48},
        {"the device stops answering in the second record", "no-reply,addr=65-32767", "Vantrel Absent (Time Out)", 65},
        {"a reply that keeps failing its CRC", "bad-crc,addr=72", "Vantrel Absent (CRC error)", 72},
        {"the low byte of a word", "no-reply,addr=72-32767", "Vantrel Absent (Time Out)", 72},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storing(std::string(kHeader) + " " + kHeader + " " + kHeader);
        fault(c.fault);
        prompter.expect(QString::fromUtf8(c.message));
        const LectureProgramme result = read();
        EXPECT_EQ(result.resultat, ResultatLecture::EchecLecture);
        // The first record was complete in some of these cases, yet it is not handed out: a
        // program is returned whole or not at all.
        EXPECT_EQ(result.programme.count(), 0);
        EXPECT_EQ(configBytes(), kConfig);
        const auto reads = eepromReads();
        ASSERT_FALSE(reads.empty());
        EXPECT_EQ(reads.back(), c.lastAddress) << "no read after the failed one";
        EXPECT_EQ(prompter.pending(), 0U);
        // The list of reads and the connection state outlive a case. Without clearing them the
        // next case would see old addresses and start from a link that has already failed.
        trace.clear();
        state = core::ConnectionState();
    }
}

TEST_F(ReaderTest, AProgramNotClosedBelowTheRunModeByteIsNotRead)
{
    // Every byte 0x0A: records of 10 input records of type 10, 113 bytes
    // each, never closed by 0xFF. The walk ends where the program area
    // does, below the run-mode byte, after a couple of hundred reads rather
    // than tens of thousands.
    makeDevice(protocol::EE_PROGRAMME, std::vector<std::uint8_t>(protocol::kEepromSize - protocol::EE_PROGRAMME, 0x0A));
    prompter.expect(
        QStringLiteral("The program stored in device 1 runs past the end of its program area (address 254)"));
    const LectureProgramme result = read();
    // A record takes 13 + 10 × 10 = 113 bytes. The first one, from 48 to 160, fits; the second
    // would run from 161 to 273 and so crosses the end of the area at 254.
    EXPECT_EQ(result.resultat, ResultatLecture::HorsMemoire);
    EXPECT_EQ(configBytes(), kConfig);
    const auto reads = eepromReads();
    EXPECT_LT(*std::max_element(reads.begin(), reads.end()), static_cast<int>(protocol::EE_MODE_MARCHE));
    EXPECT_LT(reads.size(), 255U - protocol::EE_PROGRAMME);
    // The first record is complete before the second overruns, so at least one repaint is due.
    EXPECT_GE(clock.inputHeldRounds(), 1) << "the window repaints after every record";
    EXPECT_EQ(clock.eventRounds(), 0) << "a click could start a command in the middle of the walk";
    EXPECT_FALSE(state.busy());
}

TEST_F(ReaderTest, AFailedSaveIsReported)
{
    storing(kHeader);
    (void)store();
    writer->failWith = QStringLiteral("Permission denied");
    prompter.expect(QStringLiteral("Permission denied"));
    // The read itself went well here, and the result differs from the one for a failed read, so a
    // caller can tell the two apart.
    EXPECT_EQ(read().resultat, ResultatLecture::EchecEnregistrement);
    EXPECT_EQ(configBytes(), kConfig);
}

} // namespace
} // namespace vantrel::programming
