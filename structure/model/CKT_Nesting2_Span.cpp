#include "CKT_Nesting2_Span.h"

#include <stdexcept>

namespace {

// Safe also when `from` is `to`: inserting a vector's own range into it would
// read from storage the insertion may reallocate.
void append_points(std::vector<MKT_Vector3d>& to, const std::vector<MKT_Vector3d>& from) {
    if (&to == &from) {
        const std::vector<MKT_Vector3d> copy = from;
        to.insert(to.end(), copy.begin(), copy.end());
        return;
    }
    to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

void CKT_Nesting2_Span::add_ply(long index, const std::vector<MKT_Vector3d>& points) {
    if (index < 0 || index > 1) {
        throw std::out_of_range("CKT_Nesting2_Span::add_ply: polyline index must be 0 or 1");
    }
    append_points(ply[static_cast<size_t>(index)], points);
}

void CKT_Nesting2_Span::append_ply(CKT_Nesting2_Span* other) {
    if (other == nullptr) {
        return;
    }
    append_points(ply[0], other->ply[0]);
    append_points(ply[1], other->ply[1]);
}

void CKT_Nesting2_Span::move(MKT_Vector3d offset) {
    for (auto& polyline : ply) {
        for (auto& point : polyline) {
            point += offset;
        }
    }
}

void CKT_Nesting2_Span::reset() {
    ply[0].clear();
    ply[1].clear();
}
