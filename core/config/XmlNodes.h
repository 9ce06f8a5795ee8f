#pragma once

// How the program walks config.xml: element children in document order,
// the text of an element, names and values compared in upper case, and
// inserting or removing an element while keeping the file's indentation.
// Shared by the configuration store, the translation and the program
// storage.

#include <QString>

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace vantrel::core::config::xml {

// The first element child of parent, and the element after node.
[[nodiscard]] pugi::xml_node firstElement(const pugi::xml_node& parent);
[[nodiscard]] pugi::xml_node nextElement(const pugi::xml_node& node);

// The element child of parent at index (0 = first element), or a null node.
[[nodiscard]] pugi::xml_node elementAt(const pugi::xml_node& parent, std::size_t index);

// The text that an element holds: all text inside it, in document order.
[[nodiscard]] std::string textUtf8(const pugi::xml_node& element);
[[nodiscard]] QString text(const pugi::xml_node& element);

// Makes value the only content of element (its attributes stay).
void setText(pugi::xml_node element, const QString& value);

// A text to compare with others in upper case. Names and keys are mostly
// ASCII, which is compared without building strings; other texts are
// upper-cased with Unicode rules.
class UpperKey {
public:
    explicit UpperKey(const QString& text);

    [[nodiscard]] bool matches(const char* utf8) const;
    [[nodiscard]] bool matches(const QString& other) const { return other.toUpper() == upper_; }

private:
    QString upper_;
    std::string upperAscii_; // upper_ as bytes, when it is all ASCII
    bool ascii_ = false;
};

// True when name equals expected (ASCII upper case) in any letter case.
[[nodiscard]] bool nameIs(const char* name, std::string_view expectedUpper);

// The first element child of parent whose name is nameUpper in any letter
// case (a section such as MESSAGES or LISTES).
[[nodiscard]] pugi::xml_node sectionIgnoringCase(const pugi::xml_node& parent, std::string_view nameUpper);

// The first element child of section that carries an attribute named NOM
// (in any letter case) whose value matches language in upper case.
[[nodiscard]] pugi::xml_node languageElement(const pugi::xml_node& section, const UpperKey& language);

// Removes leading and trailing blanks (spaces only), as the lookups do.
[[nodiscard]] QString trimSpaces(const QString& text);

// Appends a copy of source as the last element of parent, indented like
// parent's last element; returns the copy.
pugi::xml_node appendElementCopy(pugi::xml_node parent, const pugi::xml_node& source);

// Removes element from parent together with the indentation before it.
void removeElement(pugi::xml_node parent, const pugi::xml_node& element);

} // namespace vantrel::core::config::xml
