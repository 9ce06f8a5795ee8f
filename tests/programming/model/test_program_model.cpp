// The output program in memory: a condition's input slots, and the
// collection's positions, copies and shared elements.

#include "programming/model/Conditions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace vantrel::programming {
namespace {

Condition named(const char* name)
{
    Condition c;
    c.nom = QString::fromLatin1(name);
    return c;
}

// Joins the names in position order with no separator, so with one-letter names a single
// comparison checks the order and the count together: A, B and C give "ABC".
std::string names(const Conditions& program)
{
    std::string text;
    for (const auto& c : program)
        text += c->nom.toStdString();
    return text;
}

TEST(ConditionTest, ANewConditionIsEmptyEverywhere)
{
    const Condition c;
    EXPECT_TRUE(c.nom.isEmpty() && c.commentaire.isEmpty() && c.consigne.isEmpty());
    EXPECT_EQ(c.valeur, 0);
    EXPECT_EQ(c.jour, 0);
    EXPECT_FALSE(c.regulation || c.derivee || c.integrale);
    for (int slot = 0; slot < Condition::kSlots; ++slot) {
        EXPECT_EQ(c.numero(slot), 0);
        EXPECT_EQ(c.valeur2(slot), 0);
    }
}

TEST(ConditionTest, SlotsOutsideZeroToEightAreNotThere)
{
    Condition c;
    // -1 and 9 are the nearest values outside the slots 0 to 8. The setters ignore both without
    // throwing, which is why the whole condition can be compared with a new one afterwards.
    for (int slot : {-1, 9}) {
        c.setNumero(slot, 5);
        c.setOperateur(slot, 5);
        c.setTempo(slot, 5);
        c.setValeur1(slot, 5);
        c.setValeur2(slot, 5);
    }
    EXPECT_EQ(c, Condition()) << "writes outside the slots change nothing";
    // Reading is not uniform: numero, operateur and valeur2 throw for a slot outside the range,
    // while tempo and valeur1 answer 0. Code that relies on either behaviour breaks if the getters
    // are made alike.
    EXPECT_THROW((void)c.numero(9), std::out_of_range);
    EXPECT_THROW((void)c.operateur(-1), std::out_of_range);
    EXPECT_THROW((void)c.valeur2(9), std::out_of_range);
    EXPECT_EQ(c.tempo(9), 0);
    EXPECT_EQ(c.valeur1(-1), 0);

    c.setNumero(8, 5);
    EXPECT_EQ(c.numero(8), 5);
}

TEST(ConditionsTest, AddPlacesTheCopyByPosition)
{
    // before is the position handed to add(), counted from 1. With "ABC" and 3 the new element
    // goes in front of C and gives "ABXC"; 0, 4 and 9 name no element to go in front of, so X
    // lands at the end.
    struct Case {
        const char* start;
        std::int16_t before;
        const char* expected;
    };
    const Case cases[] = {
        {"", 1, "X"},      // 1 on an empty collection appends
        {"", -1, "X"},     // so does a negative position there
        {"ABC", 0, "ABCX"},
        {"ABC", 4, "ABCX"}, // count + 1 appends
        {"ABC", 9, "ABCX"},
        {"ABC", 1, "XABC"},
        {"ABC", 3, "ABXC"}, // count: just before the last one
    };
    for (const Case& c : cases) {
        Conditions program;
        for (const char* p = c.start; *p != '\0'; ++p)
            program.add(named(std::string(1, *p).c_str()));
        program.add(named("X"), c.before);
        EXPECT_EQ(names(program), c.expected) << c.start << " before " << c.before;
    }

    Conditions program;
    program.add(named("A"));
    // The same -1 that appends to an empty collection is refused once there is an element, and the
    // check must come before anything is stored.
    EXPECT_THROW(program.add(named("X"), -1), std::invalid_argument);
    EXPECT_EQ(names(program), "A") << "a refused position stores nothing";
}

TEST(ConditionsTest, AddStoresACopyWithoutSlotEight)
{
    Condition c = named("A");
    // The loop fills slot 8 too, and numero is slot + 1 so that a shifted copy would show: slot 7
    // must come back as 8, and the 9 in slot 8 must come back as 0.
    for (int slot = 0; slot < Condition::kSlots; ++slot) {
        c.setNumero(slot, static_cast<std::uint8_t>(slot + 1));
        c.setOperateur(slot, 7);
        c.setTempo(slot, 300);
        c.setValeur1(slot, 1.5);
        c.setValeur2(slot, -2.25);
    }
    c.derivee = true;
    c.actionIntegrale = QStringLiteral("x");
    Conditions program;
    const auto stored = program.add(c);

    EXPECT_EQ(stored->numero(7), 8);
    EXPECT_EQ(stored->valeur2(7), -2.25);
    EXPECT_TRUE(stored->derivee);
    EXPECT_EQ(stored->actionIntegrale, QStringLiteral("x"));
    EXPECT_EQ(stored->numero(8), 0);
    EXPECT_EQ(stored->operateur(8), 0);
    EXPECT_EQ(stored->tempo(8), 0);
    EXPECT_EQ(stored->valeur1(8), 0);
    EXPECT_EQ(stored->valeur2(8), 0);
    EXPECT_EQ(c.numero(8), 9) << "the condition given is left as it was";

    // Two kinds of ownership meet here: add() copies what it is given, but the pointer it returns
    // and the one from item() lead to the same element, so a change through one is seen through
    // the other.
    c.nom = QStringLiteral("changed");
    EXPECT_EQ(program.item(1)->nom, QStringLiteral("A")) << "changing the original leaves the copy";
    program.item(1)->nom = QStringLiteral("B");
    EXPECT_EQ(stored->nom, QStringLiteral("B")) << "item() is the stored element itself";
}

TEST(ConditionsTest, RemovedElementsStayUsableAndCanComeBack)
{
    Conditions program;
    for (const char* name : {"A", "B", "C"})
        program.add(named(name));
    // The pointer keeps the element alive after remove(), while the positions behind it move down
    // by one: B goes from 2 to 1.
    const auto a = program.item(1);
    program.remove(1);
    EXPECT_EQ(names(program), "BC");
    EXPECT_EQ(program.item(1)->nom, QStringLiteral("B"));

    a->nom = QStringLiteral("D");
    program.add(*a, 1);
    EXPECT_EQ(names(program), "DBC");

    // With three elements the valid positions are 1 to 3, so 0 and 4 are the first ones refused on
    // either side. The refused remove() leaves the count at 3.
    EXPECT_THROW((void)program.item(0), std::out_of_range);
    EXPECT_THROW((void)program.item(4), std::out_of_range);
    EXPECT_THROW(program.remove(4), std::out_of_range);
    EXPECT_EQ(program.count(), 3);
}

} // namespace
} // namespace vantrel::programming
