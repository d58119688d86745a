/*
 * Turns an error code into its words by a linear search of a constant table. The result is a view
 * of a string literal, so it stays valid for the whole run and the caller has nothing to free.
 */
#include "base/ErrorTable.h"

#include <array>

namespace gridward {

namespace {

// The array size must equal the number of rows. A spare element would be zero-filled, its code
// would compare equal to None, and errorText(None) would give an empty text.
struct ErrorRow {
    ErrorCode code;
    std::string_view text;
};

// Searched in order; a code without a row is an unknown error.
constexpr std::array<ErrorRow, 19> ErrorRows{{
    {ErrorCode::DeviceTimeout, "Device timeout."},
    {ErrorCode::DeviceFault, "Device fault."},
    {ErrorCode::OutOfPaper, "Out of paper."},
    {ErrorCode::BadFileNameOrNumber, "Bad file name or number."},
    {ErrorCode::FileNotFound, "File not found."},
    {ErrorCode::BadFileMode, "Bad file mode."},
    {ErrorCode::FileAlreadyOpen, "File already open."},
    {ErrorCode::DeviceIoError, "Device I/O error."},
    {ErrorCode::FileAlreadyExists, "File already exists."},
    {ErrorCode::DiskFull, "Disk full."},
    {ErrorCode::BadFileName, "Bad file name."},
    {ErrorCode::TooManyFiles, "Too many files."},
    {ErrorCode::DeviceUnavailable, "Device unavailable."},
    {ErrorCode::PermissionDenied, "Permission denied."},
    {ErrorCode::DiskNotReady, "Disk not ready."},
    {ErrorCode::DiskMediaError, "Disk media error."},
    {ErrorCode::AdvancedFeatureNotAvailable, "Advanced feature not available."},
    {ErrorCode::PathFileAccessError, "Path/File access error."},
    {ErrorCode::PathNotFound, "Path not found."},
}};

constexpr std::string_view UnknownErrorText = "Unknown error.";

} // namespace

std::string_view errorText(ErrorCode code) {
    for (const ErrorRow& row : ErrorRows) {
        if (row.code == code) {
            return row.text;
        }
    }
    // None ends here as well, since success has no row.
    return UnknownErrorText;
}

} // namespace gridward
