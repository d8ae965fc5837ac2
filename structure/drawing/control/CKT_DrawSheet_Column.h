#pragma once
// A column drawing sheet: a sheet of the column drawing controller holding
// column tables (CKT_DrawGrid_Column). Its update draws the sheet outline
// (layer kind 0 of the controller) and then updates its tables; its DXF
// contents are the outline and every table, placed by the sheet's own
// transform.
#include <vector>

#include "CKT_DrawSheet.h"

class CKT_Model;
class CKT_DrawColumns;
class CVORN_Ctl_CStdioFile;

class CKT_DrawSheet_Column : public CKT_DrawSheet {
    DECLARE_SERIAL(CKT_DrawSheet_Column)

public:
    CKT_DrawSheet_Column();

    // A CKT_DrawGrid_Column is appended: 1; anything else: 0, not taken.
    int add_record(CRecord* record) override;
    // Places the sheet, draws its outline (0, 0) - (W, H), then updates
    // every table in order: 1.
    long update() override;
    // The sheet's own part of the update: its place and its outline, the
    // tables left as drawn.
    void update_frame();
    // "System_PreDestory" (any case) goes on to every table of the sheet.
    // 0 always.
    long record_notify(const char* what, void* p = nullptr, void* q = nullptr,
                       CVORN_MenuItem* item = nullptr) override;
    // The tree menu: name, tree and view items, "del".
    long Menuitem_append(CRBD_Manager* manager, std::vector<CVORN_MenuItem>& items) override;
    // The outline and every table through the sheet's transform moved by
    // origin (scale 1 assumed); flag non-zero writes each table and drawing
    // as blocks.
    void export_2_ACAD_contents(CDxfOut& out, MKT_Vector3d origin, double* scale, int flag) override;

    // The shear check of the drawings on the sheet: table by table, column
    // by column, each drawing's check_shear with both texts; a drawing that
    // passes goes to passed, any other to failed; "\n" ends each column
    // with drawings in text2. Answers how many drawings failed.
    long check_shear(std::vector<CKT_DrawColumns*>& passed, std::vector<CKT_DrawColumns*>& failed, CString& text1,
                     CString& text2);

    // The sheet's place among its controller's sheets, from 1 (the number
    // the shear check gives it); 0 when it is not on a controller.
    long inq_number() const;

    // The number of tables on the sheet.
    long get_DrawList_count() const { return static_cast<long>(get_drawings().size()); }

    // ---- the column drawing block of the text file ----
    // The COLUMN-PAGE section: the sheet's name ("nil" when it has none) and
    // the number of tables, then every table in format. 1.
    int write_data(CVORN_Ctl_CStdioFile& file, int comments, long format);
    int write_data_header(CVORN_Ctl_CStdioFile& file, int comments, long tables);
    // Reads the next COLUMN-PAGE section into the sheet: 1; 0 and nothing
    // read when the next section is none. Throws a text naming the table.
    int read_talm(CVORN_Ctl_CStdioFile& file, long format, CKT_Model* building);
};
