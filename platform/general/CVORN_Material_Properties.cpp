/*
 * Sets single values of the material block within its bounds and archives all ten in index order.
 */
#include "CVORN_Material_Properties.h"

#include "CArchive.h"

void CVORN_Material_Properties::set(int i, double value) {
    if (i >= 0 && i < COUNT) mo_Values[static_cast<std::size_t>(i)] = value;
}

void CVORN_Material_Properties::Serialize(CArchive& ar) {
    for (double& v : mo_Values) {
        if (ar.IsStoring())
            ar << v;
        else
            ar >> v;
    }
}
