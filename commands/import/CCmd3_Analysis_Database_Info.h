#pragma once
// "Analysis_Database_Info path=...": lists the tables of an analysis
// database (an Access file) with their row counts and their fields, each
// with its type, so that a user sees what the database holds and why a
// reading found nothing. The path is the file argument, "path=...;" or the
// whole argument text. Needs no open model; changes nothing.
#include "CCmd3File.h"
#include "CString.h"

class CKT_AdoDataBase;

class CCmd3_Analysis_Database_Info : public CCmd3File {
    DECLARE_DYNCREATE(CCmd3_Analysis_Database_Info)
public:
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;

    // The listing of an open database.
    static CString listing(const CKT_AdoDataBase& database);
};
