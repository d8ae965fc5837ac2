#pragma once
// Text files. A file opened for reading is read whole, its encoding decided
// (UTF-8 or code page 950) and decoded to UTF-8; ReadString then serves lines
// with LF or CRLF ends removed, and GetPosition/Seek are positions in that
// decoded text (good for coming back to a line). Writing converts UTF-8 to
// the file's encoding: code page 950 unless set otherwise; a character with
// no code page 950 form throws a CString naming it, it is never dropped.
// A file opened for reading and writing is a file for writing.
#include <string>
#include <string_view>

#include "CFile.h"
#include "std_unique_ptr.h"
#include "text_codec.h"

class CStdioFile : public CFile {
public:
    CStdioFile() = default;
    CStdioFile(const char* path, UINT flags);  // throws CString on failure

    BOOL Open(const char* path, UINT flags, CString* error = nullptr) override;
    void Close() override;
    void Abort() override;

    // Reads the next line without its line end; FALSE at the end of the file.
    BOOL ReadString(CString& line);
    // Writes text as it stands ("\n" becomes "\r\n" when CRLF is set).
    void WriteString(const char* text);

    // On a file opened for reading these work on the decoded text; on a file
    // opened for writing Write converts like WriteString (whole characters
    // only) and Seek/GetPosition/GetLength are byte positions in the file.
    UINT Read(void* buf, UINT count) override;
    void Write(const void* buf, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override;
    ULONGLONG GetLength() const override;

    // Encoding for writing; for reading, what was detected.
    // The whole decoded text of a file opened for reading (empty otherwise);
    // valid until the file is closed.
    std::string_view GetText() const { return m_text; }

    void SetEncoding(vorn::Encoding enc) { m_encoding = enc; }
    vorn::Encoding GetEncoding() const { return m_encoding; }
    void SetCRLF(bool crlf) { m_crlf = crlf; }
    bool IsCRLF() const { return m_crlf; }

private:
    bool reading() const { return (m_flags & (modeWrite | modeReadWrite)) == 0; }
    // Reads the whole file into m_bytes (m_size bytes from m_room). Answers
    // the blocks of it that hold bytes of 0x80 or over, noted as it was
    // read; null when the file grew meanwhile (its new end was not noted).
    std::unique_ptr<vorn::HighBytes> read_bytes();
    void drop_text();

    vorn::Encoding m_encoding = vorn::Encoding::cp950;
    bool m_crlf = false;
    // A file opened for reading: its bytes as read, m_room bytes into
    // m_bytes and at least as many before its end (a UTF-8 file's text
    // stands in them, a code page 950 file's text mostly too, decoded in
    // place), a code page 950 file's text decoded apart when it grows more
    // than that, and the text.
    std::unique_ptr<char[]> m_bytes;
    size_t m_room = 0;
    size_t m_size = 0;
    std::string m_decoded;
    std::string_view m_text;
    size_t m_pos = 0;
};
