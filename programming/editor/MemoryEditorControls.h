#pragma once

// The editor's own controls held in memory: the test doubles of the date
// pickers and the option button, and the whole set of the editor window's
// controls as memory doubles.

#include "core/config/MemoryListControl.h"
#include "core/controls/MemoryControls.h"
#include "programming/editor/EditorControls.h"
#include "programming/editor/ProgrammationServices.h"

#include <functional>

namespace vantrel::programming {

class MemoryDateTimeControl final : public core::controls::MemoryControlBase<DateTimeControl> {
public:
    [[nodiscard]] QDate date() const override { return date_; }
    [[nodiscard]] QTime time() const override { return time_; }
    void setDate(const QDate& date) override
    {
        if (date.isValid())
            date_ = date;
    }
    void setTime(const QTime& time) override
    {
        if (time.isValid())
            time_ = time;
    }
    void setDisplayFormat(const QString& pattern) override { format_ = pattern; }
    [[nodiscard]] QString displayFormat() const override { return format_; }
    void setCalendarPopup(bool popup) override { popup_ = popup; }
    [[nodiscard]] bool calendarPopup() const override { return popup_; }

private:
    QDate date_{2000, 1, 1};
    QTime time_{0, 0};
    QString format_;
    bool popup_ = true;
};

class MemoryOptionControl final : public core::controls::MemoryControlBase<OptionControl> {
public:
    // The click event.
    std::function<void()> onClick;

    [[nodiscard]] QString caption() const override { return caption_; }
    void setCaption(const QString& caption) override { caption_ = caption; }
    [[nodiscard]] bool checked() const override { return checked_; }
    void setChecked(bool checked) override
    {
        checked_ = checked;
        if (checked && onClick)
            onClick();
    }
    [[nodiscard]] QString tag() const override { return tag_; }
    void setTag(const QString& tag) override { tag_ = tag; }

private:
    QString caption_;
    QString tag_;
    bool checked_ = false;
};

// Every control of the editor window held in memory, with the window's
// design captions, for the editor's logic without its widgets.
struct MemoryControlesProgrammation {
    core::config::MemoryListControl listeConditions;
    core::config::MemoryListControl listeSorties;
    core::config::MemoryListControl listeJours;
    core::config::MemoryListControl listeValeurLogique;
    core::config::MemoryListControl valeurLogiqueDefaut;
    core::controls::MemoryPlainControl valeurLogiqueDefautControle;
    MemoryOptionControl sortiesOption;
    core::controls::MemoryTextControl frameSortie{QStringLiteral("Nom de la Sortie")};
    core::controls::MemoryTextControl frameCondition{QStringLiteral("Condition")};
    core::controls::MemoryTextControl label3{QStringLiteral("Programmation Journalière")};
    core::controls::MemoryTextControl framevaleursDefaut{QStringLiteral("Valeurs par défaut")};
    MemoryDateTimeControl heureDebut;
    MemoryDateTimeControl heureFin;
    core::controls::MemoryTextControl labelHHMMSS0{QStringLiteral("hh:mm:ss")};
    core::controls::MemoryTextControl labelHHMMSS1{QStringLiteral("hh:mm:ss")};
    core::controls::MemoryTextControl labelPeriode{QStringLiteral("Période (Jours)")};
    core::controls::MemoryTextControl valeurPeriode{QStringLiteral("0")};
    core::controls::MemoryTextControl valeurTemporisation{QStringLiteral("3600")};
    core::controls::MemoryTextControl message{QStringLiteral("Message")};
    core::controls::MemoryTextControl nomFichier;

    // The controls as the editor takes them.
    ControlesProgrammation controles()
    {
        return ControlesProgrammation{listeConditions,
                                      listeSorties,
                                      listeJours,
                                      listeValeurLogique,
                                      valeurLogiqueDefaut,
                                      valeurLogiqueDefautControle,
                                      sortiesOption,
                                      frameSortie,
                                      frameCondition,
                                      label3,
                                      framevaleursDefaut,
                                      heureDebut,
                                      heureFin,
                                      labelHHMMSS0,
                                      labelHHMMSS1,
                                      labelPeriode,
                                      valeurPeriode,
                                      valeurTemporisation,
                                      message,
                                      nomFichier};
    }
};

} // namespace vantrel::programming
