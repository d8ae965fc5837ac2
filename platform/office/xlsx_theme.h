#pragma once
// The theme part of a written workbook (the standard Office theme).

namespace vorn::office {

extern const char* const kXlsxTheme;

}  // namespace vorn::office
