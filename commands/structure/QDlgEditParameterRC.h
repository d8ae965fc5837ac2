#pragma once
// The story editor's parameter editors: a one-row table of a story's RC
// column, girder, beam or slab parameters, opened by the buttons "柱",
// "大梁", "小梁" and "版" of the story's row. On OK the edited record goes to
// the story editor's copies of this story only (只限本樓), of this story and
// every story below it in the list (以下皆同) or of every story (全棟相同);
// every story but this one keeps its own prefix. The stories themselves
// change only when the story editor is confirmed.
//
// A prefix is letters, digits, "-", "_" and "?" (ASCII); anything else is
// refused with "字串非法: 必需為azAZ-_?" and the cell shows the prefix it had.
// The column editor keeps its three tie sizes (joint, confined and middle
// zones) equal: a size chosen in one is set into the other two.

#include "CKT_Parameter_RC_Beam.h"
#include "CKT_Parameter_RC_Column.h"
#include "CKT_Parameter_RC_Slab.h"
#include "QDlgReportCtr.h"
#include "SFunctor.h"

class QDlgStructure_Story_Edit;
class SFunctor_Param;

// Whether text may be a member-name prefix: ASCII letters, digits, "-", "_"
// and "?" only ("%" never: display-name formats use %...% tokens). An empty
// prefix may be.
bool member_prefix_is_valid(const CString& text);

class QDlgEditParameterRC : public QDlgReportCtr {
public:
    enum : long { kScopeThis = 26301, kScopeBelow = 26302, kScopeAll = 26303 };
    enum : int { SCOPE_THIS = 0, SCOPE_BELOW = 1, SCOPE_ALL = 2 };

    QDlgEditParameterRC(SFunctor_Param* button, const CString& title, int scope);
    BOOL OnInitDialog() override;
    void OnValueChanged(long row, long column) override;

    int scope() const { return ml_Scope; }

private:
    // 0 this story, 1 this story and the stories below, 2 every story;
    // written from the radio group on OK.
    int ml_Scope = 1;
    CString mo_Title;
    SFunctor_Param* mp_Button;
};

// A button of the story editor's row that opens a parameter editor of that
// story. It remembers the scope last confirmed through it.
class SFunctor_Param : public SFunctor {
public:
    SFunctor_Param(QDlgStructure_Story_Edit* editor, int story);
    CString GetCaption() const override { return mo_Caption; }
    // Opens the editor; 1 after OK, 0 after Cancel.
    int RunFunction() override;
    int SetData(const CStringArray&) override { return 1; }
    int scope() const { return ml_Scope; }

protected:
    // The kind's table: its profile section, its title's format (the
    // story's name for %s), its one row bound to this kind's working values
    // (taken from the story's copy), and the choice lists.
    virtual const char* section() const = 0;
    virtual const char* title_format() const = 0;
    virtual void build(QDlgEditParameterRC& dialog) = 0;
    // The working values into the target story's copy (after OK); the
    // story's own prefix stays unless it is this story.
    virtual void apply(long target) = 0;
    // The story editor learns which prefixes may have changed.
    virtual void mark_changed() {}

    QDlgStructure_Story_Edit* mp_Editor;
    int ml_Story;
    CString mo_Caption = "編修";
    int ml_Scope = 1;
    // The prefix the prefix cell shows: what it goes back to when a typed
    // one is refused.
    CString mo_Accepted_Prefix;

    // A prefix typed into the cell: kept, or refused and put back.
    void prefix_changed(QDlgReportCtr& dialog, long row, long column);
};

class SFunctor_ParamColumn : public SFunctor_Param {
public:
    enum : long { kPrefix = 0, kMainBar = 1, kJointTie = 2, kJointSpacing = 3, kConfinedTie = 4,
                  kConfinedSpacing = 5, kMiddleTie = 6, kMiddleSpacing = 7 };
    SFunctor_ParamColumn(QDlgStructure_Story_Edit* editor, int story);
    void OnValueChanged(QDlgReportCtr& dialog, long row, long column) override;

protected:
    const char* section() const override { return "SFunctor_ParamColumn"; }
    const char* title_format() const override { return "%s  柱參數"; }
    void build(QDlgEditParameterRC& dialog) override;
    void apply(long target) override;
    void mark_changed() override;

private:
    CKT_Parameter_RC_Column mo_Edit;
    CString mo_Prefix;
    long ml_Main = 0;
    long ml_Tie[CKT_Parameter_RC_Column::ZONE_COUNT] = {};
    double md_Spacing[CKT_Parameter_RC_Column::ZONE_COUNT] = {};
};

class SFunctor_ParamBeam : public SFunctor_Param {
public:
    enum : long { kPrefix = 0, kTopBar = 1, kBottomBar = 2, kStirrup = 3, kSideBar = 4, kSpacingEnds = 5,
                  kSpacingMiddle = 6 };
    // kind 1 the girders, 0 the other beams.
    SFunctor_ParamBeam(QDlgStructure_Story_Edit* editor, int story, int kind);
    void OnValueChanged(QDlgReportCtr& dialog, long row, long column) override;

protected:
    const char* section() const override { return "SFunctor_ParamBeam"; }
    const char* title_format() const override { return ml_Kind == 1 ? "%s  大梁參數" : "%s  小梁參數"; }
    void build(QDlgEditParameterRC& dialog) override;
    void apply(long target) override;
    void mark_changed() override;

private:
    CKT_Parameter_RC_Beam& copy_of(long story);

    int ml_Kind;
    CKT_Parameter_RC_Beam mo_Edit;
    CString mo_Prefix;
    long ml_Top = 0, ml_Bottom = 0, ml_Stirrup = 0, ml_Side = 0;
    double md_Spacing_Ends = 0, md_Spacing_Middle = 0;
};

class SFunctor_ParamSlab : public SFunctor_Param {
public:
    SFunctor_ParamSlab(QDlgStructure_Story_Edit* editor, int story);

protected:
    const char* section() const override { return "SFunctor_ParamSlab"; }
    const char* title_format() const override { return "%s  版參數"; }
    void build(QDlgEditParameterRC& dialog) override;
    void apply(long target) override;

private:
    double md_Top = 0, md_Bottom = 0;
};
