#pragma once
// What a read consults besides the bytes it reads: the versions the file's
// header gives (the structure part's and the record part's), the unit it
// names and the pointer table the read fills; and what the read met on its
// way. The read owns its context and hands it to the archive it reads
// through (CArchive::SetReadContext) and to the text-file control
// (CVORN_Ctl_CStdioFile::set_read_context); the classes whose stored form
// changed between versions ask the archive or the control they read from,
// never a process-wide value, so reads on several threads each see their
// own file's version and keep their own counts.
//
// An archive or control without a context is in this program's own form
// (snapshots, copies, files being written): the project's version.
#include "CString.h"
#include "CVORN_Version.h"

class CArchive;
class CVORN_Ctl_CStdioFile;
class CVORN_XAR;

class CVORN_ReadContext {
public:
    // This program's own form: the project's version, no record version, no unit.
    CVORN_ReadContext();
    // A file of that version (record version and unit as above).
    explicit CVORN_ReadContext(const CVORN_Version& file_version);

    // The version of the model file being read, as its header gives it (the
    // structure module's "FileVersion" of the program that wrote it).
    CVORN_Version mo_FileVersion;
    // The version of the file's record part (the record module's).
    CVORN_Version mo_RecordVersion;
    // The unit the header names ("Kgf-cm").
    CString mo_Unit;
    // The pointer table the read fills (see CVORN_XAR), its own so that
    // reads on several threads do not meet; null: the process table. Not
    // owned.
    CVORN_XAR* mp_PointerTable = nullptr;
    // What the read met on its way, for its own last word: the records of
    // the text file's member sections it skipped (each listed in its
    // report), and whether the binary file's header was refused with a
    // message to the user (who then needs no second one).
    long ml_SkippedRecords = 0;
    bool mb_HeaderRefused = false;

    // The context of the read ar belongs to; this program's own form when
    // the archive carries none.
    static const CVORN_ReadContext& of(const CArchive& ar);
    // The context of the file the control reads.
    static const CVORN_ReadContext& of(const CVORN_Ctl_CStdioFile& ctl);
    // This program's own form, the same object always (never changes).
    static const CVORN_ReadContext& own_form();
};
