#pragma once

// The printout of the editor: the window's button ImprimerProg prints the
// program as the editor holds it in memory (what was not committed is not
// printed), with the default state of each output, in one print job. The
// lines and their pages are made in Impression.h; this class gathers the
// texts they need from the editor and the main window, and sends the pages
// to the printer that the user chose.

#include "programming/editor/Impression.h"
#include "programming/editor/ProgrammationServices.h"

namespace vantrel::programming {

class ImpressionProgramme {
public:
    ImpressionProgramme(const ProgrammationServices& services, const ControlesProgrammation& controles);

    // The click of ImprimerProg.
    void imprimerProgClick();

    // Prints the program as it is in memory, after the print dialog; a
    // printer that fails says so.
    void imprimeProgramme();

private:
    [[nodiscard]] TextesImpression textesImpression();

    ProgrammationServices s_;
    ControlesProgrammation c_;
};

} // namespace vantrel::programming
