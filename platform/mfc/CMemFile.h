/*
 * Gives code written against CFile a string to work on: opening, closing, aborting and flushing do
 * nothing, so the bytes and the position outlast them until Detach moves the bytes out.
 */
#pragma once
// A file held in memory: the byte snapshots of records, and archives in tests.
#include <string>

#include "CFile.h"

class CMemFile : public CFile {
public:
    CMemFile() = default;
    explicit CMemFile(std::string bytes) : m_data(std::move(bytes)) {}

    BOOL Open(const char*, UINT, CString* = nullptr) override { return TRUE; }
    void Close() override {}
    void Abort() override {}
    UINT Read(void* buf, UINT count) override;
    void Write(const void* buf, UINT count) override;
    void Flush() override {}
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return m_pos; }
    ULONGLONG GetLength() const override { return m_data.size(); }
    bool IsOpen() const override { return true; }

    const std::string& data() const { return m_data; }
    // Leaves the object empty at position 0, ready for new writes.
    std::string Detach();

private:
    std::string m_data;
    size_t m_pos = 0;
};
