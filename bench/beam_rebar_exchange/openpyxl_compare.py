#!/usr/bin/env python3
"""Reads a workbook the export wrote with openpyxl and writes the same cells
(texts as texts, numbers as numbers, every sheet) with openpyxl, then reads
that copy back and checks that both hold equal cells. Prints the seconds of
processor time of openpyxl's write (the least of RUNS; the machine is
shared, wall clock times jump) and the number of cells.

    openpyxl_compare.py BOOK.xlsx SCRATCH.xlsx [RUNS]
"""
import sys, time
import openpyxl


def cells(path):
    book = openpyxl.load_workbook(path)
    return {s.title: {(c.row, c.column): c.value for row in s.iter_rows() for c in row if c.value is not None}
            for s in book.worksheets}


ours = cells(sys.argv[1])
runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
best = None
for _ in range(runs):
    start = time.process_time()
    book = openpyxl.Workbook()
    book.remove(book.active)
    for name, sheet_cells in ours.items():
        sheet = book.create_sheet(name)
        for (r, c), v in sheet_cells.items():
            sheet.cell(r, c, v)
    book.save(sys.argv[2])
    t = time.process_time() - start
    best = t if best is None or t < best else best
copy = cells(sys.argv[2])
assert copy == ours, "the cells differ"
print(f"{best:.4f} {sum(len(v) for v in ours.values())}")
