// The DXF import's converters: the elements the reader makes of any bytes,
// and elements whose counts and numbers come straight from the bytes (as a
// damaged reader or caller could hand them), each give a record that owns
// sound geometry, or a refusal with its reason; never a crash.
#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CDxfIN.h"
#include "CKT_Curve.h"
#include "CRecord.h"
#include "dxf_import_converters.h"
#include "fuzz_support.h"

namespace vorn_fuzz {

namespace {

using Converter = CRecord* (*)(CDxf_Element*, std::string*);
constexpr Converter kConverters[] = {dxfin_Point3d, dxfin_Ployline, dxfin_Circle,
                                     dxfin_Ellipse, dxfin_Spline,   dxfin_String};

void convert(CDxf_Element& e, Converter convert) {
    std::string why;
    std::unique_ptr<CRecord> r(convert(&e, &why));
    fuzz_check(r || !why.empty(), "a converter refused without a reason");
    if (auto* curve = dynamic_cast<CKT_Curve*>(r.get())) {
        std::vector<MKT_Vector3d> points;
        curve->inq_display_points(points);
        for (const MKT_Vector3d& p : points)
            fuzz_check(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z), "a curve point not finite");
    }
}

// Reads a value of type T from the bytes (zero past their end).
template <class T>
T take(const uint8_t*& data, size_t& size) {
    T v{};
    const size_t n = size < sizeof(T) ? size : sizeof(T);
    std::memcpy(&v, data, n);
    data += n;
    size -= n;
    return v;
}

}  // namespace

int dxf_import(const uint8_t* data, size_t size) {
    // A first byte 1 (never in a DXF text) marks an element of the bytes;
    // anything else is read as a DXF file.
    if (size > 0 && data[0] == 1) {
        take<uint8_t>(data, size);
        // An element of the bytes: converter, counts, order, numbers.
        CDxf_Element e;
        const Converter c = kConverters[take<uint8_t>(data, size) % 6];
        e.ml_PointCount = take<int16_t>(data, size);
        e.ml_KnotCount = take<int8_t>(data, size);
        e.ml_WeightCount = take<int8_t>(data, size);
        e.ml_Order = take<int8_t>(data, size);
        e.mn_Flag = take<int16_t>(data, size);
        e.md_Radius = take<float>(data, size);
        e.md_Angle = take<uint8_t>(data, size) & 1 ? 6.283185307 : take<float>(data, size);
        e.md_Rotation = take<float>(data, size);
        e.md_Size1 = take<float>(data, size);
        e.md_Size2 = take<float>(data, size);
        while (size >= sizeof(float) && e.mo_Coords.size() < 4096) e.mo_Coords.push_back(take<float>(data, size));
        convert(e, c);
        return 0;
    }
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<CDxf_Element*> elements;
    CDxfIN reader;
    reader.ImportDxfStream(in, elements);
    for (CDxf_Element* e : elements) {
        std::unique_ptr<CDxf_Element> owned(e);
        for (Converter c : kConverters) {
            CDxf_Element copy = *e;
            convert(copy, c);
        }
    }
    return 0;
}

}  // namespace vorn_fuzz
