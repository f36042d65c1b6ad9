#pragma once
// What the entry hands the windows for their help links: the application's
// help file name set to the file beside the program (looked up afresh, so a
// moved or missing file is seen), then a help request for the topic, which
// the help bridge answers.
#include <cstdint>

namespace quellix {

void RequestHelpTopic(int32_t topic);

}  // namespace quellix
