#pragma once

// What the output-program tests share: conditions printed member by member
// in failure messages, and Qt's values as tests/support/QtPrinters.h prints
// them.

#include "programming/model/Condition.h"
#include "tests/support/QtPrinters.h"

#include <ostream>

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
