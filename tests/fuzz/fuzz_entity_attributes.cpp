// The attribute file of an entity-attribute table: whatever the bytes, it
// is taken whole or refused naming a line with the table and the big font
// as they were; what it takes is sound and is written back to the same
// table.
#include <string>
#include <vector>

#include "CTALM_Entity_Attribute.h"
#include "fuzz_support.h"

namespace vorn_fuzz {

int entity_attributes(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<CTALM_Entity_Attribute> table(3);
    const char* keys[3] = {"Column_1Line", "Column_Text", "Isolator"};
    for (size_t i = 0; i < 3; ++i) table[i].mo_Key = keys[i];
    table[1].ml_Kind = 0;
    table[1].mf_TextSize1 = 9;
    table[1].mf_TextSize2 = 12;
    CTALM_Entity_Attribute::m_BigFileName = "chineset.shx";
    const std::string before = CTALM_Entity_Attribute::array_file_text(table);
    std::string error;
    if (!CTALM_Entity_Attribute::read_array_file_text(text, table, error)) {
        fuzz_check(error.rfind("line ", 0) == 0, "attributes refused without a line");
        fuzz_check(CTALM_Entity_Attribute::array_file_text(table) == before, "attributes refused but changed");
        return 0;
    }
    for (size_t i = 0; i < table.size(); ++i) {
        const CTALM_Entity_Attribute& a = table[i];
        fuzz_check(a.mo_Key == keys[i], "an attribute taken for another key");
        for (float c : {a.mf_Red, a.mf_Green, a.mf_Blue, a.mf_Alpha})
            fuzz_check(c >= 0 && c <= 1, "a colour outside 0 to 1 taken");
        fuzz_check(a.mu_LinePattern < CTALM_Entity_Attribute::line_type_names().size(), "an unknown line type taken");
        fuzz_check(a.ml_Placement >= 1 && a.ml_Placement <= 9, "a placement outside 1 to 9 taken");
        fuzz_check(a.ml_Kind == 1 || (a.mf_TextSize1 > 0 && a.mf_TextSize2 > 0), "a text without a size taken");
    }
    const std::string written = CTALM_Entity_Attribute::array_file_text(table);
    std::vector<CTALM_Entity_Attribute> again(3);
    for (size_t i = 0; i < 3; ++i) again[i].mo_Key = keys[i];
    fuzz_check(CTALM_Entity_Attribute::read_array_file_text(written, again, error), "attributes written not read back");
    fuzz_check(CTALM_Entity_Attribute::array_file_text(again) == written, "attributes read back otherwise");
    return 0;
}

}  // namespace vorn_fuzz
