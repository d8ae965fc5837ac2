#pragma once
// The button object of a report grid's button cell (STaskRecord::add_button):
// its caption is the cell's text, and pressing the cell runs it.
#include "CString.h"
#include "CStringArray.h"

class QDlgReportCtr;

class SFunctor {
public:
    virtual ~SFunctor();
    virtual CString GetCaption() const;
    // Runs what the button stands for (an editor of its own, as a rule);
    // answers 1 when the user confirmed it, 0 otherwise.
    virtual int RunFunction();
    // What it edits as texts, for the buttons of the same column in the
    // other selected rows; SetData takes such texts and answers 1 when it
    // took them.
    virtual void GetData(CStringArray& data) const;
    virtual int SetData(const CStringArray& data);
    // Told when a cell of the table it opened has changed.
    virtual void OnValueChanged(QDlgReportCtr& dialog, long row, long column);
};
