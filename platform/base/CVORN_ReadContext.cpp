#include "CVORN_ReadContext.h"

#include "CArchive.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "vorn_project_version.h"

CVORN_ReadContext::CVORN_ReadContext() : mo_FileVersion(VORN_PROJECT_VERSION) {}

CVORN_ReadContext::CVORN_ReadContext(const CVORN_Version& file_version) : mo_FileVersion(file_version) {}

const CVORN_ReadContext& CVORN_ReadContext::of(const CArchive& ar) {
    const CVORN_ReadContext* context = ar.GetReadContext();
    return context ? *context : own_form();
}

const CVORN_ReadContext& CVORN_ReadContext::of(const CVORN_Ctl_CStdioFile& ctl) { return ctl.inq_read_context(); }

const CVORN_ReadContext& CVORN_ReadContext::own_form() {
    static const CVORN_ReadContext form;
    return form;
}
