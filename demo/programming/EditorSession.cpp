#include "demo/programming/EditorSession.h"

#include <stdexcept>

namespace vantrel::demo {

namespace {

core::config::ProgramFolder folderOf(const ConfigCopy& config)
{
    if (!config.ok())
        throw std::runtime_error(config.error().toStdString());
    return core::config::ProgramFolder(config.folder());
}

} // namespace

EditorSession::EditorSession(const programming::Conditions& program) : store_(folderOf(config_), prompter_)
{
    if (!programs_.sauveConditions(program)
        || !store_.ecritConfiguration(QStringLiteral("NomProgramme"), QStringLiteral("site.prg")))
        throw std::runtime_error("the program could not be stored in config.xml");
    std::string error;
    simulator_ = sim::Simulator::create(deviceTime_, {vantrelDevice(1, 90601234, 900)}, {}, error);
    if (!simulator_)
        throw std::runtime_error(error);
    usb_ = std::make_unique<sim::InProcessUsb>(*simulator_);
    langues_.addItem(0, QStringLiteral("English"), 0);
    langues_.addItem(1, QStringLiteral("Français"), 0);
    link_ = std::make_unique<core::MultiUsb>(*usb_, state_, clock_, prompter_);
    requests_ = std::make_unique<core::DeviceRequests>(*link_, services::Texts(traduction_, [this] { return langues_.text(); }),
                                                       clock_);
    chooseLanguage(0);
}

void EditorSession::chooseLanguage(int index)
{
    langues_.setSelectedIndex(index);
    const services::Texts texts(traduction_, [this] { return langues_.text(); });
    valeurSortieLogique_.clear();
    valeurSortieLogique_.addItem(0, texts(QStringLiteral("Close")), 0);
    valeurSortieLogique_.addItem(1, texts(QStringLiteral("Open")), 1);
}

programming::ProgrammationServices EditorSession::services(programming::Imprimante& imprimante)
{
    return programming::ProgrammationServices{state_,
                                              *requests_,
                                              store_,
                                              programs_,
                                              prompter_,
                                              services::Texts(traduction_, [this] { return langues_.text(); }),
                                              langues_,
                                              valeurSortieLogique_,
                                              conditions_,
                                              fileDialogs_,
                                              imprimante,
                                              clock_};
}

} // namespace vantrel::demo
