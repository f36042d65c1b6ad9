#pragma once
// The logs /summary reads: one file, or every *.log file of a folder.
#include <string>
#include <vector>

#include "Summary.h"

namespace quellix::console {

enum class LogPath {
    Missing,  // nothing there, or no drive or folder on the way
    File,
    Folder,
};

// Reads the file named in UTF-8 (NT family: by its wide name), or the
// *.log files directly in the folder, in name order, into files. Each file
// is read whole, sharing reading, writing and deleting with anybody, so a
// run appending to it meanwhile is never stopped.
LogPath ReadLogFiles(const std::string& path, std::vector<LogFileText>& files);

}  // namespace quellix::console
