#pragma once
// "new.attr beam" and "new.attr column": every beam, or every column, of the
// building (hidden ones included) takes the drawing attributes of the plane
// drawing settings again, so that the members show the settings in force.
// The word is compared without regard to case; any other (or none) is
// refused with "error argument" and nothing changes. No dialog.
#include "CCmd0.h"

class CCmd0_Structure_New_Attribute : public CCmd0 {
    DECLARE_DYNCREATE(CCmd0_Structure_New_Attribute)
public:
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;

    // The members of that kind the word named were given the settings; how
    // many, or -1 for a word that is neither "beam" nor "column".
    static long apply(CObject* database, const char* word);
};
