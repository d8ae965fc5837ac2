// The story's stacked columns: the test and the making of a stacked column
// from names or columns, and deleting every stacked column of a set of
// stories.
#include <algorithm>

#include "CAttribute_Records.h"
#include "CKT_Column_RC_Union.h"
#include "CKT_Floor.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_Error.h"
#include "MessageService.h"
#include "string_helpers.h"

// Tests, makes and deletes the stacked columns of stories. The test and the maker split a name
// such as C1-C2 into column names and look them up in the story's column list. The maker passes
// the columns to the overload that filters them, checks the joined name, then fills and registers
// the union. Deletion gathers the unions of several stories, asks once, deletes them and rebuilds
// the column tree of each story affected.
int CKT_Floor::can_create_1_union_column(CString& name, CString& report) {
    report = get_name();
    if (mo_Columns.search_name(name)) {
        report.AppendFormat("已有串柱= %s", name.GetString());
        return 0;
    }
    std::vector<CString> names;
    string_2_tokens(name, names, " -", 0);
    if (names.size() < 2) {
        report += "串柱之柱數必須 >= 2";
        return 0;
    }
    // Existence is all that is tested for the single columns; whether they stand on one another is
    // not looked at here.
    for (const CString& n : names) {
        if (mo_Columns.search_name(n)) continue;
        report.AppendFormat(" N.G, %s無法產生串柱 %s", get_name().GetString(), name.GetString());
        return 0;
    }
    report += "  yes";
    return 1;
}

// Names not found are skipped silently; the overload returns null if fewer than two columns are
// left.
CKT_Column_RC_Union* CKT_Floor::create_1_union_column(CString& name) {
    std::vector<CString> names;
    string_2_tokens(name, names, " -", 0);
    std::vector<CKT_Column*> columns;
    for (const CString& n : names)
        if (CKT_Column* column = mo_Columns.search_name(n)) columns.push_back(column);
    return create_1_union_column(columns);
}

CKT_Column_RC_Union* CKT_Floor::create_1_union_column(std::vector<CKT_Column*>& columns) {
    // Only single RC columns of this story's list can be members, each once:
    // a column held twice would be given back twice, one of another story or
    // of another union would be in two places at once.
    std::vector<CKT_Column*> kept;
    // A refused column is reported and the loop goes on. For C1, C2, C1 the third entry is
    // reported as joining twice, and the union is still made from C1 and C2.
    for (CKT_Column* c : columns) {
        const bool here = c && c->get_father() == &mo_Columns;
        // The null check inside here comes first, so a null entry is never dereferenced; it is
        // reported as a question mark.
        const bool single = here && c->IsKindOf(RUNTIME_CLASS(CKT_Column_RC)) && c->inq_source() != SOURCE_UNION;
        const bool again = std::find(kept.begin(), kept.end(), c) != kept.end();
        if (single && !again) {
            kept.push_back(c);
            continue;
        }
        CString text;
        text.Format("NG: %s: %s cannot join a stacked column%s", get_name().GetString(),
                    c ? c->get_name().GetString() : "?", again ? " twice" : "");
        CVORN_Error::report("CKT_Floor::create_1_union_column", __LINE__, text);
    }
    if (kept.size() < 2) {
        CVORN_Error::report("CKT_Column_RC_Union::set_columns", 75, "NGS");
        return nullptr;
    }
    CString name;
    for (CKT_Column* c : kept) name += (name.IsEmpty() ? "" : "-") + c->get_name();
    // The column list must take the union before the members leave it.
    const auto* attribute = dynamic_cast<const CAttribute_Records*>(mo_Columns.get_attribute());
    // The name is checked before the union is created, so a refusal leaves nothing to delete and
    // the columns unmoved.
    if (attribute && !attribute->get_mmRepeat_Allowed() && mo_Columns.search_name(name)) {
        CString text;
        text.Format("NG: %s: the column list takes no stacked column named %s", get_name().GetString(),
                    name.GetString());
        CVORN_Diagnostics::sink().report(text, CVORN_Diagnostics::kError);
        return nullptr;
    }
    auto* u = new CKT_Column_RC_Union;
    // The members are set before the union is added to the story, and update runs last, on a union
    // that is filled and registered.
    u->set_columns(kept);
    add_record(u);
    u->update();
    return u;
}

// Returns 1 after deleting, and 0 if there was nothing to delete or the user did not answer yes.
// Null stories are skipped, and a story listed twice adds its unions once.
int CKT_Floor::delete_all_unions_column(std::vector<CKT_Floor*>& stories) {
    // The unions are gathered first because deleting one changes the column list being walked; the
    // question also needs their number.
    std::vector<CKT_Column_RC_Union*> unions;
    for (CKT_Floor* story : stories) {
        if (!story) continue;
        for (CKT_Column* c : story->mo_Columns.get_list())
            if (auto* u = dynamic_cast<CKT_Column_RC_Union*>(c))
                if (std::find(unions.begin(), unions.end(), u) == unions.end()) unions.push_back(u);
    }
    if (unions.empty()) {
        CVORN_Diagnostics::sink().report("查無串柱", CVORN_Diagnostics::kWarning);
        return 0;
    }
    CString question;
    question.Format("確定要刪除 %lu個串柱嗎?\n刪除串柱後,將回復到單柱模式", static_cast<unsigned long>(unions.size()));
    if (vorn::MessageService::get().ask(question, MB_YESNO) != IDYES) return 0;

    std::vector<CKT_Floor*> touched;
    for (CKT_Column_RC_Union* u : unions) {
        // The story has to be found before the deletion, while the union still has its ancestors.
        auto* story = dynamic_cast<CKT_Floor*>(u->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
        if (story && std::find(touched.begin(), touched.end(), story) == touched.end()) touched.push_back(story);
        CRecord::del_record(u);
    }
    // The rebuild waits until all unions are gone and runs once per story: three unions deleted
    // from one story cause one rebuild.
    for (CKT_Floor* story : touched) story->mo_Columns.TreeNode_build_children();
    return 1;
}
