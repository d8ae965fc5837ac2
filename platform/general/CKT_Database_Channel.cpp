#include "CKT_Database_Channel.h"

#include "CArchive.h"

IMPLEMENT_SERIAL(CKT_Database_Channel, CObject, 0)

CVORN_Version CKT_Database_Channel::mo_FileVersioni;

void CKT_Database_Channel::set_FileVersioni(const CVORN_Version& version) {
    mo_FileVersion = version;
    mo_FileVersioni = version;
}

void CKT_Database_Channel::empty() {
    mo_Program_Name.Empty();
    mo_Program_Version.Empty();
    mo_FilePath.Empty();
    mo_Filename_Model.Empty();
    mo_Filename_Force.Empty();
    mo_Filename_Rebar.Empty();
    mo_FileVersion = CVORN_Version();
}

void CKT_Database_Channel::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << mo_Program_Name << mo_Program_Version << mo_Filename_Model << mo_Filename_Force << mo_Filename_Rebar;
    else
        ar >> mo_Program_Name >> mo_Program_Version >> mo_Filename_Model >> mo_Filename_Force >> mo_Filename_Rebar;
}
