#pragma once
// The parameters of the beam elevation drawings that the beams' own drawing
// hooks read (lengths in drawing cm): how far a cut column runs above the
// beam, the wave and the overhang of the break mark across it, and the
// switches for the sections of the beams framing in, the columns standing
// on the beam and the diagonals of cut sections. The values are the
// profile's defaults of the drawing parameters; the rest of the parameters
// and their profile come with the drawing work. The beam controller holds
// them; the beams ask the drawing part for them (CKT_Drawing_Part).
class CKT_DrawBeams_Parameters {
public:
    double md_Column_Extension = 0.5;
    double md_Cutting_Wave_W = 0.36;
    double md_Cutting_Wave_H = 0.12;
    double md_Cutting_Extension = 0.3;
    int mb_Draw_Transverse_Beams_InBetween = 1;
    int mb_Draw_Supported_Column_InBetween = 1;
    int mb_Rect_Section_With_Cross = 1;
};
