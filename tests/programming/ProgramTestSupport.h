#pragma once

// What the output-program tests share: conditions printed member by member
// in failure messages, and texts printed as text.

#include "programming/model/Condition.h"

#include <QLocale>
#include <QString>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QLocale& locale, std::ostream* os) { *os << locale.name().toStdString(); }
QT_END_NAMESPACE

namespace vantrel::programming {

inline void PrintTo(const Condition& c, std::ostream* os)
{
    *os << "{nom " << c.nom.toStdString() << ", sortie " << c.sortie << ", rang " << c.rang << ", format "
        << c.format << ", valeur " << c.valeur << ", temporisation " << c.temporisation << ", offset " << c.offset
        << ", jour " << c.jour << ", " << c.heure << ":" << c.minute << ":" << c.seconde << ", fin " << c.plageFinJour
        << " " << c.plageFinHeure << ":" << c.plageFinMinute << ":" << c.plageFinSeconde << ", recopieEntree "
        << c.recopieEntree << ", regulation " << c.regulation << ", consigne " << c.consigne.toStdString()
        << ", entreeConsigne " << c.entreeConsigne << ", derivee " << c.derivee << ", integrale " << c.integrale
        << ", commentaire \"" << c.commentaire.toStdString() << "\", slots";
    for (int slot = 0; slot < Condition::kSlots; ++slot)
        *os << " [" << int(c.numero(slot)) << " " << int(c.operateur(slot)) << " " << c.tempo(slot) << " "
            << c.valeur1(slot) << " " << c.valeur2(slot) << "]";
    *os << "}";
}

} // namespace vantrel::programming
