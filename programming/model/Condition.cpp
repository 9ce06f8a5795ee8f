#include "programming/model/Condition.h"

#include <stdexcept>
#include <string>

namespace vantrel::programming {
namespace {

bool isSlot(int index) { return index >= 0 && index < Condition::kSlots; }

std::size_t slotOrThrow(int index, const char* member)
{
    if (!isSlot(index))
        throw std::out_of_range(std::string(member) + ": input slot " + std::to_string(index) + " is outside 0 to 8");
    return static_cast<std::size_t>(index);
}

template <class T, class V>
void setSlot(std::array<T, Condition::kSlots>& values, int index, V value)
{
    if (isSlot(index))
        values[static_cast<std::size_t>(index)] = value;
}

} // namespace

std::uint8_t Condition::numero(int index) const { return numero_[slotOrThrow(index, "Numero")]; }
void Condition::setNumero(int index, std::uint8_t value) { setSlot(numero_, index, value); }

std::uint8_t Condition::operateur(int index) const { return operateur_[slotOrThrow(index, "Operateur")]; }
void Condition::setOperateur(int index, std::uint8_t value) { setSlot(operateur_, index, value); }

std::int16_t Condition::tempo(int index) const { return isSlot(index) ? tempo_[static_cast<std::size_t>(index)] : 0; }
void Condition::setTempo(int index, std::int16_t value) { setSlot(tempo_, index, value); }

double Condition::valeur1(int index) const { return isSlot(index) ? valeur1_[static_cast<std::size_t>(index)] : 0; }
void Condition::setValeur1(int index, double value) { setSlot(valeur1_, index, value); }

double Condition::valeur2(int index) const { return valeur2_[slotOrThrow(index, "Valeur2")]; }
void Condition::setValeur2(int index, double value) { setSlot(valeur2_, index, value); }

} // namespace vantrel::programming
