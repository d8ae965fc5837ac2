#include "CKT_Brace.h"

#include "CKT_Frame_Section_Circle.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "member_display_name.h"
#include "string_helpers.h"

IMPLEMENT_SERIAL(CKT_Brace, CKT_Member_Line, 0)

long CKT_Brace::ml_DisplayName_Format_ID = 0;
std::vector<CString> CKT_Brace::mo_DisplayName_Formats;
std::vector<CString> CKT_Brace::mo_DisplayName_Titles;

void CKT_Brace::set_DisplayName_Format_ID(long id) {
    ml_DisplayName_Format_ID = id;
    if (mo_DisplayName_Formats.empty())
        mo_DisplayName_Formats = {"%name%",  "%name%(%section%)", "%group%",
                                  "%group%(%section%)", "%section%", "%group%,%name%",
                                  "%group%(%section%),%name%"};
    if (mo_DisplayName_Titles.empty())
        mo_DisplayName_Titles = {"1名稱", "2名稱(斷面)", "3群組", "4群組(斷面)", "5斷面", "6群組,名稱", "7群組(斷面),名稱"};
}

void CKT_Brace::update_DisplayName() {
    if (mo_DisplayName_Formats.empty()) set_DisplayName_Format_ID(ml_DisplayName_Format_ID);
    CString format = "%name%";
    if (ml_DisplayName_Format_ID >= 0 && ml_DisplayName_Format_ID < static_cast<long>(mo_DisplayName_Formats.size()))
        format = mo_DisplayName_Formats[static_cast<size_t>(ml_DisplayName_Format_ID)];
    const CString group = get_Group_Name();
    CString text = group.IsEmpty() ? format_without_group(format) : format;
    fill_display_words(text, "", group, get_name());
    if (text.Find("%section%") >= 0) {
        CKT_Frame_Section* section = get_pFrame_Section();
        CString section_text = section_display_text(section);
        // A section of another shape by its name.
        if (section_text.IsEmpty() && section) section_text = section->get_name();
        text.Replace("%section%", section_text);
    }
    get_Display_Name()->set_string(text);
}
