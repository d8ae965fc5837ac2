#pragma once
// The base of control records: objects that hold the settings of a design
// or check run, keep them in the profile, edit them in a dialog and copy
// themselves between the building's instance and a command's private one.
// It also turns moments and shears into report text in the units engineers
// read them in: tf-m and tf (the model itself is in kgf and cm).
#include "CObject.h"
#include "CString.h"

class CArchive;
class CVORN_DLGx;

class CVORN_Ctl : public CObject {
    DECLARE_DYNCREATE(CVORN_Ctl)
public:
    CVORN_Ctl() = default;
    ~CVORN_Ctl() override = default;

    // The base part has nothing to archive.
    void Serialize(CArchive& ar) override;
    // 0 reads the settings from the profile, any other value writes them.
    // The base has no settings of its own.
    virtual void profile_io(long io);
    // Adds the record's rows to the dialog; answers the number of rows added.
    virtual long edit_ui(CVORN_DLGx* dlg);
    // Takes the settings of another record of the same kind.
    virtual void copy(CVORN_Ctl* from);
    // One line naming the record: its class name.
    virtual void get_description(CString& text);

    // A moment in kgf-cm as text in tf-m, printed with format ("%10.2lf" when
    // null). flag 1 takes the blanks of the format's width off both ends, for
    // values written inside a sentence rather than in a column.
    CString convert_M(double moment, const char* format = nullptr, int flag = 0) const;
    // A shear (or any force) in kgf as text in tf, printed with format
    // ("%10.2lf" when null).
    CString convert_V(double shear, const char* format = nullptr) const;

protected:
    CVORN_Ctl(const CVORN_Ctl&) = default;
    CVORN_Ctl& operator=(const CVORN_Ctl&) = default;
};
