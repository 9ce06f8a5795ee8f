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

} // namespace

QString Traduction::traduction(const QString& language, const QString& text, const QString& defaultText)
{
    auto document = store_.load();
    if (!document) {
        return text;
    }

    const xml::UpperKey languageKey(language);
    pugi::xml_node messages;
    pugi::xml_node lang;
    for (pugi::xml_node section = xml::firstElement(document->root()); section && !lang;
         section = xml::nextElement(section)) {
        if (xml::nameIs(section.name(), "MESSAGES")) {
            messages = section;
            lang = xml::languageElement(section, languageKey);
        }
    }
    if (!lang) {
        return text; // a language the file does not hold: nothing to learn into
    }

    const QString key = xml::trimSpaces(text);
    const xml::UpperKey wanted(key);
    for (pugi::xml_node entry = xml::firstElement(lang); entry; entry = xml::nextElement(entry)) {
        const pugi::xml_node source = xml::firstElement(entry);
        if (source && wanted.matches(xml::textUtf8(source).c_str())) {
            return xml::text(xml::nextElement(source));
        }
    }

    // Learn the text: a copy of the language's first entry, or a minimal
    // entry shaped like the other languages' when it has none.
    const QString translation = defaultText.isEmpty() ? text : defaultText;
    const pugi::xml_node first = xml::firstElement(lang);
    pugi::xml_node learnt;
    if (first && xml::elementAt(first, 1)) {
        learnt = xml::appendElementCopy(lang, first);
    } else {
        learnt = appendMinimalEntry(lang, entryShape(messages));
    }
    const pugi::xml_node keyNode = xml::elementAt(learnt, 0);
    xml::setText(keyNode, key);
    xml::setText(xml::nextElement(keyNode), translation);
    store_.save(*document);
    return translation;
}

} // namespace vantrel::core::config
