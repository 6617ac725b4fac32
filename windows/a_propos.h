// The About box: a modal dialog of the resources that centres itself on the
// screen when it opens.
#pragma once

#include "fenetrage.h"

class TBDNM_a_propos : public t_dialogue {
public:
    using t_dialogue::t_dialogue;

protected:
    void WMInitDialog() override;
};

// The name under which the main window creates it (the modal box).
using TBDM_a_propos = TBDNM_a_propos;
