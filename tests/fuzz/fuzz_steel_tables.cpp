// A steel section table of the take-off: whatever the bytes, it is read or
// refused with one message naming the file; a refused table keeps no row,
// and every row taken is a named section of a unit weight and paint areas a
// section can have, whose look-up name starts with the table's first prefix.
#include <cmath>
#include <string>

#include "CKT_Steel_Table.h"
#include "MessageService.h"
#include "fuzz_support.h"

namespace vorn_fuzz {

int steel_tables(const uint8_t* data, size_t size) {
    const std::string path = write_scratch(std::string_view(reinterpret_cast<const char*>(data), size), ".tbl");
    vorn::MessageService& messages = vorn::MessageService::get();
    const unsigned long long shown = messages.boxes_shown();
    CKT_Steel_Table table;
    const int read = table.Read(path.c_str());
    if (!read) {
        fuzz_check(messages.boxes_shown() == shown + 1, "table refused without one message");
        fuzz_check(messages.last_box().find(path) != std::string::npos, "table refused without its file");
        fuzz_check(table.get_moSteel_Record_List().empty(), "table refused but rows kept");
    } else {
        fuzz_check(messages.boxes_shown() == shown, "table read with a message");
        const std::string prefix = table.get_moPreFixName(0).str();
        for (const auto& row : table.get_moSteel_Record_List()) {
            fuzz_check(*row->get_moStandSize() != '\0', "a row without its designation");
            fuzz_check(std::string(row->get_moName()).rfind(prefix, 0) == 0, "a row named without the prefix");
            fuzz_check(row->get_mdUnitQuanity() > 0 && row->get_mdUnitQuanity() <= kSteelUnitWeightMax &&
                           row->get_md3Paint() >= 0 && row->get_md3Paint() <= kSteelPaintMax &&
                           row->get_md4Paint() >= 0 && row->get_md4Paint() <= kSteelPaintMax,
                       "a row of a weight or paint area no section has");
        }
    }
    remove_scratch(path);
    return 0;
}

}  // namespace vorn_fuzz
