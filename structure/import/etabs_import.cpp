#include "etabs_import.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <unordered_map>

#include "ascii_text.h"
#include "string_helpers.h"
#include "CKT_Beam_RC.h"
#include "CKT_Beam_ST.h"
#include "beam_completion.h"
#include "CKT_Brace.h"
#include "CKT_Brace_ST.h"
#include "CKT_Building.h"
#include "CKT_Column_RC.h"
#include "CKT_Column_ST.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile.h"
#include "CKT_Frame_Section_BoxTube.h"
#include "CKT_Frame_Section_Circle.h"
#include "CKT_Frame_Section_I_Wide_Flange.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Joint.h"
#include "CKT_JointCtl.h"
#include "CKT_LoadingCombination.h"
#include "CKT_Material.h"
#include "CKT_Shell_Section.h"
#include "CKT_Wall.h"
#include "atomic_write.h"
#include "beam_floor_groups.h"
#include "etabs_text_reader.h"

namespace vorn::etabs {
namespace {

// Farther than this from the origin (cm) a point is no part of a building;
// it also keeps the joint search's cell numbers in range.
constexpr double kFarthest = 1e12;

CString quoted(const CString& text) { return CString("\"") + text + "\""; }

// The analysis program id of the channel for the file's program and version.
long program_id(const TextModel& model) {
    long major = 0;
    const std::string& version = model.version.str();
    for (size_t i = 0; i < version.size() && std::isdigit(static_cast<unsigned char>(version[i])) && major < 10000; ++i)
        major = major * 10 + (version[i] - '0');
    if (major == 0) {
        // "ETABS 2016" without a version: the year names the family. A year
        // is four digits alone ("20161" or "12016" is none).
        const std::string& program = model.program.str();
        const auto digit = [&](size_t i) { return std::isdigit(static_cast<unsigned char>(program[i])) != 0; };
        for (size_t i = 0; i + 4 <= program.size(); ++i) {
            if (program.compare(i, 2, "20") != 0 || (i > 0 && digit(i - 1)) ||
                (i + 4 < program.size() && digit(i + 4)))
                continue;
            long year = 0;
            if (digit(i + 2) && digit(i + 3) && text_to_long(std::string_view(program).substr(i, 4), year))
                return year >= 2013 ? 6 : 0;
        }
        return 0;
    }
    if (major >= 13) return 6;
    if (major >= 9) return 5;
    if (major == 8) return 4;
    if (major == 7) return 3;
    return 0;
}

// One vertical run of a column or a wall edge: a plan point at a lower level
// and one at an upper level (level = index of the story in the file's list,
// so the lower level has the larger index).
struct Run {
    const Point* bottom = nullptr;
    long bottom_level = 0;
    const Point* top = nullptr;
    long top_level = 0;
};

// Where a member end lies and the name a new joint there takes.
struct End {
    CString name;
    MKT_Vector3d p;
};

// Joints by position, found within the coincidence tolerance through cells
// of that size.
class JointIndex {
public:
    explicit JointIndex(CKT_Building& building) : m_building(building) {}

    // The joint within the tolerance of p, or a new one named after name.
    CKT_Joint* at(const CString& name, const MKT_Vector3d& p) {
        const double tol = CKT_JointCtl::md_Tol_Coincidence;
        const Cell c = cell(p);
        // Only the neighbouring cells that come within the tolerance of p.
        const Cell lo = cell(MKT_Vector3d(p.x - tol, p.y - tol, p.z - tol));
        const Cell hi = cell(MKT_Vector3d(p.x + tol, p.y + tol, p.z + tol));
        for (long long dx = std::max(-1LL, lo[0] - c[0]); dx <= std::min(1LL, hi[0] - c[0]); ++dx)
            for (long long dy = std::max(-1LL, lo[1] - c[1]); dy <= std::min(1LL, hi[1] - c[1]); ++dy)
                for (long long dz = std::max(-1LL, lo[2] - c[2]); dz <= std::min(1LL, hi[2] - c[2]); ++dz) {
                    auto it = m_cells.find(Cell{c[0] + dx, c[1] + dy, c[2] + dz});
                    if (it == m_cells.end()) continue;
                    for (CKT_Joint* joint : it->second)
                        if (joint->get_point().distance(p) < tol) return joint;
                }
        // The name itself if free, else the first free "name-k". Names are
        // only ever added here, so a suffix found taken stays taken and the
        // search for the next joint of the label starts after it.
        CRecords<CKT_Joint*>& joints = m_building.get_JPoints();
        long& k = m_next_suffix[name.str()];
        CString free_name = name;
        if (k > 0) free_name.Format("%s-%ld", name.GetString(), k);
        while (joints.search_name(free_name)) free_name.Format("%s-%ld", name.GetString(), ++k);
        ++k;
        auto joint = std::make_unique<CKT_Joint>(p);
        joint->set_name(free_name);
        if (!m_building.add_record(joint.get())) throw CString("NG: joint " + quoted(free_name) + " is refused");
        m_cells[c].push_back(joint.get());
        return joint.release();
    }

private:
    using Cell = std::array<long long, 3>;
    // Cells no smaller than the tolerance, so the neighbouring cells hold
    // every joint within it.
    static Cell cell(const MKT_Vector3d& p) {
        const double size = std::max(CKT_JointCtl::md_Tol_Coincidence, 1e-3);
        return Cell{static_cast<long long>(std::floor(p.x / size)), static_cast<long long>(std::floor(p.y / size)),
                    static_cast<long long>(std::floor(p.z / size))};
    }

    struct CellHash {
        size_t operator()(const Cell& c) const {
            const uint64_t h = static_cast<uint64_t>(c[0]) * 0x9E3779B97F4A7C15ull ^
                               static_cast<uint64_t>(c[1]) * 0xC2B2AE3D27D4EB4Full ^
                               static_cast<uint64_t>(c[2]) * 0x165667B19E3779F9ull;
            return static_cast<size_t>(h ^ (h >> 29));
        }
    };

    CKT_Building& m_building;
    std::unordered_map<Cell, std::vector<CKT_Joint*>, CellHash> m_cells;
    // Per point label, the suffix its next joint tries first (0: none).
    std::unordered_map<std::string, long> m_next_suffix;
};

enum class SectionKind { rc, steel, plain };

class Builder {
public:
    Builder(const TextModel& model, CKT_Building& building, std::vector<ImportNote>& notes,
            std::vector<ImportNote>& strengths)
        : m_model(model), m_building(building), m_notes(notes), m_strengths(strengths), m_joints(building) {}

    void run() {
        add_stories();
        add_materials();
        add_sections();
        for (const LineAssign& a : m_model.line_assigns) add_line(a);
        settle_bar_strengths();
        for (const AreaAssign& a : m_model.area_assigns) add_area(a);
        note_areas_that_are_no_walls();
        set_slab_thicknesses();
        add_link();
        add_loads();
        // Beams: supports, girders and outlines once every member stands;
        // beams that cannot be completed go into the report.
        std::vector<CString> beam_problems;
        std::vector<const CKT_Beam*> problem_beams;
        complete_beams(m_building, beam_problems, &problem_beams);
        for (size_t k = 0; k < beam_problems.size(); ++k) {
            const auto at = m_member_lines.find(problem_beams[k]);
            note(at == m_member_lines.end() ? 0 : at->second, beam_problems[k]);
        }
    }

private:
    void note(long line, const CString& text) { m_notes.push_back(ImportNote{line, text}); }

    [[noreturn]] void fail(long line, const std::string& problem) const {
        throw CString("ETABS text file \"" + m_model.path.str() + "\", line " + std::to_string(line) + ": " + problem);
    }

    // ---- stories, materials, sections ----------------------------------------------

    void add_stories() {
        const size_t base = m_model.stories.size() - 1;
        for (size_t k = 0; k < m_model.stories.size(); ++k) {
            const Story& s = m_model.stories[k];
            if (k != base && s.name == CKT_Floor::DUMMY_BASE)
                fail(s.line, "the story name \"Dummy-Base\" is kept for the base story");
            auto story = std::make_unique<CKT_Floor>();
            story->set_name(k == base ? CString(CKT_Floor::DUMMY_BASE) : s.name);
            story->set_Height(k == base ? 0.0 : s.height);
            story->set_mdElevation(s.elevation);
            if (!m_building.add_record(story.get())) fail(s.line, "the story is refused");
            m_floors.push_back(story.release());
        }
    }

    void add_materials() {
        for (const Material& m : m_model.materials) {
            auto material = std::make_unique<CKT_Material>();
            material->set_name(m.name);
            material->set_Weight(m.unit_weight);
            material->set_fc(m.fc);
            material->set_fy(m.fy);
            material->set_fys(m.fys);
            material->set_E(m.E);
            if (!m_building.add_record(material.get()))
                fail(m.line, "material " + quoted(m.name).str() + " is refused");
            m_materials[m.name.str()] = material.release();
        }
    }

    CKT_Material* material_of(const CString& name, long line, const CString& user) {
        if (name.IsEmpty()) return nullptr;
        auto it = m_materials.find(name.str());
        if (it != m_materials.end()) return it->second;
        note(line, user + ": material " + quoted(name) + " is not defined: kept without material");
        return nullptr;
    }

    void add_sections() {
        for (const FrameSection& s : m_model.frame_sections) {
            std::unique_ptr<CKT_Frame_Section> section;
            if (s.shape == FrameShape::rectangular)
                section = std::make_unique<CKT_Frame_Section_Rectangle>(s.width, s.depth);
            else if (s.shape == FrameShape::circular)
                section = std::make_unique<CKT_Frame_Section_Circle>(s.depth / 2.0);
            else if (s.shape == FrameShape::i_wide_flange)
                section = std::make_unique<CKT_Frame_Section_I_Wide_Flange>(s.depth, s.width, s.flange, s.web);
            else if (s.shape == FrameShape::box_tube)
                section = std::make_unique<CKT_Frame_Section_BoxTube>(s.depth, s.width, s.flange, s.web);
            else
                section = std::make_unique<CKT_Frame_Section>();
            section->set_name(s.name);
            section->set_pMaterial(material_of(s.material, s.line, "frame section " + quoted(s.name)));
            section->create_section_curve();
            if (!m_building.add_record(section.get()))
                fail(s.line, "frame section " + quoted(s.name).str() + " is refused");
            m_frame_sections[s.name.str()] = {section.release(), kind_of(s)};
        }
        for (const ShellSection& s : m_model.shell_sections) {
            auto section = std::make_unique<CKT_Shell_Section>(s.thickness);
            section->set_name(s.name);
            if (!m_building.add_record(section.get()))
                fail(s.line, "shell section " + quoted(s.name).str() + " is refused");
            m_shell_sections[s.name.str()] = section.release();
        }
    }

    SectionKind kind_of(const FrameSection& s) const {
        const Material* m = m_model.find_material(s.material.view());
        if (m && m->kind == MaterialKind::steel) return SectionKind::steel;
        // Only rectangles and circles are designed in concrete.
        if (m && m->kind == MaterialKind::concrete &&
            (s.shape == FrameShape::rectangular || s.shape == FrameShape::circular))
            return SectionKind::rc;
        return SectionKind::plain;
    }

    // ---- where member ends lie ----------------------------------------------------------

    MKT_Vector3d on_level(const Point& p, long level) const {
        const MKT_Vector3d v(p.x, p.y, m_model.stories[static_cast<size_t>(level)].elevation - p.z_offset);
        if (!(std::fabs(v.x) < kFarthest && std::fabs(v.y) < kFarthest && std::fabs(v.z) < kFarthest))
            fail(p.line, "point " + quoted(p.label).str() + " lies out of any building");
        return v;
    }

    // The end of a run at a level between its two ends (both included): the
    // run's own points at its ends, the point on the run at the level's
    // elevation between them.
    End run_end(const Run& r, long level) const {
        const MKT_Vector3d b = on_level(*r.bottom, r.bottom_level);
        const MKT_Vector3d t = on_level(*r.top, r.top_level);
        if (level == r.bottom_level) return End{r.bottom->label, b};
        if (level == r.top_level) return End{r.top->label, t};
        const double z = m_model.stories[static_cast<size_t>(level)].elevation;
        const double s = (z - b.z) / (t.z - b.z);
        return End{r.bottom->label, MKT_Vector3d(b.x + s * (t.x - b.x), b.y + s * (t.y - b.y), z)};
    }

    // The ends of a run on every level it passes, bottom first; empty when
    // the run does not rise from level to level.
    std::vector<End> run_ends(const Run& r) const {
        if (!(on_level(*r.top, r.top_level).z > on_level(*r.bottom, r.bottom_level).z)) return {};
        std::vector<End> ends;
        for (long level = r.bottom_level; level >= r.top_level; --level) {
            End e = run_end(r, level);
            if (!ends.empty() && !(e.p.z > ends.back().p.z)) return {};
            ends.push_back(std::move(e));
        }
        return ends;
    }

    CKT_Joint* joint(const End& e) { return m_joints.at(e.name, e.p); }

    // ---- line members -----------------------------------------------------------------

    void add_line(const LineAssign& a) {
        const Line* l = m_model.find_line(a.label.view());
        const long story = m_model.story_index(a.story.view());
        if (!l || story < 0) return;  // the reader keeps only assigns of lines and stories it read
        const CString what = "line " + quoted(a.label) + " on story " + quoted(a.story);
        if (a.section.IsEmpty()) {
            note(a.line, what + ": no section (NONE): left out");
            return;
        }
        auto it = m_frame_sections.find(a.section.str());
        if (it == m_frame_sections.end()) {
            note(a.line, what + ": section " + quoted(a.section) + " is not defined: left out");
            return;
        }
        if ((a.release_i | a.release_j) & (release_P | release_V2 | release_V3))
            note(a.line, what + ": releases of P, V2 and V3 are not kept");

        const Point* pi = m_model.find_point(l->point_i.view());
        const Point* pj = m_model.find_point(l->point_j.view());
        const Run run{pi, story + l->stories, pj, story};
        if (l->kind != LineKind::column) {
            add_line_member(*l, a, it->second, story, End{pi->label, on_level(*pi, run.bottom_level)},
                            End{pj->label, on_level(*pj, run.top_level)});
            return;
        }
        if (l->stories < 1) {
            note(a.line, what + ": a column that spans no story: left out");
            return;
        }
        const std::vector<End> ends = run_ends(run);
        if (ends.empty()) {
            note(a.line, what + ": the column does not rise from level to level: left out");
            return;
        }
        // One column per story, the story at its top.
        for (size_t k = 0; k + 1 < ends.size(); ++k)
            add_line_member(*l, a, it->second, run.bottom_level - 1 - static_cast<long>(k), ends[k], ends[k + 1]);
    }

    struct SectionUse {
        CKT_Frame_Section* section;
        SectionKind kind;
    };

    static std::unique_ptr<CKT_Member_Line> new_line_member(LineKind kind, SectionKind section) {
        switch (kind) {
        case LineKind::column:
            if (section == SectionKind::rc) return std::make_unique<CKT_Column_RC>();
            if (section == SectionKind::steel) return std::make_unique<CKT_Column_ST>();
            return std::make_unique<CKT_Column>();
        case LineKind::beam:
            if (section == SectionKind::rc) return std::make_unique<CKT_Beam_RC>();
            if (section == SectionKind::steel) return std::make_unique<CKT_Beam_ST>();
            return std::make_unique<CKT_Beam>();
        case LineKind::brace:
            if (section == SectionKind::steel) return std::make_unique<CKT_Brace_ST>();
            break;
        }
        return std::make_unique<CKT_Brace>();
    }

    void add_line_member(const Line& l, const LineAssign& a, const SectionUse& use, long story, const End& ei,
                         const End& ej) {
        CKT_Floor* floor = m_floors[static_cast<size_t>(story)];
        const CString what = "line " + quoted(a.label) + " on story " + quoted(floor->get_name());
        const bool taken = l.kind == LineKind::column ? floor->get_column(a.label) != nullptr
                           : l.kind == LineKind::beam ? floor->get_beam(a.label) != nullptr
                                                      : floor->get_brace(a.label) != nullptr;
        if (taken) {
            note(a.line, what + ": the story has a member of this name already: left out");
            return;
        }
        // Checked before the joints are made, so no joint is left without
        // a member.
        if (ei.p.distance(ej.p) < CKT_JointCtl::md_Tol_Coincidence) {
            note(a.line, what + ": both ends at one point: left out");
            return;
        }
        CKT_Joint* i = joint(ei);
        CKT_Joint* j = joint(ej);
        if (i == j) {
            note(a.line, what + ": both ends at one joint: left out");
            return;
        }
        std::unique_ptr<CKT_Member_Line> member = new_line_member(l.kind, use.kind);
        member->set_name(a.label);
        member->set_pFrame_Section(use.section);
        member->set_rotate_degree(a.angle);
        member->set_release_T((a.release_i & release_T) != 0, (a.release_j & release_T) != 0);
        member->set_release_M2((a.release_i & release_M2) != 0, (a.release_j & release_M2) != 0);
        member->set_release_M3((a.release_i & release_M3) != 0, (a.release_j & release_M3) != 0);
        if (!floor->add_record(member.get())) fail(a.line, what.str() + " is refused by its story");
        m_first_story.emplace(use.section, floor);
        CKT_Member_Line* m = member.release();
        m_member_lines.emplace(m, a.line);
        if (auto* column = dynamic_cast<CKT_Column*>(m)) {
            column->setup_joints(i, j);
        } else {
            m->set_endi(i);
            m->set_endj(j);
            if (auto* beam = dynamic_cast<CKT_Beam*>(m)) {
                i->add_beam_by_IEndPt(beam);
                j->add_beam_by_JEndPt(beam);
            }
        }
        m->create_member_spine_curve();
        m->CKT_Member_Line::update();
    }

    // ---- bar strengths of the RC sections ----------------------------------------------
    //
    // The building designs an RC member with the fy and fys of its section's
    // material. ETABS 9 keeps them in the concrete material (FY, FYS); ETABS
    // 2013 and later keep the concrete (FC) and the bars (materials of type
    // "Rebar", FY) apart, and a concrete section names the rebar materials
    // of its main bars and of its ties. Each strength is taken from the first
    // of: the rebar material the section names, the concrete material's own,
    // the model's only rebar material, the design material of the story of
    // the section's first member (of its top story when none uses it).

    struct BarStrength {
        double value = 0.0;
        CString source;
        bool own = false;  // the concrete material's own
    };

    static bool has_fy(const Material* m) {
        return m && (m->kind == MaterialKind::rebar || m->kind == MaterialKind::steel) && m->fy > 0.0;
    }

    // The model's only rebar material with a strength, or null when it has
    // none or several (no guess between them).
    const Material* only_rebar() const {
        const Material* found = nullptr;
        for (const Material& m : m_model.materials) {
            if (m.kind != MaterialKind::rebar || !(m.fy > 0.0)) continue;
            if (found) return nullptr;
            found = &m;
        }
        return found;
    }

    BarStrength bar_strength(const FrameSection& s, const Material& concrete, const ConcreteSection* bars,
                             bool main_bars, CKT_Floor& story) {
        const CString named = !bars ? CString() : main_bars ? bars->longitudinal_rebar : bars->confinement_rebar;
        const char* keyword = main_bars ? "LONGBARMATERIAL" : "CONFINEBARMATERIAL";
        if (!named.IsEmpty()) {
            const Material* rebar = m_model.find_material(named.view());
            if (has_fy(rebar)) {
                CString source;
                source.Format("rebar material \"%s\" (%s, line %ld)", named.GetString(), keyword, bars->line);
                return {rebar->fy, source};
            }
            const char* why = rebar ? " has no FY above 0: not taken" : " is not defined: not taken";
            note(bars->line, "concrete section " + quoted(s.name) + ": " + keyword + " " + quoted(named) + why);
        }
        const double own = main_bars ? concrete.fy : concrete.fys;
        if (own > 0.0) return {own, "its concrete material " + quoted(concrete.name), true};
        if (const Material* rebar = only_rebar())
            return {rebar->fy, "the model's rebar material " + quoted(rebar->name)};
        const CVORN_Material_Properties& block = story.get_Material_Properties();
        return {main_bars ? block.get_fy() : block.get_fys(),
                "the design material of story " + quoted(story.get_name())};
    }

    // A material for the RC sections of concrete m whose bars differ from
    // those of its first section: a copy of it named after the strengths.
    CKT_Material* material_variant(const Material& m, double fy, double fys) {
        CString base;
        base.Format("%s (fy %.0f, fys %.0f)", m.name.GetString(), fy, fys);
        CString name = base;
        for (long k = 2; m_model.find_material(name.view()) || m_building.get_Materials().search_name(name); ++k)
            name.Format("%s-%ld", base.GetString(), k);
        auto material = std::make_unique<CKT_Material>();
        material->set_name(name);
        material->set_Weight(m.unit_weight);
        material->set_fc(m.fc);
        material->set_fy(fy);
        material->set_fys(fys);
        material->set_E(m.E);
        if (!m_building.add_record(material.get())) fail(m.line, "material " + quoted(name).str() + " is refused");
        return material.release();
    }

    void settle_bar_strengths() {
        struct Variant {
            double fy, fys;
            CKT_Material* material;
        };
        std::unordered_map<std::string, std::vector<Variant>> variants;  // by concrete material
        std::vector<ImportNote> lines;
        bool all_own = true;
        for (const FrameSection& s : m_model.frame_sections) {
            const SectionUse& use = m_frame_sections.at(s.name.str());
            const Material* concrete = m_model.find_material(s.material.view());
            if (use.kind != SectionKind::rc || !concrete || !use.section->get_pMaterial()) continue;
            auto first = m_first_story.find(use.section);
            CKT_Floor& story = first != m_first_story.end() ? *first->second : *m_floors.front();
            const ConcreteSection* bars = m_model.find_concrete_section(s.name.view());
            const BarStrength fy = bar_strength(s, *concrete, bars, true, story);
            const BarStrength fys = bar_strength(s, *concrete, bars, false, story);
            all_own = all_own && fy.own && fys.own;

            // The first section of a concrete sets the concrete's own record.
            std::vector<Variant>& known = variants[concrete->name.str()];
            CKT_Material* material = nullptr;
            for (const Variant& v : known)
                if (v.fy == fy.value && v.fys == fys.value) material = v.material;
            if (!material) {
                material = known.empty() ? use.section->get_pMaterial()
                                         : material_variant(*concrete, fy.value, fys.value);
                material->set_fy(fy.value);
                material->set_fys(fys.value);
                known.push_back(Variant{fy.value, fys.value, material});
            }
            use.section->set_pMaterial(material);

            CString text;
            text.Format("frame section \"%s\", material \"%s\": fy %.1f from %s; fys %.1f from %s",
                        s.name.GetString(), material->get_name().GetString(), fy.value, fy.source.GetString(),
                        fys.value, fys.source.GetString());
            lines.push_back(ImportNote{s.line, text});
        }
        // Listed only when some strength is not the concrete's own, as the
        // sections of ETABS 9 files always are.
        if (!all_own) m_strengths = std::move(lines);
    }

    // ---- walls ----------------------------------------------------------------------------

    // The corners of a wall as bottom start, bottom end, top end, top start:
    // two neighbouring corners on the lower level, the other two on the
    // upper one. Empty for any other area.
    static std::vector<size_t> wall_corners(const Area& area) {
        if (area.points.size() != 4) return {};
        for (size_t r = 0; r < 4; ++r) {
            const long d0 = area.stories[r], d1 = area.stories[(r + 1) % 4];
            const long d2 = area.stories[(r + 2) % 4], d3 = area.stories[(r + 3) % 4];
            if (d0 == d1 && d2 == d3 && d0 > d2) return {r, (r + 1) % 4, (r + 2) % 4, (r + 3) % 4};
        }
        return {};
    }

    void add_area(const AreaAssign& a) {
        const Area* area = m_model.find_area(a.label.view());
        const long story = m_model.story_index(a.story.view());
        if (!area || story < 0) return;
        if (area->kind != AreaKind::panel) {
            ++m_other_areas[area->label.str()];
            return;
        }
        const CString what = "wall " + quoted(a.label) + " on story " + quoted(a.story);
        if (a.section.IsEmpty()) {
            note(a.line, what + ": an opening (section NONE): left out");
            return;
        }
        auto it = m_shell_sections.find(a.section.str());
        if (it == m_shell_sections.end()) {
            note(a.line, what + ": section " + quoted(a.section) + " is not defined: left out");
            return;
        }
        const std::vector<size_t> c = wall_corners(*area);
        if (c.empty()) {
            note(a.line, what + ": a wall needs four corners, two on each of two levels: left out");
            return;
        }
        auto point = [&](size_t k) { return m_model.find_point(area->points[c[k]].view()); };
        const long bottom = story + area->stories[c[0]];
        const long top = story + area->stories[c[2]];
        const std::vector<End> start = run_ends(Run{point(0), bottom, point(3), top});
        const std::vector<End> end = run_ends(Run{point(1), bottom, point(2), top});
        if (start.empty() || end.empty()) {
            note(a.line, what + ": the wall does not rise from level to level: left out");
            return;
        }
        // One wall per story, the story at its top.
        for (size_t k = 0; k + 1 < start.size(); ++k)
            add_wall(a, *it->second, bottom - 1 - static_cast<long>(k), {start[k], end[k], end[k + 1], start[k + 1]});
    }

    void add_wall(const AreaAssign& a, CKT_Shell_Section& section, long story, const std::array<End, 4>& corners) {
        CKT_Floor* floor = m_floors[static_cast<size_t>(story)];
        const CString what = "wall " + quoted(a.label) + " on story " + quoted(floor->get_name());
        if (floor->get_wall(a.label)) {
            note(a.line, what + ": the story has a wall of this name already: left out");
            return;
        }
        const double tol = CKT_JointCtl::md_Tol_Coincidence;
        if (corners[0].p.distance(corners[1].p) < tol || corners[2].p.distance(corners[3].p) < tol) {
            note(a.line, what + ": a wall of no length: left out");
            return;
        }
        std::vector<CKT_Joint*> joints;
        for (const End& e : corners) joints.push_back(joint(e));
        if (joints[0] == joints[1] || joints[2] == joints[3]) {
            note(a.line, what + ": a wall of no length: left out");
            return;
        }
        auto wall = std::make_unique<CKT_Wall>();
        wall->set_name(a.label);
        wall->set_Shell_Section(&section);
        if (!floor->add_record(wall.get())) fail(a.line, what.str() + " is refused by its story");
        wall.release()->set_joints(joints);
    }

    // Slabs and the other areas that are no walls, one report line each.
    void note_areas_that_are_no_walls() {
        for (const Area& area : m_model.areas) {
            auto it = m_other_areas.find(area.label.str());
            if (it == m_other_areas.end()) continue;
            CString text;
            text.Format("area \"%s\" (%s) on %ld stor%s: no wall, not a member of the building", area.label.GetString(),
                        area.kind_text.GetString(), it->second, it->second == 1 ? "y" : "ies");
            note(area.line, text);
        }
    }

    // ---- slabs ----------------------------------------------------------------------------

    // The plan area of a floor area from its corners (cm²); 0 when a corner
    // is not defined.
    double plan_area(const Area& area) const {
        const size_t n = area.points.size();
        double twice = 0.0;
        for (size_t k = 0; k < n; ++k) {
            const Point* p = m_model.find_point(area.points[k].view());
            const Point* q = m_model.find_point(area.points[(k + 1) % n].view());
            if (!p || !q) return 0.0;
            twice += p->x * q->y - q->x * p->y;
        }
        return std::fabs(twice) / 2.0;
    }

    // Each story's slab thickness: of the slab and deck sections on the
    // story's floor areas, the one that covers the largest plan area (the
    // thicker of two that cover the same). A story without slabs keeps 0,
    // and so does every story's lower slab (a slab level with the beams'
    // soffits), which the file does not tell.
    void set_slab_thicknesses() {
        std::vector<std::map<double, double>> covered(m_floors.size());  // thickness -> plan area
        for (const AreaAssign& a : m_model.area_assigns) {
            const Area* area = m_model.find_area(a.label.view());
            const long story = m_model.story_index(a.story.view());
            if (!area || area->kind != AreaKind::floor || story < 0 || static_cast<size_t>(story) >= m_floors.size() ||
                a.section.IsEmpty())
                continue;
            const ShellSection* section = m_model.find_shell_section(a.section.view());
            if (!section || (section->kind != ShellKind::slab && section->kind != ShellKind::deck) ||
                !(section->thickness > 0.0) || !std::isfinite(section->thickness))
                continue;
            covered[static_cast<size_t>(story)][section->thickness] += plan_area(*area);
        }
        for (size_t k = 0; k < m_floors.size(); ++k) {
            double thickness = 0.0, most = -1.0;
            for (const auto& [t, area] : covered[k])  // thinner first: an equal area keeps the thicker
                if (area >= most) {
                    most = area;
                    thickness = t;
                }
            if (thickness > 0.0) m_floors[k]->get_mpParameter_RC_Slab()->set_Thickness(thickness);
        }
    }

    // ---- the analysis program and the loads ------------------------------------------------

    void add_link() {
        CKT_Database_Channel* channel = m_building.get_database_channel();
        channel->set_AnalyzingProgram_Name("ETABS");
        channel->set_AnalyzingProgram_Version(m_model.version);
        channel->set_program_id(program_id(m_model));
        std::error_code ec;
        std::filesystem::path file = std::filesystem::absolute(std::filesystem::path(m_model.path.str()), ec);
        if (ec) file = std::filesystem::path(m_model.path.str());
        channel->set_filepath(file.parent_path().string().c_str());
        channel->set_filename_model(file.filename().string().c_str());
        m_building.set_unit_scale(m_model.units.cm, m_model.units.kgf);
    }

    static bool is_linear(const LoadCombination& c) {
        const CString type = CString(upper_ascii(c.type.view()));
        return type.IsEmpty() || type == "ADD" || type == "LINEAR ADD";
    }

    // Whether combination k can be held: linear, and every combination it
    // uses can be held and does not lead back to it. Notes the reason when
    // not.
    enum ComboState { unresolved, visiting, kept, dropped };

    bool resolve(size_t k, std::vector<ComboState>& state) {
        if (state[k] == kept) return true;
        if (state[k] == dropped) return false;
        if (state[k] == visiting) return false;  // noted by the one that closes the loop
        const LoadCombination& c = m_model.load_combinations[k];
        const CString what = "combination " + quoted(c.name);
        if (!is_linear(c)) {
            state[k] = dropped;
            note(c.line, what + " of type " + quoted(c.type) + ": only linear (ADD) combinations are kept");
            return false;
        }
        state[k] = visiting;
        for (const CombinationItem& item : c.items) {
            if (!item.combo) continue;
            const LoadCombination* used = m_model.find_load_combination(item.name.view());
            if (!used) {
                state[k] = dropped;
                note(c.line, what + " uses combination " + quoted(item.name) + ", which is not defined: left out");
                return false;
            }
            const size_t u = static_cast<size_t>(used - m_model.load_combinations.data());
            const bool loop = state[u] == visiting;
            if (!resolve(u, state)) {
                state[k] = dropped;
                note(c.line, what + " uses combination " + quoted(item.name) +
                                 (loop ? ", which leads back to it: left out" : ", which is left out: left out"));
                return false;
            }
        }
        state[k] = kept;
        return true;
    }

    void add_loads() {
        if (m_model.load_patterns.empty() && m_model.load_combinations.empty()) return;
        auto file = std::make_unique<CKT_ForceFile>();
        file->set_filename(m_building.get_database_channel()->get_filename_model());
        for (const LoadPattern& p : m_model.load_patterns) {
            const long index = file->add_basic_load(p.name);
            const CString type = CString(upper_ascii(p.type.view()));
            if (type.Find("DEAD") >= 0) file->get_loads_dead().push_back(index);
            if (type.Find("LIVE") >= 0) file->get_loads_live().push_back(index);
            if (type.Find("QUAKE") >= 0 || type.Find("SEISMIC") >= 0) file->get_loads_seismic().push_back(index);
        }

        std::vector<ComboState> state(m_model.load_combinations.size(), unresolved);
        std::vector<long> index(m_model.load_combinations.size(), -1);
        long count = 0;
        for (size_t k = 0; k < state.size(); ++k)
            if (resolve(k, state)) index[k] = count++;
        for (size_t k = 0; k < state.size(); ++k) {
            if (index[k] < 0) continue;
            const LoadCombination& c = m_model.load_combinations[k];
            CKT_LoadingCombination combination;
            combination.mb_Design = 1;
            for (const CombinationItem& item : c.items) {
                if (item.combo) {
                    const LoadCombination* used = m_model.find_load_combination(item.name.view());
                    combination.add_data(item.factor,
                                         index[static_cast<size_t>(used - m_model.load_combinations.data())],
                                         CKT_LoadingCombination::TERM_COMBINATION);
                    continue;
                }
                long basic = -1;
                if (!file->inq_basic_load(item.name, basic)) {
                    basic = file->add_basic_load(item.name);
                    note(c.line, "combination " + quoted(c.name) + ": load case " + quoted(item.name) +
                                     " is no load pattern of the file: kept as a basic load");
                }
                combination.add_data(item.factor, basic, CKT_LoadingCombination::TERM_BASIC);
            }
            file->add_LoadingCombination_EQ(c.name, combination);
        }
        m_building.get_database_channel()->add_forcefile(file.release());
    }

    const TextModel& m_model;
    CKT_Building& m_building;
    std::vector<ImportNote>& m_notes;
    std::vector<ImportNote>& m_strengths;
    JointIndex m_joints;
    std::vector<CKT_Floor*> m_floors;  // by the file's story index
    std::unordered_map<std::string, CKT_Material*> m_materials;
    std::unordered_map<std::string, SectionUse> m_frame_sections;
    std::unordered_map<std::string, CKT_Shell_Section*> m_shell_sections;
    // The story of the first member of each section, in the file's order.
    std::unordered_map<CKT_Frame_Section*, CKT_Floor*> m_first_story;
    // The line of the file each member was made from, for the report.
    std::unordered_map<const CKT_Member_Line*, long> m_member_lines;
    std::unordered_map<std::string, long> m_other_areas;  // label -> assigns
};

CString skipped_text(const SkippedItem& s) {
    CString text = "$ " + s.section;
    if (!s.item.IsEmpty()) text += ", " + s.item;
    // A section of an unknown shape is read, by name: no lines are lost.
    if (s.item.Find("(kept by name)") >= 0) return text;
    text.AppendFormat(": not read (%ld line%s)", s.count, s.count == 1 ? "" : "s");
    return text;
}

// Moves every record of a list of source into target (through the
// building's add_record, which files it by class).
}  // namespace

void build_building(const TextModel& model, CKT_Building& building, std::vector<ImportNote>& notes,
                    std::vector<CString>* outside, std::vector<ImportNote>* strengths) {
    std::vector<ImportNote> bar_strengths;
    Builder(model, building, notes, bar_strengths).run();
    if (strengths) *strengths = std::move(bar_strengths);
    std::vector<CString> in_no_frame = complete_building(building);
    if (outside) *outside = std::move(in_no_frame);
    // Stories whose beams span alike share a beam floor group.
    std::vector<CKT_Floor*> stories;
    building.get_FloorVector_No_Dummy_Base(stories);
    vorn::floor_groups::set_beam_floor_groups(stories);
}

CString import_report(const TextModel& model, const std::vector<ImportNote>& notes,
                      const std::vector<CString>& outside, const std::vector<ImportNote>& strengths) {
    std::vector<ImportNote> lines;
    lines.reserve(model.skipped.size() + notes.size());
    for (const SkippedItem& s : model.skipped) lines.push_back(ImportNote{s.line, skipped_text(s)});
    lines.insert(lines.end(), notes.begin(), notes.end());
    std::stable_sort(lines.begin(), lines.end(),
                     [](const ImportNote& a, const ImportNote& b) { return a.line < b.line; });

    CString text;
    text.Format("Import of the ETABS text model \"%s\" (%s %s, units %s %s)\n", model.path.GetString(),
                model.program.GetString(), model.version.GetString(), model.units.force.GetString(),
                model.units.length.GetString());
    if (lines.empty()) {
        text += "Everything was read.\n";
    } else {
        text.AppendFormat("Not read or left out (%zu):\n", lines.size());
        for (const ImportNote& n : lines) text.AppendFormat("line %ld: %s\n", n.line, n.text.GetString());
    }
    if (!strengths.empty()) {
        text.AppendFormat("Bar strengths of the RC sections, kgf/cm² (%zu):\n", strengths.size());
        for (const ImportNote& n : strengths) text.AppendFormat("line %ld: %s\n", n.line, n.text.GetString());
    }
    if (!outside.empty()) {
        text.AppendFormat("Members in no frame line (%zu):\n", outside.size());
        for (const CString& member : outside) text.AppendFormat("%s\n", member.GetString());
    }
    return text;
}

ImportResult import_text_model_file(const CString& path, CKT_Building& target) {
    const TextModel model = read_text_model(path);
    std::vector<ImportNote> notes;
    std::vector<CString> outside;
    std::vector<ImportNote> strengths;
    auto fresh = std::make_unique<CKT_Building>();
    fresh->copy_settings(target);
    build_building(model, *fresh, notes, &outside, &strengths);

    ImportResult result;
    std::error_code ec;
    std::filesystem::path file = std::filesystem::absolute(std::filesystem::path(path.str()), ec);
    if (ec) file = std::filesystem::path(path.str());
    const std::filesystem::path report = file.parent_path() / import_report_name;
    result.report_path = report.string();
    result.left_out = static_cast<long>(model.skipped.size() + notes.size());
    result.bar_strengths = static_cast<long>(strengths.size());
    // The report says what was not read: an import whose report cannot be
    // written is refused, and the open model stays as it was.
    std::string error;
    if (!vorn::write_file_atomically(report, import_report(model, notes, outside, strengths).str(), &error))
        throw CString("NG: Import_ETABS_Text: the report ") + CString(report.string().c_str()) +
            " cannot be written (" + CString((error.empty() ? std::string("cannot be written") : error).c_str()) +
            "); the model is unchanged";
    target.take_over_model(*fresh);
    return result;
}

}  // namespace vorn::etabs
