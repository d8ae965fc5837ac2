/*
 * Keeps the building's link to its analysis results and carries it through two stored forms, an
 * object archive and a keyed section of the text model file. The channel owns its force files, and
 * their list order decides the basic-load offset each one holds, so the offsets are recomputed
 * after a file is added and after the list is read from an archive. Reading the text section
 * restores the program id and the texts but leaves the force file list alone.
 */
#include "CKT_Database_Channel.h"

#include <algorithm>
#include <cstdint>

#include "CArchive.h"
#include "CKT_ForceFile.h"
#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "CVORN_Error.h"
#include "CVORN_ReadContext.h"
#include "vorn_project_version.h"

IMPLEMENT_SERIAL(CKT_Database_Channel, CObject, 0)

const char* const CKT_Database_Channel::CONTROL_SECTION = "POSTPROCESSOR FILES";


CKT_Database_Channel::~CKT_Database_Channel() { del_forcefiles(); }

const CVORN_Version& CKT_Database_Channel::FileVersioni(const CArchive& ar) {
    return CVORN_ReadContext::of(ar).mo_FileVersion;
}

const CVORN_Version& CKT_Database_Channel::FileVersioni(const CVORN_Ctl_CStdioFile& ctl) {
    return CVORN_ReadContext::of(ctl).mo_FileVersion;
}

void CKT_Database_Channel::add_forcefile(CKT_ForceFile* file) {
    if (!file) return;
    mo_ForceFiles.push_back(file);
    update_forcefile_offsets();
}

CKT_ForceFile* CKT_Database_Channel::get_forcefile(long i) {
    if (i < 0 || i >= static_cast<long>(mo_ForceFiles.size())) {
        CString text;
        text.Format("NGS: force file %ld of %zu", i, mo_ForceFiles.size());
        CVORN_Error::report("CKT_Database_Channel::get_forcefile", __LINE__, text);
        return nullptr;
    }
    return mo_ForceFiles[i];
}

void CKT_Database_Channel::del_forcefiles() {
    for (CKT_ForceFile* f : mo_ForceFiles) {
        f->close_files();
        delete f;
    }
    mo_ForceFiles.clear();
}

void CKT_Database_Channel::update_forcefile_offsets() {
    long first = 0;
    for (CKT_ForceFile* f : mo_ForceFiles) {
        // Files with 3, 2 and 4 basic loads start at 0, 3 and 5. Each start depends on all the
        // files before it, so the whole list is redone.
        f->set_first_basic_load(first);
        first += f->get_basic_load_count();
    }
}

void CKT_Database_Channel::output_combo_eq(long only_designed, CString& text) const {
    for (size_t i = 0; i < mo_ForceFiles.size(); ++i) {
        if (mo_ForceFiles.size() > 1) {
            CString head;
            head.Format("ForceFile-%zu = %s\n", i + 1, mo_ForceFiles[i]->get_filename().GetString());
            text += head;
        }
        mo_ForceFiles[i]->output_combo_eq(only_designed, text);
    }
}

void CKT_Database_Channel::write_control_data(CVORN_Ctl_CStdioFile& ctl, long floor_count) {
    CStdioFile* file = ctl.get_file();
    if (!file) throw CString("NG: control data written without a file");
    ctl.write_section(0, CONTROL_SECTION);
    CString line;
    line.Format("TYPE= %ld\n", ml_Program);
    file->WriteString(line);
    file->WriteString(CString("FILE VERSION= ") + VORN_PROJECT_VERSION + "\n");
    file->WriteString("PROGRAM NAME= " + mo_Program_Name + "\n");
    file->WriteString("PROGRAM VERSION= " + mo_Program_Version + "\n");
    file->WriteString("MODEL= " + mo_Filename_Model + "\n");
    file->WriteString("FORCE= " + mo_Filename_Force + "\n");
    file->WriteString("REBAR= " + mo_Filename_Rebar + "\n");
    file->WriteString("COMMENT-0= \n");
    file->WriteString("COMMENT-1= \n");
    file->WriteString("COMMENT-2= \n");
    line.Format("FLOOR_NUM= %ld\n", floor_count);
    file->WriteString(line);
    // The force files are handed this one local copy in turn, so nothing write_talm does to it can
    // change the channel's own rebar file name.
    CString rebar = mo_Filename_Rebar;
    for (CKT_ForceFile* f : mo_ForceFiles) f->write_talm(*file, rebar);
}

int CKT_Database_Channel::read_control_data(CVORN_Ctl_CStdioFile& ctl, CString& version_text, long& floor_count) {
    if (!ctl.inq_section(CONTROL_SECTION)) return 0;
    // The id is read into a local and stored only once "TYPE=" is found, so both returns of 0
    // leave the channel's members unchanged.
    long program = ml_Program;
    if (!ctl.locate_v_after(CONTROL_SECTION, "TYPE=", program)) return 0;
    ml_Program = program;
    auto text_after = [&ctl](const char* key, CString& value) {
        CString read;
        // The target is assigned only after the key is found, so an absent key keeps the earlier
        // value.
        if (!ctl.locate_v_after(CONTROL_SECTION, key, read)) return;
        value = read.Trim();
    };
    text_after("FILE VERSION=", version_text);
    text_after("PROGRAM NAME=", mo_Program_Name);
    text_after("PROGRAM VERSION=", mo_Program_Version);
    text_after("MODEL=", mo_Filename_Model);
    text_after("FORCE=", mo_Filename_Force);
    text_after("REBAR=", mo_Filename_Rebar);
    // The result is not tested: a section without "FLOOR_NUM=" still counts as read, so the caller
    // should give floor_count a starting value.
    ctl.locate_v_after(CONTROL_SECTION, "FLOOR_NUM=", floor_count);
    return 1;
}

void CKT_Database_Channel::empty() {
    mo_Program_Name.Empty();
    mo_Program_Version.Empty();
    mo_FilePath.Empty();
    mo_Filename_Model.Empty();
    mo_Filename_Force.Empty();
    mo_Filename_Rebar.Empty();
    mo_FileVersion = CVORN_Version();
    del_forcefiles();
    ml_Program = 0;
    mb_Rebar_Ready = 0;
}

void CKT_Database_Channel::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << mo_Program_Name << mo_Program_Version << mo_Filename_Model << mo_Filename_Force << mo_Filename_Rebar;
        // The casts fix the stored width at four bytes, since long is four or eight bytes
        // depending on the platform.
        ar << static_cast<int32_t>(ml_Program) << static_cast<int32_t>(mb_Rebar_Ready);
        ar << static_cast<int32_t>(mo_ForceFiles.size());
        for (CKT_ForceFile* f : mo_ForceFiles) ar.WriteObject(f);
        return;
    }
    ar >> mo_Program_Name >> mo_Program_Version >> mo_Filename_Model >> mo_Filename_Force >> mo_Filename_Rebar;
    int32_t program = 0, ready = 0, count = 0;
    ar >> program >> ready >> count;
    // The sign has to be tested before the cast to unsigned below, where -1 would become
    // 18446744073709551615. At two bytes an object, a count of 1000 stands for at least 2000
    // bytes.
    if (count < 0) throw CString("NG: analysis channel with a negative count of force files");
    // An object takes at least its two-byte tag.
    ar.check_count(static_cast<ULONGLONG>(count), 2, "force files");
    std::vector<CKT_ForceFile*> files;
    try {
        for (int32_t i = 0; i < count; ++i) {
            auto* f = static_cast<CKT_ForceFile*>(ar.ReadOwnedObject(RUNTIME_CLASS(CKT_ForceFile)));
            if (!f) throw CString("NG: analysis channel with an empty force file");
            files.push_back(f);
        }
    } catch (...) {
        // Until the loop ends the new force files are held only by this local list of raw
        // pointers, so they are deleted here before the error goes on; the channel still has its
        // old list.
        for (CKT_ForceFile* f : files) delete f;
        throw;
    }
    // The old force files are given up only after every new one has been read. The offsets are not
    // part of the channel's stored form, so they are worked out again once the new list is in
    // place.
    del_forcefiles();
    mo_ForceFiles = files;
    ml_Program = program;
    mb_Rebar_Ready = ready;
    update_forcefile_offsets();
}
