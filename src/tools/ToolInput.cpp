/*
 * Reads a map from a named file or the standard input into an object list. readMapInput drives the
 * steps: openInput, readUpTo with MapReadLimit, noting the file's identity, then decoding. The
 * lower steps report an errno, which readMapInput turns into words.
 */
#include "tools/ToolInput.h"

#include "mapfile/MapFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <span>

namespace gridward {

std::optional<FileIdentity> regularFileIdentity(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return FileIdentity{info.st_dev, info.st_ino};
}

InputStream::~InputStream() {
    if (owned_ && fd_ >= 0) {
        ::close(fd_);
    }
}

int openInput(const std::string& name, int standardInput, InputStream& input) {
    if (name == "-") {
        input.fd_ = standardInput;
        input.owned_ = false;
        return 0;
    }
    // Blocking, as a shell redirection opens it: a FIFO waits for its writer.
    const int fd = ::open(name.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    // Handed over before the checks below, so the InputStream closes the descriptor on their error
    // returns too.
    input.fd_ = fd;
    input.owned_ = true;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return errno;
    }
    // Opening a directory read-only succeeds, so it has to be turned down here.
    return S_ISDIR(info.st_mode) ? EISDIR : 0;
}

int readUpTo(int fd, std::size_t limit, std::string& bytes) {
    // Not cleared: read fills what is used. A map is a few hundred bytes; standard input
    // may be larger, and is read in pieces.
    std::array<char, 4096> chunk;
    std::size_t got = 0;
    while (got < limit) {
        // Never asks for more than is left: with a limit of 5000, a full first read of 4096 leaves
        // 904 for the next.
        const ssize_t n = ::read(fd, chunk.data(), std::min(chunk.size(), limit - got));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return errno;
        }
        if (n == 0) {
            break;
        }
        bytes.append(chunk.data(), static_cast<std::size_t>(n));
        got += static_cast<std::size_t>(n);
    }
    return 0;
}

std::string readMapInput(const std::string& name, int standardInput, ObjectList& list,
                         std::vector<FileIdentity>& inputs, std::string* rawBytes) {
    InputStream input;
    std::string bytes;
    int error = openInput(name, standardInput, input);
    if (error == 0) {
        error = readUpTo(input.fd(), MapReadLimit, bytes);
    }
    // A failed read ends here, before list, inputs or rawBytes is touched, even if some bytes had
    // arrived.
    if (error != 0) {
        return systemWords(error);
    }
    if (auto identity = regularFileIdentity(input.fd())) {
        inputs.push_back(*identity);
    }
    auto data = std::as_bytes(std::span(bytes.data(), bytes.size()));
    decodeMapBytes(std::span(reinterpret_cast<const unsigned char*>(data.data()), data.size()),
                   list);
    // Moved out only after decoding, because data is a view into bytes.
    if (rawBytes != nullptr) {
        *rawBytes = std::move(bytes);
    }
    return "";
}

std::string inputName(const std::string& name) {
    return name == "-" ? "standard input" : name;
}

std::string outputName(const std::string& name) {
    return name == "-" ? "standard output" : name;
}

std::string systemWords(int error) {
    return std::strerror(error);
}

} // namespace gridward
