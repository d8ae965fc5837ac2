#pragma once
// What the fuzz targets share: one body per reader of outside bytes, run by
// the libFuzzer programs and, over the saved corpora, by the test build.
//
// A body answers 0 for every input. It stops the program (fuzz_check) only
// when the reader broke a promise it makes about any input; the sanitizers
// catch the rest. Errors the reader documents (a CString, a CodecError) are
// the sound outcome for bad bytes and are caught.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class CKT_Building;

namespace vorn_fuzz {

// Once per process: a private profile and scratch folder, message boxes
// answered with their default button, reports and output dropped.
void setup();

// A file of the scratch folder holding the bytes; each call makes a new
// name, so no cached reading of an earlier input can answer for this one.
std::string write_scratch(std::string_view bytes, const char* extension);
void remove_scratch(const std::string& path);

// Stops the program with the reason when a promise is broken.
void fuzz_check(bool ok, const char* what);

int codec(const uint8_t* data, size_t size);
int sectioned_text(const uint8_t* data, size_t size);
int profile(const uint8_t* data, size_t size);
int etabs_text(const uint8_t* data, size_t size);
int model_file(const uint8_t* data, size_t size);
int text_model(const uint8_t* data, size_t size);
int s3d(const uint8_t* data, size_t size);
int etabs6(const uint8_t* data, size_t size);
int drawing(const uint8_t* data, size_t size);
int dxf(const uint8_t* data, size_t size);
// The DXF import's converters over the reader's elements and over
// elements of the bytes (dxf_import_converters.h).
int dxf_import(const uint8_t* data, size_t size);
// The beam rebar readers (fuzz_beam_texts.cpp).
int beam_typek(const uint8_t* data, size_t size);
int beam_sketra(const uint8_t* data, size_t size);
int xlsx(const uint8_t* data, size_t size);
int beam_vandex(const uint8_t* data, size_t size);
// The column drawing block of the text model file, and the story forces
// file of the story-shear settings.
int column_drawings(const uint8_t* data, size_t size);
int story_forces(const uint8_t* data, size_t size);
// The entity attributes' file of the drawing settings.
int entity_attributes(const uint8_t* data, size_t size);
int steel_tables(const uint8_t* data, size_t size);
// The take-off's mother file (plugins/material/mother_file.h).
int mother_file(const uint8_t* data, size_t size);

// The binary model file of the building, as a save writes it (throws what
// the writer throws).
std::string model_bytes(CKT_Building& building);

// The analysis model the text model target reads over: two stories, each
// with a continuous beam B2-B3 and a stacked column C3-C3A among its single
// members; designed, as the seed's writer saw it (groups, unions, offsets).
std::unique_ptr<CKT_Building> text_model_building(bool designed);

}  // namespace vorn_fuzz
