#include "CKT_Brace.h"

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
