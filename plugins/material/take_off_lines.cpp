/*
 * Counts the steel members of a model story by story and turns each group of like members into one
 * take-off line with its lengths, weight and paint area. Within a story, members are first
 * gathered into groups, then each group gets a steel record from the tables or from
 * section_record, and the finished lines are sorted and moved to the output. Records made along
 * the way are shared by all stories of the run. The output texts are built in the same pass, with
 * the totals and the missing names at the end.
 */
#include "take_off_lines.h"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>

#include "CKT_Beam_ST.h"
#include "CKT_Brace_ST.h"
#include "CKT_Column_ST.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_BoxTube.h"
#include "CKT_Frame_Section_I_Wide_Flange.h"
#include "CKT_Material.h"
#include "CKT_Model.h"
#include "CKT_Steel_Record.h"
#include "CKT_Steel_Table.h"

namespace {

// A member this short (cm) has no length to weigh: it is shown in yellow.
constexpr double kNoLength = 0.001;

// The first member met stands for the whole group: its section and its exact length are used for
// all. Members of 600.02 and 600.04 cm share a key, and the line then carries 2 × 6.0002 m.
struct Group {
    CKT_Member_Line* first = nullptr;
    int count = 0;
};

// Compares the runtime class itself, so an object of a class derived from one of these three is
// not taken.
bool steel_member(CKT_Member_Line* m) {
    const CRuntimeClass* c = m->GetRuntimeClass();
    return c == RUNTIME_CLASS(CKT_Beam_ST) || c == RUNTIME_CLASS(CKT_Column_ST) || c == RUNTIME_CLASS(CKT_Brace_ST);
}

CString section_name(CKT_Member_Line* m) {
    CKT_Frame_Section* s = m->get_pFrame_Section();
    return s ? s->get_name() : CString();
}

CString material_name(CKT_Member_Line* m) {
    CKT_Frame_Section* s = m->get_pFrame_Section();
    CKT_Material* material = s ? s->get_pMaterial() : nullptr;
    return material ? material->get_name() : CString();
}

// A section no table row holds: made from its name, else from the model's
// I or box section (cm to mm), else a section of no weight.
std::unique_ptr<CKT_Steel_Record> section_record(const CString& name, CKT_Frame_Section* model_section,
                                                 const CKT_Steel_DataBase& tables) {
    // The record returned is owned here from now on. Its paint and unit weight have to be
    // calculated before use, as take_off only reads them.
    if (CKT_Steel_Record* made = tables.create_record(name)) {
        std::unique_ptr<CKT_Steel_Record> r(made);
        r->cal_md3Paint();
        r->cal_md4Paint();
        r->cal_mdUnitQuanity();
        return r;
    }
    // A member without a section passes a null pointer; both casts then give null and the empty
    // record at the end is returned.
    if (auto* i = dynamic_cast<CKT_Frame_Section_I_Wide_Flange*>(model_section)) {
        auto h = std::make_unique<CKT_Steel_Record_H>();
        h->set_mdH(i->get_Depth() * 10);
        h->set_mdB(i->get_Width() * 10);
        h->set_mdT1(i->get_Web_Thickness() * 10);
        h->set_mdT2(i->get_Flange_Thickness() * 10);
        h->cal_mdUnitQuanity();
        h->cal_md3Paint();
        h->cal_md4Paint();
        return h;
    }
    if (auto* box = dynamic_cast<CKT_Frame_Section_BoxTube*>(model_section)) {
        auto b = std::make_unique<CKT_Steel_Record_B>();
        b->set_mdH(box->get_Depth() * 10);
        b->set_mdB(box->get_Width() * 10);
        b->set_mdTx(box->get_Flange_Thickness() * 10);
        b->set_mdTy(box->get_Web_Thickness() * 10);
        b->cal_mdUnitQuanity();
        b->cal_md3Paint();
        b->cal_md4Paint();
        return b;
    }
    return std::make_unique<CKT_Steel_Record>();
}

}  // namespace

// Results are appended to out and nothing in it is cleared, so it should come in empty; names
// already in missing would be printed again.
void take_off(CKT_Model& model, const CKT_Steel_DataBase& tables, int paint4, TakeOff& out) {
    out.outputs.push_back(" floor  :   beam   column  brace \r\n");
    out.outputs.push_back("-------------------------------\r\n");
    std::vector<CKT_Floor*> stories;
    model.get_FloorVector_No_Dummy_Base(stories);
    long beams = 0, columns = 0, braces = 0;
    // Records of the sections no row holds, by name, kept for the run.
    std::map<std::string, std::unique_ptr<CKT_Steel_Record>> made;
    for (CKT_Floor* story : stories) {
        // Section, material, length key: the members of one line. (Texts
        // as std::string: a tuple of CString would compare their pointers.)
        using Key = std::tuple<std::string, std::string, long long>;
        std::map<Key, Group> groups;
        // Keeps the order in which groups were first met. The pointers lead to keys inside the
        // map, which stay in place when a std::map grows.
        std::vector<const Key*> order;
        auto visit = [&](CKT_Member_Line* m) {
            if (!steel_member(m)) return;
            const double length = m->inq_length();
            if (length < kNoLength) m->set_color(1, 1, 0);
            Key key{section_name(m).str(), material_name(m).str(), material_length_key(length)};
            // The new Group starts at 0 because the increment below counts its first member too.
            auto [it, fresh] = groups.try_emplace(std::move(key), Group{m, 0});
            if (fresh) order.push_back(&it->first);
            ++it->second.count;
        };
        for (CKT_Beam* m : story->get_Beams().get_list()) visit(m);
        for (CKT_Column* m : story->get_Columns().get_list()) visit(m);
        for (CKT_Brace* m : story->get_Braces().get_list()) visit(m);

        std::vector<std::unique_ptr<CKT_Material_Center>> lines;
        for (const auto* key : order) {
            const Group& g = groups.at(*key);
            const CString section(std::get<0>(*key).c_str());
            const CKT_Steel_Record* record = tables.find_record(section);
            if (!record) {
                // The lookup inserts an empty pointer for a new name, so null means not made yet,
                // and the name is listed once however many groups use it. The first group to need
                // a name decides the record for the later ones.
                auto& kept = made[section.str()];
                if (!kept) {
                    kept = section_record(section, g.first->get_pFrame_Section(), tables);
                    out.missing.push_back(section);
                }
                record = kept.get();
            }
            auto l = std::make_unique<CKT_Material_Center>();
            l->set_moFloor(story->get_name());
            l->set_moArchitecture(section);
            l->set_moMaterail(std::get<1>(*key).c_str());
            l->set_mnQuanity(g.count);
            l->set_mnMultiple(1);
            // Centimetres become metres, and the figures below build on this one. Three members of
            // 600 cm at 50 kg/m and 1.2 m²/m give 6 m each, 18 m in all, 900 kg and 21.6 m².
            l->set_mdUnitLength(std::max(0.0, g.first->inq_length() / 100.0));
            l->set_mdTotalLength(g.count * l->get_mdUnitLength());
            l->set_mdUnitWeight(record->get_mdUnitQuanity());
            l->set_mdTotalWeight(l->get_mdUnitWeight() * l->get_mdTotalLength());
            l->set_mdPaintArae((paint4 ? record->get_md4Paint() : record->get_md3Paint()) * l->get_mdTotalLength());
            l->set_md3SidePaint(record->get_md3Paint());
            l->set_md4SidePaint(record->get_md4Paint());
            lines.push_back(std::move(l));
        }
        // Sorted before the lines join out.lines, so the order holds within one story and stories
        // are never mixed. Lines that compare equal keep the order first met.
        std::stable_sort(lines.begin(), lines.end(),
                         [](const auto& a, const auto& b) { return material_line_before(*a, *b); });
        for (auto& l : lines) out.lines.push_back(std::move(l));

        // These counts come from the story's own lists, not from the groups, so they can exceed
        // the quantities on its lines.
        const long b = story->get_Beams().get_count(), c = story->get_Columns().get_count(),
                   d = story->get_Braces().get_count();
        CString counts;
        counts.Format("%7s : %7ld %7ld %7ld\r\n", story->get_name().GetString(), b, c, d);
        out.outputs.push_back(counts);
        beams += b;
        columns += c;
        braces += d;
    }
    out.outputs.push_back("-------------------------------\r\n");
    CString total;
    total.Format(" total  : %7ld %7ld %7ld\r\n", beams, columns, braces);
    out.outputs.push_back(total);
    out.outputs.push_back("--------------------------\r\n");
    out.outputs.push_back("無型鋼斷面資料者:\r\n");
    for (const CString& name : out.missing) out.outputs.push_back(name + "\r\n");
    out.outputs.push_back("--------------------------\r\n");
}
