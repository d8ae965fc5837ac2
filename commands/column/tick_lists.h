#pragma once
// The frame list of the commands that check frames between two stories
// (joint shear, strong column/weak beam, ductility of the columns of
// frames): the frames a check can rate, each with its tick, the rows that
// show them, "全選" and "反相", and the frames typed by name headless.
#include <vector>

#include "CString.h"

class CKT_Model;
class CKT_Frame;
class CVORN_DLGx;

// The frames reaching a story whose index lies between a and b (either
// order) with two columns or more and a beam.
void frames_with_joints(CKT_Model& building, long a, long b, std::vector<CKT_Frame*>& out);

// Lists the frames of the range again: a frame listed before keeps its
// tick (ticks follow their frames, not their places), a new one starts
// ticked. Without a building the list is empty.
void frame_ticks_rebuild(CKT_Model* building, long a, long b, std::vector<CKT_Frame*>& frames,
                         std::vector<int>& flags);

// The rows: the buttons "全選 1/t反相 1" (their ids answered), then a check
// box "%ld %s" per frame (1-based number, frame name) on its tick.
void frame_ticks_rows(CVORN_DLGx& dialog, const std::vector<CKT_Frame*>& frames, std::vector<int>& flags,
                      long& id_all, long& id_invert);

// The buttons "全選" and "反相" of a list of ticks (frames, stories,
// sheets): "全選" sets every tick, "反相" turns each over, each box
// refreshed. With counts, an item whose count is 0 cannot be ticked and
// stays 0. 1 when id is one of the two buttons, else 0 and nothing changed.
int ticks_button(CVORN_DLGx& dialog, long id, long id_all, long id_invert, std::vector<int>& flags,
                 const std::vector<long>* counts = nullptr);

// Ticks exactly the items whose names are typed (split at any of
// separators, each name trimmed, empty ones skipped): 1. 0 with the first
// name that names no item in missing, the ticks then unchanged.
int ticks_named(const CString& typed, const std::vector<CString>& names, std::vector<int>& flags, CString& missing,
                const char* separators);

// The frames typed: "all" (or nothing) leaves every tick as it is, else
// only the frames named (joined by ",", blanks or tabs) are ticked. 0 with
// the first name the list lacks in missing, the ticks then unchanged.
int frame_ticks_named(const CString& names, const std::vector<CKT_Frame*>& frames, std::vector<int>& flags,
                      CString& missing);

// The ticked frames, in list order.
std::vector<CKT_Frame*> frame_ticks_chosen(const std::vector<CKT_Frame*>& frames, const std::vector<int>& flags);
// The same for a run: none, the command refused ("NG:無構架" without frames,
// "NG:未選取構架" with none ticked), when it has nothing to run over.
std::vector<CKT_Frame*> frame_ticks_chosen_or_refuse(const std::vector<CKT_Frame*>& frames,
                                                     const std::vector<int>& flags);
