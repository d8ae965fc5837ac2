#pragma once
// A reinforced-concrete brace. It is designed like an RC column (from forces
// or from the analysis program's rebar), with three differences: its column
// rebar is initialised in both designs, an existing designed set keeps its
// records, and a failed take-over that the design settings let pass leaves
// the rebar as it is (a brace has no stored main steel area).
//
// Its section rebar sets and column rebar are not stored; the next design
// rebuilds them. The brace owns its column rebar.
#include "CKT_Brace.h"

class CKT_Brace_RC : public CKT_Brace {
    DECLARE_SERIAL(CKT_Brace_RC)

public:
    CKT_Brace_RC() = default;
    ~CKT_Brace_RC() override;

    int design_by_forces(CKT_Material& material, CKT_Parameter_RC_Column& parameter, double cover,
                         std::vector<CVORN_Force>& forces, std::vector<double>& As, std::vector<double>& fai,
                         CVORN_Capacity_Table*& table, CString& text, const Column_Design_Run& run = {}) override;
    int design_by_analyzing_program(CKT_Material& material, CKT_Parameter_RC_Column& parameter, double cover,
                                    CString& text) override;
    // 1 when the column rebar exists and holds bars.
    int is_designed() override;

    // ---- context menu (CKT_Column_menu.cpp) ------------------------------------------
    // Title, "單柱設計", "檢視內力", the tree items, "goFrame" (grey outside
    // every frame line), "del", then the line member's items.
    long Menuitem_append(CRBD_Manager* manager, std::vector<CVORN_MenuItem>& items) override;
    // "goFrame" as the columns run it; anything else to the line member.
    long Menuitem_execute(CVORN_MenuItem& item, std::vector<CRecord*>& selected) override;
};
