#!/usr/bin/python3
"""Writes the workbook of bench/xlsx_read/run.sh (Python's zipfile, no
workbook library): the column sheet "柱" of a Vandex workbook (two title
rows, one column row) whose part also holds one cell written 45 000 times
over (some 1 MB unpacked, a few KB packed), and SHEETS more sheets that
name the same part: a book of some 12 KB that unpacks to SHEETS + 1 times
1 MB.

  /usr/bin/python3 make_book.py OUT.xlsx [SHEETS]
"""
import sys
import zipfile


def cell(ref, text):
    return '<c r="%s" t="inlineStr"><is><t>%s</t></is></c>' % (ref, text)


def main():
    out = sys.argv[1]
    sheets = int(sys.argv[2]) if len(sys.argv) > 2 else 500
    row = ["3F", "C1", "60", "80", "12#8", "4", "4", "#4@10", "#4@15", "2", "2"]
    part = ('<worksheet><sheetData><row r="1">' + cell("A1", "Vandex") + '</row><row r="2">' +
            cell("A2", "樓層") + '</row><row r="3">' +
            "".join(cell("%s3" % chr(65 + k), v) for k, v in enumerate(row)) + '</row><row r="4">' +
            '<c r="M4"><v>1</v></c>' * 45000 + "</row></sheetData></worksheet>")
    names = ["柱"] + ["S%d" % k for k in range(1, sheets + 1)]
    workbook = ('<workbook xmlns:r="r"><sheets>' +
                "".join('<sheet name="%s" r:id="rId1"/>' % n for n in names) + "</sheets></workbook>")
    rels = '<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>'
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        z.writestr("xl/workbook.xml", workbook)
        z.writestr("xl/_rels/workbook.xml.rels", rels)
        z.writestr("xl/worksheets/sheet1.xml", part)


if __name__ == "__main__":
    main()
