/*
 * Default behaviour for buttons to override: empty caption, no data, nothing confirmed or taken.
 */
#include "SFunctor.h"

SFunctor::~SFunctor() = default;

CString SFunctor::GetCaption() const { return {}; }

int SFunctor::RunFunction() { return 0; }

void SFunctor::GetData(CStringArray&) const {}

int SFunctor::SetData(const CStringArray&) { return 0; }

void SFunctor::OnValueChanged(QDlgReportCtr&, long, long) {}
