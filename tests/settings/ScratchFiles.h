#pragma once
// A private folder under the Windows temp folder for settings files, removed
// with everything in it when the object goes. Each Next() name is new, so
// the profile functions' cache never serves an older file of the same name.
#include <windows.h>

#include <cstdio>
#include <string>

namespace quellix::testing {

class ScratchFiles {
public:
    ScratchFiles() {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        static int serial = 0;
        dir_ = std::string(temp) + "quellix-settings-" + std::to_string(GetCurrentProcessId()) + "-" +
               std::to_string(++serial) + "\\";
        CreateDirectoryA(dir_.c_str(), nullptr);
    }
    ~ScratchFiles() { RemoveTree(dir_); }
    ScratchFiles(const ScratchFiles&) = delete;
    ScratchFiles& operator=(const ScratchFiles&) = delete;

    const std::string& Dir() const { return dir_; }
    std::string Next(const char* stem = "case") { return dir_ + stem + std::to_string(++count_) + ".ini"; }

    static void Write(const std::string& path, const std::string& bytes) {
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) return;
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    // The file's bytes; "<missing>" when it cannot be opened.
    static std::string Read(const std::string& path) {
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) return "<missing>";
        std::string bytes;
        char chunk[4096];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, n);
        std::fclose(f);
        return bytes;
    }

private:
    static void RemoveTree(const std::string& dir) {
        WIN32_FIND_DATAA found;
        HANDLE h = FindFirstFileA((dir + "*").c_str(), &found);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                const std::string name = found.cFileName;
                if (name == "." || name == "..") continue;
                const std::string path = dir + name;
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    RemoveTree(path + "\\");
                } else {
                    DeleteFileA(path.c_str());
                }
            } while (FindNextFileA(h, &found));
            FindClose(h);
        }
        RemoveDirectoryA(dir.c_str());
    }

    std::string dir_;
    int count_ = 0;
};

}  // namespace quellix::testing
