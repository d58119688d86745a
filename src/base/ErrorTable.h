#pragma once

#include <string_view>

namespace gridward {

// The codes of file and device failures, as the error table numbers them; None is success.
// Every operation that can fail gives one, and none can be dropped unread.
enum class [[nodiscard]] ErrorCode : int{
    None = 0,
    DeviceTimeout = 24,
    DeviceFault = 25,
    OutOfPaper = 27,
    BadFileNameOrNumber = 52,
    FileNotFound = 53,
    BadFileMode = 54,
    FileAlreadyOpen = 55,
    DeviceIoError = 57,
    FileAlreadyExists = 58,
    DiskFull = 61,
    BadFileName = 64,
    TooManyFiles = 67,
    DeviceUnavailable = 68,
    PermissionDenied = 70,
    DiskNotReady = 71,
    DiskMediaError = 72,
    AdvancedFeatureNotAvailable = 73,
    PathFileAccessError = 75,
    PathNotFound = 76,
};

// The code's number in the error table (0 for None).
constexpr int errorNumber(ErrorCode code) {
    return static_cast<int>(code);
}

// The words for an error code; "Unknown error." for a code without a row.
std::string_view errorText(ErrorCode code);

} // namespace gridward
