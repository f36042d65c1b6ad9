#include "ServiceTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace quellix::testing {
namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + " (error " + std::to_string(GetLastError()) + ")");
}

void RemoveTree(const std::string& path) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..") continue;
            const std::string child = path + "\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(child);
            } else {
                SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(child.c_str());
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryA(path.c_str());
}

}  // namespace

ScratchDir::ScratchDir(const std::string& name) {
    char temp[MAX_PATH];
    const DWORD length = GetTempPathA(sizeof temp, temp);
    if (length == 0 || length >= sizeof temp) Fail("GetTempPathA");
    // The temp folder of a Wine prefix lies on its C: drive, inside the prefix.
    if (temp[0] != 'C' && temp[0] != 'c') throw std::runtime_error(std::string("temp folder outside the prefix: ") + temp);
    const std::string base = std::string(temp) + "quellix-service";
    CreateDirectoryA(base.c_str(), nullptr);
    path_ = base + "\\" + name + "-" + std::to_string(GetCurrentProcessId());
    RemoveTree(path_);
    if (!CreateDirectoryA(path_.c_str(), nullptr)) Fail("CreateDirectoryA " + path_);
}

ScratchDir::~ScratchDir() { RemoveTree(path_); }

std::string ScratchDir::MakeSubdir(const std::string& name) const {
    const std::string sub = *this / name;
    if (!CreateDirectoryA(sub.c_str(), nullptr)) Fail("CreateDirectoryA " + sub);
    return sub;
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) Fail("CreateFileA " + path);
    DWORD written = 0;
    const BOOL ok = bytes.empty() || WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    if (!ok || written != bytes.size()) Fail("WriteFile " + path);
}

std::vector<unsigned char> ReadAll(HANDLE file) {
    std::vector<unsigned char> bytes;
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    unsigned char chunk[4096];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    return bytes;
}

std::vector<unsigned char> ReadBytes(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    auto bytes = ReadAll(file);
    CloseHandle(file);
    return bytes;
}

bool PathExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void CopyFileOrDie(const std::string& from, const std::string& to) {
    if (!CopyFileA(from.c_str(), to.c_str(), FALSE)) Fail("CopyFileA " + from + " -> " + to);
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::vector<char> EnvironmentWith(const std::string& name, const std::string& value) {
    std::vector<char> block;
    char* strings = GetEnvironmentStringsA();
    const std::string prefix = name + "=";
    for (const char* entry = strings; *entry; entry += std::strlen(entry) + 1) {
        if (_strnicmp(entry, prefix.c_str(), prefix.size()) == 0) continue;
        block.insert(block.end(), entry, entry + std::strlen(entry) + 1);
    }
    FreeEnvironmentStringsA(strings);
    const std::string added = prefix + value;
    block.insert(block.end(), added.c_str(), added.c_str() + added.size() + 1);
    block.push_back('\0');
    return block;
}

std::string ZDrivePath(const std::string& unixPath) {
    std::string path = "Z:" + unixPath;
    for (auto& c : path)
        if (c == '/') c = '\\';
    return path;
}

Child::Child(const std::string& application, const std::string& arguments, DWORD flags, const char* directory,
             const std::vector<char>* environment) {
    std::string command = Quoted(application);
    if (!arguments.empty()) command += " " + arguments;
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    void* block = environment ? const_cast<char*>(environment->data()) : nullptr;
    if (!CreateProcessA(application.c_str(), line.data(), nullptr, nullptr, FALSE, flags, block, directory, &startup,
                        &info_))
        Fail("CreateProcessA " + application);
}

Child::Child(Child&& other) noexcept : info_(other.info_) { other.info_ = PROCESS_INFORMATION{}; }

Child::~Child() {
    if (!info_.hProcess) return;
    if (Running()) {
        TerminateProcess(info_.hProcess, 1);
        WaitForSingleObject(info_.hProcess, 10000);
    }
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
}

Child HoldWithoutSharing(const std::string& helper, const std::string& path) {
    // A name of its own each time: an earlier holder may still keep its event signalled.
    static unsigned count = 0;
    const std::string event =
        "quellix-test-held-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++count);
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, event.c_str());
    if (ready == nullptr) return Child();
    Child holder(helper, "hold " + Quoted(path) + " " + event);
    const DWORD signalled = holder.started() ? WaitForSingleObject(ready, 20000) : WAIT_FAILED;
    CloseHandle(ready);
    if (signalled != WAIT_OBJECT_0) return Child();
    return holder;
}

bool Child::Running() const { return WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT; }

DWORD Child::Wait(DWORD timeoutMs) const {
    if (WaitForSingleObject(info_.hProcess, timeoutMs) != WAIT_OBJECT_0) return STILL_ACTIVE;
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(info_.hProcess, &code);
    return code;
}

}  // namespace quellix::testing
