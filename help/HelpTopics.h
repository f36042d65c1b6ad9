#pragma once
// The topic numbers of Quellix.chm that are not a trace's (each trace's is in
// its row of the trace table), named once. Each page declares its number
// (<meta name="context">), from which help/build-chm makes the project's
// lists. The help file's test reads each number and the page after it from
// here and from the traces' fixture, compares them with the compiled file's
// map and looks at each page's title.
#include <cstdint>

namespace quellix {

enum HelpTopic : int32_t {
    kTopicVerdict = 1,                 // verdict.htm
    kTopicSettings = 16,               // settings.htm
};

// Points the application at the help file beside the program (looked up
// afresh, so a moved or missing file is seen) and asks for topic.
void OpenHelpTopic(int32_t topic);

}  // namespace quellix
