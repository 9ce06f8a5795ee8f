// The firmware-update launch: the checks of the chosen image's name and
// version, and the loader's program and arguments, with the process start
// recorded instead of run.

#include "mainwindow/firmware/FirmwareLaunch.h"
#include "platform/process/RecordingProcessLauncher.h"
#include "tests/core/devicechoice/ChoiceDoubles.h"
#include "tests/support/PassThroughTranslator.h"
#include "tests/support/ScriptedOpenDialog.h"
#include "tests/support/ScriptedPrompter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vantrel::test {
namespace {

using mainwindow::LancementChargeur;
using services::MessageResult;
using ::testing::ElementsAre;

class FirmwareLaunchTest : public ::testing::Test {
protected:
    FirmwareLaunchTest() { state.bUsbConnected = true; }

    LancementChargeur launch(const QString& path, bool ask = false, std::int32_t device = 1)
    {
        dialog.answers.push_back(path);
        return launcher.lanceChargeur(ask, device);
    }

    core::ConnectionState state;
    RecordingControls controls;
    ScriptedPrompter prompter;
    PassThroughTranslator translator;
    QString language = QStringLiteral("English");
    ScriptedOpenDialog dialog;
    platform::RecordingProcessLauncher processes;
    mainwindow::FirmwareLaunch launcher{state,
                                        controls,
                                        prompter,
                                        services::Texts(translator, [this] { return language; }),
                                        dialog,
                                        processes,
                                        QStringLiteral("/opt/vantrel/bin")};
};

TEST_F(FirmwareLaunchTest, StartsTheLoaderOfTheProgramFolderWithTheOptionText)
{
    prompter.expect("Etes vous sur de vouloir changer la version actuelle ?", MessageResult::Yes);
    EXPECT_EQ(launch(QStringLiteral("/fw/VANTREL_V2.70.hex"), true, 1), LancementChargeur::Demarre);
    ASSERT_EQ(processes.starts.size(), 1U);
    EXPECT_EQ(processes.starts[0].program, "/opt/vantrel/bin/flashwright");
    // One argument: the loader joins its arguments with blanks.
    EXPECT_THAT(processes.starts[0].arguments,
                ElementsAre("LANGUE=English ;device=vantrel;try_both;USBID=1;prg=/fw/VANTREL_V2.70.hex;firmware=270"));
    EXPECT_EQ(prompter.shown().at(0).title, "Vantrel");
    EXPECT_EQ(prompter.shown().at(0).buttons, services::MessageButtons::YesNo);
    EXPECT_EQ(prompter.shown().at(0).icon, services::MessageIcon::Question);
    EXPECT_THAT(dialog.asked, ElementsAre(std::pair{QStringLiteral("Ouvrir Fichier HEX"), QStringLiteral("INHEX32 Files (*.HEX)")}));
    EXPECT_EQ(controls.pollingStops, 1); // live polling stops before the loader takes the device
    EXPECT_EQ(controls.enabled(core::DeviceControl::Lire), false);
    EXPECT_FALSE(state.bUsbConnected);
}

TEST_F(FirmwareLaunchTest, BlanksInThePathAndTheDeviceToUpdateReachTheLoaderUnchanged)
{
    language = QStringLiteral("Français");
    EXPECT_EQ(launch(QStringLiteral("/home/tech/my firmware/VANTREL_V10.00.hex"), false, -2147483647),
              LancementChargeur::Demarre);
    ASSERT_EQ(processes.starts.size(), 1U);
    const mainwindow::LigneCommandeChargeur ligne{processes.starts[0].program, processes.starts[0].arguments};
    EXPECT_EQ(ligne.texteOptions(), QStringLiteral("LANGUE=Français ;device=vantrel;try_both;USBID=-2147483647;"
                                                   "prg=/home/tech/my firmware/VANTREL_V10.00.hex;firmware=1000"));
    EXPECT_EQ(prompter.count(), 0U); // ask false: no confirmation
}

struct RefusedCase {
    const char* name;
    const char* path;
    LancementChargeur outcome;
    const char* message;
};

class RefusedImage : public FirmwareLaunchTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedImage, IsRefusedWithItsMessageAndNothingStarts)
{
    const RefusedCase& c = GetParam();
    prompter.expect(QString::fromUtf8(c.message));
    EXPECT_EQ(launch(QString::fromUtf8(c.path)), c.outcome);
    EXPECT_TRUE(processes.starts.empty());
    ASSERT_EQ(prompter.count(), 1U);
    EXPECT_EQ(prompter.shown()[0].text, QString::fromUtf8(c.message));
    EXPECT_EQ(prompter.shown()[0].icon, services::MessageIcon::Exclamation);
    EXPECT_EQ(prompter.shown()[0].buttons, services::MessageButtons::Ok);
    EXPECT_EQ(prompter.shown()[0].title, "");
    EXPECT_EQ(controls.pollingStops, 0);
    EXPECT_EQ(controls.enabled(core::DeviceControl::Lire), false);
    EXPECT_FALSE(state.bUsbConnected);
}

INSTANTIATE_TEST_SUITE_P(
    FileNames, RefusedImage,
    ::testing::Values(
        RefusedCase{"NoProductName", "/fw/firmware_V2.70.hex", LancementChargeur::NomInvalide,
                    "/fw/firmware_V2.70.hex : \r\nInvalid File Name (VANTREL_VX.XX.hex)"},
        RefusedCase{"OneDecimal", "/fw/VANTREL_V2.7.hex", LancementChargeur::VersionTropAncienne,
                    "/fw/VANTREL_V2.7.hex : \r\nThis version number is lower than version Number 2.70, you need "
                    "VANTREL_V2.70.hex"},
        RefusedCase{"JustBelow", "/fw/VANTREL_V2.69.hex", LancementChargeur::VersionTropAncienne,
                    "/fw/VANTREL_V2.69.hex : \r\nThis version number is lower than version Number 2.70, you need "
                    "VANTREL_V2.70.hex"},
        RefusedCase{"MajorOnly", "/fw/VANTREL_V3.hex", LancementChargeur::VersionTropAncienne,
                    "/fw/VANTREL_V3.hex : \r\nThis version number is lower than version Number 2.70, you need "
                    "VANTREL_V2.70.hex"},
        RefusedCase{"TwoLetterExtension", "/fw/VANTREL_V2.70.hx", LancementChargeur::VersionTropAncienne,
                    "/fw/VANTREL_V2.70.hx : \r\nThis version number is lower than version Number 2.70, you need "
                    "VANTREL_V2.70.hex"},
        // The name check ignores case, the version's "_V" does not.
        RefusedCase{"LowerCase", "/fw/vantrel_v2.70.hex", LancementChargeur::VersionInvalide,
                    "fw/vantrel_v270 : Invalid Version Number"},
        RefusedCase{"FolderWithV", "/MY_VERSIONS/VANTREL_V2.70.hex", LancementChargeur::VersionInvalide,
                    "ERSIONS/VANTREL_V270 : Invalid Version Number"},
        // Too short for any digit.
        RefusedCase{"NoDigits", "/fw/VANTREL_V.hex", LancementChargeur::VersionInvalide, " : Invalid Version Number"},
        RefusedCase{"NoExtension", "/VANTREL_V", LancementChargeur::VersionInvalide, " : Invalid Version Number"},
        // Digits only: no sign, blank or exponent that the loader would read otherwise.
        RefusedCase{"Sign", "/fw/VANTREL_V+2.70.hex", LancementChargeur::VersionInvalide, "+270 : Invalid Version Number"},
        RefusedCase{"Exponent", "/fw/VANTREL_V2E3.hex", LancementChargeur::VersionInvalide, "2E3 : Invalid Version Number"},
        // A ";" would pass options of its own to the loader.
        RefusedCase{"SemicolonInPath", "/fw;USBID=9/VANTREL_V2.70.hex", LancementChargeur::CheminRefuse,
                    "/fw;USBID=9/VANTREL_V2.70.hex : \r\nThe firmware loader cannot take a file path that holds \";\": "
                    "rename the file or its folder."}),
    [](const ::testing::TestParamInfo<RefusedCase>& row) { return std::string(row.param.name); });

TEST_F(FirmwareLaunchTest, ALanguageNameWithASemicolonIsRefused)
{
    language = QStringLiteral("English;USBID=9");
    prompter.expect("cannot take a language name");
    EXPECT_EQ(launch(QStringLiteral("/fw/VANTREL_V2.70.hex")), LancementChargeur::LangueRefusee);
    EXPECT_TRUE(processes.starts.empty());
}

TEST_F(FirmwareLaunchTest, NoConfirmationOrNoFileEndsQuietlyWithLireStillDisabled)
{
    prompter.expect("Etes vous sur", MessageResult::No);
    EXPECT_EQ(launcher.lanceChargeur(true, 1), LancementChargeur::NonConfirme);
    EXPECT_TRUE(dialog.asked.empty());

    EXPECT_EQ(launch(QString()), LancementChargeur::Annule);
    EXPECT_EQ(prompter.count(), 1U);
    EXPECT_TRUE(processes.starts.empty());
    EXPECT_EQ(controls.enabled(core::DeviceControl::Lire), false);
    EXPECT_FALSE(state.bUsbConnected);
}

TEST_F(FirmwareLaunchTest, ALoaderThatCannotBeStartedIsReported)
{
    processes.failure = QStringLiteral("/opt/vantrel/bin/flashwright does not exist.");
    prompter.expect("The firmware loader could not be started.\r\n/opt/vantrel/bin/flashwright does not exist.");
    EXPECT_EQ(launch(QStringLiteral("/fw/VANTREL_V2.71.hex")), LancementChargeur::EchecDemarrage);
    EXPECT_EQ(prompter.shown().at(0).icon, services::MessageIcon::Critical);
}

TEST_F(FirmwareLaunchTest, WhyTheLoaderDidNotStartIsSaidInTheCurrentLanguage)
{
    using Failure = platform::ProcessStart::Failure;
    language = QStringLiteral("Français");
    translator.add(language, QStringLiteral("The firmware loader could not be started."),
                   QStringLiteral("Le chargeur de firmware n'a pas pu être lancé."));
    translator.add(language, QStringLiteral("%1 does not exist."), QStringLiteral("%1 n'existe pas."));
    translator.add(language, QStringLiteral("%1 is not an executable program."),
                   QStringLiteral("%1 n'est pas un programme exécutable."));
    translator.add(language, QStringLiteral("%1 could not be started by the system."),
                   QStringLiteral("Le système n'a pas pu lancer %1."));
    const struct {
        Failure failure;
        const char* reason;
    } cases[] = {
        {Failure::Missing, "/opt/vantrel/bin/flashwright n'existe pas."},
        {Failure::NotExecutable, "/opt/vantrel/bin/flashwright n'est pas un programme exécutable."},
        {Failure::NotStarted, "Le système n'a pas pu lancer /opt/vantrel/bin/flashwright."},
    };
    for (const auto& c : cases) {
        processes.failure = QStringLiteral("in English");
        processes.failureKind = c.failure;
        prompter.expect(QStringLiteral("Le chargeur de firmware n'a pas pu être lancé.\r\n")
                        + QString::fromUtf8(c.reason));
        EXPECT_EQ(launch(QStringLiteral("/fw/VANTREL_V2.71.hex")), LancementChargeur::EchecDemarrage);
        EXPECT_FALSE(prompter.shown().back().text.contains(QStringLiteral("in English")));
    }
}

} // namespace
} // namespace vantrel::test
