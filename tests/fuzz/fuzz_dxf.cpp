// The DXF reader: any bytes read as a DXF file give elements whose counts
// agree with their coordinate lists, or a refusal; never a crash.
#include <sstream>
#include <string>
#include <vector>

#include "CDxfIN.h"
#include "fuzz_support.h"

namespace vorn_fuzz {

int dxf(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<CDxf_Element*> elements;
    CDxfIN reader;
    reader.ImportDxfStream(in, elements);
    for (CDxf_Element* e : elements) {
        if (e->mo_Kind == "Ployline" || e->mo_Kind == "Point3d")
            fuzz_check(e->mo_Coords.size() >= 3 * static_cast<size_t>(e->ml_PointCount), "point count past the list");
        delete e;
    }
    return 0;
}

}  // namespace vorn_fuzz
