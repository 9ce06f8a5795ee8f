#include "programming/model/Conditions.h"

#include <stdexcept>
#include <string>

namespace vantrel::programming {
namespace {

// cond with its input slot 8 back at 0: slot 8 is neither stored nor copied.
Condition storedCopy(const Condition& cond)
{
    Condition copy = cond;
    const int last = Condition::kSlots - 1;
    copy.setNumero(last, 0);
    copy.setOperateur(last, 0);
    copy.setTempo(last, 0);
    copy.setValeur1(last, 0);
    copy.setValeur2(last, 0);
    return copy;
}

} // namespace

Conditions::Element Conditions::add(const Condition& cond, std::int16_t before)
{
    if (before < 0 && !elements_.empty())
        throw std::invalid_argument("Conditions::add: position " + std::to_string(before) + " is not valid");
    auto element = std::make_shared<Condition>(storedCopy(cond));
    if (before != 0 && !elements_.empty() && before <= count())
        elements_.insert(elements_.begin() + (before - 1), element);
    else
        elements_.push_back(element);
    return element;
}

Conditions::Element Conditions::item(std::int32_t index) const
{
    if (index < 1 || index > count())
        throw std::out_of_range("Conditions::item: position " + std::to_string(index) + " is outside 1 to "
                                + std::to_string(count()));
    return elements_[static_cast<std::size_t>(index - 1)];
}

void Conditions::remove(std::int32_t index)
{
    if (index < 1 || index > count())
        throw std::out_of_range("Conditions::remove: position " + std::to_string(index) + " is outside 1 to "
                                + std::to_string(count()));
    elements_.erase(elements_.begin() + (index - 1));
}

} // namespace vantrel::programming
