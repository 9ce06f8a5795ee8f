// Program files of any content, read through the program editor as the
// user reads one: the editor opens on the shipped config.xml, the open
// dialog gives the fuzz input as a ".prg" file, and the editor checks it,
// imports its sections into config.xml and reloads the program from the
// CONDITIONS attributes. Then the condition shown is committed and the
// editor left, which writes the program into config.xml.
//
// Whatever the file: config.xml still loads after the import; the editor
// holds exactly the program that config.xml then holds; after the commit
// and the quit, config.xml holds as many conditions as the editor, and
// writing that program again and reading it back changes nothing.

#include "core/config/ConfigStore.h"
#include "core/config/MemoryListControl.h"
#include "core/controls/MemoryControls.h"
#include "core/link/MultiUsb.h"
#include "core/requests/DeviceRequests.h"
#include "programming/editor/EditeurProgrammation.h"
#include "programming/editor/MemoryEditorControls.h"
#include "programming/storage/ProgramStore.h"
#include "tests/core/config/ConfigTestSupport.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/support/PassThroughTranslator.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/ScriptedUsb.h"
#include "tests/support/VirtualClock.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace vantrel;
using core::config::MemoryListControl;

// The print dialog, always cancelled: nothing here prints.
class NoPrinter final : public programming::Imprimante {
public:
    bool choisit() override { return false; }
    programming::MesuresPage mesures() override { return {}; }
    bool imprime(const std::vector<programming::PageImprimee>&) override { return false; }
    QString nom() const override { return {}; }
};

// The editor window's controls, as memory doubles.
using Window = programming::MemoryControlesProgrammation;

std::vector<programming::Condition> copies(const programming::Conditions& program)
{
    std::vector<programming::Condition> out;
    for (const auto& condition : program)
        out.push_back(*condition);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QByteArray shipped = fuzz::shippedConfig();
    static QTemporaryDir dir;
    const QString programFile = QDir(dir.path()).filePath(QStringLiteral("program.prg"));
    fuzz::writeFile(QDir(dir.path()).filePath(QStringLiteral("config.xml")), shipped);
    fuzz::writeFile(programFile, QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));

    vantrel::test::VirtualClock clock;
    vantrel::test::ScriptedPrompter prompter;
    prompter.answerUnscripted(services::MessageResult::Ok);
    vantrel::test::PassThroughTranslator translator;
    vantrel::test::ScriptedUsb usb({}); // no device: the editor reads nothing from one
    core::ConnectionState state;
    state.timeOut = true;
    MemoryListControl langues, valeurSortieLogique;
    langues.addItem(0, QStringLiteral("English"), 0);
    langues.addItem(1, QStringLiteral("Français"), 0);
    langues.setSelectedIndex(0);
    valeurSortieLogique.addItem(0, QStringLiteral("Close"), 0);
    valeurSortieLogique.addItem(1, QStringLiteral("Open"), 1);
    const services::Texts texts(translator, [&langues] { return langues.text(); });
    core::MultiUsb link(usb, state, clock, prompter);
    core::DeviceRequests requests(link, texts, clock);
    core::config::ConfigStore store(core::config::ProgramFolder(dir.path()), prompter,
                                    std::make_unique<core::config::testing::RenamingWriter>());
    store.setClock(clock);
    programming::ProgramStore programs(store);
    programming::Conditions held;
    vantrel::test::ScriptedFileDialogs fileDialogs;
    NoPrinter printer;

    Window w;
    programming::EditeurProgrammation editor(programming::ProgrammationServices{state, requests, store, programs,
                                                                                prompter, texts, langues,
                                                                                valeurSortieLogique, held, fileDialogs,
                                                                                printer, clock},
                                             w.controles(), programming::FenetreProgrammation{});
    w.listeConditions.onSelect = [&editor] { editor.listeConditionsClick(); };
    w.listeJours.onSelect = [&editor] { editor.listeJoursClick(); };
    w.valeurLogiqueDefaut.onSelect = [&editor] { editor.valeurLogiqueDefautClick(0); };
    w.sortiesOption.onClick = [&editor] { editor.sortiesClick(0); };
    w.valeurPeriode.onChange = [&editor] { editor.valeurPeriodeChange(); };
    w.valeurTemporisation.onChange = [&editor] { editor.valeurTemporisationChange(); };

    editor.ouverture();
    fileDialogs.openAnswers.push_back(programFile);
    editor.fichiers().lireProgClick();

    if (!store.load())
        std::abort(); // the import left a config.xml that does not load
    programming::Conditions inConfig;
    if (!programs.litConditions(inConfig, nullptr) || copies(inConfig) != copies(held))
        std::abort(); // the editor does not hold the program that config.xml holds

    editor.modifierConditionClick();
    editor.sortirProgrammationClick();
    programming::Conditions saved;
    if (!programs.litConditions(saved, nullptr) || saved.count() != held.count())
        std::abort(); // the program written is not the one read back
    programming::Conditions again;
    if (!programs.sauveConditions(saved) || !programs.litConditions(again, nullptr) || copies(again) != copies(saved))
        std::abort(); // writing a program read back changes it
    return 0;
}
