#include "programming/transfer/ProgramTransfer.h"

#include "core/clock/DeviceClock.h"
#include "core/link/LinkBytes.h"
#include "core/protocol/DeviceProtocol.h"
#include "core/requests/General.h"
#include "programming/editor/EtatDefaut.h"

#include <QLocale>

#include <cmath>
#include <utility>

namespace vantrel::programming {

namespace proto = vantrel::protocol;

namespace {

// A value that does not fit: of condition (0 for the output's default
// state), named nom.
RefusEnvoi refusValeur(int condition, const QString& nom, const QString& member, double value, const QString& rule,
                       const QString& valueText = QString())
{
    RefusEnvoi refusal;
    refusal.condition = condition;
    refusal.nom = nom;
    refusal.member = member;
    refusal.value = value;
    refusal.rule = rule;
    refusal.valueText = valueText;
    return refusal;
}

// Builds the requests of one condition, or says which of its values does
// not fit.
class ConditionEncoder {
public:
    ConditionEncoder(const Condition& c, int position) : c_(c), position_(position) { }

    // A member that goes into one request byte unchanged.
    int byte(std::int16_t value, const char* member)
    {
        if (!refusal_ && (value < 0 || value > 255))
            refusal_ = refusValeur(position_, c_.nom, QString::fromLatin1(member), static_cast<double>(value),
                                   QStringLiteral("it must lie in 0 to 255"));
        return value;
    }

    // The state of a condition whose value is an output state.
    int state()
    {
        // A fraction is no state: it is refused, never rounded to one.
        if (!refusal_ && c_.valeur != 0 && c_.valeur != 1)
            refusal_ = refusValeur(position_, c_.nom, QStringLiteral("state"), c_.valeur,
                                   QStringLiteral("it must be 0 (Close) or 1 (Open)"));
        return core::poidsFaible(c_.valeur);
    }

    void append(std::vector<core::TrameRequete>& out)
    {
        const bool cycle = c_.jour == JOUR_CYCLE;
        core::TrameRequete condition{};
        condition[0] = proto::CMD_CONDITION;
        condition[1] = byte(c_.sortie, "output");
        condition[2] = position_ - 1;
        condition[3] = c_.format == 0 ? state() : 0;
        // The delay is the one value of the transfer sent high byte first.
        condition[8] = core::poidsFort(c_.temporisation);
        condition[9] = core::poidsFaible(c_.temporisation);
        condition[10] = byte(c_.jour, "day code");
        out.push_back(condition);

        if (c_.jour != JOUR_AUCUN && !cycle) {
            core::TrameRequete debut{};
            debut[0] = proto::CMD_HORAIRE;
            debut[1] = proto::HORAIRE_DEBUT;
            debut[2] = condition[10];
            debut[3] = byte(c_.heure, "hour");
            debut[4] = byte(c_.minute, "minute");
            debut[5] = byte(c_.seconde, "second");
            out.push_back(debut);
        }
        if (c_.jour == JOUR_PLAGE) {
            core::TrameRequete fin{};
            fin[0] = proto::CMD_HORAIRE;
            fin[1] = proto::HORAIRE_FIN;
            fin[2] = byte(c_.plageFinJour, "end day code");
            fin[3] = byte(c_.plageFinHeure, "end hour");
            fin[4] = byte(c_.plageFinMinute, "end minute");
            fin[5] = byte(c_.plageFinSeconde, "end second");
            out.push_back(fin);
        }
        if (cycle) {
            core::TrameRequete periode{};
            periode[0] = proto::CMD_HORAIRE;
            periode[1] = proto::HORAIRE_CYCLE;
            periode[2] = byte(c_.plageFinMinute, "start day");
            periode[3] = byte(c_.plageFinHeure, "start month");
            periode[4] = byte(c_.heure, "hour");
            periode[5] = byte(c_.minute, "minute");
            periode[6] = byte(c_.seconde, "period in days");
            out.push_back(periode);
        }
    }

    [[nodiscard]] const std::optional<RefusEnvoi>& refusal() const { return refusal_; }

private:
    const Condition& c_;
    int position_;
    std::optional<RefusEnvoi> refusal_;
};

} // namespace

int conditionsQuiTiennent(const Conditions& program)
{
    // A day code that no byte holds counts as a day, whose requests the
    // transfer would build for it; such a condition is refused anyway.
    std::vector<std::int16_t> jours;
    jours.reserve(static_cast<std::size_t>(program.count()));
    for (const auto& condition : program)
        jours.push_back(condition->jour);
    return static_cast<int>(proto::conditionsQuiTiennent(jours));
}

std::variant<std::vector<core::TrameRequete>, RefusEnvoi> programRequests(const Conditions& program, int defaultState)
{
    if (defaultState != 0 && defaultState != 1)
        return refusValeur(0, QString(), QStringLiteral("default state"), static_cast<double>(defaultState),
                           QStringLiteral("it must be 0 (Close) or 1 (Open)"));
    // The device would store the conditions that fit and refuse the next
    // one: a program that does not fit is refused whole, before anything
    // is sent.
    if (const int tiennent = conditionsQuiTiennent(program); tiennent < program.count()) {
        RefusEnvoi refusal;
        refusal.tropLong = RefusEnvoi::TropLong{program.count(), tiennent};
        return refusal;
    }

    std::vector<core::TrameRequete> requests;
    core::TrameRequete start{};
    start[0] = proto::CMD_DEBUT_PROGRAMME;
    start[2] = defaultState;
    requests.push_back(start);

    int position = 0;
    for (const auto& condition : program) {
        ConditionEncoder encoder(*condition, ++position);
        encoder.append(requests);
        if (encoder.refusal())
            return *encoder.refusal();
    }
    return requests;
}

ProgramTransfer::ProgramTransfer(core::DeviceRequests& requests, ClockRequest mah, ProgramStore& store,
                                 services::Prompter& prompter, services::Texts texts,
                                 const core::config::ListControl& listeLangues, std::function<void()> activeEcrire,
                                 const services::RegionalSettings& region)
    : requests_(requests), mah_(std::move(mah)), store_(store), prompter_(prompter), texts_(std::move(texts)),
      listeLangues_(listeLangues), activeEcrire_(std::move(activeEcrire)), region_(region)
{
}

bool ProgramTransfer::lastExchangeFailed() const
{
    const core::ConnectionState& state = requests_.state();
    return state.timeOut || state.crcError;
}

void ProgramTransfer::showRefusal(const RefusEnvoi& refusal)
{
    QLocale locale = region_.locale();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString value = refusal.valueText.isEmpty() ? locale.toString(refusal.value, 'g', 15) : refusal.valueText;
    QString text;
    if (refusal.tropLong) {
        text = texts_(QStringLiteral("The program cannot be sent: it has %1 conditions, and the device has room for "
                                     "only the first %2 of them."))
                   .arg(QString::number(refusal.tropLong->conditions), QString::number(refusal.tropLong->tiennent));
    } else if (refusal.condition == 0) {
        text = texts_(QStringLiteral("The program cannot be sent: the %1 of the output is %2, and %3."))
                   .arg(texts_(refusal.member), value, texts_(refusal.rule));
    } else {
        text = texts_(QStringLiteral("The program cannot be sent: condition %1 (%2) has %3 %4, and %5."))
                   .arg(QString::number(refusal.condition), refusal.nom, texts_(refusal.member), value,
                        texts_(refusal.rule));
    }
    text += u' ' + texts_(QStringLiteral("Nothing was sent to the device."));
    prompter_.message(text, QString(), services::MessageButtons::Ok, services::MessageIcon::Exclamation);
}

ResultatEnvoi ProgramTransfer::envoiConditions(const Conditions& program)
{
    const core::BusyScope busy(requests_.state());

    // The default state is kept under the first language of the list,
    // whatever the current one.
    const EtatDefautSortie etat = etatDefautPremiereLangue(store_, listeLangues_, 0);
    if (etat.origine == EtatDefautSortie::Origine::ConfigNonChargee) {
        prompter_.message(texts_(QStringLiteral(
                              "The program cannot be sent: the default state of the output could not be read from "
                              "config.xml."))
                              + u' ' + texts_(QStringLiteral("Nothing was sent to the device.")),
                          QString(), services::MessageButtons::Ok, services::MessageIcon::Exclamation);
        activeEcrire_();
        return ResultatEnvoi::Refuse;
    }
    if (!etat.etat()) {
        showRefusal(refusValeur(0, QString(), QStringLiteral("default state"), etat.valeur.value_or(0),
                                QStringLiteral("it must be 0 (Close) or 1 (Open)"),
                                etat.valeur ? QString() : etat.texte));
        activeEcrire_();
        return ResultatEnvoi::Refuse;
    }
    const auto built = programRequests(program, *etat.etat());
    if (const auto* refusal = std::get_if<RefusEnvoi>(&built)) {
        showRefusal(*refusal);
        activeEcrire_();
        return ResultatEnvoi::Refuse;
    }

    if (prompter_.message(texts_(QStringLiteral("Les anciennes valeurs seront écrasées")), QString(),
                          services::MessageButtons::OkCancel, services::MessageIcon::None)
        == services::MessageResult::Cancel) {
        activeEcrire_();
        return ResultatEnvoi::Annule;
    }
    if (requests_.state().timeOut)
        return ResultatEnvoi::NonConnecte;

    mah_(core::kFlagTransfertProgramme);
    if (lastExchangeFailed())
        return ResultatEnvoi::EchecExchange;
    core::TrameReponse reply;
    for (const core::TrameRequete& request : std::get<std::vector<core::TrameRequete>>(built)) {
        if (!requests_.echange(request, reply))
            return ResultatEnvoi::EchecExchange;
    }
    return ResultatEnvoi::Envoye;
}

} // namespace vantrel::programming
