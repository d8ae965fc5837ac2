#pragma once
// The audit of a drawn span against every beam it stands for (the beams of
// each story the span's drawing is drawn for, a group's every member).
#include <utility>
#include <vector>

#include "CString.h"

class CKT_DrawSpan;

namespace vorn::beam_drawings {

// Why the drawn span is NG, "" when it holds what each beam needs: a beam
// whose design failed (the design's own reason), or side bars under a
// beam's need (2 faces x bars x bar area against its required Al, or the
// side bars its design laid where these are less, beyond 1 %). The main bars and stirrups are checked on each beam
// as the drawing's bars are made (check_bars_on_beams): a beam they cannot
// serve is failed there and comes out here. Short is the text the sheet
// shows after the span's name ("NG設計失敗", "NG腰筋不足").
CString span_audit(const CKT_DrawSpan& span, CString* short_text = nullptr);

// The NG spans ("name", why) as lines "name: why", a name once: spans of
// one name (a floor group's drawings of several stories, a group's spans
// on several lines) make one line with each of their reasons once.
std::vector<CString> ng_spans_once_a_name(const std::vector<std::pair<CString, CString>>& spans);

}  // namespace vorn::beam_drawings
