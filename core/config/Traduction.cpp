#include "core/config/Traduction.h"

#include "core/config/XmlNodes.h"

namespace vantrel::core::config {

namespace {

// The names of the entries that the shipped config.xml uses, for a
// language whose shape nothing else in the file shows.
const char* const kEntryName = "MESSAGE";
const char* const kKeyName = "CLE";
const char* const kTranslationName = "TEXTE";

// The first entry of any language of messages that has a key and a
// translation child: the shape of a new language's first entry.
pugi::xml_node entryShape(const pugi::xml_node& messages)
{
    for (pugi::xml_node lang = xml::firstElement(messages); lang; lang = xml::nextElement(lang)) {
        const pugi::xml_node entry = xml::firstElement(lang);
        if (entry && xml::elementAt(entry, 1)) {
            return entry;
        }
    }
    return {};
}

// Appends to language an entry with a key child and a translation child
// named like those of shape (or like the shipped file's), nothing else.
pugi::xml_node appendMinimalEntry(pugi::xml_node language, const pugi::xml_node& shape)
{
    pugi::xml_node entry = language.append_child(shape ? shape.name() : kEntryName);
    entry.append_child(shape ? xml::elementAt(shape, 0).name() : kKeyName);
    entry.append_child(shape ? xml::elementAt(shape, 1).name() : kTranslationName);
    return entry;
}

struct Found {
    pugi::xml_node messages; // the MESSAGES section that holds the language (else the last one)
    pugi::xml_node language;
};

// The language element of language in the MESSAGES sections of document.
Found languageOf(const XmlDocument& document, const xml::UpperKey& language)
{
    Found found;
    for (pugi::xml_node section = xml::firstElement(document.root()); section && !found.language;
         section = xml::nextElement(section)) {
        if (xml::nameIs(section.name(), "MESSAGES")) {
            found.messages = section;
            found.language = xml::languageElement(section, language);
        }
    }
    return found;
}

// The entry of lang whose key matches wanted, or a null node.
pugi::xml_node entryOf(const pugi::xml_node& lang, const xml::UpperKey& wanted)
{
    for (pugi::xml_node entry = xml::firstElement(lang); entry; entry = xml::nextElement(entry)) {
        const pugi::xml_node source = xml::firstElement(entry);
        if (source && wanted.matches(xml::textUtf8(source).c_str())) {
            return entry;
        }
    }
    return {};
}

// Learns key with its translation in lang: a copy of the language's first
// entry, or a minimal entry shaped like the other languages' when it has
// none.
void learn(const Found& found, const QString& key, const QString& translation)
{
    const pugi::xml_node first = xml::firstElement(found.language);
    pugi::xml_node learnt;
    if (first && xml::elementAt(first, 1)) {
        learnt = xml::appendElementCopy(found.language, first);
    } else {
        learnt = appendMinimalEntry(found.language, entryShape(found.messages));
    }
    const pugi::xml_node keyNode = xml::elementAt(learnt, 0);
    xml::setText(keyNode, key);
    xml::setText(xml::nextElement(keyNode), translation);
}

} // namespace

std::optional<QString> translationIn(const XmlDocument& document, const QString& language, const QString& text)
{
    const pugi::xml_node lang = languageOf(document, xml::UpperKey(language)).language;
    if (!lang) {
        return std::nullopt;
    }
    if (const pugi::xml_node entry = entryOf(lang, xml::UpperKey(xml::trimSpaces(text)))) {
        return xml::text(xml::elementAt(entry, 1));
    }
    return std::nullopt;
}

QString Traduction::traduction(const QString& language, const QString& text, const QString& defaultText)
{
    // A lookup that finds its text reads the file and writes nothing, so
    // it takes no lock.
    const auto document = store_.read();
    if (!document) {
        return text;
    }
    const xml::UpperKey languageKey(language);
    const pugi::xml_node lang = languageOf(*document, languageKey).language;
    if (!lang) {
        return text; // a language the file does not hold: nothing to learn into
    }
    const QString key = xml::trimSpaces(text);
    const xml::UpperKey wanted(key);
    if (const pugi::xml_node entry = entryOf(lang, wanted)) {
        return xml::text(xml::elementAt(entry, 1));
    }

    // Learning is a change of the file: under its lock, on the file as it
    // is then. Another program may have learnt the text meanwhile, or
    // removed the language.
    QString result = defaultText.isEmpty() ? text : defaultText;
    if (!store_.mayLearn()) {
        return result;
    }
    store_.change(QString(), [&](XmlDocument& current) {
        const Found found = languageOf(current, languageKey);
        if (!found.language) {
            result = text;
            return false;
        }
        if (const pugi::xml_node entry = entryOf(found.language, wanted)) {
            result = xml::text(xml::elementAt(entry, 1));
            return false;
        }
        learn(found, key, result);
        return true;
    });
    return result;
}

} // namespace vantrel::core::config
