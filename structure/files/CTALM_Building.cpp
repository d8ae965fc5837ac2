/*
 * Loads a text model file into a list of stories and three maps of members, one map per kind,
 * keyed by story and member name. read_talm drives the private steps, and their order matters: the
 * header gives the version and sizes the story list, the story names come next, and the group
 * sections at the end look up members already in the maps. The steps signal bad input by throwing
 * a CString, which read_talm catches, reports and turns into a return of 0. The maps own the
 * members, and the lookups hand out plain pointers into them.
 */
#include "CTALM_Building.h"

#include "CKT_Model.h"
#include "text_model_file.h"
#include "CKT_Database_Channel.h"
#include "CKT_Group_Beam.h"
#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_Version.h"
#include "string_helpers.h"

long talm_long(CVORN_Ctl_CStdioFile& file, const CString& text);
double talm_double(CVORN_Ctl_CStdioFile& file, const CString& text);

namespace {

// Indexed by the kind number, which is also the index into mo_Maps and the kind field of a
// member's row in the file.
const char* const kKinds[3] = {"column", "beam", "brace"};
// More stories than any building has: a damaged count.
constexpr long kMaxStories = 100000;

[[noreturn]] void throw_count(const char* key, long wanted, long found) {
    CString text;
    text.Format("NG:  key=%s, we need= %ld, yours=%ld", key, wanted, found);
    throw text;
}

}  // namespace

// Story "2F" and name "B1" give "2F-B1". inq_member builds its search key with the same format, so
// the two must change together.
CString CTALM_Member::get_key() const {
    CString key;
    key.Format("%s-%s", mo_Floor.GetString(), mo_Name.GetString());
    return key;
}

CTALM_Building::CTALM_Building()
    : mp_File(std::make_unique<CStdioFile>()), mp_Ctl(std::make_unique<CVORN_Ctl_CStdioFile>()) {}

// Defined here because the owning pointers need the complete file types in order to delete them.
CTALM_Building::~CTALM_Building() = default;

void CTALM_Building::get_floor_names(std::vector<CString>& out) const {
    out.clear();
    for (const CTALM_Floor& f : mo_Floors) out.push_back(f.mo_Name);
}

// Gives null for a kind outside 0 to 2 and for an unknown member. The pointer stays owned by the
// map, so the caller must not delete it.
CTALM_Line* CTALM_Building::inq_member(long kind, const char* story, const char* name) const {
    if (kind < 0 || kind > 2) return nullptr;
    CString key;
    key.Format("%s-%s", story, name);
    const auto it = mo_Maps[kind].find(key);
    return it == mo_Maps[kind].end() ? nullptr : it->second.get();
}

CTALM_Beam* CTALM_Building::inq_beam(const char* story, const char* name) const {
    return dynamic_cast<CTALM_Beam*>(inq_member(1, story, name));
}

CTALM_Column* CTALM_Building::inq_column(const char* story, const char* name) const {
    return dynamic_cast<CTALM_Column*>(inq_member(0, story, name));
}

// Takes ownership at once, so the member is deleted when the kind is out of range or the key is a
// repeat; the caller must not touch it after such a call. Names need to be unique per story within
// one kind only, so a beam and a column may share one.
void CTALM_Building::ins_member(long kind, CTALM_Line* member) {
    std::unique_ptr<CTALM_Line> owned(member);
    if (kind < 0 || kind > 2 || !member) return;
    const CString key = member->get_key();
    if (mo_Maps[kind].count(key)) {
        CString text;
        text.Format("NG: meet repeated %s=%s", kKinds[kind], key.GetString());
        throw text;
    }
    mo_Maps[kind][key] = std::move(owned);
}

// Returns 1 when every section was read, otherwise 0 after reporting the reason. Stories and
// members stored before a failure stay in the object, so its content is partial after a 0.
int CTALM_Building::read_talm(const char* path) {
    init_FileCtl(*mp_Ctl, mp_File.get());
    if (!mp_File->Open(path, CFile::modeRead | CFile::typeText)) {
        CVORN_Diagnostics::sink().report("Control file: 開檔失敗", CVORN_Diagnostics::kError);
        return 0;
    }
    try {
        read_talm_header();
        const CVORN_Version version(mo_Version);
        if (version.compare(1, 3, 0, 0) < 0) {
            mp_File->Close();
            CString text;
            text.Format("NG:TALM檔案版本編號低, yours=%ld.%ld.%ld.%ld < %s", version.get_part(0), version.get_part(1),
                        version.get_part(2), version.get_part(3), "1.3.0.0");
            CVORN_Diagnostics::sink().report(text, CVORN_Diagnostics::kError);
            return 0;
        }
        read_talm_floor();
        read_talm_floorparam_all();
        read_talm_FLOOR_GROUP("FLOOR_GROUP_BEAM", true);
        read_talm_FLOOR_GROUP("FLOOR_GROUP_COLUMN", false);
        read_talm_all_members();
        read_talm_BEAM_GROUP();
        read_talm_COLUMN_GROUP();
    } catch (const CString& e) {
        if (mp_File->IsOpen()) mp_File->Close();
        CVORN_Diagnostics::sink().report(e, CVORN_Diagnostics::kError);
        return 0;
    }
    return 1;
}

void CTALM_Building::read_talm_header() {
    mp_Ctl->scan_all_sections();
    const char* section = CKT_Database_Channel::CONTROL_SECTION;
    CString type, comment;
    long floors = 0;
    mp_Ctl->locate_v_after(section, "TYPE=", type);
    mp_Ctl->locate_v_after(section, "FILE VERSION=", mo_Version);
    // Trimmed before it is handed on, since read_talm_all_members compares this text directly and
    // a leading blank would change the result.
    mo_Version.Trim();
    mp_Ctl->set_version_text(mo_Version);
    for (const char* key : {"COMMENT-0=", "COMMENT-1=", "COMMENT-2="}) mp_Ctl->locate_v_after(section, key, comment);
    mp_Ctl->locate_v_after(section, "FLOOR_NUM=", floors);
    // Checked before the story list is allocated, so a damaged count cannot ask for huge memory:
    // 100000 passes, 100001 throws.
    if (floors < 0 || floors > kMaxStories) {
        CString text;
        text.Format("NG: FLOOR_NUM= %ld ?", floors);
        throw text;
    }
    // Replaces the former stories by blank ones. The later steps fill these by index and do not
    // change their number.
    mo_Floors.assign(static_cast<size_t>(floors > 0 ? floors : 0), CTALM_Floor());
}

// The leading :: picks the free function over this method of the same name. Heights and elevations
// are read along with the names but not kept.
void CTALM_Building::read_talm_floor() {
    std::vector<CString> names;
    std::vector<double> heights, elevations;
    ::read_talm_floor(*mp_Ctl, mo_Version, get_floor_num(), names, heights, elevations);
    for (size_t i = 0; i < mo_Floors.size(); ++i) mo_Floors[i].mo_Name = names[i];
}

// Needs the story names already filled in, as they are passed to the reader. The five lists come
// back in step: entry i of each belongs to story i.
void CTALM_Building::read_talm_floorparam_all() {
    std::vector<CString> names;
    get_floor_names(names);
    std::vector<CVORN_Material_Properties> materials;
    std::vector<CKT_Parameter_RC_Slab> slabs;
    std::vector<CKT_Parameter_RC_Beam> beams, girders;
    std::vector<CKT_Parameter_RC_Column> columns;
    ::read_talm_floorparam_all_(*mp_Ctl, nullptr, CVORN_Version(mo_Version), names, materials, slabs,
                                            beams, girders, columns);
    for (size_t i = 0; i < mo_Floors.size(); ++i) {
        mo_Floors[i].mo_Material = materials[i];
        mo_Floors[i].mo_Slab = slabs[i];
        mo_Floors[i].mo_Beam = beams[i];
        mo_Floors[i].mo_Girder = girders[i];
        mo_Floors[i].mo_Column = columns[i];
    }
}

// One row of three fields per story, for beams or columns as the flag says. Fields 1 and 2 form
// the group id, and any other field count throws.
void CTALM_Building::read_talm_FLOOR_GROUP(const char* key, bool beams) {
    mp_Ctl->locate_section_next(key);
    for (CTALM_Floor& f : mo_Floors) {
        std::vector<CString> fields;
        const int n = mp_Ctl->read_n_fields(fields);
        if (n != 3) throw_count(key, 3, n);
        // Applied by position: the first field is not compared with the name.
        const CVORN_FloorGroupID id(static_cast<int16_t>(talm_long(*mp_Ctl, fields[1])),
                                    static_cast<int16_t>(talm_long(*mp_Ctl, fields[2])));
        (beams ? f.mo_FloorGroup_Beam : f.mo_FloorGroup_Column) = id;
    }
}

// Each member takes two rows: its fields, then its coordinates.
void CTALM_Building::read_talm_all_members() {
    const char* key = "MEMBER TRANSFORM";
    if (!mp_Ctl->inq_section(key)) throw CString(key);
    mp_Ctl->locate_section_next(key);
    const long wanted = mo_Version.Compare("1.2.0.1") <= 0 ? 11 : 13;
    long count = 0;
    mp_Ctl->read_1_field(count);
    for (long i = 0; i < count; ++i) {
        std::vector<CString> f;
        const int n = mp_Ctl->read_n_fields(f);
        if (n != wanted) {
            CString text;
            text.Format("NG: %s: need= %ld, yours=%ld", key, wanted, static_cast<long>(n));
            throw text;
        }
        std::vector<double> xyz;
        // Read before the kind is looked at, so that skipping a member of unknown kind still
        // leaves the file at the next member's first row.
        mp_Ctl->read_n_fields_0(xyz);
        const long kind = talm_long(*mp_Ctl, f[1]);
        std::unique_ptr<CTALM_Line> line;
        if (kind == 1) line = std::make_unique<CTALM_Beam>();
        if (kind == 0) line = std::make_unique<CTALM_Column>();
        if (kind == 2) line = std::make_unique<CTALM_Brace>();
        if (!line) continue;
        line->mo_Floor = f[0];
        line->mo_Name = f[2];
        // Only the lowest bit is kept: 7 gives 1 and 6 gives 0.
        line->mu_Flags = static_cast<unsigned>(talm_long(*mp_Ctl, f[10])) & 1u;
        // With any other number of coordinates the member is still stored, its ends left as
        // constructed.
        if (xyz.size() == 6) {
            line->mo_I = MKT_Vector3d(xyz[0], xyz[1], xyz[2]);
            line->mo_J = MKT_Vector3d(xyz[3], xyz[4], xyz[5]);
        }
        // Released in the call itself because ins_member owns the member from its first line, even
        // if it then throws.
        ins_member(kind, line.release());
    }
}

// Per story, a row with the number of groups is followed by that many groups. Members must be
// loaded first, as a beam not found in the maps is passed over silently.
void CTALM_Building::read_talm_BEAM_GROUP() {
    const char* key = "BEAM GROUP";
    mp_Ctl->locate_section_next(key);
    for (const CTALM_Floor& f : mo_Floors) {
        std::vector<CString> fields;
        const int n = mp_Ctl->read_n_fields(fields);
        if (n != 2) throw_count(key, 2, n);
        const long groups = talm_long(*mp_Ctl, fields[1]);
        for (long g = 0; g < groups; ++g) {
            CString name;
            std::vector<CString> forward, reverse;
            CKT_Group_Beam::read_talm_(*mp_Ctl, name, forward, reverse);
            // Pass 0 takes the forward beams and pass 1 the reverse ones, so a beam named in both
            // lists ends with mi_Reverse 1. A beam named in several groups keeps the last.
            for (int r = 0; r < 2; ++r)
                for (const CString& beam : r ? reverse : forward)
                    if (CTALM_Beam* b = inq_beam(f.mo_Name, beam)) {
                        b->mo_Group = name;
                        b->mi_Reverse = r;
                    }
        }
    }
}

void CTALM_Building::read_talm_COLUMN_GROUP() {
    const char* key = "COLUMN GROUP";
    mp_Ctl->locate_section_next(key);
    for (const CTALM_Floor& f : mo_Floors) {
        std::vector<CString> fields;
        int n = mp_Ctl->read_n_fields(fields);
        if (n != 2) throw_count(key, 2, n);
        // Taken out before the loop, because fields is reused there for each group's row.
        const long groups = talm_long(*mp_Ctl, fields[1]);
        for (long g = 0; g < groups; ++g) {
            n = mp_Ctl->read_n_fields(fields);
            if (n < 1) throw_count(key, 1, n);
            // Field 0 is the group's name and the rest are column names, looked up under the
            // current story. A row with a name alone is accepted and marks no column.
            for (size_t c = 1; c < fields.size(); ++c)
                if (CTALM_Column* column = inq_column(f.mo_Name, fields[c])) column->mo_Group = fields[0];
        }
    }
}
