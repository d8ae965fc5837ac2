#include "CKTUI_FileType.h"

#include <filesystem>

#include "ascii_text.h"

namespace {

// "e2k" -> "E2K", "TALM" -> "talm": the other case of an extension, which
// file names on this system tell apart.
std::string other_case(const std::string& ext) {
    const std::string lower = lower_ascii(ext);
    if (lower != ext) return lower;
    std::string upper = ext;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

}  // namespace

bool CKTUI_FileType::has_extension_of(const std::string& path) const {
    const std::string ext = std::filesystem::path(path).extension().string();
    if (ext.size() < 2) return false;
    const std::string bare = lower_ascii(ext.substr(1));
    for (const CString& e : mo_Extensions)
        if (lower_ascii(e.str()) == bare) return true;
    return false;
}

CString CKTUI_FileType::patterns() const {
    std::string out;
    for (const CString& e : mo_Extensions) {
        for (const std::string& form : {e.str(), other_case(e.str())}) {
            if (!out.empty()) out += ' ';
            out += "*." + form;
        }
    }
    return CString(out);
}

CString CKTUI_FileType::filter(const char* label) const {
    return CString(std::string(label ? label : mo_Description.GetString()) + " (" + patterns().str() + ")");
}

CString CKTUI_FileType::import_caption() const {
    std::string exts;
    for (const CString& e : mo_Extensions) exts += (exts.empty() ? "." : ", .") + e.str();
    return CString(mo_Description.str() + " (" + exts + ")...");
}
