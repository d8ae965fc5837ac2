#pragma once
// The model-file merge's beam drawings: every sheet of the source's beam
// drawing controller moves to the destination's controller (the source is
// left without sheets). Each drawing is anchored to the destination story
// of its story's name, keeping its story count; a drawing whose story the
// destination lacks is dropped. Each span's related RC beams become their
// matches in the destination (through the pair's beam matches); when none
// of the matches carries the span's model name, the span takes the first
// match's name. The supports' members become their matches; a support
// whose member has no match, and a wall support with a member, become
// supports of kind none. Every drawing takes the destination controller's
// entity attributes. A sheet whose name a beam sheet of the destination
// has takes the next free number after its name's head ("3F-2" becomes
// "3F-<n>"). The destination controller is updated at the end.
// What was moved and dropped is added to report.
#include "CString.h"

class CKT_DrawCtl_Beam;
class CTALM_Building2;

void merge_beam_drawings(CKT_DrawCtl_Beam& destination, CKT_DrawCtl_Beam& source, CTALM_Building2& pair,
                         CString& report);
