// The story-shear run of one push direction over the chosen frames. Its
// calculation is not part of this build yet: the command can be created by
// its class name like the others and answers that it is not available, and
// the menus grey it.
#include "CCmd3.h"
#include "CCmd3_Not_Available.h"
#include "CKTUI_Manager.h"

class CCmd3_UShear_Calculate : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_UShear_Calculate)
public:
    long DoCmd() override {
        CKTUI_Manager::get()->report_error("NG: CCmd3_UShear_Calculate: not available in this build");
        return KTUI_CMD_NOTHING;
    }
    long DoCmd_by_args(char*) override { return DoCmd(); }
};

IMPLEMENT_DYNCREATE(CCmd3_UShear_Calculate, CCmd3)

namespace {
struct not_built_mark {
    not_built_mark() { CCmd3_Not_Available::mark_not_built("CCmd3_UShear_Calculate"); }
} g_mark;
}  // namespace
