// The config.xml that ships with the program: every section, the value
// lists with the codes the windows and the device rely on, and a whole
// interface in English and in French (looking up every caption and message
// that the windows use learns nothing), whose translations keep the
// placeholders of their source texts.

#include "ConfigTestSupport.h"

#include "core/config/MemoryListControl.h"
#include "core/config/Traduction.h"
#include "core/config/XmlNodes.h"

#include <QSet>

using namespace vantrel::core::config;
using namespace vantrel::core::config::testing;

namespace {

// The names are spelled as in config.xml, with the accent, because they are used to look up the
// language there.
const QStringList kLanguages = {QStringLiteral("English"), QStringLiteral("Français")};

// Captions, keyed by the control's name (main window, program editor,
// production report).
const char* const kCaptions[] = {
    "MnuMode", "mnurapport", "nmuBootLoad", "mnuPLC", "MnuConnect", "mnuAide", "mnuApropos", "Lire", "Ecrire",
    "SetTime", "Sortir", "FrameMaintenance", "NomSortie", "Activer", "ArretProgramme", "Labelctn",
    "LabelManualActionDelayTime", "Continu", "Version", "Batterie", "VMIN", "VMAX", "LabelBatterie", "NumeroSerie",
    "DateProgrammation", "txtCurrentTime", "Seuilbatterie", "Programmer", "RazCtn", "CheckClockSpeed",
    "CommandCalibrationCLK", "ForceBoot", "DaylightFrame", "EnableDaylightSaving", "Labeldelta", "FrameSummer",
    "FrameWinter", "LabelMoisEte", "LabelsemaineEte", "LabelJour", "Labelheure", "LabelVersion", "Label1", "Label2",
    "Label15", "Label16", "Label17", "LabelILS", "LabelCalibrationHorloge", "LabelVBatMin", "lblCurrentTime",
    "FrameInformations", "FrameMonitoringSorties", "FrameManualActionDelay", "FrameMessage",
    // program editor
    "Sorties", "FrameSortie", "FrameCondition", "LabelHHMMSS", "LabelPeriode", "LabelTemporisarion", "UniteSeconde",
    "Label3", "FramevaleursDefaut", "Ajouter", "DetruireCondition", "ModifierCondition", "LireProg",
    "EnregistrerProg", "DetruireProg", "ImprimerProg", "SortirProgrammation",
    // production report
    "PrintReport", "LabelNumeroCommande"};

// Messages and status texts, exactly as the windows pass them.
const char* const kMessages[] = {
    "Vantrel Absent", "Vantrel cannot be opened: access denied.", "Power on reset", "CRC errors", "Brown out errors", "Watch dog errors", "Soft Resets",
    "Close", "Open", "Electro Vanne Bist.", "Programmation terminée", "Date and Time Set", "erreur de saisie",
    "Etes vous sur de vouloir changer la version actuelle ? ", "Ouvrir Fichier HEX",
    "Invalid File Name (VANTREL_VX.XX.hex)", "Invalid Version Number",
    "This version number is lower than version Number 2.70, you need VANTREL_V2.70.hex",
    "Warning : you must Upgrade to Firmware V2.70 or higher ",
    " The connected device firmware must be updated to v2.70 or higher. Would you like to proceed with firmware "
    "update?",
    " Unsupported hardware. Please contact Brenvik", "Programmation des sorties",
    "La saisie doit être comprise entre ", " et ", "La saisie n'est pas numérique", "Voulez Détruire le fichier ",
    "Page", "Les anciennes valeurs seront écrasées",
    // a program that the transfer refuses, and a stored program that the
    // reader cannot walk
    "The program cannot be sent: condition %1 (%2) has %3 %4, and %5.",
    "The program cannot be sent: the %1 of the output is %2, and %3.", "Nothing was sent to the device.", "output",
    "state", "default state", "day code", "hour", "minute", "second", "end day code", "end hour", "end minute",
    "end second", "start day", "start month", "period in days", "position", "it must lie in 0 to 255",
    "it must be 0 (Close) or 1 (Open)", "a program holds at most 256 conditions",
    "The program stored in device %1 runs past the end of its program area (address %2): it was not read, and config.xml "
    "keeps its program.",
    // daylight-saving settings that cannot be written
    "The daylight-saving settings were not written: the %1 is %2, and it must be %3.",
    "daylight saving adjustment",
    "a whole number of minutes from 0 to 255",
    "summer month",
    "winter month",
    "summer hour",
    "winter hour",
    "summer week",
    "winter week",
    "summer day",
    "winter day",
    "not chosen",
    "an entry of its list",
    "a code from 0 to %1 in the list of config.xml",
    "daylight-saving rule",
    "a week and a day that the device can keep",
    // the program editor: its program files, its printout, and a default
    // state that config.xml cannot give
    "The program cannot be sent: the default state of the output could not be read from config.xml.",
    "unknown (config.xml could not be read)", "not a state (%1)",
    "%1 is the configuration file of Vantrel: it cannot be used as a program file.",
    "The program could not be saved in %1: %2", "The file %1 could not be deleted: %2",
    "%1 holds no output program: nothing was read.",
    "The default state stored in %1 is %2, and it must be 0 (Close) or 1 (Open): nothing was read.",
    "The program could not be printed on %1."};

// Messages whose source text is English, so their French text differs;
// the texts of config.xml's own messages that the tests of the store do
// not produce for real (tests/core/config/test_messages.cpp produces the
// others).
const char* const kEnglishSourcedMessages[] = {
    // the program editor, the transfer, the write, the maintenance frame,
    // the production report
    "%1 has no CONDITIONS section to take the output program of %2: nothing was read.",
    "%1 holds %2 conditions, and the device has room for only the first %3 of them: delete conditions before the "
    "program is written to the device.",
    "The program cannot be sent: it has %1 conditions, and the device has room for only the first %2 of them.",
    "The program was not sent whole: the device keeps the part it received, and nothing else was written.",
    "Not everything was written to the device: %1 failed. Read the settings again to see what the device holds.",
    "the clock", "the daylight-saving settings", "the daylight-saving settings in config.xml",
    "the manual-action delay", "the programming date", "Choose the state of the output (Close or Open) first.",
    "The clock figure %1 gives a correction that the device cannot keep (beyond 32 bits): nothing was stored.",
    "The report could not be written to %1: %2", "%1 does not exist.", "%1 is not an executable program.",
    "%1 could not be started by the system.",
    // requests that the link refuses to send
    "Request not sent: byte %1 would be %2, outside 0 to 255.", "Request not sent: %1 is no command of the device.",
    "EEPROM read not sent: address %1 is outside 0 to %2.",
    "EEPROM write not sent: address %1 must lie in 0 to %2 and value %3 in 0 to 255.",
    "EEPROM read not sent: word address %1 is outside 0 to %2.",
    "EEPROM write not sent: word address %1 is outside 0 to %2.",
    "Programming date not written: the PC's date %1 cannot be held as device time (13/12/1901 20:45:52 to "
    "19/01/2038 03:14:07).",
    // config.xml and program files
    "The configuration file cannot be read:", "The configuration file was not changed.",
    "The program file cannot be saved:", "The program file keeps its previous contents; the change was not stored.",
    "%1: text that is not well-formed.", "%1: the XML parser cannot read the file here.",
    "There is not enough memory to read the file.", "a program that has not said which", "process %1",
    "process %1 on %2", "%1, process %2",
    "The lock file %1 cannot be created: this user may not create files in the folder %2, so the file cannot be "
    "changed there.",
    "The lock file %1 cannot be created beside the file, so the file cannot be changed safely.",
    "The file's status cannot be read.", "A temporary file cannot be created beside it.",
    "The data could not be written.", "The new contents could not be put in place of the old."};

// Works on a copy of the shipped file, so a lookup that learned a text would change the copy,
// where the tests can notice it.
class ShippedConfigTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        copyConfigFrom(shippedConfigPath());
    }

    // Fills a list control held in memory as a window would fill its own, then reads back each
    // position with its code. The order is that of the control, which matters because windows also
    // select by position.
    std::vector<std::pair<int, ItemData>> list(const QString& language, const QString& name)
    {
        MemoryListControl control;
        store().remplitListe(language, name, control);
        std::vector<std::pair<int, ItemData>> out;
        for (int i = 0; i < control.count(); ++i) {
            out.emplace_back(i, control.itemData(i));
        }
        return out;
    }

    // Keeps the codes in list order and drops the positions, so a whole list can be compared with
    // one vector.
    std::vector<ItemData> codes(const QString& language, const QString& name)
    {
        std::vector<ItemData> out;
        for (const auto& entry : list(language, name)) {
            out.push_back(entry.second);
        }
        return out;
    }
};

} // namespace

TEST_F(ShippedConfigTest, HoldsEverySection)
{
    ASSERT_TRUE(store().check());
    EXPECT_TRUE(store().litSplash());
    EXPECT_FALSE(store().litMaintenance());
    EXPECT_EQ(store().litConfiguration(QStringLiteral("Langue")).toString(), QStringLiteral("English"));
    EXPECT_TRUE(store().litConfiguration(QStringLiteral("NomProgramme")).isText());
    const auto document = store().load();
    // These sections are direct children of the root; a missing one gives an empty node, which
    // counts as false.
    for (const char* section : {"MESSAGES", "LISTES", "UNITES", "PORT", "CONDITIONS", "Conf"}) {
        EXPECT_TRUE(document->root().child(section)) << section;
    }
    EXPECT_FALSE(document->root().child("CONDITIONS").first_child()) << "no program is shipped";
}

// Goes through all captions and messages in both languages on one store. The checks on single
// texts find wrong or empty translations, and the comparison of the file at the end finds those
// that are missing, since a missing text would be learnt and saved.
TEST_F(ShippedConfigTest, EveryCaptionAndMessageIsTranslatedInBothLanguages)
{
    const QByteArray before = configBytes();
    Traduction traduction(store());
    for (const QString& language : kLanguages) {
        for (const char* caption : kCaptions) {
            // The third argument is the text a control has in its design. Getting "<design>" back
            // means that no entry was found for the control's name.
            const QString text = traduction.traduction(language, QString::fromUtf8(caption), QStringLiteral("<design>"));
            EXPECT_FALSE(text.isEmpty() || text == QStringLiteral("<design>")) << caption << " in " << language.toStdString();
        }
        for (const char* message : kMessages) {
            // Some of these sources are French and others English, so a translation may rightly
            // equal its source in one of the languages, and only an empty result is refused here.
            // A missing entry would return the source and pass this line, but it would then show
            // in the file.
            EXPECT_FALSE(traduction.traduction(language, QString::fromUtf8(message), QString()).isEmpty()) << message;
        }
        for (const char* message : kEnglishSourcedMessages) {
            const QString text = traduction.traduction(language, QString::fromUtf8(message), QString());
            // With an English source, French must differ, and English must give back the very same
            // words.
            if (language == QStringLiteral("Français")) {
                EXPECT_NE(text, QString::fromUtf8(message)) << message << " has no French text";
            } else {
                EXPECT_EQ(text, QString::fromUtf8(message)) << message;
            }
        }
        // Labels that show "--" until the device is read keep it.
        for (const char* label : {"Version", "Batterie", "NumeroSerie", "DateProgrammation", "txtCurrentTime"}) {
            EXPECT_EQ(traduction.traduction(language, QString::fromUtf8(label), QStringLiteral("--")), QStringLiteral("--"));
        }
    }
    EXPECT_EQ(configBytes(), before) << "a new user's interface learns nothing";
    // Equal bytes alone would not reveal a save that wrote the same contents again.
    EXPECT_EQ(writer->saves, 0);
}

// Walks the MESSAGES section directly, without the lookup: each child is a language, and in each
// entry the first element is the key and the second its translation.
TEST_F(ShippedConfigTest, BothLanguagesHoldTheSameTrimmedUniqueKeys)
{
    const auto document = store().load();
    std::vector<QStringList> keysPerLanguage;
    const pugi::xml_node messages = document->root().child("MESSAGES");
    for (pugi::xml_node lang = xml::firstElement(messages); lang; lang = xml::nextElement(lang)) {
        QStringList keys;
        // Keys are compared in upper case, so "Close" and "CLOSE" in one language would count as
        // the same key twice.
        QSet<QString> upper;
        for (pugi::xml_node entry = xml::firstElement(lang); entry; entry = xml::nextElement(entry)) {
            const QString key = xml::text(xml::elementAt(entry, 0));
            EXPECT_EQ(key, xml::trimSpaces(key)) << "a key with blanks around it is never found";
            EXPECT_FALSE(upper.contains(key.toUpper())) << key.toStdString() << " twice";
            EXPECT_TRUE(xml::elementAt(entry, 1)) << key.toStdString() << " has no translation";
            upper.insert(key.toUpper());
            keys << key;
        }
        keysPerLanguage.push_back(keys);
    }
    // Must hold before the two lists are indexed, and it also fails when a third language is added
    // without these tests being extended.
    ASSERT_EQ(keysPerLanguage.size(), 2U);
    // Lists are equal only when their order matches too, so both languages must hold their entries
    // in the same sequence, not merely the same set.
    EXPECT_EQ(keysPerLanguage[0], keysPerLanguage[1]);

    MemoryListControl languages;
    store().remplitListeLangues(languages, QStringLiteral("English"));
    // The languages appear in the order of the file with code 0 each, so they are told apart by
    // text or position, not by code.
    EXPECT_EQ(languages.entries(), (std::vector<MemoryListControl::Entry>{{"English", 0}, {"Français", 0}}));
    EXPECT_EQ(languages.selectedIndex(), 0);
}

TEST_F(ShippedConfigTest, EveryTranslationKeepsThePlaceholdersOfItsSourceText)
{
    // A translation that loses or adds one is not used (the message shows
    // its source text instead): the shipped file has none such.
    const auto document = store().load();
    const pugi::xml_node messages = document->root().child("MESSAGES");
    for (pugi::xml_node lang = xml::firstElement(messages); lang; lang = xml::nextElement(lang)) {
        for (pugi::xml_node entry = xml::firstElement(lang); entry; entry = xml::nextElement(entry)) {
            const QString key = xml::text(xml::elementAt(entry, 0));
            // Compares what the key and its translation contain, for every entry of each language.
            // A pair such as "%1 holds %2" and "%1 contient" would fail here, while a user would
            // see only an English text in a French window.
            EXPECT_EQ(vantrel::services::Message::placeholders(xml::text(xml::elementAt(entry, 1))),
                      vantrel::services::Message::placeholders(key))
                << key.toStdString() << " in " << lang.attribute("NOM").value();
        }
    }
}

TEST_F(ShippedConfigTest, ListsCarryTheCodesTheWindowsAndTheDeviceUse)
{
    // Captions differ between the languages but codes may not: a setting stored under one language
    // must mean the same under the other.
    for (const QString& language : kLanguages) {
        // The output: format code 0 (a state), default state 0 (closed).
        EXPECT_EQ(codes(language, QStringLiteral("ListeSorties")), std::vector<ItemData>{0});
        // Days: none, every day, time window, Monday to Sunday, period last
        // at position 10.
        const std::vector<ItemData> days = codes(language, QStringLiteral("ListeJours"));
        // Position and code differ here. Monday is at position 3 with code 1, Sunday at position 9
        // with code 7, and the period at position 10 with code 12. Moving an entry changes what a
        // window selects by position, even if its code stays.
        EXPECT_EQ(days, (std::vector<ItemData>{0, 8, 11, 1, 2, 3, 4, 5, 6, 7, 12}));
        // A month's code is its position plus one, so position 2 is March with code 3.
        EXPECT_EQ(codes(language, QStringLiteral("ListeMois")),
                  (std::vector<ItemData>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
        EXPECT_EQ(codes(language, QStringLiteral("ListeSemaines")), (std::vector<ItemData>{1, 2, 3, 4, 5}));
        EXPECT_EQ(codes(language, QStringLiteral("ListeEntrees")),
                  (std::vector<ItemData>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    }
}

TEST_F(ShippedConfigTest, DaylightSavingDefaultsAreTheEuropeanRuleInEveryForm)
{
    // The daylight-saving frame drops the first three and the last day and
    // selects by position: months 2 and 9, week 4, day 6, hours 2 and 3.
    MemoryListControl days;
    store().remplitListe(QStringLiteral("English"), QStringLiteral("ListeJours"), days);
    // Removing an entry moves the others up, so the first three are removed by taking position 0
    // three times. Raising the index with each removal would skip entries.
    for (int i = 0; i < 3; ++i) {
        days.removeItem(0);
    }
    // From 11 entries, three at the front and one at the end are gone, which leaves the seven
    // weekdays with codes 1 to 7 at positions 0 to 6.
    days.removeItem(days.count() - 1);
    ASSERT_EQ(days.count(), 7);
    EXPECT_EQ(days.itemText(0), QStringLiteral("Monday"));
    EXPECT_EQ(days.itemText(6), QStringLiteral("Sunday"));

    MemoryListControl months;
    MemoryListControl weeks;
    store().remplitListe(QStringLiteral("English"), QStringLiteral("ListeMois"), months);
    store().remplitListe(QStringLiteral("English"), QStringLiteral("ListeSemaines"), weeks);
    EXPECT_EQ(months.itemText(2), QStringLiteral("March"));
    EXPECT_EQ(months.itemText(9), QStringLiteral("October"));
    EXPECT_EQ(weeks.itemText(4), QStringLiteral("Last"));

    // The stored settings are the same rule: last Sunday of March at 2 h,
    // last Sunday of October at 3 h, 60 minutes.
    const auto conf = [&](const char* name) { return store().litConf(QString::fromUtf8(name)).toNumber(); };
    EXPECT_EQ(conf("DAYLIGHT_SAVING"), 1);
    EXPECT_EQ(conf("OF_ETE_HIVER"), 60);
    // Compared with the code of the entry and not with a fixed number, which ties the stored
    // setting to the list: position 2 gives 3 for March, and position 9 gives 10 for October.
    EXPECT_EQ(conf("OF_MOIS_ETE"), months.itemData(2));
    EXPECT_EQ(conf("OF_MOIS_HIVER"), months.itemData(9));
    EXPECT_EQ(conf("OF_HEURE_ETE"), 2);
    EXPECT_EQ(conf("OF_HEURE_HIVER"), 3);
    // Week and day are packed into one number, the week times 16 plus the day. The last week has
    // code 5 and Sunday code 7, so the rule is 5 * 16 + 7 = 87.
    const double rule = weeks.itemData(4) * 16 + days.itemData(6);
    EXPECT_EQ(conf("OF_JOUR_ETE"), rule);
    // Both changes fall on the last Sunday of their month, so they share one rule; summer and
    // winter differ only in month and hour.
    EXPECT_EQ(conf("OF_JOUR_HIVER"), rule);
    EXPECT_LT(rule, 255) << "255 means off in the device";
}

// Reads the elements of the output's entry by position, which a window's list control would not
// show.
TEST_F(ShippedConfigTest, TheOutputItemHoldsItsDefaultStateUnderEachLanguage)
{
    const auto document = store().load();
    const pugi::xml_node listes = document->root().child("LISTES");
    for (const QString& language : kLanguages) {
        // The language is found by its upper-case key, and the first element of its ListeSorties
        // is the output's entry.
        const pugi::xml_node output =
            xml::firstElement(xml::languageElement(listes, xml::UpperKey(language)).child("ListeSorties"));
        // Stops before the reads below, which need an entry to exist.
        ASSERT_TRUE(output) << language.toStdString();
        EXPECT_EQ(xml::text(xml::elementAt(output, 1)), QStringLiteral("0")) << "output 0 is found by its position";
        // Positions count from 0, so this is the fourth element of the entry, the default state.
        // It is compared as text, so an empty element would fail instead of passing as the number
        // 0.
        EXPECT_EQ(xml::text(xml::elementAt(output, 3)), QStringLiteral("0"));
    }
}
