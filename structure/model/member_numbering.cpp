/*
 * Gives beams and columns their group names, by hand or automatically. GroupAssigner puts members
 * found by name into groups and fills an UndoStep, which undo() plays back and commit() drops.
 * number_beams() and number_columns() work over a set of stories: they purge groups, join spans or
 * column pieces into unions, and have the group controllers make groups of what is still
 * ungrouped. Unions must come first, because joining changes the story lists that are numbered
 * afterwards. parse_union_text() and ColumnLines feed these passes.
 */
#include "member_numbering.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

#include "CKT_Beam.h"
#include "CKT_Beam_RC.h"
#include "CKT_Beam_RC_Union.h"
#include "CKT_Brace.h"
#include "CKT_Brace_RC.h"
#include "CKT_Column.h"
#include "CKT_Column_RC.h"
#include "CKT_Column_RC_Union.h"
#include "CKT_Floor.h"
#include "CKT_FloorFrame.h"
#include "CKT_Frame.h"
#include "CKT_Group.h"
#include "CKT_Group_Beam.h"
#include "CKT_Group_BeamCtl.h"
#include "CKT_Group_Column.h"
#include "CKT_Group_ColumnCtl.h"
#include "CKT_Model.h"
#include "CKT_String.h"
#include "CRecordP.h"
#include "CStdioFile.h"
#include "CVORN_Error.h"
#include "CVORN_FloorGroup.h"
#include "floor_groups.h"
#include "model_folder.h"
#include "replacing_file.h"
#include "string_helpers.h"

namespace vorn::numbering {

// ---- names -------------------------------------------------------------------------------

NameParts split_name(const CString& name) {
    // The serial runs from the first digit to the last, with whatever stands between them:
    // "B12a3x" gives prefix "B", serial "12a3" and suffix "x".
    const std::string& s = name.str();
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const auto first = std::find_if(s.begin(), s.end(), digit);
    NameParts parts;
    // A name without digits is all prefix with serial "0", so next_name() turns "B" into "B1".
    if (first == s.end()) {
        parts.prefix = name;
        parts.serial = "0";
        return parts;
    }
    // base() of the reverse iterator points one past the last digit, which is both the end of the
    // serial and the start of the suffix.
    const auto last = std::find_if(s.rbegin(), s.rend(), digit).base();
    parts.prefix = CString(std::string(s.begin(), first).c_str());
    parts.serial = CString(std::string(first, last).c_str());
    parts.suffix = CString(std::string(last, s.end()).c_str());
    return parts;
}

CString next_name(const CString& name) {
    const NameParts parts = split_name(name);
    // The number the serial begins with, plus one, counted on its digits
    // (whatever their count: no long to overflow), written as wide as the
    // serial was.
    const std::string& s = parts.serial.str();
    // find_first_not_of gives npos when the serial is all digits; min() cuts that to its length.
    std::string digits = s.substr(0, std::min(s.find_first_not_of("0123456789"), s.size()));
    // Adds one by hand: trailing nines become zeros and the digit before them goes up. "C099"
    // passes through "000" to "100" and gives "C100".
    size_t at = digits.size();
    while (at > 0 && digits[at - 1] == '9') digits[--at] = '0';
    // at is 0 when the digits were all nines, and the number then grows by one digit: "B9" becomes
    // "B10".
    if (at == 0)
        digits.insert(digits.begin(), '1');
    else
        ++digits[at - 1];
    // Leading zeros are cut and then put back up to the old width: "009" counts to "010", shrinks
    // to "10" and is padded to "010" again. min() spares the last digit, so the text cannot become
    // empty.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    if (digits.size() < s.size()) digits.insert(0, s.size() - digits.size(), '0');
    return parts.prefix + CString(digits.c_str()) + parts.suffix;
}

CString without_blanks(const CString& name) {
    std::string out;
    for (char c : name.str())
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') out += c;
    return CString(out.c_str());
}

// ---- union texts ------------------------------------------------------------------------------

namespace {

// Empty parts are dropped, so a run of separators counts as one, and one at either end adds
// nothing. strchr also finds the terminating zero of separators, so a zero character in the text
// separates too.
std::vector<std::string> split_any(const std::string& text, const char* separators) {
    std::vector<std::string> out;
    std::string part;
    for (char c : text) {
        if (std::strchr(separators, c)) {
            if (!part.empty()) out.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) out.push_back(part);
    return out;
}

bool whole_number(const std::string& s, long& value) {
    return text_to_long(s, value);
}

// The members of tokens [from, to): "TO" ranges spelt out. False when a
// range is too long.
bool members_of(const std::vector<std::string>& tokens, size_t from, size_t to, std::vector<CString>& out) {
    // The ends of a range are ordinary tokens and are added by the first branch; "TO" adds just
    // the numbers between them. "3 TO 6" gives 3, then 4 and 5, then 6.
    for (size_t i = from; i < to; ++i) {
        if (tokens[i] != "TO") {
            out.push_back(CString(tokens[i].c_str()));
            continue;
        }
        long low = 0, high = 0;
        // A "TO" without a whole number on both sides adds nothing, and the tokens around it stay
        // single members.
        if (i == from || i + 1 >= to || !whole_number(tokens[i - 1], low) || !whole_number(tokens[i + 1], high))
            continue;
        // Tested before the loop, so that a mistyped end cannot fill the memory with names. The
        // caller then turns down the whole line.
        if (high - low - 1 > kMaxRangeNames) return false;
        for (long k = low + 1; k < high; ++k) {
            CString n;
            n.Format("%ld", k);
            out.push_back(n);
        }
    }
    return true;
}

}  // namespace

std::vector<UnionDefinition> parse_union_text(const CString& text, UnionText kind, std::vector<CString>* bad) {
    std::vector<UnionDefinition> out;
    for (const std::string& line : split_any(text.str(), ";\r\n")) {
        const std::vector<std::string> tokens = split_any(line, " \t");
        UnionDefinition def;
        bool ok = true;
        if (kind == UnionText::pmember) {
            // The first token is not looked at. The shortest useful line has five: that one, two
            // members, "PMEMBER" and the name. Shorter lines are passed over and are not listed in
            // bad.
            if (tokens.size() < 5) continue;
            size_t end = tokens.size();
            for (size_t i = 1; i < tokens.size(); ++i)
                if (tokens[i] == "PMEMBER") {
                    end = i;
                    break;
                }
            // The name is taken only when exactly one token follows "PMEMBER". Otherwise, or
            // without that word, it stays empty and the line is turned down below.
            if (end + 2 == tokens.size()) def.name = CString(tokens.back().c_str());
            ok = members_of(tokens, 1, end, def.members);
        } else {
            // In this form the name comes second and the members follow it, so the first token,
            // the name and two members make the minimum of four.
            if (tokens.size() < 4) continue;
            def.name = CString(tokens[1].c_str());
            ok = members_of(tokens, 2, tokens.size(), def.members);
        }
        if (!ok || def.members.size() < 2 || def.name.IsEmpty()) {
            if (bad) bad->push_back(CString(line.c_str()));
            continue;
        }
        out.push_back(std::move(def));
    }
    return out;
}

// ---- beam direction ----------------------------------------------------------------------------

double plan_angle_degrees(const MKT_Vector3d& left, const MKT_Vector3d& right) {
    // fabs(dy) folds the angle into 0 to 180 degrees, so a beam falling to the right counts like
    // one rising: from (0, 0) to (300, -300) it is atan2(300, 300), 45 degrees. The height is left
    // out, and two equal points give 0.
    const double dx = right.x - left.x, dy = right.y - left.y;
    return std::atan2(std::fabs(dy), dx) * 180.0 / M_PI;
}

bool is_Y_direction(double degrees) {
    // Within a billionth of a degree of a bound counts as on it: a beam
    // drawn at 45 degrees is not put on either side by rounding.
    constexpr double tol = 1e-9;
    return degrees >= 45.0 - tol && degrees <= 135.0 + tol;
}

// Answers 1 for Y and 0 for X, the same values that number_beams() hands to make_groups().
int beam_direction(CKT_Beam& beam) {
    MKT_Vector3d left, right;
    beam.get_ends_LR(left, right);
    return is_Y_direction(plan_angle_degrees(left, right)) ? 1 : 0;
}

// ---- column lines ----------------------------------------------------------------------------------

ColumnLines::Cell ColumnLines::cell_of(const MKT_Vector3d& p) {
    // floor() is needed because a plain cast rounds toward zero and would make the cells beside
    // the origin twice as wide. With cells as wide as the reach, two points within reach on both
    // axes lie at most one cell apart, which is why add() looks at the neighbouring cells only.
    return {static_cast<long long>(std::floor(p.x / kStackReach)), static_cast<long long>(std::floor(p.y / kStackReach))};
}

void ColumnLines::file(size_t line, const Cell& cell) { mo_Grid[cell].push_back(line); }

void ColumnLines::unfile(size_t line, const Cell& cell) {
    auto it = mo_Grid.find(cell);
    if (it == mo_Grid.end()) return;
    auto& v = it->second;
    v.erase(std::remove(v.begin(), v.end(), line), v.end());
}

// Puts a column into the line whose top lies within reach in plan, or starts a new line. mo_Lines
// and mo_Tops run parallel, and each line is filed in the grid cell of its topmost column; the
// search relies on both. A null column is ignored.
void ColumnLines::add(CKT_Column* column) {
    if (!column) return;
    const MKT_Vector3d j = column->get_end_IJ(1);
    const Cell c = cell_of(j);
    // A line whose top lies within reach is in this cell or a neighbour.
    size_t best = mo_Lines.size();
    for (long long dx = -1; dx <= 1; ++dx)
        for (long long dy = -1; dy <= 1; ++dy) {
            auto it = mo_Grid.find({c.x + dx, c.y + dy});
            if (it == mo_Grid.end()) continue;
            for (size_t line : it->second) {
                // Of several lines within reach the one begun first wins, not the nearest. The
                // result therefore does not hang on the order in which the cells are walked.
                if (line >= best) continue;
                const MKT_Vector3d& top = mo_Tops[line];
                if (std::fabs(top.x - j.x) <= kStackReach && std::fabs(top.y - j.y) <= kStackReach) best = line;
            }
        }
    if (best == mo_Lines.size()) {
        mo_Lines.push_back({column});
        mo_Tops.push_back(j);
        file(best, c);
        return;
    }
    std::vector<CKT_Column*>& line = mo_Lines[best];
    // A line is kept from the highest end J down. The column goes before the first one that lies
    // lower, so columns of equal height stay in the order in which they came.
    auto at = std::find_if(line.begin(), line.end(), [&](CKT_Column* m) { return m->get_end_IJ(1).z < j.z; });
    const bool new_top = at == line.begin();
    line.insert(at, column);
    // A new topmost column moves the line's reference point, and perhaps its cell. The line must
    // be unfiled before mo_Tops changes, because the old top is what tells the cell it was filed
    // under.
    if (new_top) {
        unfile(best, cell_of(mo_Tops[best]));
        mo_Tops[best] = j;
        file(best, c);
    }
}

// ---- assignment by name, with undo ---------------------------------------------------------------

namespace {

CKT_Floor* floor_of(CRecord* r) { return r ? dynamic_cast<CKT_Floor*>(r->get_ancestor(RUNTIME_CLASS(CKT_Floor))) : nullptr; }

template <class T>
T* live(T* r, unsigned long long serial) {
    // r may point to a record deleted since, so it is compared and not dereferenced. Looking up
    // the serial also catches a new record that happens to sit at the old address.
    return r && CRecord::find_live(serial) == r ? r : nullptr;
}

// The story's group of the kind and name, made when missing.
CKT_Group* group_named(CKT_Floor& floor, MemberKind kind, const CString& name) {
    const CRuntimeClass* cls = kind == MemberKind::beam ? RUNTIME_CLASS(CKT_Beam) : RUNTIME_CLASS(CKT_Column);
    if (CKT_Group* g = floor.floorgroup_search_group(cls, name)) return g;
    CKT_Group* g = nullptr;
    if (kind == MemberKind::beam)
        g = new CKT_Group_Beam;
    else
        g = new CKT_Group_Column;
    g->set_name(name);
    // A group the story refuses has no owner and is deleted here. Callers get null and leave the
    // member as it is.
    if (!floor.add_record(g)) {
        delete g;
        return nullptr;
    }
    return g;
}

}  // namespace

CKT_Member_Line* GroupAssigner::find_member(CKT_Floor& floor, const CString& name) const {
    if (me_Kind == MemberKind::beam) return floor.get_beam(name);
    // On the column side a name may also belong to a brace; a column of that name goes first.
    if (CKT_Column* c = floor.get_column(name)) return c;
    return floor.get_brace(name);
}

// Saves the present group and direction, so it must run before apply() changes them. For a union
// the spans or pieces are saved as well, because apply() takes them out of their own groups.
// Serials are kept beside the pointers so that undo() can tell when a record is gone.
void GroupAssigner::record(CKT_Member_Line* member, UndoStep& step) const {
    auto push = [&](CKT_Member_Line* m) {
        UndoItem item;
        item.member = m;
        item.member_serial = m->get_serial();
        item.group = m->get_mpGroup();
        item.group_serial = item.group ? item.group->get_serial() : 0;
        item.reverse = m->get_mbGroupReverse();
        step.items.push_back(item);
    };
    if (auto* u = dynamic_cast<CKT_Beam_RC_Union*>(member))
        for (CKT_Beam_RC* span : u->get_members().get_list()) push(span);
    if (auto* u = dynamic_cast<CKT_Column_RC_Union*>(member))
        for (CKT_Column_RC* piece : u->get_columns().get_list()) push(piece);
    push(member);
}

void GroupAssigner::apply(CKT_Member_Line* member, CKT_Group* group, int reverse) {
    if (CKT_Group* old = member->get_mpGroup()) old->update();
    if (group) group->update();
    // The pieces of a union keep no group of their own: the group, or its release, applies to the
    // union as a whole. Beams pass 1 as the direction on leaving a group and columns 0, the same
    // values assign_member() uses for a release.
    auto pieces_leave = [&](auto& list) {
        for (auto* piece : list.get_list()) {
            piece->set_visible(1, 0);
            if (piece->get_mpGroup()) piece->set_group(nullptr, me_Kind == MemberKind::beam ? 1 : 0);
        }
    };
    if (auto* u = dynamic_cast<CKT_Beam_RC_Union*>(member)) pieces_leave(u->get_members());
    if (auto* u = dynamic_cast<CKT_Column_RC_Union*>(member)) pieces_leave(u->get_columns());
    member->set_group(group, reverse);
    if (mb_Highlight) member->set_color(1.0f, 1.0f, 1.0f);
    member->set_mmLineWidth(me_Kind == MemberKind::beam ? 2 : 1);
}

long GroupAssigner::assign_member(CKT_Member_Line* member, const CString& group, int reverse, UndoStep& step) {
    if (!member) return 0;
    CKT_Floor* floor = floor_of(member);
    const CString fname = floor ? floor->get_name() : CString("?");
    const CString mname = member->get_name();
    CKT_Group* old = member->get_mpGroup();
    CString line;
    // An empty group name means release. That works for a member without a story too, whereas
    // setting a group needs the story, on which the group is looked up or made.
    if (group.IsEmpty()) {
        // A release with nothing to release is kept as a refusal. For columns it is shown whenever
        // there is a show callback, for beams only if mb_Warning_Each_Member is set as well.
        if (!old) {
            CString text;
            if (me_Kind == MemberKind::beam)
                text.Format("%s 無設定群組,不必解除\r\n", mname.GetString());
            else
                text.Format("%s 並無設定群組\r\n", mname.GetString());
            said.push_back(text);
            refusal = text;
            if ((me_Kind == MemberKind::column || mb_Warning_Each_Member) && show) show(text);
            return 0;
        }
        line.Format("\r\n%s\t%s(%s)", fname.GetString(), mname.GetString(), old->get_name().GetString());
        logs.text[AssignLogs::released] += line;
        ++logs.number[AssignLogs::released];
        current_group = nullptr;
        const size_t before = step.items.size();
        record(member, step);
        apply(member, nullptr, me_Kind == MemberKind::beam ? 1 : 0);
        // The result counts the undo items added, so releasing a continuous beam of three spans
        // answers 4: the spans and the beam itself.
        return static_cast<long>(step.items.size() - before);
    }
    if (!floor) return 0;
    CKT_Group* target = group_named(*floor, me_Kind, group);
    if (!target) return 0;
    current_group = target;
    // Columns have no direction here, so reverse is dropped for them; for beams any non-zero value
    // becomes 1.
    const int dir = me_Kind == MemberKind::beam ? (reverse ? 1 : 0) : 0;
    if (!old) {
        line.Format("\r\n%s\t%s", fname.GetString(), mname.GetString());
        logs.text[AssignLogs::set] += line;
        ++logs.number[AssignLogs::set];
    } else if (old == target && (me_Kind == MemberKind::column || member->get_mbGroupReverse() == dir)) {
        // Same group and, for a beam, same direction: this is logged as repeated and leaves no
        // undo item, as nothing changes.
        line.Format("\r\n%s\t%s", fname.GetString(), mname.GetString());
        logs.text[AssignLogs::repeated] += line;
        ++logs.number[AssignLogs::repeated];
        return 0;
    } else if (old == target) {
        // Same group, but the beam is turned round. A column cannot get here, because the branch
        // above takes it whatever its direction.
        line.Format("\r\n%s\t%s(->%s)", fname.GetString(), mname.GetString(), dir ? "逆向" : "順向");
        logs.text[AssignLogs::direction] += line;
        ++logs.number[AssignLogs::direction];
    } else {
        line.Format("\r\n%s\t%s(%s->%s)", fname.GetString(), mname.GetString(), old->get_name().GetString(),
                    target->get_name().GetString());
        logs.text[AssignLogs::changed] += line;
        ++logs.number[AssignLogs::changed];
    }
    const size_t before = step.items.size();
    record(member, step);
    apply(member, target, dir);
    // Runs after apply(), when the member has its new group. What the check finds gathers in
    // warnings until write_warnings() hands it on.
    if (mb_Check_Geometry) target->check_members(md_Tol_Length, md_Tol_Dimension, warnings);
    return static_cast<long>(step.items.size() - before);
}

long GroupAssigner::assign_by_name(const std::vector<CKT_Floor*>& floors, const CString& name, const CString& group,
                                   int reverse, UndoStep& step) {
    // Works in two passes. The first goes through the stories, asks whether the member exists or
    // its union could be made, and collects the usable ones in kept. The second makes the unions
    // and assigns the group. A refusal, or a "no" to the question, thus returns before any group
    // or union is made.
    const bool is_union = CKT_Group::is_union_name(name) != 0;
    CString check;
    std::vector<CKT_Floor*> kept;
    bool dropped = false;
    for (CKT_Floor* f : floors) {
        CString line;
        if (find_member(*f, name)) {
            line.Format("%s OK: %s", f->get_name().GetString(), name.GetString());
            kept.push_back(f);
        } else if (!is_union) {
            line.Format(me_Kind == MemberKind::beam ? "%s NG: 查無此跨 %s" : "%s NG: 查無此柱 %s",
                        f->get_name().GetString(), name.GetString());
            dropped = true;
        } else {
            // The story's functions take the name by non-const reference, so they get a copy and
            // the caller's name stays as it was.
            CString n = name, answer;
            const int can = me_Kind == MemberKind::beam ? f->can_create_1_union_beam(n, mb_Must_Belong_2_SameFrame, answer)
                                                        : f->can_create_1_union_column(n, answer);
            if (can) {
                line.Format("%s OK: %s", f->get_name().GetString(), name.GetString());
                kept.push_back(f);
            } else {
                line = answer;
                dropped = true;
            }
        }
        check += line + "\n";
    }
    if (kept.empty()) {
        said.push_back(check);
        refusal = check;
        if (show) show(check);
        return 0;
    }
    // Some stories have dropped out. The question is put only when mb_Warning_Each_Member is set
    // and there is an ask callback; otherwise the work goes on with the stories kept.
    if (dropped) {
        check += " continue ?";
        said.push_back(check);
        if (mb_Warning_Each_Member && ask && !ask(check)) return 0;
    }
    long changed = 0;
    std::unordered_set<CKT_Floor*> done;
    for (CKT_Floor* f : kept) {
        CKT_Member_Line* m = find_member(*f, name);
        if (!m && is_union) {
            // The order of the lists has to be saved before the union is made: joining takes the
            // pieces off the story's list, and taking the union apart later need not bring them
            // back to their old places.
            UndoStep::ListOrder order;
            order.floor = f;
            order.floor_serial = f->get_serial();
            order.beams = f->get_Beams().get_list();
            order.columns = f->get_Columns().get_list();
            step.orders.push_back(std::move(order));
            CString n = name;
            if (me_Kind == MemberKind::beam)
                m = f->create_1_union_beam(n);
            else
                m = f->create_1_union_column(n);
            if (m) step.unions.push_back({m, m->get_serial()});
        }
        if (!m) continue;
        // Only RC members take a group here. On the column side RC braces count too, since
        // find_member() may answer a brace.
        const bool rc = me_Kind == MemberKind::beam
                            ? m->IsKindOf(RUNTIME_CLASS(CKT_Beam_RC)) != 0
                            : (m->IsKindOf(RUNTIME_CLASS(CKT_Column_RC)) || m->IsKindOf(RUNTIME_CLASS(CKT_Brace_RC)));
        if (rc) changed += assign_member(m, group, reverse, step);
    }
    write_warnings();
    return changed;
}

// Hands on the warnings gathered so far: to a file when a folder is set, and to all_warnings in
// either case. Emptying warnings at the end keeps the next call from reporting them again.
void GroupAssigner::write_warnings() {
    if (warnings.IsEmpty()) return;
    if (!mo_Warning_Folder.IsEmpty()) {
        // The folder is joined to the file name as it stands, so it must already end with its
        // separator.
        const CString path = mo_Warning_Folder + "tmp-warning.txt";
        if (show) show("Warning:條件不匹配");
        vorn::ReplacingFile file;
        std::string error;
        bool written = file.open(path.str(), &error);
        if (written) {
            try {
                file.SetEncoding(vorn::Encoding::utf8);
                file.WriteString(warnings);
                file.Close();
            } catch (const CString&) {
                file.Abort();
                written = false;
            }
        }
        // When the file cannot be opened or written, the warnings themselves are shown instead,
        // and warning_file is emptied so that it does not name a file that was not written.
        if (!written && show) {
            CString text;
            text.Format("NG:fail to open file, %s\n", path.GetString());
            show(text + warnings);
        }
        warning_file = written ? path : CString();
    }
    all_warnings += warnings;
    warnings.Empty();
}

// Plays a step back in three stages whose order matters: groups and directions first, while the
// unions still exist, then the unions made in the step are deleted, and last the lists get their
// old order, which needs the freed pieces back in them. Walking backwards lets the earliest saved
// state win when a member was recorded twice.
void GroupAssigner::undo(UndoStep& step) {
    for (auto it = step.items.rbegin(); it != step.items.rend(); ++it) {
        CKT_Member_Line* m = live(it->member, it->member_serial);
        if (!m) continue;
        // A former group that has been deleted since counts as none, so the member ends up without
        // a group.
        CKT_Group* former = live(it->group, it->group_serial);
        if (CKT_Group* now = m->get_mpGroup()) now->update();
        if (former) former->update();
        if (m->get_mpGroup() != former || m->get_mbGroupReverse() != it->reverse) m->set_group(former, it->reverse);
        m->set_member_attribute(static_cast<CKT_DrawCtl_Drawing*>(nullptr));
    }
    for (auto it = step.unions.rbegin(); it != step.unions.rend(); ++it)
        if (CKT_Member_Line* u = live(it->first, it->second)) CRecord::del_record(u);
    for (auto it = step.orders.rbegin(); it != step.orders.rend(); ++it)
        if (CKT_Floor* f = live(it->floor, it->floor_serial)) {
            // Only a list that holds the same members again is put in order.
            f->get_Beams().reorder(it->beams);
            f->get_Columns().reorder(it->columns);
        }
    // With the step emptied, a second undo() of it does nothing.
    step.items.clear();
    step.unions.clear();
    step.orders.clear();
}

// Makes the steps final: members that still exist get their attribute call, then the undo data is
// dropped and the steps cannot be played back. The cast picks the overload that takes a
// CKT_DrawCtl_Drawing pointer.
void GroupAssigner::commit(std::vector<UndoStep>& steps) {
    for (UndoStep& step : steps)
        for (UndoItem& item : step.items)
            if (CKT_Member_Line* m = live(item.member, item.member_serial))
                m->set_member_attribute(static_cast<CKT_DrawCtl_Drawing*>(nullptr));
    steps.clear();
}

// ---- automatic numbering ---------------------------------------------------------------------------

std::vector<CKT_Floor*> selected_floors(const std::vector<CVORN_FloorGroup>& groups, const std::vector<int>* flags) {
    std::vector<CKT_Floor*> out;
    for (size_t i = 0; i < groups.size(); ++i) {
        // When flags are given, the groups' own settings do not count, and a group beyond the end
        // of flags is off: flags {1, 0} with three groups takes just the first. A null pointer
        // means the stored settings.
        const bool on = flags ? (i < flags->size() && (*flags)[i]) : groups[i].get_setting() != 0;
        if (on)
            for (CKT_Floor* f : groups[i].get_floors()) out.push_back(f);
    }
    return out;
}

bool else_text(CKT_Model& building, const char* name, CString& out) {
    // The first CKT_String with exactly this name wins. When there is none, out keeps its old
    // value.
    for (CRecord* r : building.get_Collections().get_list()) {
        auto* s = dynamic_cast<CKT_String*>(r);
        if (s && s->get_name() == name) {
            out = s->get_string();
            return true;
        }
    }
    return false;
}

namespace {

// The union definitions of method 2 or 3; a missing text or a bad line is
// reported ("NGS") under the function's name.
std::vector<UnionDefinition> union_definitions(CKT_Model& building, long method, const char* function) {
    const char* record = method == 2 ? "PMEMBER" : "GROUP DEFINITION";
    CString text;
    // A missing text gives an empty list, so the callers loop over nothing and make no union.
    if (!else_text(building, record, text)) {
        CVORN_Error::report(function, __LINE__, "NGS");
        return {};
    }
    std::vector<CString> bad;
    std::vector<UnionDefinition> defs =
        parse_union_text(text, method == 2 ? UnionText::pmember : UnionText::group_definition, &bad);
    for (size_t i = 0; i < bad.size(); ++i) CVORN_Error::report(function, __LINE__, "NGS");
    return defs;
}

}  // namespace

void make_beam_unions(CKT_Model& building, const std::vector<CKT_Floor*>& floors, long method) {
    // Method 1 takes the beams of one frame on one story at a time and lets try_connect_beams()
    // sort them into strings; a string needs two beams to become a union. Methods 2 and 3 work
    // from definitions stored as text in the model, and other values do nothing.
    if (method == 1) {
        CKT_Group_BeamCtl* ctl = CKT_Group_BeamCtl::get();
        for (CKT_Frame* frame : building.get_Frames().get_list())
            for (CKT_Floor* f : floors) {
                CKT_FloorFrame* ff = frame->inq_floor_frame(f);
                if (!ff) continue;
                std::vector<CKT_Beam*> beams;
                for (CRecordP* p : ff->get_BeamPs().get_list()) {
                    auto* b = dynamic_cast<CKT_Beam*>(p ? p->get_obj() : nullptr);
                    // Only beams still single on the story's list: a span
                    // already in a continuous beam is not taken again.
                    if (b && !b->get_mpGroup() && b->IsKindOf(RUNTIME_CLASS(CKT_Beam_RC)) &&
                        b->get_father() == &f->get_Beams())
                        beams.push_back(b);
                }
                std::vector<std::vector<CKT_Beam*>> strings;
                ctl->try_connect_beams(beams, strings);
                for (std::vector<CKT_Beam*>& s : strings)
                    if (s.size() >= 2) f->create_1_union_beam(s);
            }
        return;
    }
    if (method != 2 && method != 3) return;
    for (const UnionDefinition& def :
         union_definitions(building, method, "CCmd3Structure_Assign_Beam_Group_Auto::do_create_Beam_RC_Union")) {
        // A definition is used up by the first story that has any of its members. If some are
        // missing there, no union is made and the later stories are not tried.
        for (CKT_Floor* f : floors) {
            std::vector<CKT_Beam*> found;
            for (const CString& n : def.members)
                if (CKT_Beam* b = f->get_beam(n)) found.push_back(b);
            if (found.empty()) continue;
            if (found.size() == def.members.size()) {
                // Against the frame's first axis: the members in reverse.
                const MKT_Vector3d d = found.back()->get_end_IJ(1) - found.front()->get_end_IJ(0);
                if (CKT_Frame* frame = found.front()->get_frame()) {
                    MKT_Vector3d u;
                    frame->get_UVW(&u, nullptr, nullptr);
                    // The angle comes in radians and is compared in degrees. With U along +x, a
                    // chain running from x = 900 back to x = 0 stands at 180 degrees and is
                    // reversed, so that it follows the axis. An angle that is not finite leaves
                    // the order alone.
                    const double a = u.angle_between(d);
                    if (std::isfinite(a) && std::fabs(a * 180.0 / M_PI) > 160.0) std::reverse(found.begin(), found.end());
                }
                f->create_1_union_beam(found);
            }
            break;
        }
    }
}

BeamNumberingRun number_beams(CKT_Model& building, const std::vector<CKT_Floor*>& floors, long method) {
    BeamNumberingRun run;
    for (CKT_Floor* f : floors) {
        f->purge_Group_Beam();
        run.floors.push_back({f, {}, {}, 0, 0});
    }
    // Must stand between the purge and the sorting below: spans joined here are numbered as one
    // continuous beam and not one by one.
    make_beam_unions(building, floors, method);
    // A beam that still has a group after the purge is left out. The others are sorted by
    // direction, and X and Y beams go to make_groups() separately, so a new group does not mix the
    // two.
    for (BeamNumberingRun::Floor& r : run.floors)
        for (CKT_Beam* b : r.floor->get_Beams().get_list())
            if (!b->get_mpGroup()) (beam_direction(*b) ? r.y : r.x).push_back(b);
    CKT_Group_BeamCtl* ctl = CKT_Group_BeamCtl::get();
    for (BeamNumberingRun::Floor& r : run.floors) {
        // Counts the beams on the story's list after joining, those already in a group included,
        // whereas new_groups counts just the groups made in this run.
        run.beams += r.floor->get_Beams().get_count();
        std::vector<CKT_Group_Beam*> gx, gy;
        ctl->make_groups(0, r.x, gx);
        ctl->make_groups(1, r.y, gy);
        r.groups_x = static_cast<long>(gx.size());
        r.groups_y = static_cast<long>(gy.size());
        run.new_groups += r.groups_x + r.groups_y;
    }
    CString& t = run.report;
    t = "編號報告\n";
    t.AppendFormat("%s待編號梁跨數= %ld\n", "  ", run.beams);
    t.AppendFormat("%s新增梁編號數= %ld\n", "  ", run.new_groups);
    t += "     floor   方向  梁跨數 編號數\n";
    t.AppendFormat("%s\n", std::string(50, '-').c_str());
    for (const BeamNumberingRun::Floor& r : run.floors) {
        t.AppendFormat("%10s   X向    %5lu  %5lu\n", r.floor->get_name().GetString(), static_cast<unsigned long>(r.x.size()),
                       static_cast<unsigned long>(r.groups_x));
        t.AppendFormat("%10s   Y向    %5lu  %5lu\n", r.floor->get_name().GetString(), static_cast<unsigned long>(r.y.size()),
                       static_cast<unsigned long>(r.groups_y));
    }
    t += "OK";
    return run;
}

void make_column_unions(CKT_Model& building, const std::vector<CKT_Floor*>& floors, long method) {
    // The controller sorts each story's columns into chains, and a chain needs two columns to
    // become a union.
    if (method == 1) {
        CKT_Group_ColumnCtl* ctl = CKT_Group_ColumnCtl::get();
        for (CKT_Floor* f : floors) {
            std::vector<CKT_Column*> columns = f->get_Columns().get_list();
            std::vector<std::vector<CKT_Column*>> chains;
            ctl->try_connect_columns(columns, chains);
            for (std::vector<CKT_Column*>& c : chains)
                if (c.size() >= 2) f->create_1_union_column(c);
        }
        return;
    }
    if (method != 2 && method != 3) return;
    for (const UnionDefinition& def : union_definitions(
             building, method, "CCmd3Structure_Assign_Column_Group_Auto::do_create_Column_RC_Union")) {
        // Unlike with beams, a partial find counts: two members on a story are enough for a union
        // there. The search goes on until a story has all the members, so one definition can make
        // unions on several stories.
        for (CKT_Floor* f : floors) {
            std::vector<CKT_Column*> found;
            for (const CString& n : def.members)
                if (CKT_Column* c = f->get_column(n)) found.push_back(c);
            if (found.size() >= 2) f->create_1_union_column(found);
            if (found.size() == def.members.size()) break;
        }
    }
}

namespace {

const CRuntimeClass* const kColumnClass = RUNTIME_CLASS(CKT_Column);

// Two stories' columns are alike when they hold as many columns and every
// column of one has a column of its name on the other, of the same kind
// (RC or not) and the same shape.
bool columns_alike(const CKT_Group_ColumnCtl& ctl, CKT_Floor& a, CKT_Floor& b) {
    // Names are matched from a to b only. With equal counts and no name used twice on a story,
    // that covers b as well.
    if (a.get_Columns().get_count() != b.get_Columns().get_count()) return false;
    for (CKT_Column* column : a.get_Columns().get_list()) {
        CKT_Column* other = column ? b.get_column(column->get_name()) : nullptr;
        if (!column || !other) return false;
        if (column->IsKindOf(RUNTIME_CLASS(CKT_Column_RC)) != other->IsKindOf(RUNTIME_CLASS(CKT_Column_RC)))
            return false;
        if (!CKT_Group_Column::shaped_alike(ctl, *column, *other)) return false;
    }
    return true;
}

// The first column of the group; null without a group or a column in it.
CKT_Column* first_member(CKT_Group* group) {
    if (!group) return nullptr;
    for (CRecordP* item : group->get_Items_Forward()->get_list())
        if (auto* column = dynamic_cast<CKT_Column*>(item->get_obj())) return column;
    return nullptr;
}

// The stories of the column floor group of story f, f among them; f alone
// when it is in none.
std::vector<CKT_Floor*> floor_group_mates(const std::vector<CKT_Floor*>& stories, CKT_Floor& f) {
    // A negative id means that the story is in no floor group. The test for id >= 0 keeps such
    // stories from being taken for one common group.
    const long id = f.floorgroup_get_id(kColumnClass).get_group();
    std::vector<CKT_Floor*> mates;
    for (CKT_Floor* s : stories)
        if (s == &f || (id >= 0 && s->floorgroup_get_id(kColumnClass).get_group() == id)) mates.push_back(s);
    // f may be absent from stories, for example when that list leaves out the base; adding it here
    // means the result always holds f.
    if (std::find(mates.begin(), mates.end(), &f) == mates.end()) mates.push_back(&f);
    return mates;
}

// The story among the mates whose group of that name holds columns of
// another shape than column (one drawing stands for a name on all of a
// floor group's stories); null when none does.
CKT_Floor* shaped_apart(const CKT_Group_ColumnCtl& ctl, const std::vector<CKT_Floor*>& mates, const CString& name,
                        CKT_Column& column) {
    // Only the first column of each group is compared, on the footing that the columns of one
    // group share a shape. The column itself is skipped, as comparing it with itself tells
    // nothing.
    for (CKT_Floor* s : mates) {
        CKT_Column* front = first_member(s->floorgroup_search_group(kColumnClass, name));
        if (front && front != &column && !CKT_Group_Column::shaped_alike(ctl, *front, column)) return s;
    }
    return nullptr;
}

}  // namespace

CString set_column_floor_groups(CKT_Model& building) {
    std::vector<CKT_Floor*> stories;
    building.get_FloorVector_No_Dummy_Base(stories);
    if (stories.empty()) return CString();
    // A single story with a floor group id is enough to leave everything as it is, so an existing
    // grouping is not overwritten. The empty text tells the caller that nothing was set.
    for (CKT_Floor* story : stories)
        if (story->floorgroup_get_id(kColumnClass).get_group() >= 0) return CString();
    const CKT_Group_ColumnCtl& ctl = *CKT_Group_ColumnCtl::get();
    // Numbered as the floor-group editor numbers them.
    int16_t group = -1;
    CKT_Floor* first = nullptr;
    for (CKT_Floor* story : stories) {
        // Each story is compared with the first one of the running group and not with its
        // neighbour, so small differences cannot add up along the group. Only neighbours join:
        // stories alike in the pattern A, A, B, A get the numbers 0, 0, 1, 2.
        if (!first || !columns_alike(ctl, *first, *story)) {
            first = story;
            ++group;
        }
        story->floorgroup_set_id(kColumnClass, CVORN_FloorGroupID(group, group));
    }
    // The ids must be set on all stories before the floor groups are rebuilt from them, and the
    // names listed below come from that rebuild.
    floorgroup_update(building, kColumnClass);
    CString names;
    for (const CVORN_FloorGroup& g : *floorgroup_get(building, kColumnClass))
        names.AppendFormat("%s%s", names.IsEmpty() ? "" : ", ", g.get_name().GetString());
    return names;
}

ColumnNumberingRun number_columns(CKT_Model& building, const std::vector<CKT_Floor*>& floors, CKT_Floor* standard,
                                  long method) {
    ColumnNumberingRun run;
    for (CKT_Floor* f : floors) {
        f->purge_Group_Column();
        run.floors.push_back({f, 0, 0});
    }
    // The standard story goes first, so that its numbers are the ones carried to the others; the
    // rest follow as given. With the standard at index 2 of four stories the order is 2, 0, 1, 3.
    // If it is not among them, the order is 0, 1, 2, 3.
    std::vector<size_t> order;
    for (size_t i = 0; i < run.floors.size(); ++i)
        if (run.floors[i].floor == standard) {
            order.push_back(i);
            break;
        }
    for (size_t i = 0; i < run.floors.size(); ++i)
        if (order.empty() || i != order.front()) order.push_back(i);
    // Must run before the lines are built: they hold column pointers, and joining changes which
    // columns stand on the stories' lists.
    make_column_unions(building, floors, method);

    ColumnLines lines;
    // A story given twice is stacked once, or its columns would stand twice in their lines.
    std::unordered_set<CKT_Floor*> stacked;
    for (CKT_Floor* f : floors)
        if (stacked.insert(f).second)
            for (CKT_Column* c : f->get_Columns().get_list()) lines.add(c);

    CKT_Group_ColumnCtl* ctl = CKT_Group_ColumnCtl::get();
    std::vector<CKT_Floor*> stories;
    building.get_FloorVector_No_Dummy_Base(stories);
    // Each story's column floor group, once.
    std::unordered_map<CKT_Floor*, std::vector<CKT_Floor*>> mates_of;
    // The result is a reference, and the loop below holds one while further calls may add stories.
    // That works because an unordered_map keeps its elements in place when it rehashes.
    const auto mates_for = [&](CKT_Floor& f) -> const std::vector<CKT_Floor*>& {
        auto it = mates_of.find(&f);
        if (it == mates_of.end()) it = mates_of.emplace(&f, floor_group_mates(stories, f)).first;
        return it->second;
    };
    std::unordered_set<CKT_Column*> not_carried;
    // Numbers one story and carries its names along the column lines before the next story's turn.
    // Columns named that way already have a group when their own story comes up, so only those
    // that got no name from a line are numbered there.
    for (size_t i : order) {
        ColumnNumberingRun::Floor& r = run.floors[i];
        std::vector<CKT_Column*> columns;
        for (CKT_Column* c : r.floor->get_Columns().get_list())
            if (!c->get_mpGroup() && c->IsKindOf(RUNTIME_CLASS(CKT_Column_RC))) columns.push_back(c);
        // Counts the columns numbered on this story's own turn; those named earlier through a line
        // do not show in the report's figures.
        r.columns = static_cast<long>(columns.size());
        if (columns.empty()) continue;
        std::vector<CKT_Group_Column*> made;
        ctl->make_groups("", columns, made);
        r.groups = static_cast<long>(made.size());
        if (made.empty()) continue;
        // A new number the story's floor group already gives columns of
        // another shape on another story is changed to one free on all its
        // stories: one drawing of a number stands for one shape.
        const std::vector<CKT_Floor*>& mates = mates_for(*r.floor);
        for (CKT_Group_Column* g : made) {
            CKT_Column* front = first_member(g);
            if (!front || !shaped_apart(*ctl, mates, g->get_name(), *front)) continue;
            CString name;
            // Tries 1, 2, 3 and so on until none of the mates has a group of that name. With the
            // name of 1 in use on one story and that of 2 on another, 3 is chosen.
            for (long number = 1;; ++number) {
                name = ctl->make_name(number);
                bool taken = false;
                for (CKT_Floor* s : mates) taken = taken || s->floorgroup_search_group(kColumnClass, name);
                if (!taken) break;
            }
            // The new name has to be set before the members refresh their display names.
            g->set_name(name);
            std::vector<CKT_Member_Line*> members;
            g->get_members(members);
            for (CKT_Member_Line* member : members) member->update_DisplayName();
        }
        run.new_groups += r.groups;
        run.columns += r.columns;
        // The first grouped column from the top of each line names the
        // ungrouped RC columns of the line: each joins the group of that
        // name on its own story, unless that group holds columns of another
        // shape (one drawing could not stand for both): it is then numbered
        // on its own story's turn.
        for (const std::vector<CKT_Column*>& line : lines.lines()) {
            CKT_Column* named = nullptr;
            // Lines run from the top down, so the highest column with a group gives the name.
            for (CKT_Column* c : line)
                if (c->get_mpGroup()) {
                    named = c;
                    break;
                }
            if (!named) continue;
            const CString name = named->get_mpGroup()->get_name();
            for (CKT_Column* c : line) {
                if (c == named || c->get_mpGroup() || !c->IsKindOf(RUNTIME_CLASS(CKT_Column_RC))) continue;
                CKT_Floor* f = floor_of(c);
                if (!f) continue;
                CKT_Group* existing = f->floorgroup_search_group(kColumnClass, name);
                if (CKT_Floor* apart = shaped_apart(*ctl, mates_for(*f), name, *c)) {
                    // The lines are walked again after each numbered story, and the set keeps a
                    // column from being reported more than once.
                    if (not_carried.insert(c).second)
                        run.not_carried.push_back({f, c, name, apart});
                    continue;
                }
                // The group is made on the column's own story when it is missing there. Direction
                // 0 is the value columns are given throughout, and no undo item is kept.
                if (CKT_Group* g = existing ? existing : group_named(*f, MemberKind::column, name)) c->set_group(g, 0);
            }
        }
    }
    CString& t = run.report;
    t = "編號報告\n";
    t.AppendFormat("%s待編號柱數= %ld\n", "  ", run.columns);
    // With nothing to number, the report ends after the count, without the table and the closing
    // "OK".
    if (run.columns == 0) return run;
    t.AppendFormat("%s新增柱編號數= %ld\n", "  ", run.new_groups);
    t += "     floor    柱數 編號數\n";
    t.AppendFormat("%s\n", std::string(50, '-').c_str());
    for (const ColumnNumberingRun::Floor& r : run.floors)
        t.AppendFormat("%10s   %5lu  %5lu\n", r.floor->get_name().GetString(), static_cast<unsigned long>(r.columns),
                       static_cast<unsigned long>(r.groups));
    t += "OK";
    return run;
}

}  // namespace vorn::numbering
