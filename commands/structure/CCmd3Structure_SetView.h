#pragma once
// The view commands of the structure plug-in: what the views show.
//
// "SetView" (CCmd3Structure_SetView): the active view's style. With one
// word ("XOY", "xoz", "XYZ", "view.ISO") the view takes that style: its
// display options from the profile section of the style; "redraw 1 active"
// and the style-changed notice follow. No word or several: the samples
// message, and the command refuses. Without arguments a one-row grid with
// the active view's styles; a choice is taken at once.
//
// "SetViewElevation_Up" / "SetViewElevation_Down"
// (CCmd0Structure_Switch_2D_Frame_View_Up / _Down): the frame elevation
// steps to the frame before (Up) or after (Down) the first visible frame
// that has one on that side, in the order of the building's frames; the
// visible frames are hidden, that frame shown, and the view asked for the
// elevation ("SetViewElevation"). With no frame shown, Down shows the first
// frame and Up the last. With no frame on that side the frames shown stay
// and the command beeps; a building without frames: "無立構圖".
#include <vector>

#include "CCmd3.h"
#include "CString.h"

class CKT_Frame;

class CCmd3Structure_SetView : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3Structure_SetView)
public:
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;

private:
    // Takes the style on the active view and tells the views; false (the
    // refusal reported) when there is no view or the text names no style.
    bool take_style(const CString& text);

    std::vector<CString> mo_Styles;
    long ml_Style = 0;
    long ml_Id_Style = -1;
};

// The frame a step shows, by position in frames (visible: each frame's flag):
// Up the one before the first visible frame at a position above 0, Down
// the one after the first visible frame below the last; with none visible,
// Up the last frame and Down the first. -1 when there is none: then nothing
// changes.
long frame_view_step(const std::vector<int>& visible, bool up);

class CCmd0Structure_Switch_2D_Frame_View_Up : public CCmd3 {
    DECLARE_DYNCREATE(CCmd0Structure_Switch_2D_Frame_View_Up)
public:
    long DoCmd() override;
    long DoCmd_by_args(char*) override { return DoCmd(); }

protected:
    long step(bool up);
};

class CCmd0Structure_Switch_2D_Frame_View_Down : public CCmd0Structure_Switch_2D_Frame_View_Up {
    DECLARE_DYNCREATE(CCmd0Structure_Switch_2D_Frame_View_Down)
public:
    long DoCmd() override;
};
