#pragma once
// "Open_ETABS7_Model", "Open_ETABS8_Model", "Open_ETABS9_Model" and
// "Open_ETABS2013_Model": a building and its analysis results from ETABS.
//
// The path (file argument, "path=...;" or the whole text) is the force
// database (.mdb). The model is the ETABS text model file of the same base
// name beside it (".e2k", either case) or the file "model=" names (relative
// to the database's folder). The model is imported into a building of its
// own; the force database is attached to its channel with the model's load
// patterns and combinations, the channel's program id set (ETABS 7: 3, 8: 4,
// 9: 5, 2013: 6), the unit scales those of the model or "units=<force>,
// <length>"; every beam's, column's and brace's forces are read in one pass
// per table. "rebar=" names the design rebar: for ETABS 7 and 8 the text
// design output (indexed), from ETABS 9 on the rebar database (its summary
// tables found, every RC beam and column reading its rows; those without
// rows are listed in "tmp-rebar-info.txt" beside the database). Only when all of this succeeded does the open building take
// the new model over; any failure leaves it exactly as it was, says why and
// writes the full list to "tmp-force-info.txt" beside the database.
#include <filesystem>

#include "CCmd3File.h"
#include "CString.h"
#include "std_unique_ptr.h"

class CKT_Model;
class CKT_ForceFile_ETABS8;

class CCmd3_Open_ETABS_Database : public CCmd3File {
public:
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;

protected:
    virtual const char* command() const = 0;
    virtual long program_id() const = 0;
    virtual CKT_ForceFile_ETABS8* new_force_file() const = 0;
};

#define VORN_ETABS_DATABASE_COMMAND(name)                          \
    class CCmd3_##name : public CCmd3_Open_ETABS_Database {        \
        DECLARE_DYNCREATE(CCmd3_##name)                            \
    protected:                                                     \
        const char* command() const override;                      \
        long program_id() const override;                          \
        CKT_ForceFile_ETABS8* new_force_file() const override;     \
    };

VORN_ETABS_DATABASE_COMMAND(Open_ETABS7_Model)
VORN_ETABS_DATABASE_COMMAND(Open_ETABS8_Model)
VORN_ETABS_DATABASE_COMMAND(Open_ETABS9_Model)
VORN_ETABS_DATABASE_COMMAND(Open_ETABS2013_Model)

// The command that opens a force database of the channel's program id (3 to
// 6, ETABS 7 to 2013), or null for any other id; the force file of that id,
// or null.
const char* etabs_database_command(long program);
std::unique_ptr<CKT_ForceFile_ETABS8> new_etabs_database_file(long program);

// What the commands do once the model is imported into building: the force
// database at path attached through file with the model's loads, the
// channel's program id, folder and force file name set, every member's
// forces read, and the rebar (none when rebar is empty) read as above. The
// output line on success; an empty text and failure set (the refusal, naming
// the command and the file; model names the model where it has no loads)
// otherwise, the building then to be dropped. Also used to attach again the
// database a text model file names ("FORCE FILE=", "REBAR FILE=").
CString attach_etabs_database(CKT_Model& building, long program, std::unique_ptr<CKT_ForceFile_ETABS8> file,
                              const CString& path, const CString& model, const std::filesystem::path& rebar,
                              double kgf, double cm, CString& failure);
