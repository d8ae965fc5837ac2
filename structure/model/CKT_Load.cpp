#include "CKT_Load.h"

#include "archive_vectors.h"

IMPLEMENT_SERIAL(CKT_Load, CKT_Structure, 0)

namespace {
// The stored size of one force: four int32, the reserved field and six
// components.
constexpr ULONGLONG kForceBytes = 4 * 4 + 8 + 6 * 8;
}  // namespace

CKT_Load& CKT_Load::operator=(const CKT_Load& other) {
    if (this == &other) return *this;
    CKT_Structure::operator=(other);
    mo_Forces = other.mo_Forces;
    return *this;
}

void CKT_Load::empty() {
    mo_Forces.clear();
    CKT_Structure::empty();
}

void CKT_Load::Serialize(CArchive& ar) {
    CKT_Structure::Serialize(ar);
    Serialize_object_vector(ar, mo_Forces, kForceBytes);
}
