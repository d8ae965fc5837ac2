#pragma once
// A small steel building of the take-off tests, and the example tables.
//
// 3F: a beam RH300X150X6.5X9 of 600 cm.
// 2F: beams RH300X150X6.5X9 of 600.00, 600.02 and 600.10 cm, TUBE150X150X6
// (a model box, no table) of 500 cm and of no length, P100 (no shape, no
// table) of 400 cm, an RC beam G40X70 and a plain beam; a column
// I250X125X6X9 (a model I) of 320 cm; a brace RH250X125X6X9 (made by the RH
// table from its name) of 680 cm. Every steel section of material SS400.
#include <memory>

#include "CKT_Building.h"

class CKT_Beam_ST;
class CKT_Steel_DataBase;

namespace take_off_fixture {

struct Building {
    Building();
    std::unique_ptr<CKT_Building> building;
    CKT_Beam_ST* no_length = nullptr;
};

// Points the profile to examples/takeoff/tables (RH H BOX L) and reads them.
int read_example_tables(CKT_Steel_DataBase& tables);
// Only points the profile to them.
void use_example_tables();

}  // namespace take_off_fixture
