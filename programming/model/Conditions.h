#pragma once

// The output program: an ordered collection of conditions, numbered from 1
// to count(), without keys and without a limit of its own.
//
// The collection and its callers hold the elements jointly: add() stores a
// copy of the condition it is given and returns that stored element, item()
// returns the stored element itself (a change made through it changes the
// program), and a caller that still holds an element after remove() may go
// on using it, and add it again.
//
// The program of the application is one Conditions object held by the
// main window; the editor replaces it, the transfer and the printout read
// it. It cannot be copied, so two holders never share elements by mistake.

#include "programming/model/Condition.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vantrel::programming {

class Conditions {
public:
    using Element = std::shared_ptr<Condition>;
    using const_iterator = std::vector<Element>::const_iterator;

    Conditions() = default;
    Conditions(Conditions&&) noexcept = default;
    Conditions& operator=(Conditions&&) noexcept = default;
    Conditions(const Conditions&) = delete;
    Conditions& operator=(const Conditions&) = delete;

    // Stores a copy of cond (its 32 members and input slots 0 to 7; slot 8
    // of the copy is 0) before position before, counted from 1: when before
    // is not 0, the collection is not empty and before is at most count(),
    // the copy takes that position and the elements from there on move up
    // by one; otherwise it is appended. Returns the stored copy. A negative
    // before on a non-empty collection throws std::invalid_argument and
    // stores nothing.
    Element add(const Condition& cond, std::int16_t before = 0);

    // The stored element at position index (1 to count()); throws
    // std::out_of_range outside.
    [[nodiscard]] Element item(std::int32_t index) const;

    [[nodiscard]] std::int32_t count() const { return static_cast<std::int32_t>(elements_.size()); }
    [[nodiscard]] bool empty() const { return elements_.empty(); }

    // Takes the element at position index (1 to count()) out; the ones after
    // it move down by one. Throws std::out_of_range outside, changing nothing.
    void remove(std::int32_t index);

    // The elements in position order.
    [[nodiscard]] const_iterator begin() const { return elements_.begin(); }
    [[nodiscard]] const_iterator end() const { return elements_.end(); }

private:
    std::vector<Element> elements_;
};

} // namespace vantrel::programming
