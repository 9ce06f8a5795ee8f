#include "core/clock/DeviceClock.h"

#include "core/controls/TypedNumbers.h"
#include "core/dates/GestionDate.h"
#include "core/protocol/DeviceProtocol.h"
#include "core/protocol/EepromMap.h"
#include "core/requests/General.h"

#include <QLocale>

#include <array>
#include <cmath>

namespace vantrel::core {
namespace {

// Device clock years of two digits fall in 1930 to 2029.
constexpr int kPivotSiecle = 30;

QString deuxChiffres(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

QLocale localeSansSeparateur(QLocale locale)
{
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace

DeviceClock::DeviceClock(DeviceRequests& requests, services::Clock& clock, const services::RegionalSettings& region)
    : requests_(requests), clock_(clock), region_(region)
{
}

TrameRequete DeviceClock::trameMAH(const QDateTime& pc, std::uint8_t flagProgrammation)
{
    const QDate date = pc.date();
    const QTime time = pc.time();
    TrameRequete request{};
    request[0] = protocol::CMD_MAH;
    request[1] = date.dayOfWeek(); // Monday = 1 ... Sunday = 7
    request[2] = time.hour();
    request[3] = time.minute();
    request[4] = time.second();
    request[5] = date.day();
    request[6] = date.month();
    request[7] = ((date.year() % 100) + 100) % 100;
    request[8] = flagProgrammation;
    return request;
}

QDateTime DeviceClock::mah(std::uint8_t flagProgrammation)
{
    // One reading: every field belongs to the same second.
    const QDateTime pc = clock_.now();
    TrameReponse reply;
    (void)requests_.echange(trameMAH(pc, flagProgrammation), reply);
    return pc;
}

std::optional<QString> DeviceClock::litDateEtHeure()
{
    TrameRequete request{};
    request[0] = protocol::CMD_DATE_HEURE;
    TrameReponse reply;
    if (!requests_.echange(request, reply))
        return std::nullopt;

    const int jour = reply[1];
    const int mois = reply[2];
    const int annee = reply[3];
    const int heure = reply[4];
    const int minute = reply[5];
    const int seconde = reply[6];
    const QString texte = deuxChiffres(jour) + u'/' + deuxChiffres(mois) + u'/' + deuxChiffres(annee)
        + QStringLiteral(" - ") + deuxChiffres(heure) + u':' + deuxChiffres(minute) + u':' + deuxChiffres(seconde);

    if (annee <= 99) {
        const QDate date(annee < kPivotSiecle ? 2000 + annee : 1900 + annee, mois, jour);
        const QTime time(heure, minute, seconde);
        if (date.isValid() && time.isValid()) {
            const DeviceTime seconds = dateEnSecondes(date.startOfDay(Qt::UTC), time);
            if (seconds.ok())
                secondesAppareil_ = seconds.seconds;
        }
    }
    return texte;
}

std::optional<QString> DeviceClock::litValeurTimer()
{
    std::array<std::uint8_t, 4> octets{};
    bool ok = true;
    for (std::size_t i = 0; i < octets.size(); ++i) {
        const auto octet = requests_.litEEprom(protocol::EE_CORRECTION_HORLOGE + static_cast<int>(i));
        octets[i] = octet.value;
        ok = ok && octet.ok;
    }
    if (!ok)
        return std::nullopt;
    return QString::number(octetsEnLong(octets));
}

double DeviceClock::figureCorrection(double n)
{
    const double c = n == 0 ? 0 : 1 / n;
    if (c > 0)
        return (1 - c) * 32;
    if (c == -1)
        return 0;
    return 32 / (1 - std::fabs(c));
}

QString DeviceClock::texteCorrection(double figure, const QLocale& region)
{
    const QLocale locale = localeSansSeparateur(region);
    QString texte = locale.toString(std::fabs(figure), 'f', 4);
    if (texte.startsWith(locale.zeroDigit() + locale.decimalPoint()))
        texte.remove(0, locale.zeroDigit().size());
    if (figure < 0 && std::round(std::fabs(figure) * 10000) != 0)
        texte.prepend(locale.negativeSign());
    return texte;
}

DeriveTemps DeviceClock::calculeDeriveTemps(const QString& valeurHorloge0)
{
    const DeviceTime pc = dateEnSecondes(clock_.now());
    if (pc.ok())
        secondesPC_ = pc.seconds;

    const double retard = secondesPC_ - secondesAppareil_;
    double rapport = retard == 0 ? 0 : (secondesPC_ - secondesProgrammation_) / retard;
    if (rapport == 0)
        rapport = 0; // no "-0"

    const QLocale region = region_.locale();
    const auto correction = controls::typedNumber(valeurHorloge0, region); // typed: the user's formats first
    if (!correction)
        return {};
    return {localeSansSeparateur(region).toString(rapport, 'g', 15),
            texteCorrection(figureCorrection(*correction), region)};
}

} // namespace vantrel::core
