// config.xml files of any content: loading never faults, whatever the
// nesting (the corpus holds a file nested a few thousand levels deep) or
// the references; a refused file has a reason; a loaded file is written
// back in a form that loads again and is then written back the same; the
// walks and edits of the store and the translation work on it.

#include "core/config/XmlFile.h"
#include "core/config/XmlNodes.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <variant>

using namespace vantrel::core::config;

namespace {

void walk(const pugi::xml_node& node, const xml::UpperKey& key, int depth)
{
    if (depth > 64) {
        return;
    }
    for (pugi::xml_node child = xml::firstElement(node); child; child = xml::nextElement(child)) {
        (void)key.matches(child.name());
        (void)key.matches(xml::textUtf8(child).c_str());
        (void)xml::languageElement(child, key);
        walk(child, key, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    auto loaded = parseXml(bytes, QStringLiteral("config.xml"));
    if (auto* error = std::get_if<ConfigError>(&loaded)) {
        if (error->problem.isEmpty()) {
            std::abort();
        }
        return 0;
    }
    XmlDocument& document = std::get<XmlDocument>(loaded);
    walk(document.root(), xml::UpperKey(QStringLiteral("Français")), 0);

    // What the store does to a file: learn an entry, replace a section.
    const pugi::xml_node root = document.root();
    if (const pugi::xml_node first = xml::firstElement(root)) {
        const pugi::xml_node copy = xml::appendElementCopy(root, first);
        xml::setText(copy, QStringLiteral("learnt € é <&>"));
        xml::removeElement(root, first);
    }

    const QByteArray once = document.serialize();
    auto again = parseXml(once, QStringLiteral("config.xml"));
    if (!std::holds_alternative<XmlDocument>(again)) {
        std::abort(); // a saved file that cannot be loaded again
    }
    if (std::get<XmlDocument>(again).serialize() != once) {
        std::abort(); // saving an unchanged file changed it
    }
    return 0;
}
