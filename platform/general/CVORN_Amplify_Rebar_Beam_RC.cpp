/*
 * Sets single amplification factors with a bounds check and archives the whole set in index order,
 * with no count stored.
 */
#include "CVORN_Amplify_Rebar_Beam_RC.h"

#include "CArchive.h"

void CVORN_Amplify_Rebar_Beam_RC::set(int i, double factor) {
    if (i >= 0 && i < COUNT) mo_Factors[static_cast<std::size_t>(i)] = factor;
}

void CVORN_Amplify_Rebar_Beam_RC::Serialize(CArchive& ar) {
    for (double& v : mo_Factors) {
        if (ar.IsStoring())
            ar << v;
        else
            ar >> v;
    }
}
