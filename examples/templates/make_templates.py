#!/usr/bin/env python3
"""Writes the template of the Vandex rebar workbook (the export's second
format, "VORN_TALM_template_beam_rebar1.xlsx"): the three beam sheets and the
column sheet, each with a title row and a heading row; the export fills the
rows from the third on.

    make_templates.py FOLDER
"""
import sys
from openpyxl import Workbook

BEAM = ["樓層", "梁編號", "寬", "深", "位置", "左端", "中央", "右端", "腰筋", "箍筋左", "箍筋中", "箍筋右",
        "跨長", "支承寬"]
COLUMN = ["樓層", "柱名", "寬", "深", "主筋", "端面根數", "側面根數", "端部箍筋", "中段箍筋", "側面繫筋數",
          "端面繫筋數"]

book = Workbook()
book.remove(book.active)
for name, heads in (("大梁配筋", BEAM), ("小梁配筋", BEAM), ("地梁配筋", BEAM), ("柱", COLUMN)):
    sheet = book.create_sheet(name)
    sheet.cell(1, 1, name + "表")
    sheet.cell(1, len(heads), 1)  # the sheet's edition, a number
    sheet.merge_cells(start_row=1, start_column=1, end_row=1, end_column=4)
    for c, text in enumerate(heads, start=1):
        sheet.cell(2, c, text)
        sheet.column_dimensions[sheet.cell(2, c).column_letter].width = 12 if c in (2, 5) else 9
book.save(sys.argv[1].rstrip("/") + "/VORN_TALM_template_beam_rebar1.xlsx")
