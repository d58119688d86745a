#include "base/ErrorTable.h"

#include <array>

namespace gridward {

namespace {

struct ErrorRow {
    int code;
    std::string_view text;
};

// Searched in order; the row with code -1 ends the table and answers every other code.
constexpr std::array<ErrorRow, 20> ErrorRows{{
    {Err::DeviceTimeout, "Device timeout."},
    {Err::DeviceFault, "Device fault."},
    {Err::OutOfPaper, "Out of paper."},
    {Err::BadFileNameOrNumber, "Bad file name or number."},
    {Err::FileNotFound, "File not found."},
    {Err::BadFileMode, "Bad file mode."},
    {Err::FileAlreadyOpen, "File already open."},
    {Err::DeviceIoError, "Device I/O error."},
    {Err::FileAlreadyExists, "File already exists."},
    {Err::DiskFull, "Disk full."},
    {Err::BadFileName, "Bad file name."},
    {Err::TooManyFiles, "Too many files."},
    {Err::DeviceUnavailable, "Device unavailable."},
    {Err::PermissionDenied, "Permission denied."},
    {Err::DiskNotReady, "Disk not ready."},
    {Err::DiskMediaError, "Disk media error."},
    {Err::AdvancedFeatureNotAvailable, "Advanced feature not available."},
    {Err::PathFileAccessError, "Path/File access error."},
    {Err::PathNotFound, "Path not found."},
    {-1, "Unknown error."},
}};

} // namespace

std::string_view errorText(int code) {
    for (const ErrorRow& row : ErrorRows) {
        if (row.code == code || row.code == -1) {
            return row.text;
        }
    }
    return ErrorRows.back().text;
}

} // namespace gridward
