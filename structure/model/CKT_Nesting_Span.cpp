/*
 * Moves a span's status from free through engaged to married; a step taken out of order is
 * reported yet still carried out.
 */
#include "CKT_Nesting_Span.h"

#include "CVORN_Diagnostics.h"

void CKT_Nesting_Span::set_status_engaged() {
    if (ml_Status != STATUS_FREE) CVORN_Diagnostics::sink().report("nesting error", CVORN_Diagnostics::kError);
    ml_Status = STATUS_ENGAGED;
}

void CKT_Nesting_Span::set_status_married() {
    if (ml_Status != STATUS_ENGAGED)
        CVORN_Diagnostics::sink().report("error:set_status_married", CVORN_Diagnostics::kError);
    ml_Status = STATUS_MARRIED;
}
