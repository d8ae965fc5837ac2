#pragma once
// Settings the user gives beam groups, story by story, in a small text
// language; four kinds:
//   3 "REBAR SIZE BY GROUPBEAM"       bar sizes: main bars 1, 2, 3, stirrup,
//                                     web bar ("RC #7 #7 #7 #4 #6")
//   1 "PLOTTYPE BY GROUPBEAM"         drawn as "girder" or "beam"
//   2 "REBAR ANCHOR IJ BY GROUPBEAM"  main bars anchored at "A0" (I end),
//                                     "0A" (J end) or "AA" (both)
//   0 "CANTILEVER COPY BY GROUPBEAM"  cantilever main bars run through:
//                                     "yes" or "no"
//
// A kind's text (its raw lines):
//   group= N                  the number of values
//   type= <value>             N times: a value,
//   line= M                   then M group lines
//   <from story> <to story> <group> <group> ...
// A group line gives the value to the named beam groups of every story from
// one story to the other, both included.
//
// Each kind keeps its values, the group index (group -> value index) and the
// raw lines; validate rebuilds values and index from the raw lines. An undo
// stack keeps copies of whole kinds.
//
// Stored form (binary model file, from the version that carries it): for
// each kind of the order, the number of raw lines (int32) and the lines;
// the values and the index are rebuilt from them after reading.
#include <map>
#include <vector>

#include "CKT_Parameter_RC_Beam.h"
#include "CString.h"

class CArchive;
class CKT_Model;
class CKT_Group_Beam;
class CVORN_Ctl_CStdioFile;

class CVORN_Attribute_by_GroupBeam {
public:
    enum : long { CANTILEVER = 0, PLOTTYPE = 1, ANCHOR = 2, REBAR_SIZE = 3 };
    using Index = std::map<CKT_Group_Beam*, int32_t>;

    CVORN_Attribute_by_GroupBeam();
    void set_owner(CKT_Model* owner) { mp_Owner = owner; }
    CKT_Model* get_owner() const { return mp_Owner; }
    const std::vector<int32_t>& get_order() const { return mo_Order; }

    // Gives value index of the kind to the group; throws "NG: 梁編號重複 %s\n"
    // for a group already set, "NG: type error, %s\n" for a bad index or kind.
    void add(long type, CKT_Group_Beam* group, long index);
    void empty(long type);
    void empty3(long type);
    bool is_empty(long type) const;
    void get_groups(long type, std::vector<CKT_Group_Beam*>& out) const;
    Index* inq_group_IDs(long type);
    std::vector<CString>& inq_RawData(long type);
    std::vector<CString>& inq_RawData(long type, long& count, Index*& ids);
    long inq_value_count(long type) const;

    int inq_data(long type, CKT_Group_Beam* group, CString& out);
    int inq_data(long type, CKT_Group_Beam* group, int& out);
    int inq_data(long type, CKT_Group_Beam* group, long end, int& out);
    int inq_data(long type, CKT_Group_Beam* group, CKT_Parameter_RC_Beam& out);

    static CString inq_section(long type, const char* prefix);
    void push_type(long type, CString& text);

    // Every kind's raw lines, without validating (all kinds cleared first).
    void read_talm(CVORN_Ctl_CStdioFile& file);
    // One kind's raw lines, when the file has its section.
    void read_talm(long type, CVORN_Ctl_CStdioFile& file);
    // Rebuilds the kind's values and index from its raw lines; throws the
    // first failure, the kind filled up to the failing row.
    void validate(long type, CVORN_Ctl_CStdioFile& file);
    void write_talm(CVORN_Ctl_CStdioFile& file);
    void write_talm(long type, CVORN_Ctl_CStdioFile& file, int sample, int raw, int validated);
    // The editing form of one kind as text.
    CString inq_talm_text(long type, const char* prefix, const char* comment, int sample, int raw,
                          int validated) const;

    void str_2_GroupBeams(CString& line, const char* separators, std::vector<CKT_Group_Beam*>& out) const;
    CString type_2_string(long type, long& index) const;
    void set_display(long type, int on);

    void push_back(long type);
    void pop_back();
    void empty_stack();
    long inq_stack_size() const { return static_cast<long>(mo_Stack.size()); }

    void Serialize(CArchive& ar);

    template <class V>
    struct Block {
        std::vector<V> values;
        Index ids;
        // The groups of ids in the order they were given: lists and the
        // written text follow it, never the groups' places in memory.
        std::vector<CKT_Group_Beam*> order;
        std::vector<CString> raw;
        bool operator==(const Block&) const = default;
    };

private:
    bool text_kind(long type) const { return type == CANTILEVER || type == PLOTTYPE || type == ANCHOR; }
    Block<CString>* text_block(long type);
    const Block<CString>* text_block(long type) const;
    // The kind's groups in the order given; null for an unknown kind.
    std::vector<CKT_Group_Beam*>* given_order(long type);
    const std::vector<CKT_Group_Beam*>* given_order(long type) const;
    // The number of the kind's values; -1 for an unknown kind.
    long values_of(long type) const;

    CKT_Model* mp_Owner = nullptr;
    Block<CKT_Parameter_RC_Beam> mo_Rebar;
    Block<CString> mo_PlotType;
    Block<CString> mo_Anchor;
    Block<CString> mo_Cantilever;
    std::vector<int32_t> mo_Order;
    std::vector<int32_t> mo_Stack;
    std::vector<Block<CKT_Parameter_RC_Beam>> mo_Saved_Rebar;
    std::vector<Block<CString>> mo_Saved_Text;
};
