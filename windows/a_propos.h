// The About box: a modal dialog of the resources that centres itself on the
// screen when it opens, after its texts have been given the room they need
// under the dialog's font.
#pragma once

#include "fenetrage.h"

class TBDNM_a_propos : public t_dialogue {
public:
    using t_dialogue::t_dialogue;

protected:
    void WMInitDialog() override;

private:
    // Every static text shown whole: a control too small for its text under
    // the dialog's font grows (a one-line text widens, a wrapped block grows
    // down), and the box grows with it where needed.
    void textes_entiers();
};

// The name under which the main window creates it (the modal box).
using TBDM_a_propos = TBDNM_a_propos;
