#include "programming/storage/ProgramStore.h"

#include "core/config/TextValues.h"
#include "core/config/XmlNodes.h"

#include <QHash>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::programming {

namespace xml = core::config::xml;
using core::config::booleanValue;
using core::config::leadingNumber;
using core::config::wholeNumber;

namespace {

const char* const kSectionUpper = "CONDITIONS";
const char* const kElementName = "Condition";
const QString kMaster = QStringLiteral("MASTER");

// --- The forms of the attributes, as written and as read ------------------

std::optional<std::int16_t> readInteger(QStringView text)
{
    const auto value = wholeNumber(text);
    if (!value || *value < std::numeric_limits<std::int16_t>::min()
        || *value > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(*value);
}

std::optional<std::uint8_t> readByte(QStringView text)
{
    const auto value = wholeNumber(text);
    if (!value || *value < 0 || *value > 255)
        return std::nullopt;
    return static_cast<std::uint8_t>(*value);
}

QString flagText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// One attribute: its name, how a condition's member is written into it,
// and how its text is read back into the member (a text that does not
// read in its form leaves the member as it is).
struct Attribute {
    QString name;
    std::function<QString(const Condition&)> write;
    std::function<void(Condition&, QStringView)> read;
};

Attribute textAttribute(const char* name, QString Condition::*member)
{
    return {QString::fromLatin1(name), [member](const Condition& c) { return xmlSafeText(c.*member); },
            [member](Condition& c, QStringView text) { c.*member = text.toString(); }};
}

Attribute integerAttribute(const char* name, std::int16_t Condition::*member)
{
    return {QString::fromLatin1(name), [member](const Condition& c) { return QString::number(c.*member); },
            [member](Condition& c, QStringView text) {
                if (const auto value = readInteger(text))
                    c.*member = *value;
            }};
}

Attribute numberAttribute(const char* name, double Condition::*member)
{
    return {QString::fromLatin1(name), [member](const Condition& c) { return numberText(c.*member); },
            [member](Condition& c, QStringView text) { c.*member = leadingNumber(text); }};
}

Attribute flagAttribute(const char* name, bool Condition::*member)
{
    return {QString::fromLatin1(name), [member](const Condition& c) { return flagText(c.*member); },
            [member](Condition& c, QStringView text) {
                if (const auto value = booleanValue(text))
                    c.*member = *value;
            }};
}

// The attributes in the order they are written.
std::vector<Attribute> makeAttributes()
{
    std::vector<Attribute> a;
    a.push_back(textAttribute("NOM", &Condition::nom));
    a.push_back({QStringLiteral("TAG"), [](const Condition&) { return QString(); }, [](Condition&, QStringView) {}});
    a.push_back(integerAttribute("SORTIE", &Condition::sortie));
    a.push_back(integerAttribute("RANG", &Condition::rang));
    a.push_back(integerAttribute("FORMAT", &Condition::format));
    a.push_back(numberAttribute("VALEUR", &Condition::valeur));
    a.push_back(integerAttribute("TEMPORISATION", &Condition::temporisation));
    a.push_back(numberAttribute("OFFSET", &Condition::offset));
    a.push_back(integerAttribute("JOUR", &Condition::jour));
    a.push_back(integerAttribute("HEURE", &Condition::heure));
    a.push_back(integerAttribute("MINUTE", &Condition::minute));
    a.push_back(integerAttribute("SECONDE", &Condition::seconde));
    a.push_back(integerAttribute("JOURFIN", &Condition::plageFinJour));
    a.push_back(integerAttribute("HEUREFIN", &Condition::plageFinHeure));
    a.push_back(integerAttribute("MINUTEFIN", &Condition::plageFinMinute));
    a.push_back(integerAttribute("SECONDEFIN", &Condition::plageFinSeconde));
    a.push_back(integerAttribute("RECOPIEENTREE", &Condition::recopieEntree));
    for (int slot = 0; slot < Condition::kStoredSlots; ++slot)
        a.push_back({QStringLiteral("NUMERO%1").arg(slot),
                     [slot](const Condition& c) { return QString::number(c.numero(slot)); },
                     [slot](Condition& c, QStringView text) {
                         if (const auto value = readByte(text))
                             c.setNumero(slot, *value);
                     }});
    for (int slot = 0; slot < Condition::kStoredSlots; ++slot)
        a.push_back({QStringLiteral("OPERATEUR%1").arg(slot),
                     [slot](const Condition& c) { return QString::number(c.operateur(slot)); },
                     [slot](Condition& c, QStringView text) {
                         if (const auto value = readByte(text))
                             c.setOperateur(slot, *value);
                     }});
    for (int slot = 0; slot < Condition::kStoredSlots; ++slot)
        a.push_back({QStringLiteral("TEMPORISATION%1").arg(slot),
                     [slot](const Condition& c) { return QString::number(c.tempo(slot)); },
                     [slot](Condition& c, QStringView text) {
                         if (const auto value = readInteger(text))
                             c.setTempo(slot, *value);
                     }});
    for (int slot = 0; slot < Condition::kStoredSlots; ++slot)
        a.push_back({QStringLiteral("VALEUR1%1").arg(slot),
                     [slot](const Condition& c) { return numberText(c.valeur1(slot)); },
                     [slot](Condition& c, QStringView text) { c.setValeur1(slot, leadingNumber(text)); }});
    for (int slot = 0; slot < Condition::kStoredSlots; ++slot)
        a.push_back({QStringLiteral("VALEUR2%1").arg(slot),
                     [slot](const Condition& c) { return numberText(c.valeur2(slot)); },
                     [slot](Condition& c, QStringView text) { c.setValeur2(slot, leadingNumber(text)); }});
    a.push_back(flagAttribute("REGULATION", &Condition::regulation));
    a.push_back(textAttribute("CONSIGNE", &Condition::consigne));
    a.push_back(textAttribute("DELTAACTION", &Condition::deltaAction));
    a.push_back(textAttribute("DUREEACTION", &Condition::dureeAction));
    a.push_back(textAttribute("FILTRERETOUR", &Condition::filtreRetour));
    a.push_back(textAttribute("CONSIGNES1", &Condition::consigneS1));
    a.push_back(textAttribute("CONSIGNES2", &Condition::consigneS2));
    a.push_back(integerAttribute("ENTREECONSIGNE", &Condition::entreeConsigne));
    a.push_back(textAttribute("PERIODEECHANTILLONNAGE", &Condition::periodeEchantillonnage));
    a.push_back(textAttribute("TYPECOURBE", &Condition::typeCourbe));
    a.push_back(textAttribute("RECOPIESORTIE", &Condition::recopieSortie));
    a.push_back(textAttribute("COMMENTAIRE", &Condition::commentaire));
    return a;
}

const std::vector<Attribute>& attributes()
{
    static const std::vector<Attribute> table = makeAttributes();
    return table;
}

// The attribute of a name in upper case; nullptr for other names.
const Attribute* attributeNamed(const QString& upperName)
{
    static const QHash<QString, const Attribute*> byName = [] {
        QHash<QString, const Attribute*> map;
        for (const Attribute& attribute : attributes())
            map.insert(attribute.name, &attribute);
        return map;
    }();
    return byName.value(upperName, nullptr);
}

// --- The section in the document ------------------------------------------

bool isSection(const pugi::xml_node& node) { return xml::nameIs(node.name(), kSectionUpper); }

// The indentation of element: the blanks after the last line end of the
// whitespace before it; nothing when no line end stands before it (the
// file is not laid out in lines there).
std::optional<std::string> indentationOf(const pugi::xml_node& element)
{
    const pugi::xml_node before = element.previous_sibling();
    if (before.type() != pugi::node_pcdata)
        return std::nullopt;
    const std::string text = before.value();
    const std::size_t lineEnd = text.find_last_of('\n');
    if (lineEnd == std::string::npos || text.find_first_not_of(" \t\r\n") != std::string::npos)
        return std::nullopt;
    return text.substr(lineEnd + 1);
}

// A CONDITIONS section for a file that has none: the root's last element,
// laid out like the others.
pugi::xml_node appendSection(pugi::xml_node root)
{
    pugi::xml_document scratch;
    scratch.append_child(kSectionUpper);
    return xml::appendElementCopy(root, scratch.first_child());
}

void setAttributes(pugi::xml_node element, const Condition& condition)
{
    for (const Attribute& attribute : attributes())
        element.append_attribute(attribute.name.toLatin1().constData())
            .set_value(attribute.write(condition).toUtf8().constData());
}

// Replaces the contents of section by the program: the MASTER copy of the
// first condition, then one element per condition, one per line when the
// file is laid out in lines.
void fillSection(pugi::xml_node section, const Conditions& program)
{
    section.remove_children();
    if (program.empty())
        return;
    const std::optional<std::string> indentation = indentationOf(section);
    const std::string childBreak = indentation ? "\n" + *indentation + "  " : std::string();

    const auto append = [&](const pugi::xml_node& element) {
        if (indentation)
            section.append_child(pugi::node_pcdata).set_value(childBreak.c_str());
        section.append_copy(element);
    };

    pugi::xml_document scratch;
    bool first = true;
    for (const auto& condition : program) {
        pugi::xml_node element = scratch.append_child(kElementName);
        setAttributes(element, *condition);
        if (first) {
            pugi::xml_node master = scratch.append_copy(element);
            master.attribute("NOM").set_value(kMaster.toLatin1().constData());
            append(master);
            first = false;
        }
        append(element);
    }
    if (indentation)
        section.append_child(pugi::node_pcdata).set_value(("\n" + *indentation).c_str());
}

// --- The default output state ----------------------------------------------

std::optional<double> numberIn(const pugi::xml_node& element)
{
    return element ? core::config::numberValue(xml::text(element)) : std::nullopt;
}

// The element that holds the default state of output index under language
// langue: the fourth child of the first item of a list ListeSorties whose
// position child holds index; a null node when there is none.
pugi::xml_node defaultStateElement(const pugi::xml_node& root, const QString& langue, std::int16_t index)
{
    const xml::UpperKey language(langue);
    for (pugi::xml_node section = xml::firstElement(root); section; section = xml::nextElement(section)) {
        if (!xml::nameIs(section.name(), "LISTES"))
            continue;
        for (pugi::xml_node lang = xml::firstElement(section); lang; lang = xml::nextElement(lang)) {
            bool named = false;
            for (const pugi::xml_attribute& attribute : lang.attributes())
                named = named || (xml::nameIs(attribute.name(), "NOM") && language.matches(attribute.value()));
            if (!named)
                continue;
            for (pugi::xml_node list = xml::firstElement(lang); list; list = xml::nextElement(list)) {
                if (!xml::nameIs(list.name(), "LISTESORTIES"))
                    continue;
                for (pugi::xml_node item = xml::firstElement(list); item; item = xml::nextElement(item)) {
                    if (numberIn(xml::elementAt(item, 1)) == static_cast<double>(index))
                        return xml::elementAt(item, 3);
                }
            }
        }
    }
    return {};
}

} // namespace

const QStringList& conditionAttributeNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const Attribute& attribute : attributes())
            list.append(attribute.name);
        return list;
    }();
    return names;
}

QString numberText(double value)
{
    // A value that no reading of the file can give (an infinity, not a
    // number) has no written form; it is kept as 0.
    if (!std::isfinite(value) || value == 0)
        return QStringLiteral(" 0");
    return (value < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + core::config::numberToText(std::abs(value));
}

QString xmlSafeText(const QString& text)
{
    QString safe = text;
    for (qsizetype i = 0; i < safe.size(); ++i) {
        const char16_t c = safe.at(i).unicode();
        const bool control = c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
        const bool nonCharacter = c == 0xFFFE || c == 0xFFFF;
        bool loneSurrogate = false;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < safe.size() && QChar::isLowSurrogate(safe.at(i + 1).unicode()))
                ++i; // a pair: one character outside the basic plane
            else
                loneSurrogate = true;
        } else if (QChar::isLowSurrogate(c)) {
            loneSurrogate = true;
        }
        if (control || nonCharacter || loneSurrogate)
            safe[i] = u'?';
    }
    return safe;
}

bool ProgramStore::sauveConditions(const Conditions& program, const QString& fichier)
{
    // One change under the file's lock: a file that did not load is never
    // overwritten, and another program's change made meanwhile is kept.
    return store_.change(fichier, [&](core::config::XmlDocument& document) {
        pugi::xml_node root = document.root();
        bool found = false;
        for (pugi::xml_node section = xml::firstElement(root); section; section = xml::nextElement(section)) {
            if (isSection(section)) {
                fillSection(section, program);
                found = true;
            }
        }
        if (!found)
            fillSection(appendSection(root), program);
        return true;
    });
}

bool ProgramStore::litConditions(Conditions& program, core::config::ListControl* liste, const QString& fichier)
{
    if (liste != nullptr)
        liste->clear();
    const auto document = store_.read(fichier);
    if (!document)
        return false;
    // One position for the whole file, so that line k of the list always
    // shows condition k + 1 of the program, also with several sections.
    int position = 0;
    for (pugi::xml_node section = xml::firstElement(document->root()); section; section = xml::nextElement(section)) {
        if (!isSection(section))
            continue;
        Condition working;
        for (pugi::xml_node element = xml::firstElement(section); element; element = xml::nextElement(element)) {
            for (const pugi::xml_attribute& attribute : element.attributes()) {
                if (const Attribute* known = attributeNamed(QString::fromUtf8(attribute.name()).toUpper()))
                    known->read(working, QString::fromUtf8(attribute.value()));
            }
            if (working.nom.toUpper() == kMaster)
                continue;
            program.add(working, 0);
            if (liste != nullptr) {
                liste->addItem(position, working.nom, 0);
                liste->setSelectedIndex(position);
            }
            ++position;
        }
    }
    return true;
}

std::int16_t ProgramStore::donneEtatDefautSortie(const QString& langue, std::int16_t index, const QString& fichier)
{
    const TexteEtatDefaut stored = litTexteEtatDefautSortie(langue, index, fichier);
    return stored.texte ? readInteger(*stored.texte).value_or(0) : std::int16_t{0};
}

ProgramStore::TexteEtatDefaut ProgramStore::litTexteEtatDefautSortie(const QString& langue, std::int16_t index,
                                                                     const QString& fichier)
{
    const auto document = store_.read(fichier);
    if (!document)
        return {};
    const pugi::xml_node state = defaultStateElement(document->root(), langue, index);
    return {true, state ? std::optional<QString>(xml::text(state)) : std::nullopt};
}

ProgramStore::SauvegardeEtat ProgramStore::sauveEtatDefautSortie(const QString& langue, std::int16_t index,
                                                                 std::int16_t valeur, const QString& fichier)
{
    auto document = store_.load(fichier);
    if (!document)
        return SauvegardeEtat::Echec;
    const pugi::xml_node state = defaultStateElement(document->root(), langue, index);
    if (!state)
        return SauvegardeEtat::AucunEmplacement;
    xml::setText(state, QString::number(valeur));
    return store_.save(*document) ? SauvegardeEtat::Enregistre : SauvegardeEtat::Echec;
}

} // namespace vantrel::programming
