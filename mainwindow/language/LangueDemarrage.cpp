#include "mainwindow/language/LangueDemarrage.h"

#include "core/config/MemoryListControl.h"

namespace vantrel::mainwindow {

QString langueDemarrage(core::config::ConfigStore& store)
{
    const QString parDefaut = QString::fromLatin1(kLangueParDefaut);
    const core::config::ConfigValue langue = store.litConfiguration(QStringLiteral("Langue"));
    if (langue.isBoolean()) // no Langue element
        return parDefaut;
    const QString voulue = langue.toString().trimmed();
    if (voulue.isEmpty())
        return parDefaut;
    core::config::MemoryListControl langues;
    store.remplitListeLangues(langues, QString());
    QString trouvee;
    for (const auto& entree : langues.entries()) {
        if (entree.text == voulue)
            return entree.text;
        if (trouvee.isNull() && entree.text.compare(voulue, Qt::CaseInsensitive) == 0)
            trouvee = entree.text;
    }
    return trouvee.isNull() ? parDefaut : trouvee;
}

} // namespace vantrel::mainwindow
