#pragma once
// The base of the drawing settings kept in the profile (the plane-drawing
// settings derive from it): set to the built-in values, and read from or
// written to the profile. The base holds nothing and does nothing.
#include "CObject.h"

class CVORN_Parameters : public CObject {
    DECLARE_DYNCREATE(CVORN_Parameters)

public:
    CVORN_Parameters() = default;
    ~CVORN_Parameters() override = default;

    // The built-in values.
    virtual void init_30() {}
    // 0 reads the settings from the profile, non-zero writes them.
    virtual void profile_io(long flag) { (void)flag; }
};
