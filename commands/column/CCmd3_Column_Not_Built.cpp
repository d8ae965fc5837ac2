// The column commands whose work is not part of this build yet. Each can be
// created by its class name like the others, and answers that it is not
// available instead of pretending to run.
#include "CCmd3.h"
#include "CCmd3_Not_Available.h"
#include "CKTUI_Manager.h"

namespace {

// Marks the class for the menus, which grey it.
struct not_built_mark {
    explicit not_built_mark(const char* name) { CCmd3_Not_Available::mark_not_built(name); }
};

long not_built(const char* name) {
    CString text;
    text.Format("NG: %s: not available in this build", name);
    CKTUI_Manager::get()->report_error(text);
    return KTUI_CMD_NOTHING;
}

}  // namespace

#define VORN_COLUMN_COMMAND_NOT_BUILT(name)              \
    class name : public CCmd3 {                          \
        DECLARE_DYNCREATE(name)                          \
    public:                                              \
        long DoCmd() override { return not_built(#name); } \
        long DoCmd_by_args(char*) override { return DoCmd(); } \
    };                                                   \
    IMPLEMENT_DYNCREATE(name, CCmd3)                     \
    static const not_built_mark name##_not_built_mark(#name);

VORN_COLUMN_COMMAND_NOT_BUILT(CCmd3Structure_Assign_Column_Group_Auto)
VORN_COLUMN_COMMAND_NOT_BUILT(CCmd3Structure_Assign_Column_Group)
VORN_COLUMN_COMMAND_NOT_BUILT(CCmd3_DrawColumns_Edit_Parameters)
VORN_COLUMN_COMMAND_NOT_BUILT(CCmd3_Column_Cmd_Input)
VORN_COLUMN_COMMAND_NOT_BUILT(CCmd3_Column_Cmd_Edit)
