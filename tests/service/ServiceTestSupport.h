#pragma once
// Small Win32 helpers for the service tests: scratch folders inside the test
// prefix, files with given bytes, and child processes ended on scope exit.
#include <windows.h>

#include <string>
#include <vector>

namespace quellix::testing {

// A fresh folder under the prefix's temp folder, removed with its files at
// scope exit. Paths inside it are ANSI texts.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& name);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }   // no trailing backslash
    std::string operator/(const std::string& name) const { return path_ + "\\" + name; }
    std::string MakeSubdir(const std::string& name) const;

private:
    std::string path_;
};

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);
std::vector<unsigned char> ReadBytes(const std::string& path);   // empty when missing
std::vector<unsigned char> ReadAll(HANDLE file);                 // from offset 0
bool PathExists(const std::string& path);
void CopyFileOrDie(const std::string& from, const std::string& to);

// A child process started from an ANSI command line; terminated and closed
// at scope exit when still running.
class Child {
public:
    Child() = default;
    // directory: the child's current directory; environment: an ANSI block
    // (NAME=value\0...\0), null for this process's own.
    Child(const std::string& application, const std::string& arguments, DWORD flags = 0,
          const char* directory = nullptr, const std::vector<char>* environment = nullptr);
    ~Child();
    Child(Child&& other) noexcept;
    Child& operator=(Child&&) = delete;
    Child(const Child&) = delete;
    bool started() const { return info_.hProcess != nullptr; }
    DWORD id() const { return info_.dwProcessId; }
    HANDLE process() const { return info_.hProcess; }
    bool Running() const;
    // The exit code, waiting at most timeoutMs; STILL_ACTIVE when it did not end.
    DWORD Wait(DWORD timeoutMs = 30000) const;
    void Resume() const { ResumeThread(info_.hThread); }

private:
    PROCESS_INFORMATION info_{};
};

// service_helper (helper: its path as Wine shows it) holding path open
// without sharing, returned once it has opened the file; a child not
// started when it did not within 20 s.
Child HoldWithoutSharing(const std::string& helper, const std::string& path);

// This process's environment with one variable set.
std::vector<char> EnvironmentWith(const std::string& name, const std::string& value);

// A path of the Linux side as Wine's Z: drive shows it.
std::string ZDrivePath(const std::string& unixPath);

// "\"" + text + "\"".
std::string Quoted(const std::string& text);

}  // namespace quellix::testing
