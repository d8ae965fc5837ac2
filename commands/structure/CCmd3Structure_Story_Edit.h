#pragma once
// "EditStory": every story of the building in one table (name, height,
// elevation, aggregate size, the beam and column clear covers) with four
// buttons a row that open the story's column, girder, beam and slab
// parameter editors (QDlgEditParameterRC.h). The stories take the table's
// values only when it is confirmed.
//
// Three push buttons renumber and check the member-name prefixes:
// "1.柱前置碼重整" and "2.梁前置碼重整" offer their rules in a pop-up menu
// and store the prefixes in the stories at once (and in the table's copies
// of the parameters); confirming then rebuilds the floor groups of that
// member kind. Cancel puts every story's prefixes, and the drawing
// parameters' choice of floor-group name, back as they were when the table
// opened. "3.檢查前置碼" shows every story's prefixes and the repeated ones.
//
// The elevation column is worked out from the heights: each row stands on
// the row below it, the lowest row keeps its elevation. It is shown only;
// the stories' elevations are not written.
#include <vector>

#include "CCmd3.h"
#include "CKT_Parameter_RC_Beam.h"
#include "CKT_Parameter_RC_Column.h"
#include "CKT_Parameter_RC_Slab.h"
#include "QDlgReportCtr.h"

class CKT_Floor;
class CKT_Model;

class CCmd3Structure_Story_Edit : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3Structure_Story_Edit)
public:
    // Lets the parameter editors' bar-size columns take typed sizes.
    CCmd3Structure_Story_Edit();
    long DoCmd() override;
    // The arguments are not read.
    long DoCmd_by_args(char* args) override;
};

class QDlgStructure_Story_Edit : public QDlgReportCtr {
public:
    enum : long { kButtonColumnPrefix = 9035, kButtonBeamPrefix = 9036, kButtonCheckPrefix = 9040 };
    // The table's columns.
    enum : long {
        kName = 0,
        kHeight = 1,
        kElevation = 2,
        kAggregate = 3,
        kCoverTop = 4,
        kCoverBottom = 5,
        kCoverLeft = 6,
        kCoverRight = 7,
        kCoverColumn = 8,
        kColumnButton = 9,
        kGirderButton = 10,
        kBeamButton = 11,
        kSlabButton = 12,
    };
    static constexpr COLORREF kShownOnly = 0x96B4B4;

    // The building's stories without the base story, top first.
    explicit QDlgStructure_Story_Edit(CKT_Model& building);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCommand(long id) override;
    void OnValueChanged(long row, long column) override;

    // Puts back every story's prefixes (and the floor-group name styles of
    // the drawing parameters) as they were when the table opened; what the
    // command does when the table did not end with OK.
    void put_back_prefixes();

    // What the parameter editors work on: the table's copies.
    CKT_Model& building() { return mo_Building; }
    long story_count() const { return static_cast<long>(mo_Stories.size()); }
    CKT_Floor* story(long index) const;
    CKT_Parameter_RC_Column& column_copy(long index) { return mo_Column[static_cast<size_t>(index)]; }
    CKT_Parameter_RC_Beam& girder_copy(long index) { return mo_Girder[static_cast<size_t>(index)]; }
    CKT_Parameter_RC_Beam& beam_copy(long index) { return mo_Beam[static_cast<size_t>(index)]; }
    CKT_Parameter_RC_Slab& slab_copy(long index) { return mo_Slab[static_cast<size_t>(index)]; }
    void set_column_prefix_changed() { mb_Column_Prefix_Changed = 1; }
    void set_beam_prefix_changed() { mb_Beam_Prefix_Changed = 1; }
    int column_prefix_changed() const { return mb_Column_Prefix_Changed; }
    int beam_prefix_changed() const { return mb_Beam_Prefix_Changed; }

    // Renumbering by a rule (the menu's item less one); a rule the menu
    // does not offer does nothing.
    void renumber_column_prefixes(long rule);
    void renumber_beam_prefixes(long rule);

private:
    void build_rows();
    void name_changed(long row);
    void heights_changed();

    CKT_Model& mo_Building;
    std::vector<CKT_Floor*> mo_Stories;
    std::vector<CString> mo_Names;
    std::vector<double> md_Heights, md_Elevations, md_Aggregate;
    std::vector<double> md_Cover_Top, md_Cover_Bottom, md_Cover_Left, md_Cover_Right, md_Cover_Column;
    std::vector<CKT_Parameter_RC_Column> mo_Column;
    std::vector<CKT_Parameter_RC_Beam> mo_Girder;
    std::vector<CKT_Parameter_RC_Beam> mo_Beam;
    std::vector<CKT_Parameter_RC_Slab> mo_Slab;
    int mb_Column_Prefix_Changed = 0;
    int mb_Beam_Prefix_Changed = 0;
    // The names the name cells last took, a refused name goes back to.
    std::vector<CString> mo_Accepted_Names;
    // The stories' prefixes and the drawings' floor-group name styles when
    // the table opened.
    struct opened_prefixes {
        CString column, girder, beam;
    };
    std::vector<opened_prefixes> mo_Opened;
    long ml_Column_Style = 0;
    long ml_Beam_Style = 0;
    bool mb_Built = false;
};
