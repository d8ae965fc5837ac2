/*
 * Readiness and equality tests on a bundle address; neither looks at the bundle's centre.
 */
#include "CBundlePos.h"

int CBundlePos::is_ready() const { return ml_Kind == 1 || (ml_Kind == 3 && ml_Index1 >= 0 && ml_Index2 >= 0); }

int CBundlePos::is_equal(const CBundlePos& other) const {
    return ml_Kind == 3 && ml_Index1 == other.ml_Index1 && ml_Index2 == other.ml_Index2;
}
