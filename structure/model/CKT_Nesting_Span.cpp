#include "CKT_Nesting_Span.h"

#include "MessageService.h"

void CKT_Nesting_Span::set_status_engaged() {
    if (ml_Status != STATUS_FREE) AfxMessageBox("nesting error", MB_OK);
    ml_Status = STATUS_ENGAGED;
}

void CKT_Nesting_Span::set_status_married() {
    if (ml_Status != STATUS_ENGAGED) AfxMessageBox("error:set_status_married", MB_OK);
    ml_Status = STATUS_MARRIED;
}
