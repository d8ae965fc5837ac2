// VORNLL_Simulate: the simulation's companion library, an empty module
// object that registers itself and nothing else. Nothing loads it.
#include "CKTUI_Member.h"

class CKTUI_Member_Simulate : public CKTUI_Member {
public:
    CKTUI_Member_Simulate() { KTUI_register_member("CKTUI_Member_Simulate"); }
    long setup_cmds_and_enviroment() override { return 1; }
};

namespace {

CKTUI_Member_Simulate g_module;

}  // namespace
