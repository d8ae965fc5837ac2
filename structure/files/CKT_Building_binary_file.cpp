// The binary model file of the building: its header, the building's body
// and the reading of a whole file.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "CArchive.h"
#include "CFile.h"
#include "CKTUI_Manager.h"
#include "CVORN_Attribute_by_GroupBeam.h"
#include "CVORN_Ctl_Ductile.h"
#include "debug_log.h"
#include "CKT_Beam.h"
#include "CKT_Building.h"
#include "binary_model_file.h"
#include "export_files.h"
#include "building_model_operations.h"
#include "floor_groups.h"
#include "frame_system.h"
#include "text_model_file.h"
#include "CKT_Column.h"
#include "CKT_Database_Channel.h"
#include "CKT_Drawing_Part.h"
#include "CKT_Wall.h"
#include "CKT_WorkingPlaneCtl.h"
#include "COleDateTime.h"
#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "CVORN_Ctl_UShear.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_Error.h"
#include "CVORN_ReadContext.h"
#include "CKT_ForceFile.h"
#include "CVORN_Version.h"
#include "CVORN_XAR.h"
#include "MessageService.h"
#include "archive_vectors.h"
#include "packed_body.h"
#include "beam_completion.h"
#include "tree_sync_off.h"
#include "vorn_project_version.h"

namespace {

// The version block of this library, registered when it is loaded: the
// header of every file written names it as the file version, and files of
// newer versions are refused.
const bool g_version_block_registered = (vorn_register_version_block("KTDLL_Structure", "KTDLL_Structure"), true);

constexpr char kMagic[] = "[VORN_TALM.binary]:";
constexpr UINT kMagicBytes = sizeof kMagic - 1;  // 19, written without a length
constexpr const char* kUnit = "Kgf-cm";
constexpr const char* kStructureModule = "KTDLL_Structure";
constexpr const char* kRecordModule = "KTDLL_Record";

// Files of this version and later carry, after Else, the data that older files
// left out: the longitudinal-rebar switch of the building.
const CVORN_Version kVersion_Own_Data(2026, 12, 12, 1);
// From this version on the files carry the group-beam attributes after it.
const CVORN_Version kVersion_GroupBeam_Attributes(2026, 12, 12, 2);
// From this version on the files carry the ductility load choices last.
const CVORN_Version kVersion_Ductile_Loads(2026, 12, 12, 7);
// Files of this version and later may have their body packed.
const CVORN_Version kVersion_Packed_Body(2026, 12, 12, 8);

// Files written by the programs of this range may come from a 32-bit
// program, whose record pointers are 4 bytes; the file does not say which.
const CVORN_Version kVersion_Bits_First(2018, 4, 18, 1);
const CVORN_Version kVersion_Bits_Last(2018, 5, 2, 1);

// Files up to this version keep no beam supports, outlines or solids.
const CVORN_Version kVersion_Beams_Incomplete_Last(2026, 12, 12, 1);

// Files of the program's own versions up to this one keep no wall outlines.
const CVORN_Version kVersion_Walls_Plain_Last(2026, 12, 12, 2);

// Files of the program's own versions up to this one keep frame lines
// without their name labels and direction arrows.
const CVORN_Version kVersion_Frame_Labels_Last(2026, 12, 12, 3);

// Older files need the relations between beam drawings and beams, and
// between column drawings and columns, rebuilt.
const CVORN_Version kVersion_Draw_Relations_Last(2017, 6, 6, 1);

// The force file the ductility load choices name their loads in.
CKT_ForceFile* first_force_file(CKT_Database_Channel* channel) {
    return channel && !channel->get_forcefile_array().empty() ? channel->get_forcefile(0) : nullptr;
}

// Whether the model was read from a file of version last or older; a model
// that comes from no file (version 0) is new.
bool read_from_file_at_most(const CVORN_Version& file_version, const CVORN_Version& last) {
    return file_version.compare(CVORN_Version()) > 0 && file_version.compare(last) <= 0;
}

// The question for files whose writer may have been a 32-bit program;
// answered Yes for 32-bit, No for 64-bit.
void ask_pointer_width(CArchive& ar, const CString& program_version) {
    CString question = "請指定檔案格式:這是32位元檔案嗎?";
    CString line;
    line.Format("\n說明:因寫出此檔案之程式版本為%s", program_version.GetString());
    question += line;
    question += "\n其區間為2018,4,18,1~2018,5,2,1時,需要額外指定為32位元檔案或64位元檔案";
    question += "\n按是:指定為32位元檔案";
    question += "\n按否:指定為64位元檔案";
    question += "\n若指定錯誤導致無法讀檔時,請重新啟動程式";
    if (vorn::MessageService::get().ask(question, MB_YESNO) == IDYES)
        CVORN_XAR::of(ar).FileVersioni_set_bits(' ', "32M");
    else
        CVORN_XAR::of(ar).FileVersioni_set_bits('@', "64M");
}

// The header after the magic. Throws a CString when the archive ends early.
int read_header_fields(CArchive& ar, CString& file_version, CString& analysis_program, CString& analysis_version,
                       CString& model_file, CString& force_file, CString& rebar_file, CString& building_name,
                       std::vector<CString>& story_names) {
    CString program_name, program_version, record_file_version, record_product_version;
    ar >> program_name >> program_version >> file_version >> record_file_version >> record_product_version;
    // The rest of the read asks the archive which version it reads.
    CVORN_ReadContext* context = ar.GetReadContext();
    if (context) {
        context->mo_FileVersion.init(file_version);
        context->mo_RecordVersion.init(record_file_version);
    }
    COleDateTime written;
    ar >> written;

    CVORN_Version program;
    if (program.init(program_version) && program >= kVersion_Bits_First && program <= kVersion_Bits_Last) {
        ask_pointer_width(ar, program_version);
    } else {
        // Every other file has 8-byte pointers; a width chosen for an
        // earlier file must not carry over to this one.
        CVORN_XAR::of(ar).FileVersioni_set_bits('@', "64M");
        if (!CRecord::Serialize_file_type(ar)) return 0;
    }

    CString unit;
    int32_t count = 0;
    ar >> unit >> building_name >> count;
    if (context) context->mo_Unit = unit;
    if (count < 0) throw CString("NG: negative story count");
    ar.check_count(static_cast<ULONGLONG>(count), 1, "story name");
    story_names.assign(static_cast<size_t>(count), CString());
    for (CString& name : story_names) ar >> name;
    ar >> analysis_program >> analysis_version >> model_file >> force_file >> rebar_file;

    // The header is written plain, outside the body's checksum: a damaged
    // byte in a name shows as a control character, which no name holds.
    std::vector<std::pair<const char*, const CString*>> texts = {
        {"unit", &unit},
        {"building name", &building_name},
        {"analysis program", &analysis_program},
        {"analysis program version", &analysis_version},
        {"model file name", &model_file},
        {"force file name", &force_file},
        {"rebar file name", &rebar_file}};
    for (const CString& name : story_names) texts.emplace_back("story name", &name);
    for (const auto& [what, text] : texts) {
        const std::string_view v = text->view();
        const auto bad = std::find_if(v.begin(), v.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u < 0x20 || u == 0x7F;
        });
        if (bad == v.end()) continue;
        std::string shown(v.substr(0, 60));
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
        CString message;
        message.Format("NGS: the header of the model file is damaged: the %s \"%s\" holds the control character 0x%02X "
                       "at byte %ld",
                       what, shown.c_str(), static_cast<unsigned>(static_cast<unsigned char>(*bad)),
                       static_cast<long>(bad - v.begin()) + 1);
        if (context) context->mb_HeaderRefused = true;
        CVORN_Diagnostics::sink().report(message, CVORN_Diagnostics::kError);
        return 0;
    }

    const struct {
        const char* module;
        const CString& version;
    } checks[] = {{kStructureModule, file_version}, {kRecordModule, record_file_version}};
    for (const auto& check : checks) {
        CString message;
        if (_x_vorn_check_file_version(check.module, check.version, message)) continue;
        // The user has the word: the read needs no second one on it.
        if (context) context->mb_HeaderRefused = true;
        CVORN_Diagnostics::sink().report(message, CVORN_Diagnostics::kError);
        return 0;
    }
    return 1;
}

// Whether the file at path, which could be opened, is a text model file:
// it holds the section "POSTPROCESSOR FILES" with the key "TYPE=". A file
// that cannot be read as text is none; when its head names that section
// all the same, undecoded says why its text does not read (the byte and
// its line).
bool is_text_model_file(const CString& path, CString& undecoded) {
    CStdioFile file;
    CString error;
    if (!file.Open(path, CFile::modeRead | CFile::typeText, &error)) {
        CFile raw;
        if (!raw.Open(path, CFile::modeRead | CFile::typeBinary)) return false;
        char head[4096];
        const UINT n = raw.Read(head, sizeof head);
        raw.Close();
        if (std::string_view(head, n).find("POSTPROCESSOR FILES") != std::string_view::npos) undecoded = error;
        return false;
    }
    CVORN_Ctl_CStdioFile ctl;
    init_FileCtl(ctl, &file);
    bool found = false;
    try {
        ctl.scan_all_sections();
        CString type;
        found = ctl.locate_v_after("POSTPROCESSOR FILES", "TYPE=", type) != 0;
    } catch (const CString&) {
        found = false;
    }
    file.Close();
    return found;
}

// Opens the file for reading and looks at its first bytes. False when it
// cannot be opened or read at all, or holds nothing: why goes to reason ("no
// such file", "is a folder", "empty file" or the system's word). magic tells
// whether it starts with the magic of a binary model file.
bool probe_file(const CString& path, bool& magic, std::string& reason) {
    magic = false;
    const std::filesystem::path file_path(path.str());
    std::error_code ec;
    const auto status = std::filesystem::status(file_path, ec);
    if (ec || !std::filesystem::exists(status)) {
        reason = ec && ec != std::errc::no_such_file_or_directory ? ec.message() : "no such file";
        return false;
    }
    if (std::filesystem::is_directory(status)) {
        reason = "is a folder";
        return false;
    }
    CFile file;
    CString error;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary, &error)) {
        reason = error.IsEmpty() ? std::string("cannot be opened") : error.str();
        return false;
    }
    try {
        if (file.GetLength() == 0) {
            file.Close();
            reason = "empty file";
            return false;
        }
        char head[kMagicBytes] = {};
        magic = file.Read(head, kMagicBytes) == kMagicBytes && std::memcmp(head, kMagic, kMagicBytes) == 0;
        file.Close();
    } catch (const CString& e) {
        file.Abort();
        reason = e.str();
        return false;
    }
    return true;
}

// Closes a loading archive and its file when nothing more is read from them.
void close_reading(CArchive& ar, CFile& file) {
    try {
        ar.Close();
    } catch (const CString&) {
        // Only the reading position was to be put back.
    }
    file.Abort();
}

}  // namespace

// ---- header ------------------------------------------------------------------------

void Serialize_header_write(CKT_Model& building, CArchive& ar) {
    if (ar.IsLoading()) {
        ar.Flush();
        return;
    }
    std::vector<CString> story_names;
    building.get_floor_names(story_names);
    COleDateTime now = COleDateTime::GetCurrentTime();
    if (now.GetStatus() != COleDateTime::valid) now.SetStatus(COleDateTime::invalid);

    ar.Write(kMagic, kMagicBytes);
    ar << _x_vorn_GetVersionInfo(nullptr, "InternalName") << _x_vorn_GetVersionInfo(nullptr, "ProductVersion")
       << _x_vorn_GetVersionInfo(kStructureModule, "FileVersion")
       << _x_vorn_GetVersionInfo(kRecordModule, "FileVersion")
       << _x_vorn_GetVersionInfo(kRecordModule, "ProductVersion") << now;
    if (!CRecord::Serialize_file_type(ar)) return;

    ar << CString(kUnit) << building.get_name();
    archive_vector_write_count(ar, story_names.size());
    for (const CString& name : story_names) ar << name;
    ar << building.get_database_channel()->get_AnalyzingProgram_Name() << building.get_database_channel()->get_AnalyzingProgram_Version()
       << building.get_database_channel()->get_filename_model() << building.get_database_channel()->get_filename_force() << building.get_database_channel()->get_filename_rebar();
    ar.Flush();
}

void write_binary_model_file(CKT_Model& building, CFile& file) {
    CVORN_Version written;
    written.GetVersionInfo(kStructureModule, "FileVersion");
    CPackingFile packing(file);
    CArchive ar(&packing, CArchive::store);
    Serialize_header_write(building, ar);
    const bool packed = written >= kVersion_Packed_Body;
    if (packed) packing.start_packing();
    building.Serialize(ar);
    ar.Close();
    if (packed) packing.finish();
}

int Serialize_header_read(CArchive& ar, CString& file_version, CString& analysis_program,
                                        CString& analysis_version, CString& model_file, CString& force_file,
                                        CString& rebar_file, CString& building_name,
                                        std::vector<CString>& story_names) {
    if (ar.IsStoring()) return 1;
    if (ar.bytes_left() < kMagicBytes) return 0;
    char magic[kMagicBytes];
    ar.Read(magic, kMagicBytes);
    if (std::memcmp(magic, kMagic, kMagicBytes) != 0) return 0;
    // A header cut short is refused without a message, as a wrong magic is.
    try {
        return read_header_fields(ar, file_version, analysis_program, analysis_version, model_file, force_file,
                                  rebar_file, building_name, story_names);
    } catch (const CString&) {
        return 0;
    }
}

// ---- body --------------------------------------------------------------------------

// Stays a member: a record virtual that reading and saving call through the base.
void CKT_Building::Serialize(CArchive& ar) {
    CKT_Structure::Serialize(ar);
    if (ar.IsStoring()) {
        ar << mo_Client << mo_Construction << mo_Architecture << mo_Structural << mo_RebarTable;
        ar << md_Scale_Length << md_Scale_Force << ml_FrameSystem_Done;
    } else {
        ar >> mo_Client >> mo_Construction >> mo_Architecture >> mo_Structural >> mo_RebarTable;
        ar >> md_Scale_Length >> md_Scale_Force >> ml_FrameSystem_Done;
    }
    mo_Materials.Serialize(ar);
    mo_Joints.Serialize(ar);
    mo_Frame_Sections.Serialize(ar);
    mo_Shell_Sections.Serialize(ar);
    mo_Floors.Serialize(ar);
    mo_Frames.Serialize(ar);
    mp_DrawCtl_Beam->Serialize(ar);
    mp_DrawCtl_Column->Serialize(ar);
    Serialize_object_vector(ar, mo_FloorGroups_Beam);
    Serialize_object_vector(ar, mo_FloorGroups_Column);
    mp_Channel->Serialize(ar);
    mp_UShear->Serialize(ar);
    mp_Ductile->Serialize(ar);
    mp_WorkingPlaneCtl->Serialize(ar);
    mo_Else.Serialize(ar);

    // What files of older versions did not keep.
    if (ar.IsStoring()) {
        CVORN_Version written;
        written.GetVersionInfo(kStructureModule, "FileVersion");
        if (written >= kVersion_Own_Data) ar << mb_Beam_Limit_Longitude_Rebar;
        if (written >= kVersion_GroupBeam_Attributes) mp_Attribute_by_GroupBeam->Serialize(ar);
        if (written >= kVersion_Ductile_Loads) mp_Ductile->serialize_loads(ar, first_force_file(mp_Channel.get()));
        return;
    }
    if (CKT_Database_Channel::FileVersioni(ar) >= kVersion_Own_Data) ar >> mb_Beam_Limit_Longitude_Rebar;
    // Older files carry none: the attributes stay empty.
    if (CKT_Database_Channel::FileVersioni(ar) >= kVersion_GroupBeam_Attributes) {
        mp_Attribute_by_GroupBeam->Serialize(ar);
        validate_GroupBeam_Attributes(*this, nullptr);
    }
    // Older files keep no load choices: none is chosen.
    if (CKT_Database_Channel::FileVersioni(ar) >= kVersion_Ductile_Loads)
        mp_Ductile->serialize_loads(ar, first_force_file(mp_Channel.get()));
}

// ---- reading a file ------------------------------------------------------------------

// Stays a member: it works on the building's own lists and owned parts.
void CKT_Building::clear_model() {
    tree_sync_off quiet;
    empty();
    // The floor groups point at the stories.
    mo_FloorGroups_Beam.clear();
    mo_FloorGroups_Column.clear();
    mo_Floors.del_all_records();
    mo_Frames.del_all_records();
    mo_Joints.del_all_records();
    mo_Frame_Sections.del_all_records();
    mo_Shell_Sections.del_all_records();
    mo_Materials.del_all_records();
    mp_WorkingPlaneCtl->del_all_records();
    mo_BBox_Cache.clear();
    // Files of older versions do not carry the switch: a new building's value.
    mb_Beam_Limit_Longitude_Rebar = 0;
}

bool is_model_file_of_ours(const CString& path) {
    CString undecoded;
    return is_binary_model_file(path) || is_text_model_file(path, undecoded);
}

std::vector<std::string> model_read_files(CKT_Model& building) {
    std::vector<std::string> files;
    CKT_Database_Channel* channel = building.get_database_channel();
    if (!channel) return files;
    const std::filesystem::path folder(channel->get_filepath().str());
    for (const CString* name : {&channel->get_filename_model(), &channel->get_filename_force()}) {
        if (name->IsEmpty()) continue;
        const std::filesystem::path file(name->str());
        files.push_back((file.is_absolute() ? file : folder / file).string());
    }
    return files;
}

CString refusal_to_write_over(CKT_Model* building, const CString& path) {
    CString why;
    std::error_code error;
    if (path.IsEmpty() || !std::filesystem::exists(path.str(), error)) return why;
    if (building && !vorn::may_write_over(path.str(), model_read_files(*building), true, 1, why)) return why;
    // Only a regular file is looked into (a FIFO would hold the read), and
    // a text is read through only when its head names sections as a text
    // model file does: the last run's long outputs are not scanned.
    if (!std::filesystem::is_regular_file(path.str(), error)) return why;
    bool magic = false;
    std::string reason;
    if (!probe_file(path, magic, reason)) return why;
    bool model = magic;
    if (!model) {
        std::ifstream in(path.str(), std::ios::binary);
        std::string head(4096, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        head.resize(static_cast<size_t>(in.gcount()));
        CString undecoded;
        model = head.find("$VORN_TALM") != std::string::npos && is_text_model_file(path, undecoded);
    }
    if (model) why.Format("NG: %s 是模型檔, 不可覆寫: 另指定檔名", path.GetString());
    return why;
}

bool is_binary_model_file(const CString& path) {
    bool magic = false;
    std::string reason;
    return probe_file(path, magic, reason) && magic;
}

// Stays a member: it works on the building's own lists and owned parts.
int CKT_Building::load_file(CString& path) {
    bool binary_magic = false;
    std::string reason;
    if (!probe_file(path, binary_magic, reason)) {
        CString message;
        message.Format("Control file: 開ASCII檔失敗\n%s: %s", path.GetString(), reason.c_str());
        CVORN_Diagnostics::sink().report(message, CVORN_Diagnostics::kError);
        return 0;
    }
    // A file that starts with the binary magic is no text model file; a
    // large model need not be read as text to learn that.
    CString undecoded;
    if (!binary_magic && is_text_model_file(path, undecoded)) {
        auto fresh = std::make_unique<CKT_Building>();
        fresh->copy_settings(*this);
        if (!fresh->read_text_file(path)) return 0;
        take_over_model(*fresh);
        mo_Talm_Report = fresh->mo_Talm_Report;
        mo_Model_Path = path;
        // What was read, and what this build does not read.
        CKTUI_Manager::get()->KTUI_output_strings(mo_Talm_Report + "\n");
        return 1;
    }
    if (!binary_magic && !undecoded.IsEmpty()) {
        CString message;
        message.Format("NG: 讀取文字模型檔失敗 %s\n%s", path.GetString(), undecoded.GetString());
        CVORN_Diagnostics::sink().report(message, CVORN_Diagnostics::kError);
        return 0;
    }
    if (!binary_magic) {
        CString text;
        text.Format("NGS: %s: not a VORN_TALM model file", path.GetString());
        CVORN_Error::report("CKT_Building::load_file", __LINE__, text);
        return 0;
    }

    auto fresh = std::make_unique<CKT_Building>();
    fresh->copy_settings(*this);
    if (!fresh->read_binary_file(path)) return 0;
    take_over_model(*fresh);
    mo_Model_Path = path;
    return 1;
}

// Stays a member: it works on the building's own lists and owned parts.
int CKT_Building::read_binary_file(const CString& path) {
    const std::filesystem::path file_path(path.str());
    const CString folder(file_path.parent_path().string());

    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary)) {
        CString message;
        message.Format("NG: can't open binary file %s\n, processing aborted", path.GetString());
        CVORN_Diagnostics::sink().report(message, CVORN_Diagnostics::kError);
        return 0;
    }

    // A packed file is read through its unpacking, as the plain file it
    // stands for.
    std::unique_ptr<CUnpackingFile> unpacking;
    try {
        uint64_t head = 0, body = 0;
        if (CUnpackingFile::find_trailer(file, head, body)) unpacking = std::make_unique<CUnpackingFile>(file, head, body);
    } catch (const CString& e) {
        file.Abort();
        CString text;
        text.Format("讀檔失敗:因為%s\n", e.GetString());
        CVORN_Error::report("CKT_Building::load_file", 145, text);
        return 0;
    }
    CFile& source = unpacking ? static_cast<CFile&>(*unpacking) : file;

    CString file_version, analysis_program, analysis_version, model_file, force_file, rebar_file, building_name;
    std::vector<CString> story_names;
    // What the header says about the file, for every reader of its body, and
    // the read's own pointer table.
    CVORN_XAR pointers;
    CVORN_ReadContext context;
    context.mp_PointerTable = &pointers;
    {
        CArchive ar(&source, CArchive::load);
        ar.SetReadContext(&context);
        int header = 0;
        try {
            header = Serialize_header_read(ar, file_version, analysis_program, analysis_version, model_file,
                                           force_file, rebar_file, building_name, story_names);
        } catch (const CString& e) {
            // The read ahead of the header met a damaged packed body.
            close_reading(ar, file);
            CString text;
            text.Format("讀檔失敗:因為%s\n", e.GetString());
            CVORN_Error::report("CKT_Building::load_file", 145, text);
            return 0;
        }
        if (!header) {
            close_reading(ar, file);
            if (context.mb_HeaderRefused) return 0;
            CString text;
            text.Format("NGS: %s: the header of the model file is cut short or not accepted", path.GetString());
            CVORN_Error::report("CKT_Building::load_file", __LINE__, text);
            return 0;
        }
        mp_Channel->set_AnalyzingProgram_Name(analysis_program);
        mp_Channel->set_AnalyzingProgram_Version(analysis_version);
        mp_Channel->set_filepath(folder);
        mp_Channel->set_filename_model(model_file);
        mp_Channel->set_filename_force(force_file);
        mp_Channel->set_filename_rebar(rebar_file);
        mp_Channel->set_FileVersioni(CVORN_Version(file_version));

        // A damaged file is a failed read, whatever the reader that met the
        // damage threw.
        CString failure;
        try {
            // Only this program's own versions pack the body.
            if (unpacking && CVORN_Version(file_version) < kVersion_Packed_Body)
                throw CString("NG: a packed body in a file of a version that does not pack");
            Serialize(ar);
            ar.Close();
            // The whole body, with its checksum: a damage past what the
            // records read is a damage still.
            if (unpacking) unpacking->check_end();
            file.Close();
        } catch (const CString& e) {
            failure = e.IsEmpty() ? CString("NG") : e;
        } catch (const std::bad_alloc&) {
            failure = "記憶體不足 (out of memory): the model is too big for the memory left";
        } catch (const std::exception& e) {
            failure = e.what();
        }
        if (!failure.IsEmpty()) {
            close_reading(ar, file);
            KTUI_time_difference(1, nullptr, nullptr);
            CString text;
            text.Format("讀檔失敗:因為%s\n", failure.GetString());
            CVORN_Error::report("CKT_Building::load_file", 145, text);
            return 0;
        }
    }
    KTUI_time_difference(1, nullptr, nullptr);
    KTUI_output_debug(",pBuilding->Serialize...completed \r\n");
    set_name(building_name);
    pointers.XAR_set_waiting_pointers();
    // The beams' links to drawn spans are stored, the spans' lists are not.
    CKT_Drawing_Part::get().restore_DrawSpan_links(*this);
    if (const long dropped = CKT_Drawing_Part::get().drop_foreign_marks(*this); dropped > 0) {
        CString text;
        text.Format("NGS: %ld drawing marks name no drawn span and are left empty", dropped);
        CVORN_Error::report("CKT_Building::read_binary_file", __LINE__, text);
    }
    CKT_Drawing_Part::get().place_sheets(*this);

    // Older files do not keep the frame lines' labels.
    if (read_from_file_at_most(mp_Channel->get_FileVersioni(), kVersion_Frame_Labels_Last)) update_frame_label(*this, nullptr);
    FileVersion_LE_2017060501_maintain_relationship_CKT_DrawBeams(*this);
    // Files before beams kept their supports, outlines and solids get them
    // now, as an import does.
    if (read_from_file_at_most(mp_Channel->get_FileVersioni(), kVersion_Beams_Incomplete_Last)) {
        std::vector<CString> problems;
        complete_beams(*this, problems);
    }
    // Walls of such files take their outline from their joints and their
    // solid from it.
    const CVORN_Version& version = mp_Channel->get_FileVersioni();
    if (version >= kVersion_Own_Data && version <= kVersion_Walls_Plain_Last) {
        complete_details_walls(*this);
        for (CKT_Floor* story : mo_Floors.get_list())
            for (CKT_Wall* wall : story->get_Walls().get_list()) wall->update();
    }
    return 1;
}

// ---- fix-ups of older files -------------------------------------------------------------

void FileVersion_LE_2017060501_maintain_relationship_CKT_DrawBeams(CKT_Model& building) {
    if (!read_from_file_at_most(building.get_database_channel()->get_FileVersioni(), kVersion_Draw_Relations_Last)) return;
    CVORN_Error::report("CKT_Building::FileVersion_LE_2017060501_maintain_relationship_CKT_DrawBeams", __LINE__,
                        "NGS: not built: the relations of beam drawings in files up to 2017.6.6.1 are not rebuilt");
}

void FileVersion_LE_2017060501_maintain_relationship_CKT_DrawColumns(CKT_Model& building) {
    if (!read_from_file_at_most(building.get_database_channel()->get_FileVersioni(), kVersion_Draw_Relations_Last)) return;
    CVORN_Error::report("CKT_Building::FileVersion_LE_2017060501_maintain_relationship_CKT_DrawColumns", __LINE__,
                        "NGS: not built: the relations of column drawings in files up to 2017.6.6.1 are not rebuilt");
}

void FileVersion_LE_2019031101_Maintain_FloorGroup_Simple_Name(CKT_Model& building) {
    floorgroup_update(building, RUNTIME_CLASS(CKT_Column));
    floorgroup_update(building, RUNTIME_CLASS(CKT_Beam));
}
