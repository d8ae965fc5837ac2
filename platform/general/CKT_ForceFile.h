#pragma once
// The base of the force files: the system's handle on one set of results of
// an analysis program. It keeps the file's name, its basic loads (names in
// order with a name index), its load combinations (names in order with a
// name index, and the combinations themselves, index for index), the
// dead-load and live-load lists, the database field names its readers use,
// and the index of its first basic load in a member's force table (the sum
// of the basic-load counts of the force files before it, kept by the
// channel that owns the files).
//
// The analysis programs' classes derive from it and answer the four virtual
// operations; the base has no files to close or index and is never ready.
//
// Stored form: file name; basic-load names (int32 count, strings);
// combination names (int32 count, strings); combinations (int32 count, each
// combination's own form); dead-load and live-load indices (int32 count,
// int32 each). Version 2, written only when the seismic types differ from
// what a file without them takes (the basic loads neither dead nor live, in
// order), puts int32 -2 before the dead loads and the seismic-load indices
// (int32 count, int32 each) after the live loads; version 1 has no mark and
// reads with no seismic types. The name indices and the first-basic-load
// index are rebuilt, the field names are the class's own.
#include <map>
#include <vector>

#include "CKT_LoadingCombination.h"
#include "CObject.h"
#include "CString.h"

class CArchive;
class CKT_Model;
class CStdioFile;

class CKT_ForceFile : public CObject {
    DECLARE_SERIAL(CKT_ForceFile)

public:
    // The database field names, in this order.
    enum DBField : int {
        FIELD_STORY = 0,
        FIELD_LOAD = 1,
        FIELD_STATION = 2,
        FIELD_P = 3,
        FIELD_V2 = 4,
        FIELD_V3 = 5,
        FIELD_T = 6,
        FIELD_M2 = 7,
        FIELD_M3 = 8,
        FIELD_COLUMN = 9,
        FIELD_BEAM = 10,
        FIELD_COUNT = 11,
    };

    CKT_ForceFile() = default;
    ~CKT_ForceFile() override = default;

    // ---- the analysis program's side --------------------------------------
    virtual void close_files();
    // Indexes the members' rebar in the rebar file folder/name; files is the
    // number of force files and index this file's place among them. The base
    // has no rebar file: 0.
    virtual int setup_table_member_rebar(CString& folder, CString& name, int files, int index,
                                         CKT_Model* building);
    // Whether the file's data can be read; the base: 0.
    virtual int forcefile_is_ready();
    // The file's lines of the text model file's control section; the base
    // writes none.
    virtual void write_talm(CStdioFile& file, CString& rebar_name);

    const CString& get_filename() const { return mo_FileName; }
    void set_filename(const char* name) { mo_FileName = name; }

    // ---- basic loads ------------------------------------------------------
    // Appends a basic load; a name already listed is refused: -1. Otherwise
    // its index.
    long add_basic_load(const char* name);
    std::vector<CString>& get_moLoadNames_Basic() { return mo_LoadNames_Basic; }
    long get_basic_load_count() const { return static_cast<long>(mo_LoadNames_Basic.size()); }
    // Non-zero when the name is a basic load; index gets its index.
    int inq_basic_load(const CString& name, long& index) const;
    // Where the rows of this file's basic loads begin in a member's table.
    long get_first_basic_load() const { return ml_First_Basic_Load; }
    void set_first_basic_load(long index) { ml_First_Basic_Load = index; }

    // ---- load combinations -------------------------------------------------
    // Appends a copy of c under name (a name already listed keeps its first
    // index in the name index); answers the new combination's index.
    long add_LoadingCombination_EQ(const char* name, const CKT_LoadingCombination& c);
    // Combination n; null for an index outside the list (reported).
    CKT_LoadingCombination* get_LoadingCombination_EQ(long n);
    long get_LoadingCombination_EQ_count() const { return static_cast<long>(mo_Combinations.size()); }
    // The indices of the combinations switched on for design, and of those
    // switched off, in list order.
    void get_LoadingCombination_EQs2(std::vector<long>& on, std::vector<long>& off) const;
    // Whether the designs take combination n: the ticked ones
    // (talm.set.loading.case), or every one when none is ticked.
    bool is_design_combination(long n) const;
    // Name of combination n; empty for an index outside the list.
    CString get_moLoadNames_Combination(long n) const;
    std::vector<CString>& get_moLoadNames_Combination() { return mo_LoadNames_Combination; }
    // Index of the combination of that name; -1 when none.
    long inq_combo_nth(const CString& name) const;
    // The combinations as equations, one a line: "<name> = 1.2*D + 1.6*L";
    // a nested combination appears by its name in brackets ("0.5*[C1]").
    // With only_designed set, only the combinations with the design flag.
    void output_combo_eq(long only_designed, CString& text) const;
    // Combination n as output_combo_eq writes its line, without the line
    // break; empty for an index outside the list.
    CString inq_equation_string(long n) const;
    // Replaces the combinations whole by the equations of text, read as
    // output_combo_eq writes them: one combination a statement, a statement
    // ending at ";" or at its line's end, "<name> = <factor>*<term> + ...";
    // a term is a basic load of this file or, in brackets, a combination
    // given before it ("0.5*[C1]"); " - " between terms negates the next
    // factor; blank statements are skipped. A name kept keeps its design
    // switch, a new one is switched on. Refused (0, nothing changed, error
    // naming the statement): an empty text, a statement without "=" or
    // without a name, a name given twice, an unknown basic load, a
    // combination not given before (its own name, a later one), a factor
    // that is no number or beyond CKT_LoadingCombination::kMaxFactor, a term
    // that is not <factor>*<load>. Answers 1 when replaced.
    int import_combo_eq(const char* text, CString& error);
    // The combinations (names, equations and switches) of another file take
    // the place of these: how a command keeps the state it may go back to.
    void copy_LoadingCombination_EQs(const CKT_ForceFile& from);

    // ---- dead and live loads ------------------------------------------------
    // The basic-load indices of the dead and of the live loads.
    std::vector<long>& get_loads_dead() { return mo_Loads_Dead; }
    std::vector<long>& get_loads_live() { return mo_Loads_Live; }
    // Their names joined by ","; empty when none.
    CString load_get_dead() const;
    CString load_get_live() const;
    // Sets the dead (kind 0) or live (kind 1) loads from names separated by
    // blanks, commas or semicolons. 0 (nothing changed) when a name is not a
    // basic load or the kind is unknown; an empty text clears the list.
    int set_loads(long kind, const char* text);
    // The number of dead or live loads defined (0 when none).
    long dead_loads_is_ready() const;
    long live_loads_is_ready() const;

    // ---- seismic loads and the loads a check proposes ------------------------
    // The basic-load indices the analysis program typed as seismic (an ETABS
    // model's QUAKE load cases). Carried to the force file that replaces this
    // one (keep_choices_of) and stored where they differ from what a file
    // without types takes (see the stored form).
    std::vector<long>& get_loads_seismic() { return mo_Loads_Seismic; }
    // The basic loads a check takes when the engineer has chosen none: the
    // first dead and the first live load; the X quake the first seismic load
    // whose name holds an X (else the first seismic load), the Y quake the
    // first other one whose name holds a Y (else the next one). The seismic
    // loads are those typed so; a file without types (an S3D file read on
    // its own, a model file of before the types were stored) takes the
    // basic loads that are neither dead nor live. -1 where the file has none.
    struct Proposed_Loads {
        long dead = -1, live = -1, eqx = -1, eqy = -1;
    };
    Proposed_Loads propose_loads() const;
    // The basic load's name; empty for an index outside the list.
    CString basic_load_name(long index) const;
    // What the engineer chose on the file this one replaces stays: the
    // switches of the combinations of the same name and equation, and the
    // seismic type of the basic loads of the same name.
    void keep_choices_of(const CKT_ForceFile& previous);

    // ---- database field names ---------------------------------------------
    const CString& get_field_name(DBField which) const { return mo_Fields[which]; }
    void set_field_name(DBField which, const char* name) { mo_Fields[which] = name; }

    void Serialize(CArchive& ar) override;

protected:
    // Replaces the basic loads (names in order, each mapped to its place),
    // the dead and live lists and the combinations (names and combinations
    // index for index) at once, as a reader takes over what it read.
    void replace_loads(const std::vector<CString>& basic, const std::vector<long>& dead,
                       const std::vector<long>& live, const std::vector<CString>& combination_names,
                       const std::vector<CKT_LoadingCombination>& combinations);

private:
    CString join_load_names(const std::vector<long>& indices) const;
    // The seismic loads typed (basic loads, each once, in their order), and
    // those a file without types takes: neither dead nor live, in order.
    std::vector<long> typed_seismic() const;
    std::vector<long> untyped_seismic() const;

    CString mo_FileName;
    std::vector<CString> mo_LoadNames_Basic;
    std::map<CString, long> mo_Map_Basic;
    std::vector<CString> mo_LoadNames_Combination;
    std::map<CString, long> mo_Map_Combination;
    std::vector<CKT_LoadingCombination> mo_Combinations;
    std::vector<long> mo_Loads_Dead;
    std::vector<long> mo_Loads_Live;
    std::vector<long> mo_Loads_Seismic;
    long ml_First_Basic_Load = 0;
    CString mo_Fields[FIELD_COUNT];
};
