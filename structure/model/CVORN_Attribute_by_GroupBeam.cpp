/*
 * Attaches attributes to beam groups in four independent kinds: bar sizes, girder or beam
 * plotting, end anchorage and cantilever copying. A kind holds raw text lines, the values parsed
 * from them, a map from group to value index and the order in which groups were given. Reading a
 * file or an archive fills only the raw lines; validate must then run to build values and groups,
 * from which the lookups answer. Bad input is thrown as a CString message, while misuse of a text
 * lookup goes to the diagnostics sink.
 */
#include "CVORN_Attribute_by_GroupBeam.h"

#include <algorithm>

#include "CArchive.h"
#include "CKT_Beam.h"
#include "CKT_Model.h"
#include "CKT_Floor.h"
#include "CKT_Group_Beam.h"
#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_RebarTableCtl.h"
#include "archive_vectors.h"
#include "ascii_text.h"
#include "collect_records.h"
#include "string_helpers.h"

namespace {

// These names head the sections in the text file, so a changed name would no longer find existing
// data. The null for an unknown kind doubles as the validity test in read_talm, validate and
// push_back.
const char* section_name(long type) {
    switch (type) {
        case CVORN_Attribute_by_GroupBeam::REBAR_SIZE: return "REBAR SIZE BY GROUPBEAM";
        case CVORN_Attribute_by_GroupBeam::PLOTTYPE: return "PLOTTYPE BY GROUPBEAM";
        case CVORN_Attribute_by_GroupBeam::ANCHOR: return "REBAR ANCHOR IJ BY GROUPBEAM";
        case CVORN_Attribute_by_GroupBeam::CANTILEVER: return "CANTILEVER COPY BY GROUPBEAM";
        default: return nullptr;
    }
}

// The cleaned data rows of a kind's raw lines: blank lines, comments and
// section lines left out.
std::vector<CString> data_rows(const CVORN_Ctl_CStdioFile& file, const std::vector<CString>& raw) {
    std::vector<CString> rows;
    for (const CString& line : raw) {
        CString cleaned;
        // The test relies on the order of the row type constants: whatever ranks at or below
        // row_section is dropped.
        if (file.cal_row_type(line, cleaned) > CVORN_Ctl_CStdioFile::row_section) rows.push_back(cleaned);
    }
    return rows;
}

CString group_text(CKT_Group_Beam* group) { return group ? group->who_am_I() : CString(); }

// Every beam of a group: its forward items, then its reverse items.
void group_beams(CKT_Group_Beam* group, std::vector<CKT_Beam*>& out) {
    out.clear();
    std::vector<CKT_Member*> members;
    group->get_Items_Forward(members);
    std::vector<CKT_Member*> reverse;
    group->get_Items_Reverse(reverse);
    members.insert(members.end(), reverse.begin(), reverse.end());
    for (CKT_Member* m : members)
        if (auto* b = dynamic_cast<CKT_Beam*>(m)) out.push_back(b);
}

// A cantilever row may name only groups whose every beam is a cantilever.
void require_cantilevers(CKT_Group_Beam* group, const CString& row) {
    std::vector<CKT_Beam*> beams;
    group_beams(group, beams);
    for (CKT_Beam* beam : beams) {
        if (beam->is_cantilever()) continue;
        CString text;
        text.Format("NG: %s 非懸臂梁, \ninput:%s", beam->who_am_I().GetString(), row.GetString());
        throw text;
    }
}

// The position of the story in the building's list; -1 when it has none.
long story_index(CKT_Model* b, CKT_Floor* f) {
    // A null floor answers -1 too, so callers can pass the result of a name lookup straight in.
    if (!b || !f) return -1;
    const auto& list = b->get_Floors().get_list();
    const auto it = std::find(list.begin(), list.end(), f);
    return it == list.end() ? -1 : static_cast<long>(it - list.begin());
}

}  // namespace

// This order also rules the archive, which stores no kind tags; rearranging it would assign stored
// lines to the wrong kinds.
CVORN_Attribute_by_GroupBeam::CVORN_Attribute_by_GroupBeam() : mo_Order{REBAR_SIZE, PLOTTYPE, ANCHOR, CANTILEVER} {}

CVORN_Attribute_by_GroupBeam::Block<CString>* CVORN_Attribute_by_GroupBeam::text_block(long type) {
    return const_cast<Block<CString>*>(static_cast<const CVORN_Attribute_by_GroupBeam*>(this)->text_block(type));
}

std::vector<CKT_Group_Beam*>* CVORN_Attribute_by_GroupBeam::given_order(long type) {
    return const_cast<std::vector<CKT_Group_Beam*>*>(
        static_cast<const CVORN_Attribute_by_GroupBeam*>(this)->given_order(type));
}

const std::vector<CKT_Group_Beam*>* CVORN_Attribute_by_GroupBeam::given_order(long type) const {
    if (type == REBAR_SIZE) return &mo_Rebar.order;
    const Block<CString>* b = text_block(type);
    return b ? &b->order : nullptr;
}

// REBAR_SIZE has no text block, since its values are parameter objects in mo_Rebar. Null therefore
// means either bar sizes or an unknown kind, and callers test REBAR_SIZE first where the two
// differ.
const CVORN_Attribute_by_GroupBeam::Block<CString>* CVORN_Attribute_by_GroupBeam::text_block(long type) const {
    switch (type) {
        case PLOTTYPE: return &mo_PlotType;
        case ANCHOR: return &mo_Anchor;
        case CANTILEVER: return &mo_Cantilever;
        default: return nullptr;
    }
}

long CVORN_Attribute_by_GroupBeam::values_of(long type) const {
    if (type == REBAR_SIZE) return static_cast<long>(mo_Rebar.values.size());
    const Block<CString>* b = text_block(type);
    return b ? static_cast<long>(b->values.size()) : -1;
}

long CVORN_Attribute_by_GroupBeam::inq_value_count(long type) const { return std::max(values_of(type), 0L); }

// Enters a group under the value at index, which push_type must have stored already. A group may
// appear once per kind, in whichever block; a second entry is thrown, as is an index outside the
// stored values. Both checks come before the map and the order list change, so the two stay in
// step: get_groups and inq_talm_text look up each listed group with at(), which throws if the map
// lacks it.
void CVORN_Attribute_by_GroupBeam::add(long type, CKT_Group_Beam* group, long index) {
    Index* ids = inq_group_IDs(type);
    CString text;
    if (ids && ids->count(group)) {
        text.Format("NG: 梁編號重複 %s\n", group_text(group).GetString());
        throw text;
    }
    if (!ids || index < 0 || index >= values_of(type)) {
        text.Format("NG: type error, %s\n", group_text(group).GetString());
        throw text;
    }
    (*ids)[group] = static_cast<int32_t>(index);
    given_order(type)->push_back(group);
}

void CVORN_Attribute_by_GroupBeam::empty(long type) {
    empty3(type);
    if (type == REBAR_SIZE) mo_Rebar.raw.clear();
    if (Block<CString>* b = text_block(type)) b->raw.clear();
}

// Clears only the parsed side. The raw lines stay, since validate starts with this call and then
// parses them again.
void CVORN_Attribute_by_GroupBeam::empty3(long type) {
    if (type == REBAR_SIZE) {
        mo_Rebar.values.clear();
        mo_Rebar.ids.clear();
        mo_Rebar.order.clear();
    }
    if (Block<CString>* b = text_block(type)) {
        b->values.clear();
        b->ids.clear();
        b->order.clear();
    }
}

// Raw lines alone make a kind non-empty, so data read but not yet validated can still be saved by
// push_back.
bool CVORN_Attribute_by_GroupBeam::is_empty(long type) const {
    if (type == REBAR_SIZE) return mo_Rebar.values.empty() && mo_Rebar.ids.empty() && mo_Rebar.raw.empty();
    const Block<CString>* b = text_block(type);
    return !b || (b->values.empty() && b->ids.empty() && b->raw.empty());
}

// Appends the groups sorted by value index, those of one value in the order they were given. The
// map is keyed by pointers and can't supply that order, so the separate list does, and the stable
// sort keeps it. A with 1, B with 0 and C with 1 come out as B, A, C. out is not cleared.
void CVORN_Attribute_by_GroupBeam::get_groups(long type, std::vector<CKT_Group_Beam*>& out) const {
    const Index* ids = type == REBAR_SIZE ? &mo_Rebar.ids : (text_block(type) ? &text_block(type)->ids : nullptr);
    if (!ids) return;
    std::vector<std::pair<int32_t, CKT_Group_Beam*>> sorted;
    for (CKT_Group_Beam* g : *given_order(type)) sorted.emplace_back(ids->at(g), g);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [i, g] : sorted) out.push_back(g);
}

CVORN_Attribute_by_GroupBeam::Index* CVORN_Attribute_by_GroupBeam::inq_group_IDs(long type) {
    if (type == REBAR_SIZE) return &mo_Rebar.ids;
    Block<CString>* b = text_block(type);
    return b ? &b->ids : nullptr;
}

std::vector<CString>& CVORN_Attribute_by_GroupBeam::inq_RawData(long type) {
    if (type == REBAR_SIZE) return mo_Rebar.raw;
    Block<CString>* b = text_block(type);
    return b ? b->raw : mo_Cantilever.raw;
}

std::vector<CString>& CVORN_Attribute_by_GroupBeam::inq_RawData(long type, long& count, Index*& ids) {
    count = inq_value_count(type);
    ids = inq_group_IDs(type);
    return inq_RawData(type);
}

// ---- lookups -------------------------------------------------------------------------------

int CVORN_Attribute_by_GroupBeam::inq_data(long type, CKT_Group_Beam* group, CString& out) {
    const Block<CString>* b = text_block(type);
    // Asking for the text of REBAR_SIZE is a caller's mistake and is reported; a group without a
    // value is an ordinary miss that answers 0 silently and leaves out untouched.
    if (!b) {
        CVORN_Diagnostics::sink().report("NGS:", CVORN_Diagnostics::kError);
        return 0;
    }
    const auto it = b->ids.find(group);
    if (it == b->ids.end() || it->second < 0 || static_cast<size_t>(it->second) >= b->values.size()) return 0;
    out = b->values[static_cast<size_t>(it->second)];
    return 1;
}

// Turns the two-word kinds into 1 or 0, ignoring case. The comma expressions assign out and then
// answer 1, meaning found. validate does not check these words, so an unknown one shows up only
// here, where it is reported and answers 0.
int CVORN_Attribute_by_GroupBeam::inq_data(long type, CKT_Group_Beam* group, int& out) {
    CString value;
    if (!inq_data(type, group, value)) return 0;
    if (type == CANTILEVER) {
        if (value.CompareNoCase("yes") == 0) return out = 1, 1;
        if (value.CompareNoCase("no") == 0) return out = 0, 1;
    } else if (type == PLOTTYPE) {
        if (value.CompareNoCase("girder") == 0) return out = 1, 1;
        if (value.CompareNoCase("beam") == 0) return out = 0, 1;
    }
    CString text;
    text.Format("NGS:%s", "CVORN_Attribute_by_GroupBeam::inq_data");
    CVORN_Diagnostics::sink().report(text, CVORN_Diagnostics::kError);
    return 0;
}

// The answer 1 only says that the group has a value; out carries the result for the given end.
// With 0A, end 1 gives 1 and end 0 gives 0; AA gives 1 whatever the end, and other texts give 0.
int CVORN_Attribute_by_GroupBeam::inq_data(long type, CKT_Group_Beam* group, long end, int& out) {
    CString value;
    if (!inq_data(type, group, value)) return 0;
    if (type != ANCHOR) {
        CString text;
        text.Format("NGS:%s", "CVORN_Attribute_by_GroupBeam::inq_data");
        CVORN_Diagnostics::sink().report(text, CVORN_Diagnostics::kError);
        return 0;
    }
    out = (value.CompareNoCase("A0") == 0 && end == 0) || (value.CompareNoCase("0A") == 0 && end == 1) ||
                  value.CompareNoCase("AA") == 0
              ? 1
              : 0;
    return 1;
}

// Only the three main sizes, the stirrup and the Tor size are copied; whatever else the caller has
// set in out stays.
int CVORN_Attribute_by_GroupBeam::inq_data(long type, CKT_Group_Beam* group, CKT_Parameter_RC_Beam& out) {
    if (type != REBAR_SIZE) return 0;
    const auto it = mo_Rebar.ids.find(group);
    if (it == mo_Rebar.ids.end() || it->second < 0 || static_cast<size_t>(it->second) >= mo_Rebar.values.size())
        return 0;
    const CKT_Parameter_RC_Beam& p = mo_Rebar.values[static_cast<size_t>(it->second)];
    for (int i = 0; i < 3; ++i) out.set_Rebar(i, p.get_Rebar(i));
    out.set_Stirrup(p.get_Stirrup());
    out.set_Tor(p.get_Tor());
    return 1;
}

CString CVORN_Attribute_by_GroupBeam::inq_section(long type, const char* prefix) {
    CString s = prefix ? prefix : "";
    if (const char* name = section_name(type)) s += name;
    return s;
}

// Stores one type= value. For REBAR_SIZE, RC #7 #7 #7 #4 #6 splits into six tokens: the first is
// skipped unchecked, the next three become main sizes 0 to 2, then come the stirrup (#4) and the
// Tor size (#6). All five are looked up before anything is stored, so a refused row adds no value.
// Other kinds keep their text as given.
void CVORN_Attribute_by_GroupBeam::push_type(long type, CString& text) {
    if (type == REBAR_SIZE) {
        std::vector<CString> tokens;
        string_2_tokens(text, tokens, " \t,");
        if (tokens.size() != 6) throw CString("該行必須有6個鋼筋號數, ex: RC #7 #7 #7 #4 #6");
        // Every size must be one of the active bar table.
        long ids[5];
        for (size_t i = 0; i < 5; ++i) {
            ids[i] = REBAR_ID(tokens[1 + i]);
            if (ids[i] < 0) {
                CString why;
                why.Format("NG: 鋼筋號數=%s ?, 不在使用中的鋼筋表, \ninput:%s", tokens[1 + i].GetString(), text.GetString());
                throw why;
            }
        }
        CKT_Parameter_RC_Beam p;
        for (int i = 0; i < 3; ++i) p.set_Rebar(i, ids[i]);
        p.set_Stirrup(ids[3]);
        p.set_Tor(ids[4]);
        mo_Rebar.values.push_back(p);
        return;
    }
    if (Block<CString>* b = text_block(type)) b->values.push_back(text);
}

// ---- group lines ------------------------------------------------------------------------------

void CVORN_Attribute_by_GroupBeam::str_2_GroupBeams(CString& line, const char* separators,
                                                    std::vector<CKT_Group_Beam*>& out) const {
    // Expands one row, two story names and then group names, into groups. With 8F and 9F adjacent
    // in the story list, 8F 9F b28 b29 yields four groups: b28 and b29 on each story. A name
    // missing on one story of the range refuses the whole row.
    out.clear();
    std::vector<CString> tokens;
    string_2_tokens(line, tokens, separators);
    CString text;
    if (tokens.size() < 3) {
        text.Format("NG: 資料不足,只有起迄樓層,沒有梁跨, \ninput:%s", line.GetString());
        throw text;
    }
    CKT_Model* b = mp_Owner;
    // A missing owner also gives -1, so the throw below keeps the later uses of b from meeting
    // null.
    const long from = b ? story_index(b, b->get_floor(tokens[0])) : -1;
    if (from < 0) {
        text.Format("NG: 起始樓層=%s ?, \ninput:%s", tokens[0].GetString(), line.GetString());
        throw text;
    }
    const long to = story_index(b, b->get_floor(tokens[1]));
    if (to < 0) {
        text.Format("NG: 終止樓層=%s ?, \ninput:%s", tokens[1].GetString(), line.GetString());
        throw text;
    }
    // The stories may be given in either direction: positions 7 and 5 run 5, 6, 7.
    for (long i = std::min(from, to); i <= std::max(from, to); ++i) {
        CKT_Floor* story = b->get_floor(i);
        for (size_t t = 2; t < tokens.size(); ++t) {
            auto* group = dynamic_cast<CKT_Group_Beam*>(story->floorgroup_search_group(RUNTIME_CLASS(CKT_Beam), tokens[t]));
            if (!group) {
                text.Format("NG: 查無群組名稱, 樓層=%s, 群組名稱=%s, \n原稿:%s", story->get_name().GetString(),
                            tokens[t].GetString(), line.GetString());
                throw text;
            }
            out.push_back(group);
        }
    }
}

CString CVORN_Attribute_by_GroupBeam::type_2_string(long type, long& index) const {
    CString s;
    if (type == REBAR_SIZE) {
        if (index < 0 || static_cast<size_t>(index) >= mo_Rebar.values.size()) return s;
        const CKT_Parameter_RC_Beam& p = mo_Rebar.values[static_cast<size_t>(index)];
        s.Format("type= RC %s %s %s %s %s\n", REBAR_NAME(p.get_Rebar(0)).GetString(),
                 REBAR_NAME(p.get_Rebar(1)).GetString(), REBAR_NAME(p.get_Rebar(2)).GetString(),
                 REBAR_NAME(p.get_Stirrup()).GetString(), REBAR_NAME(p.get_Tor()).GetString());
        return s;
    }
    const Block<CString>* b = text_block(type);
    if (!b || index < 0 || static_cast<size_t>(index) >= b->values.size()) return s;
    s.Format("type= %s\n", b->values[static_cast<size_t>(index)].GetString());
    return s;
}

// ---- text forms ---------------------------------------------------------------------------

void CVORN_Attribute_by_GroupBeam::read_talm(CVORN_Ctl_CStdioFile& file) {
    // All kinds are emptied first, so a section absent from the file leaves its kind empty instead
    // of keeping older data.
    for (int32_t type : mo_Order) empty(type);
    for (int32_t type : mo_Order) read_talm(type, file);
}

void CVORN_Attribute_by_GroupBeam::read_talm(long type, CVORN_Ctl_CStdioFile& file) {
    const CString name = inq_section(type, "");
    if (!section_name(type) || !file.inq_section(name)) return;
    std::vector<CString>& raw = inq_RawData(type);
    file.read_section(name, raw);
    // A kind with no values ("group= 0" and nothing else) is an empty kind,
    // as it was before it was written.
    const std::vector<CString> rows = data_rows(file, raw);
    size_t cursor = 0;
    long n = -1;
    if (rows.size() == 1 && file.locate_v_after(rows, cursor, "group=", n) && n == 0) raw.clear();
}

// Rebuilds values and groups from the raw lines. The form is group= n, then n blocks, each a type=
// row, a line= m row and m rows of groups. A mismatch throws; what was parsed before it stays
// until the kind is cleared or validated again, while the raw lines are untouched.
void CVORN_Attribute_by_GroupBeam::validate(long type, CVORN_Ctl_CStdioFile& file) {
    empty3(type);
    const std::vector<CString>& raw = inq_RawData(type);
    if (!section_name(type) || raw.empty()) return;
    const std::vector<CString> rows = data_rows(file, raw);
    size_t cursor = 0;
    long n = 0;
    // The rows follow one another as the counts say: a key found further
    // on would skip the rows between, and rows left after the last block
    // would be lost; both are refused.
    auto next_is = [&](const char* key) {
        return cursor < rows.size() && trim_text(rows[cursor].view()).starts_with(key);
    };
    auto refuse_count = [&](const char* key, long count) {
        CString text;
        if (cursor < rows.size())
            text.Format("NG: %s%ld ?, \ninput:%s", key, count, rows[cursor].GetString());
        else
            text.Format("NG: %s%ld ?", key, count);
        throw text;
    };
    if (rows.empty()) return;
    if (!next_is("group=")) refuse_count("group=", 0);
    file.locate_v_after(rows, cursor, "group=", n);
    long m = 0;
    for (long i = 0; i < n; ++i) {
        CString value;
        // Fewer values than "group=" says: said, rather than counting on.
        if (!next_is("type=")) {
            // Rows left over after an earlier block mean that its line= was too small, so that
            // block's m is reported. If the rows have run out, group= promised too many: group= 2
            // with a single block ends here at i = 1.
            if (i > 0 && cursor < rows.size()) refuse_count("line=", m);
            refuse_count("group=", n);
        }
        file.locate_v_after(rows, cursor, "type=", value);
        value.Trim();
        push_type(type, value);
        if (!next_is("line=")) refuse_count("line=", 0);
        file.locate_v_after(rows, cursor, "line=", m);
        for (long k = 0; k < m; ++k) {
            // A type= row reached early means that line= counted more rows than the block has.
            if (cursor >= rows.size() || next_is("type=")) refuse_count("line=", m);
            CString row = rows[cursor++];
            std::vector<CKT_Group_Beam*> groups;
            str_2_GroupBeams(row, file.inq_separators(), groups);
            for (CKT_Group_Beam* g : groups) {
                // Groups get the index i of the value pushed above. The cantilever test comes
                // first so that a refused group is not entered.
                if (type == CANTILEVER) require_cantilevers(g, row);
                add(type, g, i);
            }
        }
    }
    if (cursor < rows.size()) {
        // Another type= row, or a count of 0, puts the blame on group=; other rows left over put
        // it on the last block's line=.
        if (n == 0 || next_is("type=")) refuse_count("group=", n);
        refuse_count("line=", m);
    }
}

// Writes the raw lines, not the parsed values, so text that was never validated is kept too. An
// empty kind still gets its section with group= 0, which read_talm turns back into no lines.
void CVORN_Attribute_by_GroupBeam::write_talm(CVORN_Ctl_CStdioFile& file) {
    CString text;
    for (int32_t type : mo_Order) {
        text += inq_section(type, file.inq_prefix());
        text += "\n";
        const std::vector<CString>& raw = inq_RawData(type);
        if (raw.empty()) text += "group= 0\n";
        for (const CString& line : raw) text += line + "\n";
    }
    file.get_file()->WriteString(text);
}

// Builds one section as text with up to three parts: a sample, the raw lines and the validated
// data. c is the comment mark; each %s in a sample takes one, so a changed sample needs a matching
// number of arguments.
CString CVORN_Attribute_by_GroupBeam::inq_talm_text(long type, const char* prefix, const char* c, int sample,
                                                    int raw, int validated) const {
    CString text = inq_section(type, prefix);
    switch (type) {
        case REBAR_SIZE: text.AppendFormat("       %s...設定個別梁跨之配筋號數\n", c); break;
        case PLOTTYPE: text.AppendFormat("       %s...設定繪圖-大小梁分類\n", c); break;
        case ANCHOR: text.AppendFormat("       %s...設定繪圖-LR端主筋要錨錠\n", c); break;
        case CANTILEVER: text.AppendFormat("       %s...設定繪圖-懸臂梁主筋要直通\n", c); break;
        default: text += "\n"; break;
    }
    if (sample) {
        text.AppendFormat("%s ****** 範例資料****** :\n", c);
        switch (type) {
            case REBAR_SIZE:
                text.AppendFormat(
                    "group= 2                  %s 有2種組合\ntype= RC #7 #7 #7 #4 #6   %s 主筋1   主筋2   主筋3   箍筋    "
                    "腰筋\nline= 2                   %s 有2行,每行含若干梁跨\n   8F  9F  b28  b29 %s "
                    "8F~9F之b28,b29(b28,b29梁名均為梁群組編號,非分析編號)\n   7F  7F  b28\ntype= RC #6 #6 #6 #3 #4\nline= "
                    "2 \n   5F  6F  b28  b29 b30\n   3F  4F  b28  b29\n",
                    c, c, c, c);
                break;
            case PLOTTYPE:
                text.AppendFormat(
                    "group= 2                  %s 有2種組合\ntype= girder   %s 歸為大梁\nline= 2        %s "
                    "有2行,每行含若干梁跨\n   8F  9F  b28  b29 %s 8F~9F之b28,b29(b28,b29均為群組編號)\n   7F  7F  "
                    "b28\ntype= beam     %s 歸為小梁\nline= 2 \n   5F  6F  G3   G4\n   3F  4F  G5   G6\n",
                    c, c, c, c, c);
                break;
            case ANCHOR:
                text.AppendFormat(
                    "group= 2       %s 有2種組合\ntype= 0A       %s R錨碇\nline= 2\n\t   5F  5F  G12\n\t   3F  3F  "
                    "G12\ntype= A0       %s L錨碇\nline= 2\n\t   5F  5F  G15\n\t   3F  3F  G15\n",
                    c, c, c);
                break;
            case CANTILEVER:
                text.AppendFormat(
                    "group= 2                  %s 有2種組合\ntype= yes      %s 要copy\nline= 2        %s "
                    "有2行,每行含若干梁跨\n   8F  9F  b28  b29 %s 8F~9F之b28,b29(b28,b29均為群組編號)\n   7F  7F  "
                    "b28\ntype= no       %s 不copy\nline= 2 \n   5F  6F  b28  b29 b30\n   3F  4F  b28  b29\n",
                    c, c, c, c, c);
                break;
            default: break;
        }
    }
    if (raw) {
        text.AppendFormat("%s ****** 原稿資料****** :\n", c);
        const std::vector<CString>& lines = type == REBAR_SIZE ? mo_Rebar.raw
                                            : text_block(type)   ? text_block(type)->raw
                                                                 : mo_Cantilever.raw;
        for (const CString& line : lines) text += line + "\n";
    }
    if (validated) {
        text.AppendFormat("%s\n", c);
        text.AppendFormat("%s ****** 驗證資料****** :\n", c);
        const long n = inq_value_count(type);
        text.AppendFormat("group= %ld\n", n);
        const Index* ids = type == REBAR_SIZE ? &mo_Rebar.ids : (text_block(type) ? &text_block(type)->ids : nullptr);
        const long stories = mp_Owner ? mp_Owner->get_floor_num_No_Dummy_Base() : 0;
        // Groups are put into story buckets, so the listing has one line per story instead of the
        // ranges typed in: 8F 9F b28 b29 appears as 8F b28 b29 and 9F b28 b29. Groups whose story
        // lies outside the counted stories are left out. No line= rows are written, so this part
        // is for reading, not for validate.
        for (long i = 0; i < n; ++i) {
            text += type_2_string(type, i);
            std::vector<std::vector<CKT_Group_Beam*>> by_story(static_cast<size_t>(std::max(stories, 0L)));
            if (ids)
                for (CKT_Group_Beam* g : *given_order(type)) {
                    if (ids->at(g) != i) continue;
                    auto* story = dynamic_cast<CKT_Floor*>(g->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
                    const long at = story_index(mp_Owner, story);
                    if (at >= 0 && at < stories) by_story[static_cast<size_t>(at)].push_back(g);
                }
            for (long s = 0; s < stories; ++s) {
                auto& groups = by_story[static_cast<size_t>(s)];
                if (groups.empty()) continue;
                text.AppendFormat("   %s", mp_Owner->get_floor(s)->get_name().GetString());
                for (CKT_Group_Beam* g : groups) text.AppendFormat(" %s", g->get_name().GetString());
                text += "\n";
            }
        }
    }
    return text;
}

void CVORN_Attribute_by_GroupBeam::write_talm(long type, CVORN_Ctl_CStdioFile& file, int sample, int raw,
                                              int validated) {
    file.get_file()->WriteString(
        inq_talm_text(type, file.inq_prefix(), file.inq_comment(), sample, raw, validated));
}

// ---- display ------------------------------------------------------------------------------

void CVORN_Attribute_by_GroupBeam::set_display(long type, int on) {
    if (!mp_Owner) return;
    std::vector<CKT_Beam*> all;
    {
        record_rules_guard guard(RUNTIME_CLASS(CKT_Beam), 2, 1);
        collect_records_by_rules(mp_Owner, all);
    }
    Index* ids = inq_group_IDs(type);
    if (!ids) return;
    std::vector<CKT_Beam*> beams;
    if (type == REBAR_SIZE || type == PLOTTYPE || type == CANTILEVER) {
        // Bar sizes and plot types first clear mark 2 on every collected beam, so marks from an
        // earlier display don't linger; CANTILEVER leaves the marks of other beams alone.
        if (type != CANTILEVER)
            for (CKT_Beam* b : all) b->mark_set(2, 0);
        for (const auto& [g, v] : *ids) {
            group_beams(g, beams);
            for (CKT_Beam* b : beams) b->mark_set(2, on);
        }
        return;
    }
    // Only ANCHOR gets this far. Marks 0 and 1 stand for the beam's two ends: A0 sets the first,
    // 0A the second and AA both.
    for (CKT_Beam* b : all) {
        b->mark_set(0, 0);
        b->mark_set(1, 0);
    }
    for (const auto& [g, v] : *ids) {
        CString value;
        if (v < 0 || static_cast<size_t>(v) >= mo_Anchor.values.size()) continue;
        value = mo_Anchor.values[static_cast<size_t>(v)];
        group_beams(g, beams);
        for (CKT_Beam* b : beams) {
            if (value.CompareNoCase("A0") == 0 || value.CompareNoCase("AA") == 0) b->mark_set(0, on);
            if (value.CompareNoCase("0A") == 0 || value.CompareNoCase("AA") == 0) b->mark_set(1, on);
        }
    }
}

// ---- undo -----------------------------------------------------------------------------------

void CVORN_Attribute_by_GroupBeam::push_back(long type) {
    // Saves a full copy of the kind. Bar sizes and text kinds differ in value type and go on
    // separate lists, so mo_Stack records the kind of each save. Saving REBAR_SIZE, PLOTTYPE and
    // REBAR_SIZE leaves three entries there, two rebar copies and one text copy. An empty kind
    // adds no entry.
    if (is_empty(type) || !section_name(type)) return;
    mo_Stack.push_back(static_cast<int32_t>(type));
    if (type == REBAR_SIZE)
        mo_Saved_Rebar.push_back(mo_Rebar);
    else
        mo_Saved_Text.push_back(*text_block(type));
}

void CVORN_Attribute_by_GroupBeam::pop_back() {
    // Restores the newest save, whichever kind it was, replacing all that the kind now holds. One
    // entry comes off both mo_Stack and the matching list, which keeps them in step.
    if (mo_Stack.empty()) return;
    const long type = mo_Stack.back();
    empty(type);
    if (type == REBAR_SIZE) {
        mo_Rebar = mo_Saved_Rebar.back();
        mo_Saved_Rebar.pop_back();
    } else {
        *text_block(type) = mo_Saved_Text.back();
        mo_Saved_Text.pop_back();
    }
    mo_Stack.pop_back();
}

void CVORN_Attribute_by_GroupBeam::empty_stack() {
    mo_Stack.clear();
    mo_Saved_Rebar.clear();
    mo_Saved_Text.clear();
}

// ---- stored form -------------------------------------------------------------------------------

void CVORN_Attribute_by_GroupBeam::Serialize(CArchive& ar) {
    // Stores only the raw lines, as a 32-bit count followed by the lines; after loading, validate
    // must run before the lookups find anything.
    for (int32_t type : mo_Order) {
        std::vector<CString>& raw = inq_RawData(type);
        if (ar.IsStoring()) {
            ar << static_cast<int32_t>(raw.size());
            for (const CString& line : raw) ar << line;
            continue;
        }
        int32_t n = 0;
        ar >> n;
        // A negative count goes in as 0, because -1 cast to the unsigned type would become an
        // enormous number; the next line then refuses it.
        ar.check_count(static_cast<ULONGLONG>(n < 0 ? 0 : n), 1, "attribute line");
        if (n < 0) throw CString("NG: attribute lines: a negative count");
        // The lines go into a local list first, so a throw while reading them leaves the kind's
        // present data in place.
        std::vector<CString> lines(static_cast<size_t>(n));
        for (CString& line : lines) ar >> line;
        empty(type);
        raw = std::move(lines);
    }
}
